// SPDX-License-Identifier: GPL-3.0-or-later
// The file-name line of row 25 and the file chooser with its directory
// listing.

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"
#include "platform/disk/disk.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "toolkit/detail.hpp"
#include "toolkit/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

using platform::Screen;

namespace {

constexpr int PromptRow = 25, FieldCol = 12;
// The listing scrolls below the chooser's heading: rows 3 to 24 move, the
// title bar and the heading stay.
constexpr int ScrollTop = 3, ScrollBottom = 24;
constexpr int EntryCells = 18;

std::string capitals(std::string_view text) {
  std::string t(text);
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return t;
}

bool isPattern(std::string_view path) {
  return path.find_first_of("*?") != std::string_view::npos;
}

// Printing at the cursor as the program prints: in the colours in force, a
// text that reaches column 80 going on at column 1 of the next row, and the
// rows below the heading scrolling up when the cursor would leave row 24.
// A row filled to column 80 leaves the cursor behind it, so that a line end
// there starts one new row, not two.
void scrollListing() {
  constexpr int rows = ScrollBottom - ScrollTop;
  std::array<platform::Cell, rows * platform::ScreenCols> moved;
  platform::QSAVE(ScrollTop + 1, 1, rows, platform::ScreenCols, moved.data());
  platform::QREST(ScrollTop, 1, rows, platform::ScreenCols, moved.data());
  platform::QFILL(ScrollBottom, 1, 1, platform::ScreenCols, ' ',
                  textAttr(Windows.CurrentFg, Windows.CurrentBg));
}

void lineEnd() {
  Screen.CursorCol = 1;
  if (Screen.CursorRow >= ScrollBottom)
    scrollListing();
  else
    ++Screen.CursorRow;
}

void print(std::string_view text) {
  const unsigned char attr = textAttr(Windows.CurrentFg, Windows.CurrentBg);
  for (char ch : text) {
    if (Screen.CursorCol > platform::ScreenCols) lineEnd();
    Screen.at(Screen.CursorRow, Screen.CursorCol) =
        platform::makeCell(static_cast<unsigned char>(ch), attr);
    ++Screen.CursorCol;
  }
  Screen.CursorVisible = false;
}

// A number as the program prints it: the place of the sign (a blank when it
// is not negative), every digit, and a blank behind.
std::string printedNumber(std::int64_t n) {
  const std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return (n < 0 ? "-" : " ") + std::to_string(magnitude) + " ";
}

std::string padded(std::string text, std::size_t cells) {
  if (text.size() < cells) text.resize(cells, ' ');
  return text;
}

// One entry of the listing in its 18 cells: the name in 8, "." and the
// extension in 4, then "<DIR> " or 6 blanks.
std::string entryText(const platform::disk::Entry& entry) {
  std::string name = entry.Name, extension = "    ";
  const std::size_t dot = name.find('.');
  if (name != "." && name != ".." && dot != std::string::npos) {
    extension = padded(name.substr(dot), 4);
    name.resize(dot);
  }
  return padded(name, 8) + extension + (entry.Directory ? "<DIR> " : "      ");
}

void printListing(const std::string& path) {
  std::string pattern = path;
  if (!pattern.empty() && (pattern.back() == ':' || pattern.back() == '\\')) pattern += "*.*";
  lineEnd();
  const std::vector<platform::disk::Entry> entries = platform::disk::findFiles(pattern);
  if (entries.empty()) common::raiseError(common::Err::FileNotFound);
  for (const platform::disk::Entry& entry : entries) {
    if (platform::ScreenCols + 1 - Screen.CursorCol < EntryCells) lineEnd();
    print(entryText(entry));
  }
  lineEnd();
  print(printedNumber(diskFree(driveOf(path))) + "Bytes free");
  lineEnd();
}

bool fromDriveOrRoot(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') || (!path.empty() && path.front() == '\\');
}

// A name typed without a drive or a "\" in front is a name in the folder
// that the line proposed, not one on the root, which is where dirPart
// would put it. A proposal without a folder of its own leaves it as typed.
std::string inProposedFolder(std::string_view proposed, const std::string& typed) {
  if (fromDriveOrRoot(typed)) return typed;
  const std::string shown = removeBlanks(capitals(proposed));
  const std::size_t last = shown.find_last_of("\\:");
  if (last == std::string::npos || !fromDriveOrRoot(shown)) return typed;
  return shown.substr(0, last + 1) + typed;
}

void drawChooser(const std::string& path, std::string_view title) {
  const int fg = record::Config.TitleFg, bg = record::Config.TitleBg;
  initScreen(fg, bg, 0);
  Screen.CursorRow = 2;
  Screen.CursorCol = 1;
  Windows.CurrentFg = fg;
  Windows.CurrentBg = bg;
  print(std::string(title) + " |" + dirPart(path));
  lineEnd();
  // The listing may reach row 24 before it scrolls.
  platform::QFILL(ScrollBottom, 1, 1, platform::ScreenCols, ' ', textAttr(fg, bg));
  printListing(path);
  platform::QFILL(ScrollBottom, 1, 1, platform::ScreenCols,
                  static_cast<unsigned char>(platform::cp437("▄")[0]), textAttr(0, 7));
}

}  // namespace

