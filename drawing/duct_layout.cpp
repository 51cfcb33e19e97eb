// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/duct_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "platform/language.hpp"

namespace drawing {

namespace {

// The design form's largest values: a drawing of more is no design of this
// program, and a sheet count without bound.
constexpr double LongestDuct = 1000, WidestDuct = 500, TallestDuct = 500;
constexpr std::size_t MostPanels = 50;

// Rounding slack: a drawing exactly as long as a tile takes one tile.
constexpr double Slack = 1e-9;

// A value and a limit as the reason names them: the shortest text that
// reads back as the value ("1200", "0.5", "inf").
std::string text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

// The reason a value lies outside lo..hi, or nullopt.
std::optional<std::string> outside(std::string_view name, double v, double lo, double hi) {
  const std::string named = std::string(name) + " " + text(v);
  const std::string& above = platform::trUtf8("%s oltre %s");
  if (!(v >= lo))
    return std::isnan(v) ? platform::fill(above, {named, text(hi)})
                         : platform::fill(platform::trUtf8("%s sotto %s"), {named, text(lo)});
  if (!(v <= hi) || !std::isfinite(v)) return platform::fill(above, {named, text(hi)});
  return std::nullopt;
}

}  // namespace

std::optional<std::string> undrawableReason(const DuctDrawing& d) {
  constexpr double Largest = std::numeric_limits<float>::max();
  const std::array<std::optional<std::string>, 9> first = {
      outside("Vb", d.Vb, -Largest, Largest),     outside("Fb", d.Fb, -Largest, Largest),
      outside("Fcal", d.Fcal, -Largest, Largest), outside("Lt", d.Lt, 0, LongestDuct),
      outside("Lc", d.Lc, 0, LongestDuct),        outside("Lt - Lc", d.Lt - d.Lc, 2, LongestDuct),
      outside("As", d.As, Slack, TallestDuct),    outside("AMax", d.AMax, Slack, WidestDuct),
      outside("AMin", d.AMin, Slack, d.AMax),
  };
  for (const std::optional<std::string>& reason : first)
    if (reason) return reason;
  if (d.Panels.size() > MostPanels)
    return platform::fill(platform::trUtf8("%s oltre %s"),
                          {"NPan " + std::to_string(d.Panels.size()), std::to_string(MostPanels)});
  for (std::size_t i = 0; i < d.Panels.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    if (auto r = outside("PanL " + number, d.Panels[i].Length, 0, LongestDuct)) return r;
    if (auto r = outside("PanS " + number, d.Panels[i].Thickness, 0, WidestDuct)) return r;
  }
  return std::nullopt;
}

void checkDrawable(const DuctDrawing& d) {
  if (undrawableReason(d)) common::raiseError(common::Err::IllegalFunctionCall);
}

double flareLength(const DuctDrawing& d) {
  return (double(d.Lt) - d.Lc) / 2;
}

namespace {

// The law's base: w(x) = AMin - 1 + Base^(x / Lf), x from the central part.
double lawBase(const DuctDrawing& d) {
  return double(d.AMax) - d.AMin + 1;
}

}  // namespace

double widthAt(const DuctDrawing& d, double u) {
  const double lf = flareLength(d);
  // The distance from the central part, the same on both flares.
  const double x = std::max({0.0, lf - u, u - (lf + d.Lc)});
  return (double(d.AMin) - 1) + std::pow(lawBase(d), std::min(x, lf) / lf);
}

double slopeAt(const DuctDrawing& d, double u) {
  const double lf = flareLength(d);
  const double base = lawBase(d);
  if (u < lf) return -std::log(base) / lf * std::pow(base, std::min(lf - u, lf) / lf);
  if (u > lf + d.Lc)
    return std::log(base) / lf * std::pow(base, std::min(u - (lf + d.Lc), lf) / lf);
  return 0;
}

double pieceWidth(const LawPiece& p, double u) {
  const double h = p.U1 - p.U0;
  if (h <= 0) return p.W0;
  // The cubic Hermite form: ends and slopes as given.
  const double t = (u - p.U0) / h, t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p.W0 + (t3 - 2 * t2 + t) * h * p.Slope0 +
         (-2 * t3 + 3 * t2) * p.W1 + (t3 - t2) * h * p.Slope1;
}

namespace {

LawPiece pieceOf(const DuctDrawing& d, double u0, double u1) {
  return {u0, u1, widthAt(d, u0), widthAt(d, u1), slopeAt(d, u0), slopeAt(d, u1)};
}

// The largest distance between the piece and the law, at points close
// enough that the error, a smooth function vanishing at both ends, has no
// room for a peak between them.
double pieceError(const DuctDrawing& d, const LawPiece& p) {
  constexpr int Samples = 24;
  double worst = 0;
  for (int k = 1; k < Samples; ++k) {
    const double u = p.U0 + (p.U1 - p.U0) * k / Samples;
    worst = std::max(worst, std::abs(pieceWidth(p, u) - widthAt(d, u)));
  }
  return worst;
}

void addPieces(const DuctDrawing& d, double u0, double u1, int depth, std::vector<LawPiece>& out) {
  const LawPiece piece = pieceOf(d, u0, u1);
  // 20 halvings take a metre's flare below 1 um: the law is smooth enough
  // to be met long before.
  if (depth >= 20 || pieceError(d, piece) <= LawTolerance) {
    out.push_back(piece);
    return;
  }
  const double middle = (u0 + u1) / 2;
  addPieces(d, u0, middle, depth + 1, out);
  addPieces(d, middle, u1, depth + 1, out);
}

}  // namespace

std::vector<LawPiece> lawPieces(const DuctDrawing& d) {
  const double lt = d.Lt, lf = flareLength(d);
  std::vector<LawPiece> out;
  addPieces(d, 0, lf, 0, out);
  if (d.Lc > 0) out.push_back(pieceOf(d, lf, lf + d.Lc));
  addPieces(d, lf + d.Lc, lt, 0, out);
  return out;
}

double panelStart(const DuctDrawing& d, int panel) {
  return (double(d.Lt) - d.Panels[static_cast<std::size_t>(panel)].Length) / 2;
}

double stackOutside(const DuctDrawing& d, int panel) {
  double w = d.AMax;
  for (int k = 0; k < panel; ++k) w -= d.Panels[static_cast<std::size_t>(k)].Thickness;
  return std::max(w, 0.0);
}

double stackInside(const DuctDrawing& d, int panel) {
  return stackOutside(d, panel + 1);
}

double stackWidthAt(const DuctDrawing& d, double u) {
  double w = d.AMax;
  for (int k = 0; k < static_cast<int>(d.Panels.size()); ++k) {
    const double start = panelStart(d, k);
    if (u < start - Slack || u > double(d.Lt) - start + Slack) break;
    w -= d.Panels[static_cast<std::size_t>(k)].Thickness;
  }
  return std::max(w, 0.0);
}

std::vector<std::pair<double, double>> stackOutline(const DuctDrawing& d) {
  const double lt = d.Lt;
  // The level runs lie between the panels' ends; each is as wide as the
  // stack in its middle.
  std::vector<double> ends = {0, lt};
  for (int k = 0; k < static_cast<int>(d.Panels.size()); ++k) {
    const double start = std::clamp(panelStart(d, k), 0.0, lt / 2);
    ends.push_back(start);
    ends.push_back(lt - start);
  }
  std::sort(ends.begin(), ends.end());
  ends.erase(std::unique(ends.begin(), ends.end(), [](double a, double b) { return b - a < 1e-6; }),
             ends.end());
  std::vector<std::pair<double, double>> corners;
  for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
    const double w = stackWidthAt(d, (ends[i] + ends[i + 1]) / 2);
    if (!corners.empty() && std::abs(corners.back().second - w) < 1e-9) {
      corners.back().first = ends[i + 1];
      continue;
    }
    corners.push_back({ends[i], w});
    corners.push_back({ends[i + 1], w});
  }
  return corners;
}

