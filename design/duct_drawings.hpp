// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "drawing/duct_drawing.hpp"
#include "record/project.hpp"

// The drawings of the record's flared duct as files beside the project.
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
std::string writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                              std::string* failedPath = nullptr);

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

// The D key of the exponential duct's panel window: the drawings of
// Project in ProjectDir (DataDir when it is empty), then "disegno scritto: "
// and the PDF's path on the status line until the next key, which then
// does what it does on the window. A failure is reported by the file
// handler, its message naming the drawing's path, and ends at the main
// menu. Without cairo: "disegno non disponibile: libreria cairo assente",
// nothing written, and the window stays.
void writeProjectDrawings();

}  // namespace design
