// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_verifica.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tunedport/command_design.hpp"

namespace tunedport {
namespace {

TEST(CommandVerifica, WooferFigures) {
  const design::Woofer w = readWoofer("170:5.5");
  EXPECT_EQ(w.Dd, 170);
  EXPECT_EQ(w.Xmax, 5.5f);
  for (const std::string bad : {"170", "170:", ":5", "170:0", "0:5", "170,5", "a:b", "170:5:1"})
    EXPECT_THROW(readWoofer(bad), ValueError) << bad;
}

// The JSON holds every line of the window, each value as the text shows it.
TEST(CommandVerifica, TheWindowsLinesInTextAndJson) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  const std::vector<std::string> pairs = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};
  applyValues(ProjectType::Exponential, readPairs(ProjectType::Exponential, pairs), p);
  ASSERT_TRUE(runDesign(ProjectType::Exponential, p).Made);
  const design::Verifica v = design::verificaOf(p, readWoofer("170:5"), true);
  const Json j = verificaJson(v);
  const std::string text = verificaText(v);
  for (const design::VerificaLine& line : design::verificaLines(v)) {
    if (line.Name == "verdict") continue;
    const std::string key = line.Name == "Va/c" ? "va_c" : jsonKey(line.Name);
    ASSERT_TRUE(j.contains(key)) << key;
    if (!line.Value) {
      EXPECT_TRUE(j[key].is_null());
      continue;
    }
    EXPECT_NE(text.find(j[key].get<std::string>() + "\n"), std::string::npos) << key;
    EXPECT_EQ(j["exact"][key].get<float>(), *line.Value) << key;
  }
  EXPECT_EQ(j["fd"], "30.00");
}

// The same words as the screen's C when no width brings the stack within
// EMax.
TEST(CommandVerifica, ACorrectionNotFound) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  const std::vector<std::string> pairs = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};
  applyValues(ProjectType::Exponential, readPairs(ProjectType::Exponential, pairs), p);
  ASSERT_TRUE(runDesign(ProjectType::Exponential, p).Made);
  p.Fb = 0;
  EXPECT_EQ(correctDuct(p, true, {}), "accordo impossibile: correzione non trovata");
}

}  // namespace
}  // namespace tunedport