int tilesAlong(double extent, double window) {
  if (extent <= window + Slack) return 1;
  return static_cast<int>(std::ceil((extent - Overlap) / (window - Overlap) - Slack));
}

Tiling tilingFor(double length, double width) {
  Tiling across{length, width, false, tilesAlong(length, TileWidth), tilesAlong(width, TileHeight)};
  Tiling down{width, length, true, tilesAlong(width, TileWidth), tilesAlong(length, TileHeight)};
  return down.pages() < across.pages() ? down : across;
}

double tileLeft(int column) {
  return column * (TileWidth - Overlap);
}

double tileTop(int row) {
  return row * (TileHeight - Overlap);
}

double templateLength(const DuctDrawing& d) {
  return d.Lt + 2 * TemplateEndRoom;
}

double templateWidth(const DuctDrawing& d) {
  return std::max(d.AMax, d.AMin) + TemplateCurveRoom + TemplateWallRoom;
}

double templateWallY(const DuctDrawing& d) {
  return TemplateCurveRoom + std::max(d.AMax, d.AMin);
}

Tiling templateTiling(const DuctDrawing& d) {
  return tilingFor(templateLength(d), templateWidth(d));
}

int FullSizePage::printedCount() const {
  return static_cast<int>(std::count(Printed.begin(), Printed.end(), true));
}

