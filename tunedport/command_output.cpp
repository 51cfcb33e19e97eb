// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "common/picture.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

namespace {

using design::ResultLines;
using design::ResultPiece;

// The picture of every form field.
constexpr std::string_view FormPicture = "####.##";

// Cuts blanks at both ends, and only spaces, not tabs. Text that is all blanks has to return
// early: substr from npos would throw.
std::string trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return "";
  return std::string(text.substr(from, text.find_last_not_of(' ') - from + 1));
}

std::string withoutTrailingBlanks(std::string text) {
  // On a blank or empty row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void addRows(std::string& text, const ResultLines& lines) {
  for (const std::string& row : design::rowTexts(lines))
    text += platform::cp437ToUtf8(withoutTrailingBlanks(row)) + "\n";
}

// Whether the windows show a piece as a result, named.
bool isResult(const ResultPiece& piece) {
  // The JSON members and the table's columns both go through this test, so a piece without a name
  // never makes an empty key.
  return piece.Result && !piece.Name.empty();
}

// Calls `f` with each line that the windows show as a result.
template <typename F>
void forEachResult(const ResultLines& lines, F f) {
  for (const ResultPiece& piece : lines)
    if (isResult(piece)) f(piece);
}

// The results' names of a kind, whatever the design: from a record that
// shows every line (two sections of length); worked out once a kind.
const std::vector<std::string>& resultNames(ProjectType type) {
  // Indexed by the kind's own number, hence the extra slot. The optional tells a kind not yet
  // worked out from one with no results.
  static std::array<std::optional<std::vector<std::string>>, record::ProcedureCount + 1> names;
  std::optional<std::vector<std::string>>& known = names[static_cast<std::size_t>(type)];
  if (!known) {
    record::ProjectRecord p;
    p.NsLen = 2;
    // Only the names are taken from this design, so the values of an otherwise default record
    // don't matter. The slot is filled after this call: if it throws, the next call tries again.
    const ShownDesign lines = shownDesign(type, p, {}, true);
    known.emplace();
    forEachResult(lines.Lines, [&](const ResultPiece& piece) { known->push_back(piece.Name); });
  }
  return *known;
}

}  // namespace

std::string inputText(Real value) {
  return trimmed(common::formatPicture(FormPicture, value));
}

// The order is a rule: the form's fields first, then for Fb D1, L1, D2, L2 and so on. tableRow
// finds the sections by that position.
std::vector<InputValue> formInputs(ProjectType type, const record::ProjectRecord& p) {
  std::vector<InputValue> inputs;
  for (const design::FormField& f : procedureFor(type).Form)
    inputs.push_back({std::string(f.Name), p.*f.Value});
  if (type == ProjectType::Fb) {
    // The record's count is rounded and held between 0 and MostFbSections before it drives the
    // loop, so a negative count gives no sections and a huge one stops at the limit.
    const int rows = std::clamp(common::roundCount(p.NsFb), 0, design::MostFbSections);
    for (int i = 1; i <= rows; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // Sections count from 1 in the record's arrays as in their names: D1 is SecD[1].
      inputs.push_back({"D" + std::to_string(i), p.SecD[k]});
      inputs.push_back({"L" + std::to_string(i), p.SecL[k]});
    }
  }
  return inputs;
}

ShownDesign shownDesign(ProjectType type, const record::ProjectRecord& p,
                        std::vector<InputValue> inputs, bool computedHere) {
  // The record keeps its path in CP437; it's converted here once, so the writers below use Project
  // as it stands.
  return {procedureFor(type).Shown(p, computedHere), type, platform::cp437ToUtf8(p.ProjectPath),
          std::move(inputs)};
}

std::string windowHeading(const char* italianTitle) {
  return trimmed(platform::trUtf8(italianTitle));
}

// The title goes to windowHeading as a C string, so its characters must be followed by a
// terminating null.
std::string designText(const ShownDesign& s) {
  // The windows' words in the language in force; the values as in JSON.
  const std::string title = windowHeading(procedureFor(s.Type).Title.data());
  std::string text = title + "\n";
  text += platform::cp437ToUtf8(platform::trFixed("Progetto :")) + s.Project + "\n";
  addRows(text, s.Lines);
  if (s.Type == ProjectType::Exponential) {
    text += "\n" + title + "\n";
    addRows(text, s.PanelHeading);
    for (const ResultLines& row : s.Panels) addRows(text, row);
  }
  return text;
}

