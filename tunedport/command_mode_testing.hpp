// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tunedport/command_mode.hpp"

// The command line run in the test's process, as main() runs it.
namespace tunedport::command_testing {

struct Ran {
  std::optional<int> Status;
  std::string Out, Err;
};

inline Ran run(std::vector<std::string> args, const std::string& input = "") {
  args.insert(args.begin(), "tunedport");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::istringstream in(input);
  std::ostringstream out, err;
  const std::optional<int> status =
      commandMode(static_cast<int>(argv.size()), argv.data(), "tunedport 1.0", in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace tunedport::command_testing