int FullSizePage::pageOf(int row, int column) const {
  if (!printed(row, column)) return 0;
  const auto at = static_cast<std::ptrdiff_t>(row * Tiles.Columns + column);
  return static_cast<int>(std::count(Printed.begin(), Printed.begin() + at, true)) + 1;
}

std::string tileLabel(const FullSizePage& page, int row, int column) {
  const int printed = page.printedCount();
  if (printed <= 1) return {};
  return platform::fill(platform::trUtf8("pagina %s/%s - riga %s/%s, colonna %s/%s"),
                        {std::to_string(page.pageOf(row, column)), std::to_string(printed),
                         std::to_string(row + 1), std::to_string(page.Tiles.Rows),
                         std::to_string(column + 1), std::to_string(page.Tiles.Columns)});
}

namespace {

struct Box {
  double X, Y, W, H;
};

bool meets(const Box& a, const Box& b) {
  return a.X < b.X + b.W - Slack && b.X < a.X + a.W - Slack && a.Y < b.Y + b.H - Slack &&
         b.Y < a.Y + a.H - Slack;
}

Box tileBox(int row, int column) {
  return {tileLeft(column), tileTop(row), TileWidth, TileHeight};
}

// Whether the template has anything inside `box` (its own frame): between
// the marks below the straight wall and the labels beyond the curve or the
// stack, whichever stands wider, from one end's room to the other's. The
// widest point of either over a stretch is at one of the stretch's ends,
// since both narrow towards the middle.
bool templateInk(const DuctDrawing& d, const Box& box) {
  const double lt = d.Lt;
  if (box.X > templateLength(d) - Slack || box.X + box.W < Slack) return false;
  const double u0 = std::clamp(box.X - TemplateEndRoom, 0.0, lt);
  const double u1 = std::clamp(box.X + box.W - TemplateEndRoom, 0.0, lt);
  double widest = 0;
  for (const double u : {u0, u1}) widest = std::max({widest, widthAt(d, u), stackWidthAt(d, u)});
  const double top = std::max(0.0, templateWallY(d) - widest - TemplateLabelRoom);
  return box.Y < templateWidth(d) - Slack && box.Y + box.H > top + Slack;
}

}  // namespace

FullSizePage templatePage(const DuctDrawing& d) {
  FullSizePage page;
  page.Tiles = templateTiling(d);
  const Tiling& t = page.Tiles;
  for (int row = 0; row < t.Rows; ++row) {
    for (int column = 0; column < t.Columns; ++column) {
      const Box tile = tileBox(row, column);
      // A turned template lies with its length down the sheets: the tile
      // in the template's own frame.
      const Box own = t.Turned ? Box{tile.Y, t.Width - tile.X - tile.W, tile.H, tile.W} : tile;
      page.Printed.push_back(templateInk(d, own));
    }
  }
  return page;
}

