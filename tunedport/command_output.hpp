// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "design/procedures/procedure_table.hpp"
#include "design/procedures/result_lines.hpp"
#include "record/project.hpp"
#include "tunedport/command_values.hpp"
#include "tunedport/json_writer.hpp"

// What the command line writes of a design: the result windows' lines as
// plain text, the same values as JSON, and the line of a batch's table.
namespace tunedport {

// JSON whose reals are 32-bit, each written as the shortest text that reads
// back as the same value; keys in the order they are set.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// A window's title as the text output heads its lines: in the language in
// force, without the blanks that centre it on the window's frame.
std::string windowHeading(const char* italianTitle);

// A value of the design's form as the form shows it; none where the record
// does not hold it.
struct InputValue {
  std::string Name;
  std::optional<Real> Value;
};
// The form's values in the record, in the form's order (with the cells of
// the section table for "calcolo Fb...").
std::vector<InputValue> formInputs(ProjectType type, const record::ProjectRecord& p);

// A design as its result windows show it.
struct ShownDesign : design::ShownResults {
  ProjectType Type;
  std::string Project;  // the project's path as the output names it, UTF-8
  std::vector<InputValue> Inputs;
};

// The windows of the record's design. computedHere: the record holds what
// this run calculated (after a design, not after a load, whose file holds
// less).
ShownDesign shownDesign(ProjectType type, const record::ProjectRecord& p,
                        std::vector<InputValue> inputs, bool computedHere);

// The windows as text, UTF-8, in the language in force (the values as the
// JSON writes them): the title, "Progetto :", then one line a row,
// as the windows show them (blanks at the end left off); the panel window
// after a blank line.
std::string designText(const ShownDesign& shown);

// A form's value as the form shows it ("50.00").
std::string inputText(Real value);

// The members of a design's JSON object, in order, into an object the
// caller has opened (and may add to before it closes it): "type",
// "project", "inputs", "results" (and "panels"), each value the text the
// screen shows or null where it shows none, and under "exact" the same
// values by the writer's one rule for numbers.
void designMembers(JsonWriter& w, const ShownDesign& shown);
// Those of a design that could not be made: its inputs and "error".
void failedMembers(JsonWriter& w, ProjectType type, const std::vector<InputValue>& inputs,
                   const std::string& reason);
// A JSON value built as a tree (the verifica's), through the writer: its
// reals by the writer's one rule.
void writeTree(JsonWriter& w, const Json& value);
// The same as one object, read back.
Json designJson(const ShownDesign& shown);
Json failedJson(ProjectType type, const std::vector<InputValue>& inputs, const std::string& reason);

// JSON's key for a short name: "AMin" is "a_min", "Fcal" "fcal".
std::string jsonKey(std::string_view name);

// The batch's table, tab-separated: its header ("line", the form's fields,
// the results, "error", by their JSON keys, a key that inputs and results
// share named with its block: "inputs.dt", "results.dt"), and the row of
// the design of input line `line`.
std::string tableHeader(ProjectType type);
std::string tableRow(ProjectType type, long line, const std::vector<InputValue>& inputs,
                     const ShownDesign* shown, const std::string& reason);

}  // namespace tunedport
