// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_values.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tunedport {
namespace {

// Checks how NAME=VALUE texts from the command line become the fields of a project record. The
// tests follow the path of a value: readNumber turns one text into a Real, readPairs matches names
// to the fields of a project type, and applyValues checks the ranges and writes the record. Bad
// input at either of the last two steps ends in a ValueError, whose Italian message is compared
// word for word. The refusal helper runs both steps on a fresh record and returns the message.
TEST(CommandValues, NumbersAsTheFormTakesThem) {
  struct Case {
    std::string Text;
    std::optional<Real> Value;
  };
  const Case cases[] = {
      {"50", 50.0f},
      {"0.1", 0.1f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-1", -1.0f},
      {"1000.001", 1000.001f},
      // As the project file writes and reads them: an exponent, the largest
      // 32-bit real written out in full.
      {"1e3", 1000.0f},
      {"1e1", 10.0f},
      {"340282350000000000000000000000000000000", 3.4028235e38f},
      // No comma, no letters, no second point.
      {"1,5", std::nullopt},
      {"abc", std::nullopt},
      {"5x", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"--1", std::nullopt},
      {"1" + std::string(40, '0'), std::nullopt},  // beyond 32 bits
      {"3.4028236e38", std::nullopt},
  };
  // The optionals are compared without a tolerance: a refused text must give nullopt, and a taken
  // one exactly the float of the literal beside it.
  for (const Case& c : cases) EXPECT_EQ(readNumber(c.Text), c.Value) << c.Text;
}

TEST(CommandValues, ShortestTextsReadBackAsTheSameReal) {
  for (const Real value : {0.1f, 41.49998f, 5026.548f, 30.0f, 1e-5f, 3.4e38f, -0.25f}) {
    const std::string text = shortestText(value);
    EXPECT_EQ(std::stof(text), value) << text;
  }
  // The round trip above would also pass for a long text such as 0.100000001, so these two lines
  // hold the shortness itself.
  EXPECT_EQ(shortestText(0.1f), "0.1");
  EXPECT_EQ(shortestText(1000), "1000");
}

// The flared duct's form prints its height as Ac, the windows as As: both
// name the record's As.
TEST(CommandValues, TheHeightByEitherName) {
  for (const std::string name : {"As", "AS", "Ac", "ac"}) {
    const std::vector<std::string> pairs = {name + "=120"};
    const DesignValues v = readPairs(ProjectType::Exponential, pairs);
    EXPECT_EQ(v.Fields, (std::vector<std::pair<std::size_t, Real>>{{4, 120}})) << name;
  }
  // Both names lead to one index, so the later pair replaces the earlier and a single entry is
  // left.
  const std::vector<std::string> both = {"As=120", "Ac=130"};
  EXPECT_EQ(readPairs(ProjectType::Exponential, both).Fields,
            (std::vector<std::pair<std::size_t, Real>>{{4, 130}}));
}

TEST(CommandValues, PairsByTheFormsNamesInAnyCase) {
  const std::vector<std::string> pairs = {"vb=50", "AMAX=200", "Vb=40"};
  const DesignValues v = readPairs(ProjectType::Exponential, pairs);
  ASSERT_EQ(v.Fields.size(), 2u);
  // The later Vb counts; AMax is the form's sixth field.
  EXPECT_EQ(v.Fields[0], (std::pair<std::size_t, Real>{5, 200}));
  // The first Vb=50 leaves no entry behind: Vb stands where its last mention came, after AMax.
  EXPECT_EQ(v.Fields[1], (std::pair<std::size_t, Real>{0, 40}));

  // The commas inside the value separate sections, each a diameter and a length, and do not split
  // the pair.
  const std::vector<std::string> sections = {"sections=50:100,80:60"};
  const DesignValues fb = readPairs(ProjectType::Fb, sections);
  ASSERT_TRUE(fb.Sections);
  EXPECT_EQ(*fb.Sections, (std::vector<std::pair<Real, Real>>{{50, 100}, {80, 60}}));
}

TEST(CommandValues, PairsThatCannotBeTaken) {
  struct Case {
    ProjectType Kind;
    std::string Pair, Message;
  };
  const Case cases[] = {
      {ProjectType::Exponential, "Vb", "\"Vb\" non è NOME=VALORE"},
      {ProjectType::Exponential, "=50", "\"=50\" non è NOME=VALORE"},
      {ProjectType::Exponential, "Vb=", "Vb: manca il valore"},
      {ProjectType::Exponential, "Fb=trenta", "Fb: \"trenta\" non è un numero"},
      {ProjectType::Exponential, "Fb=30,5", "Fb: \"30,5\" non è un numero"},
      {ProjectType::MultipleDucts, "Lt=300",
       "campo sconosciuto per multiple: Lt (campi: Vb, Fb, Dt, Dm)"},
      {ProjectType::Length, "sections=50:100",
       "campo sconosciuto per length: sections (campi: Vb, Fb, Ns, Lt, DMin, DMax, EMax)"},
      {ProjectType::Fb, "sections=50:100,80", "sections: \"80\" non è diametro:lunghezza"},
      {ProjectType::Fb, "sections=50:x", "lunghezza della sezione 1: \"x\" non è un numero"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> pairs = {c.Pair};
    try {
      // Returning from this call is the failure. An exception of another type is not caught here
      // and fails the test through gtest.
      readPairs(c.Kind, pairs);
      ADD_FAILURE() << c.Pair << " taken";
    } catch (const ValueError& e) {
      // what() gives a char pointer, but Message is a std::string, so the contents are compared
      // and not the addresses.
      EXPECT_EQ(e.what(), c.Message) << c.Pair;
    }
  }
}

// The message of applying `pairs` to a fresh record, "" when taken.
std::string refusal(ProjectType kind, std::vector<std::string> pairs,
                    record::ProjectRecord* kept = nullptr) {
  record::ProjectRecord p;
  p.Pi = 3.14159274f;
  try {
    applyValues(kind, readPairs(kind, pairs), p);
  } catch (const ValueError& e) {
    return e.what();
  }
  // Reached only when the values were taken: after a refusal the caller's record is untouched.
  if (kept) *kept = p;
  return "";
}

TEST(CommandValues, RangesAsTheFormsCheckThem) {
  const std::vector<std::string> exponential = {"Vb=50", "Fb=30", "Lt=300", "As=100", "AMax=200"};
  EXPECT_EQ(refusal(ProjectType::Exponential, exponential), "");
  // A field not given keeps the value the form opens with: 0 for Vb, out
  // of its range; AMax takes Ls, 0 on a fresh start.
  EXPECT_EQ(refusal(ProjectType::Exponential, {"Fb=30", "Lt=300", "As=100", "AMax=200"}),
            "Vb: valori ammessi da 0.1 a 1000");
  EXPECT_EQ(refusal(ProjectType::Exponential, {"Vb=50", "Fb=30", "Lt=300", "As=100"}),
            "AMax: valori ammessi da 1 a 500");
  EXPECT_EQ(refusal(ProjectType::Exponential, {"Vb=50", "Fb=4.99", "Lt=300", "As=100", "AMax=200"}),
            "Fb: valori ammessi da 5 a 1000");
  // A minimum of 0 is a range too.
  EXPECT_EQ(refusal(ProjectType::RectangularSection, {"Dt=-1"}), "Dt: valori ammessi da 0 a 1000");
  EXPECT_EQ(refusal(ProjectType::RectangularSection, {"As=1000.5"}),
            "As: valori ammessi da 0 a 1000");
  EXPECT_EQ(refusal(ProjectType::RectangularSection, {}), "");
  // One round duct does not look at Lt, DMax and EMax; two sections do.
  EXPECT_EQ(refusal(ProjectType::Length, {"Vb=50", "Fb=30", "Ns=1", "DMin=50"}), "");
  EXPECT_EQ(refusal(ProjectType::Length, {"Vb=50", "Fb=30", "DMin=50", "DMax=80"}),
            "Lt: valori ammessi da 1 a 1000");
  // Lt=200 clears the check that stopped the case above, so the message moves on to DMax, one over
  // its limit.
  EXPECT_EQ(refusal(ProjectType::Length, {"Vb=50", "Fb=30", "Lt=200", "DMin=50", "DMax=501"}),
            "DMax: valori ammessi da 1 a 500");
}

TEST(CommandValues, SectionsOfTheFbTable) {
  record::ProjectRecord p;
  EXPECT_EQ(refusal(ProjectType::Fb, {"Vb=50", "sections=50:100,80:60"}, &p), "");
  // Ns was not given: the count comes from the two sections listed. They are stored from index 1,
  // so 80:60 is at 2.
  EXPECT_EQ(p.NsFb, 2);
  EXPECT_EQ(p.SecD[2], 80);
  EXPECT_EQ(p.SecL[2], 60);
  EXPECT_EQ(refusal(ProjectType::Fb, {"Vb=50", "Ns=3", "sections=50:100,80:60"}),
            "Ns: 3 sezioni, ma sections ne dà 2");
  EXPECT_EQ(refusal(ProjectType::Fb, {"Vb=50", "sections=50:100,0.5:60"}),
            "diametro della sezione 2: valori ammessi da 1 a 500");
  // One section here and sixteen from the loop make 17, one over the limit. The count taken from
  // the list is checked as Ns, so the message names Ns.
  std::string seventeen = "sections=50:10";
  for (int i = 1; i < 17; ++i) seventeen += ",50:10";
  EXPECT_EQ(refusal(ProjectType::Fb, {"Vb=50", seventeen}), "Ns: valori ammessi da 1 a 16");
}

TEST(CommandValues, CountsKeptWholeAsTheFormsStoreThem) {
  record::ProjectRecord p;
  EXPECT_EQ(refusal(ProjectType::Length,
                    {"Vb=50", "Fb=30", "Ns=1.5", "Lt=200", "DMin=40", "DMax=80"}, &p),
            "");
  // 1.5 becomes 2 and, below, 2.5 becomes 2 as well: a half goes to the even neighbour. Cutting
  // off would give 1 here, and rounding halves up would give 3 there.
  EXPECT_EQ(p.NsLen, 2);
  EXPECT_EQ(refusal(ProjectType::Fb, {"Vb=50", "Ns=2.5"}, &p), "");
  EXPECT_EQ(p.NsFb, 2);
}

}  // namespace
}  // namespace tunedport
