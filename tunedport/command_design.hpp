// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "record/project.hpp"
#include "tunedport/command_values.hpp"

// One design procedure without its screens: the procedure's run on the
// record the values went into, as the screens run it after the form.
namespace tunedport {

struct DesignOutcome {
  bool Made = true;
  std::string Reason;  // why not: "accordo impossibile: condotto troppo corto"
  std::string Said;    // the same in the language in force, for standard error
};

// The design of the type on the record: on success its results are in the
// record, marked computed as the procedure marks it. Values the procedure
// refuses (where the screen says "Dati immessi errati !" and shows the form
// again) raise ValueError, in the language in force.
DesignOutcome runDesign(ProjectType type, record::ProjectRecord& p);

// What is said of a numbered error raised by a design's values (in its run,
// its verifica, its correction, its result lines): "errore 6 (overflow) nei
// valori del progetto", as the screens say it.
std::string valueFailure(int number);
// The same in the language in force, as standard error says it.
std::string valueFailureSaid(int number);

}  // namespace tunedport
