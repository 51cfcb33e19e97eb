// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "design/procedures/as_built.hpp"
#include "drawing/duct_drawing.hpp"
#include "platform/language.hpp"
#include "record/project.hpp"

// The drawings of the record's flared duct as files beside the project:
// their data and the files, with no screen.
namespace design {

// The drawing of the record's flared duct, its panels as the table shows
// them, dated `date`, with the tunings of its two outlines and the options
// asked for.
drawing::DuctDrawing ductDrawingOf(const record::ProjectRecord& p, std::string date,
                                   const drawing::DrawingOptions& options = {},
                                   const Conditions& air = {});

// The tuning of the stack of panels that the template's note gives: the
// verifica's Fc of the record, as built under the conditions in force.
std::optional<common::Real> stackTuning(const record::ProjectRecord& p, const Conditions& air = {});

// Why the record's flared duct cannot be drawn, its first value that
// cannot, for the status line and the command line: "valori del progetto
// non disegnabili: Lt 1200 oltre 1000"; nullopt when it can.
std::optional<std::string> undrawableDuct(const record::ProjectRecord& p);

// The names of the three drawings, PDF, SVG and CSV, of a project file
// named `projectFile` (its host name, or "" for none, DEFAULT): the name
// without its extension, the extensions in the case of the project's own
// ("woofer-left.cnx" gives woofer-left.pdf, "BOX.CNX" BOX.PDF).
using DrawingNames = std::array<std::string, 3>;
DrawingNames drawingNames(std::string_view projectFile);

// The three drawings of the record's flared duct under `names` in the DOS
// directory `dosDir` (ending in "\"), dated drawingDate(), as one set:
// every file is made in full and every target checked (a folder in the
// way, no permission, no room, another user's link) before any is
// replaced, then each is replaced atomically through the disk service; if
// one of those replacements fails, the files replaced before it get their
// old contents back (or go, where there was none). So either all three are
// new or all are as they were. Values that cannot be drawn
// (drawing::checkDrawable) raise the illegal function call error. A
// failure raises its numbered error, with the DOS path of the file it
// failed on in *failedPath when given (the PDF's when no file was reached
// yet). The template's note gives the stack's tuning under the conditions
// `air` (the VERIFICA's, the design's own by default). Returns the DOS
// paths of the three files.
DrawingNames writeDuctDrawings(const record::ProjectRecord& p, std::string_view dosDir,
                               const DrawingNames& names,
                               const drawing::DrawingOptions& options = {},
                               std::string* failedPath = nullptr, const Conditions& air = {});

// What is said where the PDF cannot be drawn (drawing::pdfAvailable).
inline constexpr std::string_view DrawingUnavailable =
    N_("disegno non disponibile: libreria cairo assente");

// The date on the plan, "dd/mm/yyyy": the host's today, or Fixed when set
// (for tests).
struct DrawingDateState {
  std::string Fixed;
};
inline DrawingDateState DrawingDate;
std::string drawingDate();

}  // namespace design
