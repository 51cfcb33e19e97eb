// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/duct_drawings.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "design/procedures/exponential_duct.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "platform/disk/disk.hpp"

namespace design {

namespace {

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

std::optional<std::string> undrawableDuct(const record::ProjectRecord& p) {
  if (const std::optional<std::string> why = drawing::undrawableReason(ductDrawingOf(p, "")))
    return "valori del progetto non disegnabili: " + *why;
  return std::nullopt;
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

DrawingNames drawingNames(std::string_view projectFile) {
  if (projectFile.empty()) projectFile = "DEFAULT.CNX";
  const std::size_t dot = projectFile.rfind('.');
  const std::string base(projectFile.substr(0, dot));
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : projectFile.substr(dot + 1);
  // The extensions in the project's own case: lower where it has no
  // capital, as "woofer-left.cnx".
  const bool lower = !extension.empty() && extension.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") ==
                                               std::string_view::npos;
  const char* const ext[] = {lower ? ".pdf" : ".PDF", lower ? ".svg" : ".SVG",
                             lower ? ".csv" : ".CSV"};
  return {base + ext[0], base + ext[1], base + ext[2]};
}

DrawingNames writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                               const DrawingNames& names, std::string* failedPath) {
  struct File {
    std::string Path, Text;
  };
  std::array<File, 3> files;
  for (std::size_t i = 0; i < files.size(); ++i) files[i].Path = std::string(dosDir) + names[i];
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
  return {files[0].Path, files[1].Path, files[2].Path};
}

std::string writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                              std::string* failedPath) {
  return writeDuctDrawings(p, dosDir, drawingNames(p.ProjectName), failedPath)[0];
}

}  // namespace design
