// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_design.hpp"

#include <string>

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"

namespace tunedport {

DesignOutcome runDesign(ProjectType type, record::ProjectRecord& p) {
  design::RunOutcome out;
  try {
    out = procedureFor(type).Run(p, {});
  } catch (const common::NumberedError& error) {
    // An arithmetic failure ends the procedure on the screen with no word
    // of its own: here it is named.
    return {false, "errore di calcolo " + std::to_string(error.number())};
  }
  switch (out.End) {
    case design::RunEnd::Made:
      return {};
    case design::RunEnd::Refused:
      throw ValueError(platform::cp437ToUtf8(out.Message));
    case design::RunEnd::Impossible:
    case design::RunEnd::Stopped:
      break;
  }
  return {false, platform::cp437ToUtf8(out.Message)};
}

}  // namespace tunedport
