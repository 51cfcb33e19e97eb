// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_batch.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "common/numbered_error.hpp"
#include "platform/language.hpp"
#include "record/project.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/command_verifica.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

// Splits each line of a batch into words, lays them over the base values and runs one design per
// line. The lines share the global project record, so each line passes through it in a fixed
// order: read, reset, apply, note the inputs, design, print. Refusals arrive as exceptions and go
// to the error stream, while failed designs come back as outcomes and still get an output line.
std::vector<std::string> batchPairs(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> pairs;
  for (std::string word; words >> word;) pairs.push_back(word);
  return pairs;
}

namespace {

using platform::fill;
using platform::trUtf8;

// The longest line a batch takes: what is beyond it is read and dropped,
// so that memory stays bounded whatever comes in.
constexpr std::size_t LongestLine = 1048576;

// The next line of `in` into `line`, without its end; false at the end of
// the input. A line longer than LongestLine keeps nothing, and `tooLong`
// says so.
bool nextLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* bytes = in.rdbuf();
  bool any = false;
  for (int c = bytes->sbumpc(); c != std::char_traits<char>::eof(); c = bytes->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (tooLong) continue;
    if (line.size() == LongestLine) {
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  return any;
}

// The woofer and its parameters that a line may carry beside the form's
// fields, by name in any case: Dd and Xmax as "DATI DEL WOOFER" takes
// them, the others as the parameters' form.
struct WooferPair {
  std::string_view Name;
  Real Min, Max;
};
constexpr std::array<WooferPair, 8> WooferPairs = {{
    {"Dd", 0, design::MostConeDiameter},
    {"Xmax", 0, design::MostExcursion},
    {"Fs", 1, 500},
    {"Qes", 0.05f, 5},
    {"Qms", 0.5f, 50},
    {"Vas", 0.1f, 5000},
    {"Re", 0.5f, 100},
    {"P", 0.1f, 5000},
}};

bool sameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// What a line asks of the verifica and the design at power.
struct PowerLine {
  std::array<std::optional<Real>, 8> Values;
  bool any() const {
    return std::any_of(Values.begin(), Values.end(), [](const auto& v) { return v.has_value(); });
  }
};

// The woofer's pairs out of `pairs` into `line`, a later one over an
// earlier; the rest stay. Raises ValueError for a value that is no number
// or out of its limits (Dd and Xmax above 0).
std::vector<std::string> takeWooferPairs(const std::vector<std::string>& pairs, PowerLine& line) {
  std::vector<std::string> rest;
  for (const std::string& pair : pairs) {
    const std::size_t equals = pair.find('=');
    const std::string_view name = std::string_view(pair).substr(0, equals);
    const auto own = std::find_if(WooferPairs.begin(), WooferPairs.end(),
                                  [&](const WooferPair& w) { return sameText(w.Name, name); });
    if (equals == std::string::npos || own == WooferPairs.end()) {
      rest.push_back(pair);
      continue;
    }
    const std::string_view text = std::string_view(pair).substr(equals + 1);
    const std::optional<Real> v = readNumber(text);
    if (!v) throw ValueError(fill(trUtf8("%s: %s non è un numero"), {own->Name, quoted(text)}));
    if (*v <= own->Min && own->Min == 0)
      throw ValueError(
          fill(trUtf8("%s: valori ammessi da più di 0 a %s"), {own->Name, shortestText(own->Max)}));
    if (*v < own->Min || *v > own->Max)
      throw ValueError(fill(trUtf8("%s: valori ammessi da %s a %s"),
                            {own->Name, shortestText(own->Min), shortestText(own->Max)}));
    line.Values[static_cast<std::size_t>(own - WooferPairs.begin())] = *v;
  }
  return rest;
}

// All eight, or none; the names missing otherwise.
void checkComplete(const PowerLine& line) {
  if (!line.any()) return;
  std::string missing;
  for (std::size_t i = 0; i < WooferPairs.size(); ++i)
    if (!line.Values[i])
      missing += (missing.empty() ? "" : ", ") + std::string(WooferPairs[i].Name);
  if (!missing.empty())
    throw ValueError(
        fill(trUtf8("la verifica a potenza vuole Dd, Xmax, Fs, Qes, Qms, Vas, Re e P: manca %s"),
             {missing}));
}

// The verifica and the design at power of the record's design, for the
// JSON's members "verifica" and "power" (no curve).
struct PowerMembers {
  design::Verifica Verifica;
  std::optional<design::AtPower> Power;
};
PowerMembers powerMembers(const PowerLine& line) {
  const auto& v = line.Values;
  const design::Woofer woofer{*v[0], *v[1]};
  const design::Driver driver{*v[2], *v[3], *v[4], *v[5], *v[6], *v[7]};
  PowerMembers m{design::verificaOf(record::Project, woofer, true), std::nullopt};
  if (const std::optional<design::PowerInputs> in =
          design::powerInputsOf(m.Verifica, record::Project.Vb, woofer, driver))
    m.Power = design::atPower(*in);
  return m;
}

}  // namespace

int runBatch(ProjectType type, const DesignValues& base, bool json, std::istream& in,
             std::ostream& out, std::ostream& err) {
  // The results go out in large pieces, not one write a design.
  constexpr std::size_t Piece = 1 << 16;
  std::string buffer;
  auto pass = [&](bool all) {
    if (buffer.size() < Piece && !all) return;
    out << buffer;
    buffer.clear();
  };
  // One writer for every line, so that its levels are allocated once.
  JsonWriter w(buffer);
  int status = 0;
  if (!json) buffer += tableHeader(type) + '\n';
  std::string line;
  bool tooLong = false;
  for (long number = 1; nextLine(in, line, tooLong); ++number) {
    if (tooLong) {
      err << fill(trUtf8("riga %s: più lunga di %s byte"),
                  {std::to_string(number), std::to_string(LongestLine)})
          << '\n';
      status = std::max(status, 2);
      continue;
    }
    // A byte-order mark that an editor put in front of the first line.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    std::vector<std::string> pairs = batchPairs(line);
    if (pairs.empty()) continue;
    PowerLine power;
    record::ProjectRecord& p = record::Project;
    std::vector<InputValue> inputs;
    DesignOutcome outcome;
    try {
      pairs = takeWooferPairs(pairs, power);
      checkComplete(power);
      if (power.any() && !json)
        throw ValueError(trUtf8("Dd, Xmax, Fs, Qes, Qms, Vas, Re e P solo con --json"));
      if (power.any() && procedureFor(type).Duct == nullptr)
        throw ValueError(fill(trUtf8("Dd, Xmax, Fs, Qes, Qms, Vas, Re e P non valgono per %s"),
                              {procedureFor(type).CommandName}));
      const DesignValues values = readPairs(type, pairs, base);
      record::resetProject();
      p.CurrentDrive = "C:";
      applyValues(type, values, p);
      inputs = formInputs(type, p);
      outcome = runDesign(type, p);
    } catch (const ValueError& refused) {
      err << fill(trUtf8("riga %s: %s"), {std::to_string(number), refused.what()}) << '\n';
      status = std::max(status, 2);
      continue;
    }
    // Figures the design cannot take are the line's reason, as a design
    // not made.
    std::optional<PowerMembers> members;
    if (outcome.Made && power.any()) {
      try {
        members = powerMembers(power);
      } catch (const common::NumberedError& e) {
        outcome = {false, valueFailure(e.number()), valueFailureSaid(e.number())};
      }
    }
    if (!outcome.Made) status = std::max(status, 1);
    if (json) {
      w.beginObject().key("line").whole(number);
      if (outcome.Made) {
        designMembers(w, shownDesign(type, p, std::move(inputs), true));
        if (members) {
          w.key("verifica");
          writeVerifica(w, members->Verifica);
          if (members->Power) {
            w.key("power");
            writePower(w, *members->Power, false);
          }
        }
      } else
        failedMembers(w, type, inputs, outcome.Reason);
      w.endObject();
    } else if (outcome.Made) {
      const ShownDesign shown = shownDesign(type, p, std::move(inputs), true);
      buffer += tableRow(type, number, shown.Inputs, &shown, "");
    } else {
      buffer += tableRow(type, number, inputs, nullptr, outcome.Reason);
    }
    buffer += '\n';
    pass(false);
  }
  pass(true);
  return status;
}

}  // namespace tunedport
