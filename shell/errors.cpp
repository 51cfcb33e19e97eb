// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/errors.hpp"

#include <new>
#include <string_view>

#include "common/numbered_error.hpp"
#include "platform/scripted_console.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "toolkit/toolkit.hpp"

namespace shell {

using record::Project;
using record::ProjectRecord;

namespace {

namespace Err = common::Err;

// An error raised while its message is shown is reported in its turn; a
// report that fails every time must still end, at the main menu.
constexpr int MaxNestedReports = 8;

// "file " + path + " non trovato" and its kind, on the one row of the status
// line: a path too long for it loses its start, so that what the message
// says about the file stays readable.
std::string aboutPath(const std::string& before, const std::string& path,
                      const std::string& after) {
  const std::size_t room = platform::ScreenCols - before.size() - after.size();
  return before + toolkit::fitPath(path, room) + after;
}

// A bad file name, or a path longer than a path may be (which the disk and
// the project file both refuse as a bad name): then the message says so.
std::string badName(const std::string& path) {
  if (path.size() > static_cast<std::size_t>(toolkit::FileNameCapacity))
    return aboutPath("percorso troppo lungo ", path, "");
  return "nome del file errato";
}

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
  } catch (const platform::ScriptExhausted&) {
    throw;
  } catch (...) {
    return common::NumberedError(UnknownFailure);
  }
}

std::string errorMessage(int number) {
  const ProjectRecord& p = Project;
  switch (number) {
    case Err::OutOfMemory:
      return "MEMORIA INSUFFICIENTE";
    case Err::DeviceFault:
      return "errore su dispositivo hardware " + Errors.DeviceName;
    case Err::OutOfPaper:
      return "stampante scollegata";
    case Err::FileNotFound:
      return aboutPath("file ", p.ProjectPath, " non trovato");
    case Err::DeviceIo:
      return "errore di i/o";
    case Err::DiskFull:
      return "spazio su disco " + p.CurrentDrive + " insufficiente";
    case Err::InputPastEnd:
      return aboutPath("file ", p.ProjectPath, " incompatibile con Canalix");
    case Err::BadFileName:
      return badName(p.ProjectPath);
    case Err::TooManyFiles:
      return "troppi file nella directory corrente";
    case Err::DeviceUnavailable:
      return "dispositivo " + Errors.DeviceName + " assente";
    case Err::WriteProtected:
      return "disco " + p.CurrentDrive + " protetto dalla scrittura";
    case Err::DriveNotReady:
      return "drive " + p.CurrentDrive + " non accessibile";
    case Err::PathNotFound:
      return aboutPath("percorso ", p.ProjectPath, " non esistente");
    default:
      return "";
  }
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
