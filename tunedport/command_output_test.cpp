// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "platform/language.hpp"
#include "tests/support/console/scenario.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_mode_testing.hpp"

namespace tunedport {
namespace {

// Pins what the command line writes of a design, as text, as JSON and as batch table lines,
// against literal expected output. The single-design tests build a record with designed(), turn it
// into a ShownDesign with shownDesign, and then compare designText, designJson or tableRow. The
// last test goes through the command line itself, in the language in force and then in English,
// and compares the two runs. The expected strings include column widths and trailing blanks, so a
// change of layout shows up here as well as a change of value.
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
  // The f suffix matters: the literal is rounded to 32 bits first, and the dump must find the
  // fewest digits that read back as that same value.
  EXPECT_EQ(Json(5026.548f).dump(), "5026.548");
  EXPECT_EQ(Json(1e-5f).dump(), "1e-05");
  EXPECT_EQ(Json(70.89816f).dump(), "70.89816");
}

// A design run on a fresh record from its pairs.
record::ProjectRecord designed(ProjectType kind, std::vector<std::string> pairs) {
  record::ProjectRecord p;
  // The helper starts from a bare record and does not call record::resetProject, so pi is filled
  // in by hand, as the nearest 32-bit real.
  p.Pi = 3.14159274f;
  applyValues(kind, readPairs(kind, pairs), p);
  // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal form; a
  // failed design is reported and the record still goes back to the test.
  EXPECT_TRUE(runDesign(kind, p).Made);
  return p;
}

TEST(CommandOutput, WholeExactValuesAreWholeNumbers) {
  const record::ProjectRecord p = designed(ProjectType::RectangularSection, {"Dt=80"});
  // Dumping the float 80 straight from the JSON library would give "80.0". The expected "80" holds
  // because designJson carries the number as the writer wrote it.
  const Json j = designJson(shownDesign(ProjectType::RectangularSection, p, {}, true));
  EXPECT_EQ(j["exact"]["results"]["dt"].dump(), "80");
  EXPECT_EQ(j["exact"]["results"]["ls"].dump(), "70.898155");
}

TEST(CommandOutput, TheRectangularWindowAsText) {
  record::ProjectRecord p = designed(ProjectType::RectangularSection, {"Dt=80"});
  // The text output prints the path as it stands, with single backslashes; there is no escaping as
  // in JSON.
  p.ProjectPath = "C:\\PROG\\BOX.CNX";
  const ShownDesign shown = shownDesign(ProjectType::RectangularSection, p, {}, true);
  // Labels are padded so that the colons line up, and values are right-aligned with two decimals:
  // a side of 70.898155 shows as 70.90, and an area of 5026.55 mm² as 50.27 cm².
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
  // Four ducts of 50 mm have the area of one of 100 mm, (100/50)² = 4, hence "4.00" for nc.
  const Json known = designJson(shownDesign(ProjectType::MultipleDucts, p, {}, true));
  EXPECT_EQ(known["results"]["nc"], "4.00");
  EXPECT_EQ(known["results"]["lv"], "300.63");
  // The record is the same as above; only computedHere changes, so the nulls below come from that
  // flag and not from missing data. The input without a value checks that an empty optional
  // becomes null too.
  const ShownDesign loaded =
      shownDesign(ProjectType::MultipleDucts, p, {{"Dm", std::nullopt}}, false);
  const Json j = designJson(loaded);
  EXPECT_EQ(j["results"]["nc"], "4.00");
  EXPECT_TRUE(j["results"]["lv"].is_null());
  EXPECT_TRUE(j["exact"]["results"]["sr"].is_null());
  EXPECT_TRUE(j["inputs"]["dm"].is_null());
  // The newline right after the colon proves that the blanks of the empty value were cut, and the
  // one in front that the label starts its line.
  EXPECT_NE(designText(loaded).find("\nLunghezza dei condotti       [mm] Lv :\n"),
            std::string::npos);
}

TEST(CommandOutput, ThePanelsOfTheExponentialDuct) {
  const record::ProjectRecord p =
      designed(ProjectType::Exponential, {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"});
  const Json j = designJson(shownDesign(ProjectType::Exponential, p, {}, true));
  // Fatal on purpose: the lines below index up to 15 on a const array, where reading past the end
  // is undefined.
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
  // Ns is not among the pairs, so the 2.00 in the expected row comes from counting the two
  // sections.
  const record::ProjectRecord p = designed(ProjectType::Fb, {"Vb=50", "sections=50:100,80:60"});
  const std::vector<InputValue> inputs = formInputs(ProjectType::Fb, p);
  const ShownDesign shown = shownDesign(ProjectType::Fb, p, inputs, true);
  // The row ends in a tab because the error cell is there even when empty, which keeps six cells
  // under the six names of the header.
  EXPECT_EQ(tableRow(ProjectType::Fb, 7, inputs, &shown, ""),
            "7\t50.00\t2.00\t50.00:100.00,80.00:60.00\t26.68\t");
}

// The numbers of a line of text and the cell each starts in.
std::vector<std::pair<int, std::string>> numbersOf(const std::string& line) {
  std::vector<std::pair<int, std::string>> found;
  int cell = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // Bytes of the form 10xxxxxx continue a UTF-8 character and take no cell of their own, so the
    // two bytes of "²" count as one. Cells are numbered from 1.
    if ((c & 0xC0) != 0x80) ++cell;
    const bool digit = c >= '0' && c <= '9';
    const bool continues =
        !found.empty() && found.back().first + static_cast<int>(found.back().second.size()) == cell;
    // A point counts only inside a number: in "no.16" it is skipped and 16 starts a new one. In
    // "Nc : 3.00" the 3 opens a number at cell 6, and the point at cell 7 = 6 + 1 joins it, giving
    // {6, "3.00"}.
    if (digit || (c == '.' && continues)) {
      if (continues)
        found.back().second += static_cast<char>(c);
      else
        found.push_back({cell, std::string(1, static_cast<char>(c))});
    }
  }
  return found;
}

// The command line's text output is the windows' own lines, so in English
// it reads as the English windows do, each value in its column; the JSON
// and the batch table are data and keep every byte.
TEST(CommandOutput, TheWindowsInEnglishTheDataAsItIs) {
  struct Case {
    std::vector<std::string> Args;
    std::vector<std::string> English;  // whole lines of the English text
  };
  const Case cases[] = {
      {{"--design", "multiple", "Vb=50", "Fb=35", "Dt=100", "Dm=60"},
       {"MULTIPLE DUCTS", "Project  :", "Total number of ducts             Nc :     3.00"}},
      {{"--design", "rectangular", "Dt=80"},
       {"RECTANGULAR SECTION", "Section area                [cm²] St :    50.27"}},
      {{"--design", "fb", "Vb=50", "sections=50:100,80:150"},
       {"SECTIONED DUCT", "Section no  1 diameter/length    (Dt/Lt) [mm] :  50.00/ 100.00"}},
      {{"--design", "length", "Vb=30", "Fb=30", "Ns=2", "Lt=300", "DMin=50", "DMax=100",
        "EMax=0.5"},
       {"SECTION LENGTHS", "Length of section no 2           [mm] Lv( 2): 165.06"}},
      {{"--design", "exponential", "Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"},
       {"FLARED DUCT", "Minimum duct width               [mm] AMin:  41.50",
        "Panel height     [mm]: 100    Len.  Thick.", "Panel    no.16         [mm] :   1     8.5"}},
  };
  auto lines = [](const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    std::vector<std::string> json = c.Args, batch = c.Args;
    json.push_back("--json");
    // The option goes in at position 2, straight after the kind of design and ahead of the pairs.
    batch.insert(batch.begin() + 2, "--batch");
    const command_testing::Ran text = command_testing::run(c.Args),
                               data = command_testing::run(json),
                               table = command_testing::run(batch, "\n");
    ASSERT_EQ(text.Status, 0) << text.Err;
    // Declared outside the block so that the results outlive the language object, whose scope
    // holds just the three English runs.
    command_testing::Ran englishText, englishData, englishTable;
    {
      const test_support::InLanguage english(platform::Language::English);
      englishText = command_testing::run(c.Args);
      englishData = command_testing::run(json);
      englishTable = command_testing::run(batch, "\n");
    }
    // JSON and table are compared byte for byte, so a translated key or message in either would
    // fail here.
    EXPECT_EQ(englishData.Out, data.Out);
    EXPECT_EQ(englishTable.Out, table.Out);
    const std::vector<std::string> italian = lines(text.Out), english = lines(englishText.Out);
    for (const std::string& line : c.English)
      EXPECT_NE(std::find(english.begin(), english.end(), line), english.end()) << line;
    // Line by line, every number stands in the same cells.
    ASSERT_EQ(english.size(), italian.size()) << englishText.Out;
    // Labels may differ between the languages, but each pair holds both digits and starting cell,
    // so a value shifted by one column fails even when it is right. The size check above keeps
    // english[i] in range.
    for (std::size_t i = 0; i < italian.size(); ++i)
      EXPECT_EQ(numbersOf(english[i]), numbersOf(italian[i])) << english[i];
  }
}

}  // namespace
}  // namespace tunedport
