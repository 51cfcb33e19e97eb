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
#include "platform/cp437.hpp"
#include "platform/language.hpp"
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

constexpr const char* Written = N_("disegno scritto: ");
constexpr const char* PanelsNote = N_("pannelli in scala 1:1 ?");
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
  // The sentence with "%s" where the path stands, in the language in force.
  auto around = [&](const char* sentence, std::string_view why = {}) {
    const std::string text = platform::tr(sentence);
    const std::size_t room = platform::ScreenCols - (text.size() - 2) - why.size();
    return platform::fill(text, {tk::fitPath(dosPath, room)}) + std::string(why);
  };
  if (!e.reason().empty()) return around("%s: ", e.reason());
  switch (e.number()) {
    case Err::BadFileName:
      if (kind == Kind::Folder) return around(N_("%s è una cartella"));
      break;
    case Err::WriteProtected:
      if (platform::host::readOnly(host)) return around(N_("%s: disco protetto dalla scrittura"));
      // TRANSLATORS: width 40 (the path gives way to it on the status line)
      return around(N_("%s: permesso negato"));
    case Err::DiskFull:
      return around(N_("%s: spazio su disco insufficiente"));
    case Err::PathNotFound:
      return around(N_("percorso %s non esistente"));
    case Err::FileNotFound:
      return around(N_("file %s non trovato"));
    default:
      break;
  }
  std::string why = storage::errorMessage(e.number(), {"", Project.CurrentDrive, ""});
  if (why.empty()) why = platform::fill(platform::tr("errore %s"), {std::to_string(e.number())});
  return around("%s: ", why);
}

}  // namespace

void writeProjectDrawings() {
  // Without cairo there is no PDF: the user learns so at once, and the
  // window stays as it is, nothing written.
  if (!drawing::pdfAvailable()) {
    tk::statusMessage(1, platform::tr(DrawingUnavailable.data()));
    return;
  }
  // Values that cannot be drawn are named, and the window stays too.
  if (const std::optional<std::string> why = undrawableDuct(Project)) {
    tk::statusMessage(1, platform::cp437(*why));  // said in UTF-8, for the command line too
    return;
  }
  // The panels at full size only when asked: the cut list gives them.
  tk::clearStatusLine();
  drawing::DrawingOptions options;
  options.Panels = tk::confirm(QuestionTop, QuestionLeft, Config.WinFg, Config.WinBg,
                               platform::tr(PanelsNote), 1) == 1;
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
    const std::string& label = platform::tr(Written);
    tk::statusText(label + tk::fitPath(written[0], platform::ScreenCols - label.size()));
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
