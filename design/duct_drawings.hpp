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
// atomically through the disk service. Returns the PDF's DOS path. A
// failure raises its numbered error, with the DOS path of the file it
// failed on in *failedPath when given; the files already written stay, the
// one that failed keeps its old contents.
std::string writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                              std::string* failedPath = nullptr);

}  // namespace design
