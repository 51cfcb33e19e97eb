// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_verifica.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/picture.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "tunedport/command_values.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

namespace {

using design::VerificaLine;
using design::VerificaPart;

// Reads the options of the duct check, the power figures and the correction, and writes the
// results as text, JSON and CSV. The readers turn one option's text into design values and throw a
// ValueError whose message names the option. Results come in already computed as design::Verifica
// or design::AtPower, and the design module lays them out as named lines: the text writers print
// those lines, the JSON writers look values up in them. In the JSON the figures stand twice, as
// shown and, under "exact", as numbers. verificaJson and powerJson parse what the writers produce,
// so both forms have one source.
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

using platform::fill;
using platform::trUtf8;

// A value of an option in its form's limits.
Real readLimited(std::string_view option, std::string_view text, Real min, Real max) {
  // Text that is no number and a number out of range get different messages, so the reading comes
  // first. Both limits are themselves allowed.
  const std::optional<Real> v = readNumber(text);
  if (!v) throw ValueError(fill(trUtf8("%s: %s non è un numero"), {option, quoted(text)}));
  if (*v < min || *v > max)
    throw ValueError(fill(trUtf8("%s: valori ammessi da %s a %s"),
                          {option, shortestText(min), shortestText(max)}));
  return *v;
}

// A value as the window shows it, or as it is; null for none.
void shownOrNull(JsonWriter& w, const std::optional<Real>& v) {
  if (v)
    w.text(shownText(*v));
  else
    w.null();
}

// The conditions as asked, and the speed of sound they give: as shown, or
// their exact values.
void conditionsMember(JsonWriter& w, const design::Verifica& v, bool exact) {
  const Real c = common::toReal(design::speedOfSoundIn(v.Air));
  w.key("conditions").beginObject();
  if (exact)
    w.key("ends").whole(v.Air.Ends).member("temperature", v.Air.Temperature).member("c", c);
  else
    w.member("ends", std::to_string(v.Air.Ends))
        .member("temperature", shownText(v.Air.Temperature))
        .member("c", shownText(c));
  w.endObject();
}

// A tuning measured: what the trim changes, by how much, and the new
// length; none of them where the record gives no duct.
void trimMember(JsonWriter& w, const design::Verifica& v, bool exact) {
  // Without a measure there is no "trim" member at all. With a measure but no duct the member is
  // there, holding fm, and the other values are null.
  if (!v.Measured) return;
  const std::optional<design::Trim>& t = v.Trimmed;
  w.key("trim").beginObject();
  if (exact) {
    w.member("fm", *v.Measured);
    w.member("change", t ? std::optional<Real>(t->Change) : std::nullopt);
    w.member("length", t ? t->Length : std::nullopt);
    // Only the flared duct has this member; for the other kinds it is left out, not null.
    if (t && t->Type == ProjectType::Exponential) w.member("lt", t->Lt);
  } else {
    w.member("fm", shownText(*v.Measured));
    w.key("change");
    shownOrNull(w, t ? std::optional<Real>(t->Change) : std::nullopt);
    w.key("length");
    shownOrNull(w, t ? t->Length : std::nullopt);
    if (t && t->Type == ProjectType::Exponential) {
      w.key("lt");
      shownOrNull(w, t->Lt);
    }
    w.key("text");
    if (t)
      w.text(platform::cp437ToUtf8(design::trimText(*t)));
    else
      w.null();
  }
  w.endObject();
}

}  // namespace

// Splits at the first colon only: in 170:5:1 the rest, 5:1, goes to readNumber and is refused. A
// missing colon leaves both halves empty, so one message serves for each bad shape, and the ranges
// are looked at only after that.
design::Woofer readWoofer(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::optional<Real> dd =
      colon == std::string_view::npos ? std::nullopt : readNumber(text.substr(0, colon));
  const std::optional<Real> xmax =
      colon == std::string_view::npos ? std::nullopt : readNumber(text.substr(colon + 1));
  if (!dd || !xmax)
    throw ValueError(
        fill(trUtf8("--woofer: %s non è DD:XMAX (diametro del cono e escursione in mm)"),
             {quoted(text)}));
  // The limits of "DATI DEL WOOFER"; a 0 is not known, as on the form.
  for (const auto& [name, value, most] : {std::tuple{"Dd", *dd, design::MostConeDiameter},
                                          std::tuple{"Xmax", *xmax, design::MostExcursion}})
    if (value < 0 || value > most)
      throw ValueError(fill(trUtf8("%s: valori ammessi da %s a %s"),
                            {"--woofer: " + std::string(name), "0", shortestText(most)}));
  return {*dd, *xmax};
}

