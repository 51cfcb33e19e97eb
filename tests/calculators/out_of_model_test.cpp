// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs outside the model of each calculator, typed as a user would: each
// is refused where it is typed (a beep, the reason on the row below the
// prompts, the same question again), or, where only the search can tell,
// the search ends with its reason on the screen and the program offers what
// it offers after its results. Nothing hangs, nothing fails, and no NaN or
// infinity reaches the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aircoil/program.hpp"
#include "hourglass/program.hpp"
#include "taperport/program.hpp"
#include "tests/calculators/keys_when_asked.hpp"
#include "tests/support/console/scenario.hpp"

namespace calculators_test {
namespace {

using namespace test_support;
using CalculatorScenario = ScenarioTest<KeysWhenAsked>;

using platform::Screen;

// How the program is left once the keys of a case are used up. AskedAgain and Offers both leave it
// waiting for a key the script lacks, the first at a question, the second at the choice after a
// search; with Ends the program returns by itself.
enum class Then { AskedAgain, Offers, Ends };

// One row of the table below, filled by position, so a new field must go at the end or be added to
// every row. Rows and columns count from 1, as on the screen.
struct Case {
  const char* What;
  void (*Program)();
  // Each \r closes one answer. The script must stop right after the answer under test: running out
  // of keys is what freezes the screen at the moment to be checked, and a further key would answer
  // the question asked again.
  std::string Keys;
  int Row, Col;  // where the reason shows
  std::string Reason;
  int Beeps;  // -1: as many as the search makes
  Then Next;
  int NextRow, NextCol;  // the cursor of the question asked again, or the offer
  // Read only for Then::Offers; the other rows leave it empty.
  std::string Offer;
};

// Builds a large whole number as typed text: digits('1', 40) is a 1 and forty zeros, 1e40, beyond
// the largest 32-bit float of about 3.4e38, while digits('3', 38) is 3e38 and still fits. A last
// of 0 adds no closing digit.
std::string digits(char first, int zeros, char last = 0) {
  std::string s(1, first);
  s += std::string(static_cast<std::size_t>(zeros), '0');
  if (last) s += last;
  return s;
}
// A number typed as 0.000...01.
std::string tiny(int zeros) {
  // The count is of the zeros after the point, so the value is ten to the minus (zeros + 1):
  // tiny(29) is 1e-30 and tiny(37) is 1e-38.
  return "0." + std::string(static_cast<std::size_t>(zeros), '0') + "1";
}

// These strings must stay above Cases. They are built at run time, in the order they are defined
// in this file, and the table copies them while it is itself being built; placed below it, they
// would be read before they exist.
const std::string NotPositive = "Il valore deve essere maggiore di zero";
const std::string TooLarge = "Valore troppo grande";
const std::string NoOptimal = "Nessun condotto ottimale con questi valori";
// Four answers that hourglass accepts, which bring it to the question on row 9. Cases about later
// questions start with them so that only the last answer typed can be at fault.
const std::string HgGroup = "35\r60\r250\r6\r";
// The limits apply to the rounded length: 2000.6 becomes 2001 and is refused.
const std::string HgLength = "Il condotto deve essere lungo da 2 a 2000 mm";
// With a duct of 500, a constant section of 499 leaves 1 mm and is refused. The search cases with
// 2000 and 1998, or 815 and 813, leave exactly 2 mm, pass this check and so reach the search.
const std::string HgFlares = "La sezione costante deve lasciare almeno 2 mm ai due coni";
const std::string HgClosing = "[Premi un tasto per uscire o R per ricominciare]";
// The same for taperport: four accepted answers, after which it asks for the angle on row 9.
const std::string TpGroup = "40\r50\r200\r5\r";
// Only the ends of the range are refused at the prompt. Angles such as 89 and 89.5 are taken, and
// it is the search that finds them too wide for the duct.
const std::string TpAngle = "Angolo ammesso: da 0° a meno di 90°";
const std::string TpLength = "Il condotto deve essere lungo da 1 a 2000 mm";

// The three entry points share one signature, so a single table can hold cases for all of them.
void (*const Hourglass)() = hourglass::run;
void (*const Taperport)() = taperport::run;
void (*const Aircoil)() = aircoil::run;

// A refusal shows on row 12 in hourglass and taperport and on row 10 in aircoil; a search reports
// on row 19, 13 or 12 in turn. The question asked again need not be the last one answered: when
// four answers together give no optimal duct, hourglass goes back to row 5 and taperport to row 6,
// and aircoil returns to the former when the wire is too thick for it.
const Case Cases[] = {
    // hourglass: the first group.
    {"Fb of 0", Hourglass, "0\r", 12, 3, NotPositive, 1, Then::AskedAgain, 5, 34, ""},
    {"negative Vb", Hourglass, "40\r-50\r", 12, 3, NotPositive, 1, Then::AskedAgain, 6, 34, ""},
    {"Dw empty", Hourglass, "40\r50\r\r", 12, 3, NotPositive, 1, Then::AskedAgain, 7, 34, ""},
    {"negative Xw", Hourglass, "40\r50\r200\r-5\r", 12, 3, NotPositive, 1, Then::AskedAgain, 8, 34,
     ""},
    {"Fb beyond 32 bits", Hourglass, digits('1', 40) + "\r", 12, 3, TooLarge, 1, Then::AskedAgain,
     5, 34, ""},
    {"no optimal duct within 100 m", Hourglass, "1\r" + digits('1', 30) + "\r100\r5\r", 12, 3,
     NoOptimal, 1, Then::AskedAgain, 5, 34, ""},
    // hourglass: the second group.
    {"Lmax of 0 in the first calculation", Hourglass, HgGroup + "0\r", 12, 3, HgLength, 1,
     Then::AskedAgain, 9, 34, ""},
    {"Lmax of 1", Hourglass, HgGroup + "1\r", 12, 3, HgLength, 1, Then::AskedAgain, 9, 34, ""},
    {"Lmax over 2000 once rounded", Hourglass, HgGroup + "2000.6\r", 12, 3, HgLength, 1,
     Then::AskedAgain, 9, 34, ""},
    {"negative Lc", Hourglass, HgGroup + "500\r-1\r", 12, 3,
     "La sezione costante non può essere negativa", 1, Then::AskedAgain, 10, 34, ""},
    {"Lc longer than the duct", Hourglass, HgGroup + "500\r501\r", 12, 3, HgFlares, 1,
     Then::AskedAgain, 10, 34, ""},
    {"flares of no length", Hourglass, HgGroup + "500\r499\r", 12, 3, HgFlares, 1, Then::AskedAgain,
     10, 34, ""},
    {"Hr of 0", Hourglass, HgGroup + "500\r200\r0\r", 12, 3, NotPositive, 1, Then::AskedAgain, 11,
     34, ""},
    // hourglass: what only the search can tell.
    {"Dmin narrowed to zero", Hourglass, "5\r0.1\r100\r5\r2000\r1998\r60\r", 19, 3,
     "Nessun risultato: il diametro minimo scende a zero", 0, Then::Offers, 22, 20, HgClosing},
    {"flares of 1 mm would need 90 degrees", Hourglass, "15\r20\r160\r12\r815\r813\r60\r", 19, 3,
     "Nessun risultato: l'angolo di apertura arriverebbe a 90 gradi", -1, Then::Offers, 22, 20,
     HgClosing},
    {"0.05 mm steps jump over the band", Hourglass, "15.8\r0.3\r122.5\r5.1\r233\r229\r60\r", 19, 3,
     "Nessun risultato: il diametro oscilla senza entrare nella tolleranza", -1, Then::Offers, 22,
     20, HgClosing},
    {"widths beyond 32 bits", Hourglass, HgGroup + "500\r200\r" + tiny(37) + "\r", 19, 3,
     "Nessun risultato: altezza rettangolare troppo piccola", 0, Then::Offers, 22, 20, HgClosing},
    {"Fb with an exponent beyond 32 bits", Hourglass, "1e40\r", 12, 3, TooLarge, 1,
     Then::AskedAgain, 5, 34, ""},

    // taperport.
    {"Fb of 0", Taperport, "0\r", 12, 3, NotPositive, 1, Then::AskedAgain, 5, 34, ""},
    {"Vb of 0", Taperport, "40\r0\r", 12, 3, NotPositive, 1, Then::AskedAgain, 6, 34, ""},
    {"negative Xw", Taperport, "40\r50\r200\r-1\r", 12, 3, NotPositive, 1, Then::AskedAgain, 8, 34,
     ""},
    {"no optimal duct in 32 bits", Taperport,
     tiny(29) + "\r50\r" + digits('3', 38) + "\r" + digits('3', 38) + "\r", 12, 3, NoOptimal, 1,
     Then::AskedAgain, 6, 34, ""},
    {"negative angle", Taperport, TpGroup + "-1\r", 12, 3, TpAngle, 1, Then::AskedAgain, 9, 34, ""},
    {"angle of 90 degrees", Taperport, TpGroup + "90\r", 12, 3, TpAngle, 1, Then::AskedAgain, 9, 34,
     ""},
    {"Lmax of 0", Taperport, TpGroup + "2\r0\r", 12, 3, TpLength, 1, Then::AskedAgain, 10, 28, ""},
    {"Lmax without a whole millimetre", Taperport, TpGroup + "2\r0.5\r", 12, 3, TpLength, 1,
     Then::AskedAgain, 10, 28, ""},
    {"Lmax over 2000", Taperport, TpGroup + "2\r2001\r", 12, 3, TpLength, 1, Then::AskedAgain, 10,
     28, ""},
    {"Hr of 0", Taperport, TpGroup + "2\r300\r0\r", 12, 3, NotPositive, 1, Then::AskedAgain, 11, 28,
     ""},
    {"Dmin narrowed to zero", Taperport, "31.7\r1.5\r124.4\r11.4\r24.5\r153\r50\r", 13, 3,
     "Nessun risultato: il diametro minimo scende a zero", 0, Then::Offers, 21, 50, "[Q] for exit"},
    {"an angle so wide that no narrow end tunes", Taperport, TpGroup + "89\r300\r50\r", 13, 3,
     "Nessun risultato: angolo di apertura troppo grande per questo condotto", 0, Then::Offers, 21,
     50, "[Q] for exit"},
    {"Lmax with an exponent beyond 32 bits", Taperport, TpGroup + "2\r-1E39\r", 12, 3, TooLarge, 1,
     Then::AskedAgain, 10, 28, ""},
    {"the cone would open to 90 degrees", Taperport, "50\r300\r600\r15\r89.5\r1\r50\r", 13, 3,
     "Nessun risultato: l'angolo di apertura arriverebbe a 90 gradi", 0, Then::Offers, 22, 50,
     "[R] for new "},
    {"0.05 mm steps jump over the band", Taperport, "13.1\r84\r66.1\r7.3\r39\r39\r50\r", 13, 3,
     "Nessun risultato: il diametro oscilla senza entrare nella tolleranza", 0, Then::Offers, 21,
     50, "[Q] for exit"},

    // aircoil: 0 is its own rule (see its scenarios); these are the rest.
    {"Ds beyond 32 bits", Aircoil, digits('1', 40) + "\r", 10, 3, TooLarge, 1, Then::AskedAgain, 5,
     39, ""},
    {"wire thicker than the former is high: the former asked again", Aircoil, "4\r3\r40\r", 10, 3,
     "Il supporto è più corto del diametro del filo", 1, Then::AskedAgain, 6, 39, ""},
    {"more than 3000 turns", Aircoil, "4\r3\r1\r1000\r", 12, 10,
     "Nessuna soluzione: la bobina richiede più di 3000 spire", 0, Then::Ends, 0, 0, ""},
    {"less than half a turn", Aircoil, "4\r3\r1\r0.000001\r", 12, 10,
     "Nessuna soluzione: la bobina richiede meno di mezza spira", 0, Then::Ends, 0, 0, ""},
    {"a negative inductance", Aircoil, "4\r3\r1\r-5\r", 12, 10,
     "Nessuna soluzione: la bobina richiede meno di mezza spira", 0, Then::Ends, 0, 0, ""},
    {"inductance beyond 32 bits", Aircoil, "4\r3\r1\r" + digits('1', 36) + "\r", 12, 10,
     "Nessuna soluzione: induttanza troppo grande", 0, Then::Ends, 0, 0, ""},
    {"a wire too thin to hold a number", Aircoil, "4\r3\r1e-45\r1\r", 12, 10,
     "Nessuna soluzione: filo troppo sottile per questo supporto", 0, Then::Ends, 0, 0, ""},
};

// Adds nothing to its base but a name for the suite. The console underneath gives a running search
// no keys, so the whole script goes to the questions.
class OutOfModel : public CalculatorScenario {};

// The checks made here are EXPECT ones, so a failing case does not keep the rest of the table from
// running, and the trace tells which case failed.
TEST_F(OutOfModel, RefusedWhereTypedOrReportedByTheSearch) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.What);
    // Without a new console and a blank screen, the beeps and texts of the case before would count
    // for this one.
    fresh();
    Console.keys(c.Keys);
    const bool ended = run(c.Program);
    // Running out of keys is the expected outcome for two of the three endings; only Then::Ends
    // wants the program to have returned.
    EXPECT_EQ(ended, c.Next == Then::Ends);
    expectText(c.Row, c.Col, c.Reason);
    // The hourglass search beeps on its passes, so where it makes some before giving up, the
    // number depends on how the search goes and is left unchecked.
    if (c.Beeps >= 0) {
      EXPECT_EQ(beeps(), c.Beeps);
    }
    switch (c.Next) {
      case Then::AskedAgain:
        expectAskedAt(c.NextRow, c.NextCol);
        // Starts at the cursor: for column 34 it covers 46 cells, columns 34 to 79.
        EXPECT_TRUE(blank(c.NextRow, c.NextCol, 80 - c.NextCol)) << "the refused answer is wiped";
        break;
      case Then::Offers:
        expectText(c.NextRow, c.NextCol, c.Offer);
        // A search that gives up must also take its progress lines away. The labels are looked for
        // on the whole screen, so one left on an unexpected row is found too.
        for (const char* progress : {"Facc =", "Er =", "Lequiv =", "Errore =", "Angolo ="})
          EXPECT_EQ(platform::screenDump().find(progress), std::string::npos) << progress;
        break;
      case Then::Ends:
        // Returning is not enough: the program must also have told the console how it ends,
        // leaving the screen with its reason in place.
        EXPECT_EQ(Console.Ended, platform::EndMode::LeaveScreen);
        break;
    }
    // Looks at the final screen only. The search for text minds the case of letters, hence the
    // several spellings.
    const std::string dump = platform::screenDump();
    for (const char* bad : {"NaN", "nan", "INF", "inf"})
      EXPECT_EQ(dump.find(bad), std::string::npos);
  }
}

