// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_output.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tunedport/command_design.hpp"

namespace tunedport {
namespace {

TEST(CommandOutput, JsonKeysInSnakeCase) {
  const std::pair<std::string, std::string> cases[] = {
      {"Vb", "vb"},      {"Fcal", "fcal"},  {"AMin", "a_min"}, {"DMax", "d_max"},
      {"SPan", "s_pan"}, {"EMax", "e_max"}, {"Lv1", "lv1"},    {"Length", "length"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(jsonKey(name), key) << name;
}

TEST(CommandOutput, ExactValuesAreTheShortestTextsOf32Bits) {
  // 0.1 as a double would be written 0.10000000149011612.
  EXPECT_EQ(Json(0.1f).dump(), "0.1");
  EXPECT_EQ(Json(5026.548f).dump(), "5026.548");
  EXPECT_EQ(Json(1e-5f).dump(), "1e-05");
  EXPECT_EQ(Json(70.89816f).dump(), "70.89816");
}

// A design run on a fresh record from its pairs.
record::ProjectRecord designed(ProjectType kind, std::vector<std::string> pairs) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  applyValues(kind, readPairs(kind, pairs), p);
  EXPECT_TRUE(runDesign(kind, p).Made);
  return p;
}

TEST(CommandOutput, WholeExactValuesAreWholeNumbers) {
  const record::ProjectRecord p = designed(ProjectType::RectangularSection, {"Dt=80"});
  const Json j = designJson(shownDesign(ProjectType::RectangularSection, p, {}, true));
  EXPECT_EQ(j["exact"]["results"]["dt"].dump(), "80");
  EXPECT_EQ(j["exact"]["results"]["ls"].dump(), "70.898155");
}

TEST(CommandOutput, TheRectangularWindowAsText) {
  record::ProjectRecord p = designed(ProjectType::RectangularSection, {"Dt=80"});
  p.ProjectPath = "C:\\PROG\\BOX.CNX";
  const ShownDesign shown = shownDesign(ProjectType::RectangularSection, p, {}, true);
  EXPECT_EQ(designText(shown),
            "SEZIONE RETTANGOLARE\n"
            "Progetto :C:\\PROG\\BOX.CNX\n"
            "Diametro condotto            [mm] Dt :    80.00\n"
            "Larghezza sezione condotto   [mm] Ls :    70.90\n"
            "Altezza   sezione condotto   [mm] As :    70.90\n"
            "Area della sezione          [cm²] St :    50.27\n");
  const Json j = designJson(shown);
  EXPECT_EQ(j["results"]["st"], "50.27");
  EXPECT_EQ(j["exact"]["results"]["ls"].dump(), "70.898155");  // 70.89816 is another real
}

// After a load the multiple ducts' window shows only what the file holds:
// the rest is null, and in the text its label stands alone.
TEST(CommandOutput, WhatTheWindowLeavesBlankIsNull) {
  record::ProjectRecord p =
      designed(ProjectType::MultipleDucts, {"Vb=50", "Fb=35", "Dt=100", "Dm=50"});
  const Json known = designJson(shownDesign(ProjectType::MultipleDucts, p, {}, true));
  EXPECT_EQ(known["results"]["nc"], "4.00");
  EXPECT_EQ(known["results"]["lv"], "300.63");
  const ShownDesign loaded =
      shownDesign(ProjectType::MultipleDucts, p, {{"Dm", std::nullopt}}, false);
  const Json j = designJson(loaded);
  EXPECT_EQ(j["results"]["nc"], "4.00");
  EXPECT_TRUE(j["results"]["lv"].is_null());
  EXPECT_TRUE(j["exact"]["results"]["sr"].is_null());
  EXPECT_TRUE(j["inputs"]["dm"].is_null());
  EXPECT_NE(designText(loaded).find("\nLunghezza dei condotti       [mm] Lv :\n"),
            std::string::npos);
}

TEST(CommandOutput, ThePanelsOfTheExponentialDuct) {
  const record::ProjectRecord p =
      designed(ProjectType::Exponential, {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"});
  const Json j = designJson(shownDesign(ProjectType::Exponential, p, {}, true));
  ASSERT_EQ(j["panels"].size(), 16u);
  EXPECT_EQ(j["panels"][0]["length"], "296");
  EXPECT_EQ(j["panels"][0]["thickness"], "10.0");
  EXPECT_EQ(j["panels"][15]["length"], "1");
  EXPECT_EQ(j["panels"][15]["thickness"], "8.5");
  EXPECT_EQ(j["results"]["a_min"], "41.50");
  EXPECT_EQ(j["exact"]["panels"].size(), 16u);
}

TEST(CommandOutput, TheBatchTableNamesInputsThenResults) {
  EXPECT_EQ(
      tableHeader(ProjectType::Exponential),
      "line\tvb\tfb\tlt\tlc\tas\ta_max\ts_pan\te_max\tfcal\ta_min\ts_min\ts_max\tecal\terror");
  EXPECT_EQ(tableHeader(ProjectType::Length),
            "line\tvb\tfb\tns\tlt\td_min\td_max\te_max\tfcal\tlv1\tlv2\tecal\terror");
  EXPECT_EQ(tableHeader(ProjectType::Fb), "line\tvb\tns\tsections\tfcal\terror");
  // The keys both blocks have, named with their block.
  EXPECT_EQ(tableHeader(ProjectType::RectangularSection),
            "line\tinputs.dt\tinputs.ls\tinputs.as\tresults.dt\tresults.ls\tresults.as\tst\terror");
  const record::ProjectRecord p = designed(ProjectType::Fb, {"Vb=50", "sections=50:100,80:60"});
  const std::vector<InputValue> inputs = formInputs(ProjectType::Fb, p);
  const ShownDesign shown = shownDesign(ProjectType::Fb, p, inputs, true);
  EXPECT_EQ(tableRow(ProjectType::Fb, 7, inputs, &shown, ""),
            "7\t50.00\t2.00\t50.00:100.00,80.00:60.00\t26.68\t");
}

}  // namespace
}  // namespace tunedport
