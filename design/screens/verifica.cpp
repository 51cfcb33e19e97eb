// SPDX-License-Identifier: GPL-3.0-or-later
// The verifica: "DATI DEL WOOFER", then the VERIFICA window over the result
// window; T and M ask the conditions and a tuning measured, C corrects the
// design for the duct as built, W shows it at power.

#include "design/screens/verifica.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "design/procedures/procedure_table.hpp"
#include "design/screens/power.hpp"
#include "design/screens/procedure_screens.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/errors.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;
using record::ProjectType;

constexpr const char* Title = N_("VERIFICA");
constexpr const char* ReplaceNote = N_("sostituire il progetto ?");
constexpr int FormTop = 9, FormLeft = 14, FormLast = 1;
// Over the result windows (rows 5 or 7 on, column 10), a little to the
// right and up, so that the one under it still shows.
constexpr int WindowTop = 4, WindowLeft = 12, WindowWidth = 56;
constexpr int CorrectionTop = 5, CorrectionLeft = 12;
constexpr int QuestionLeft = 31;
constexpr int TextCol = 2;

struct Field {
  const char* Label;
  Real Woofer::*Value;
  Real Max;
};
constexpr std::array<Field, 2> Fields = {{
    {N_("Diametro effettivo del cono   [mm] Dd  :"), &Woofer::Dd, MostConeDiameter},
    {N_("Escursione lineare massima    [mm] Xmax:"), &Woofer::Xmax, MostExcursion},
}};
// 0 is "not known", yet a value above the maximum is refused: a lower
// limit below 0 in a field without the minus sign stands for 0 or more.
constexpr Real AnyFromZero = -1;

// The conditions' form: the ends a whole number, the temperature with its
// sign, and what each end type stands for.
constexpr int ConditionsTop = 8, ConditionsLeft = 7;
constexpr const char* EndsLabel = N_("Estremità del condotto       (1-4) N   :");
constexpr const char* TemperatureLabel = N_("Temperatura dell'aria         [°C] T   :");
constexpr std::array<const char*, 4> EndsLegend = {
    N_("1 come il progetto: 0.425 D a ogni estremità"),
    N_("2 flangiate: 0.41 D"),
    N_("3 una flangiata (la prima sezione), una libera: 0.41 D e 0.31 D"),
    N_("4 libere: 0.31 D"),
};
constexpr int WholeNumber = 3, SignedNumber = 1, PositiveNumber = 2;

constexpr const char* MeasuredLabel = N_("Accordo misurato              [Hz] Fm  :");

// "CONDIZIONI" on the run's conditions; Esc keeps them.
void editConditions() {
  Conditions& air = VerificaInput.Air;
  tk::ItemTable[0] = {platform::tr(EndsLabel), "", WholeNumber, Real(air.Ends), model::FirstEnds,
                      model::LastEnds};
  tk::ItemTable[1] = {platform::tr(TemperatureLabel),
                      "",
                      SignedNumber,
                      air.Temperature,
                      LowestTemperature,
                      HighestTemperature};
  // Each line as wide as the Italian one: the longest sets the form's
  // width.
  std::array<std::string, EndsLegend.size()> lines;
  std::array<std::string_view, EndsLegend.size()> legend;
  for (std::size_t i = 0; i < legend.size(); ++i)
    legend[i] = lines[i] = platform::trFixed(EndsLegend[i]);
  tk::editForm(ConditionsTop, ConditionsLeft, 1, Config.WinFg, Config.WinBg,
               platform::trFixed("CONDIZIONI"), {}, legend);
  if (tk::Input.LastKey == tk::KeyEsc) return;
  air.Ends = common::roundCount(tk::ItemTable[0].ItemValue);
  air.Temperature = tk::ItemTable[1].ItemValue;
}

// The tuning measured on the built box; Esc keeps what was there.
void editMeasured(std::optional<Real>& measured) {
  tk::ItemTable[0] = {platform::tr(MeasuredLabel),
                      "",
                      PositiveNumber,
                      measured.value_or(0),
                      LowestMeasured,
                      HighestMeasured};
  tk::editForm(FormTop, FormLeft, 0, Config.WinFg, Config.WinBg,
               platform::trFixed("ACCORDO MISURATO"));
  if (tk::Input.LastKey == tk::KeyEsc) return;
  measured = tk::ItemTable[0].ItemValue;
}

void printLine(int row, const VerificaLine& line) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  tk::printInWindow(row, TextCol, line.Label, fg, bg);
  if (line.Value) tk::printNumberInWindow(0, 0, line.Picture, *line.Value, Config.ResultColour, bg);
}

// The window with "Progetto :" and the lines below it, one a row.
void openLines(int top, int left, const std::vector<VerificaLine>& lines) {
  tk::openWindow(top, left, static_cast<int>(lines.size()) + 3, WindowWidth, Config.WinFg,
                 Config.WinBg, platform::trFixed(Title));
  shell::printProjectLine(1, TextCol, tk::Windows.CurrentWindow.Fg, tk::Windows.CurrentWindow.Bg);
  int row = 2;
  for (const VerificaLine& line : lines) printLine(row++, line);
}

