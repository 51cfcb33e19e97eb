// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace taperport {

// The program on platform::console(): a calculation (the title block, the
// seven questions, the optimal straight duct, the search, the results), then
// R for a new one or Q, which clears the screen and ends it.
void run();

}  // namespace taperport
