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

// The law as a few cubic pieces, end to end from mouth to mouth, none
// farther than the tolerance from the law anywhere, for flares short and
// long, gentle and steep.
TEST(DuctLayoutTest, LawPiecesFollowTheLawClosely) {
  struct Case {
    Real Lt, Lc, AMin, AMax;
  };
  const Case cases[] = {{300, 1, 41.495f, 200}, {300, 1, 6.72f, 200}, {1000, 100, 81.2f, 500},
                        {12, 10, 1, 500},       {1000, 0, 499, 500},  {150, 149.f - 147, 1, 3}};
  for (const Case& c : cases) {
    DuctDrawing d = worked();
    d.Lt = c.Lt, d.Lc = c.Lc, d.AMin = c.AMin, d.AMax = c.AMax;
    SCOPED_TRACE(::testing::Message() << "Lt " << c.Lt << " AMin " << c.AMin);
    const std::vector<LawPiece> pieces = lawPieces(d);
    ASSERT_FALSE(pieces.empty());
    EXPECT_LE(pieces.size(), 80u);
    EXPECT_EQ(pieces.front().U0, 0);
    EXPECT_EQ(pieces.back().U1, double(c.Lt));
    double worst = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(pieces[i].U0, pieces[i - 1].U1) << i;
      }
      const LawPiece& p = pieces[i];
      for (int k = 0; k <= 200; ++k) {
        const double u = p.U0 + (p.U1 - p.U0) * k / 200;
        worst = std::max(worst, std::abs(pieceWidth(p, u) - widthAt(d, u)));
      }
    }
    EXPECT_LE(worst, LawTolerance * 1.05);
  }
}

