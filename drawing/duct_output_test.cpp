// SPDX-License-Identifier: GPL-3.0-or-later
// What the writers hand their sink; the files read back by the programs
// that print and cut them are the whole-program tests' (tests/drawing).
#include <gtest/gtest.h>

#include <string>

#include "common/error_testing.hpp"
#include "common/numbered_error.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"

namespace drawing {
namespace {

DuctDrawing small() {
  DuctDrawing d;
  d.ProjectName = "BOX<1>.CNX";
  d.Date = "01/02/2027";
  d.Vb = 20, d.Fb = 40, d.Fcal = 40.1f;
  d.Lt = 120, d.Lc = 20, d.As = 60, d.AMin = 30.25f, d.AMax = 60;
  d.Panels = {{112, 12}, {95, 12}, {20, 5.8f}};
  return d;
}

std::string written(void (*writer)(const DuctDrawing&, const ByteSink&), const DuctDrawing& d) {
  std::string out;
  writer(d, [&out](std::string_view bytes) { out.append(bytes); });
  return out;
}

TEST(DuctOutputTest, CutListOneLinePerPanel) {
  EXPECT_EQ(written(writeCsv, small()),
            "pannello,lunghezza_mm,spessore_mm,altezza_mm,pezzi\n"
            "1,112,12.0,60,1\n"
            "2,95,12.0,60,1\n"
            "3,20,5.8,60,1\n");
}

TEST(DuctOutputTest, SvgInMillimetresWithTheNameEscaped) {
  DuctDrawing d = small();
  d.Options = {true, true};
  const std::string svg = written(writeSvg, d);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  // One drawing no longer than the template (120 + 10 mm) and its border:
  // the panels' boxes of 116, 99 and 66 mm (the last with its label beside
  // it) in rows under it.
  EXPECT_NE(svg.find("width=\"150.000mm\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("<title>BOX&lt;1&gt;.CNX:"), std::string::npos);
  EXPECT_NE(svg.find("id=\"pannello-3\""), std::string::npos);
  EXPECT_EQ(svg.find("id=\"pannello-4\""), std::string::npos);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  // Without the panels asked for, the template alone.
  d.Options.Panels = false;
  EXPECT_EQ(written(writeSvg, d).find("id=\"pannello-1\""), std::string::npos);
}

// By default the SVG is the PDF's full-size sheets side by side, each a
// group named after its number in the PDF, the figure drawn once.
TEST(DuctOutputTest, SvgSheetsAsThePdfHasThem) {
  DuctDrawing d = small();
  d.Options.Panels = true;
  const std::string svg = written(writeSvg, d);
  // The template's sheet and the panels' sheet, 10 mm apart.
  EXPECT_NE(svg.find("width=\"430.000mm\" height=\"297.000mm\""), std::string::npos)
      << svg.substr(0, 300);
  EXPECT_NE(svg.find("<g id=\"foglio-2\">"), std::string::npos);
  EXPECT_NE(svg.find("<g id=\"foglio-3\">"), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"foglio-4\">"), std::string::npos);
  EXPECT_NE(svg.find("xlink:href=\"#figura-0\""), std::string::npos);
  EXPECT_EQ(svg.find("id=\"parete-curva\""), svg.rfind("id=\"parete-curva\""));
  EXPECT_NE(svg.find("foglio 3/3"), std::string::npos);
}

TEST(DuctOutputTest, PdfOfAsManyPagesAsTheLayoutCounts) {
  DuctDrawing d = small();
  std::string pdf = written(writePdf, d);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
  // The plan and one template tile; with the panels, the three on one
  // sheet more.
  EXPECT_EQ(sheetCount(d), 2);
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  d.Options.Panels = true;
  pdf = written(writePdf, d);
  EXPECT_EQ(sheetCount(d), 3);
  EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
}

TEST(DuctOutputTest, TheSinksFailureComesOutOfTheWriter) {
  // A disk that fills after the first bytes: its numbered error, raised
  // from inside cairo's output, reaches the caller whole.
  int calls = 0;
  const int number = common::errorNumberOf([&] {
    writePdf(small(), [&calls](std::string_view) {
      if (++calls == 2) common::raiseError(common::Err::DiskFull);
    });
  });
  EXPECT_EQ(number, common::Err::DiskFull);
  EXPECT_EQ(calls, 2);  // nothing more is written once the sink has failed
}

// Without cairo the PDF says so before a byte; the SVG and the cut list,
// which need no library, are written as ever.
TEST(DuctOutputTest, WithoutCairoThePdfIsUnavailable) {
  struct Library {
    Library() { useCairoLibrary("libcairo-absent.so.0"); }
    ~Library() { useCairoLibrary(""); }
  } absent;
  EXPECT_FALSE(pdfAvailable());
  std::string out;
  EXPECT_THROW(writePdf(small(), [&](std::string_view b) { out += b; }), Unavailable);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(written(writeSvg, small()).empty());
  EXPECT_FALSE(written(writeCsv, small()).empty());
}

TEST(DuctOutputTest, RefusedValuesWriteNothing) {
  DuctDrawing d = small();
  d.Lc = d.Lt;
  for (auto writer : {writePdf, writeSvg, writeCsv}) {
    std::string out;
    EXPECT_EQ(common::errorNumberOf([&] { writer(d, [&](std::string_view b) { out += b; }); }),
              common::Err::IllegalFunctionCall);
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace drawing
