// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "design/procedures/as_built.hpp"
#include "design/procedures/at_power.hpp"
#include "design/procedures/verifica.hpp"
#include "shell/tunedport.hpp"

// The verifica on the screen: the woofer's form, the VERIFICA window over
// the result window it is opened from, its print-out, the conditions (T)
// and a tuning measured (M) asked in forms over the result window, and the
// correction of the design (C) for the duct as built.
namespace design {

// What the woofer's and the conditions' forms hold, kept for the run.
struct VerificaState {
  Woofer Typed;  // 0: not known
  Conditions Air;
  Driver Driven;  // the woofer's parameters and the power; 0: not known
};
inline VerificaState VerificaInput;

// The run's start: nothing known of the woofer, the design's air.
inline void resetVerifica() {
  VerificaInput = {};
}

// Where the key's hint stands on the status line: its label and its
// description at column 1, or, where the status line has no room left,
// the label alone at the column given.
shell::ResultKey verificaKey();
shell::ResultKey verificaLabelKey(int hintCol);

// The woofer's form, then the VERIFICA window of the record's design until
// a key closes it; Esc in the form goes straight back. The result window
// under it is as it was on return, unless C was pressed: then the result
// window is shown again from the record (corrected or not) with its loop,
// and the call does not return.
void runVerifica();

// "DATI DEL WOOFER" on the run's values; false when left with Esc.
bool editWoofer();

}  // namespace design
