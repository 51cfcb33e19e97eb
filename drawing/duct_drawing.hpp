// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"

// Full-size drawings of the flared duct, in millimetres: a PDF to print at
// actual size (the plan, the template of the flared wall at 1:1 tiled over
// A4 pages and, when asked, each panel at 1:1), an SVG of the same sheets
// or of the whole template for programs that cut or plot, and the cut list
// as CSV. The drawings take the design's values and write their bytes to a
// sink; they know nothing of the screen or of files.
namespace drawing {

using common::Real;

struct Panel {
  Real Length;     // mm, as the panel table shows it
  Real Thickness;  // mm, as the panel table shows it
};

// What the user asks of the drawings beyond the plan and the template.
struct DrawingOptions {
  // Each panel as a rectangle at 1:1, packed onto sheets of their own, in
  // the PDF and the SVG; the cut list gives them in any case.
  bool Panels = false;
  // The SVG as one drawing at 1:1, for a plotter or a cutter, in place of
  // the PDF's sheets side by side.
  bool WholeSvg = false;
};

struct DuctDrawing {
  std::string ProjectName;  // "DEFAULT.CNX"
  std::string Date;         // as printed on the plan
  Real Vb = 0, Fb = 0, Fcal = 0;
  Real Lt = 0, Lc = 0, As = 0, AMin = 0, AMax = 0;
  std::vector<Panel> Panels;  // panel 1 first
  // The tunings of the template's two outlines: the smooth width law, as
  // the design's model tunes it, and the stepped stack of panels, as the
  // verifica does; nullopt where the record gives none.
  std::optional<Real> LawTuning, StackTuning;
  DrawingOptions Options;
};

using ByteSink = std::function<void(std::string_view)>;

// The PDF cannot be drawn: cairo is not installed. cairo is loaded when
// the first PDF is drawn, so that a program which draws nothing neither
// pays for it at start nor needs it.
class Unavailable : public std::runtime_error {
 public:
  Unavailable() : std::runtime_error("libcairo.so.2 cannot be loaded") {}
};

// Each writer checks the values first (drawing::checkDrawable in
// duct_layout.hpp: a drawing that cannot be made raises the illegal
// function call error before a byte is written) and passes on whatever the
// sink raises; the PDF raises Unavailable without cairo, before a byte.
// The PDF's sheets and what is on them: duct_layout.hpp.
void writePdf(const DuctDrawing& d, const ByteSink& out);
// Whether the PDF can be drawn here: cairo loads (its first call loads it).
bool pdfAvailable();
// For tests: cairo is looked up as `library` from now on, loaded again when
// next needed ("" for cairo's own, libcairo.so.2).
void useCairoLibrary(const std::string& library);
void writeSvg(const DuctDrawing& d, const ByteSink& out);
void writeCsv(const DuctDrawing& d, const ByteSink& out);

}  // namespace drawing