namespace {

// A panel's label (number, length, thickness) is written inside it when
// there is room, else beside it, after its length.
constexpr double LabelLength = 42, LabelWidth = 13;

bool labelInside(const DuctDrawing& d, int panel) {
  return d.Panels[static_cast<std::size_t>(panel)].Length >= LabelLength + 4 &&
         d.As >= LabelWidth + 2;
}

bool fitsTile(double w, double h) {
  return w <= TileWidth + Slack && h <= TileHeight + Slack;
}

}  // namespace

double panelBoxLength(const DuctDrawing& d, int panel) {
  const double length = d.Panels[static_cast<std::size_t>(panel)].Length;
  return length + (labelInside(d, panel) ? 0 : LabelLength) + 2 * PanelRoom;
}

double panelBoxWidth(const DuctDrawing& d) {
  return std::max(double(d.As), LabelWidth) + 2 * PanelRoom;
}

namespace {

// A page being filled: its tiles and the free rectangles left on it, cut
// guillotine-wise.
struct Filling {
  FullSizePage Page;
  bool OneTile = true;
  std::vector<Box> Free;
};

// The whole of a page of columns x rows tiles. Every box carries the gap
// on its right and below, and the room is widened by as much, so that boxes
// keep the gap between them and may touch the page's edge.
Box pageRoom(int columns, int rows) {
  return {0, 0, tileLeft(columns - 1) + TileWidth + PanelGap,
          tileTop(rows - 1) + TileHeight + PanelGap};
}

// The box in the free rectangle it fills best (the smallest leftover along
// the tighter side), either way round; false when none holds it.
bool place(Filling& f, int panel, double l, double w) {
  double best = std::numeric_limits<double>::infinity();
  std::size_t at = 0;
  bool turned = false;
  for (std::size_t k = 0; k < f.Free.size(); ++k) {
    for (const bool turn : {false, true}) {
      const double bw = turn ? w : l, bh = turn ? l : w;
      if (bw > f.Free[k].W + Slack || bh > f.Free[k].H + Slack) continue;
      const double leftover = std::min(f.Free[k].W - bw, f.Free[k].H - bh);
      if (leftover < best) best = leftover, at = k, turned = turn;
    }
  }
  if (!std::isfinite(best)) return false;
  const Box r = f.Free[at];
  const double bw = turned ? w : l, bh = turned ? l : w;
  f.Page.Boxes.push_back({panel, r.X, r.Y, turned});
  f.Free.erase(f.Free.begin() + static_cast<std::ptrdiff_t>(at));
  // Split the rest along the shorter leftover, so that the larger free
  // rectangle stays whole.
  const double right = r.W - bw, below = r.H - bh;
  if (right < below) {
    f.Free.push_back({r.X + bw, r.Y, right, bh});
    f.Free.push_back({r.X, r.Y + bh, r.W, below});
  } else {
    f.Free.push_back({r.X + bw, r.Y, right, r.H});
    f.Free.push_back({r.X, r.Y + bh, bw, below});
  }
  return true;
}

}  // namespace

