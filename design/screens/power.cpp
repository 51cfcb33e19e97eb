// SPDX-License-Identifier: GPL-3.0-or-later
// W on the VERIFICA: the woofer's parameters, the figures at power in
// "A POTENZA", and the curves of air speed, excursion and sound against
// frequency in the largest window (G), with a cursor column to read them
// and their print-out.

#include "design/screens/power.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/picture.hpp"
#include "design/procedures/at_power.hpp"
#include "design/procedures/power_plot.hpp"
#include "design/screens/procedure_screens.hpp"
#include "design/screens/verifica.hpp"
#include "platform/language.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "shell/tunedport.hpp"
#include "toolkit/toolkit.hpp"

namespace design {

namespace {

namespace tk = toolkit;
using record::Config;
using record::Project;

// The parameters' form, over the result window like the woofer's.
constexpr int FormTop = 6, FormLeft = 14;
constexpr int PositiveNumber = 2;
// Each field's label, in the order of DriverFields.
constexpr std::array<const char*, 6> DriverLabels = {
    N_("Frequenza di risonanza        [Hz] Fs  :"), N_("Fattore di merito elettrico        Qes :"),
    N_("Fattore di merito meccanico        Qms :"), N_("Volume acustico equivalente  [dmc] Vas :"),
    N_("Resistenza della bobina      [ohm] Re  :"), N_("Potenza applicata              [W] P   :"),
};

// "A POTENZA" where the VERIFICA stands, wide enough for the note below Fc.
constexpr const char* Title = N_("A POTENZA");
constexpr int WindowTop = 4, WindowLeft = 8, WindowWidth = 65;
constexpr int TextCol = 2;

// The largest window the work area holds: rows 2 to 22, columns 1 to 79.
constexpr int PlotTop = 2, PlotLeft = 1, PlotHeight = 21, PlotWidth = 79;
constexpr int PlotInsideWidth = PlotWidth - 2, PlotInsideHeight = PlotHeight - 2;

constexpr const char* NotKnown = N_("potenza non calcolata: mancano Dd e Xmax");

// "PARAMETRI DEL WOOFER" on the run's values; false when left with Esc.
bool editDriver() {
  Driver& d = VerificaInput.Driven;
  for (std::size_t i = 0; i < DriverFields.size(); ++i) {
    const DriverField& f = DriverFields[i];
    tk::ItemTable[i] = {
        platform::tr(DriverLabels[i]), "", PositiveNumber, d.*f.Value, f.Min, f.Max};
  }
  tk::editForm(FormTop, FormLeft, static_cast<int>(DriverFields.size()) - 1, Config.WinFg,
               Config.WinBg, platform::trFixed("PARAMETRI DEL WOOFER"));
  if (tk::Input.LastKey == tk::KeyEsc) return false;
  for (std::size_t i = 0; i < DriverFields.size(); ++i)
    d.*DriverFields[i].Value = tk::ItemTable[i].ItemValue;
  return true;
}

// A line's text as the window shows it: its label and its value through
// its picture.
std::string lineText(const VerificaLine& line) {
  std::string text = line.Label;
  if (line.Value) text += common::formatPicture(line.Picture, *line.Value);
  return text;
}

// What the design at power shows: the conditions where they are not the
// design's, then the figures.
struct Shown {
  AtPower Figures;
  Real Xmax = 0;
  std::vector<VerificaLine> Lines;
};

std::optional<Shown> shownAtPower() {
  const Verifica v =
      verificaOf(Project, VerificaInput.Typed, multipleDuctsShown(), VerificaInput.Air);
  const std::optional<PowerInputs> in =
      powerInputsOf(v, Project.Vb, VerificaInput.Typed, VerificaInput.Driven);
  if (!in) return std::nullopt;
  Shown s{atPower(*in), in->Xmax, {}};
  if (!designConditions(v.Air))
    s.Lines.push_back({conditionsLine(v.Air), "conditions", std::nullopt});
  for (VerificaLine& line : powerLines(s.Figures, in->P)) s.Lines.push_back(std::move(line));
  return s;
}

void openFigures(const Shown& s) {
  tk::openWindow(WindowTop, WindowLeft, static_cast<int>(s.Lines.size()) + 3, WindowWidth,
                 Config.WinFg, Config.WinBg, platform::trFixed(Title));
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  shell::printProjectLine(1, TextCol, fg, bg);
  int row = 2;
  for (const VerificaLine& line : s.Lines) {
    tk::printInWindow(row++, TextCol, line.Label, fg, bg);
    if (line.Value)
      tk::printNumberInWindow(0, 0, line.Picture, *line.Value, Config.ResultColour, bg);
  }
}

// The plot's window: which curve, where the cursor stands.
struct PlotView {
  PlotCurve Curve = PlotCurve::AirSpeed;
  int Cursor = CursorAtPeak;
};

// The curve's title in Italian, the catalogue's key.
const char* curveTitle(PlotCurve curve) {
  switch (curve) {
    case PlotCurve::AirSpeed:
      return N_("VELOCITA' DELL'ARIA NEL CONDOTTO");
    case PlotCurve::Excursion:
      return N_("ESCURSIONE DEL CONO");
    case PlotCurve::Spl:
      return N_("PRESSIONE SONORA A 1 m");
  }
  return "";
}

Plot plotFor(const Shown& s, const PlotView& view) {
  const std::vector<Real> marks = plotMarks(view.Curve, s.Figures.C, s.Xmax);
  return plotOf(s.Figures.Curve, view.Curve, marks, PlotInsideWidth, PlotInsideHeight, view.Cursor);
}

// Each row of the plot: the curve's cells in the result colour, the rest
// (axes, labels, marks, the reading) in the window's.
void drawPlot(const Plot& plot) {
  const int fg = tk::Windows.CurrentWindow.Fg, bg = tk::Windows.CurrentWindow.Bg;
  for (std::size_t r = 0; r < plot.Rows.size(); ++r) {
    const std::string& row = plot.Rows[r];
    std::size_t start = 0;
    while (start < row.size()) {
      const bool curve = isCurveCell(row[start]);
      std::size_t end = start;
      while (end < row.size() && isCurveCell(row[end]) == curve) ++end;
      tk::printInWindow(static_cast<int>(r) + 1, static_cast<int>(start) + 1,
                        std::string_view(row).substr(start, end - start),
                        curve ? Config.ResultColour : fg, bg);
      start = end;
    }
  }
  // The cursor's column over the curve's rows, in the window's colours
  // reversed.
  const int col = plot.Left + plot.Cursor;
  for (std::size_t r = 0; r + 2 < plot.Rows.size(); ++r)
    tk::printInWindow(static_cast<int>(r) + 1, col + 1,
                      std::string_view(plot.Rows[r]).substr(static_cast<std::size_t>(col), 1), bg,
                      fg & 7);
}

void openPlot(const Shown& s, PlotView& view) {
  const Plot plot = plotFor(s, view);
  view.Cursor = plot.Cursor;
  tk::openWindow(PlotTop, PlotLeft, PlotHeight, PlotWidth, Config.WinFg, Config.WinBg,
                 platform::trFixed(curveTitle(view.Curve)));
  drawPlot(plot);
}

// The plot's own keys beside P and Esc.
void showPlotHints() {
  tk::clearStatusLine();
  const shell::ResultKey keys[] = {{'V', 1, platform::tr(" V velocità"), nullptr},
                                   {'X', 13, platform::tr(" X escursione"), nullptr},
                                   {'S', 27, platform::tr(" S suono"), nullptr}};
  shell::drawResultKeyHints(keys);
  tk::printAt(25, 35, " \x1b\x1a ", 0, 7);
  tk::printAt(0, 0, platform::tr("cursore"), 7, 0);
  tk::showKeyHints(3);
  tk::showEscHint(1);
}

// A plot's row for a plain printer: the curve's cells as "*", the value
// axis as "|" and its ticks as "+"; the marks' dots go as they are.
std::string printedRow(std::string_view row) {
  std::string out(row);
  for (char& c : out) {
    if (isCurveCell(c))
      c = '*';
    else if (c == AxisLine)
      c = '|';
    else if (c == AxisTick)
      c = '+';
  }
  return out;
}

// The report of the plot: its title, its rows, then "Progetto :" and the
// figures, each line centred as a window's rows print.
void printPlot(const Shown& s, const PlotView& view) {
  const Plot plot = plotFor(s, view);
  shell::printReport([&] {
    tk::clearStatusLine();
    tk::printAt(25, 1, platform::tr("stampa in corso"), 7, 0);
    tk::printAt(0, 0, "....", 23, 0);
    // The title centred on the page, without the blanks that centre it
    // on the window's frame.
    const std::string& title = platform::tr(curveTitle(view.Curve));
    tk::printCells(std::string_view(title).substr(title.find_first_not_of(' ')), PlotInsideWidth);
    tk::printCells("", PlotInsideWidth);
    for (const std::string& row : plot.Rows) tk::printCells(printedRow(row), PlotInsideWidth);
    tk::printCells("", PlotInsideWidth);
    const std::string& ProjectLabel = platform::tr("Progetto :");
    tk::printCells(
        ProjectLabel + tk::fitPath(Project.ProjectPath, PlotInsideWidth - ProjectLabel.size()),
        PlotInsideWidth);
    for (const VerificaLine& line : s.Lines) tk::printCells(lineText(line), PlotInsideWidth);
    tk::clearStatusLine();
  });
}

bool isKey(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

// The plot until Esc: V, X and S switch the curve, the arrows move the
// cursor, P prints; any other key is refused with a beep.
void runPlot(const Shown& s) {
  PlotView view;
  openPlot(s, view);
  showPlotHints();
  for (;;) {
    const std::string key = tk::readKey();
    std::optional<PlotView> next;
    if (key == tk::KeyEsc) break;
    if (isKey(key, 'P')) {
      printPlot(s, view);
      showPlotHints();
      continue;
    }
    if (isKey(key, 'V')) next = PlotView{PlotCurve::AirSpeed, view.Cursor};
    if (isKey(key, 'X')) next = PlotView{PlotCurve::Excursion, view.Cursor};
    if (isKey(key, 'S')) next = PlotView{PlotCurve::Spl, view.Cursor};
    if (key == tk::KeyLeft) next = PlotView{view.Curve, view.Cursor - 1};
    if (key == tk::KeyRight) next = PlotView{view.Curve, view.Cursor + 1};
    if (!next) {
      tk::beep();
      continue;
    }
    // The cursor stays on the curve's first or last column.
    next->Cursor = std::max(next->Cursor, 0);
    const bool retitle = next->Curve != view.Curve;
    view = *next;
    if (retitle) {
      tk::closeWindow();
      openPlot(s, view);
    } else {
      const Plot plot = plotFor(s, view);
      view.Cursor = plot.Cursor;
      drawPlot(plot);
    }
  }
  tk::closeWindow();
}

}  // namespace

bool atPowerShown(const Verifica& v) {
  return v.Fc.has_value() && v.Sv.has_value();
}

bool printPlotAtPower(PlotCurve curve) {
  const std::optional<Shown> s = shownAtPower();
  if (!s) return false;
  printPlot(*s, PlotView{curve, CursorAtPeak});
  return true;
}

void runAtPower() {
  const Woofer& w = VerificaInput.Typed;
  if ((w.Dd <= 0 || w.Xmax <= 0) && !editWoofer()) return;
  if (w.Dd <= 0 || w.Xmax <= 0) {
    tk::statusMessage(1, platform::tr(NotKnown));
    return;
  }
  if (!editDriver()) return;
  const std::optional<Shown> s = shownAtPower();
  if (!s) return;
  openFigures(*s);
  const std::vector<shell::ResultKey> keys = {{'G', 1, platform::tr(" G grafico"), [&s] {
                                                 tk::closeWindow();
                                                 runPlot(*s);
                                                 openFigures(*s);
                                               }}};
  shell::waitOnResult(keys);
  tk::closeWindow();
}

}  // namespace design
