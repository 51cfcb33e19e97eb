// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/at_power.hpp"

// A curve of the design at power drawn in character cells, for a window's
// inside: a logarithmic frequency axis from 10 to 200 Hz, one column per
// grid point nearest its place, two points to a cell with the code page's
// half blocks, the marks as dotted rows, the value axis on the left and,
// on the last row, what the cursor column reads. Text only: the screen
// prints the rows and colours the curve's cells.
namespace design {

enum class PlotCurve { AirSpeed, Excursion, Spl };

// Code page 437.
inline constexpr char UpperHalf = '\xdf', LowerHalf = '\xdc', FullBlock = '\xdb', MarkDot = '\xfa';
inline constexpr char AxisLine = '\xb3', AxisTick = '\xb4';
// A cell of the curve (the screen draws it in the result colour).
constexpr bool isCurveCell(char c) {
  return c == UpperHalf || c == LowerHalf || c == FullBlock;
}

// The marks of a curve: 5 and 10 % of c on the air speed, Xmax (mm) on the
// excursion, none on the sound.
std::vector<Real> plotMarks(PlotCurve curve, Real c, Real xmax);

// The smallest inside a plot takes: the labels and two rows of curve.
inline constexpr int MinPlotWidth = 40, MinPlotHeight = 4;
// The value axis's labels take this many columns, or more for a wider one,
// so that the frequencies keep their columns from one curve to the next.
inline constexpr int ValueLabelWidth = 5;
// The cursor on the column of the curve's largest value.
inline constexpr int CursorAtPeak = -1;

struct ValueLabel {
  int Row;  // of Rows
  std::string Text;
};
struct FrequencyLabel {
  int Column;  // of the curve, where the frequency is
  std::string Text;
};

struct Plot {
  // Height rows of Width characters: Height - 2 rows of curve, the
  // frequency labels, the reading at the cursor.
  std::vector<std::string> Rows;
  int Left = 0;              // the first column of the curve in Rows (0-based)
  int Columns = 0;           // the curve's columns
  double Low = 0, High = 0;  // the value axis: its bottom and its top
  std::vector<ValueLabel> ValueLabels;
  std::vector<FrequencyLabel> FrequencyLabels;
  std::string_view Unit;  // of the value axis
  int Cursor = 0;         // the cursor's column of the curve, 0 .. Columns - 1
  Real CursorF = 0;       // Hz
  Real CursorValue = 0;   // in Unit
};

// The grid point that column `column` of `columns` shows: the one nearest
// its logarithmic place.
int gridPointOf(int column, int columns);
// The column of `columns` nearest frequency f (clamped to the axis).
int columnOf(double f, int columns);

// The plot of one curve of the grid, inside width x height cells (at least
// MinPlotWidth x MinPlotHeight; a smaller inside gives no rows), the cursor
// on column `cursor` of the curve (clamped), or at its peak.
Plot plotOf(std::span<const PowerPoint> grid, PlotCurve curve, std::span<const Real> marks,
            int width, int height, int cursor);

}  // namespace design
