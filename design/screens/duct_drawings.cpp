// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/duct_drawings.hpp"

#include <optional>
#include <string>

#include "common/numbered_error.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "drawing/duct_drawing.hpp"
#include "platform/disk/disk.hpp"
#include "platform/video_memory.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "storage/settings_files.hpp"
#include "toolkit/paths.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Project;

constexpr std::string_view Written = "disegno scritto: ";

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
  record::ProjectRecord& p = Project;
  const std::string dir = p.ProjectDir.empty() ? p.DataDir : p.ProjectDir;
  // The messages of the file handler name ProjectPath: for the time of the
  // report it is the drawing's, then the project's again, however this
  // ends.
  struct PutBack {
    std::string Path = Project.ProjectPath;
    ~PutBack() { Project.ProjectPath = Path; }
  } putBack;
  // The existence test examines the path's drive: the disk messages name
  // the drive written to.
  const DrawingNames names = drawingNames(projectFileName());
  storage::fileExists(dir + names[0]);
  std::string pdf, failed;
  shell::underFileHandler([&] { pdf = writeDuctDrawings(Project, dir, names, &failed)[0]; },
                          [&] { Project.ProjectPath = failed; });
  tk::statusText(std::string(Written) + tk::fitPath(pdf, platform::ScreenCols - Written.size()));
  tk::Input.PendingKey = tk::readKey();
}

}  // namespace design
