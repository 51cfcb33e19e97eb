// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/duct_drawings.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "design/exponential_duct_search.hpp"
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

// The project's name without its extension: "DEFAULT.CNX" gives "DEFAULT".
std::string baseName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

drawing::ByteSink into(std::string& text) {
  return [&text](std::string_view bytes) { text.append(bytes); };
}

}  // namespace

drawing::DuctDrawing ductDrawingOf(const record::ProjectRecord& p, std::string date) {
  drawing::DuctDrawing d;
  d.ProjectName = p.ProjectName;
  d.Date = std::move(date);
  d.Vb = p.Vb, d.Fb = p.Fb, d.Fcal = p.Fcal;
  d.Lt = p.Lt, d.Lc = p.Lc, d.As = p.As, d.AMin = p.AMin, d.AMax = p.AMax;
  for (const ShownPanel& panel : panelsAsShown(p))
    d.Panels.push_back({panel.Length, panel.Thickness});
  return d;
}

std::string drawingDate() {
  if (!DrawingDate.Fixed.empty()) return DrawingDate.Fixed;
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  if (const std::tm* t = std::localtime(&now)) local = *t;
  char text[40];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900);
  return text;
}

std::string writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                              std::string* failedPath) {
  const std::string base = std::string(dosDir) + baseName(p.ProjectName);
  struct File {
    std::string Path, Text;
  };
  std::array<File, 3> files = {{{base + ".PDF", {}}, {base + ".SVG", {}}, {base + ".CSV", {}}}};
  std::string failing = files[0].Path;
  try {
    // Every byte first: a drawing that cannot be made touches no file.
    const drawing::DuctDrawing d = ductDrawingOf(p, drawingDate());
    drawing::writePdf(d, into(files[0].Text));
    drawing::writeSvg(d, into(files[1].Text));
    drawing::writeCsv(d, into(files[2].Text));
    for (const File& f : files) {
      failing = f.Path;
      platform::disk::ReplacementFile file(f.Path);
      file.write(f.Text);
      file.commit();
    }
  } catch (...) {
    if (failedPath) *failedPath = failing;
    throw;
  }
  return files[0].Path;
}

void writeProjectDrawings() {
  // Without cairo there is no PDF: the user learns so at once, and the
  // window stays as it is, nothing written.
  if (!drawing::pdfAvailable()) {
    tk::statusMessage(1, DrawingUnavailable);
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
  storage::fileExists(dir + baseName(p.ProjectName) + ".PDF");
  std::string pdf, failed;
  shell::underFileHandler([&] { pdf = writeDuctDrawings(Project, dir, &failed); },
                          [&] { Project.ProjectPath = failed; });
  tk::statusText(std::string(Written) + tk::fitPath(pdf, platform::ScreenCols - Written.size()));
  tk::Input.PendingKey = tk::readKey();
}

}  // namespace design
