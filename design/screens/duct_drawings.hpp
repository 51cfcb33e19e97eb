// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawings of the flared duct on the screen.
namespace design {

// The D key of the exponential duct's panel window: "OK ?" with "pannelli
// in scala 1:1 ?" on the status line, "no" first (Esc: no drawing); then
// the drawings of Project in ProjectDir (DataDir when it is empty), the
// panels at 1:1 among them when the answer was yes, and "disegno scritto: "
// and the PDF's path on the status line until the next key, which then
// does what it does on the window. The three files are written as one set:
// a failure leaves all three as they were, and its message (the file it
// failed on and why, blinking, until a key) gives the window back with its
// keys. Without cairo ("disegno non disponibile: libreria cairo assente")
// or with values that cannot be drawn ("valori del progetto non
// disegnabili: ..."), the reason on the status line, nothing asked or
// written, and the window stays.
void writeProjectDrawings();

}  // namespace design
