// SPDX-License-Identifier: GPL-3.0-or-later
#include "hourglass/program.hpp"

#include <optional>
#include <span>
#include <string>

#include "calculator/calculator_screen.hpp"
#include "hourglass/search.hpp"
#include "platform/console.hpp"
#include "platform/language.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace hourglass {
namespace {

using calculator::Refusal;
using calculator::writeBlanks;
using calculator::writeNumber;

constexpr unsigned char Grey = 7;  // light grey on black
constexpr int MessageRow = 12, MessageCol = 3;

using platform::tr;
using platform::trFixed;

constexpr const char* Title = N_("CALCOLO DEI CONDOTTI DI ACCORDO A CLESSIDRA");

// The questions, each shown in the cells of its Italian text, so that the
// answers stand in the same columns in every language.
struct Prompt {
  // The column is not kept here: ask() puts every question at column 3. The Italian texts are 31
  // cells long, so answers start at column 34, where secondGroup() blanks them.
  int Row;
  const char* Text;
};
constexpr Prompt FbPrompt{5, N_("Frequenza di accordo      (Hz) ")};
constexpr Prompt VbPrompt{6, N_("Volume da accordare       (L.) ")};
constexpr Prompt DwPrompt{7, N_("Diametro Woofer           (mm) ")};
constexpr Prompt XwPrompt{8, N_("Escursione woofer         (mm) ")};
constexpr Prompt LmaxPrompt{9, N_("Lunghezza max del condotto(mm) ")};
constexpr Prompt LcPrompt{10, N_("Lunghezza sez. costante   (mm) ")};
constexpr Prompt HrPrompt{11, N_("Altezza costante rettang  (mm) ")};

Real ask(calculator::ValueEntry& entry, const Prompt& p, const calculator::ValueCheck& check) {
  return entry.ask(p.Row, 3, trFixed(p.Text), check);
}

// The texts that refuse what the model cannot take.
constexpr const char* LengthRange = N_("Il condotto deve essere lungo da 2 a 2000 mm");
constexpr const char* NegativeStraight = N_("La sezione costante non può essere negativa");
// The 2 mm is written out in the text, so it must change together with the test in secondGroup().
constexpr const char* NoFlares = N_("La sezione costante deve lasciare almeno 2 mm ai due coni");

// The answer of the previous calculation stands for an entry of 0.
void rememberedFor(Real& v, Real remembered) {
  // With nothing remembered yet a 0 stays 0 and goes on to the caller's own checks.
  if (v == 0 && remembered != 0) v = remembered;
}

// Zero means nothing remembered. run() keeps one of these across calculations, and secondGroup()
// fills it once all three answers are accepted.
struct Remembered {
  Real Lmax = 0, Lc = 0, Hr = 0;
};

// Runs inside the search, once per pass. "Dmax" goes to the same place as "Dia max", so it must be
// written after it. The refresh comes before the beep, so the figures go out first.
void showPass(calculator::ProgressLines& progress, const Pass& p) {
  progress.show(16, 40, trFixed("Dia max = ####.## mm"), p.Dmax);
  progress.show(17, 40, "Facc = ####.## Hz", p.Facc);
  progress.show(15, 40, "Er = ###.## %", p.Er);
  if (p.Within) progress.show(16, 40, "Dmax = ####.# mm", p.Dmax);
  platform::refresh();
  if (p.Below) platform::calculatorBeep();
}

// Twenty cells hold the longest line, "Dia max = ####.## mm". This must come before showResults(),
// whose heading on row 17 covers columns 20 to 51 in Italian and would leave the end of the Facc
// line, up to column 56, beside it.
void clearProgress(calculator::ProgressLines& progress) {
  for (int row = 15; row <= 17; ++row) writeBlanks(row, 40, 20, Grey);
  progress.clear(20);
}

// Rows 5 to 11 from column 40 have the rest of the row; on rows 19 and 20
// the widths stop short of the height at column 38.
void showResults(const Result& r, Real hr) {
  using calculator::ResultLine;
  // The order counts: the first seven lines are the block on the right, the last four the
  // rectangular duct, and the calls below split them at 7. The height is passed in because Result
  // does not hold it.
  const ResultLine lines[] = {
      {5, 40, trFixed("Freq  calcolata    = ####.## Hz "), r.Facc, 41, N_("frequenza calcolata")},
      {6, 40, trFixed("Errore ottenuto    = ####.## (%)"), r.Er, 41, N_("errore ottenuto")},
      {7, 40, trFixed("Diametro minimo    = ####.## mm "), r.Dmin, 41, N_("diametro minimo")},
      {8, 40, trFixed("Diametro massimo   = ####.## mm "), r.Dmax, 41, N_("diametro massimo")},
      {9, 40, trFixed("Angolo apertura    = ####.## deg"), r.Angle, 41, N_("angolo di apertura")},
      {10, 40, trFixed("Lunghezza conici   = ####.## mm "), r.ConeLength, 41,
       N_("lunghezza dei coni")},
      {11, 40, trFixed("Rapp aree(opt/min) = ####.##    "), r.AreaRatio, 41,
       N_("rapporto delle aree")},
      {19, 3, trFixed("Dimensione minore   = ####.# mm X "), r.Wmin, 35, N_("dimensione minore")},
      {19, 38, "####.# mm ", hr, 43, N_("altezza")},
      {20, 3, trFixed("Dimensione maggiore = ####.# mm X "), r.Wmax, 35, N_("dimensione maggiore")},
      {20, 38, "####.# mm ", hr, 43, N_("altezza")},
  };
  calculator::writeResults(std::span(lines).first(7), Grey);
  platform::writeText(17, 20, tr("Dimensioni condotto rettangolare"), Grey);
  calculator::writeResults(std::span(lines).subspan(7), Grey);
}

// The first group and the optimal straight duct; a group for which there is
// none is asked again.
Real firstGroup(calculator::ValueEntry& entry, FirstGroup& g) {
  // Left only with a duct that was found; a refusal asks all four values again, since the optimum
  // depends on them together.
  for (;;) {
    g.Fb = ask(entry, FbPrompt, calculator::mustBePositive);
    g.Vb = ask(entry, VbPrompt, calculator::mustBePositive);
    g.Dw = ask(entry, DwPrompt, calculator::mustBePositive);
    g.Xw = ask(entry, XwPrompt, calculator::mustBePositive);
    const OptimalDuct o = optimalDuct(g);
    if (!o.Found) {
      entry.refuse(calculator::message(calculator::NoOptimalDuctMessage));
      continue;
    }
    // Both stop short of the progress at column 40.
    const calculator::ResultLine lines[] = {
        {14, 3, trFixed("Diam ottimale mm ####.##"), o.Dopt, 37, N_("diametro ottimale")},
        {15, 3, trFixed("Lung ottimale mm ####.##"), o.Lopt, 37, N_("lunghezza ottimale")},
    };
    calculator::writeResults(lines, Grey);
    return o.Dopt;
  }
}

// Clears the previous results but not rows 14 and 15, where the optimal duct stays valid for every
// repeat.
void secondGroup(calculator::ValueEntry& entry, Remembered& rem, Design& d) {
  for (int row = 17; row <= 22; ++row) writeBlanks(row, 2, 70, Grey);
  for (int row = 5; row <= 13; ++row) writeBlanks(row, 40, 35, Grey);
  for (const Prompt& p : {LmaxPrompt, LcPrompt, HrPrompt}) {
    writeBlanks(p.Row, 34, 4, Grey);
    entry.clearAnswer(p.Row, 3);  // also what ran on beyond those four columns
  }

  // Recall, rounding and range test go in this order, so the limits apply to whole millimetres:
  // 1.6 becomes 2 and passes. The upper limit is the profile's room, one slice per millimetre.
  d.Lmax = ask(entry, LmaxPrompt, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lmax);
    v = wholeMillimetres(v);
    if (v < 2 || v > MaxSlices) return Refusal{tr(LengthRange)};
    return std::nullopt;
  });
  // Needs d.Lmax already set. With Lmax 500, 498 passes and 499 is refused; a remembered 200 is
  // refused too if the new Lmax is 201. The sign is tested before rounding, which would turn -0.4
  // into zero.
  d.Lc = ask(entry, LcPrompt, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lc);
    if (v < 0) return Refusal{tr(NegativeStraight)};
    v = wholeMillimetres(v);
    if (d.Lmax - v < 2) return Refusal{tr(NoFlares)};
    return std::nullopt;
  });
  d.Hr = ask(entry, HrPrompt, [&](Real& v) {
    rememberedFor(v, rem.Hr);
    return calculator::mustBePositive(v);
  });
  // Stores the accepted values, lengths already rounded, for the next round.
  rem = {d.Lmax, d.Lc, d.Hr};
}

}  // namespace

