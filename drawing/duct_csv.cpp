// SPDX-License-Identifier: GPL-3.0-or-later
// The cut list: one line per panel, as the panel window shows it.

#include <string>

#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"

namespace drawing {

void writeCsv(const DuctDrawing& d, const ByteSink& out) {
  checkDrawable(d);
  std::string text = "pannello,lunghezza_mm,spessore_mm,altezza_mm,pezzi\n";
  // The height as the panel window's heading shows it, whole millimetres.
  const std::string height = number(d.As, 0);
  for (std::size_t i = 0; i < d.Panels.size(); ++i) {
    const Panel& p = d.Panels[i];
    text += std::to_string(i + 1) + "," + number(p.Length, 0) + "," + number(p.Thickness, 1) + "," +
            height + ",1\n";
  }
  out(text);
}

}  // namespace drawing
