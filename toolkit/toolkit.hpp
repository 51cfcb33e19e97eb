// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "common/real.hpp"
#include "platform/video_memory.hpp"
#include "toolkit/paths.hpp"

// The text-mode toolkit of tunedport: the screen layout, windows and status
// line; the key reader, the field editor and forms; menus and the yes/no
// question. Everything works on platform::Screen and platform::console().
// Positions count from 1; window-relative positions are added to the top row
// and left column of the current window, and row 0 with column 0 means "at
// the cursor". Colours are foreground 0-15 (16-31 blinking) on background
// 0-7.
namespace toolkit {

using common::Real;

// ---------------------------------------------------------------------------
// Key codes. readKey turns the extended keys the program uses into one
// control character each; every other extended key stays NUL + scan code.

inline constexpr std::string_view KeyRight{"\x1c"};    // 28
inline constexpr std::string_view KeyLeft{"\x1d"};     // 29
inline constexpr std::string_view KeyUp{"\x15"};       // 21
inline constexpr std::string_view KeyDown{"\x16"};     // 22
inline constexpr std::string_view KeyHome{"\x0b"};     // 11
inline constexpr std::string_view KeyEnd{"\x0c"};      // 12
inline constexpr std::string_view KeyClear{"\x14"};    // 20, Ctrl+Home
inline constexpr std::string_view KeyDel{"\x06"};      // 6
inline constexpr std::string_view KeyPgUp{"\x10"};     // 16
inline constexpr std::string_view KeyPgDn{"\x11"};     // 17
inline constexpr std::string_view KeyBackTab{"\x07"};  // 7, Shift+Tab
// These arrive as one character already and keep their codes.
inline constexpr std::string_view KeyEnter{"\r"};
inline constexpr std::string_view KeyEsc{"\x1b"};
inline constexpr std::string_view KeyTab{"\t"};
inline constexpr std::string_view KeyBackspace{"\b"};

// ---------------------------------------------------------------------------
// State. Each group is one struct with one instance; resetToolkit() puts all
// of them back to their start-up values.

struct WindowRecord {
  int Top = 0, Left = 0, Height = 0, Width = 0;  // the frame included
  int Fg = 0, Bg = 0;
  std::string Title;
};

// An open window and the screen it covers, shadow place included.
struct SavedWindow {
  WindowRecord Window;  // as requested by the caller (colours too)
  std::array<platform::Cell, platform::ScreenRows * platform::ScreenCols> Under{};
};

inline constexpr int MaxWindows = 2;

struct WindowState {
  // Top and left 0 while no window is open, so that window-relative
  // positions are screen positions.
  WindowRecord CurrentWindow;
  std::array<SavedWindow, MaxWindows> WindowStack;
  int OpenWindows = 0;
  // The colours in force for text printed without colours of its own.
  int CurrentFg = 7, CurrentBg = 0;
};
inline WindowState Windows;

// Which hints row 25 shows, so that none is drawn twice.
struct KeyHintState {
  bool UpDown = false;     // showKeyHints(0)
  bool LeftRight = false;  // showKeyHints(1)
  bool Select = false;     // showKeyHints(2)
  bool Print = false;      // showKeyHints(3)
  bool Esc = false;        // showEscHint(1)
  bool EscExtra = false;   // showEscHint(2)
};
inline KeyHintState KeyHints;

struct InputState {
  std::string LastKey;  // the key that ended the last input; KeyEsc: cancelled
  // A key read ahead, as the console gave it, that the next readKey takes
  // before it polls: a key that ended a wait was meant for what comes next.
  std::string PendingKey;
  int ExitAllowed = 0;    // 1: Esc ends fields, forms and menus
  int TableMode = 0;      // 1: Tab and Shift+Tab end a field too
  int EditCursor = 0;     // where the next editText starts (1-based, 0 counts as 1)
  int ClockShown = 0;     // 1: readKey keeps the clock on row 24 current
  std::string ShownTime;  // the hh:mm the clock shows
  // The field cursor, active only inside editText: the cell under the
  // cursor blinks between white on black and black on white.
  bool FieldActive = false;
  int FieldFg = 0, FieldBg = 7;
  bool BlinkWhite = false;  // the phase shown last
  double LastBlink = 0;     // seconds since midnight of the last change
  // A refused value's "valori ammessi" stands on row 25 until the next key,
  // which puts back the row (and its hints) it replaced.
  bool StatusSaved = false;
  std::array<platform::Cell, platform::ScreenCols> StatusUnder{};
  KeyHintState HintsUnder;
};
inline InputState Input;

struct MenuState {
  int MenuLevel = 0;                    // menu windows open (0-2)
  int MenuReuse = 0;                    // 1: the next showMenu draws in the menu window still open
  int SubmenuTop = 1, SubmenuLeft = 1;  // where a second menu opens
  // Top and left of each level's window; level 0 is "no menu".
  std::array<int, 3> LevelTop{1, 1, 1}, LevelLeft{1, 1, 1};
};
inline MenuState Menu;

// One row of the table that forms and menus are built from.
struct Item {
  std::string ItemLabel;
  std::string ItemHotkey;  // menus: "" or one lower-case letter
  // forms: 1 or 2, or 3 for a whole number (digits only); menus: 0
  // disabled, 1 normal, 3 opens a second menu
  int ItemKind = 0;
  Real ItemValue = 0;
  Real ItemMin = 0;  // the range holds only when ItemMin and ItemMax are both non-zero
  Real ItemMax = 0;
  // menus: a second letter that answers too (the Italian one where the
  // language shows another), "" for none
  std::string ItemAlsoKey = {};
};
inline constexpr int ItemRows = 11;
inline std::array<Item, ItemRows> ItemTable;

struct TextState {
  std::string BannerText;              // right-aligned on the title bar
  std::string NumPicture = "####.##";  // the picture of every form field
};
inline TextState Texts;

// Every group above back to its start-up value (tests; the configuration
// record::Config is not the toolkit's and is left alone).
void resetToolkit();

// ---------------------------------------------------------------------------
// Screen, windows and status line.

// The attribute byte of fg on bg: fg + 16 bg, plus 112 for a blinking fg.
unsigned char textAttr(int fg, int bg);

// Moves and shrinks a window's rectangle onto rows 2-22 and columns 1-79,
// as openWindow and drawFrame do.
void fitWindow(int& top, int& left, int& height, int& width);

void initScreen(int fg, int bg, int pattern);    // the whole screen: title bar, backdrop
void drawBackdrop(int fg, int bg, int pattern);  // rows 2-23 in a pattern 0-4, rows 24 and 25
void openWindow(int top, int left, int height, int width, int fg, int bg, std::string_view title);
void closeWindow();
void drawFrame(int top, int left, int height, int width, int fg, int bg, int style);

void printAt(int row, int col, std::string_view text, int fg, int bg);
void printInWindow(int row, int col, std::string_view text, int fg, int bg);
void printNumberInWindow(int row, int col, std::string_view picture, Real value, int fg, int bg);

void clearStatusLine();
void showKeyHints(int kind);  // 0 up/down, 1 left/right, 2 Enter, 3 print
// 0 erases; 1 "ESC uscita"; 2 "ESC o <extraKey> uscita", extraKey being the
// key with which the open menu goes back.
void showEscHint(int kind, unsigned char extraKey = 27);
void statusText(std::string_view text);
void statusMessage(int col, std::string_view text);  // blinking, waits for a key
void showClock();
void beep();

// ---------------------------------------------------------------------------
// Key reader, field editor and forms.

std::string readKey();
std::string editText(int row, int col, int width, std::string_view text, std::string_view allowed);
// The same field holding up to `capacity` characters (at least `width`):
// a longer text scrolls inside the field so that the cursor cell stays in
// view. EditCursor is the position in the whole text.
std::string editText(int row, int col, int width, std::string_view text, std::string_view allowed,
                     int capacity);
std::string numberToText(Real x, int decimals);
// A value as a field of `picture` shows it when it is not edited: through
// the picture, or, when that is wider than the field (a value read from a
// file can be anything), in the exponent form of a result too wide for its
// place, "%3E+38", right-aligned in the field's width.
std::string fieldText(std::string_view picture, Real value);
// In every numeric entry "," is the decimal point, shown as ".". A value
// outside its range beeps and shows "valori ammessi da MIN a MAX" on row 25
// until the next key.
Real editNumber(int row, int col, std::string_view picture, int allowMinus, Real value, Real min,
                Real max);
// Called each time the form has stored a value (and once when it opens), so
// that a caller whose ranges depend on the values sets ItemMin and ItemMax
// of the rows anew.
using FormRanges = std::function<void()>;
// Enter with a field out of its range goes to that field and shows its
// range as editNumber does. The lines of `legend`, when given, stand below
// the fields inside the form's window (a blank row above and below them),
// which is made wide enough for the longest.
void editForm(int top, int left, int last, int fg, int bg, std::string_view title,
              const FormRanges& ranges = {}, std::span<const std::string_view> legend = {});

// ---------------------------------------------------------------------------
// Menus and the yes/no question.

int showMenu(int top, int left, int fg, int bg, std::string_view title, int last, int selected);
// A menu entry's key in the language in force: the letter shown, and the
// Italian one as the letter that answers too.
void setHotkey(Item& item, const char* italianLabel, const char* italianKey);

// "OK ?" with "no" and "si" ("yes": y and s answer); 1 for yes. A note, when given, stands at
// column 1 of the status line while the question is asked. `highlighted`
// is the entry the bar starts on: 2 "si", 1 "no".
int confirm(int top, int left, int fg, int bg, std::string_view note = {}, int highlighted = 2);

// ---------------------------------------------------------------------------
// File-name entry and the file chooser (the path utilities: paths.hpp).

// What a file name may be typed with; "\x9c" is the pound sign of code page
// 437. The blank is not among them. The "~" is there because the listing
// shows host names that are no 8.3 names under short aliases (PR~QY9RG.CNX):
// what the chooser shows, the user can type.
inline constexpr std::string_view FileNameChars{
    "-_.:\\?!\x9c$%^&()@'#*~0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"};
// The file-name field of row 25: 64 cells behind the prompt, up to 255
// characters.
inline constexpr int FileNameWidth = 64, FileNameCapacity = LongestPath;

// The file-name line of row 25: the proposed path in capitals, edited; the
// typed path in capitals without blanks, "/" taken as "\", the proposal's
// folder in front of a path typed without a drive or a "\" in front, "*.*"
// behind a directory and the extension behind a name typed without ".". ""
// with LastKey Esc when cancelled.
std::string enterFileName(std::string_view proposed, std::string_view extension);
// The directory listing of `path` on the whole screen, narrowed with the
// patterns the user types until a name is typed. On return `path` holds the
// chosen file (and the status line shows "Ricerca |" and it), or "" with
// LastKey Esc; the screen is as it was. fg and bg are not used: the screen
// is drawn in the configuration's TitleFg on TitleBg. A pattern that
// matches nothing raises 53, a missing directory 76; the screen is given
// back before the error goes on to its handler.
void chooseFile(std::string& path, std::string_view extension, int fg, int bg,
                std::string_view title);

// ---------------------------------------------------------------------------
// Printing, on platform::printer(). A report is: preparePrinter; when it
// gives 0 and LastKey is not Esc, the heading and the rules with printLine
// and the window with printWindow, in order; then endPrintJob, which sends
// the report to print. A printer failure on the way raises 27, 57 or 24 and
// the report is thrown away unprinted.

// A printer that is not present (its library missing): "stampa non
// disponibile: libreria CUPS assente", a key, and 255. Else "allineare la
// carta", two keys (Esc as the second cancels: 0 with LastKey
// Esc), then the printer's status: 0 when it is ready (status byte exactly
// 90 hex), else "errore sulla stampante" and 255.
int preparePrinter();
// The rectangle of the screen (absolute positions), row by row, centred on
// the printer's 80-column line, frames and accented letters as "=", "-" or
// blanks. "stampa in corso...." on the status line meanwhile.
void printScreenRect(int top, int left, int bottom, int right);
// The inner area of the current window, through printScreenRect.
void printWindow();
// A row of `width` screen characters (blanks after the text given), as
// printScreenRect prints each row of a rectangle that wide: centred, frames
// and accented letters as the printer can make them.
void printCells(std::string_view cells, int width);
// The text's bytes as they are (the heading's double-width codes 14 and 20
// included), then a line end, unless the printer ended the line by itself
// after the text's last character (a text of 80 characters): no blank line
// after a full rule.
void printLine(std::string_view text);
// The report is complete and goes to print.
void endPrintJob();

}  // namespace toolkit
