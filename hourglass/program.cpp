#include "hourglass/program.hpp"

#include <optional>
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

constexpr unsigned char Grey = 7;  // light grey on black
constexpr int MessageRow = 12, MessageCol = 3;

constexpr const char* Title = "CALCOLO DEI CONDOTTI DI ACCORDO A CLESSIDRA";

struct Prompt {
  int Row;
  const char* Text;
};
constexpr Prompt FbPrompt{5, "Frequenza di accordo      (Hz) "};
constexpr Prompt VbPrompt{6, "Volume da accordare       (L.) "};
constexpr Prompt DwPrompt{7, "Diametro Woofer           (mm) "};
constexpr Prompt XwPrompt{8, "Escursione woofer         (mm) "};
constexpr Prompt LmaxPrompt{9, "Lunghezza max del condotto(mm) "};
constexpr Prompt LcPrompt{10, "Lunghezza sez. costante   (mm) "};
constexpr Prompt HrPrompt{11, "Altezza costante rettang  (mm) "};

// The texts that refuse what the model cannot take.
const std::string LengthRange = "Il condotto deve essere lungo da 2 a 2000 mm";
const std::string NegativeStraight = platform::cp437("La sezione costante non può essere negativa");
const std::string NoFlares = "La sezione costante deve lasciare almeno 2 mm ai due coni";

// The answer of the previous calculation stands for an entry of 0.
void rememberedFor(Real& v, Real remembered) {
  if (v == 0 && remembered != 0) v = remembered;
}

struct Remembered {
  Real Lmax = 0, Lc = 0, Hr = 0;
};

void showPass(const Pass& p) {
  writeNumber(16, 40, "Dia max = ####.## mm", p.Dmax, Grey);
  writeNumber(17, 40, "Facc = ####.## Hz", p.Facc, Grey);
  writeNumber(15, 40, "Er = ###.## %", p.Er, Grey);
  if (p.Within) writeNumber(16, 40, "Dmax = ####.# mm", p.Dmax, Grey);
  platform::refresh();
  if (p.Below) platform::calculatorBeep();
}

void clearProgress() {
  for (int row = 15; row <= 17; ++row) writeBlanks(row, 40, 20, Grey);
}

void showResults(const Result& r, Real hr) {
  clearProgress();
  writeNumber(5, 40, "Freq  calcolata    = ####.## Hz ", r.Facc, Grey);
  writeNumber(6, 40, "Errore ottenuto    = ####.## (%)", r.Er, Grey);
  writeNumber(7, 40, "Diametro minimo    = ####.## mm ", r.Dmin, Grey);
  writeNumber(8, 40, "Diametro massimo   = ####.## mm ", r.Dmax, Grey);
  writeNumber(9, 40, "Angolo apertura    = ####.## deg", r.Angle, Grey);
  writeNumber(10, 40, "Lunghezza conici   = ####.## mm ", r.ConeLength, Grey);
  writeNumber(11, 40, "Rapp aree(opt/min) = ####.##    ", r.AreaRatio, Grey);
  platform::writeText(17, 20, "Dimensioni condotto rettangolare", Grey);
  writeNumber(19, 3, "Dimensione minore   = ####.# mm X ", r.Wmin, Grey);
  writeNumber(19, 38, "####.# mm ", hr, Grey);
  writeNumber(20, 3, "Dimensione maggiore = ####.# mm X ", r.Wmax, Grey);
  writeNumber(20, 38, "####.# mm ", hr, Grey);
}

// The first group and the optimal straight duct; a group for which there is
// none is asked again.
Real firstGroup(calculator::ValueEntry& entry, FirstGroup& g) {
  for (;;) {
    g.Fb = entry.ask(FbPrompt.Row, 3, FbPrompt.Text, calculator::mustBePositive);
    g.Vb = entry.ask(VbPrompt.Row, 3, VbPrompt.Text, calculator::mustBePositive);
    g.Dw = entry.ask(DwPrompt.Row, 3, DwPrompt.Text, calculator::mustBePositive);
    g.Xw = entry.ask(XwPrompt.Row, 3, XwPrompt.Text, calculator::mustBePositive);
    const OptimalDuct o = optimalDuct(g);
    if (o.Found) {
      writeNumber(14, 3, "Diam ottimale mm ####.##", o.Dopt, Grey);
      writeNumber(15, 3, "Lung ottimale mm ####.##", o.Lopt, Grey);
      return o.Dopt;
    }
    entry.refuse({std::string(calculator::NoOptimalDuctMessage)});
  }
}

void secondGroup(calculator::ValueEntry& entry, Remembered& rem, Design& d) {
  for (int row = 17; row <= 22; ++row) writeBlanks(row, 2, 70, Grey);
  for (int row = 5; row <= 13; ++row) writeBlanks(row, 40, 35, Grey);
  for (const Prompt& p : {LmaxPrompt, LcPrompt, HrPrompt}) {
    writeBlanks(p.Row, 34, 4, Grey);
    entry.clearAnswer(p.Row, 3);  // also what ran on beyond those four columns
  }

  d.Lmax = entry.ask(LmaxPrompt.Row, 3, LmaxPrompt.Text, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lmax);
    v = wholeMillimetres(v);
    if (v < 2 || v > MaxSlices) return Refusal{LengthRange};
    return std::nullopt;
  });
  d.Lc = entry.ask(LcPrompt.Row, 3, LcPrompt.Text, [&](Real& v) -> std::optional<Refusal> {
    rememberedFor(v, rem.Lc);
    if (v < 0) return Refusal{NegativeStraight};
    v = wholeMillimetres(v);
    if (d.Lmax - v < 2) return Refusal{NoFlares};
    return std::nullopt;
  });
  d.Hr = entry.ask(HrPrompt.Row, 3, HrPrompt.Text, [&](Real& v) {
    rememberedFor(v, rem.Hr);
    return calculator::mustBePositive(v);
  });
  rem = {d.Lmax, d.Lc, d.Hr};
}

}  // namespace

void run() {
  calculator::drawTitleBlock(Title, Grey);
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
    const Result r = search(d, prof, showPass);
    if (r.Stopped == Stop::Found) {
      showResults(r, d.Hr);
    } else {
      clearProgress();
      platform::writeText(19, 3, calculator::noResultText(r.Stopped, r.ErrorNumber, MaxPasses), Grey);
    }
    platform::writeText(22, 20, "[Premi un tasto per uscire o R per ricominciare]", Grey);
    const std::string key = platform::pollKey(platform::WaitForever);
    if (key != "R" && key != "r") break;
  }
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace hourglass
