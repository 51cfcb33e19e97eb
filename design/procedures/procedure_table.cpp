// SPDX-License-Identifier: GPL-3.0-or-later
// The five procedures: what each does between its form and its result
// windows, in the order the steps come, and the lines those windows show.

#include "design/procedures/procedure_table.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "common/numbered_error.hpp"
#include "design/procedures/as_built.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/fb_duct.hpp"
#include "design/procedures/length_duct.hpp"
#include "design/procedures/multiple_ducts.hpp"
#include "design/procedures/rectangular_section.hpp"
#include "model/tuning.hpp"
#include "platform/language.hpp"

namespace design {

using record::ProjectRecord;
using record::ProjectType;

RunOutcome impossible(const char* reason) {
  return {RunEnd::Impossible, std::string(NoTuning) + reason,
          platform::tr(NoTuning.data()) + platform::tr(reason)};
}

RunOutcome refused(const char* message) {
  return {RunEnd::Refused, message, platform::tr(message)};
}

namespace {

constexpr const char* FlaresTooShort = N_("Dati immessi errati: Lt - Lc minore di 2 mm");

double circleArea(double d, double pi) {
  return pi * d * d / 4;
}

void begin(const SearchWatch& watch, int lines) {
  if (watch.Begin) watch.Begin(lines);
}
void show(const SearchWatch& watch, std::span<const ProgressLine> lines) {
  if (watch.Show) watch.Show(lines);
}
bool stopRequested(const SearchWatch& watch) {
  return watch.StopRequested && watch.StopRequested();
}

void nothingToOpen(ProjectRecord&) {}
void nothingToKeep(ProjectRecord&) {}

// The Dt of the companion's duct where the record has none.
void openWithCompanionDuct(ProjectRecord& p) {
  if (p.Dt == 0) p.Dt = p.DtComp;
}

// ---- "calcolo Fb...": the tuning of up to 16 round sections in a chain.

// The sections as a count of rows. The form keeps it whole; a project file
// may hold anything, and no more rows are shown than the windows hold.
int fbRows(const ProjectRecord& p) {
  return std::clamp(common::roundCount(p.NsFb), 0, MostFbSections);
}

void keepFb(ProjectRecord& p) {
  // A count typed with decimals is kept whole, so that the table, the
  // check, the result and the file all count the same rows.
  p.NsFb = static_cast<Real>(common::roundCount(p.NsFb));
}

RunOutcome runFb(ProjectRecord& p, const SearchWatch&) {
  if (firstEmptySection(fbRows(p), p.SecD, p.SecL) != 0) return refused(WrongData.data());
  p.Fcal = model::chainTuning(p.Vb, p.NsFb, p.SecD, p.SecL, p.SecF);
  return {};
}

ShownResults fbShown(const ProjectRecord& p, bool) {
  return {fbResultLines(p, fbRows(p)), {}, {}};
}

DuctFigures fbFigures(const ProjectRecord& p, bool) {
  DuctFigures d{p.Fcal, {}, {}, {}, 1, 0};
  const int n = std::clamp(common::roundCount(p.NsFb), 0, record::SectionRows);
  if (n < 1) return d;
  double smallest = 0;
  std::vector<model::Section> built;
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // A section of no diameter is a table not filled in.
    if (p.SecD[k] <= 0) return d;
    const double area = circleArea(p.SecD[k], p.Pi);
    smallest = i == 1 ? area : std::min(smallest, area);
    built.push_back({p.SecD[k], p.SecL[k]});
  }
  d.Section = smallest;
  d.Built = std::move(built);
  d.Changed = d.Built.size() - 1;  // the last row
  return d;
}

// ---- "calcolo lunghezza...": one round duct, or a narrow and a wide
// section of a given total length.

void keepLength(ProjectRecord& p) {
  // 1.5 is two sections, 1.4 one.
  p.NsLen = static_cast<Real>(common::roundCount(p.NsLen));
}

LengthInput lengthInput(const ProjectRecord& p) {
  return {p.Vb, p.Fb, p.Lt, p.DMin, p.DMax, p.EMax};
}

// The two sections tried last, narrow first.
void keepTwoSections(ProjectRecord& p, Real l1, Real l2, Real fcal) {
  p.SecD[1] = p.DMin;
  p.SecD[2] = p.DMax;
  p.SecL[1] = l1;
  p.SecL[2] = l2;
  p.Fcal = fcal;
}

RunOutcome runLength(ProjectRecord& p, const SearchWatch& watch) {
  const LengthInput in = lengthInput(p);
  if (p.NsLen == 1) {
    const SingleLength s = singleSectionLength(in);
    p.SecL[1] = s.L1;
    p.Fcal = s.Fcal;
    p.Ecal = s.Ecal;
    return {};
  }
  // The two ends of the split, each left in the record as it was tried.
  const Feasibility f = checkFeasibility(in);
  keepTwoSections(p, f.L1, f.L2, f.Fcal);
  if (f.Check == LengthCheck::TooShort) return impossible(N_(": condotto troppo corto"));
  if (f.Check == LengthCheck::TooLong) return impossible(N_(": condotto troppo lungo"));

  constexpr int ProgressLines = 6;
  begin(watch, ProgressLines);
  LengthSearch search(in);
  LengthStatus status;
  do {
    const LengthStep& s = search.evaluate();
    keepTwoSections(p, s.L1, s.L2, s.Fcal);
    p.Ecal = s.Ecal;
    const std::array<ProgressLine, ProgressLines> lines = {{
        {"Passo .....:####", static_cast<Real>(s.Step), false, N_("Passo .....:")},
        {"Frequenza..:####.##", s.Fcal, true, N_("Frequenza..:")},
        {"Incremento.:####.##", s.Increment, false, N_("Incremento.:")},
        {"Lunghezza 1:####.##", s.L1, true, N_("Lunghezza 1:")},
        {"Lunghezza 2:####.##", s.L2, true, N_("Lunghezza 2:")},
        {"Errore  [%]:####.##", s.Ecal, false, N_("Errore  [%]:")},
    }};
    show(watch, lines);
    if (stopRequested(watch)) return {RunEnd::Stopped, "", ""};
  } while ((status = search.advance()) == LengthStatus::Running);
  if (status == LengthStatus::Unreachable)
    return impossible(N_(": errore massimo non raggiungibile"));
  return {};
}

ShownResults lengthShown(const ProjectRecord& p, bool computedHere) {
  const int rows = std::clamp(common::roundCount(p.NsLen), 0, 2);
  // The second length as the calculation left it, or as it follows from
  // the total and the first, which the project file holds.
  const Real second = computedHere ? p.SecL[2] : common::toReal(double(p.Lt) - double(p.SecL[1]));
  return {lengthResultLines(p, rows, second), {}, {}};
}

DuctFigures lengthFigures(const ProjectRecord& p, bool computedHere) {
  const bool one = common::roundCount(p.NsLen) == 1;
  DuctFigures d{p.Fcal, p.Fb, {}, {}, 1, 0};
  if (p.DMin <= 0) return d;
  d.Section = circleArea(p.DMin, p.Pi);
  // Narrow first, as the search builds it; the second length as the
  // result window shows it.
  d.Built.push_back({p.DMin, p.SecL[1]});
  if (!one) {
    if (p.DMax <= 0) return {p.Fcal, p.Fb, d.Section, {}, 1, 0};
    const double second = computedHere ? double(p.SecL[2]) : double(p.Lt) - double(p.SecL[1]);
    d.Built.push_back({p.DMax, second});
  }
  d.Changed = d.Built.size() - 1;
  return d;
}

// ---- "condotto esponenziale...": the flared duct and its panels.

void openExponential(ProjectRecord& p) {
  if (p.AMax == 0) p.AMax = p.Ls;
  if (p.AMin == 0) p.AMin = 1;
}

RunOutcome runExponential(ProjectRecord& p, const SearchWatch& watch) {
  if (!flaresLongEnough(p.Lt, p.Lc)) return refused(FlaresTooShort);
  if (const std::optional<ExponentialEnd> end = prepareExponential(p))
    return impossible(impossibleReason(*end).data());
  constexpr int ProgressLines = 5;
  begin(watch, ProgressLines);
  const ExponentialWatch steps = {
      [&](const ExponentialProgress& s) {
        const std::array<ProgressLine, ProgressLines> lines = {{
            {"Passo .....:####", Real(s.Step), false, N_("Passo .....:")},
            {"Frequenza..:####.##", s.Fcal, true, N_("Frequenza..:")},
            {"Incremento.:####.##", s.Increment, false, N_("Incremento.:")},
            {"Larg. min..:####.##", s.AMin, true, N_("Larg. min..:")},
            {"Errore  [%]:####.##", s.Ecal, false, N_("Errore  [%]:")},
        }};
        show(watch, lines);
      },
      [&] { return stopRequested(watch); }};
  const ExponentialOutcome out = searchExponential(p, steps);
  if (out.End == ExponentialEnd::Stopped) return {RunEnd::Stopped, "", ""};
  if (out.End != ExponentialEnd::Tuned) return impossible(impossibleReason(out.End).data());
  panelTable(p);
  return {};
}

ShownResults exponentialShown(const ProjectRecord& p, bool) {
  ShownResults s{exponentialResultLines(p), panelHeading(p), {}};
  const int rows = std::clamp(int{p.NPan}, 0, record::PanelRows);
  s.Panels.reserve(static_cast<std::size_t>(rows));
  for (int i = 1; i <= rows; ++i) s.Panels.push_back(panelRow(p, i));
  return s;
}

DuctFigures exponentialFigures(const ProjectRecord& p, bool) {
  DuctFigures d{p.Fcal, p.Fb, {}, {}, 1, 0};
  if (p.AMin > 0 && p.As > 0) d.Section = double(p.As) * p.AMin;
  // As the panel table builds it; a trim changes its straight centre.
  if (const std::optional<StackedDuct> stack =
          stackedDuct(p.Lt, p.As, p.AMax, p.Pi, panelsAsShown(p))) {
    d.Built = stack->Sections;
    d.Changed = stack->Centre;
  }
  return d;
}

// ---- "sezione rettangolare...": the rectangle and the circle of one
// cross-section.

RunOutcome runRectangular(ProjectRecord& p, const SearchWatch&) {
  const std::optional<SectionValues> s = completeSection(p.Dt, p.Ls, p.As, p.Pi);
  if (!s) return refused(WrongData.data());
  p.Dt = s->Dt;
  p.Ls = s->Ls;
  p.As = s->As;
  p.St = s->St;
  return {};
}

ShownResults rectangularShown(const ProjectRecord& p, bool) {
  return {rectangularResultLines(p), {}, {}};
}

// ---- "condotti multipli...": several equal round ducts in place of one.

RunOutcome runMultiple(ProjectRecord& p, const SearchWatch&) {
  const MultipleDuctsValues m = multipleDuctsOf(p.Vb, p.Fb, p.Dt, p.Dm, p.Pi);
  p.Nc = m.Nc;
  p.StMulti = m.StMulti;
  p.Sc = m.Sc;
  p.Sr = m.Sr;
  p.De = m.De;
  p.Lv = m.Lv;
  return {};
}

// The project file holds neither Dm nor Lv nor the areas: after a load
// whatever the record holds of them belongs to another design.
ShownResults multipleShown(const ProjectRecord& p, bool computedHere) {
  return {multipleResultLines(p, computedHere), {}, {}};
}

DuctFigures multipleFigures(const ProjectRecord& p, bool computedHere) {
  DuctFigures d{p.Fb, p.Fb, {}, {}, 1, 0};
  if (!computedHere) return d;
  const int count = common::roundCount(p.Nc);
  if (p.Dm <= 0 || count <= 0) return d;
  d.Section = count * circleArea(p.Dm, p.Pi);
  // Each duct with its own two ends.
  d.Built = {{p.Dm, p.Lv}};
  d.Count = count;
  return d;
}

// A run marks what it made; what refuses or stops leaves the record's
// flags and type as they were.
template <RunOutcome (*Steps)(ProjectRecord&, const SearchWatch&), ProjectType Type>
RunOutcome marked(ProjectRecord& p, const SearchWatch& watch) {
  const RunOutcome out = Steps(p, watch);
  if (out.End == RunEnd::Made) record::markComputed(p, Type);
  return out;
}

constexpr std::array<Procedure, record::ProcedureCount> Table = {{
    {ProjectType::MultipleDucts, "multiple", N_("CONDOTTI MULTIPLI"), N_("CONDOTTI MULTIPLI"),
     MultipleForm, openWithCompanionDuct, nothingToKeep,
     marked<runMultiple, ProjectType::MultipleDucts>, multipleShown, multipleFigures},
    {ProjectType::RectangularSection, "rectangular", N_("SEZIONE RETTANGOLARE"),
     N_("SEZIONE RETTANGOLARE"), RectangularForm, openWithCompanionDuct, nothingToKeep,
     marked<runRectangular, ProjectType::RectangularSection>, rectangularShown, nullptr},
    {ProjectType::Fb, "fb", N_("CALCOLO Fb"), N_("SEZIONI MULTIPLE"), FbForm, nothingToOpen, keepFb,
     marked<runFb, ProjectType::Fb>, fbShown, fbFigures},
    {ProjectType::Length, "length", N_("CALCOLO LUNGHEZZA"), N_("LUNGHEZZA SEZIONI"), LengthForm,
     nothingToOpen, keepLength, marked<runLength, ProjectType::Length>, lengthShown, lengthFigures},
    {ProjectType::Exponential, "exponential", N_("CONDOTTO ESPONENZIALE"),
     N_("CONDOTTO ESPONENZIALE"), ExponentialForm, openExponential, nothingToKeep,
     marked<runExponential, ProjectType::Exponential>, exponentialShown, exponentialFigures, true},
}};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The symbol a label ends with: "Ac" of "...[mm] Ac  :".
std::string_view labelSymbol(std::string_view label) {
  const std::size_t colon = label.rfind(':');
  const std::size_t blank = label.find_last_of(' ', label.find_last_not_of(' ', colon - 1));
  if (colon == std::string_view::npos || blank == std::string_view::npos) return {};
  std::string_view symbol = label.substr(blank + 1, colon - blank - 1);
  return symbol.substr(0, symbol.find(' '));
}

}  // namespace

std::span<const Procedure> procedures() {
  return Table;
}

const Procedure* procedureOf(int projectType) {
  for (const Procedure& p : Table)
    if (static_cast<int>(p.Type) == projectType) return &p;
  return nullptr;
}

const Procedure* procedureOf(ProjectType type) {
  return procedureOf(static_cast<int>(type));
}

const Procedure* procedureNamed(std::string_view commandName) {
  for (const Procedure& p : Table)
    if (sameName(p.CommandName, commandName)) return &p;
  return nullptr;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

bool namesField(const FormField& field, std::string_view name) {
  const std::string_view symbol = labelSymbol(field.Label);
  return sameName(field.Name, name) || (!symbol.empty() && sameName(symbol, name));
}

}  // namespace design
