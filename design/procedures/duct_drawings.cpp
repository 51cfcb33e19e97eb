// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/duct_drawings.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "common/numbered_error.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/verifica.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "platform/disk/disk.hpp"
#include "platform/language.hpp"

namespace design {

namespace {

drawing::ByteSink into(std::string& text) {
  return [&text](std::string_view bytes) { text.append(bytes); };
}

}  // namespace

std::optional<Real> stackTuning(const record::ProjectRecord& p, const Conditions& air) {
  try {
    return verificaOf(p, Woofer{}, true, air).Fc;
  } catch (const common::NumberedError&) {
    // Values a project file may hold that the stack's model cannot take:
    // the note then gives no figure.
    return std::nullopt;
  }
}

drawing::DuctDrawing ductDrawingOf(const record::ProjectRecord& p, std::string date,
                                   const drawing::DrawingOptions& options, const Conditions& air) {
  drawing::DuctDrawing d;
  d.Options = options;
  d.ProjectName = p.ProjectName;
  d.Date = std::move(date);
  d.Vb = p.Vb, d.Fb = p.Fb, d.Fcal = p.Fcal;
  d.Lt = p.Lt, d.Lc = p.Lc, d.As = p.As, d.AMin = p.AMin, d.AMax = p.AMax;
  for (const ShownPanel& panel : panelsAsShown(p))
    d.Panels.push_back({panel.Length, panel.Thickness});
  d.LawTuning = lawTuning(p);
  d.StackTuning = stackTuning(p, air);
  return d;
}

std::optional<std::string> undrawableDuct(const record::ProjectRecord& p) {
  if (const std::optional<std::string> why = drawing::undrawableReason(ductDrawingOf(p, "")))
    return platform::fill(platform::trUtf8("valori del progetto non disegnabili: %s"), {*why});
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

namespace {

// One file of the set: where it goes, its new bytes, what it held before
// (nullopt: there was no file) and its replacement under way.
struct SetFile {
  std::string Path, Text;
  std::optional<std::string> Old;
  std::unique_ptr<platform::disk::ReplacementFile> File;
  // Its replacement was begun: it may have taken the file's place even if
  // it failed after (a directory that would not sync), so it is put back.
  bool Reached = false;
};

// The old contents of a file, kept to be put back; nullopt when there is
// none. A file that cannot be read cannot be put back: its error stops the
// set before anything is replaced.
std::optional<std::string> oldContents(const std::string& path) {
  if (platform::disk::fileLength(path) < 0) return std::nullopt;
  platform::disk::InputFile in(path);
  std::string text;
  for (int c; (c = in.get()) >= 0;) text += static_cast<char>(c);
  return text;
}

// The files whose replacement was begun as they were, the last first. What cannot be
// put back is left: the failure being reported is the one the user must
// hear of, and a file that was replaced is whole either way.
void putBack(std::array<SetFile, 3>& files) noexcept {
  for (auto f = files.rbegin(); f != files.rend(); ++f) {
    if (!f->Reached) continue;
    try {
      if (f->Old) {
        platform::disk::ReplacementFile old(f->Path);
        old.write(*f->Old);
        old.commit();
      } else {
        platform::disk::removeFile(f->Path);
      }
    } catch (...) {
    }
  }
}

}  // namespace

DrawingNames writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                               const DrawingNames& names, const drawing::DrawingOptions& options,
                               std::string* failedPath, const Conditions& air) {
  std::array<SetFile, 3> files;
  for (std::size_t i = 0; i < files.size(); ++i) files[i].Path = std::string(dosDir) + names[i];
  std::string failing = files[0].Path;
  try {
    // Every byte first: a drawing that cannot be made touches no file.
    const drawing::DuctDrawing d = ductDrawingOf(p, drawingDate(), options, air);
    drawing::writePdf(d, into(files[0].Text));
    drawing::writeSvg(d, into(files[1].Text));
    drawing::writeCsv(d, into(files[2].Text));
    // Every target checked and every file written beside it, whole, before
    // any is replaced.
    for (SetFile& f : files) {
      failing = f.Path;
      f.Old = oldContents(f.Path);
      f.File = std::make_unique<platform::disk::ReplacementFile>(f.Path);
      f.File->write(f.Text);
    }
    for (SetFile& f : files) {
      failing = f.Path;
      f.Reached = true;
      f.File->commit();
    }
  } catch (...) {
    putBack(files);
    if (failedPath) *failedPath = failing;
    throw;
  }
  return {files[0].Path, files[1].Path, files[2].Path};
}

}  // namespace design
