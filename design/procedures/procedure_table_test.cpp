// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/procedure_table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/real.hpp"
#include "record/project.hpp"

namespace design {
namespace {

using record::ProjectRecord;
using record::ProjectType;

// A record as after start-up: the program's pi, the form's first values.
ProjectRecord fresh() {
  ProjectRecord p;
  // Narrowed to Real as the record stores it; no default from the record is relied on for pi.
  p.Pi = common::toReal(4 * std::atan(1.0));
  return p;
}

TEST(ProcedureTable, OneEntryPerTypeFoundByTypeAndByName) {
  ASSERT_EQ(procedures().size(), 5u);
  // The numbering starts at 1 and follows the table order, so moving an entry without its
  // ProjectType value fails here.
  int type = 1;
  for (const Procedure& p : procedures()) {
    EXPECT_EQ(static_cast<int>(p.Type), type);
    // Addresses are compared, not contents: both lookups must return the table's own entry, and
    // procedures() must give the same storage on every call.
    EXPECT_EQ(procedureOf(type), &p);
    EXPECT_EQ(procedureNamed(p.CommandName), &p);
    ++type;
  }
  // 0 and 6 lie just outside the range 1 to 5; 0 is also the type of a record that holds no
  // computed design, so it must find nothing.
  EXPECT_EQ(procedureOf(0), nullptr);
  EXPECT_EQ(procedureOf(6), nullptr);
  EXPECT_EQ(procedureNamed("EXPONENTIAL"), procedureOf(ProjectType::Exponential));
  EXPECT_EQ(procedureNamed("hourglass"), nullptr);
  EXPECT_EQ(procedureOf(ProjectType::Fb)->Title, "SEZIONI MULTIPLE");
  EXPECT_EQ(procedureOf(ProjectType::Fb)->FormTitle, "CALCOLO Fb");
}

TEST(ProcedureTable, AFieldIsNamedAsTheFormOrTheWindowPrintsIt) {
  // The field is taken by its position in the form, so reordering ExponentialForm means changing
  // these indexes too.
  const FormField& height = ExponentialForm[4];
  for (const char* name : {"As", "AS", "as", "Ac", "AC"})
    EXPECT_TRUE(namesField(height, name)) << name;
  // "A" is shorter than the names that match and "Acc" longer, so a match on a prefix, either way
  // round, would fail here.
  for (const char* name : {"A", "Acc", "mm", "Lc"}) EXPECT_FALSE(namesField(height, name)) << name;
  EXPECT_TRUE(namesField(ExponentialForm[5], "amax"));
  EXPECT_TRUE(namesField(LengthForm[4], "DMin"));
}

TEST(ProcedureTable, TheFormsOpenAndKeepTheirValues) {
  ProjectRecord p = fresh();
  p.Ls = 120;
  p.DtComp = 80;
  procedureOf(ProjectType::Exponential)->Open(p);
  EXPECT_EQ(p.AMax, 120);
  EXPECT_EQ(p.AMin, 1);
  procedureOf(ProjectType::RectangularSection)->Open(p);
  EXPECT_EQ(p.Dt, 80);
  // A value that is neither 0 nor the companion's 80, so that an overwrite by the next Open would
  // show.
  p.Dt = 50;
  procedureOf(ProjectType::MultipleDucts)->Open(p);
  EXPECT_EQ(p.Dt, 50);  // only a 0 takes the companion's duct

  // Counts are kept whole, a half to the even one.
  p.NsFb = 2.5f;
  // The two halves together pin the rule: rounding halves up would make 2.5 a 3, and cutting off
  // would make 1.5 a 1.
  p.NsLen = 1.5f;
  procedureOf(ProjectType::Fb)->Keep(p);
  procedureOf(ProjectType::Length)->Keep(p);
  EXPECT_EQ(p.NsFb, 2);
  EXPECT_EQ(p.NsLen, 2);
}

TEST(ProcedureTable, ARunMarksWhatItMadeAndSaysWhyNot) {
  struct Case {
    ProjectType Type;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*Values)(ProjectRecord&);
    RunEnd End;
    std::string Message;
  };
  const std::vector<Case> cases = {
      {ProjectType::Fb, [](ProjectRecord& p) { p.Vb = 50; }, RunEnd::Refused,
       "Dati immessi errati !"},
      {ProjectType::Fb,
       [](ProjectRecord& p) {
         p.Vb = 50;
         p.SecD[1] = 50;
         p.SecL[1] = 100;
       },
       RunEnd::Made, ""},
      {ProjectType::Length,
       [](ProjectRecord& p) { p.Vb = 50, p.Fb = 30, p.Lt = 10, p.DMin = 50, p.DMax = 100; },
       RunEnd::Impossible, "accordo impossibile: condotto troppo corto"},
      {ProjectType::Exponential,
       [](ProjectRecord& p) {
         // Lt - Lc is 300 - 299 = 1 mm, below the 2 mm the message asks for.
         p.Vb = 50, p.Fb = 30, p.Lt = 300, p.Lc = 299, p.As = 100, p.AMax = 200;
       },
       RunEnd::Refused, "Dati immessi errati: Lt - Lc minore di 2 mm"},
      {ProjectType::RectangularSection, [](ProjectRecord& p) { p.Dt = -1; }, RunEnd::Refused,
       "Dati immessi errati !"},
      {ProjectType::MultipleDucts,
       [](ProjectRecord& p) { p.Vb = 50, p.Fb = 35, p.Dt = 100, p.Dm = 50; }, RunEnd::Made, ""},
  };
  for (const Case& c : cases) {
    ProjectRecord p = fresh();
    // A type set beforehand shows both outcomes: a run that makes a design must replace it, one
    // that fails must leave it at 2.
    p.ProjectType = 2;
    c.Values(p);
    // The empty watch leaves all three functions unset; calling an unset std::function throws, so
    // a run has to test each one first.
    const RunOutcome out = procedureOf(c.Type)->Run(p, {});
    EXPECT_EQ(out.End, c.End) << static_cast<int>(c.Type);
    EXPECT_EQ(out.Message, c.Message) << static_cast<int>(c.Type);
    const bool made = c.End == RunEnd::Made;
    EXPECT_EQ(p.ProjectType, made ? static_cast<int>(c.Type) : 2) << static_cast<int>(c.Type);
    EXPECT_EQ(p.ProjectPresent, made ? 1 : 0) << static_cast<int>(c.Type);
  }
}

TEST(ProcedureTable, ASearchIsWatchedStepByStepAndStopsWhenAsked) {
  // The length search of seven steps, stopped after the third.
  ProjectRecord p = fresh();
  p.Vb = 30, p.Fb = 30, p.Lt = 300, p.DMin = 50, p.DMax = 100, p.EMax = 0.5f;
  int began = 0, shown = 0;
  std::vector<Real> steps;
  const SearchWatch watch = {[&](int lines) {
                               ++began;
                               EXPECT_EQ(lines, 6);
                             },
                             [&](std::span<const ProgressLine> lines) {
                               ++shown;
                               // ASSERT returns from this lambda only, which keeps the indexing
                               // below within the span; the run itself goes on.
                               ASSERT_EQ(lines.size(), 6u);
                               steps.push_back(lines[0].Value);
                               EXPECT_EQ(lines[3].Picture, "Lunghezza 1:####.##");
                               EXPECT_EQ(lines[3].Value, p.SecL[1]);  // the record holds the step
                             },
                             [&] { return shown == 3; }};
  const RunOutcome out = procedureOf(ProjectType::Length)->Run(p, watch);
  // The third Show raises the count to 3, and the StopRequested that follows it returns true, so
  // no fourth step is recorded.
  EXPECT_EQ(out.End, RunEnd::Stopped);
  EXPECT_EQ(began, 1);
  EXPECT_EQ(steps, (std::vector<Real>{1, 2, 3}));
  EXPECT_EQ(p.SecL[1], 74);
  // Stopping keeps the third step's length in the record but does not mark it as computed: the
  // type stays 0.
  EXPECT_EQ(p.ProjectType, 0);
}

}  // namespace
}  // namespace design
