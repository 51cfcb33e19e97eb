// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "design/procedures/forms.hpp"
#include "design/procedures/result_lines.hpp"
#include "model/as_built.hpp"
#include "platform/language.hpp"
#include "record/project.hpp"

// The five design procedures as one table, apart from any screen. A
// procedure is its form (the fields, the values it opens with, what it
// keeps of what was typed), a run that does every step after the form on
// the record, and the lines its result windows show. The screens do form,
// run, show; the command line does values, run, write; the verifica takes
// each procedure's duct from here too.
namespace design {

using common::Real;

// How a run ends.
enum class RunEnd {
  Made,        // the results are in the record, marked computed
  Refused,     // values that make no design ("Dati immessi errati !"): the form again
  Impossible,  // no duct of these values tunes the box ("accordo impossibile..."): the form again
  Stopped,     // the user stopped the search
};
struct RunOutcome {
  RunEnd End = RunEnd::Made;
  std::string Message;  // code page 437, Italian; why an end is no design (the command line's)
  std::string Shown;    // the same as the status line says it, in the language in force
};

// One line of the "IN CORSO..." window: its label and picture, the value
// and whether it is shown in the result colour.
struct ProgressLine {
  std::string_view Picture;
  Real Value;
  bool Result;
  const char* Label = nullptr;  // the Italian label the picture starts with, marked
};

// How a search is followed: Begin once the checks before it passed and
// the search starts, with the number of lines each step shows; Show with
// each step's lines, StopRequested after each
// step (true ends the run at once, the record holding the step shown). Any
// of them may be empty.
struct SearchWatch {
  std::function<void(int lines)> Begin;
  std::function<void(std::span<const ProgressLine>)> Show;
  std::function<bool()> StopRequested;
};

// What the windows show of a design, below "Progetto :".
struct ShownResults {
  ResultLines Lines;
  ResultLines PanelHeading;         // the flared duct's panel window
  std::vector<ResultLines> Panels;  // its rows 1..NPan
};

// The figures of the duct a design makes, for the verifica: its tuning by
// the design's own chain, the tuning wanted (none for a design that wants
// none), its narrowest section (mm2, all ducts together), and the duct as
// it will be built: the round sections of one duct from its first end to
// its last (none where the record does not give them whole), how many
// equal ducts there are, and the section (an index of Built) that a trim
// or a correction of its length changes.
struct DuctFigures {
  Real F = 0;
  std::optional<Real> Wanted;
  std::optional<double> Section;
  std::vector<model::Section> Built;
  int Count = 1;
  std::size_t Changed = 0;
};

struct Procedure {
  record::ProjectType Type;
  std::string_view CommandName;  // on the command line: "fb"
  // The windows' titles in Italian, literals marked for the catalogue
  // (their data() is the key).
  std::string_view FormTitle;  // the form's window
  std::string_view Title;      // the result windows'
  std::span<const FormField> Form;
  // The values the form opens with, set on the record each time it opens.
  void (*Open)(record::ProjectRecord& p);
  // What the form keeps of the values typed into the record: the counts
  // whole, a half to the even one, as the project file rounds them.
  void (*Keep)(record::ProjectRecord& p);
  // Every step after the form; on Made the record is marked computed.
  RunOutcome (*Run)(record::ProjectRecord& p, const SearchWatch& watch);
  // The result windows' lines. computedHere: the record holds what this
  // run's own calculation left (not a project file, which keeps less).
  ShownResults (*Shown)(const record::ProjectRecord& p, bool computedHere);
  // The duct for the verifica; none for a procedure that tunes nothing.
  DuctFigures (*Duct)(const record::ProjectRecord& p, bool computedHere);
  // The verifica tells the stack of panels as built.
  bool AsBuilt = false;
};

// In ProjectType order.
std::span<const Procedure> procedures();
// The procedure of a ProjectType, or of a command-line name (any case);
// nullptr for none.
const Procedure* procedureOf(int projectType);
const Procedure* procedureOf(record::ProjectType type);
const Procedure* procedureNamed(std::string_view commandName);

// Whether two short names are the same, in any case.
bool sameName(std::string_view a, std::string_view b);
// Whether `name` names the field: its short name, or the symbol its label
// ends with where the form prints another ("Ac" for the flared duct's
// height, the record's As); any case.
bool namesField(const FormField& field, std::string_view name);

// What the status line says.
inline constexpr std::string_view NoTuning = N_("accordo impossibile");
inline constexpr std::string_view WrongData = N_("Dati immessi errati !");
// The ends with their texts: `reason` and `message` are marked literals.
RunOutcome impossible(const char* reason);
RunOutcome refused(const char* message);

}  // namespace design
