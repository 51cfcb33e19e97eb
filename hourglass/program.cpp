// SPDX-License-Identifier: GPL-3.0-or-later
#include "hourglass/program.hpp"

#include <optional>
#include <span>
#include <string>

#include "calculator/calculator_screen.hpp"
#include "hourglass/search.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
#include "platform/speaker.hpp"
#include "platform/video_memory.hpp"

namespace hourglass {
namespace {

using calculator::Refusal;
using calculator::writeBlanks;
using calculator::writeNumber;

// Runs the calculator's dialogue on a fixed text screen. The first group of answers yields the
// optimal straight duct and is asked until one exists; the second group completes the Design that
// search works on, with showPass reporting its passes. Results or the reason for failure follow,
// and R returns to the second group alone. Screen areas are reused, so each stage blanks what the
// previous one left before writing its own.
constexpr unsigned char Grey = 7;  // light grey on black
constexpr int MessageRow = 12, MessageCol = 3;

constexpr const char* Title = "CALCOLO DEI CONDOTTI DI ACCORDO A CLESSIDRA";

struct Prompt {
  int Row;
  const char* Text;
};
// Each prompt text is 31 characters long, so from column 3 the answers line up at column 34, the
// column secondGroup blanks from.
constexpr Prompt FbPrompt{5, "Frequenza di accordo      (Hz) "};
constexpr Prompt VbPrompt{6, "Volume da accordare       (L.) "};
constexpr Prompt DwPrompt{7, "Diametro Woofer           (mm) "};
constexpr Prompt XwPrompt{8, "Escursione woofer         (mm) "};
constexpr Prompt LmaxPrompt{9, "Lunghezza max del condotto(mm) "};
constexpr Prompt LcPrompt{10, "Lunghezza sez. costante   (mm) "};
constexpr Prompt HrPrompt{11, "Altezza costante rettang  (mm) "};

// The texts that refuse what the model cannot take.
const std::string LengthRange = "Il condotto deve essere lungo da 2 a 2000 mm";
// This text goes through cp437 because of its accented letter; its neighbours are plain ASCII.
const std::string NegativeStraight = platform::cp437("La sezione costante non può essere negativa");
const std::string NoFlares = "La sezione costante deve lasciare almeno 2 mm ai due coni";

// The answer of the previous calculation stands for an entry of 0.
void rememberedFor(Real& v, Real remembered) {
  if (v == 0 && remembered != 0) v = remembered;
}

// Zero means there is no earlier answer, so on the first round an entry of 0 reaches the checks as
// it is.
struct Remembered {
  Real Lmax = 0, Lc = 0, Hr = 0;
};

void showPass(calculator::ProgressLines& progress, const Pass& p) {
  progress.show(16, 40, "Dia max = ####.## mm", p.Dmax);
  progress.show(17, 40, "Facc = ####.## Hz", p.Facc);
  progress.show(15, 40, "Er = ###.## %", p.Er);
  // Written over the "Dia max" line at the same place once a pass is within tolerance.
  if (p.Within) progress.show(16, 40, "Dmax = ####.# mm", p.Dmax);
  platform::refresh();
  if (p.Below) platform::calculatorBeep();
}

void clearProgress(calculator::ProgressLines& progress) {
  // Twenty columns cover the longest line of showPass, "Dia max = ####.## mm".
  for (int row = 15; row <= 17; ++row) writeBlanks(row, 40, 20, Grey);
  progress.clear(20);
}

// Rows 5 to 11 from column 40 have the rest of the row; on rows 19 and 20
// the widths stop short of the height at column 38.
void showResults(const Result& r, Real hr) {
  using calculator::ResultLine;
  // The order matters: the calls below split the array at index 7, the column of figures first and
  // the rectangular sizes after it. A line added to the first part moves that split.
  const ResultLine lines[] = {
      {5, 40, "Freq  calcolata    = ####.## Hz ", r.Facc, 41, "frequenza calcolata"},
      {6, 40, "Errore ottenuto    = ####.## (%)", r.Er, 41, "errore ottenuto"},
      {7, 40, "Diametro minimo    = ####.## mm ", r.Dmin, 41, "diametro minimo"},
      {8, 40, "Diametro massimo   = ####.## mm ", r.Dmax, 41, "diametro massimo"},
      {9, 40, "Angolo apertura    = ####.## deg", r.Angle, 41, "angolo di apertura"},
      {10, 40, "Lunghezza conici   = ####.## mm ", r.ConeLength, 41, "lunghezza dei coni"},
      {11, 40, "Rapp aree(opt/min) = ####.##    ", r.AreaRatio, 41, "rapporto delle aree"},
      {19, 3, "Dimensione minore   = ####.# mm X ", r.Wmin, 35, "dimensione minore"},
      {19, 38, "####.# mm ", hr, 43, "altezza"},
      {20, 3, "Dimensione maggiore = ####.# mm X ", r.Wmax, 35, "dimensione maggiore"},
      {20, 38, "####.# mm ", hr, 43, "altezza"},
  };
  calculator::writeResults(std::span(lines).first(7), Grey);
  platform::writeText(17, 20, "Dimensioni condotto rettangolare", Grey);
  calculator::writeResults(std::span(lines).subspan(7), Grey);
}

// The first group and the optimal straight duct; a group for which there is
// none is asked again.
Real firstGroup(calculator::ValueEntry& entry, FirstGroup& g) {
  // A refusal restarts from the frequency, since all four answers enter optimalDuct together.
  for (;;) {
    g.Fb = entry.ask(FbPrompt.Row, 3, FbPrompt.Text, calculator::mustBePositive);
    g.Vb = entry.ask(VbPrompt.Row, 3, VbPrompt.Text, calculator::mustBePositive);
    g.Dw = entry.ask(DwPrompt.Row, 3, DwPrompt.Text, calculator::mustBePositive);
    g.Xw = entry.ask(XwPrompt.Row, 3, XwPrompt.Text, calculator::mustBePositive);
    const OptimalDuct o = optimalDuct(g);
    if (!o.Found) {
      entry.refuse({std::string(calculator::NoOptimalDuctMessage)});
      continue;
    }
    // Both stop short of the progress at column 40.
    const calculator::ResultLine lines[] = {
        {14, 3, "Diam ottimale mm ####.##", o.Dopt, 37, "diametro ottimale"},
        {15, 3, "Lung ottimale mm ####.##", o.Lopt, 37, "lunghezza ottimale"},
    };
    calculator::writeResults(lines, Grey);
    return o.Dopt;
  }
}

void secondGroup(calculator::ValueEntry& entry, Remembered& rem, Design& d) {
  // Rows 14 and 15 are left alone, so the optimal duct from firstGroup stays in view on every
  // repeat.
  for (int row = 17; row <= 22; ++row) writeBlanks(row, 2, 70, Grey);
  for (int row = 5; row <= 13; ++row) writeBlanks(row, 40, 35, Grey);
  for (const Prompt& p : {LmaxPrompt, LcPrompt, HrPrompt}) {
    writeBlanks(p.Row, 34, 4, Grey);
    entry.clearAnswer(p.Row, 3);  // also what ran on beyond those four columns
  }

  d.Lmax = entry.ask(LmaxPrompt.Row, 3, LmaxPrompt.Text, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lmax);
    // Rounded before the range check, so the limits apply to the whole millimetres the design will
    // use.
    v = wholeMillimetres(v);
    if (v < 2 || v > MaxSlices) return Refusal{LengthRange};
    return std::nullopt;
  });
  d.Lc = entry.ask(LcPrompt.Row, 3, LcPrompt.Text, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lc);
    // The sign is tested before rounding, so an entry such as -0.3 is refused whatever rounding
    // would make of it.
    if (v < 0) return Refusal{NegativeStraight};
    v = wholeMillimetres(v);
    // Needs the Lmax just accepted: with 200, a straight part of 198 passes and 199 is refused. A
    // remembered value is checked too, so 150 brought back after a new Lmax of 100 is refused.
    if (d.Lmax - v < 2) return Refusal{NoFlares};
    return std::nullopt;
  });
  d.Hr = entry.ask(HrPrompt.Row, 3, HrPrompt.Text, [&](Real& v) {
    rememberedFor(v, rem.Hr);
    return calculator::mustBePositive(v);
  });
  // Saved after all three answers are accepted, with the two lengths already in whole millimetres.
  rem = {d.Lmax, d.Lc, d.Hr};
}

}  // namespace

