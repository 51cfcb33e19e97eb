// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tests/support/console/scenario.hpp"

namespace calculators_test {

// The scripted console of a user who types each answer when it is asked
// for: no key comes while a search runs (a look for one finds none), so the
// keys of a script are those of the questions and of the offer after the
// results. The plain RecordingConsole plays a user who types ahead.
class KeysWhenAsked : public test_support::RecordingConsole {
 public:
  std::string pollKey(int timeoutMs) override {
    if (timeoutMs == 0) return "";
    return RecordingConsole::pollKey(timeoutMs);
  }
};

}  // namespace calculators_test