// A result too wide for its place hides only itself, marked with the "%"
// of a value that does not fit; every other result stays, and the program
// goes on as after any result.
TEST_F(OutOfModel, AValueTooWideHidesOnlyItself) {
  // Hides the outer Case inside this test. It holds a list of texts because the results that stay
  // must be checked along with the one that does not fit.
  struct Case {
    const char* What;
    void (*Program)();
    std::string Keys;
    // Compared with their blanks, so the padding after a "%" is checked as well as the sign
    // itself.
    std::vector<Text> Shown;
    int NextRow, NextCol;  // the cursor of the next question, or of the offer
  };
  // A height of 0.001 prints as 0.0 and makes the widths too large for their fields, while the
  // frequency beside them still shows. With 1e-13 as the second answer only the optimal length is
  // lost: the diameter stays at 140.99 in hourglass and 99.58 in taperport.
  const Case cases[] = {
      {"hourglass: widths too wide",
       Hourglass,
       HgGroup + "500\r200\r0.001\r",
       {{5, 40, "Freq  calcolata    =   35.17 Hz "},
        {11, 40, "Rapp aree(opt/min) =    1.13    "},
        {17, 20, "Dimensioni condotto rettangolare"},
        {19, 3, "Dimensione minore   = %      mm X     0.0 mm "},
        {20, 3, "Dimensione maggiore = %      mm X     0.0 mm "},
        {22, 20, HgClosing}},
       0,
       0},
      {"hourglass: an optimal duct too wide",
       Hourglass,
       "35\r60\r1e17\r6\r",
       {{14, 3, "Diam ottimale mm %      "}, {15, 3, "Lung ottimale mm %      "}},
       9,
       34},
      {"hourglass: an optimal length too wide",
       Hourglass,
       "35\r1e-13\r250\r6\r",
       {{14, 3, "Diam ottimale mm  140.99"}, {15, 3, "Lung ottimale mm %      "}},
       9,
       34},
      {"taperport: widths too wide",
       Taperport,
       TpGroup + "0\r300\r0.001\r",
       {{13, 3, "Diametro minimo     =  107.84 mm "},
        {15, 3, "Frequenza calcolata =   39.97 Hz "},
        {13, 40, "Lato minimo = %       mm"},
        {13, 64, " X   0.0 "},
        {14, 40, "Lato max    = %       mm"},
        {16, 40, "Lung equiv a diamax =  379."},
        {21, 50, "[Q] for exit"}},
       0,
       0},
      {"taperport: an optimal length too wide",
       Taperport,
       "40\r1e-13\r200\r5\r",
       {{7, 46, "Lunghezza = mm %      "}, {8, 46, "Diametro  = mm   99.58"}},
       9,
       34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    fresh();
    Console.keys(c.Keys);
    // False for every case: a value that does not fit must not end the program, which goes on to
    // its next question or its offer.
    EXPECT_FALSE(run(c.Program));
    for (const Text& t : c.Shown) expectText(t.Row, t.Col, t.Shown);
    // A row of 0 means the program stopped at its offer, whose text is already among those shown.
    if (c.NextRow > 0) expectAskedAt(c.NextRow, c.NextCol);
    // No reason for a refusal, no line of "Risultato troppo grande".
    EXPECT_TRUE(blank(12, 1, 80)) << platform::screenDump();
    // Searches for the words shared by "Risultato troppo grande" and "Valore troppo grande", so
    // neither message may appear on any row.
    EXPECT_EQ(platform::screenDump().find("troppo grande"), std::string::npos);
  }
}

// A refused answer's reason goes once a value is taken.
TEST_F(OutOfModel, TheReasonGoesWithTheNextValueTaken) {
  // The 0 is refused and puts its reason on row 12; the 40 then answers the same question and
  // moves the program on to row 6.
  Console.keys("0\r40\r");
  EXPECT_FALSE(run(hourglass::run));
  EXPECT_TRUE(blank(12, 1, 80));
  expectAskedAt(6, 34);
}

}  // namespace
}  // namespace calculators_test
