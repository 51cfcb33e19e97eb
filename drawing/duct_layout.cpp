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
  if (!(v >= lo)) return named + (std::isnan(v) ? " oltre " + text(hi) : " sotto " + text(lo));
  if (!(v <= hi) || !std::isfinite(v)) return named + " oltre " + text(hi);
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
    return "NPan " + std::to_string(d.Panels.size()) + " oltre " + std::to_string(MostPanels);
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

double widthAt(const DuctDrawing& d, double u) {
  const double lf = flareLength(d);
  // The distance from the central part, the same on both flares.
  const double x = std::max({0.0, lf - u, u - (lf + d.Lc)});
  return (double(d.AMin) - 1) + std::pow(double(d.AMax) - d.AMin + 1, std::min(x, lf) / lf);
}

std::vector<double> outlineStations(const DuctDrawing& d) {
  constexpr double Step = 0.5;
  const double lt = d.Lt, lf = flareLength(d);
  std::vector<double> u;
  for (double s = 0; s < lt; s += Step) u.push_back(s);
  u.push_back(lf);
  u.push_back(lf + d.Lc);
  u.push_back(lt);
  std::sort(u.begin(), u.end());
  u.erase(std::unique(u.begin(), u.end(), [](double a, double b) { return b - a < 1e-6; }),
          u.end());
  return u;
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

double templateLength(const DuctDrawing& d) {
  return d.Lt + 2 * TemplateEndRoom;
}

double templateWidth(const DuctDrawing& d) {
  return std::max(d.AMax, d.AMin) + TemplateCurveRoom + TemplateWallRoom;
}

Tiling templateTiling(const DuctDrawing& d) {
  return tilingFor(templateLength(d), templateWidth(d));
}

namespace {

// A panel's label (number, length, thickness) is written inside it when
// there is room, else beside it, after its length.
constexpr double LabelLength = 42, LabelWidth = 13;

bool labelInside(const DuctDrawing& d, int panel) {
  return d.Panels[static_cast<std::size_t>(panel)].Length >= LabelLength + 4 &&
         d.As >= LabelWidth + 2;
}

struct Box {
  double X, Y, W, H;
};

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

// Packing by free rectangles cut guillotine-wise: each panel, longest
// first, goes to the first sheet that has room for it, into the free
// rectangle it fills best, either way round. Every box carries the gap on
// its right and below, and the sheet's room is widened by as much, so that
// boxes keep the gap between them and may touch the tile's edge.
PanelSheets packPanels(const DuctDrawing& d) {
  PanelSheets out;
  std::vector<int> order;
  for (int i = 0; i < static_cast<int>(d.Panels.size()); ++i) {
    const double l = panelBoxLength(d, i), w = panelBoxWidth(d);
    if (fitsTile(l, w) || fitsTile(w, l))
      order.push_back(i);
    else
      out.Tiled.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return panelBoxLength(d, a) > panelBoxLength(d, b); });

  std::vector<std::vector<Box>> free;  // per sheet
  const Box whole{0, 0, TileWidth + PanelGap, TileHeight + PanelGap};
  for (const int panel : order) {
    const double l = panelBoxLength(d, panel) + PanelGap, w = panelBoxWidth(d) + PanelGap;
    bool placed = false;
    for (std::size_t sheet = 0; !placed; ++sheet) {
      if (sheet == free.size()) free.push_back({whole});
      std::vector<Box>& room = free[sheet];
      // The best fit: the smallest leftover along the tighter side.
      double best = std::numeric_limits<double>::infinity();
      std::size_t at = 0;
      bool turned = false;
      for (std::size_t k = 0; k < room.size(); ++k) {
        for (const bool turn : {false, true}) {
          const double bw = turn ? w : l, bh = turn ? l : w;
          if (bw > room[k].W + Slack || bh > room[k].H + Slack) continue;
          const double leftover = std::min(room[k].W - bw, room[k].H - bh);
          if (leftover < best) best = leftover, at = k, turned = turn;
        }
      }
      if (!std::isfinite(best)) continue;
      const Box r = room[at];
      const double bw = turned ? w : l, bh = turned ? l : w;
      out.Packed.push_back({panel, static_cast<int>(sheet), r.X, r.Y, turned});
      room.erase(room.begin() + static_cast<std::ptrdiff_t>(at));
      // Split the rest along the shorter leftover, so that the larger free
      // rectangle stays whole.
      const double right = r.W - bw, below = r.H - bh;
      if (right < below) {
        room.push_back({r.X + bw, r.Y, right, bh});
        room.push_back({r.X, r.Y + bh, r.W, below});
      } else {
        room.push_back({r.X + bw, r.Y, right, r.H});
        room.push_back({r.X, r.Y + bh, bw, below});
      }
      placed = true;
    }
  }
  out.PackedSheets = static_cast<int>(free.size());
  return out;
}

double planScale(const DuctDrawing& d) {
  const double needed = std::max({d.Lt / PlanLength, std::max(d.AMax, d.AMin) / PlanWidth,
                                  std::max({d.AMax, d.AMin, d.As}) / EndViewSize});
  for (double decade = 1;; decade *= 10)
    for (const double step : {1.0, 2.0, 2.5, 5.0})
      if (step * decade >= needed - Slack) return step * decade;
}

int sheetCount(const DuctDrawing& d) {
  const PanelSheets panels = packPanels(d);
  int sheets = 1 + templateTiling(d).pages() + panels.PackedSheets;
  for (const int panel : panels.Tiled)
    sheets += tilingFor(panelBoxLength(d, panel), panelBoxWidth(d)).pages();
  return sheets;
}

std::string number(Real value, int decimals) {
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals,
                double(common::shownValue(value, decimals)));
  return text.data();
}

}  // namespace drawing
