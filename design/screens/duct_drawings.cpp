// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/duct_drawings.hpp"
#include "design/screens/verifica.hpp"

#include <optional>
#include <string>

#include "common/numbered_error.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "drawing/duct_drawing.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_files.hpp"
#include "platform/video_memory.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "storage/error_messages.hpp"
#include "storage/settings_files.hpp"
#include "toolkit/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
namespace Err = common::Err;
using record::Config;
using record::Project;

constexpr std::string_view Written = "disegno scritto: ";
constexpr std::string_view PanelsNote = "pannelli in scala 1:1 ?";
// Where the correction asks its question, over the result windows.
constexpr int QuestionTop = 13, QuestionLeft = 31;

// The name the project's file has on the host, which the drawings take:
// "woofer-left.cnx" for the file the screens show as WO~G8RZB.CNX; the
// record's name where the path reaches no host name.
std::string projectFileName() {
  if (!Project.ProjectPath.empty()) {
    try {
      const std::string host = platform::disk::hostPath(Project.ProjectPath);
      return host.substr(host.find_last_of('/') + 1);
    } catch (const common::NumberedError&) {
    }
  }
  return Project.ProjectName;
}

// What the status line says of a set that could not be written: the file
// it failed on, in the screens' DOS form, and why, in the program's words;
// the path shortened from its start to keep the line whole.
std::string failureMessage(const common::NumberedError& e, const std::string& dosPath) {
  using platform::host::Kind;
  std::string host;
  try {
    host = platform::disk::hostPath(dosPath);
  } catch (const common::NumberedError&) {
  }
  const Kind kind = host.empty() ? Kind::Missing : platform::host::kindOf(host);
  auto around = [&](std::string_view before, std::string_view after) {
    const std::size_t room = platform::ScreenCols - before.size() - after.size();
    return std::string(before) + tk::fitPath(dosPath, room) + std::string(after);
  };
  if (!e.reason().empty()) return around("", ": " + e.reason());
  switch (e.number()) {
    case Err::BadFileName:
      if (kind == Kind::Folder) return around("", " \x8a una cartella");
      break;
    case Err::WriteProtected:
      return around("", platform::host::readOnly(host) ? ": disco protetto dalla scrittura"
                                                       : ": permesso negato");
    case Err::DiskFull:
      return around("", ": spazio su disco insufficiente");
    case Err::PathNotFound:
      return around("percorso ", " non esistente");
    case Err::FileNotFound:
      return around("file ", " non trovato");
    default:
      break;
  }
  std::string why = storage::errorMessage(e.number(), {"", Project.CurrentDrive, ""});
  if (why.empty()) why = "errore " + std::to_string(e.number());
  return around("", ": " + why);
}

}  // namespace

void writeProjectDrawings() {
  // Without cairo there is no PDF: the user learns so at once, and the
  // window stays as it is, nothing written.
  if (!drawing::pdfAvailable()) {
    tk::statusMessage(1, DrawingUnavailable);
    return;
  }
  // Values that cannot be drawn are named, and the window stays too.
  if (const std::optional<std::string> why = undrawableDuct(Project)) {
    tk::statusMessage(1, *why);
    return;
  }
  // The panels at full size only when asked: the cut list gives them.
  tk::clearStatusLine();
  drawing::DrawingOptions options;
  options.Panels =
      tk::confirm(QuestionTop, QuestionLeft, Config.WinFg, Config.WinBg, PanelsNote, 1) == 1;
  const bool cancelled = tk::Input.LastKey == tk::KeyEsc;
  tk::clearStatusLine();
  if (cancelled) return;

  const record::ProjectRecord& p = Project;
  const std::string dir = p.ProjectDir.empty() ? p.DataDir : p.ProjectDir;
  // The existence test examines the path's drive: the disk messages name
  // the drive written to.
  const DrawingNames names = drawingNames(projectFileName());
  storage::fileExists(dir + names[0]);
  std::string failed;
  try {
    const DrawingNames written =
        writeDuctDrawings(Project, dir, names, options, &failed, VerificaInput.Air);
    tk::statusText(std::string(Written) +
                   tk::fitPath(written[0], platform::ScreenCols - Written.size()));
    tk::Input.PendingKey = tk::readKey();
  } catch (...) {
    // The set is as it was: the message names the file and why, and the
    // panel table stays with its keys.
    const common::NumberedError failure = shell::currentFailure();
    Project.ErrorCode = static_cast<common::Integer>(failure.number());
    const platform::VideoMemory saved = platform::Screen;
    tk::statusMessage(1, failureMessage(failure, failed).substr(0, platform::ScreenCols));
    platform::Screen = saved;
    tk::Input.ShownTime.clear();
  }
}

}  // namespace design
