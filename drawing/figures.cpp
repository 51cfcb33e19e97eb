// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "drawing/duct_layout.hpp"
#include "platform/language.hpp"

namespace drawing {

namespace {

constexpr double LabelSize = 3;     // mm, the panels' labels
constexpr double NumberSize = 2.5;  // mm, the numbers of the template's marks and panels
constexpr double NoteSize = 2.5;    // mm, the template's labels and note
constexpr double LabelHalf = 20;    // mm, half the longest label line and a little
// The font's height above and below its baseline, as a share of its size.
constexpr double Ascent = 0.76, Descent = 0.24;

// A text's box on the canvas, for keeping labels apart.
struct TextBox {
  double X0, Y0, X1, Y1;
  bool meets(const TextBox& o, double gap) const {
    return X0 < o.X1 + gap && o.X0 < X1 + gap && Y0 < o.Y1 + gap && o.Y0 < Y1 + gap;
  }
};

TextBox boxOf(Point at, double size, std::string_view text, Anchor anchor, bool upright) {
  const double length = textLength(text, size);
  const double start = anchor == Anchor::Start    ? 0
                       : anchor == Anchor::Middle ? -length / 2
                                                  : -length;
  if (upright)  // reading upwards: along -y, the letters' tops towards -x
    return {at.X - Ascent * size, at.Y - start - length, at.X + Descent * size, at.Y - start};
  return {at.X + start, at.Y - Ascent * size, at.X + start + length, at.Y + Descent * size};
}

// The labels of one figure, each written where it meets none written before.
class Labels {
 public:
  explicit Labels(Canvas& c) : C(c) {}

  bool clear(const TextBox& b) const {
    return std::none_of(Taken.begin(), Taken.end(),
                        [&](const TextBox& t) { return t.meets(b, 0.3); });
  }
  void take(const TextBox& b) { Taken.push_back(b); }
  bool write(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
             bool upright = false, bool always = false) {
    const TextBox b = boxOf(at, size, text, anchor, upright);
    if (!always && !clear(b)) return false;
    C.text(at, size, text, anchor, upright);
    Taken.push_back(b);
    return true;
  }

