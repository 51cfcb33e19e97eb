// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircoil/program.hpp"

#include <cmath>
#include <optional>
#include <string>

#include "aircoil/coil.hpp"
#include "calculator/calculator_screen.hpp"
#include "platform/console.hpp"
#include "platform/cp437.hpp"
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

constexpr const char* Title = "CALCOLO APPROSSIMATO DI INDUTTANZE AVVOLTE IN ARIA";

const std::string WireTooThick = platform::cp437("Il supporto è più corto del diametro del filo");

// Names the input most likely to blame for the stage that failed. Resistance divides by the square
// of the wire's diameter, so a tiny wire breaks it; the current grows with that square, so a huge
// one does. None leaves the switch for the general text at the end.
std::string failureText(Failure failed) {
  switch (failed) {
    case Failure::Target:
      return "induttanza troppo grande";
    case Failure::Wire:
      return "filo troppo sottile per questo supporto";
    case Failure::Winding:
      return "la formula non vale per queste misure del supporto";
    case Failure::Dimensions:
      return "misure del supporto troppo grandi";
    case Failure::Resistance:
      return "filo troppo sottile";
    case Failure::Current:
      return "filo troppo spesso";
    case Failure::None:
      break;
  }
  return "un valore calcolato diventa troppo grande";
}

// Meant for a Coil that did not converge; a converged one would give the prefix with no reason
// after it.
std::string noResultText(const Coil& c) {
  std::string why;
  switch (c.Stopped) {
    case Stop::Over3000Turns:
      why = platform::cp437("la bobina richiede più di 3000 spire");
      break;
    case Stop::UnderHalfTurn:
      why = "la bobina richiede meno di mezza spira";
      break;
    case Stop::ArithmeticFailure:
      why = failureText(c.Failed);
      break;
    case Stop::Converged:
      break;
  }
  return "Nessuna soluzione: " + why;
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
      {14, 1, " Numero strati             = ####.###       ", c.Layers, 80, "numero strati"},
      {15, 1, " Numero spire per strato   = ####.###       ", c.TurnsPerLayer, 80,
       "spire per strato"},
      {16, 1, " Lunghezza avvolgimento    = ####.### metri ", c.WireLength, 80,
       "lunghezza avvolgimento"},
      {17, 1, " Resistenza cc             = ####.###   ohm ", c.Resistance, 80, "resistenza"},
      {18, 1, " Larghezza avvolgimento    = ####.###    cm ", c.OuterDiameter, 80,
       "larghezza avvolgimento"},
      {19, 1, " Corrente max circolante   = ####.###   Amp ", c.Imax, 80, "corrente max"},
      {20, 1, " Potenza relativa ad 8 ohm = ####.###  Watt ", c.Power, 80, "potenza"},
  };
  // Checked before anything is drawn, so the screen gets either this message or the complete
  // table. Both start at the same place.
  if (const ResultLine* tooWide = calculator::firstTooWide(lines)) {
    platform::writeText(12, 10, calculator::tooWideText(*tooWide), BlueOnGrey);
    return;
  }
  // The turns need no width check: the search keeps them between 0.5 and 3000, at most four
  // digits.
  platform::writeText(12, 10, "Numero spire = " + plainNumber(c.RoundedTurns), BlueOnGrey);
  calculator::writeResults(lines, BlueOnGrey);
}

}  // namespace

void run() {
  calculator::drawTitleBlock(Title, BlueOnGrey);
  calculator::ValueEntry entry(BlueOnGrey, MessageRow, MessageCol);
  Inputs in{};
  in.Ds = entry.ask(5, 3, "Diametro supporto            (cm.)? ", notZero);
  // A wire thicker than the former is high is the former's fault as much
  // as the wire's: both are asked again, from the former's height.
  for (;;) {
    in.Hs = entry.ask(6, 3, "Altezza  supporto            (cm.)? ", notZero);
    in.Dwire = entry.ask(7, 3, "Spessore filo di rame        (mm.)? ", notZero);
    // Not one whole turn would fit along the former.
    const double perLayer = in.Hs / double(common::toReal(0.1 * in.Dwire));
    // Uses the same 32-bit wire in cm as designCoil, so both agree on whether a turn fits: 0.5 cm
    // over a 6 mm wire is about 0.83 and is asked again. A negative quotient, from one negative
    // measure, passes, and so does an infinite one, which designCoil then reports as a failure.
    if (!(perLayer >= 0 && perLayer < 1)) break;
    entry.clearAnswer(7, 3);
    entry.refuse({WireTooThick});
  }
  in.Lmh = entry.ask(9, 3, "Valore dell'induttanza     (mH.)? ", notZero);

  const Coil c = designCoil(in);
  // The result fields hold meaningful values only after convergence; otherwise some are still
  // zero.
  if (c.Stopped == Stop::Converged)
    showResults(c);
  else
    platform::writeText(12, 10, noResultText(c), BlueOnGrey);
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace aircoil