// The stack from the straight wall: AMax at the mouths where no panel
// reaches, AMin along the middle under every panel, a step in at each
// panel's end, and each end where the law is as wide as the stack inside
// that panel (the panel's length whole millimetres: a quarter of one
// either way along the law's slope).
TEST(DuctLayoutTest, TheStackStepsInAtEachPanelsEndOntoTheLaw) {
  const DuctDrawing d = worked();
  EXPECT_NEAR(stackWidthAt(d, 0), 200, 1e-9);
  EXPECT_NEAR(stackWidthAt(d, 150), 200 - 15 * 10 - 8.5, 1e-4);
  EXPECT_NEAR(stackWidthAt(d, 1.9), 200, 1e-9);
  EXPECT_NEAR(stackWidthAt(d, 2.1), 190, 1e-9);
  EXPECT_NEAR(stackWidthAt(d, 297.9), 190, 1e-9);
  for (int k = 0; k < 15; ++k) {
    const double u = panelStart(d, k);
    EXPECT_NEAR(widthAt(d, u), stackInside(d, k), std::abs(slopeAt(d, u)) * 0.26 + 1e-3) << k;
  }
  const std::vector<std::pair<double, double>> corners = stackOutline(d);
  ASSERT_GE(corners.size(), 2u);
  EXPECT_EQ(corners.front(), (std::pair<double, double>{0, 200}));
  EXPECT_EQ(corners.back(), (std::pair<double, double>{300, 200}));
  // Level runs and upright steps only, from mouth to mouth.
  for (std::size_t i = 1; i < corners.size(); ++i) {
    const bool level = corners[i].second == corners[i - 1].second;
    const bool upright = corners[i].first == corners[i - 1].first;
    EXPECT_TRUE(level != upright) << i;
    EXPECT_GE(corners[i].first, corners[i - 1].first) << i;
  }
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

// Every packed box inside its page and clear of every other by the gap; a
// panel that fits a tile alone on pages of one tile, never split over
// sheets; every panel placed once.
void expectPackedApart(const DuctDrawing& d, const std::vector<FullSizePage>& pages) {
  auto size = [&](const PanelPlace& p) {
    const double l = panelBoxLength(d, p.Panel), w = panelBoxWidth(d);
    return p.Turned ? std::pair{w, l} : std::pair{l, w};
  };
  std::vector<int> seen(d.Panels.size(), 0);
  for (const FullSizePage& page : pages) {
    const double width = tileLeft(page.Tiles.Columns - 1) + TileWidth;
    const double height = tileTop(page.Tiles.Rows - 1) + TileHeight;
    for (std::size_t i = 0; i < page.Boxes.size(); ++i) {
      const PanelPlace& a = page.Boxes[i];
      ++seen[static_cast<std::size_t>(a.Panel)];
      const auto [aw, ah] = size(a);
      EXPECT_GE(a.X, 0);
      EXPECT_GE(a.Y, 0);
      EXPECT_LE(a.X + aw, width + 1e-9) << "panel " << a.Panel + 1;
      EXPECT_LE(a.Y + ah, height + 1e-9) << "panel " << a.Panel + 1;
      const bool fitsOne =
          (aw <= TileWidth && ah <= TileHeight) || (ah <= TileWidth && aw <= TileHeight);
      EXPECT_EQ(fitsOne, page.Tiles.pages() == 1) << "panel " << a.Panel + 1;
      for (std::size_t j = i + 1; j < page.Boxes.size(); ++j) {
        const PanelPlace& b = page.Boxes[j];
        const auto [bw, bh] = size(b);
        const bool apart = a.X + aw + PanelGap <= b.X + 1e-9 || b.X + bw + PanelGap <= a.X + 1e-9 ||
                           a.Y + ah + PanelGap <= b.Y + 1e-9 || b.Y + bh + PanelGap <= a.Y + 1e-9;
        EXPECT_TRUE(apart) << "panels " << a.Panel + 1 << " and " << b.Panel + 1;
      }
    }
  }
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "panel " << i + 1;
}

TEST(DuctLayoutTest, PanelsOnlyWhenAskedPackedLongestFirst) {
  DuctDrawing d = worked();
  // The plan and the template's two tiles.
  EXPECT_TRUE(panelPages(d).empty());
  EXPECT_EQ(sheetCount(d), 3);
  d.Options.Panels = true;
  const std::vector<FullSizePage> pages = panelPages(d);
  expectPackedApart(d, pages);
  // Panels 1 to 8 (259 mm and more) fit no tile: two to a pair of tiles
  // side by side, 104 mm high on 262. Panels 9 to 13 stand one to a tile
  // down the sheet, 14 and 15 share one, the 1 mm panel 16 (its label
  // beside it) goes beside another.
  int pairs = 0, single = 0;
  for (const FullSizePage& p : pages) {
    if (p.Tiles.pages() == 2) {
      ++pairs;
      EXPECT_EQ(p.Boxes.size(), 2u);
      EXPECT_EQ(p.printedCount(), 2);
    } else {
      ++single;
    }
  }
  EXPECT_EQ(pairs, 4);
  EXPECT_EQ(single, 6);
  EXPECT_EQ(pages.front().Boxes.front().Panel, 0);  // the longest first
  EXPECT_EQ(sheetCount(d), 1 + 2 + 4 * 2 + 6);
}

TEST(DuctLayoutTest, SmallPanelsShareSheets) {
  DuctDrawing d = worked();
  d.Options.Panels = true;
  d.As = 40;
  d.Panels.assign(12, Panel{80, 10});
  const std::vector<FullSizePage> pages = panelPages(d);
  expectPackedApart(d, pages);
  // Boxes of 84 x 44 mm with 4 mm between them: 2 across and 5 down a
  // tile, or 10 a sheet.
  EXPECT_EQ(pages.size(), 2u);
}

// A tile with nothing of the template on it is not printed, and the pages
// are numbered over those printed: the metre-long duct 500 mm wide lies
// down the sheets, 3 tiles across and 4 down, and its narrow middle leaves
// the two outer columns of the middle rows empty.
TEST(DuctLayoutTest, EmptyTilesOfTheTemplateAreLeftOut) {
  DuctDrawing d = worked();
  d.Lt = 1000, d.Lc = 100, d.As = 500, d.AMin = 81.18f, d.AMax = 500;
  d.Panels.clear();
  for (const int length :
       {991, 981, 971, 959, 947, 934, 920, 904, 886, 865, 841, 813, 778, 733, 667, 545})
    d.Panels.push_back({Real(length), 25});
  d.Panels.push_back({100, 18.8f});
  const FullSizePage page = templatePage(d);
  ASSERT_TRUE(page.Tiles.Turned);
  ASSERT_EQ(page.Tiles.Columns, 3);
  ASSERT_EQ(page.Tiles.Rows, 4);
  const std::vector<bool> printed = {true, true,  true,  true, false, false,
                                     true, false, false, true, true,  true};
  EXPECT_EQ(page.Printed, printed);
  EXPECT_EQ(page.printedCount(), 8);
  EXPECT_EQ(page.pageOf(0, 0), 1);
  EXPECT_EQ(page.pageOf(1, 0), 4);
  EXPECT_EQ(page.pageOf(1, 1), 0);
  EXPECT_EQ(page.pageOf(3, 2), 8);
  EXPECT_EQ(tileLabel(page, 2, 0), "pagina 5/8 - riga 3/4, colonna 1/3");
  EXPECT_EQ(sheetCount(d), 9);
  // One sheet of template: no page label.
  EXPECT_EQ(tileLabel(templatePage(worked()), 0, 0), "pagina 1/2 - riga 1/1, colonna 1/2");
  DuctDrawing small = worked();
  small.Lt = 150, small.AMax = 90, small.AMin = 30;
  EXPECT_EQ(templatePage(small).printedCount(), 1);
  EXPECT_EQ(tileLabel(templatePage(small), 0, 0), "");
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
