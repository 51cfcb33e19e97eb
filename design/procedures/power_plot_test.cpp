// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/power_plot.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "common/picture.hpp"
#include "platform/cp437.hpp"

namespace design {
namespace {

// The worked example's woofer and flared duct at 100 W.
constexpr PowerInputs EightInch = {30, 0.40f, 4.0f,   50,     6.0f,  170,
                                   5,  50,    33.71f, 41.50f, 22.4f, 100};
// The inside of the largest window: rows 2 to 22, columns 1 to 79.
constexpr int Width = 77, Height = 19;

std::string dump(const Plot& p) {
  std::string out;
  for (const std::string& row : p.Rows) out += "|" + platform::cp437ToUtf8(row) + "|\n";
  return out;
}

// The points lit in one column of the curve, 0 at the bottom, read back
// from the half blocks.
std::vector<int> litPoints(const Plot& p, int column) {
  const int rows = int(p.Rows.size()) - 2;
  std::vector<int> lit;
  for (int r = rows - 1; r >= 0; --r) {
    const char cell = p.Rows[std::size_t(r)][std::size_t(p.Left + column)];
    const int lower = 2 * (rows - 1 - r);
    if (cell == LowerHalf || cell == FullBlock) lit.push_back(lower);
    if (cell == UpperHalf || cell == FullBlock) lit.push_back(lower + 1);
  }
  return lit;
}

// The point a value stands at on the plot's axis, worked out here.
int pointOf(const Plot& p, double v) {
  const int points = 2 * (int(p.Rows.size()) - 2);
  return int(std::lround((v - p.Low) / (p.High - p.Low) * (points - 1)));
}

double valueOf(const PowerPoint& point, PlotCurve curve) {
  return curve == PlotCurve::AirSpeed    ? point.V
         : curve == PlotCurve::Excursion ? point.X
                                         : point.Spl;
}

// Each column shows the grid point nearest its logarithmic place: the
// column's own frequency 10 x 20^(j / (n - 1)) against every point's.
TEST(PowerPlotTest, EachColumnTakesTheGridPointNearestItsPlace) {
  for (const int columns : {2, 37, 70, 71, 72, 241, 300}) {
    for (int j = 0; j < columns; ++j) {
      const double place = std::log(20.0) * j / (columns - 1);
      int nearest = 0;
      for (int k = 1; k < PowerGridPoints; ++k)
        if (std::fabs(std::log(20.0) * k / 240 - place) <
            std::fabs(std::log(20.0) * nearest / 240 - place))
          nearest = k;
      ASSERT_EQ(gridPointOf(j, columns), nearest) << columns << " columns, column " << j;
    }
    EXPECT_EQ(columnOf(10, columns), 0);
    EXPECT_EQ(columnOf(200, columns), columns - 1);
    EXPECT_EQ(columnOf(5, columns), 0);
    EXPECT_EQ(columnOf(400, columns), columns - 1);
  }
}

// A grid whose every point has the same values.
std::vector<PowerPoint> flat(Real v) {
  std::vector<PowerPoint> grid(PowerGridPoints, PowerPoint{0, v, v, v});
  for (int k = 0; k < PowerGridPoints; ++k)
    grid[std::size_t(k)].F = common::toReal(10 * std::pow(20.0, k / 240.0));
  return grid;
}

// Two points to a cell: a flat curve on an upper point is a row of upper
// half blocks, on a lower point a row of lower ones; a step lights every
// point between the two columns, so that the line stays whole, and a cell
// with both its points lit is a full block.
TEST(PowerPlotTest, TwoPointsToACell) {
  // The axis goes from 0 to 10 over 34 points (17 rows).
  const Plot probe = plotOf(flat(10), PlotCurve::Excursion, {}, Width, Height, 0);
  ASSERT_EQ(probe.High, 10);
  ASSERT_EQ(probe.Rows.size(), std::size_t(Height));
  const double perPoint = 10.0 / 33;
  for (const int point : {33, 20, 7, 0}) {
    std::vector<PowerPoint> grid = flat(10);
    for (PowerPoint& p : grid) p.X = common::toReal(point * perPoint);
    grid[0].X = 10;  // the top of the axis stays at 10
    const Plot p = plotOf(grid, PlotCurve::Excursion, {}, Width, Height, 0);
    const int row = 16 - point / 2;
    const char glyph = point % 2 ? UpperHalf : LowerHalf;
    for (int j = 2; j < p.Columns; ++j) {
      ASSERT_EQ(litPoints(p, j), std::vector<int>{point}) << "point " << point << "\n" << dump(p);
      ASSERT_EQ(p.Rows[std::size_t(row)][std::size_t(p.Left + j)], glyph);
    }
  }

  // From point 0 up to point 5 between column 9 and column 10, and down
  // again between 19 and 20.
  const int columns = probe.Columns;
  std::vector<PowerPoint> step = flat(0);
  step[0].X = 10;
  for (int j = 10; j < 20; ++j)
    step[std::size_t(gridPointOf(j, columns))].X = common::toReal(5 * perPoint);
  const Plot p = plotOf(step, PlotCurve::Excursion, {}, Width, Height, 0);
  ASSERT_EQ(p.Columns, columns) << dump(p);
  EXPECT_EQ(litPoints(p, 9), std::vector<int>{0});
  EXPECT_EQ(litPoints(p, 10), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(litPoints(p, 11), std::vector<int>{5});
  EXPECT_EQ(litPoints(p, 20), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(p.Rows[16][std::size_t(p.Left + 10)], UpperHalf);  // points 0 and 1: only 1
  EXPECT_EQ(p.Rows[15][std::size_t(p.Left + 10)], FullBlock);  // 2 and 3
  EXPECT_EQ(p.Rows[14][std::size_t(p.Left + 10)], FullBlock);  // 4 and 5
  EXPECT_EQ(p.Rows[14][std::size_t(p.Left + 20)], LowerHalf);  // 4 only
}

// On the worked case, every curve: each column lights its own grid
// point's place and the points up to its neighbour's, the line is one
// piece, and nothing else on the curve's rows is a block.
TEST(PowerPlotTest, TheWorkedCurvesAreWholeLines) {
  const AtPower r = atPower(EightInch);
  for (const PlotCurve curve : {PlotCurve::AirSpeed, PlotCurve::Excursion, PlotCurve::Spl}) {
    const std::vector<Real> marks = plotMarks(curve, r.C, EightInch.Xmax);
    const Plot p = plotOf(r.Curve, curve, marks, Width, Height, 0);
    ASSERT_EQ(p.Rows.size(), std::size_t(Height));
    for (const std::string& row : p.Rows) ASSERT_EQ(row.size(), std::size_t(Width));
    int blocks = 0;
    for (std::size_t row = 0; row + 2 < p.Rows.size(); ++row)
      blocks += int(std::count_if(p.Rows[row].begin(), p.Rows[row].end(), isCurveCell));
    std::vector<int> before;
    int lit = 0;
    for (int j = 0; j < p.Columns; ++j) {
      const std::vector<int> points = litPoints(p, j);
      lit += int(points.size());
      const int own = pointOf(p, valueOf(r.Curve[std::size_t(gridPointOf(j, p.Columns))], curve));
      if (own < 0) {  // below the sound's 40 dB
        ASSERT_TRUE(points.empty() || points.front() == 0) << dump(p);
      } else {
        ASSERT_TRUE(std::find(points.begin(), points.end(), own) != points.end())
            << "column " << j << "\n"
            << dump(p);
      }
      if (!points.empty()) {
        ASSERT_EQ(points.back() - points.front() + 1, int(points.size())) << dump(p);
        if (!before.empty()) {
          ASSERT_LE(std::max(points.front(), before.front()),
                    std::min(points.back(), before.back()) + 1)
              << "column " << j << "\n"
              << dump(p);
        }
      }
      before = points;
    }
    EXPECT_GE(lit, p.Columns / 2);
    EXPECT_LE(blocks, lit);
  }
}

// The value axis always takes the marks in, whatever the curve: a dotted
// row at each mark's place, under the curve; the sound has none, over the
// 40 dB below its top.
TEST(PowerPlotTest, TheMarksAndTheValueAxis) {
  const Real c = 344.6f;
  const std::vector<Real> air = plotMarks(PlotCurve::AirSpeed, c, 5);
  ASSERT_EQ(air.size(), 2u);
  EXPECT_FLOAT_EQ(air[0], 17.23f);
  EXPECT_FLOAT_EQ(air[1], 34.46f);
  EXPECT_EQ(plotMarks(PlotCurve::Excursion, c, 5), std::vector<Real>{5});
  EXPECT_TRUE(plotMarks(PlotCurve::Spl, c, 5).empty());

  for (const Real top : {0.5f, 12.0f, 34.0f, 120.0f}) {
    const Plot p = plotOf(flat(top), PlotCurve::AirSpeed, air, Width, Height, 0);
    SCOPED_TRACE(dump(p));
    EXPECT_EQ(p.Low, 0);
    EXPECT_GE(p.High, std::max<double>(top, air[1]));
    EXPECT_LT(p.High, 2.5 * std::max<double>(top, air[1]));
    for (const Real m : air) {
      const int point = pointOf(p, m);
      const std::string& row = p.Rows[std::size_t(16 - point / 2)];
      const std::string plotted = row.substr(std::size_t(p.Left));
      EXPECT_EQ(std::count(plotted.begin(), plotted.end(), MarkDot) +
                    std::count_if(plotted.begin(), plotted.end(), isCurveCell),
                p.Columns)
          << m;
    }
    // The labels: the bottom and the top, at the bottom row and the top row.
    ASSERT_GE(p.ValueLabels.size(), 2u);
    EXPECT_EQ(p.ValueLabels.front().Row, 16);
    EXPECT_EQ(p.ValueLabels.front().Text, "0");
    EXPECT_EQ(p.ValueLabels.back().Row, 0);
    EXPECT_EQ(p.Rows[0].substr(0, std::size_t(p.Left)).find(p.ValueLabels.back().Text) +
                  p.ValueLabels.back().Text.size() + 1,
              std::size_t(p.Left));
  }

  const AtPower r = atPower(EightInch);
  const Plot spl = plotOf(r.Curve, PlotCurve::Spl, {}, Width, Height, 0);
  double loudest = 0;
  for (const PowerPoint& point : r.Curve) loudest = std::max(loudest, double(point.Spl));
  EXPECT_EQ(spl.High - spl.Low, 40);
  EXPECT_EQ(std::fmod(spl.High, 5), 0);
  EXPECT_GE(spl.High, loudest);
  EXPECT_LT(spl.High, loudest + 5);
  EXPECT_EQ(spl.Unit, "dB");
  std::vector<std::string> labels;
  for (const ValueLabel& l : spl.ValueLabels) labels.push_back(l.Text);
  EXPECT_EQ(labels, (std::vector<std::string>{"70", "80", "90", "100", "110"}));
  for (std::size_t row = 0; row + 2 < spl.Rows.size(); ++row)
    EXPECT_EQ(spl.Rows[row].find(MarkDot), std::string::npos);
}

// The frequencies under their columns, the unit of the value axis in front
// of them, and what the cursor reads on the last row.
TEST(PowerPlotTest, FrequencyLabelsAndTheCursor) {
  const AtPower r = atPower(EightInch);
  const std::vector<Real> marks = plotMarks(PlotCurve::AirSpeed, r.C, EightInch.Xmax);
  const Plot p = plotOf(r.Curve, PlotCurve::AirSpeed, marks, Width, Height, CursorAtPeak);
  SCOPED_TRACE(dump(p));
  EXPECT_EQ(p.Left, 6);
  EXPECT_EQ(p.Columns, 71);
  const std::string& labels = p.Rows[17];
  EXPECT_EQ(labels.substr(0, 6), "  m/s ");
  const char* const texts[] = {"10", "20", "50", "100", "200"};
  ASSERT_EQ(p.FrequencyLabels.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    const FrequencyLabel& l = p.FrequencyLabels[i];
    EXPECT_EQ(l.Text, texts[i]);
    EXPECT_EQ(l.Column, columnOf(std::stod(texts[i]), p.Columns));
    // Each stands on its column: centred, or pushed inside at the ends.
    const std::size_t at = labels.find(texts[i], std::size_t(p.Left));
    ASSERT_NE(at, std::string::npos);
    EXPECT_LE(int(at) - p.Left, l.Column);
    EXPECT_GE(int(at) - p.Left + int(l.Text.size()) - 1, l.Column);
  }
  EXPECT_EQ(labels.substr(std::size_t(Width - 3)), "200");

  // At the peak the cursor reads the largest value the columns show: here
  // Vp at Fv, whose grid point has a column.
  for (int j = 0; j < p.Columns; ++j)
    EXPECT_LE(r.Curve[std::size_t(gridPointOf(j, p.Columns))].V, p.CursorValue);
  EXPECT_EQ(p.CursorF, r.Fv);
  EXPECT_EQ(p.CursorValue, r.Vp);
  EXPECT_EQ(p.Rows[18], "      f   31.93 Hz   v   34.96 m/s" + std::string(Width - 34, ' '));
  // Elsewhere, and clamped to the axis.
  for (const auto& [asked, column] : {std::pair{0, 0}, std::pair{35, 35}, std::pair{70, 70},
                                      std::pair{500, 70}, std::pair{-7, 0}}) {
    const Plot q = plotOf(r.Curve, PlotCurve::Excursion, {}, Width, Height, asked);
    EXPECT_EQ(q.Cursor, column);
    const PowerPoint& read = r.Curve[std::size_t(gridPointOf(column, q.Columns))];
    EXPECT_EQ(q.CursorF, read.F);
    EXPECT_EQ(q.CursorValue, read.X);
    const std::string reading = "      f " + common::formatPicture("####.##", read.F) + " Hz   x " +
                                common::formatPicture("####.##", read.X) + " mm";
    EXPECT_EQ(q.Rows[18], reading + std::string(Width - reading.size(), ' '));
  }
}

// Smaller windows keep the layout; one too small for the labels gives no
// rows at all, so that nothing is printed out of the window.
TEST(PowerPlotTest, WindowSizes) {
  const AtPower r = atPower(EightInch);
  for (const auto& [width, height] : {std::pair{MinPlotWidth, MinPlotHeight}, std::pair{50, 7},
                                      std::pair{60, 10}, std::pair{78, 20}}) {
    for (const PlotCurve curve : {PlotCurve::AirSpeed, PlotCurve::Excursion, PlotCurve::Spl}) {
      const std::vector<Real> marks = plotMarks(curve, r.C, EightInch.Xmax);
      const Plot p = plotOf(r.Curve, curve, marks, width, height, CursorAtPeak);
      SCOPED_TRACE(dump(p));
      ASSERT_EQ(p.Rows.size(), std::size_t(height));
      for (const std::string& row : p.Rows) ASSERT_EQ(row.size(), std::size_t(width));
      EXPECT_EQ(p.Left + p.Columns, width);
      // The labels of the value axis with a row between them where there
      // are three rows or more.
      const int apart = height - 2 >= 3 ? 2 : 1;
      for (std::size_t i = 1; i < p.ValueLabels.size(); ++i)
        EXPECT_LE(p.ValueLabels[i].Row, p.ValueLabels[i - 1].Row - apart);
      EXPECT_NE(p.Rows[std::size_t(height - 2)].find("200"), std::string::npos);
    }
  }
  for (const auto& [width, height] : {std::pair{MinPlotWidth - 1, 19}, std::pair{77, 3}})
    EXPECT_TRUE(plotOf(r.Curve, PlotCurve::AirSpeed, {}, width, height, 0).Rows.empty());
}

}  // namespace
}  // namespace design
