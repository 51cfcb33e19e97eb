// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/real.hpp"

namespace record {

using common::Flag;
using common::Integer;

// The settings read from a definition file at start-up. The toolkit draws
// with them, the definition-file reader sets them, the shell forces the
// monochrome colours; all of them see this one instance. The values here are
// those that hold when no definition file exists.
struct Configuration {
  Flag ColourDisplay = 0;  // 1 colour screen, 0 monochrome
  Integer SoundOn = 1;     // sounds play only when above 0
  Flag ClockOn = 1;        // clock at row 24, column 74 of the main screen
  Integer WinFg = 0;       // menus, forms, result windows, title box
  Integer WinBg = 3;
  Integer TitleFg = 7;  // backdrop behind the title screen
  Integer TitleBg = 0;
  Integer ResultColour = 8;  // foreground of computed values on result screens
};

inline Configuration Config;

}  // namespace record
