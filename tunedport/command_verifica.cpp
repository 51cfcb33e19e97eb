// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_verifica.hpp"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "common/picture.hpp"
#include "platform/cp437.hpp"
#include "tunedport/command_values.hpp"

namespace tunedport {

namespace {

using design::VerificaLine;
using design::VerificaPart;

std::string verificaKey(std::string_view name) {
  std::string key = jsonKey(name);
  for (char& c : key)
    if (c == '/') c = '_';
  return key;
}

std::string shownText(std::string_view picture, Real value) {
  std::string text = common::formatPicture(picture, value);
  text.erase(text.find_last_not_of(' ') + 1);
  return text.substr(text.find_first_not_of(' '));
}

std::string shownText(Real value) {
  return shownText("####.##", value);
}

// A value of an option in its form's limits.
Real readLimited(std::string_view option, std::string_view text, Real min, Real max) {
  const std::optional<Real> v = readNumber(text);
  if (!v) throw ValueError(std::string(option) + ": " + quoted(text) + " non è un numero");
  if (*v < min || *v > max)
    throw ValueError(std::string(option) + ": valori ammessi da " + shortestText(min) + " a " +
                     shortestText(max));
  return *v;
}

Json shownOrNull(const std::optional<Real>& v) {
  return v ? Json(shownText(*v)) : Json(nullptr);
}
Json exactOrNull(const std::optional<Real>& v) {
  return v ? Json(*v) : Json(nullptr);
}

// The conditions as asked, and the speed of sound they give.
void addConditions(Json& shown, Json& exact, const design::Verifica& v) {
  const Real c = common::toReal(design::speedOfSoundIn(v.Air));
  shown["conditions"] = {{"ends", std::to_string(v.Air.Ends)},
                         {"temperature", shownText(v.Air.Temperature)},
                         {"c", shownText(c)}};
  exact["conditions"] = {{"ends", v.Air.Ends}, {"temperature", v.Air.Temperature}, {"c", c}};
}

// A tuning measured: what the trim changes, by how much, and the new
// length; none of them where the record gives no duct.
void addTrim(Json& shown, Json& exact, const design::Verifica& v) {
  if (!v.Measured) return;
  const std::optional<design::Trim>& t = v.Trimmed;
  Json s = {{"fm", shownText(*v.Measured)}}, e = {{"fm", *v.Measured}};
  s["change"] = t ? Json(shownText(t->Change)) : Json(nullptr);
  e["change"] = t ? Json(t->Change) : Json(nullptr);
  s["length"] = shownOrNull(t ? t->Length : std::nullopt);
  e["length"] = exactOrNull(t ? t->Length : std::nullopt);
  if (t && t->Type == ProjectType::Exponential) {
    s["lt"] = shownOrNull(t->Lt);
    e["lt"] = exactOrNull(t->Lt);
  }
  s["text"] = t ? Json(platform::cp437ToUtf8(design::trimText(*t))) : Json(nullptr);
  shown["trim"] = s;
  exact["trim"] = e;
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

int readEnds(std::string_view text) {
  const Real ends = readLimited("--ends", text, model::FirstEnds, model::LastEnds);
  // As the form's field takes it: digits only.
  if (std::trunc(ends) != ends)
    throw ValueError("--ends: " + quoted(text) + " non è un numero intero da 1 a 4");
  return static_cast<int>(ends);
}

Real readTemperature(std::string_view text) {
  return readLimited("--temperature", text, design::LowestTemperature, design::HighestTemperature);
}

Real readMeasured(std::string_view text) {
  return readLimited("--measured", text, design::LowestMeasured, design::HighestMeasured);
}

std::optional<std::string> verificaUsage(ProjectType type, bool conditionsOrMeasure, bool correct) {
  if (conditionsOrMeasure && type == ProjectType::RectangularSection)
    return "--ends, --temperature e --measured non valgono per la sezione rettangolare";
  if (correct && !design::correctable(type))
    return "--correct vale solo per il condotto esponenziale, i condotti multipli e il calcolo "
           "lunghezza";
  return std::nullopt;
}

std::string verificaText(const design::Verifica& v) {
  std::string text = "\nVERIFICA\n";
  for (const VerificaLine& line : design::verificaLines(v)) {
    // The empty row of the verdict while Va/c is blank.
    if (line.Label.empty()) continue;
    std::string row = line.Label;
    if (line.Value) row += common::formatPicture(line.Picture, *line.Value);
    row.erase(row.find_last_not_of(' ') + 1);
    text += platform::cp437ToUtf8(row) + "\n";
  }
  return text;
}

Json verificaJson(const design::Verifica& v) {
  Json shown = Json::object(), exact = Json::object();
  for (const VerificaLine& line : design::verificaLines(v)) {
    if (line.Part != VerificaPart::Figures) continue;
    const std::string key = verificaKey(line.Name);
    if (line.Name == "verdict") {
      if (!line.Label.empty()) shown[key] = platform::cp437ToUtf8(line.Label);
      continue;
    }
    shown[key] = shownOrNull(line.Value);
    exact[key] = exactOrNull(line.Value);
  }
  addConditions(shown, exact, v);
  addTrim(shown, exact, v);
  shown["exact"] = exact;
  return shown;
}

std::optional<std::string> correctDuct(record::ProjectRecord& p, bool computedHere,
                                       const VerificaAsked& asked) {
  const std::optional<design::CheckedCorrection> c =
      design::checkCorrection(p, computedHere, asked.Woofer, asked.Air);
  if (!c) return design::noCorrection();
  if (c->refused()) return design::refusalText(c->Fix.Type);
  design::applyCorrection(p, c->Fix);
  return std::nullopt;
}

}  // namespace tunedport