namespace {

// JSON's key for a short name, a character at a time to `put`.
template <typename Put>
void keyCharacters(std::string_view name, Put put) {
  // An underscore needs a capital that isn't first and has a small letter after it: DMax gives
  // d_max, Vb gives vb, and a run of capitals stays one word. Only ASCII capitals are changed;
  // other bytes pass as they are.
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A capital that starts a word after another letter: AMin, DMax, SPan.
    if (upper && i > 0 && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z') put('_');
    put(upper ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

// The key of a member named by a short name: built on the stack, as a
// batch writes some eighty keys a design.
void keyOf(JsonWriter& w, std::string_view name) {
  constexpr std::size_t Longest = 24;
  if (name.size() > Longest) {
    w.key(jsonKey(name));
    return;
  }
  // A character of the name puts at most two, itself and an underscore, so 24 characters fill no
  // more than these 48. Longer names took the jsonKey path above.
  char text[2 * Longest];
  std::size_t size = 0;
  keyCharacters(name, [&](char c) { text[size++] = c; });
  w.key(std::string_view(text, size));
}

}  // namespace

std::string jsonKey(std::string_view name) {
  std::string key;
  keyCharacters(name, [&](char c) { key += c; });
  return key;
}

namespace {

// The inputs as the form shows them, or as their exact values.
void inputsMembers(JsonWriter& w, const std::vector<InputValue>& inputs, bool exactValues) {
  w.beginObject();
  for (const InputValue& in : inputs) {
    // The key is written even when the input has no value, so the shown and the exact block list
    // the same members.
    keyOf(w, in.Name);
    if (exactValues)
      w.real(in.Value);
    else if (in.Value)
      w.text(inputText(*in.Value));
    else
      w.null();
  }
  w.endObject();
}

// A result piece as the window shows it, or null where it shows none.
void shownMember(JsonWriter& w, const ResultPiece& piece) {
  keyOf(w, piece.Name);
  if (!piece.Value) {
    w.null();
    return;
  }
  // Digits, point and sign: printable ASCII reads the same in UTF-8.
  const std::string shown = design::shownValue(piece);
  // Bytes from 0x80 up fail this test whether char is signed or not: as negatives they fall below
  // 0x20, otherwise they exceed 0x7F. They then go through the CP437 conversion.
  if (std::all_of(shown.begin(), shown.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    w.text(shown);
  else
    w.text(platform::cp437ToUtf8(shown));
}

Json parsed(const std::string& text) {
  return Json::parse(text);
}

}  // namespace

// Writes members only: the caller must have opened the object and closes it afterwards. Results go
// out twice under the same keys, first as the window's text, then under "exact" as numbers.
void designMembers(JsonWriter& w, const ShownDesign& s) {
  w.member("type", procedureFor(s.Type).CommandName);
  w.member("project", s.Project);
  w.key("inputs");
  inputsMembers(w, s.Inputs, false);
  w.key("results").beginObject();
  forEachResult(s.Lines, [&](const ResultPiece& piece) { shownMember(w, piece); });
  w.endObject();
  // Other kinds get no "panels" key at all, rather than an empty array.
  const bool panels = s.Type == ProjectType::Exponential;
  if (panels) {
    w.key("panels").beginArray();
    for (std::size_t i = 0; i < s.Panels.size(); ++i) {
      w.beginObject().key("panel").whole(static_cast<std::int64_t>(i + 1));
      forEachResult(s.Panels[i], [&](const ResultPiece& piece) { shownMember(w, piece); });
      w.endObject();
    }
    w.endArray();
  }
  w.key("exact").beginObject().key("inputs");
  inputsMembers(w, s.Inputs, true);
  w.key("results").beginObject();
  forEachResult(s.Lines, [&](const ResultPiece& piece) {
    keyOf(w, piece.Name);
    w.real(piece.Value);
  });
  w.endObject();
  if (panels) {
    w.key("panels").beginArray();
    // These elements carry no "panel" number; they match the shown ones by position, as both loops
    // walk s.Panels in order.
    for (const ResultLines& row : s.Panels) {
      w.beginObject();
      forEachResult(row, [&](const ResultPiece& piece) {
        keyOf(w, piece.Name);
        w.real(piece.Value);
      });
      w.endObject();
    }
    w.endArray();
  }
  w.endObject();
}

// Like designMembers, it needs an object already open. "error" stands where the results would be,
// and "exact" holds the inputs alone.
void failedMembers(JsonWriter& w, ProjectType type, const std::vector<InputValue>& inputs,
                   const std::string& reason) {
  w.member("type", procedureFor(type).CommandName);
  w.key("inputs");
  inputsMembers(w, inputs, false);
  w.member("error", reason);
  w.key("exact").beginObject().key("inputs");
  inputsMembers(w, inputs, true);
  w.endObject();
}

void writeTree(JsonWriter& w, const Json& value) {
  if (value.is_object()) {
    w.beginObject();
    for (const auto& [name, member] : value.items()) {
      w.key(name);
      writeTree(w, member);
    }
    w.endObject();
  } else if (value.is_array()) {
    w.beginArray();
    for (const Json& element : value) writeTree(w, element);
    w.endArray();
  } else if (value.is_string()) {
    w.text(value.get_ref<const std::string&>());
  } else if (value.is_number_float()) {
    w.real(value.get<Real>());
  } else if (value.is_number_integer()) {
    // The integer test is true of unsigned numbers too, so both kinds leave as signed 64-bit.
    w.whole(value.get<std::int64_t>());
  } else if (value.is_boolean()) {
    w.boolean(value.get<bool>());
  } else {
    w.null();
  }
}

// The tree is parsed back from the text designMembers writes, so a member added there appears here
// too. Parsing throws if that text isn't valid JSON.
Json designJson(const ShownDesign& s) {
  std::string text;
  JsonWriter w(text);
  w.beginObject();
  designMembers(w, s);
  w.endObject();
  return parsed(text);
}

Json failedJson(ProjectType type, const std::vector<InputValue>& inputs,
                const std::string& reason) {
  std::string text;
  JsonWriter w(text);
  w.beginObject();
  failedMembers(w, type, inputs, reason);
  w.endObject();
  return parsed(text);
}

namespace {

// The table's columns after "line": the form's fields (and "sections"),
// then the results, by their JSON keys.
std::vector<std::string> inputKeys(ProjectType type) {
  // Must keep the column order of tableRow, where all the sections of an Fb design share one cell.
  std::vector<std::string> keys;
  for (const design::FormField& f : procedureFor(type).Form) keys.push_back(jsonKey(f.Name));
  if (type == ProjectType::Fb) keys.push_back("sections");
  return keys;
}

}  // namespace

std::string tableHeader(ProjectType type) {
  const std::vector<std::string> inputs = inputKeys(type);
  std::vector<std::string> found;
  for (const std::string& name : resultNames(type)) found.push_back(jsonKey(name));
  // A key both blocks have is named with its block: "inputs.dt", "results.dt".
  auto shared = [&](const std::string& key) {
    // Compared as JSON keys, not as names, because two names that differ only in capitals can end
    // in the same key.
    return std::find(inputs.begin(), inputs.end(), key) != inputs.end() &&
           std::find(found.begin(), found.end(), key) != found.end();
  };
  std::string header = "line";
  for (const std::string& key : inputs) header += "\t" + (shared(key) ? "inputs." + key : key);
  for (const std::string& key : found) header += "\t" + (shared(key) ? "results." + key : key);
  return header + "\terror";
}

// Each cell ends with a tab and the reason closes the row, so a design without an error ends in a
// tab. No line end is added.
std::string tableRow(ProjectType type, long line, const std::vector<InputValue>& inputs,
                     const ShownDesign* s, const std::string& reason) {
  std::string row = std::to_string(line) + "\t";
  const std::size_t fields = procedureFor(type).Form.size();
  for (std::size_t i = 0; i < fields && i < inputs.size(); ++i)
    row += (inputs[i].Value ? inputText(*inputs[i].Value) : "") + "\t";
  if (type == ProjectType::Fb) {
    std::string sections;
    // Takes the D and L inputs in pairs after the form's fields: 50 and 10, then 50 and 11, give
    // "50.00:10.00,50.00:11.00". A missing value counts as 0.
    for (std::size_t i = fields; i + 1 < inputs.size(); i += 2)
      sections += (sections.empty() ? "" : ",") + inputText(inputs[i].Value.value_or(0)) + ":" +
                  inputText(inputs[i + 1].Value.value_or(0));
    row += sections + "\t";
  }
  // The kind's full list of names sets the columns, not the design's own lines. A result this
  // design doesn't show leaves its cell empty, and a null s leaves them all empty, so the error
  // stays in its column.
  for (const std::string& name : resultNames(type)) {
    std::string cell;
    if (s != nullptr)
      for (const ResultPiece& piece : s->Lines)
        if (isResult(piece) && piece.Name == name && piece.Value)
          cell = platform::cp437ToUtf8(design::shownValue(piece));
    row += cell + "\t";
  }
  return row + reason;
}

}  // namespace tunedport
