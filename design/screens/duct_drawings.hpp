// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawings of the flared duct on the screen.
namespace design {

// The D key of the exponential duct's panel window: the drawings of
// Project in ProjectDir (DataDir when it is empty), then "disegno scritto: "
// and the PDF's path on the status line until the next key, which then
// does what it does on the window. A failure is reported by the file
// handler, its message naming the drawing's path, and ends at the main
// menu. Without cairo ("disegno non disponibile: libreria cairo assente")
// or with values that cannot be drawn ("valori del progetto non
// disegnabili: ..."), the reason on the status line, nothing written, and
// the window stays.
void writeProjectDrawings();

}  // namespace design
