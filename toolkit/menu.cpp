// SPDX-License-Identifier: GPL-3.0-or-later
// Pop-up menus, two levels deep, and the yes/no question built on them.

#include <cctype>
#include <string>

#include "common/numbered_error.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "toolkit/toolkit.hpp"

namespace toolkit {

namespace {

constexpr unsigned char CheckMark = 251;  // √
constexpr char ConnectorLeft = 17;   // ◄, on the left edge of a second menu opened rightwards
constexpr char ConnectorRight = 16;  // ►, on the right edge of one opened leftwards
constexpr unsigned char ArrowLeft = 27, ArrowRight = 26;

bool enabled(int entry) {
  return ItemTable[entry - 1].ItemKind != 0;
}

// An entry as the menu shows it: the mark, the label and the hotkey.
std::string entryText(const Item& item) {
  std::string text =
      item.ItemKind == 0 ? "   " : std::string{' ', static_cast<char>(CheckMark), ' '};
  text += item.ItemLabel + " ";
  if (!item.ItemHotkey.empty()) text += "(" + item.ItemHotkey + ") ";
  return text;
}

void drawEntry(int entry) {
  const WindowRecord& w = Windows.CurrentWindow;
  const Item& item = ItemTable[entry - 1];
  const bool colour = record::Config.ColourDisplay == 1;
  const int bg = colour ? w.Bg : 7;
  const int fg = item.ItemKind == 0 ? 8 : (colour ? w.Fg : 0);
  // The whole row first, so that no trace of the bar stays behind the text.
  platform::QATTR(w.Top + entry, w.Left + 1, 1, w.Width - 2, textAttr(w.Fg, w.Bg));
  printAt(w.Top + entry, w.Left + 1, entryText(item), fg, bg);
}

void drawBar(int entry) {
  const WindowRecord& w = Windows.CurrentWindow;
  platform::QATTR(w.Top + entry, w.Left + 1, 1, w.Width - 2,
                  enabled(entry) ? textAttr(15, 0) : textAttr(7, 0));
}

void drawEntries(int last, int current) {
  for (int entry = 1; entry <= last + 1; ++entry) drawEntry(entry);
  drawBar(current);
}

void moveBar(int& current, int to) {
  drawEntry(current);
  current = to;
  drawBar(current);
}

int choose(int entry) {
  if (ItemTable[entry - 1].ItemKind == 3) {
    // The menu stays up; the second menu opens beside the chosen entry.
    const WindowRecord& w = Windows.CurrentWindow;
    Menu.SubmenuTop = w.Top + entry;
    Menu.SubmenuLeft = w.Left + w.Width - 5;
    Menu.MenuReuse = 0;
    return entry;
  }
  Menu.MenuReuse = 0;
  for (; Menu.MenuLevel > 0; --Menu.MenuLevel) closeWindow();
  showEscHint(0);
  Menu.SubmenuTop = Menu.SubmenuLeft = 1;
  return entry;
}

int leave(int level, int entry) {
  // The parent of a second menu is still on the screen: the next menu
  // draws in it.
  Menu.MenuReuse = level == 2 ? 1 : 0;
  closeWindow();
  --Menu.MenuLevel;
  Menu.SubmenuTop = Menu.LevelTop[Menu.MenuLevel];
  Menu.SubmenuLeft = Menu.LevelLeft[Menu.MenuLevel];
  return entry;
}

// A text of the caller's at column 1 of the status line, over the arrows'
// hints, which the user then reads first: why the question is asked. The
// other hints stay beside it.
void showNote(std::string_view note) {
  if (note.empty()) return;
  constexpr int NoteRoom = 45;  // up to the Enter hint at column 46
  printAt(25, 1, std::string(NoteRoom, ' '), 7, 0);
  printAt(25, 1, note.substr(0, NoteRoom), 7, 0);
  // The arrows' hints are gone: the next menu draws them again.
  KeyHints.UpDown = KeyHints.LeftRight = false;
}

int menu(int top, int left, int fg, int bg, std::string_view title, int last, int selected,
         std::string_view note) {
  if (Menu.MenuLevel >= 2) return 0;
  if (last < 0 || last >= ItemRows) common::raiseError(common::Err::SubscriptOutOfRange);
  // Reusing needs a menu window to reuse.
  const bool reuse = Menu.MenuReuse == 1 && Menu.MenuLevel > 0;
  if (!reuse) ++Menu.MenuLevel;
  const int level = Menu.MenuLevel;

  int width = static_cast<int>(ItemTable[0].ItemLabel.size()) + 10;
  int height = last + 3;
  bool connectorOnLeft = true;
  std::string_view backKey;
  unsigned char backArrow = ArrowLeft;
  if (level == 2) {
    if (left + width <= 79) {
      backKey = KeyLeft;
    } else {
      left = Menu.LevelLeft[1] + 4 - width;
      connectorOnLeft = false;
      backKey = KeyRight;
      backArrow = ArrowRight;
    }
  }

  WindowRecord& w = Windows.CurrentWindow;
  if (!reuse) {
    openWindow(top, left, height, width, fg, bg, title);
    if (level == 2) {
      const int col = connectorOnLeft ? w.Left : w.Left + w.Width - 1;
      printAt(w.Top, col, std::string(1, connectorOnLeft ? ConnectorLeft : ConnectorRight), w.Fg,
              w.Bg);
    }
  } else {
    fitWindow(top, left, height, width);
    w.Top = top;
    w.Left = left;
    w.Height = height;
    w.Width = width;
  }
  Menu.LevelTop[level] = w.Top;
  Menu.LevelLeft[level] = w.Left;

  showKeyHints(0);
  showKeyHints(2);
  if (level == 1)
    showEscHint(1);
  else
    showEscHint(2, backArrow);
  showNote(note);

  int current = selected == 0 ? 1 : selected;
  if (current < 1 || current > last + 1) current = 1;  // no such entry
  if (!reuse && !enabled(current)) current = 1;
  drawEntries(last, current);

  for (;;) {
    const std::string k = readKey();
    if (k == KeyEsc && (level == 2 || Input.ExitAllowed == 1)) return leave(level, current);
    if (k == KeyEsc) {
      // The main menu cannot be left: the user hears that Esc is refused.
      beep();
      continue;
    }
    if (level == 2 && k == backKey) {
      Input.LastKey = KeyEsc;
      return leave(level, current);
    }
    if (k == KeyEnter && enabled(current)) return choose(current);
    if (k.size() == 1) {
      const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(k[0]))));
      for (int entry = 1; entry <= last + 1; ++entry) {
        const Item& item = ItemTable[entry - 1];
        if (enabled(entry) && (item.ItemHotkey == lower || item.ItemAlsoKey == lower)) {
          moveBar(current, entry);
          return choose(entry);
        }
      }
    }
    if (k == KeyHome) {
      moveBar(current, 1);
    } else if (k == KeyEnd) {
      moveBar(current, last + 1);
    } else if (k == KeyUp) {
      moveBar(current, current == 1 ? last + 1 : current - 1);
    } else if (k == KeyDown) {
      moveBar(current, current == last + 1 ? 1 : current + 1);
    } else if (k == KeyPgUp || k == KeyPgDn) {
      drawEntries(last, current);
    }
    // Anything else means nothing here and is ignored without a sound.
  }
}

}  // namespace

int showMenu(int top, int left, int fg, int bg, std::string_view title, int last, int selected) {
  return menu(top, left, fg, bg, title, last, selected, {});
}

void setHotkey(Item& item, const char* italianLabel, const char* italianKey) {
  item.ItemHotkey = platform::trIn(italianLabel, italianKey);
  item.ItemAlsoKey = item.ItemHotkey == italianKey ? "" : italianKey;
}

int confirm(int top, int left, int fg, int bg, std::string_view note, int highlighted) {
  ItemTable[0].ItemLabel = platform::tr("   no   ");
  setHotkey(ItemTable[0], "   no   ", "n");
  ItemTable[0].ItemKind = 1;
  ItemTable[1].ItemLabel = platform::tr("   si   ");
  setHotkey(ItemTable[1], "   si   ", "s");
  ItemTable[1].ItemKind = 1;
  const int n = menu(top, left, fg, bg, platform::trFixed("OK ?"), 1, highlighted, note);
  if (Input.LastKey == KeyEsc) return 0;
  return n == 2 ? 1 : 0;
}

}  // namespace toolkit
