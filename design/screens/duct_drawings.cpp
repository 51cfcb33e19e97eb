// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/duct_drawings.hpp"

#include <optional>
#include <string>

#include "design/procedures/duct_drawings.hpp"
#include "drawing/duct_drawing.hpp"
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
  storage::fileExists(dir + projectBaseName(p.ProjectName) + ".PDF");
  std::string pdf, failed;
  shell::underFileHandler([&] { pdf = writeDuctDrawings(Project, dir, &failed); },
                          [&] { Project.ProjectPath = failed; });
  tk::statusText(std::string(Written) + tk::fitPath(pdf, platform::ScreenCols - Written.size()));
  tk::Input.PendingKey = tk::readKey();
}

}  // namespace design
