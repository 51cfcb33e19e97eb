// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircoil/program.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "aircoil/coil.hpp"
#include "calculator/calculator_screen.hpp"
#include "platform/console.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"

namespace aircoil {
namespace {

using calculator::Refusal;
using calculator::writeNumber;

// Asks for the former, the wire and the inductance, hands them to designCoil and writes either the
// table of results or one line with the reason there is none. Answers are checked as they are
// typed, first for zero and then the wire against the height, so the calculation starts only after
// the questions are settled. Both outcomes end by finishing the console with the screen left as it
// is.
constexpr unsigned char BlueOnGrey = 0x71;
constexpr int MessageRow = 10, MessageCol = 3;

using platform::tr;
using platform::trFixed;

constexpr const char* Title = N_("CALCOLO APPROSSIMATO DI INDUTTANZE AVVOLTE IN ARIA");

std::string failureText(Failure failed) {
  switch (failed) {
    case Failure::Target:
      return tr("induttanza troppo grande");
    case Failure::Wire:
      return tr("filo troppo sottile per questo supporto");
    case Failure::Winding:
      return tr("la formula non vale per queste misure del supporto");
    case Failure::Dimensions:
      return tr("misure del supporto troppo grandi");
    case Failure::Resistance:
      return tr("filo troppo sottile");
    case Failure::Current:
      return tr("filo troppo spesso");
    case Failure::None:
      break;
  }
  return tr("un valore calcolato diventa troppo grande");
}

std::string noResultText(const Coil& c) {
  std::string why;
  switch (c.Stopped) {
    case Stop::Over3000Turns:
      why = tr("la bobina richiede più di 3000 spire");
      break;
    case Stop::UnderHalfTurn:
      why = tr("la bobina richiede meno di mezza spira");
      break;
    case Stop::ArithmeticFailure:
      why = failureText(c.Failed);
      break;
    case Stop::Converged:
      break;
  }
  return tr("Nessuna soluzione: ") + why;
}

// The program's own rule: 0 (or nothing) is asked again after a beep;
// anything else, negative values included, is taken.
std::optional<Refusal> notZero(Real& v) {
  // This refusal carries no text, unlike the one for a wire that is too thick.
  if (v == 0) return Refusal{};
  return std::nullopt;
}

// Each line has the whole row.
void showResults(const Coil& c) {
  using calculator::ResultLine;
  const ResultLine lines[] = {
      {14, 1, trFixed(" Numero strati             = ####.###       "), c.Layers, 80,
       N_("numero strati")},
      {15, 1, trFixed(" Numero spire per strato   = ####.###       "), c.TurnsPerLayer, 80,
       N_("spire per strato")},
      {16, 1, trFixed(" Lunghezza avvolgimento    = ####.### metri "), c.WireLength, 80,
       N_("lunghezza avvolgimento")},
      {17, 1, trFixed(" Resistenza cc             = ####.###   ohm "), c.Resistance, 80,
       N_("resistenza")},
      {18, 1, trFixed(" Larghezza avvolgimento    = ####.###    cm "), c.OuterDiameter, 80,
       N_("larghezza avvolgimento")},
      {19, 1, trFixed(" Corrente max circolante   = ####.###   Amp "), c.Imax, 80,
       N_("corrente max")},
      {20, 1, trFixed(" Potenza relativa ad 8 ohm = ####.###  Watt "), c.Power, 80, N_("potenza")},
  };
  if (const ResultLine* tooWide = calculator::firstTooWide(lines)) {
    platform::writeText(12, 10, calculator::tooWideText(*tooWide), BlueOnGrey);
    return;
  }
  platform::writeText(12, 10, trFixed("Numero spire = ") + plainNumber(c.RoundedTurns), BlueOnGrey);
  calculator::writeResults(lines, BlueOnGrey);
}

}  // namespace

void run() {
  calculator::drawTitleBlock(trFixed(Title), BlueOnGrey);
  calculator::ValueEntry entry(BlueOnGrey, MessageRow, MessageCol);
  // Each question in the cells of its Italian text: the answers stand in
  // the same columns in every language.
  Inputs in{};
  in.Ds = entry.ask(5, 3, trFixed("Diametro supporto            (cm.)? "), notZero);
  // A wire thicker than the former is high is the former's fault as much
  // as the wire's: both are asked again, from the former's height.
  for (;;) {
    in.Hs = entry.ask(6, 3, trFixed("Altezza  supporto            (cm.)? "), notZero);
    in.Dwire = entry.ask(7, 3, trFixed("Spessore filo di rame        (mm.)? "), notZero);
    // Not one whole turn would fit along the former.
    const double perLayer = in.Hs / double(common::toReal(0.1 * in.Dwire));
    if (!(perLayer >= 0 && perLayer < 1)) break;
    entry.clearAnswer(7, 3);
    entry.refuse({tr("Il supporto è più corto del diametro del filo")});
  }
  in.Lmh = entry.ask(9, 3, trFixed("Valore dell'induttanza     (mH.)? "), notZero);

  const Coil c = designCoil(in);
  if (c.Stopped == Stop::Converged)
    showResults(c);
  else
    platform::writeText(12, 10, noResultText(c), BlueOnGrey);
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace aircoil
