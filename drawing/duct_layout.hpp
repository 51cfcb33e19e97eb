// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/duct_drawing.hpp"

// Where everything of the drawings goes, in millimetres, apart from any
// output format: the width law and the stack, the sheet and its printable
// area, the tiling of what is larger than a sheet and which tiles are
// printed, the packing of the panels onto sheets and the scale of the plan. The PDF and the SVG
// writers draw what this says; the tests read it to know what the pages must show.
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
// The law's slope there, dw/du.
double slopeAt(const DuctDrawing& d, double u);

// The law drawn as a few cubic pieces in place of a polyline of thousands
// of points: each piece the cubic that has the law's width and slope at its
// two ends, halved until no point of it lies farther than LawTolerance from
// the law; the central part one straight piece. From the first mouth to the
// second, each piece starting where the last ended.
inline constexpr double LawTolerance = 0.01;  // mm
struct LawPiece {
  double U0, U1;          // stations, mm from the first mouth
  double W0, W1;          // the law's widths there
  double Slope0, Slope1;  // and its slopes
};
std::vector<LawPiece> lawPieces(const DuctDrawing& d);
// The piece's width at u (U0 <= u <= U1).
double pieceWidth(const LawPiece& piece, double u);

// The stack of panels as built, from the straight wall: panel 1 against the
// outer wall AMax wide, each next panel inside the last, every panel
// centred on the middle of the duct's length. The width of the air u mm
// from the first mouth: AMax less the panels, from panel 1 on, that reach
// there (a panel shorter than the one under it stops the count).
double stackWidthAt(const DuctDrawing& d, double u);
// The inner face of the stack from mouth to mouth as (u, width) corners:
// level runs joined by upright steps at the panels' ends.
std::vector<std::pair<double, double>> stackOutline(const DuctDrawing& d);
// The width the stack has inside panel `panel` (from 0): AMax less panels
// 1 to panel + 1; and outside it, less panels 1 to panel.
double stackInside(const DuctDrawing& d, int panel);
double stackOutside(const DuctDrawing& d, int panel);
// Where panel `panel` ends on the side of the first mouth; the other end is
// as far from the second.
double panelStart(const DuctDrawing& d, int panel);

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

// Tile (row, column) of a tiling, from 0, in the tiling's frame: its left
// and top edge; each tile is TileWidth x TileHeight.
double tileLeft(int column);
double tileTop(int row);

// The template: the outline with its room around it.
double templateLength(const DuctDrawing& d);
double templateWidth(const DuctDrawing& d);
Tiling templateTiling(const DuctDrawing& d);
// The template's frame, templateLength x templateWidth mm with y growing
// downwards: the straight wall across it templateWallY from the top, the
// curved wall above it, the marks below it.
double templateWallY(const DuctDrawing& d);
// How far beyond the curve, or the stack where it stands wider, the
// template's labels reach on the side of the panels.
inline constexpr double TemplateLabelRoom = 16;

// The panels at full size, when asked, each in a box with its room and its
// label; the boxes packed, longest first, onto pages of full-size tiles: a
// panel that fits one tile either way round shares a one-tile page with
// others, a larger one a page of as many tiles as it takes, which other
// such panels fill where they fit.
struct PanelPlace {
  int Panel = 0;        // index into Panels
  double X = 0, Y = 0;  // top left corner of the panel's box, in its page's frame
  bool Turned = false;  // its length runs down the sheet
};
// The box a panel takes at full size, room included, lying its length
// across the sheet.
double panelBoxLength(const DuctDrawing& d, int panel);
double panelBoxWidth(const DuctDrawing& d);

// A full-size figure over the tiles of its tiling, and which tiles are
// printed: those that hold something of it. A tile that would carry only
// the marks of its neighbours' strips is left out; what is printed stays
// joined edge to edge. The template's page, or a page of panels.
struct FullSizePage {
  Tiling Tiles;
  std::vector<bool> Printed;      // per tile, row by row
  std::vector<PanelPlace> Boxes;  // the panels on it (none for the template)
  int printedCount() const;
  bool printed(int row, int column) const {
    return Printed[static_cast<std::size_t>(row * Tiles.Columns + column)];
  }
  // The tile's number among the printed ones, from 1 (0 when not printed).
  int pageOf(int row, int column) const;
};
FullSizePage templatePage(const DuctDrawing& d);
// A tile's label at the foot of its sheet: its page among the printed ones
// and its place in the grid, "pagina 2/10 - riga 1/3, colonna 2/4"; "" for
// a page printed on one sheet.
std::string tileLabel(const FullSizePage& page, int row, int column);
// The panels' pages, in order; none unless the options ask for the panels.
std::vector<FullSizePage> panelPages(const DuctDrawing& d);

// The plan's scale as 1:Scale, the largest of 1, 2, 2.5, 5 and their tenfold
// multiples at which the duct fits its place on the first sheet.
inline constexpr double PlanLength = 170, PlanWidth = 90;  // the side view's place
inline constexpr double EndViewSize = 90;                  // the cross-section's place
double planScale(const DuctDrawing& d);

// The PDF's sheets in order: the plan, then each page's printed tiles row
// by row, the template's first.
struct SheetPlace {
  int Page = -1;  // -1 the plan, 0 the template, 1 on the panels' pages
  int Row = 0, Column = 0;
};
std::vector<SheetPlace> sheetsOf(const DuctDrawing& d);
int sheetCount(const DuctDrawing& d);

// A value as the drawings print it: fixed, with `decimals` decimals and "."
// as the decimal point, rounded as the screens round it.
std::string number(Real value, int decimals);

}  // namespace drawing
