// SPDX-License-Identifier: GPL-3.0-or-later
#include "taperport/program.hpp"

#include <optional>
#include <string>

#include "calculator/calculator_screen.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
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

constexpr const char* Title = "CALCOLO DEI CONDOTTI DI ACCORDO CONICI E PIRAMIDALI";

const std::string FbPrompt = "Frequenza di accordo      (Hz) ";
const std::string VbPrompt = "Volume da accordare       (L.) ";
const std::string DwPrompt = "Diametro woofer           (mm) ";
const std::string XwPrompt = "X max woofer              (mm) ";
// In code page 437 the degree sign is one byte, so this prompt is 31 columns wide like the four
// before it. In UTF-8 it would take two.
const std::string AnglePrompt = platform::cp437("Angolo di apertura        (°)  ");
const std::string LmaxPrompt = "Lunghezza massima     mm ";
const std::string HrPrompt = "Altezza rettangolare  mm ";

// The texts that refuse what the model cannot take.
const std::string AngleRange = platform::cp437("Angolo ammesso: da 0° a meno di 90°");
// The limits are written out here, while the check in calculate uses MaxSlices; change both
// together.
const std::string LengthRange = "Il condotto deve essere lungo da 1 a 2000 mm";

// Handed to search as its progress callback. The refresh brings the figures to the screen while
// the search is still running.
void showPass(calculator::ProgressLines& progress, const Pass& p) {
  progress.show(16, 40, "Lequiv = #####.##", p.Lequiv);
  progress.show(17, 40, "Errore = #####.##", p.ShownEr);
  progress.show(18, 40, "Step   = #####.##", p.ShownStep);
  progress.show(19, 40, "Angolo = #####.##", p.Angle);
  platform::refresh();
}

// The left column stops short of the right one at column 40 (row 17 too:
// its right half is blanked after the results); the widths stop short of
// the height at column 64.
void showResults(const Result& r, Real hr) {
  using calculator::ResultLine;
  const std::string angle = platform::cp437("Angolo di apertura  =   ##.#°    ");
  const ResultLine lines[] = {
      {13, 3, "Diametro minimo     = ####.## mm ", r.Dmin, 37, "diametro minimo"},
      {14, 3, "Diametro massimo    = ####.## mm ", r.Dmax, 37, "diametro massimo"},
      {15, 3, "Frequenza calcolata =  ###.## Hz ", r.Facc, 78, "frequenza calcolata"},
      {16, 3, angle, r.Angle, 37, "angolo di apertura"},
      {17, 3, "Errore ottenuto     =   ##.## (%)", r.Er, 37, "errore ottenuto"},
      {13, 40, "Lato minimo = ####.## mm", r.Wmin, 24, "lato minimo"},
      {13, 64, " X ###.# ", hr, 17, "altezza"},
      {14, 40, "Lato max    = ####.## mm", r.Wmax, 24, "lato max"},
      {14, 64, " X ###.# ", hr, 17, "altezza"},
      {16, 40, "Lung equiv a diamax =#####.## mm ", r.Lequiv, 41, "lunghezza equivalente"},
  };
  platform::calculatorBeep();
  calculator::writeResults(lines, Grey);
  // Clears what showPass left on rows 17 to 19; row 16 was overwritten by the equivalent length.
  // Row 21 is blanked across columns 40 to 59, so the key hints at column 50 must be written after
  // this.
  for (int row = 17; row <= 21; ++row) writeBlanks(row, 40, 20, Grey);
}

// Fb, then Vb, Dw and Xw until the optimal straight duct is at least 25 mm
// long: a shorter one beeps and the last three are asked again.
OptimalDuct optimalGroup(calculator::ValueEntry& entry, Design& d) {
  // Asked outside the loop: a rejected group keeps the frequency and repeats only the other three
  // questions.
  d.Fb = entry.ask(5, 3, FbPrompt, calculator::mustBePositive);
  for (;;) {
    d.Vb = entry.ask(6, 3, VbPrompt, calculator::mustBePositive);
    const Real dw = entry.ask(7, 3, DwPrompt, calculator::mustBePositive);
    const Real xw = entry.ask(8, 3, XwPrompt, calculator::mustBePositive);
    const OptimalDuct o = optimalDuct(d.Fb, d.Vb, dw, xw);
    switch (o.Outcome) {
      case OptimalDuct::Ok:
        return o;
      case OptimalDuct::TooShort:
        platform::calculatorBeep();
        break;
      case OptimalDuct::Failed:
        // Like the short duct, this goes round the loop again, but with a message. Only an Ok
        // outcome leaves the function.
        entry.refuse({std::string(calculator::NoOptimalDuctMessage)});
        break;
    }
  }
}

// One calculation, from the title block to the key hints.
void calculate(Profile& prof, Carry& carry) {
  calculator::drawTitleBlock(Title, Grey);
  calculator::ValueEntry entry(Grey, MessageRow, MessageCol);
  Design d{};
  const OptimalDuct o = optimalGroup(entry, d);
  d.Dopt = o.Dopt;
  platform::writeText(5, 40, "Diametro min. con sez. costante", Grey);
  // Both stop at the end of the row.
  const calculator::ResultLine optimal[] = {
      {7, 46, "Lunghezza = mm ####.##", o.Lopt, 35, "lunghezza ottimale"},
      {8, 46, "Diametro  = mm ####.##", o.Dopt, 35, "diametro ottimale"},
  };
  calculator::writeResults(optimal, Grey);

  d.Angle = entry.ask(9, 3, AnglePrompt, [](Real& v) -> std::optional<Refusal> {
    // The check may change the answer: 0 is replaced by DefaultAngle before the range is tested.
    // So 89.9 passes, and 90 or -1 is refused.
    if (v == 0) v = DefaultAngle;
    if (v < 0 || v >= 90) return Refusal{AngleRange};
    return std::nullopt;
  });
  d.Lmax = entry.ask(10, 3, LmaxPrompt, [](Real& v) -> std::optional<Refusal> {
    // Both ends are allowed: 1 is accepted, 0.5 is refused.
    if (v < 1 || v > MaxSlices) return Refusal{LengthRange};
    return std::nullopt;
  });
  d.Hr = entry.ask(11, 3, HrPrompt, calculator::mustBePositive);

  calculator::ProgressLines progress(Grey);
  calculator::SearchWatch watch(Grey);
  // search reports through the first callback and learns from the second whether the user wants to
  // stop. Both use objects local to this function, so they must not be kept beyond the call.
  const Result r = search(
      d, prof, carry, [&](const Pass& p) { showPass(progress, p); }, MaxPasses,
      [&] { return watch.stopAsked(); });
  watch.end();
  // Keys typed during the search are discarded, or a stray Q or R would answer the question run
  // asks next.
  calculator::dropTypedKeys();
  progress.clear(20);
  if (r.Stopped == Stop::Found)
    showResults(r, d.Hr);
  else
    platform::writeText(13, 3, calculator::noResultText(r.Stopped, r.Failed, MaxPasses), Grey);
  platform::writeText(21, 50, "[Q] for exit", Grey);
  platform::writeText(22, 50, "[R] for new ", Grey);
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
