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

constexpr unsigned char BlueOnGrey = 0x71;
constexpr int MessageRow = 10, MessageCol = 3;

constexpr const char* Title = "CALCOLO APPROSSIMATO DI INDUTTANZE AVVOLTE IN ARIA";

const std::string WireTooThick = platform::cp437("Il supporto è più corto del diametro del filo");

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
      why = "valori fuori dal campo di calcolo (errore " + std::to_string(c.ErrorNumber) + ")";
      break;
    case Stop::Converged:
      break;
  }
  return "Nessuna soluzione: " + why;
}

// The program's own rule: 0 (or nothing) is asked again after a beep;
// anything else, negative values included, is taken.
std::optional<Refusal> notZero(Real& v) {
  if (v == 0) return Refusal{};
  return std::nullopt;
}

void showResults(const Coil& c) {
  platform::writeText(12, 10, "Numero spire = " + plainNumber(c.RoundedTurns), BlueOnGrey);
  writeNumber(14, 1, " Numero strati             = ####.###       ", c.Layers, BlueOnGrey);
  writeNumber(15, 1, " Numero spire per strato   = ####.###       ", c.TurnsPerLayer, BlueOnGrey);
  writeNumber(16, 1, " Lunghezza avvolgimento    = ####.### metri ", c.WireLength, BlueOnGrey);
  writeNumber(17, 1, " Resistenza cc             = ####.###   ohm ", c.Resistance, BlueOnGrey);
  writeNumber(18, 1, " Larghezza avvolgimento    = ####.###    cm ", c.OuterDiameter, BlueOnGrey);
  writeNumber(19, 1, " Corrente max circolante   = ####.###   Amp ", c.Imax, BlueOnGrey);
  writeNumber(20, 1, " Potenza relativa ad 8 ohm = ####.###  Watt ", c.Power, BlueOnGrey);
}

}  // namespace

void run() {
  calculator::drawTitleBlock(Title, BlueOnGrey);
  calculator::ValueEntry entry(BlueOnGrey, MessageRow, MessageCol);
  Inputs in{};
  in.Ds = entry.ask(5, 3, "Diametro supporto            (cm.)? ", notZero);
  in.Hs = entry.ask(6, 3, "Altezza  supporto            (cm.)? ", notZero);
  in.Dwire = entry.ask(7, 3, "Spessore filo di rame        (mm.)? ", [&](Real& v) {
    if (const auto zero = notZero(v)) return zero;
    // Not one whole turn would fit along the former.
    const double perLayer = in.Hs / double(common::toReal(0.1 * v));
    if (perLayer >= 0 && perLayer < 1) return std::optional<Refusal>{Refusal{WireTooThick}};
    return std::optional<Refusal>{};
  });
  in.Lmh = entry.ask(9, 3, "Valore dell'induttanza     (mH.)? ", notZero);

  const Coil c = designCoil(in);
  if (c.Stopped == Stop::Converged)
    showResults(c);
  else
    platform::writeText(12, 10, noResultText(c), BlueOnGrey);
  platform::console().finish(platform::EndMode::LeaveScreen);
}

}  // namespace aircoil
