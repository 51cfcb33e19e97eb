// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the user types them into the forms of the five design
// procedures and the section table: a decimal comma, a value outside its
// range and what the status line says about it, and values of a project
// file too wide for their fields.

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "design/screens/procedure_screens.hpp"
#include "design/screens/procedure_test.hpp"
#include "record/project.hpp"
#include "tests/support/console/scenario.hpp"

namespace design {
namespace {

using common::Real;
using record::ProjectRecord;
using test_support::textAt;

constexpr int Left = 10;

// A procedure's form: where it opens and how long its labels are.
struct Form {
  const char* Name;
  void (*Procedure)();
  int Top;
  int LabelLength;
  int Fields;
};
const Form MultipleDucts{"condotti multipli", multipleDucts, 5, 40, 4};
const Form Rectangular{"sezione rettangolare", rectangularSection, 5, 38, 3};
const Form Fb{"calcolo Fb", computeFb, 5, 41, 2};
const Form Length{"calcolo lunghezza", computeLength, 5, 41, 7};
const Form Exponential{"condotto esponenziale", exponentialDuct, 3, 41, 8};

int fieldRow(const Form& f, int i) {
  return f.Top + 2 * i + 2;
}
int fieldCol(const Form& f) {
  return Left + f.LabelLength + 2;
}

// Section 1's diameter cell in the table of "calcolo Fb...".
constexpr int TableRow = 4, DiameterCol = Left + 49;

class NumericEntryTest : public ProcedureTest<> {
 protected:
  // Moves down to field i, then types the text from empty.
  void typeInto(int i, const std::string& text) {
    for (int k = 0; k < i; ++k) Console.key(dos::Down);
    Console.key(dos::CtrlHome).keys(text);
  }
  // Every value of the forms inside its range.
  static void valuesInRange() {
    ProjectRecord& p = Project;
    p.Vb = 50;
    p.Fb = 30;
    p.Dt = 100;
    p.Dm = 50;
    p.Ls = 80;
    p.As = 100;
    p.NsFb = 1;
    p.NsLen = 2;
    p.Lt = 300;
    p.Lc = 1;
    p.DMin = 50;
    p.DMax = 100;
    p.AMax = 200;
    p.SPan = 10;
    p.EMax = 1;
  }
  // The cells of field i of a form.
  static std::string field(const Form& f, int i) { return textAt(fieldRow(f, i), fieldCol(f), 7); }
};

// "12,5" is 12.5 in every form and in the section table; the comma shows
// as the point it stands for.
TEST_F(NumericEntryTest, ACommaIsTheDecimalPointEverywhere) {
  struct Value {
    Real ProjectRecord::*Field;
    Real Expected;
  };
  struct Case {
    const Form& F;
    std::vector<std::string> Typed;
    std::vector<Value> Values;
  };
  const Case cases[] = {
      {MultipleDucts,
       {"50,5", "30,25", "100,5", "50,75"},
       {{&ProjectRecord::Vb, 50.5f},
        {&ProjectRecord::Fb, 30.25f},
        {&ProjectRecord::Dt, 100.5f},
        {&ProjectRecord::Dm, 50.75f}}},
      {Rectangular,
       {"100,5", "80,5", "0"},
       {{&ProjectRecord::Dt, 100.5f}, {&ProjectRecord::Ls, 80.5f}}},
      {Length,
       {"50,5", "30,5", "1", "300", "50,5", "100", "1,5"},
       {{&ProjectRecord::Vb, 50.5f},
        {&ProjectRecord::Fb, 30.5f},
        {&ProjectRecord::DMin, 50.5f},
        {&ProjectRecord::EMax, 1.5f}}},
      {Exponential,
       {"50,5", "30,5", "300", "1", "100,5", "200", "10", "1,5"},
       {{&ProjectRecord::Vb, 50.5f},
        {&ProjectRecord::Fb, 30.5f},
        {&ProjectRecord::As, 100.5f},
        {&ProjectRecord::EMax, 1.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.F.Name);
    fresh();
    typeForm(c.Typed, 5);
    EXPECT_FALSE(toMenu(c.F.Procedure));  // at its result screen
    for (const Value& v : c.Values) EXPECT_EQ(Project.*v.Field, v.Expected);
    EXPECT_EQ(beeps(), 0);
  }

  const auto table = [this] {
    fresh();
    typeForm({"50,5", "1"});
    Console.key(dos::CtrlHome).keys("50,5").key(dos::Tab).key(dos::CtrlHome).keys("100,25");
  };
  table();
  EXPECT_FALSE(toMenu(computeFb));
  EXPECT_EQ(textAt(TableRow, DiameterCol, 15), "  50.50/100.25 ");  // while edited
  table();
  Console.keys("\r");
  EXPECT_FALSE(toMenu(computeFb));  // at its result screen
  EXPECT_EQ(Project.Vb, 50.5f);
  EXPECT_EQ(Project.SecD[1], 50.5f);
  EXPECT_EQ(Project.SecL[1], 100.25f);
  EXPECT_EQ(beeps(), 0);
}

// A value refused for its range says why on the status line, until the
// next key, which goes into the field as always.
TEST_F(NumericEntryTest, ARefusedValueShowsTheRangeOfItsField) {
  struct Case {
    const Form& F;
    int Field;
    std::string Typed;
    std::string Message;
  };
  const Case cases[] = {
      {MultipleDucts, 0, "2000", "valori ammessi da .1 a 1000"},
      {MultipleDucts, 3, "0", "valori ammessi da 1 a 1000"},
      // 0 is a value to calculate there; the minus sign cannot be typed.
      {Rectangular, 1, "1001", "valori ammessi da 0 a 1000"},
      {Fb, 1, "17", "valori ammessi da 1 a 16"},
      {Length, 2, "3", "valori ammessi da 1 a 2"},
      {Length, 6, "0,05", "valori ammessi da .1 a 100"},
      {Exponential, 1, "4,5", "valori ammessi da 5 a 1000"},
      {Exponential, 4, "501", "valori ammessi da 1 a 500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.F.Name) + " " + c.Message);
    fresh();
    valuesInRange();
    typeInto(c.Field, "");
    EXPECT_FALSE(toMenu(c.F.Procedure));
    const std::string hints = textAt(25, 1, 80);

    fresh();
    valuesInRange();
    typeInto(c.Field, c.Typed + "\r");
    EXPECT_FALSE(toMenu(c.F.Procedure));
    EXPECT_EQ(textAt(25, 1, 80), c.Message + std::string(80 - c.Message.size(), ' '))
        << test_support::dump();
    EXPECT_EQ(attr(25, 1), tk::textAttr(23, 0));
    EXPECT_EQ(beeps(), 1);
    expectAskedAt(fieldRow(c.F, c.Field), fieldCol(c.F) + static_cast<int>(c.Typed.size()));

    fresh();
    valuesInRange();
    typeInto(c.Field, c.Typed + "\r");
    Console.key(dos::CtrlHome).keys("1");
    EXPECT_FALSE(toMenu(c.F.Procedure));
    EXPECT_EQ(textAt(25, 1, 80), hints);
    EXPECT_EQ(field(c.F, c.Field), "1      ");
  }

  // The section table's cells, whose hints come back the same way.
  fresh();
  typeForm({"50", "1"});
  EXPECT_FALSE(toMenu(computeFb));
  const std::string tableHints = textAt(25, 1, 80);
  fresh();
  typeForm({"50", "1"});
  Console.key(dos::CtrlHome).keys("501\r");
  EXPECT_FALSE(toMenu(computeFb));
  EXPECT_EQ(textAt(25, 1, 26), "valori ammessi da 1 a 500 ");
  Console.key(dos::CtrlHome);
  EXPECT_FALSE(toMenu(computeFb));
  EXPECT_EQ(textAt(25, 1, 80), tableHints);
}

// A project file may hold any 32-bit value: one too wide for a field shows
// inside the field's seven cells in exponent form, the frame untouched;
// left as it is and out of the field's range, Enter goes to it and says
// the range.
TEST_F(NumericEntryTest, FileValuesTooWideStayInsideTheirFields) {
  struct Case {
    const Form& F;
    Real ProjectRecord::*Field;
    int Index;
    Real Value;
    std::string Shown;
    std::string Message;
  };
  const Case cases[] = {
      {MultipleDucts, &ProjectRecord::Dm, 3, FLT_MAX, " %3E+38", "valori ammessi da 1 a 1000"},
      {Rectangular, &ProjectRecord::Ls, 1, 1e30f, " %1E+30", "valori ammessi da 0 a 1000"},
      // Field 0 is edited at once: it shows the text it opens with.
      {Fb, &ProjectRecord::Vb, 0, FLT_MAX, "%3E+38 ", "valori ammessi da .1 a 1000"},
      {Length, &ProjectRecord::DMin, 4, -1e30f, "%-1E+30", "valori ammessi da 1 a 500"},
      {Exponential, &ProjectRecord::Fb, 1, 12345678, " %1E+07", "valori ammessi da 5 a 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.F.Name);
    fresh();
    valuesInRange();
    Project.*c.Field = c.Value;
    EXPECT_FALSE(toMenu(c.F.Procedure));
    for (int i = 0; i < c.F.Fields; ++i) {
      const int row = fieldRow(c.F, i);
      // The window's right frame, after the field and one blank.
      EXPECT_EQ(textAt(row, fieldCol(c.F) + 7, 2), " │") << test_support::dump();
      EXPECT_TRUE(test_support::blank(row, fieldCol(c.F) + 10, 80 - fieldCol(c.F) - 9));
    }
    EXPECT_EQ(field(c.F, c.Index), c.Shown) << test_support::dump();

    fresh();
    valuesInRange();
    Project.*c.Field = c.Value;
    Console.keys("\r");
    EXPECT_FALSE(toMenu(c.F.Procedure));
    EXPECT_EQ(textAt(25, 1, 40).substr(0, c.Message.size()), c.Message) << test_support::dump();
    EXPECT_EQ(Screen.CursorRow, fieldRow(c.F, c.Index));
    EXPECT_EQ(Project.*c.Field, c.Value);  // nothing stored yet
  }

  // The section table's cells the same.
  Project.SecD[1] = 1e30f;
  Project.SecL[1] = -FLT_MAX;
  typeForm({"50", "1"});
  EXPECT_FALSE(toMenu(computeFb));
  EXPECT_EQ(textAt(TableRow, DiameterCol, 17), "%1E+30 /%-3E+38 │") << test_support::dump();
}

}  // namespace
}  // namespace design
