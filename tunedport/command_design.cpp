// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_design.hpp"

#include <string>

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "storage/error_messages.hpp"

namespace tunedport {

std::string valueFailure(int number) {
  // The JSON's and the batch table's reason: Italian in every language.
  // (The message is the screens', in code page 437.)
  const std::string message =
      platform::cp437ToUtf8(storage::valueErrorMessage(number, platform::Language::Italian));
  return message.empty() ? "errore " + std::to_string(number) : message;
}

std::string valueFailureSaid(int number) {
  const std::string message =
      platform::cp437ToUtf8(storage::valueErrorMessage(number, platform::language()));
  return message.empty() ? platform::fill(platform::trUtf8("errore %s"), {std::to_string(number)})
                         : message;
}

DesignOutcome runDesign(ProjectType type, record::ProjectRecord& p) {
  design::RunOutcome out;
  try {
    out = procedureFor(type).Run(p, {});
  } catch (const common::NumberedError& error) {
    // Values the design cannot take: named as the screens name them.
    return {false, valueFailure(error.number()), valueFailureSaid(error.number())};
  }
  switch (out.End) {
    case design::RunEnd::Made:
      return {};
    case design::RunEnd::Refused:
      throw ValueError(platform::cp437ToUtf8(out.Shown));
    case design::RunEnd::Impossible:
    case design::RunEnd::Stopped:
      break;
  }
  return {false, platform::cp437ToUtf8(out.Message), platform::cp437ToUtf8(out.Shown)};
}

}  // namespace tunedport