std::vector<FullSizePage> panelPages(const DuctDrawing& d) {
  if (!d.Options.Panels) return {};
  std::vector<int> order(d.Panels.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return panelBoxLength(d, a) > panelBoxLength(d, b); });
  const double w = panelBoxWidth(d) + PanelGap;
  std::vector<Filling> pages;
  std::vector<bool> done(d.Panels.size(), false);
  auto placedAlready = [&](int k) { return done[static_cast<std::size_t>(k)]; };
  auto fitsOne = [&](int k) {
    const double b = panelBoxLength(d, k), h = w - PanelGap;
    return fitsTile(b, h) || fitsTile(h, b);
  };
  for (const int panel : order) {
    done[static_cast<std::size_t>(panel)] = true;
    const double box = panelBoxLength(d, panel);
    const double l = box + PanelGap;
    // A panel that fits one tile is never split over sheets.
    const bool oneTile = fitsOne(panel);
    bool placed = false;
    for (Filling& f : pages)
      if (f.OneTile == oneTile && (placed = place(f, panel, l, w))) break;
    if (placed) continue;
    Filling f;
    f.OneTile = oneTile;
    // A page of several tiles is laid the way that takes the fewest sheets
    // a panel, counting those that fit it beside this one among the large
    // ones still to come (this one included).
    const int large =
        oneTile ? 0 : static_cast<int>(std::count_if(order.begin(), order.end(), [&](int k) {
          return !placedAlready(k) && !fitsOne(k);
        }));
    Tiling t;
    if (!oneTile) {
      const Tiling across{0, 0, false, tilesAlong(box, TileWidth),
                          tilesAlong(w - PanelGap, TileHeight)};
      const Tiling down{0, 0, true, tilesAlong(w - PanelGap, TileWidth),
                        tilesAlong(box, TileHeight)};
      auto perPanel = [&](const Tiling& k) {
        const Box room = pageRoom(k.Columns, k.Rows);
        const double bw = k.Turned ? w : l, bh = k.Turned ? l : w;
        const int holds = static_cast<int>(std::floor(room.W / bw + Slack)) *
                          static_cast<int>(std::floor(room.H / bh + Slack));
        return double(k.pages()) / std::clamp(holds, 1, large + 1);
      };
      t = perPanel(down) < perPanel(across) ? down : across;
    }
    f.Page.Tiles.Columns = t.Columns;
    f.Page.Tiles.Rows = t.Rows;
    const Box room = pageRoom(t.Columns, t.Rows);
    f.Page.Tiles.Width = room.W - PanelGap;
    f.Page.Tiles.Height = room.H - PanelGap;
    f.Free.push_back(room);
    // The page is made for it: it goes in whichever way the page was laid.
    if (t.Turned) {
      f.Page.Boxes.push_back({panel, 0, 0, true});
      f.Free = {{w, 0, room.W - w, room.H}, {0, l, w, room.H - l}};
    } else {
      place(f, panel, l, w);
    }
    pages.push_back(std::move(f));
  }
  std::vector<FullSizePage> out;
  for (Filling& f : pages) {
    FullSizePage& page = f.Page;
    for (int row = 0; row < page.Tiles.Rows; ++row) {
      for (int column = 0; column < page.Tiles.Columns; ++column) {
        bool any = false;
        for (const PanelPlace& p : page.Boxes) {
          const double bl = panelBoxLength(d, p.Panel), bw = panelBoxWidth(d);
          any = any ||
                meets(tileBox(row, column), {p.X, p.Y, p.Turned ? bw : bl, p.Turned ? bl : bw});
        }
        page.Printed.push_back(any);
      }
    }
    out.push_back(std::move(page));
  }
  return out;
}

double planScale(const DuctDrawing& d) {
  const double needed = std::max({d.Lt / PlanLength, std::max(d.AMax, d.AMin) / PlanWidth,
                                  std::max({d.AMax, d.AMin, d.As}) / EndViewSize});
  for (double decade = 1;; decade *= 10)
    for (const double step : {1.0, 2.0, 2.5, 5.0})
      if (step * decade >= needed - Slack) return step * decade;
}

std::vector<SheetPlace> sheetsOf(const DuctDrawing& d) {
  std::vector<SheetPlace> sheets = {{-1, 0, 0}};
  std::vector<FullSizePage> pages = {templatePage(d)};
  for (FullSizePage& p : panelPages(d)) pages.push_back(std::move(p));
  for (std::size_t i = 0; i < pages.size(); ++i)
    for (int row = 0; row < pages[i].Tiles.Rows; ++row)
      for (int column = 0; column < pages[i].Tiles.Columns; ++column)
        if (pages[i].printed(row, column)) sheets.push_back({static_cast<int>(i), row, column});
  return sheets;
}

int sheetCount(const DuctDrawing& d) {
  return static_cast<int>(sheetsOf(d).size());
}

std::string number(Real value, int decimals) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals,
                double(common::shownValue(value, decimals)));
  return text.data();
}

}  // namespace drawing