// The first group is asked once, so Fb, Vb and Dopt hold for the whole run; R repeats only the
// second group, the search and the results.
void run() {
  calculator::drawTitleBlock(trFixed(Title), Grey);
  calculator::ValueEntry entry(Grey, MessageRow, MessageCol);
  FirstGroup g{};
  Design d{};
  d.Dopt = firstGroup(entry, g);
  d.Fb = g.Fb;
  d.Vb = g.Vb;

  Remembered rem;
  Profile prof{};
  for (;;) {
    secondGroup(entry, rem, d);
    calculator::ProgressLines progress(Grey);
    calculator::SearchWatch watch(Grey);
    // The search calls both callbacks before it returns: stopAsked ahead of each pass, then
    // showPass with its figures. MaxPasses is spelled out only because stopAsked follows it.
    const Result r = search(
        d, prof, [&](const Pass& p) { showPass(progress, p); }, MaxPasses,
        [&] { return watch.stopAsked(); });
    watch.end();
    // Keys typed during the search must not answer the question below, where a stray one would end
    // the program.
    calculator::dropTypedKeys();
    clearProgress(progress);
    // The widths, cone length and area ratio are set only when a duct was found, so other endings
    // show their reason instead.
    if (r.Stopped == Stop::Found)
      showResults(r, d.Hr);
    else
      platform::writeText(19, 3, calculator::noResultText(r.Stopped, r.Failed, MaxPasses), Grey);
    // R starts again in every language; the hint names it.
    platform::writeText(22, 20, trFixed("[Premi un tasto per uscire o R per ricominciare]"), Grey);
    // An empty key is no answer, so the wait goes on until there is one.
    std::string key;
    while (key.empty()) key = platform::pollKey(platform::WaitForever);
    if (key != "R" && key != "r") break;
  }
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace hourglass