// Asks the first group once, then loops over second group, search and results until a key other
// than R is pressed.
void run() {
  calculator::drawTitleBlock(Title, Grey);
  calculator::ValueEntry entry(Grey, MessageRow, MessageCol);
  FirstGroup g{};
  Design d{};
  d.Dopt = firstGroup(entry, g);
  d.Fb = g.Fb;
  d.Vb = g.Vb;

  // Declared outside the loop so that the answers outlast a round and can be recalled by entering
  // 0.
  Remembered rem;
  Profile prof{};
  for (;;) {
    secondGroup(entry, rem, d);
    calculator::ProgressLines progress(Grey);
    calculator::SearchWatch watch(Grey);
    // The search reports each pass through the first callback and asks through the second whether
    // to stop; the Result's Stopped field then decides between figures and message.
    const Result r = search(
        d, prof, [&](const Pass& p) { showPass(progress, p); }, MaxPasses,
        [&] { return watch.stopAsked(); });
    watch.end();
    // Keys typed during the search would otherwise answer the closing question and could end the
    // program before the results are read.
    calculator::dropTypedKeys();
    // Must come before showResults: its heading on row 17 spans columns 20 to 51 and would lose
    // its end to the blanks from column 40.
    clearProgress(progress);
    if (r.Stopped == Stop::Found)
      showResults(r, d.Hr);
    else
      platform::writeText(19, 3, calculator::noResultText(r.Stopped, r.Failed, MaxPasses), Grey);
    platform::writeText(22, 20, "[Premi un tasto per uscire o R per ricominciare]", Grey);
    // An empty string counts as no key, so polling goes on until something is pressed.
    std::string key;
    while (key.empty()) key = platform::pollKey(platform::WaitForever);
    if (key != "R" && key != "r") break;
  }
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace hourglass
