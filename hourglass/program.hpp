// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hourglass {

// The program on platform::console(): the title block, the first group of
// questions and the optimal straight duct, then calculations (the second
// group, the search, the results) while the user answers R. Any other key
// ends it, leaving its screen.
void run();

}  // namespace hourglass