int readEnds(std::string_view text) {
  // The range comes before the whole-number check: 5 is refused for its range, 2.5 for its
  // fraction. After both checks the cast to int loses nothing.
  const Real ends = readLimited("--ends", text, model::FirstEnds, model::LastEnds);
  // As the form's field takes it: digits only.
  if (std::trunc(ends) != ends)
    throw ValueError(fill(trUtf8("--ends: %s non è un numero intero da 1 a 4"), {quoted(text)}));
  return static_cast<int>(ends);
}

Real readTemperature(std::string_view text) {
  return readLimited("--temperature", text, design::LowestTemperature, design::HighestTemperature);
}

Real readMeasured(std::string_view text) {
  return readLimited("--measured", text, design::LowestMeasured, design::HighestMeasured);
}

// The conditions and the measure are checked first, so when both faults are present only the first
// message is given. One flag covers three options, which is why the message names all three.
std::optional<std::string> verificaUsage(ProjectType type, bool conditionsOrMeasure, bool correct) {
  if (conditionsOrMeasure && type == ProjectType::RectangularSection)
    return trUtf8("--ends, --temperature e --measured non valgono per la sezione rettangolare");
  if (correct && !design::correctable(type))
    return trUtf8(
        "--correct vale solo per il condotto esponenziale, i condotti multipli e il calcolo "
        "lunghezza");
  return std::nullopt;
}

std::string verificaText(const design::Verifica& v) {
  std::string text = "\n" + windowHeading(N_("VERIFICA")) + "\n";
  for (const VerificaLine& line : design::verificaLines(v)) {
    // The empty row of the verdict while Va/c is blank.
    if (line.Label.empty()) continue;
    std::string row = line.Label;
    if (line.Value) row += common::formatPicture(line.Picture, *line.Value);
    // Only the end is cut, as the blanks before a value line up the columns. The row is turned
    // into UTF-8 once complete; until then a character is one byte.
    row.erase(row.find_last_not_of(' ') + 1);
    text += platform::cp437ToUtf8(row) + "\n";
  }
  return text;
}

void writeVerifica(JsonWriter& w, const design::Verifica& v) {
  const std::vector<VerificaLine> lines = design::verificaLines(v);
  w.beginObject();
  for (const VerificaLine& line : lines) {
    // Lines of the other parts are passed over; conditionsMember and trimMember write the
    // conditions and the trim as objects of their own.
    if (line.Part != VerificaPart::Figures) continue;
    const std::string key = verificaKey(line.Name);
    // The verdict is a word, not a figure: it is left out when there is none, where a figure would
    // be null, and it has no twin under "exact".
    if (line.Name == "verdict") {
      // The data keep the Italian words, whatever the window shows.
      if (v.Verdict) w.member(key, platform::cp437ToUtf8(design::verdictText(*v.Verdict)));
      continue;
    }
    w.key(key);
    shownOrNull(w, line.Value);
  }
  conditionsMember(w, v, false);
  trimMember(w, v, false);
  w.key("exact").beginObject();
  for (const VerificaLine& line : lines)
    if (line.Part == VerificaPart::Figures && line.Name != "verdict")
      w.member(verificaKey(line.Name), line.Value);
  conditionsMember(w, v, true);
  trimMember(w, v, true);
  w.endObject();
  w.endObject();
}

Json verificaJson(const design::Verifica& v) {
  std::string text;
  JsonWriter w(text);
  writeVerifica(w, v);
  return Json::parse(text);
}

// Returns nullopt on success and otherwise the reason. No correction found and a correction found
// but refused are told apart, in that order, and applyCorrection is reached only past both.
// asked.Measured plays no part.
std::optional<std::string> correctDuct(record::ProjectRecord& p, bool computedHere,
                                       const VerificaAsked& asked) {
  const std::optional<design::CheckedCorrection> c =
      design::checkCorrection(p, computedHere, asked.Woofer, asked.Air);
  if (!c) return design::noCorrection();
  if (c->refused()) return design::refusalText(c->Fix.Type);
  design::applyCorrection(p, c->Fix);
  return std::nullopt;
}

