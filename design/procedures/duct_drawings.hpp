// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/duct_drawing.hpp"
#include "record/project.hpp"

// The drawings of the record's flared duct as files beside the project:
// their data and the files, with no screen.
namespace design {

// The drawing of the record's flared duct, its panels as the table shows
// them, dated `date`.
drawing::DuctDrawing ductDrawingOf(const record::ProjectRecord& p, std::string date);

// NAME.PDF, NAME.SVG and NAME.CSV in the DOS directory `dosDir` (ending in
// "\"), NAME the project name without its extension; each replaced
// atomically through the disk service, dated drawingDate(). Returns the
// PDF's DOS path. All three are made before any file is touched: values
// that cannot be drawn (drawing::checkDrawable) raise the illegal function
// call error and leave every file as it was. A failure raises its numbered
// error, with the DOS path of the file it failed on in *failedPath when
// given (the PDF's when nothing was written yet); the files already
// written stay, the one that failed keeps its old contents.
// Why the record's flared duct cannot be drawn, its first value that
// cannot, for the status line and the command line: "valori del progetto
// non disegnabili: Lt 1200 oltre 1000"; nullopt when it can.
std::optional<std::string> undrawableDuct(const record::ProjectRecord& p);

std::string writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                              std::string* failedPath = nullptr);

// The names of the three drawings, PDF, SVG and CSV, of a project file
// named `projectFile` (its host name, or "" for none, DEFAULT): the name
// without its extension, the extensions in the case of the project's own
// ("woofer-left.cnx" gives woofer-left.pdf, "BOX.CNX" BOX.PDF).
using DrawingNames = std::array<std::string, 3>;
DrawingNames drawingNames(std::string_view projectFile);
// The same as above under those names; the DOS paths of the three files.
DrawingNames writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                               const DrawingNames& names, std::string* failedPath = nullptr);

// What is said where the PDF cannot be drawn (drawing::pdfAvailable).
inline constexpr std::string_view DrawingUnavailable =
    "disegno non disponibile: libreria cairo assente";

// The date on the plan, "dd/mm/yyyy": the host's today, or Fixed when set
// (for tests).
struct DrawingDateState {
  std::string Fixed;
};
inline DrawingDateState DrawingDate;
std::string drawingDate();

}  // namespace design
