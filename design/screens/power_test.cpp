// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/power.hpp"

#include <gtest/gtest.h>

namespace design {
namespace {}
}  // namespace design
