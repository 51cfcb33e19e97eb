// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/terminal/terminfo_strings.hpp"

#include "platform/language.hpp"

#include <cstdlib>

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>
#include <ncursesw/term.h>

namespace platform::terminfo {

namespace {

std::string* Collected = nullptr;  // where collect() puts what tputs sends

int collect(int ch) {
  Collected->push_back(static_cast<char>(ch));
  return ch;
}

}  // namespace

bool usable(const char* value) {
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

// Delays such as the vt100's "$<2>" are instructions to tputs (pad
// characters, or nothing on a terminal with flow control): written as they
// stand they end up on the screen as text.
std::string padded(const char* value) {
  if (!usable(value)) return "";
  std::string out;
  Collected = &out;
  tputs(value, 1, collect);
  Collected = nullptr;
  return out;
}

std::string capability(const char* name) {
  return padded(tigetstr(name));
}

std::string refusal(int fd) {
  auto blind = [](const std::string& name) {
    // TRANSLATORS: width 200 (a line on standard error)
    return fill(trUtf8("Il terminale di tipo %s (TERM) non sa posizionare il cursore: serve un "
                       "terminale a schermo intero."),
                {name});
  };
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0')
    // TRANSLATORS: width 200 (a line on standard error)
    return trUtf8(
        "Variabile TERM non impostata: impostarla con il tipo del terminale in uso "
        "(per esempio TERM=xterm-256color).");
  const std::string name = type;
  int status = 0;
  if (setupterm(type, fd, &status) != OK) {
    if (status == 1) return blind(name);  // a hard-copy terminal
    // TRANSLATORS: width 200 (a line on standard error)
    return fill(trUtf8("Tipo di terminale sconosciuto: TERM=%s. Impostare TERM con il tipo del "
                       "terminale in uso."),
                {name});
  }
  // Without cursor addressing nothing could be drawn where it belongs, and
  // the user would type blind.
  const bool addressable = usable(tigetstr("cup"));
  del_curterm(cur_term);
  return addressable ? "" : blind(name);
}

}  // namespace platform::terminfo
