// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace aircoil {

// The program on platform::console(): the title block, the four questions,
// the search and the results; it ends at once, leaving them on the screen.
void run();

}  // namespace aircoil
