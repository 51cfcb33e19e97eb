// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/duct_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"

namespace drawing {
namespace {

// The worked example: Vb 50, Fb 30, Lt 300, Lc 1, As 100, AMax 200, SPan
// 10 gives AMin 41.50 and these panels.
DuctDrawing worked() {
  DuctDrawing d;
  d.ProjectName = "DEFAULT.CNX";
  d.Date = "25/12/2026";
  d.Vb = 50, d.Fb = 30, d.Fcal = 29.9956f;
  d.Lt = 300, d.Lc = 1, d.As = 100, d.AMin = 41.495f, d.AMax = 200;
  for (const int length :
       {296, 292, 288, 283, 278, 272, 266, 259, 251, 242, 231, 218, 201, 176, 134})
    d.Panels.push_back({Real(length), 10});
  d.Panels.push_back({1, 8.5f});
  return d;
}

TEST(DuctLayoutTest, WidthLawFromMouthToCentreAndBack) {
  const DuctDrawing d = worked();
  const double lf = 149.5;
  EXPECT_NEAR(widthAt(d, 0), 200, 1e-3);
  EXPECT_NEAR(widthAt(d, 300), 200, 1e-3);
  // The central part, Lc long, keeps AMin.
  EXPECT_NEAR(widthAt(d, lf), d.AMin, 1e-4);
  EXPECT_NEAR(widthAt(d, lf + 1), d.AMin, 1e-4);
  // Halfway down a flare the law is AMin - 1 + sqrt(AMax - AMin + 1).
  const double half = d.AMin - 1 + std::sqrt(200.0 - d.AMin + 1);
  EXPECT_NEAR(widthAt(d, lf / 2), half, 1e-4);
  EXPECT_NEAR(widthAt(d, 300 - lf / 2), half, 1e-4);
  // Narrowing all the way to the centre.
  for (double u = 1; u <= lf; u += 1) EXPECT_LT(widthAt(d, u), widthAt(d, u - 1)) << u;
}

TEST(DuctLayoutTest, OutlineStationsCoverTheLengthAndHitTheCentralPartsEnds) {
  const DuctDrawing d = worked();
  const std::vector<double> u = outlineStations(d);
  EXPECT_EQ(u.front(), 0);
  EXPECT_EQ(u.back(), 300);
  for (std::size_t i = 1; i < u.size(); ++i) EXPECT_LE(u[i] - u[i - 1], 0.5 + 1e-9) << i;
  EXPECT_NE(std::find(u.begin(), u.end(), 149.5), u.end());
  EXPECT_NE(std::find(u.begin(), u.end(), 150.5), u.end());
}

TEST(DuctLayoutTest, TilesSharingTenMillimetres) {
  struct Case {
    double Extent, Window;
    int Tiles;
  };
  const Case cases[] = {
      {1, 190, 1},   {190, 190, 1}, {190.5, 190, 2}, {370, 190, 2},  {370.5, 190, 3},
      {550, 190, 3}, {262, 262, 1}, {514, 262, 2},   {1010, 190, 6}, {1010, 262, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tilesAlong(c.Extent, c.Window), c.Tiles) << c.Extent << " on " << c.Window;
}

TEST(DuctLayoutTest, TilingTakesTheWayRoundOfFewerSheets) {
  // 310 x 217: across 2 x 1, down 2 x 2.
  const Tiling across = tilingFor(310, 217);
  EXPECT_FALSE(across.Turned);
  EXPECT_EQ(across.pages(), 2);
  EXPECT_EQ(across.Width, 310);
  // 1004 x 104: across 6 x 1, down 1 x 4.
  const Tiling down = tilingFor(1004, 104);
  EXPECT_TRUE(down.Turned);
  EXPECT_EQ(down.Columns, 1);
  EXPECT_EQ(down.Rows, 4);
  EXPECT_EQ(down.Width, 104);
  // A tie keeps the length across.
  EXPECT_FALSE(tilingFor(1010, 417).Turned);
  EXPECT_EQ(tilingFor(1010, 417).pages(), 12);
}

// Every packed box inside the tile and clear of every other by the gap.
void expectPackedApart(const DuctDrawing& d, const PanelSheets& s) {
  auto size = [&](const PanelPlace& p) {
    const double l = panelBoxLength(d, p.Panel), w = panelBoxWidth(d);
    return p.Turned ? std::pair{w, l} : std::pair{l, w};
  };
  for (std::size_t i = 0; i < s.Packed.size(); ++i) {
    const PanelPlace& a = s.Packed[i];
    const auto [aw, ah] = size(a);
    EXPECT_GE(a.X, 0);
    EXPECT_GE(a.Y, 0);
    EXPECT_LE(a.X + aw, TileWidth + 1e-9) << "panel " << a.Panel + 1;
    EXPECT_LE(a.Y + ah, TileHeight + 1e-9) << "panel " << a.Panel + 1;
    EXPECT_LT(a.Sheet, s.PackedSheets);
    for (std::size_t j = i + 1; j < s.Packed.size(); ++j) {
      const PanelPlace& b = s.Packed[j];
      if (a.Sheet != b.Sheet) continue;
      const auto [bw, bh] = size(b);
      const bool apart = a.X + aw + PanelGap <= b.X + 1e-9 || b.X + bw + PanelGap <= a.X + 1e-9 ||
                         a.Y + ah + PanelGap <= b.Y + 1e-9 || b.Y + bh + PanelGap <= a.Y + 1e-9;
      EXPECT_TRUE(apart) << "panels " << a.Panel + 1 << " and " << b.Panel + 1;
    }
  }
}

TEST(DuctLayoutTest, PanelsPackedApartOrTiledWhenNoTileHoldsThem) {
  const DuctDrawing d = worked();
  const PanelSheets s = packPanels(d);
  // Panels of 259 mm and longer (boxes over 262 mm) fit no tile.
  EXPECT_EQ(s.Tiled, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(s.Packed.size(), 8u);
  expectPackedApart(d, s);
  // 9 to 13 stand alone, 100 mm wide on 190: 14 and 15 share a sheet, and
  // the 1 mm panel 16 (its label beside it) fits beside one of the others.
  EXPECT_EQ(s.PackedSheets, 6);
  EXPECT_EQ(sheetCount(d), 1 + 2 + 8 * 2 + 6);
}

TEST(DuctLayoutTest, SmallPanelsShareSheets) {
  DuctDrawing d = worked();
  d.As = 40;
  d.Panels.assign(12, Panel{80, 10});
  const PanelSheets s = packPanels(d);
  EXPECT_TRUE(s.Tiled.empty());
  expectPackedApart(d, s);
  // Boxes of 84 x 44 mm with 4 mm between them: 2 across and 5 down a
  // tile, or 10 a sheet.
  EXPECT_EQ(s.PackedSheets, 2);
}

TEST(DuctLayoutTest, PlanScaleFitsTheDuctOnTheFirstSheet) {
  struct Case {
    Real Lt, AMax, As;
    double Scale;
  };
  const Case cases[] = {
      {300, 200, 100, 2.5},  // 200 / 90 for the width
      {150, 80, 50, 1},     {170, 90, 90, 1},     {171, 20, 20, 2},
      {1000, 500, 500, 10}, {1000, 100, 100, 10},  // 1000 / 170 is more than 5
      {400, 100, 200, 2.5},                        // the height of the cross-section
  };
  for (const Case& c : cases) {
    DuctDrawing d = worked();
    d.Lt = c.Lt, d.AMax = c.AMax, d.As = c.As, d.AMin = 1;
    EXPECT_EQ(planScale(d), c.Scale) << c.Lt << " " << c.AMax << " " << c.As;
  }
}

TEST(DuctLayoutTest, ValuesThatCannotBeDrawnAreRefused) {
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    const char* What;
    void (*Change)(DuctDrawing&);
  };
  const Case cases[] = {
      {"flares under 2 mm", [](DuctDrawing& d) { d.Lc = 299; }},
      {"central part longer than the duct", [](DuctDrawing& d) { d.Lc = 400; }},
      {"mouth narrower than the centre", [](DuctDrawing& d) { d.AMin = 250; }},
      {"no height", [](DuctDrawing& d) { d.As = 0; }},
      {"longer than the form takes", [](DuctDrawing& d) { d.Lt = 1e6; }},
      {"wider than the form takes", [](DuctDrawing& d) { d.AMax = 501; }},
      {"not a number", [](DuctDrawing& d) { d.Fcal = std::numeric_limits<Real>::infinity(); }},
      {"a panel of negative length", [](DuctDrawing& d) { d.Panels[3].Length = -1; }},
      {"a panel of endless length", [](DuctDrawing& d) { d.Panels[3].Length = 1e9; }},
      {"more panels than the table has rows",
       [](DuctDrawing& d) {
         d.Panels.resize(51, Panel{10, 1});
       }},
  };
  EXPECT_NO_THROW(checkDrawable(worked()));
  for (const Case& c : cases) {
    DuctDrawing d = worked();
    c.Change(d);
    EXPECT_EQ(common::errorNumberOf([&] { checkDrawable(d); }), common::Err::IllegalFunctionCall)
        << c.What;
  }
  DuctDrawing d = worked();
  d.AMin = nan;
  EXPECT_EQ(common::errorNumberOf([&] { checkDrawable(d); }), common::Err::IllegalFunctionCall);
}

TEST(DuctLayoutTest, TheFirstValueThatCannotBeDrawnIsNamed) {
  struct Case {
    void (*Change)(DuctDrawing&);
    const char* Reason;
  };
  const Case cases[] = {
      {[](DuctDrawing& d) { d.Lt = 1200; }, "Lt 1200 oltre 1000"},
      {[](DuctDrawing& d) { d.Lc = 299; }, "Lt - Lc 1 sotto 2"},
      {[](DuctDrawing& d) { d.As = 0; }, "As 0 sotto 1e-09"},
      {[](DuctDrawing& d) { d.AMin = 250; }, "AMin 250 oltre 200"},
      {[](DuctDrawing& d) { d.Fcal = std::numeric_limits<Real>::infinity(); },
       "Fcal inf oltre 3.40282347e+38"},
      {[](DuctDrawing& d) { d.Panels[3].Length = -1; }, "PanL 4 -1 sotto 0"},
      {[](DuctDrawing& d) {
         d.Panels.resize(51, Panel{10, 1});
       },
       "NPan 51 oltre 50"},
  };
  EXPECT_EQ(undrawableReason(worked()), std::nullopt);
  for (const Case& c : cases) {
    DuctDrawing d = worked();
    c.Change(d);
    EXPECT_EQ(undrawableReason(d), c.Reason);
  }
}

TEST(DuctLayoutTest, NumbersRoundAsTheScreens) {
  EXPECT_EQ(number(41.4950447f, 2), "41.50");
  EXPECT_EQ(number(199.999985f, 2), "200.00");
  EXPECT_EQ(number(8.45f, 1), "8.5");
  EXPECT_EQ(number(295.5f, 0), "296");
  EXPECT_EQ(number(0.04f, 1), "0.0");
}

}  // namespace
}  // namespace drawing