design::Driver readDriver(std::string_view text) {
  design::Driver d;
  std::vector<bool> given(design::DriverFields.size(), false);
  // P comes with --power, not among the woofer's parameters.
  const std::size_t named = design::DriverFields.size() - 1;
  std::size_t start = 0;
  // The test is <= so that empty text, or the empty piece after a last comma, still goes through
  // once and is refused. The last piece sets start to size + 1, which ends the loop.
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view pair = text.substr(start, comma - start);
    const std::size_t equals = pair.find('=');
    std::string name(pair.substr(0, std::min(equals, pair.size())));
    // named, the index of P, doubles as the mark for no match, so P=50 is refused like an unknown
    // name.
    std::size_t field = named;
    for (std::size_t i = 0; i < named; ++i) {
      std::string own(design::DriverFields[i].Name);
      // The sizes are compared first because std::equal is given no end for own.
      if (name.size() == own.size() &&
          std::equal(name.begin(), name.end(), own.begin(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) ==
                   std::tolower(static_cast<unsigned char>(b));
          }))
        field = i;
    }
    if (equals == std::string_view::npos || field == named)
      throw ValueError(
          fill(trUtf8("--driver: %s non è NOME=VALORE (Fs, Qes, Qms, Vas, Re)"), {quoted(pair)}));
    // Checked before the value is read, so a second Fs is refused even when its value is the same.
    if (given[field])
      throw ValueError(fill(trUtf8("%s va dato una volta sola"),
                            {"--driver: " + std::string(design::DriverFields[field].Name)}));
    const design::DriverField& f = design::DriverFields[field];
    // f.Value is a pointer to a member of Driver, so the table itself says where each figure goes.
    // A second = falls into the number's text and is refused there: Fs=3=0 leaves "3=0".
    d.*f.Value =
        readLimited("--driver: " + std::string(f.Name), pair.substr(equals + 1), f.Min, f.Max);
    given[field] = true;
    start = comma + 1;
  }
  std::string missing;
  for (std::size_t i = 0; i < named; ++i)
    if (!given[i])
      missing += (missing.empty() ? "" : ", ") + std::string(design::DriverFields[i].Name);
  if (!missing.empty()) throw ValueError(fill(trUtf8("--driver: manca %s"), {missing}));
  return d;
}

// Takes its limits from the last row of DriverFields. readDriver leaves that same row out, so P
// must stay last in the table.
Real readPower(std::string_view text) {
  const design::DriverField& f = design::DriverFields.back();
  return readLimited("--power", text, f.Min, f.Max);
}

std::string powerText(const design::AtPower& r, Real p) {
  std::string text = "\n" + windowHeading(N_("A POTENZA")) + "\n";
  for (const VerificaLine& line : design::powerLines(r, p)) {
    std::string row = line.Label;
    if (line.Value) row += common::formatPicture(line.Picture, *line.Value);
    row.erase(row.find_last_not_of(' ') + 1);
    text += platform::cp437ToUtf8(row) + "\n";
  }
  return text;
}

void writePower(JsonWriter& w, const design::AtPower& r, bool curve) {
  const std::vector<VerificaLine> lines = design::powerLines(r, 0);
  // A name that matches no line gives nullopt and so a null in the JSON, not an error: the names
  // in the tables below must match those of powerLines exactly, case included.
  auto valueOf = [&lines](std::string_view name) -> std::optional<Real> {
    for (const VerificaLine& line : lines)
      if (line.Name == name) return line.Value;
    return std::nullopt;
  };
  constexpr std::pair<const char*, const char*> Before[] = {
      {"vp", "Vp"}, {"fv", "Fv"}, {"vp_c", "Vp/c"}};
  constexpr std::pair<const char*, const char*> After[] = {
      {"xp", "Xp"}, {"px", "Px"}, {"p5", "P5"}, {"p10", "P10"}, {"f3", "F3"}};
  w.beginObject();
  for (const auto& [key, name] : Before) {
    w.key(key);
    shownOrNull(w, valueOf(name));
  }
  w.member("verdict", platform::cp437ToUtf8(design::verdictText(r.Verdict)));
  for (const auto& [key, name] : After) {
    w.key(key);
    shownOrNull(w, valueOf(name));
  }
  w.key("note");
  if (r.Unbraked)
    w.text(platform::cp437ToUtf8(design::UnbrakedNote));
  else
    w.null();
  w.key("exact").beginObject();
  for (const auto& [key, name] : Before) w.member(key, valueOf(name));
  for (const auto& [key, name] : After) w.member(key, valueOf(name));
  w.endObject();
  if (curve) {
    w.key("curve").beginArray();
    for (const design::PowerPoint& pt : r.Curve)
      w.beginObject()
          .member("f", pt.F)
          .member("x", pt.X)
          .member("v", pt.V)
          .member("spl", pt.Spl)
          .endObject();
    w.endArray();
  }
  w.endObject();
}

Json powerJson(const design::AtPower& r, bool curve) {
  std::string text;
  JsonWriter w(text);
  writePower(w, r, curve);
  return Json::parse(text);
}

// An empty Curve gives the heading row alone.
std::string curvesCsv(const design::AtPower& r) {
  std::string csv = "f_hz,excursion_mm,air_speed_m_s,spl_db\n";
  for (const design::PowerPoint& pt : r.Curve)
    csv += numberText(pt.F) + "," + numberText(pt.X) + "," + numberText(pt.V) + "," +
           numberText(pt.Spl) + "\n";
  return csv;
}

}  // namespace tunedport
