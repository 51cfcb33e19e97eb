// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_verifica.hpp"

#include <string>
#include <tuple>
#include <vector>

#include "common/picture.hpp"
#include "platform/cp437.hpp"
#include "tunedport/command_values.hpp"

namespace tunedport {

namespace {

constexpr std::string_view ValuePicture = "####.##";

std::string verificaKey(std::string_view name) {
  std::string key = jsonKey(name);
  for (char& c : key)
    if (c == '/') c = '_';
  return key;
}

std::string shownText(Real value) {
  const std::string text = common::formatPicture(ValuePicture, value);
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace

design::Woofer readWoofer(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::optional<Real> dd =
      colon == std::string_view::npos ? std::nullopt : readNumber(text.substr(0, colon));
  const std::optional<Real> xmax =
      colon == std::string_view::npos ? std::nullopt : readNumber(text.substr(colon + 1));
  if (!dd || !xmax)
    throw ValueError("--woofer: " + quoted(text) +
                     " non è DD:XMAX (diametro del cono e escursione in mm)");
  // The limits of "DATI DEL WOOFER"; a 0 is not known, as on the form.
  for (const auto& [name, value, most] : {std::tuple{"Dd", *dd, design::MostConeDiameter},
                                          std::tuple{"Xmax", *xmax, design::MostExcursion}})
    if (value < 0 || value > most)
      throw ValueError("--woofer: " + std::string(name) + ": valori ammessi da 0 a " +
                       shortestText(most));
  return {*dd, *xmax};
}

std::string verificaText(const design::Verifica& v) {
  std::string text = "\nVERIFICA\n";
  for (const design::VerificaLine& line : design::verificaLines(v)) {
    std::string row(line.Label);
    if (line.Value) row += common::formatPicture(ValuePicture, *line.Value);
    row.erase(row.find_last_not_of(' ') + 1);
    text += platform::cp437ToUtf8(row) + "\n";
  }
  return text;
}

Json verificaJson(const design::Verifica& v) {
  Json shown = Json::object(), exact = Json::object();
  for (const design::VerificaLine& line : design::verificaLines(v)) {
    const std::string key = verificaKey(line.Name);
    if (line.Name == "verdict") {
      shown[key] = platform::cp437ToUtf8(std::string(line.Label));
      continue;
    }
    shown[key] = line.Value ? Json(shownText(*line.Value)) : Json(nullptr);
    exact[key] = line.Value ? Json(*line.Value) : Json(nullptr);
  }
  shown["exact"] = exact;
  return shown;
}

std::optional<std::string> correctDuct(record::ProjectRecord& p) {
  const std::optional<design::Correction> c = design::correctExponential(p);
  if (!c) return design::noCorrection();
  design::applyCorrection(p, *c);
  return std::nullopt;
}

}  // namespace tunedport
