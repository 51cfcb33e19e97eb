// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/utf8.hpp"
#include "platform/language.hpp"
#include "storage/items.hpp"

namespace tunedport {

namespace {

using design::FormField;
using platform::fill;
using platform::trUtf8;

// Takes NAME=VALUE texts into a project record in two steps. readPairs only parses: it matches
// names to form fields and collects numbers by field index, without touching a record. applyValues
// then opens the form on the record, writes the values, checks the ranges and keeps the result.
// The indexes refer to the form of one project type, so both calls must be given the same type.
// Whatever is refused leaves as a ValueError with a translated message, and user text in it first
// passes through echoed().
constexpr std::string_view SectionsName = "sections";

std::string fieldList(const design::Procedure& procedure) {
  std::string list;
  for (const FormField& f : procedure.Form)
    list += (list.empty() ? "" : ", ") + std::string(f.Name);
  // The section table is not a form field, so its name is added by hand, just as readPairs handles
  // it ahead of the field lookup.
  if (procedure.Type == ProjectType::Fb) list += ", " + std::string(SectionsName);
  return list;
}

// The limits go through shortestText, so a 32-bit 0.05 reads "0.05" and not with its full binary
// tail.
std::string rangeMessage(std::string_view name, Real min, Real max) {
  // TRANSLATORS: width 30 (a message on standard error, in no cells)
  return fill(trUtf8("%s: valori ammessi da %s a %s"),
              {name, shortestText(min), shortestText(max)});
}

Real numberOf(std::string_view name, std::string_view text) {
  const storage::RealText read = storage::realOfText(text);
  // Tested before the general failure, or a number that is merely too large would be reported as
  // not being a number.
  if (read.Read == storage::RealText::Result::TooLarge)
    throw ValueError(fill(trUtf8("%s: numero troppo grande"), {name}));
  if (read.Read != storage::RealText::Result::Read)
    throw ValueError(fill(trUtf8("%s: %s non è un numero"), {name, quoted(text)}));
  return read.Value;
}

// Splits at commas, then each piece at its first colon: "50:100,80:60" gives {50, 100} and {80,
// 60}. An empty piece has no colon and is refused, so a trailing comma is an error and the result
// holds at least one section.
std::vector<std::pair<Real, Real>> readSections(std::string_view text) {
  std::vector<std::pair<Real, Real>> sections;
  std::size_t start = 0;
  for (;;) {
    // Without a further comma find returns npos, which min turns into the end of the text; that
    // value also ends the loop below.
    const std::size_t end = std::min(text.find(',', start), text.size());
    const std::string_view one = text.substr(start, end - start);
    const std::size_t colon = one.find(':');
    if (colon == std::string_view::npos)
      throw ValueError(
          fill(trUtf8("%s: %s non è diametro:lunghezza"), {SectionsName, quoted(one)}));
    const std::string number = std::to_string(sections.size() + 1);
    sections.emplace_back(
        numberOf(fill(trUtf8("diametro della sezione %s"), {number}), one.substr(0, colon)),
        numberOf(fill(trUtf8("lunghezza della sezione %s"), {number}), one.substr(colon + 1)));
    if (end == text.size()) return sections;
    start = end + 1;
  }
}

}  // namespace

std::string echoed(std::string_view text) {
  constexpr std::size_t MostCharacters = 40;
  std::string out;
  std::size_t characters = 0, i = 0;
  // Takes an unsigned char because a negative char would widen to eight hex digits instead of two.
  auto escape = [&out](unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
  };
  while (i < text.size() && characters < MostCharacters) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = common::utf8CharacterLength(text, i);
    // A control character is no more readable than a byte that is no UTF-8.
    const bool valid = length > 0 && lead >= 0x20 && lead != 0x7F;
    if (!valid) {
      // Just one byte is escaped and skipped, so reading can pick up again at the next valid
      // character.
      escape(lead);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
    // An escape counts as one character although it writes four.
    ++characters;
  }
  // Text is left over only when the limit stopped the loop; exactly 40 characters get no dots.
  if (i < text.size()) out += "...";
  return out;
}

std::string quoted(std::string_view text) {
  return "\"" + echoed(text) + "\"";
}

const design::Procedure& procedureFor(ProjectType type) {
  return *design::procedureOf(type);
}

std::optional<Real> readNumber(std::string_view text) {
  const storage::RealText read = storage::realOfText(text);
  if (read.Read != storage::RealText::Result::Read) return std::nullopt;
  return read.Value;
}

std::string shortestText(Real value) {
  char text[32];
  // to_chars picks the shorter notation and writes no terminating NUL, hence the end pointer: 5000
  // stays "5000", while 100000 becomes "1e+05".
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

DesignValues readPairs(ProjectType type, std::span<const std::string> pairs, DesignValues base) {
  DesignValues values = std::move(base);
  const design::Procedure& procedure = procedureFor(type);
  const std::span<const FormField> form = procedure.Form;
  for (const std::string& pair : pairs) {
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos || equals == 0)
      throw ValueError(fill(trUtf8("%s non è NOME=VALORE"), {quoted(pair)}));
    const std::string_view name = std::string_view(pair).substr(0, equals);
    const std::string_view text = std::string_view(pair).substr(equals + 1);
    if (text.empty()) throw ValueError(fill(trUtf8("%s: manca il valore"), {echoed(name)}));
    // A later "sections" replaces the whole earlier list. For other types the name falls through
    // to the lookup and is refused as unknown.
    if (type == ProjectType::Fb && design::sameName(name, SectionsName)) {
      values.Sections = readSections(text);
      continue;
    }
    const auto field = std::find_if(
        form.begin(), form.end(), [&](const FormField& f) { return design::namesField(f, name); });
    if (field == form.end())
      throw ValueError(fill(trUtf8("campo sconosciuto per %s: %s (campi: %s)"),
                            {procedure.CommandName, echoed(name), fieldList(procedure)}));
    const auto index = static_cast<std::size_t>(field - form.begin());
    const Real value = numberOf(field->Name, text);
    // Dropping the earlier entry, from base or from a previous pair, keeps one value per field:
    // Vb=50 followed by Vb=60 leaves 60.
    std::erase_if(values.Fields, [&](const auto& given) { return given.first == index; });
    values.Fields.emplace_back(index, value);
  }
  return values;
}

// The order matters: Open prepares the record, the given values go over it, and Keep comes after
// the checks. A throw leaves the record partly filled and Keep not run.
void applyValues(ProjectType type, const DesignValues& values, record::ProjectRecord& p) {
  const design::Procedure& procedure = procedureFor(type);
  procedure.Open(p);
  const std::span<const FormField> form = procedure.Form;
  bool countGiven = false;
  for (const auto& [index, value] : values.Fields) {
    p.*form[index].Value = value;
    // A flag is needed because the record's Ns alone does not tell whether the user gave it.
    countGiven = countGiven ||
                 (type == ProjectType::Fb && form[index].Value == &record::ProjectRecord::NsFb);
  }
  // Goes over the whole form, not just the given fields, so a value left from Open must be in
  // range too. With a single length section the fields of the two-section case are passed over.
  for (std::size_t i = 0; i < form.size(); ++i) {
    if (type == ProjectType::Length && design::oneLengthSection(p.NsLen) &&
        std::find(design::LengthTwoSectionFields.begin(), design::LengthTwoSectionFields.end(),
                  i) != design::LengthTwoSectionFields.end())
      continue;
    const Real value = p.*form[i].Value;
    if (value < form[i].Min || value > form[i].Max)
      throw ValueError(rangeMessage(form[i].Name, form[i].Min, form[i].Max));
  }

  if (type == ProjectType::Fb && values.Sections) {
    const auto& sections = *values.Sections;
    const auto count = static_cast<Real>(sections.size());
    // Without Ns the number of sections becomes the count. It is set after the range loop above,
    // so its upper limit is checked here.
    if (!countGiven) {
      if (count > design::MostFbSections)
        throw ValueError(rangeMessage("Ns", 1, design::MostFbSections));
      p.NsFb = count;
    } else if (common::roundCount(p.NsFb) != static_cast<int>(sections.size())) {
      throw ValueError(fill(trUtf8("Ns: %s sezioni, ma sections ne dà %s"),
                            {shortestText(p.NsFb), std::to_string(sections.size())}));
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      for (const auto& [name, value] :
           {std::pair{fill(trUtf8("diametro della sezione %s"), {number}), sections[i].first},
            std::pair{fill(trUtf8("lunghezza della sezione %s"), {number}), sections[i].second}})
        if (value < design::SectionCellMin || value > design::SectionCellMax)
          throw ValueError(rangeMessage(name, design::SectionCellMin, design::SectionCellMax));
      // Sections are stored from index 1, matching the numbers in the messages, and only after
      // both values of the pair have passed.
      p.SecD[i + 1] = sections[i].first;
      p.SecL[i + 1] = sections[i].second;
    }
  }
  procedure.Keep(p);
}

}  // namespace tunedport
