// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/numbered_error.hpp"

namespace common {

// For tests: the number of the error that f raises, or 0 when it raises none.
template <class F>
int errorNumberOf(F&& f) {
  try {
    f();
  } catch (const NumberedError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace common
