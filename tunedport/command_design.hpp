// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "record/project.hpp"
#include "tunedport/command_values.hpp"

// One design procedure without its screens: the steps that follow its form,
// on the record the form's values went into, with the same searches and
// the same checks and messages.
namespace tunedport {

struct DesignOutcome {
  bool Made = true;
  std::string Reason;  // why not: "accordo impossibile: condotto troppo corto"
};

// The design of the kind on the record: on success its results are in the
// record, marked computed as the procedure marks it. A check of the values
// that sends the screen back to the form ("Dati immessi errati !") raises
// ValueError.
DesignOutcome runDesign(DesignKind kind, record::ProjectRecord& p);

}  // namespace tunedport
