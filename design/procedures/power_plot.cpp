// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/power_plot.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "common/picture.hpp"

namespace design {

namespace {

constexpr int LastPoint = PowerGridPoints - 1;
constexpr double SplSpan = 40, SplTopStep = 5;  // dB
// At most this many steps between the value axis's labels.
constexpr int MostValueSteps = 5;

struct FrequencyMark {
  double F;
  const char* Text;
};
constexpr FrequencyMark FrequencyMarks[] = {
    {10, "10"}, {20, "20"}, {50, "50"}, {100, "100"}, {200, "200"}};

struct CurveText {
  std::string_view Unit;
  std::string_view Symbol;
};
CurveText textOf(PlotCurve curve) {
  switch (curve) {
    case PlotCurve::AirSpeed:
      return {"m/s", "v"};
    case PlotCurve::Excursion:
      return {"mm", "x"};
    case PlotCurve::Spl:
      return {"dB", "SPL"};
  }
  return {"", ""};
}

double valueOf(const PowerPoint& p, PlotCurve curve) {
  switch (curve) {
    case PlotCurve::AirSpeed:
      return p.V;
    case PlotCurve::Excursion:
      return p.X;
    case PlotCurve::Spl:
      return p.Spl;
  }
  return 0;
}

// A value with its decimals, no blanks around it.
std::string number(double v, int decimals) {
  std::string picture = "##########";
  if (decimals > 0) picture += "." + std::string(std::size_t(decimals), '#');
  const std::string text = common::formatPicture(picture, common::toReal(v));
  return text.substr(text.find_first_not_of(' '));
}

// The value axis: its range and the values its labels stand at.
struct ValueAxis {
  double Low, High;
  std::vector<double> Ticks;
  int Decimals = 0;
};

// From 0 to the first step of 1, 2 or 5 times a power of ten at or above
// the largest value or mark, in at most MostValueSteps steps; the sound
// over the 40 dB below its top, on a top of whole 5 dB.
ValueAxis axisOf(PlotCurve curve, double largest, int steps) {
  ValueAxis a{};
  if (curve == PlotCurve::Spl) {
    a.High = std::ceil(largest / SplTopStep) * SplTopStep;
    a.Low = a.High - SplSpan;
    // Every 10 dB where the rows have room, else every 20 or only the ends.
    const int count = steps >= 4 ? 4 : steps >= 2 ? 2 : 1;
    for (int i = 0; i <= count; ++i) a.Ticks.push_back(a.Low + i * SplSpan / count);
    return a;
  }
  if (!(largest > 0)) largest = 1;
  double step = std::pow(10.0, std::floor(std::log10(largest / steps)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (std::ceil(largest / (step * m) - 1e-9) <= steps) {
      step *= m;
      break;
    }
  const int count = int(std::ceil(largest / step - 1e-9));
  a.Low = 0;
  a.High = count * step;
  for (int i = 0; i <= count; ++i) a.Ticks.push_back(i * step);
  a.Decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - 1e-9));
  return a;
}

}  // namespace

std::vector<Real> plotMarks(PlotCurve curve, Real c, Real xmax) {
  switch (curve) {
    case PlotCurve::AirSpeed:
      return {common::toReal(HissFrom / 100 * c), common::toReal(TooNarrowFrom / 100 * c)};
    case PlotCurve::Excursion:
      return {xmax};
    case PlotCurve::Spl:
      break;
  }
  return {};
}

int gridPointOf(int column, int columns) {
  if (columns <= 1) return 0;
  return int(std::lround(double(column) * LastPoint / (columns - 1)));
}

int columnOf(double f, int columns) {
  if (columns <= 1 || !(f > 0)) return 0;
  const double place = std::log(f / PowerGridLow) / std::log(PowerGridHigh / PowerGridLow);
  return std::clamp(int(std::lround(place * (columns - 1))), 0, columns - 1);
}

Plot plotOf(std::span<const PowerPoint> grid, PlotCurve curve, std::span<const Real> marks,
            int width, int height, int cursor) {
  Plot plot;
  const CurveText text = textOf(curve);
  plot.Unit = text.Unit;
  if (width < MinPlotWidth || height < MinPlotHeight || grid.size() != PowerGridPoints) return plot;

  const int rows = height - 2;  // of curve
  const int points = 2 * rows;  // up the value axis
  double largest = valueOf(grid[0], curve);
  for (const PowerPoint& p : grid) largest = std::max(largest, valueOf(p, curve));
  for (const Real m : marks) largest = std::max(largest, double(m));
  // A step of more than four points keeps an empty row between labels.
  const ValueAxis axis =
      axisOf(curve, largest, std::min(MostValueSteps, std::max(1, (rows - 1) / 2)));
  plot.Low = axis.Low, plot.High = axis.High;

  // The point a value stands at, 0 at the bottom; -1 below the axis.
  auto pointOf = [&](double v) {
    const double place = (v - axis.Low) / (axis.High - axis.Low) * (points - 1);
    if (place < -0.5) return -1;
    return std::min(points - 1, int(std::lround(place)));
  };
  auto rowOfPoint = [&](int point) { return rows - 1 - point / 2; };

  for (const double t : axis.Ticks)
    plot.ValueLabels.push_back({rowOfPoint(pointOf(t)), number(t, axis.Decimals)});
  std::size_t labelWidth = std::max(text.Unit.size(), std::size_t(ValueLabelWidth));
  for (const ValueLabel& l : plot.ValueLabels) labelWidth = std::max(labelWidth, l.Text.size());
  plot.Left = int(labelWidth) + 1;
  plot.Columns = width - plot.Left;
  if (plot.Columns < 2) return Plot{};

  plot.Rows.assign(std::size_t(height), std::string(std::size_t(width), ' '));
  auto put = [&](int row, int column, std::string_view s) {
    for (std::size_t i = 0; i < s.size() && column + int(i) < width; ++i)
      if (column + int(i) >= 0) plot.Rows[std::size_t(row)][std::size_t(column) + i] = s[i];
  };
  const int axisColumn = plot.Left - 1;
  for (int r = 0; r < rows; ++r) put(r, axisColumn, std::string_view(&AxisLine, 1));
  for (const ValueLabel& l : plot.ValueLabels) {
    put(l.Row, axisColumn - int(l.Text.size()), l.Text);
    put(l.Row, axisColumn, std::string_view(&AxisTick, 1));
  }

  // The marks first: the curve is drawn over them.
  for (const Real m : marks) {
    const int point = pointOf(m);
    if (point < 0) continue;
    put(rowOfPoint(point), plot.Left, std::string(std::size_t(plot.Columns), MarkDot));
  }

  // Each column from its own point towards the one before it, so that a
  // steep stretch stays one line.
  std::vector<int> at(std::size_t(plot.Columns));
  for (int j = 0; j < plot.Columns; ++j)
    at[std::size_t(j)] = pointOf(valueOf(grid[std::size_t(gridPointOf(j, plot.Columns))], curve));
  for (int j = 0; j < plot.Columns; ++j) {
    const int own = at[std::size_t(j)];
    int low = own, high = own;
    if (j > 0) {
      const int before = at[std::size_t(j - 1)];
      if (before > own + 1) high = before - 1;
      if (before < own - 1) low = before + 1;
    }
    low = std::max(low, 0);
    for (int point = low; point <= high; ++point) {
      char& cell = plot.Rows[std::size_t(rowOfPoint(point))][std::size_t(plot.Left + j)];
      const bool upper = point % 2 == 1;
      const bool other = cell == (upper ? LowerHalf : UpperHalf) || cell == FullBlock;
      cell = other ? FullBlock : (upper ? UpperHalf : LowerHalf);
    }
  }

  // The frequencies under their columns, each centred there where it fits.
  const int labelRow = rows;
  put(labelRow, axisColumn - int(text.Unit.size()), text.Unit);
  for (const FrequencyMark& m : FrequencyMarks) {
    const int column = columnOf(m.F, plot.Columns);
    const int length = int(std::char_traits<char>::length(m.Text));
    const int start = std::clamp(column - (length - 1) / 2, 0, plot.Columns - length);
    plot.FrequencyLabels.push_back({column, m.Text});
    put(labelRow, plot.Left + start, m.Text);
  }

  auto shown = [&](int j) { return grid[std::size_t(gridPointOf(j, plot.Columns))]; };
  if (cursor == CursorAtPeak) {
    cursor = 0;
    for (int j = 1; j < plot.Columns; ++j)
      if (valueOf(shown(j), curve) > valueOf(shown(cursor), curve)) cursor = j;
  }
  plot.Cursor = std::clamp(cursor, 0, plot.Columns - 1);
  const PowerPoint& read = shown(plot.Cursor);
  plot.CursorF = read.F;
  plot.CursorValue = common::toReal(valueOf(read, curve));
  std::string reading =
      "f " + common::formatPicture("####.##", plot.CursorF) + " Hz   " + std::string(text.Symbol) +
      " " + common::formatPicture("####.##", plot.CursorValue) + " " + std::string(text.Unit);
  put(rows + 1, plot.Left, reading);
  return plot;
}

}  // namespace design
