// SPDX-License-Identifier: GPL-3.0-or-later
#include "taperport/program.hpp"

#include <optional>
#include <string>

#include "calculator/calculator_screen.hpp"
#include "platform/console.hpp"
#include "platform/language.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"
#include "taperport/search.hpp"

namespace taperport {
namespace {

using calculator::Refusal;
using calculator::writeBlanks;

constexpr unsigned char Grey = 7;  // light grey on black
// The row just below the last question, which is on row 11.
constexpr int MessageRow = 12, MessageCol = 3;

using platform::tr;
using platform::trFixed;

constexpr const char* Title = N_("CALCOLO DEI CONDOTTI DI ACCORDO CONICI E PIRAMIDALI");

// The questions; each is shown in the cells of its Italian text (trFixed),
// so that the answers stand in the same columns in every language.
constexpr const char* FbPrompt = N_("Frequenza di accordo      (Hz) ");
constexpr const char* VbPrompt = N_("Volume da accordare       (L.) ");
constexpr const char* DwPrompt = N_("Diametro woofer           (mm) ");
constexpr const char* XwPrompt = N_("X max woofer              (mm) ");
constexpr const char* AnglePrompt = N_("Angolo di apertura        (°)  ");
constexpr const char* LmaxPrompt = N_("Lunghezza massima     mm ");
constexpr const char* HrPrompt = N_("Altezza rettangolare  mm ");

// The texts that refuse what the model cannot take.
constexpr const char* AngleRange = N_("Angolo ammesso: da 0° a meno di 90°");
constexpr const char* LengthRange = N_("Il condotto deve essere lungo da 1 a 2000 mm");

void showPass(calculator::ProgressLines& progress, const Pass& p) {
  progress.show(16, 40, "Lequiv = #####.##", p.Lequiv);
  progress.show(17, 40, trFixed("Errore = #####.##"), p.ShownEr);
  progress.show(18, 40, "Step   = #####.##", p.ShownStep);
  progress.show(19, 40, trFixed("Angolo = #####.##"), p.Angle);
  platform::refresh();
}

// The left column stops short of the right one at column 40 (row 17 too:
// its right half is blanked after the results); the widths stop short of
// the height at column 64.
void showResults(const Result& r, Real hr) {
  using calculator::ResultLine;
  const ResultLine lines[] = {
      {13, 3, trFixed("Diametro minimo     = ####.## mm "), r.Dmin, 37, N_("diametro minimo")},
      {14, 3, trFixed("Diametro massimo    = ####.## mm "), r.Dmax, 37, N_("diametro massimo")},
      {15, 3, trFixed("Frequenza calcolata =  ###.## Hz "), r.Facc, 78, N_("frequenza calcolata")},
      {16, 3, trFixed("Angolo di apertura  =   ##.#°    "), r.Angle, 37, N_("angolo di apertura")},
      {17, 3, trFixed("Errore ottenuto     =   ##.## (%)"), r.Er, 37, N_("errore ottenuto")},
      {13, 40, trFixed("Lato minimo = ####.## mm"), r.Wmin, 24, N_("lato minimo")},
      {13, 64, " X ###.# ", hr, 17, N_("altezza")},
      {14, 40, trFixed("Lato max    = ####.## mm"), r.Wmax, 24, N_("lato max")},
      {14, 64, " X ###.# ", hr, 17, N_("altezza")},
      {16, 40, trFixed("Lung equiv a diamax =#####.## mm "), r.Lequiv, 41,
       N_("lunghezza equivalente")},
  };
  platform::calculatorBeep();
  calculator::writeResults(lines, Grey);
  for (int row = 17; row <= 21; ++row) writeBlanks(row, 40, 20, Grey);
}

// Fb, then Vb, Dw and Xw until the optimal straight duct is at least 25 mm
// long: a shorter one beeps and the last three are asked again.
OptimalDuct optimalGroup(calculator::ValueEntry& entry, Design& d) {
  d.Fb = entry.ask(5, 3, trFixed(FbPrompt), calculator::mustBePositive);
  for (;;) {
    d.Vb = entry.ask(6, 3, trFixed(VbPrompt), calculator::mustBePositive);
    const Real dw = entry.ask(7, 3, trFixed(DwPrompt), calculator::mustBePositive);
    const Real xw = entry.ask(8, 3, trFixed(XwPrompt), calculator::mustBePositive);
    const OptimalDuct o = optimalDuct(d.Fb, d.Vb, dw, xw);
    switch (o.Outcome) {
      case OptimalDuct::Ok:
        return o;
      case OptimalDuct::TooShort:
        platform::calculatorBeep();
        break;
      case OptimalDuct::Failed:
        entry.refuse(calculator::message(calculator::NoOptimalDuctMessage));
        break;
    }
  }
}

// One calculation, from the title block to the key hints.
void calculate(Profile& prof, Carry& carry) {
  calculator::drawTitleBlock(trFixed(Title), Grey);
  calculator::ValueEntry entry(Grey, MessageRow, MessageCol);
  Design d{};
  const OptimalDuct o = optimalGroup(entry, d);
  d.Dopt = o.Dopt;
  platform::writeText(5, 40, tr("Diametro min. con sez. costante"), Grey);
  // Both stop at the end of the row.
  const calculator::ResultLine optimal[] = {
      {7, 46, trFixed("Lunghezza = mm ####.##"), o.Lopt, 35, N_("lunghezza ottimale")},
      {8, 46, trFixed("Diametro  = mm ####.##"), o.Dopt, 35, N_("diametro ottimale")},
  };
  calculator::writeResults(optimal, Grey);

  d.Angle = entry.ask(9, 3, trFixed(AnglePrompt), [](Real& v) -> std::optional<Refusal> {
    if (v == 0) v = DefaultAngle;
    if (v < 0 || v >= 90) return Refusal{tr(AngleRange)};
    return std::nullopt;
  });
  d.Lmax = entry.ask(10, 3, trFixed(LmaxPrompt), [](Real& v) -> std::optional<Refusal> {
    if (v < 1 || v > MaxSlices) return Refusal{tr(LengthRange)};
    return std::nullopt;
  });
  d.Hr = entry.ask(11, 3, trFixed(HrPrompt), calculator::mustBePositive);

  calculator::ProgressLines progress(Grey);
  calculator::SearchWatch watch(Grey);
  const Result r = search(
      d, prof, carry, [&](const Pass& p) { showPass(progress, p); }, MaxPasses,
      [&] { return watch.stopAsked(); });
  watch.end();
  calculator::dropTypedKeys();
  progress.clear(20);
  if (r.Stopped == Stop::Found)
    showResults(r, d.Hr);
  else
    platform::writeText(13, 3, calculator::noResultText(r.Stopped, r.Failed, MaxPasses), Grey);
  // Q and R answer in every language; the hints name them.
  platform::writeText(21, 50, trFixed("[Q] for exit"), Grey);
  platform::writeText(22, 50, trFixed("[R] for new "), Grey);
}

}  // namespace

void run() {
  // Declared outside the loop, so the same profile and carry are passed to each calculation and
  // not cleared in between.
  Profile prof{};
  Carry carry;  // the previous pass's error and step, shown across calculations
  for (;;) {
    calculate(prof, carry);
    std::string key;
    // The key starts empty, so at least one is read. Keys other than Q and R, in either case, are
    // ignored.
    while (key != "Q" && key != "q" && key != "R" && key != "r")
      key = platform::pollKey(platform::WaitForever);
    if (key == "Q" || key == "q") break;
  }
  platform::clearScreen(Grey);
  platform::console().finish(platform::EndMode::ClearScreen);
}

}  // namespace taperport
