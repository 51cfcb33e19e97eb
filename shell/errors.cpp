// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/errors.hpp"

#include <new>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/console.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "storage/error_messages.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {

using record::Project;

namespace {

namespace Err = common::Err;

// An error raised while its message is shown is reported in its turn; a
// report that fails every time must still end, at the main menu.
constexpr int MaxNestedReports = 8;

}  // namespace

void returnToMenu() {
  throw ReturnToMenu();
}

common::NumberedError currentFailure() {
  try {
    throw;
  } catch (const common::NumberedError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return common::NumberedError(Err::OutOfMemory);
  } catch (const ReturnToMenu&) {
    throw;
  } catch (const platform::InputEnded&) {
    throw;
  } catch (...) {
    return common::NumberedError(UnknownFailure);
  }
}

std::string errorMessage(int number) {
  return storage::errorMessage(
      number, {Project.ProjectPath, Project.CurrentDrive, Errors.DeviceName, Errors.Reason});
}

void reportError() {
  // The whole screen, the cursor with it, comes back as it was, also when
  // showing the message fails: the next report then starts from it.
  struct Restore {
    platform::VideoMemory Saved = platform::Screen;
    ~Restore() {
      platform::Screen = Saved;
      // The clock too is as it was before the message; the next key wait
      // brings it up to date.
      toolkit::Input.ShownTime.clear();
    }
  } restore;
  const std::string message = errorMessage(Project.ErrorCode);
  if (!message.empty()) toolkit::statusMessage(1, message.substr(0, platform::ScreenCols));
}

void handleError(const common::NumberedError& error) {
  const common::NumberedError* current = &error;
  common::NumberedError nested(0);
  for (int reports = 0; reports < MaxNestedReports; ++reports) {
    Project.ErrorCode = static_cast<common::Integer>(current->number());
    if (!current->device().empty()) Errors.DeviceName = current->device();
    // The reason holds for this report alone.
    Errors.Reason = current->reason();
    struct Forget {
      ~Forget() { Errors.Reason.clear(); }
    } forget;
    try {
      reportError();
      return;
    } catch (...) {
      nested = currentFailure();
      current = &nested;
    }
  }
}

}  // namespace shell