std::string enterFileName(std::string_view proposed, std::string_view extension) {
  clearStatusLine();
  statusText(platform::tr("Nome file |"));
  // "/" is typed as the separator of the host's own paths, and taken as the
  // separator of ours.
  static const std::string typing = std::string(FileNameChars) + "/";
  std::string t = capitals(proposed);
  for (;;) {
    t = removeBlanks(t);
    Input.EditCursor = static_cast<int>(t.size()) + 1;
    // A proposed path longer than the usual room is shown and kept whole:
    // cut, it would name another file.
    const int capacity = std::max(FileNameCapacity, static_cast<int>(t.size()));
    t = editText(PromptRow, FieldCol, FileNameWidth, t, typing, capacity);
    const std::string& k = Input.LastKey;
    if (k == KeyUp || k == KeyDown) {
      beep();
      continue;
    }
    if (k == KeyEsc && Input.ExitAllowed == 1) return "";
    if (t.empty()) {
      beep();
      t = capitals(proposed);
      continue;
    }
    t = removeBlanks(capitals(t));
    std::replace(t.begin(), t.end(), '/', '\\');
    if (hasBadChars(t) == 1) {
      beep();
      continue;
    }
    // The extension goes behind a name typed without one, whatever dots
    // the folder put in front of it holds.
    const bool dotTyped = t.find('.') != std::string::npos;
    t = inProposedFolder(proposed, t);
    if (dirPart(t) == t)
      t += "*.*";
    else if (!dotTyped)
      t += extension;
    return t;
  }
}

void chooseFile(std::string& path, std::string_view extension, int /*fg*/, int /*bg*/,
                std::string_view title) {
  std::array<platform::Cell, platform::ScreenRows * platform::ScreenCols> saved;
  platform::QSAVE(1, 1, platform::ScreenRows, platform::ScreenCols, saved.data());
  auto giveBack = [&] {
    platform::QREST(1, 1, platform::ScreenRows, platform::ScreenCols, saved.data());
    // The clock comes back as it was when the chooser began; the minute
    // may have moved on since.
    Input.ShownTime.clear();
  };
  try {
    for (;;) {
      drawChooser(path, title);
      path = enterFileName(path, extension);
      if (path.empty()) {
        giveBack();
        return;
      }
      if (!isPattern(path)) break;
    }
  } catch (const common::NumberedError&) {
    // The error's handler reports it on the screen the chooser took over
    // and goes on from there: it gets that screen back first, as on every
    // other way out. The error itself is not the chooser's to handle.
    giveBack();
    throw;
  } catch (const std::bad_alloc&) {
    // A listing too long for the memory left: the handler reports it as
    // error 7, on the screen as it was.
    giveBack();
    throw;
  }
  giveBack();
  clearStatusLine();
  statusText(platform::tr("Ricerca |") + path);
}

}  // namespace toolkit
