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
};

// The design of the type on the record: on success its results are in the
// record, marked computed as the procedure marks it. Values the procedure
// refuses (where the screen says "Dati immessi errati !" and shows the form
// again) raise ValueError.
DesignOutcome runDesign(ProjectType type, record::ProjectRecord& p);

// What is said of a numbered error raised by a design's values (in its run,
// its verifica, its correction, its result lines): "errore 6 (overflow) nei
// valori del progetto", as the screens say it.
std::string valueFailure(int number);

}  // namespace tunedport
