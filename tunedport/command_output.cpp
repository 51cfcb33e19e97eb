// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_output.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "common/picture.hpp"
#include "platform/cp437.hpp"

namespace tunedport {

namespace {

using design::ResultLines;
using design::ResultPiece;

// The picture of every form field.
constexpr std::string_view FormPicture = "####.##";

std::string trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return "";
  return std::string(text.substr(from, text.find_last_not_of(' ') - from + 1));
}

std::string withoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void addRows(std::string& text, const ResultLines& lines) {
  for (const std::string& row : design::rowTexts(lines))
    text += platform::cp437ToUtf8(withoutTrailingBlanks(row)) + "\n";
}

Json shown(const std::optional<Real>& value, const std::string& text) {
  return value ? Json(text) : Json(nullptr);
}
Json exact(const std::optional<Real>& value) {
  if (!value) return Json(nullptr);
  // A whole value as a whole number ("30", not the "30.0" the writer gives
  // a real): the shortest text, and it reads back as the same real. Every
  // whole 32-bit real below 2^53 is exact as an integer.
  if (std::isfinite(*value) && std::trunc(*value) == *value && std::fabs(*value) < 0x1p53)
    return Json(static_cast<std::int64_t>(*value));
  return Json(*value);
}

// The lines that the windows show as results, named.
std::vector<const ResultPiece*> results(const ResultLines& lines) {
  std::vector<const ResultPiece*> found;
  for (const ResultPiece& piece : lines)
    if (piece.Result && !piece.Name.empty()) found.push_back(&piece);
  return found;
}

// The results' names of a kind, whatever the design: from a record that
// shows every line (two sections of length).
std::vector<std::string> resultNames(ProjectType type) {
  record::ProjectRecord p;
  p.NsLen = 2;
  const ShownDesign lines = shownDesign(type, p, {}, true);
  std::vector<std::string> names;
  for (const ResultPiece* piece : results(lines.Lines)) names.push_back(piece->Name);
  return names;
}

}  // namespace

std::string inputText(Real value) {
  return trimmed(common::formatPicture(FormPicture, value));
}

std::vector<InputValue> formInputs(ProjectType type, const record::ProjectRecord& p) {
  std::vector<InputValue> inputs;
  for (const design::FormField& f : procedureFor(type).Form)
    inputs.push_back({std::string(f.Name), p.*f.Value});
  if (type == ProjectType::Fb) {
    const int rows = std::clamp(common::roundCount(p.NsFb), 0, design::MostFbSections);
    for (int i = 1; i <= rows; ++i) {
      const auto k = static_cast<std::size_t>(i);
      inputs.push_back({"D" + std::to_string(i), p.SecD[k]});
      inputs.push_back({"L" + std::to_string(i), p.SecL[k]});
    }
  }
  return inputs;
}

ShownDesign shownDesign(ProjectType type, const record::ProjectRecord& p,
                        std::vector<InputValue> inputs, bool computedHere) {
  return {procedureFor(type).Shown(p, computedHere), type, p.ProjectPath, std::move(inputs)};
}

std::string designText(const ShownDesign& s) {
  const std::string title(procedureFor(s.Type).Title);
  std::string text = title + "\n";
  text += platform::cp437ToUtf8("Progetto :" + s.Project) + "\n";
  addRows(text, s.Lines);
  if (s.Type == ProjectType::Exponential) {
    text += "\n" + title + "\n";
    addRows(text, s.PanelHeading);
    for (const ResultLines& row : s.Panels) addRows(text, row);
  }
  return text;
}

std::string jsonKey(std::string_view name) {
  std::string key;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A capital that starts a word after another letter: AMin, DMax, SPan.
    if (upper && i > 0 && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z')
      key += '_';
    key += upper ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

namespace {

Json inputsJson(const std::vector<InputValue>& inputs, bool exactValues) {
  Json object = Json::object();
  for (const InputValue& in : inputs)
    object[jsonKey(in.Name)] =
        exactValues ? exact(in.Value) : shown(in.Value, in.Value ? inputText(*in.Value) : "");
  return object;
}

}  // namespace

Json designJson(const ShownDesign& s) {
  Json j = Json::object();
  j["type"] = std::string(procedureFor(s.Type).CommandName);
  j["project"] = platform::cp437ToUtf8(s.Project);
  j["inputs"] = inputsJson(s.Inputs, false);
  Json res = Json::object(), exactResults = Json::object();
  for (const ResultPiece* piece : results(s.Lines)) {
    res[jsonKey(piece->Name)] =
        shown(piece->Value, platform::cp437ToUtf8(design::shownValue(*piece)));
    exactResults[jsonKey(piece->Name)] = exact(piece->Value);
  }
  j["results"] = res;
  Json exactPanels = Json::array();
  if (s.Type == ProjectType::Exponential) {
    Json panels = Json::array();
    for (std::size_t i = 0; i < s.Panels.size(); ++i) {
      Json panel = {{"panel", static_cast<std::int64_t>(i + 1)}}, exactPanel = Json::object();
      for (const ResultPiece* piece : results(s.Panels[i])) {
        panel[jsonKey(piece->Name)] = shown(piece->Value, design::shownValue(*piece));
        exactPanel[jsonKey(piece->Name)] = exact(piece->Value);
      }
      panels.push_back(panel);
      exactPanels.push_back(exactPanel);
    }
    j["panels"] = panels;
  }
  j["exact"] = {{"inputs", inputsJson(s.Inputs, true)}, {"results", exactResults}};
  if (s.Type == ProjectType::Exponential) j["exact"]["panels"] = exactPanels;
  return j;
}

Json failedJson(ProjectType type, const std::vector<InputValue>& inputs,
                const std::string& reason) {
  Json j = Json::object();
  j["type"] = std::string(procedureFor(type).CommandName);
  j["inputs"] = inputsJson(inputs, false);
  j["error"] = reason;
  j["exact"] = {{"inputs", inputsJson(inputs, true)}};
  return j;
}

std::string tableHeader(ProjectType type) {
  std::string header;
  for (const design::FormField& f : procedureFor(type).Form) header += std::string(f.Name) + "\t";
  if (type == ProjectType::Fb) header += "sections\t";
  for (const std::string& name : resultNames(type)) header += name + "\t";
  return header + "errore";
}

std::string tableRow(ProjectType type, const std::vector<InputValue>& inputs, const ShownDesign* s,
                     const std::string& reason) {
  std::string row;
  const std::size_t fields = procedureFor(type).Form.size();
  for (std::size_t i = 0; i < fields && i < inputs.size(); ++i)
    row += (inputs[i].Value ? inputText(*inputs[i].Value) : "") + "\t";
  if (type == ProjectType::Fb) {
    std::string sections;
    for (std::size_t i = fields; i + 1 < inputs.size(); i += 2)
      sections += (sections.empty() ? "" : ",") + inputText(inputs[i].Value.value_or(0)) + ":" +
                  inputText(inputs[i + 1].Value.value_or(0));
    row += sections + "\t";
  }
  for (const std::string& name : resultNames(type)) {
    std::string cell;
    if (s != nullptr)
      for (const ResultPiece* piece : results(s->Lines))
        if (piece->Name == name && piece->Value)
          cell = platform::cp437ToUtf8(design::shownValue(*piece));
    row += cell + "\t";
  }
  return row + reason;
}

}  // namespace tunedport
