// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "record/project.hpp"

// The five design procedures of tunedport, each run from the main menu, and
// the result screens that "visualizza" draws again from the record. A
// procedure is form, checks, calculation, markComputed, result window and
// resultScreenLoop; Esc in its form leaves the record as it was.
namespace design {

void multipleDucts();       // "condotti multipli..."     project type 1
void rectangularSection();  // "sezione rettangolare..."  project type 2
void computeFb();           // "calcolo Fb..."            project type 3
void computeLength();       // "calcolo lunghezza..."     project type 4
void exponentialDuct();     // "condotto esponenziale..." project type 5

// The result screens, from the values in the record; nothing is computed.
void showMultipleDucts();
void showRectangularSection();
void showFb();
void showLength();
void showExponentialDuct();

// Whether the multiple-duct window shows Dm and the results beside it: the
// record holds what this run's last calculation left (a project file holds
// neither Dm nor Lv).
bool multipleDuctsShown();
// The record as it stands is what this run calculated last, after a
// correction changed it: the result windows show it whole.
void rememberMultipleDucts();
void rememberLength();

// A procedure's two screens, by its ProjectType: the procedure run from the
// main menu and its result screens drawn again ("visualizza").
struct ProcedureScreens {
  void (*Design)();
  void (*Show)();
};
ProcedureScreens screensOf(record::ProjectType type);

}  // namespace design