// What this opening of the verifica holds besides the run's values.
struct Session {
  std::optional<Real> Measured;
};

void openVerifica(const Session& s) {
  const Verifica v =
      verificaOf(Project, VerificaInput.Typed, multipleDuctsShown(), VerificaInput.Air, s.Measured);
  openLines(WindowTop, WindowLeft, verificaLines(v));
}

// After "si" the result windows show the record as corrected, as this
// run's own calculation.
void keepCorrected(ProjectType type) {
  if (type == ProjectType::MultipleDucts) rememberMultipleDucts();
  if (type == ProjectType::Length) rememberLength();
}

// The corrected lines alone, and the question, or the refusal; yes puts
// the correction in the record. Either way the result window follows,
// drawn from the record, with its loop, and the main menu after it.
[[noreturn]] void correctDesign() {
  const auto type = static_cast<ProjectType>(Project.ProjectType);
  const std::optional<CheckedCorrection> c =
      checkCorrection(Project, multipleDuctsShown(), VerificaInput.Typed, VerificaInput.Air);
  if (!c) {
    tk::statusMessage(1, shownNoCorrection());
  } else {
    // The verifica and the result window under it.
    tk::closeWindow();
    tk::closeWindow();
    std::vector<VerificaLine> lines;
    if (!designConditions(VerificaInput.Air))
      lines.push_back({conditionsLine(VerificaInput.Air), "conditions", std::nullopt});
    for (VerificaLine& line : correctionLines(*c)) lines.push_back(std::move(line));
    openLines(CorrectionTop, CorrectionLeft, lines);
    tk::clearStatusLine();
    // The question right below the window, its last line the verdict.
    const int questionTop = CorrectionTop + static_cast<int>(lines.size()) + 3;
    if (c->refused())
      tk::statusMessage(1, shownRefusal(type));
    else if (tk::confirm(questionTop, QuestionLeft, Config.WinFg, Config.WinBg,
                         platform::tr(ReplaceNote)) == 1) {
      applyCorrection(Project, c->Fix);
      keepCorrected(type);
    }
    tk::clearStatusLine();
  }
  while (tk::Windows.OpenWindows > 0) tk::closeWindow();
  if (const auto show = screensOf(type).Show) show();
  shell::returnToMenu();
}

// The keys of the VERIFICA beside P: C where the design has a correction
// and the record gives its duct, T always, M where the record gives the
// duct, W where the verifica gives the duct's Fc and Sv.
constexpr int ConditionsCol = 12, MeasureCol = 25, PowerCol = 34;
std::vector<shell::ResultKey> verificaKeys(Session& s) {
  const Procedure* procedure = procedureOf(Project.ProjectType);
  const bool built = procedure != nullptr && procedure->Duct != nullptr &&
                     !procedure->Duct(Project, multipleDuctsShown()).Built.empty();
  auto reopen = [&s](auto ask) {
    return [&s, ask] {
      tk::closeWindow();
      ask(s);
      openVerifica(s);
    };
  };
  std::vector<shell::ResultKey> keys;
  if (built && correctable(static_cast<ProjectType>(Project.ProjectType)))
    keys.push_back({'C', 1, platform::tr(" C corregge"), correctDesign});
  keys.push_back({'T', ConditionsCol, platform::tr(" T condizioni"),
                  reopen([](Session&) { editConditions(); })});
  if (built)
    keys.push_back({'M', MeasureCol, platform::tr(" M misura"),
                    reopen([](Session& on) { editMeasured(on.Measured); })});
  if (atPowerShown(verificaOf(Project, VerificaInput.Typed, multipleDuctsShown())))
    keys.push_back(
        {'W', PowerCol, platform::tr(" W potenza"), reopen([](Session&) { runAtPower(); })});
  return keys;
}

}  // namespace

bool editWoofer() {
  for (std::size_t i = 0; i < Fields.size(); ++i)
    tk::ItemTable[i] = {platform::tr(Fields[i].Label),        "",          PositiveNumber,
                        VerificaInput.Typed.*Fields[i].Value, AnyFromZero, Fields[i].Max};
  tk::editForm(FormTop, FormLeft, FormLast, Config.WinFg, Config.WinBg,
               platform::trFixed("DATI DEL WOOFER"));
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  for (std::size_t i = 0; i < Fields.size(); ++i)
    VerificaInput.Typed.*Fields[i].Value = tk::ItemTable[i].ItemValue;
  return true;
}

shell::ResultKey verificaKey() {
  return {'V', 1, platform::tr(" V  verifica"), runVerifica};
}

shell::ResultKey verificaLabelKey(int hintCol) {
  return {'V', hintCol, " V ", runVerifica};
}

void runVerifica() {
  if (!editWoofer()) return;
  Session s;
  openVerifica(s);
  const std::vector<shell::ResultKey> keys = verificaKeys(s);
  shell::waitOnResult(keys);
  tk::closeWindow();
}

}  // namespace design