 private:
  Canvas& C;
  std::vector<TextBox> Taken;
};

std::string hertz(std::optional<Real> f) {
  return f ? number(*f, 2) + " Hz" : "-";
}

// The lowest width over u0..u1 of the law or of the stack, where a label
// beside it must stay below (on the air's side) or above (the panels').
double narrowest(const DuctDrawing& d, double u0, double u1) {
  double w = std::numeric_limits<double>::infinity();
  for (double u = u0; u <= u1 + 1e-9; u += 0.5) w = std::min(w, widthAt(d, std::min(u, u1)));
  return w;
}
double widestStack(const DuctDrawing& d, double u0, double u1) {
  double w = 0;
  for (double u = u0; u <= u1 + 1e-9; u += 0.5) w = std::max(w, stackWidthAt(d, std::min(u, u1)));
  return std::max(w, std::max(widthAt(d, u0), widthAt(d, u1)));
}

// Each panel's end: a tick continuing its step into the air, towards the
// straight wall, and the panel's number beside it on the mouth's side; a
// panel too short for two numbers has one, past its second end. A number
// that would meet another goes further towards the wall, its tick with it.
void panelEnds(Canvas& c, Labels& labels, const DuctDrawing& d) {
  const double lt = d.Lt;
  for (int k = 0; k < static_cast<int>(d.Panels.size()); ++k) {
    const std::string n = std::to_string(k + 1);
    const double start = std::clamp(panelStart(d, k), 0.0, lt / 2);
    const double inside = stackInside(d, k);
    const double length = textLength(n, NumberSize);
    const bool one = lt - 2 * start < 2 * length + 3;
    struct End {
      double U;
      Anchor Side;
      double Shift;
    };
    // The one number of a short panel stands past its second end, clear of
    // the centre line between its ends.
    const std::vector<End> ends =
        one ? std::vector<End>{{lt - start, Anchor::Start, 0.6}}
            : std::vector<End>{{start, Anchor::End, -0.6}, {lt - start, Anchor::Start, 0.6}};
    for (const double u : {start, lt - start})
      c.line(templatePoint(d, u, inside), templatePoint(d, u, std::max(inside - 2, 0.0)),
             Stroke::Thin);
    for (const End& e : ends) {
      // The number's top a little below the corner.
      double top = inside - 0.9;
      for (int tries = 0; tries < 12; ++tries, top -= NumberSize) {
        const double baseline = top - Ascent * NumberSize;
        if (baseline - Descent * NumberSize < 0.3) break;  // the straight wall
        const Point at = templatePoint(d, e.U + e.Shift, baseline);
        if (labels.write(at, NumberSize, n, e.Side)) {
          if (tries > 0)
            c.line(templatePoint(d, e.U, inside - 2), templatePoint(d, e.U, top), Stroke::Thin);
          break;
        }
      }
    }
  }
}

// The two sides of the curved wall named where there is room along the
// first flare, from the middle outwards: the air's below the curve, the
// panels' above the stack.
void sides(Labels& labels, const DuctDrawing& d) {
  const std::string& Air = platform::trUtf8("parete curva (lato aria)");
  const std::string& Panels = platform::trUtf8("pannelli");
  const double lf = flareLength(d), length = textLength(Air, NoteSize);
  bool air = false, panels = false;
  for (double u = std::max(lf - length - 2, 0.5); u >= 0.5 && !(air && panels); u -= 2) {
    if (!air) {
      const double baseline = narrowest(d, u, u + length) - 1.2 - Ascent * NoteSize;
      if (baseline - Descent * NoteSize >= 0.5)
        air = labels.write(templatePoint(d, u, baseline), NoteSize, Air);
    }
    if (!panels) {
      const double at = u + length / 2;
      const double half = textLength(Panels, NoteSize) / 2;
      const double baseline = widestStack(d, at - half, at + half) + 1.2 + Descent * NoteSize;
      if (baseline + Ascent * NoteSize <= std::max(d.AMax, d.AMin) + TemplateCurveRoom - 0.3)
        panels = labels.write(templatePoint(d, at, baseline), NoteSize, Panels, Anchor::Middle);
    }
  }
}

// Which tuning each outline gives, with a sample of its line, in the air
// along the straight wall, as near the first mouth as it finds room.
void tuningNote(Canvas& c, Labels& labels, const DuctDrawing& d) {
  const std::string lines[] = {
      platform::fill(platform::trUtf8("accordo della curva esponenziale: %s"),
                     {hertz(d.LawTuning)}),
      platform::fill(platform::trUtf8("accordo dei gradini dei pannelli: %s"),
                     {hertz(d.StackTuning)})};
  constexpr double Sample = 7, Pitch = 3.6, Bottom = 1.2;
  const double length =
      Sample + 1.5 + std::max(textLength(lines[0], NoteSize), textLength(lines[1], NoteSize));
  const double height = Bottom + Descent * NoteSize + Pitch + NoteSize + 1;
  const double lt = d.Lt;
  for (double u = 4; u + length <= lt - 4; u += 2) {
    if (narrowest(d, u, u + length) < height + 1) continue;
    const double base[] = {Bottom + Descent * NoteSize + Pitch, Bottom + Descent * NoteSize};
    const Point first = templatePoint(d, u, base[0] + Ascent * NoteSize);
    const Point last = templatePoint(d, u + length, base[1] - Descent * NoteSize);
    if (!labels.clear({first.X, first.Y, last.X, last.Y})) continue;
    const double x = templatePoint(d, u + Sample + 1.5, 0).X;
    for (int i = 0; i < 2; ++i)
      labels.write({x, templatePoint(d, 0, base[i]).Y}, NoteSize, lines[i]);
    const double y0 = templatePoint(d, 0, base[0] + 0.8).Y,
                 y1 = templatePoint(d, 0, base[1] + 0.8).Y;
    const double x0 = templatePoint(d, u, 0).X;
    c.line({x0, y0}, {x0 + Sample, y0}, Stroke::Outline);
    c.polyline({{x0, y1 - 1}, {x0 + Sample / 2, y1 - 1}, {x0 + Sample / 2, y1}, {x0 + Sample, y1}},
               Stroke::Thin);
    return;
  }
}

}  // namespace

double textLength(std::string_view text, double size) {
  // DejaVu Sans: about 0.6 of its size a letter, a figure 0.64.
  std::size_t letters = 0;
  for (const char ch : text)
    if ((static_cast<unsigned char>(ch) & 0xc0) != 0x80) ++letters;
  return 0.64 * size * static_cast<double>(letters);
}

Point templatePoint(const DuctDrawing& d, double u, double width) {
  // Widths are subtracted because y grows downwards: the curved wall lies above the straight one.
  return {TemplateEndRoom + u, templateWallY(d) - width};
}

void drawTemplate(Canvas& c, const DuctDrawing& d) {
  const double lt = d.Lt, wall = templateWallY(d);
  c.line(templatePoint(d, 0, 0), templatePoint(d, lt, 0), Stroke::Outline, "parete-dritta");
  c.path(lawPath(d, [&](double u, double w) { return templatePoint(d, u, w); }), Stroke::Outline,
         "parete-curva");
  std::vector<Point> steps;
  for (const auto& [u, w] : stackOutline(d)) steps.push_back(templatePoint(d, u, w));
  if (!d.Panels.empty()) c.polyline(steps, Stroke::Thin, "gradini");
  c.line(templatePoint(d, 0, 0), templatePoint(d, 0, widthAt(d, 0)), Stroke::Thin, "bocca-1");
  c.line(templatePoint(d, lt, 0), templatePoint(d, lt, widthAt(d, lt)), Stroke::Thin, "bocca-2");
  // Across the middle of the length: the two flares are mirror images
  // about it, and each panel is centred on it.
  const double middle = templatePoint(d, lt / 2, 0).X;
  c.line({middle, 1}, {middle, wall + TemplateWallRoom - 1}, Stroke::Centre, "asse");

  Labels labels(c);
  // A mark every 10 mm on the outside of the straight wall.
  const int marks = static_cast<int>(std::floor(lt / 10 + 1e-9));
  for (int k = 0; k <= marks; ++k) {
    const double x = templatePoint(d, 10.0 * k, 0).X;
    const double length = k % 10 == 0 ? 6 : k % 5 == 0 ? 4 : 2;
    c.line({x, wall}, {x, wall + length}, Stroke::Thin);
    if (k % 10 == 0)
      labels.write({x, wall + 6 + NumberSize + 0.8}, NumberSize, std::to_string(10 * k),
                   Anchor::Middle, false, true);
  }
  // The mouths, along each in its end's room.
  const double mouth = widthAt(d, 0);
  const double size = std::min(NoteSize, mouth / 4);
  const std::string& mouthLabel = platform::trUtf8("bocca");
  labels.write({TemplateEndRoom - 0.8, wall - mouth / 2}, size, mouthLabel, Anchor::Middle, true,
               true);
  labels.write({TemplateEndRoom + lt + 0.8 + Ascent * size, wall - mouth / 2}, size, mouthLabel,
               Anchor::Middle, true, true);
  // The centre line, named upwards beside it past the steps around it, or
  // in the air when the panels leave no room for it.
  {
    // TRANSLATORS: width 11 (the label is placed only where its length finds room)
    const std::string& Centre = platform::trUtf8("mezzeria");
    const double length = textLength(Centre, NoteSize);
    const double past = widestStack(d, lt / 2 - 4, lt / 2 + 4) + 2;
    if (past + length <= std::max(d.AMax, d.AMin) + TemplateCurveRoom - 0.5)
      labels.write({middle - 0.6, wall - past}, NoteSize, Centre, Anchor::Start, true, true);
    else if (narrowest(d, lt / 2 - 3, lt / 2 + 3) >= length + 3)
      labels.write({middle - 0.6, wall - 1.5}, NoteSize, Centre, Anchor::Start, true, true);
  }
  panelEnds(c, labels, d);
  sides(labels, d);
  tuningNote(c, labels, d);
}

void drawPanel(Canvas& c, const DuctDrawing& d, int panel, const std::vector<double>& labelsAt) {
  const Panel& p = d.Panels[static_cast<std::size_t>(panel)];
  const std::string index = std::to_string(panel + 1);
  c.rect({PanelRoom, PanelRoom}, p.Length, d.As, Stroke::Outline, false, "pannello-" + index);
  const std::string lines[] = {
      platform::fill(platform::trUtf8("pannello %s"), {index}),
      platform::fill(platform::trUtf8("lunghezza %s mm"), {number(p.Length, 0)}),
      // TRANSLATORS: width 14 (a label too long for the panel goes beside it)
      platform::fill(platform::trUtf8("spessore %s mm"), {number(p.Thickness, 1)})};
  const double spacing = LabelSize * 1.35;
  const bool inside = panelBoxLength(d, panel) <= p.Length + 2 * PanelRoom + 1e-9;
  if (inside) {
    std::vector<double> along = labelsAt;
    if (along.empty()) along.push_back(PanelRoom + p.Length / 2);
    // Each label whole inside the rectangle.
    const double lo = PanelRoom + LabelHalf, hi = PanelRoom + p.Length - LabelHalf;
    for (const double x : along) {
      const Point centre{std::clamp(x, lo, std::max(lo, hi)), PanelRoom + d.As / 2};
      for (int i = 0; i < 3; ++i)
        c.text({centre.X, centre.Y + (i - 1) * spacing + LabelSize / 2}, LabelSize, lines[i],
               Anchor::Middle);
    }
  } else {
    const double x = PanelRoom + p.Length + 3;
    for (int i = 0; i < 3; ++i)
      c.text({x, PanelRoom + LabelSize + i * spacing}, LabelSize, lines[i]);
  }
}

void drawAlignment(Canvas& c, const Tiling& t) {
  constexpr double Inset = 20;  // the marks from the ends of a strip
  constexpr double Radius = 2.5, Arm = 4;
  auto mark = [&c](Point at) {
    c.circle(at, Radius, Stroke::Thin);
    c.line({at.X - Arm, at.Y}, {at.X + Arm, at.Y}, Stroke::Thin);
    c.line({at.X, at.Y - Arm}, {at.X, at.Y + Arm}, Stroke::Thin);
  };
  const double width = tileLeft(t.Columns - 1) + TileWidth;
  const double height = tileTop(t.Rows - 1) + TileHeight;
  for (int k = 1; k < t.Columns; ++k) {
    const double x = tileLeft(k);
    c.line({x, 0}, {x, height}, Stroke::Dashed);
    c.line({x + Overlap, 0}, {x + Overlap, height}, Stroke::Dashed);
    for (int row = 0; row < t.Rows; ++row) {
      mark({x + Overlap / 2, tileTop(row) + Inset});
      mark({x + Overlap / 2, tileTop(row) + TileHeight - Inset});
    }
  }
  for (int k = 1; k < t.Rows; ++k) {
    const double y = tileTop(k);
    c.line({0, y}, {width, y}, Stroke::Dashed);
    c.line({0, y + Overlap}, {width, y + Overlap}, Stroke::Dashed);
    for (int column = 0; column < t.Columns; ++column) {
      mark({tileLeft(column) + Inset, y + Overlap / 2});
      mark({tileLeft(column) + TileWidth - Inset, y + Overlap / 2});
    }
  }
}

}  // namespace drawing
