// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include <string>
#include <vector>

#include "drawing/duct_drawing.hpp"

// Where everything of the drawings goes, in millimetres, apart from any
// output format: the width law, the sheet and its printable area, the
// tiling of what is larger than a sheet, the packing of the panels onto
// sheets and the scale of the plan. The PDF and the SVG writers draw what
// this says; the tests read it to know what the pages must show.
namespace drawing {

// A4 portrait and its printable area inside 10 mm margins.
inline constexpr double SheetWidth = 210, SheetHeight = 297, SheetMargin = 10;
inline constexpr double PrintWidth = SheetWidth - 2 * SheetMargin;    // 190
inline constexpr double PrintHeight = SheetHeight - 2 * SheetMargin;  // 277
// The foot of every sheet: the calibration bar and the page's labels.
inline constexpr double FootHeight = 15;
inline constexpr double CalibrationLength = 100;
inline constexpr double CalibrationThickness = 3;
// The part of a sheet a tile of a full-size drawing takes: the printable
// area above the foot; neighbouring tiles share Overlap mm.
inline constexpr double TileWidth = PrintWidth;                 // 190
inline constexpr double TileHeight = PrintHeight - FootHeight;  // 262
inline constexpr double Overlap = 10;

// Room around the outline of the template: at the ends, on the side of the
// curved wall, and on the side of the straight wall, which carries the
// marks every 10 mm and their numbers.
inline constexpr double TemplateEndRoom = 5, TemplateCurveRoom = 5, TemplateWallRoom = 12;
// Room around a panel drawn at full size, and between packed panels.
inline constexpr double PanelRoom = 2, PanelGap = 4;

// The drawing's values checked: finite, the duct at least 2 mm longer than
// its central part, widths and height positive, the mouth no narrower than
// the centre, and nothing beyond what the design form accepts (so that a
// project file of any values cannot ask for thousands of sheets). Raises
// the illegal function call error otherwise.
void checkDrawable(const DuctDrawing& d);
// Why the values cannot be drawn, the first one checkDrawable refuses
// named with its value and its limit ("Lt 1200 oltre 1000", "AMin 0 sotto
// 0"); nullopt when they can.
std::optional<std::string> undrawableReason(const DuctDrawing& d);

// The flare's length on each side of the central part.
double flareLength(const DuctDrawing& d);
// The width of the duct u mm from its first mouth (0 <= u <= Lt): AMax at
// the mouths, AMin along the central part, the exponential law between.
double widthAt(const DuctDrawing& d, double u);
// The distances from the first mouth at which the curved wall is drawn:
// every half millimetre, the ends of the central part and the two mouths.
std::vector<double> outlineStations(const DuctDrawing& d);

// How many tiles of `window` mm, sharing Overlap mm, cover `extent` mm.
int tilesAlong(double extent, double window);

// A drawing of Width x Height mm at full size on tiles: Columns x Rows of
// them, turned a quarter when its length runs down the sheet.
struct Tiling {
  double Width = 0, Height = 0;  // the drawing as it lies on the sheets
  bool Turned = false;
  int Columns = 1, Rows = 1;
  int pages() const { return Columns * Rows; }
};
// The way of laying a drawing `length` x `width` mm (length along the
// sheet's width when not turned) that takes the fewest tiles; a tie keeps
// the length across the sheet.
Tiling tilingFor(double length, double width);

// The template: the outline with its room around it.
double templateLength(const DuctDrawing& d);
double templateWidth(const DuctDrawing& d);
Tiling templateTiling(const DuctDrawing& d);

// The panels at full size. A panel that fits a tile in one of its two ways
// is packed with others (Packed, on sheets 0..PackedSheets-1); a larger one
// is tiled on its own (Tiled, panel indexes from 0, in panel order).
struct PanelPlace {
  int Panel = 0;  // index into Panels
  int Sheet = 0;
  double X = 0, Y = 0;  // top left corner of the panel's box, from the tile's corner
  bool Turned = false;  // its length runs down the sheet
};
struct PanelSheets {
  std::vector<int> Tiled;
  std::vector<PanelPlace> Packed;
  int PackedSheets = 0;
};
// The box a panel takes at full size, room included, lying its length
// across the sheet.
double panelBoxLength(const DuctDrawing& d, int panel);
double panelBoxWidth(const DuctDrawing& d);
PanelSheets packPanels(const DuctDrawing& d);

// The plan's scale as 1:Scale, the largest of 1, 2, 2.5, 5 and their tenfold
// multiples at which the duct fits its place on the first sheet.
inline constexpr double PlanLength = 170, PlanWidth = 90;  // the side view's place
inline constexpr double EndViewSize = 90;                  // the cross-section's place
double planScale(const DuctDrawing& d);

// The PDF's sheets: the plan, the template's tiles, each tiled panel's tiles,
// the packed panels' sheets.
int sheetCount(const DuctDrawing& d);

// A value as the drawings print it: fixed, with `decimals` decimals and "."
// as the decimal point, rounded as the screens round it.
std::string number(Real value, int decimals);

}  // namespace drawing
