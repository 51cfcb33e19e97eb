// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF to print at actual size, through cairo: the plan, the template
// tiled at 1:1 and, when asked, the panels at 1:1; a calibration bar on
// every sheet. A full-size figure is drawn once, into a list of what it
// draws in its tiling's frame, and each tile is given from that list what
// lies in its window: a page holds its own part of the figure and no more.
// (cairo's recording surfaces would do it, but cairo 1.16 writes a bounded
// one into the PDF with only what its first tile showed, and keeps an
// unbounded one's copy for ever.)

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/numbered_error.hpp"
#include "drawing/cairo_library.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "drawing/figures.hpp"
#include "platform/language.hpp"

// fontconfig, under cairo's text, keeps the fonts it has matched for the
// life of the process and frees them never: LeakSanitizer is told so, in
// the sanitized builds alone, so that the rest stays checked. GCC says so
// with __SANITIZE_ADDRESS__, clang (14 has no such macro) through
// __has_feature, which GCC 12 lacks.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUITE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SUITE_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions() {
  // LeakSanitizer drops a leak when a frame of its stack matches this pattern; leaks without such
  // a frame are still reported.
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  // Otherwise the sanitizer lists the suppressions it matched when the program ends.
  return "print_suppressions=0";
}
#endif

namespace drawing {

namespace {

// cairo's functions while a PDF is drawn.
const CairoFunctions* Cairo = nullptr;

// Lets sideView move a point by millimetres of paper after the plan's scale has been applied to
// it.
Point operator+(Point a, Point b) {
  return {a.X + b.X, a.Y + b.Y};
}

constexpr double PointsPerMm = 72 / 25.4;
constexpr const char* Font = "DejaVu Sans";
using platform::fill;
using platform::trUtf8;

// The calibration bar's words, on every sheet (the SVG's too).
constexpr const char* CalibrationLabel = N_("100 mm: verificare la scala di stampa");

// The foot of a sheet, from the top of the paper: the caption and the
// tile's place on its first line, the calibration bar and the sheet's
// number on its second.
constexpr double FootTop = SheetMargin + PrintHeight - FootHeight;  // 272
constexpr double CaptionBaseline = FootTop + 5;
constexpr double BarTop = FootTop + 8;
constexpr double BarLabelBaseline = BarTop + CalibrationThickness;
constexpr double CaptionSize = 3, TileLabelSize = 3.5;

// cairo keeps dash, colour and width from one stroke to the next, so dash and colour are reset
// first: an Outline after a Centre would otherwise come out dashed, and after a Law red. Widths
// and dashes are in millimetres, through the scale set in PdfWriter's constructor.
void setStroke(cairo_t* cr, Stroke s) {
  Cairo->cairo_set_dash(cr, nullptr, 0, 0);
  Cairo->cairo_set_source_rgb(cr, 0, 0, 0);
  switch (s) {
    case Stroke::Outline:
      Cairo->cairo_set_line_width(cr, 0.3);
      break;
    case Stroke::Thin:
      Cairo->cairo_set_line_width(cr, 0.15);
      break;
    case Stroke::Centre: {
      static constexpr double DashDot[] = {6, 1.5, 1, 1.5};
      Cairo->cairo_set_line_width(cr, 0.2);
      Cairo->cairo_set_dash(cr, DashDot, 4, 0);
      break;
    }
    case Stroke::Dashed: {
      static constexpr double Dash[] = {2, 2};
      Cairo->cairo_set_line_width(cr, 0.15);
      Cairo->cairo_set_dash(cr, Dash, 2, 0);
      break;
    }
    case Stroke::Law:
      Cairo->cairo_set_line_width(cr, 0.35);
      Cairo->cairo_set_source_rgb(cr, 0.75, 0, 0);
      break;
  }
}

// A text's box on the sheet, in millimetres.
struct TextBox {
  double X0, Y0, X1, Y1;
  bool meets(const TextBox& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : Cr(cr) {}

  void line(Point a, Point b, Stroke s, std::string_view = {}) override {
    setStroke(Cr, s);
    Cairo->cairo_move_to(Cr, a.X, a.Y);
    Cairo->cairo_line_to(Cr, b.X, b.Y);
    Cairo->cairo_stroke(Cr);
  }
  void polyline(const std::vector<Point>& points, Stroke s, std::string_view = {}) override {
    if (points.empty()) return;
    setStroke(Cr, s);
    Cairo->cairo_move_to(Cr, points.front().X, points.front().Y);
    for (const Point& p : points) Cairo->cairo_line_to(Cr, p.X, p.Y);
    Cairo->cairo_stroke(Cr);
  }
  void path(const Path& p, Stroke s, std::string_view = {}) override {
    setStroke(Cr, s);
    Cairo->cairo_move_to(Cr, p.Start.X, p.Start.Y);
    for (const auto& [c1, c2, end] : p.Segments)
      Cairo->cairo_curve_to(Cr, c1.X, c1.Y, c2.X, c2.Y, end.X, end.Y);
    Cairo->cairo_stroke(Cr);
  }
  void circle(Point centre, double radius, Stroke s) override {
    setStroke(Cr, s);
    Cairo->cairo_new_path(Cr);
    Cairo->cairo_arc(Cr, centre.X, centre.Y, radius, 0, 2 * std::numbers::pi);
    Cairo->cairo_stroke(Cr);
  }
  void rect(Point corner, double width, double height, Stroke s, bool shaded,
            std::string_view = {}) override {
    Cairo->cairo_rectangle(Cr, corner.X, corner.Y, width, height);
    if (shaded) {
      Cairo->cairo_set_source_rgb(Cr, 0.88, 0.88, 0.88);
      Cairo->cairo_fill_preserve(Cr);
    }
    setStroke(Cr, s);
    Cairo->cairo_stroke(Cr);
  }
  void text(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
            bool upright = false) override {
    textAt(at, size, text, anchor, upright ? -std::numbers::pi / 2 : 0);
  }

  // Text whose baseline runs at `angle` (radians, clockwise on the sheet).
  void textAt(Point at, double size, std::string_view text, Anchor anchor, double angle) {
    const std::string t(text);
    Cairo->cairo_save(Cr);
    Cairo->cairo_set_source_rgb(Cr, 0, 0, 0);
    Cairo->cairo_select_font_face(Cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Cairo->cairo_set_font_size(Cr, size);
    cairo_text_extents_t e;
    Cairo->cairo_text_extents(Cr, t.c_str(), &e);
    const double shift = anchor == Anchor::Start    ? 0
                         : anchor == Anchor::Middle ? -e.x_advance / 2
                                                    : -e.x_advance;
    Cairo->cairo_translate(Cr, at.X, at.Y);
    if (angle != 0) Cairo->cairo_rotate(Cr, angle);
    Cairo->cairo_move_to(Cr, shift, 0);
    Cairo->cairo_show_text(Cr, t.c_str());
    Cairo->cairo_restore(Cr);
  }

  // The box the text would take, from the font's own measures: its advance
  // along the baseline, the font's height across it.
  TextBox box(Point at, double size, std::string_view text, Anchor anchor, bool upright) const {
    const double length = advance(text, size);
    const double start = anchor == Anchor::Start    ? 0
                         : anchor == Anchor::Middle ? -length / 2
                                                    : -length;
    constexpr double Ascent = 0.76, Descent = 0.24;
    if (upright)
      return {at.X - Ascent * size, at.Y - start - length, at.X + Descent * size, at.Y - start};
    return {at.X + start, at.Y - Ascent * size, at.X + start + length, at.Y + Descent * size};
  }
  double advance(std::string_view text, double size) const {
    const std::string t(text);
    Cairo->cairo_save(Cr);
    Cairo->cairo_select_font_face(Cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    Cairo->cairo_set_font_size(Cr, size);
    cairo_text_extents_t e;
    Cairo->cairo_text_extents(Cr, t.c_str(), &e);
    Cairo->cairo_restore(Cr);
    return e.x_advance;
  }

 private:
  // Borrowed from PdfWriter, which destroys it; the canvas must not outlive it.
  cairo_t* Cr;
};

// The labels of the plan, each at the first of its places where it meets
// none written before (the last place when every one does).
class PlanLabels {
 public:
  explicit PlanLabels(CairoCanvas& c) : C(c) {}
  struct Place {
    Point At;
    Anchor Side = Anchor::Start;
    bool Upright = false;
  };
  // The place taken.
  std::size_t write(const std::vector<Place>& places, double size, std::string_view text) {
    std::size_t chosen = places.size() - 1;
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (clear(C.box(places[i].At, size, text, places[i].Side, places[i].Upright))) {
        chosen = i;
        break;
      }
    }
    const Place& p = places[chosen];
    C.text(p.At, size, text, p.Side, p.Upright);
    Taken.push_back(C.box(p.At, size, text, p.Side, p.Upright));
    return chosen;
  }
  bool clear(const TextBox& b) const {
    TextBox wider{b.X0 - 0.3, b.Y0 - 0.3, b.X1 + 0.3, b.Y1 + 0.3};
    return std::none_of(Taken.begin(), Taken.end(),
                        [&](const TextBox& t) { return t.meets(wider); });
  }

 private:
  CairoCanvas& C;
  std::vector<TextBox> Taken;
};

// What a full-size figure draws, in its tiling's frame: drawn once, given
// to each tile it meets. A figure moves its own frame (a shift, a quarter
// turn clockwise) for what it draws next, as a cairo context would.
class Recording final : public Canvas {
 public:
  void translate(double x, double y) { M.E += M.A * x + M.C * y, M.F += M.B * x + M.D * y; }
  void quarterTurn() { M = {M.C, M.D, -M.A, -M.B, M.E, M.F}; }
  void save() { Saved.push_back(M); }
  void restore() {
    M = Saved.back();
    Saved.pop_back();
  }

  void line(Point a, Point b, Stroke s, std::string_view = {}) override {
    add(Kind::Lines, s, {at(a), at(b)});
  }
  void polyline(const std::vector<Point>& points, Stroke s, std::string_view = {}) override {
    std::vector<Point> moved;
    for (const Point& p : points) moved.push_back(at(p));
    if (!moved.empty()) add(Kind::Lines, s, std::move(moved));
  }
  void path(const Path& p, Stroke s, std::string_view = {}) override {
    std::vector<Point> moved = {at(p.Start)};
    for (const auto& [c1, c2, end] : p.Segments)
      moved.insert(moved.end(), {at(c1), at(c2), at(end)});
    add(Kind::Curves, s, std::move(moved));
  }
  void circle(Point centre, double radius, Stroke s) override {
    const Point c = at(centre);
    // Its centre, which is drawn, and its box, which it covers.
    Op& op = add(Kind::Circle, s, {c, {c.X - radius, c.Y - radius}, {c.X + radius, c.Y + radius}});
    op.Radius = radius;
  }
  void rect(Point corner, double width, double height, Stroke s, bool shaded,
            std::string_view = {}) override {
    // A quarter turn keeps a rectangle square to the sheet.
    const Point a = at(corner), b = at({corner.X + width, corner.Y + height});
    Op& op =
        add(Kind::Rect, s,
            {{std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)}});
    op.Shaded = shaded;
  }
  void text(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
            bool upright = false) override {
    // The baseline's direction, turned as the frame is, and upright a
    // quarter anticlockwise of that.
    const double angle = std::atan2(M.B, M.A) - (upright ? std::numbers::pi / 2 : 0);
    const double length = textLength(text, size);
    const double start = anchor == Anchor::Start    ? 0
                         : anchor == Anchor::Middle ? -length / 2
                                                    : -length;
    const Point p = this->at(at);
    std::vector<Point> corners;
    for (const auto& [u, v] : {std::pair{start, -size},
                               {start + length, -size},
                               {start, size * 0.3},
                               {start + length, size * 0.3}})
      corners.push_back({p.X + u * std::cos(angle) - v * std::sin(angle),
                         p.Y + u * std::sin(angle) + v * std::cos(angle)});
    Op& op = add(Kind::Text, Stroke::Thin, std::move(corners));
    op.At = p, op.Size = size, op.Text = std::string(text), op.Side = anchor, op.Angle = angle;
  }

  // What meets the window (x, y, width, height in the frame) drawn on `c`,
  // whose frame is the figure's.
  void replay(CairoCanvas& c, double x, double y, double width, double height) const {
    for (const Op& op : Ops) {
      if (op.X1 < x || op.X0 > x + width || op.Y1 < y || op.Y0 > y + height) continue;
      switch (op.What) {
        case Kind::Lines:
          if (op.Points.size() == 2)
            c.line(op.Points[0], op.Points[1], op.S);
          else
            c.polyline(op.Points, op.S);
          break;
        case Kind::Curves: {
          Path p{op.Points.front(), {}};
          for (std::size_t i = 1; i + 2 < op.Points.size(); i += 3)
            p.Segments.push_back({op.Points[i], op.Points[i + 1], op.Points[i + 2]});
          c.path(p, op.S);
          break;
        }
        case Kind::Circle:
          c.circle(op.Points[0], op.Radius, op.S);
          break;
        case Kind::Rect:
          c.rect(op.Points[0], op.Points[1].X - op.Points[0].X, op.Points[1].Y - op.Points[0].Y,
                 op.S, op.Shaded);
          break;
        case Kind::Text:
          c.textAt(op.At, op.Size, op.Text, op.Side, op.Angle);
          break;
      }
    }
  }

 private:
  // x' = A x + C y + E, y' = B x + D y + F.
  struct Affine {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
  };
  enum class Kind { Lines, Curves, Circle, Rect, Text };
  struct Op {
    Kind What = Kind::Lines;
    Stroke S = Stroke::Thin;
    std::vector<Point> Points;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // what it covers, with its line's width
    double Radius = 0;
    bool Shaded = false;
    Point At{0, 0};
    double Size = 0, Angle = 0;
    std::string Text;
    Anchor Side = Anchor::Start;
  };

  Point at(Point p) const { return {M.A * p.X + M.C * p.Y + M.E, M.B * p.X + M.D * p.Y + M.F}; }
  Op& add(Kind what, Stroke s, std::vector<Point> points) {
    Op op;
    op.What = what;
    op.S = s;
    op.Points = std::move(points);
    op.X0 = op.Y0 = std::numeric_limits<double>::infinity();
    op.X1 = op.Y1 = -op.X0;
    for (const Point& p : op.Points) {
      op.X0 = std::min(op.X0, p.X - 0.5), op.X1 = std::max(op.X1, p.X + 0.5);
      op.Y0 = std::min(op.Y0, p.Y - 0.5), op.Y1 = std::max(op.Y1, p.Y + 0.5);
    }
    Ops.push_back(std::move(op));
    return Ops.back();
  }

  Affine M;
  std::vector<Affine> Saved;
  std::vector<Op> Ops;
};

// The line and the open arrowheads of a dimension between a and b
// (horizontal or vertical).
void dimensionLine(Canvas& c, Point a, Point b) {
  constexpr double Head = 1.5;
  c.line(a, b, Stroke::Thin);
  const bool horizontal = std::abs(b.Y - a.Y) < std::abs(b.X - a.X);
  const double length = horizontal ? std::abs(b.X - a.X) : std::abs(b.Y - a.Y);
  // Arrows point outwards from inside when there is room, else inwards.
  const double sign = length > 3 * Head ? 1 : -1;
  for (const auto& [end, dir] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
    const double k = dir * sign * Head * (horizontal ? (b.X > a.X ? 1 : -1) : (b.Y > a.Y ? 1 : -1));
    if (horizontal) {
      c.line(end, {end.X + k, end.Y - Head / 2.5}, Stroke::Thin);
      c.line(end, {end.X + k, end.Y + Head / 2.5}, Stroke::Thin);
    } else {
      c.line(end, {end.X - Head / 2.5, end.Y + k}, Stroke::Thin);
      c.line(end, {end.X + Head / 2.5, end.Y + k}, Stroke::Thin);
    }
  }
}

constexpr double DimensionSize = 2.8;

std::string hertz(std::optional<Real> f) {
  return f ? number(*f, 2) + " Hz" : "-";
}

class PdfWriter {
 public:
  PdfWriter(const DuctDrawing& d, const ByteSink& out)
      : D(d), Out(out), Template(templatePage(d)), Panels(panelPages(d)) {
    Sheets = Template.printedCount() + 1;
    for (const FullSizePage& p : Panels) Sheets += p.printedCount();
    Surface = Cairo->cairo_pdf_surface_create_for_stream(
        &PdfWriter::write, this, SheetWidth * PointsPerMm, SheetHeight * PointsPerMm);
    Cairo->cairo_pdf_surface_set_metadata(
        Surface, CAIRO_PDF_METADATA_TITLE,
        fill(trUtf8("%s: condotto esponenziale"), {d.ProjectName}).c_str());
    Cairo->cairo_pdf_surface_set_metadata(Surface, CAIRO_PDF_METADATA_CREATOR, "tunedport");
    Cr = Cairo->cairo_create(Surface);
    Cairo->cairo_scale(Cr, PointsPerMm, PointsPerMm);
  }
  ~PdfWriter() {
    Cairo->cairo_destroy(Cr);
    Cairo->cairo_surface_destroy(Surface);
  }
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void run() {
    const Tiling& t = Template.Tiles;
    const Recording outline = record(t, [this, &t](Recording& r) {
      if (t.Turned) {
        r.translate(t.Width, 0);
        r.quarterTurn();
      }
      drawTemplate(r, D);
    });
    plan();
    tiles(Template, outline, trUtf8("sagoma del condotto in scala 1:1"));
    for (const FullSizePage& page : Panels)
      tiles(page, record(page.Tiles, [this, &page](Recording& r) { drawPanels(r, page); }),
            trUtf8("pannelli in scala 1:1"));
    Cairo->cairo_surface_finish(Surface);
    if (Failure) std::rethrow_exception(Failure);
    switch (Cairo->cairo_surface_status(Surface)) {
      case CAIRO_STATUS_SUCCESS:
        return;
      case CAIRO_STATUS_NO_MEMORY:
        common::raiseError(common::Err::OutOfMemory);
      default:
        throw std::runtime_error(
            Cairo->cairo_status_to_string(Cairo->cairo_surface_status(Surface)));
    }
  }

 private:
  using Figure = std::function<void(Recording&)>;

  // cairo's output goes to the sink; a failure of the sink (a full disk)
  // is kept to be raised once cairo has let go, never thrown through it.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfWriter*>(closure);
    // Once the sink has failed it is not called again, and the first exception stays the one
    // reported.
    if (self->Failure) return CAIRO_STATUS_WRITE_ERROR;
    try {
      // The view covers cairo's own buffer, so a sink that needs the bytes later has to copy them.
      self->Out(std::string_view(reinterpret_cast<const char*>(data), length));
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      self->Failure = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  // A figure over a tiling, with the tiling's alignment marks when it has
  // more than one tile, drawn once in the tiling's frame.
  static Recording record(const Tiling& t, const Figure& figure) {
    Recording r;
    if (t.pages() > 1) drawAlignment(r, t);
    figure(r);
    return r;
  }

  // A text shortened from the start of `tail` (the project's name), with
  // "...", until it is no longer than `room` mm.
  std::string fitted(CairoCanvas& c, const std::string& head, const std::string& tail, double size,
                     double room) const {
    std::string t = tail;
    while (!t.empty() && c.advance(head + t, size) > room) {
      // Whole UTF-8 characters at a time.
      std::size_t cut = t.starts_with("...") ? 3 : 0;
      std::size_t next = cut + 1;
      while (next < t.size() && (static_cast<unsigned char>(t[next]) & 0xc0) == 0x80) ++next;
      t = "..." + t.substr(std::min(next, t.size()));
      if (t == "...") break;
    }
    return head + t;
  }

  // The caption names the sheet and the project; the tile's place, when it
  // is one of several, stands at its right.
  void foot(const std::string& what, const std::string& place) {
    CairoCanvas c(Cr);
    const double left = SheetMargin, right = SheetMargin + PrintWidth;
    double room = PrintWidth;
    if (!place.empty()) {
      c.text({right, CaptionBaseline}, TileLabelSize, place, Anchor::End, false);
      room -= c.advance(place, TileLabelSize) + 5;
    }
    c.text({left, CaptionBaseline}, CaptionSize,
           fitted(c, what + " - ", D.ProjectName, CaptionSize, room), Anchor::Start, false);
    // Exactly CalibrationLength: a filled bar, no stroke to widen it; its
    // centimetres below it.
    Cairo->cairo_set_source_rgb(Cr, 0, 0, 0);
    Cairo->cairo_rectangle(Cr, left, BarTop, CalibrationLength, CalibrationThickness);
    Cairo->cairo_fill(Cr);
    for (int k = 0; k <= 10; ++k)
      c.line({left + 10.0 * k, BarTop + CalibrationThickness},
             {left + 10.0 * k, BarTop + CalibrationThickness + 1.5}, Stroke::Thin);
    c.text({left + CalibrationLength + 4, BarLabelBaseline}, CaptionSize, trUtf8(CalibrationLabel),
           Anchor::Start, false);
    c.text({right, BarLabelBaseline}, CaptionSize,
           fill(trUtf8("foglio %s/%s"), {std::to_string(Sheet), std::to_string(Sheets)}),
           Anchor::End, false);
  }

  // `what` is the sheet's caption, which the project's name follows.
  void endSheet(const std::string& what, const std::string& place = {}) {
    foot(what, place);
    Cairo->cairo_show_page(Cr);
    ++Sheet;
  }

  // The printed tiles of a page, each a sheet that shows the figure through
  // its window, labelled with its number among them and its place in the
  // grid when there are several.
  void tiles(const FullSizePage& page, const Recording& figure, const std::string& caption) {
    const Tiling& t = page.Tiles;
    for (int row = 0; row < t.Rows; ++row) {
      for (int column = 0; column < t.Columns; ++column) {
        if (!page.printed(row, column)) continue;
        Cairo->cairo_save(Cr);
        Cairo->cairo_rectangle(Cr, SheetMargin, SheetMargin, TileWidth, TileHeight);
        Cairo->cairo_clip(Cr);
        Cairo->cairo_translate(Cr, SheetMargin - tileLeft(column), SheetMargin - tileTop(row));
        CairoCanvas canvas(Cr);
        figure.replay(canvas, tileLeft(column), tileTop(row), TileWidth, TileHeight);
        Cairo->cairo_restore(Cr);
        endSheet(caption, tileLabel(page, row, column));
      }
    }
  }

  // The panels of a page in its frame; a panel over several tiles has its
  // label on each of them.
  void drawPanels(Recording& r, const FullSizePage& page) {
    for (const PanelPlace& place : page.Boxes) {
      r.save();
      r.translate(place.X, place.Y);
      if (place.Turned) {
        r.translate(panelBoxWidth(D), 0);
        r.quarterTurn();
      }
      std::vector<double> labels;
      if (page.Tiles.pages() > 1) {
        const double length = panelBoxLength(D, place.Panel);
        const int along = place.Turned ? page.Tiles.Rows : page.Tiles.Columns;
        for (int k = 0; k < along; ++k) {
          const double middle = place.Turned ? tileTop(k) + TileHeight / 2 - place.Y
                                             : tileLeft(k) + TileWidth / 2 - place.X;
          if (middle > 0 && middle < length) labels.push_back(middle);
        }
      }
      drawPanel(r, D, place.Panel, labels);
      r.restore();
    }
  }

  // The first sheet: the values, the map of the template's tiles, the duct
  // from the side at the plan's scale (the stepped stack of panels with the
  // smooth law over it), its central cross-section and the panel table.
  void plan() {
    CairoCanvas canvas(Cr);
    PlanLabels labels(canvas);
    const double scale = planScale(D);
    const std::string scaleText =
        "1:" + (scale == std::floor(scale) ? std::to_string(static_cast<long>(scale))
                                           : number(static_cast<Real>(scale), 1));
    Cairo->cairo_select_font_face(Cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Cairo->cairo_set_font_size(Cr, 5);
    Cairo->cairo_set_source_rgb(Cr, 0, 0, 0);
    Cairo->cairo_move_to(Cr, SheetMargin, SheetMargin + 6);
    // The window's title, whose translation may be centred with blanks.
    const std::string& title = trUtf8("CONDOTTO ESPONENZIALE");
    Cairo->cairo_show_text(Cr, title.substr(title.find_first_not_of(' ')).c_str());

    const double top = SheetMargin + 13, line = 4.6, size = 3.2;
    const std::string left[] = {fitted(canvas, trUtf8("Progetto: "), D.ProjectName, size, 60),
                                fill(trUtf8("Data: %s"), {D.Date}),
                                fill(trUtf8("Scala del disegno %s"), {scaleText})};
    std::vector<std::string> middle = {"Vb = " + number(D.Vb, 2) + " dm\u00b3",
                                       "Fb = " + number(D.Fb, 2) + " Hz",
                                       "Fcal = " + number(D.Fcal, 2) + " Hz"};
    if (D.StackTuning) middle.push_back("Fc = " + hertz(D.StackTuning));
    const std::string right[] = {
        "Lt = " + number(D.Lt, 2) + " mm",     "Lc = " + number(D.Lc, 2) + " mm",
        "As = " + number(D.As, 2) + " mm",     "AMin = " + number(D.AMin, 2) + " mm",
        "AMax = " + number(D.AMax, 2) + " mm",
    };
    for (int i = 0; i < 3; ++i) labels.write({{{SheetMargin, top + i * line}}}, size, left[i]);
    for (std::size_t i = 0; i < middle.size(); ++i)
      labels.write({{{SheetMargin + 62, top + static_cast<double>(i) * line}}}, size, middle[i]);
    for (int i = 0; i < 5; ++i)
      labels.write({{{SheetMargin + 100, top + i * line}}}, size, right[i]);

    if (Template.printedCount() > 1) tileMap(canvas, labels);
    sideView(canvas, labels, scale, scaleText);
    endView(canvas, labels, scale);
    table(labels);
    endSheet(fill(trUtf8("disegno d'insieme in scala %s"), {scaleText}));
  }

  // The template's tiles as they go together over its outline in small,
  // each printed one with its page number, those left out dashed.
  void tileMap(CairoCanvas& c, PlanLabels& labels) {
    constexpr double Left = 146, Top = 18, Width = 54, Height = 26;
    const Tiling& t = Template.Tiles;
    const double width = tileLeft(t.Columns - 1) + TileWidth;
    const double height = tileTop(t.Rows - 1) + TileHeight;
    const double s = std::min(Width / width, Height / height);
    labels.write({{{Left, Top - 2.2}}}, 2.5, trUtf8("fogli della sagoma (pagine)"));
    auto toMap = [&](double u, double w) {
      Point p = templatePoint(D, u, w);
      if (t.Turned) p = {t.Width - p.Y, p.X};
      return Point{Left + p.X * s, Top + p.Y * s};
    };
    const double lt = D.Lt;
    c.line(toMap(0, 0), toMap(lt, 0), Stroke::Thin);
    c.line(toMap(0, 0), toMap(0, widthAt(D, 0)), Stroke::Thin);
    c.line(toMap(lt, 0), toMap(lt, widthAt(D, lt)), Stroke::Thin);
    c.path(lawPath(D, toMap), Stroke::Thin);
    const double number = std::min(2.5, TileHeight * s * 0.4);
    for (int row = 0; row < t.Rows; ++row) {
      for (int column = 0; column < t.Columns; ++column) {
        const Point corner{Left + tileLeft(column) * s, Top + tileTop(row) * s};
        const bool printed = Template.printed(row, column);
        c.rect(corner, TileWidth * s, TileHeight * s, printed ? Stroke::Thin : Stroke::Dashed,
               false);
        if (!printed) continue;
        // On white, over the outline.
        const std::string n = std::to_string(Template.pageOf(row, column));
        const Point at = corner + Point{TileWidth * s / 2, TileHeight * s / 2 + number * 0.36};
        const TextBox box = c.box(at, number, n, Anchor::Middle, false);
        Cairo->cairo_rectangle(Cr, box.X0 - 0.4, box.Y0 - 0.2, box.X1 - box.X0 + 0.8,
                               box.Y1 - box.Y0 + 0.4);
        Cairo->cairo_set_source_rgb(Cr, 1, 1, 1);
        Cairo->cairo_fill(Cr);
        labels.write({{at, Anchor::Middle}}, number, n);
      }
    }
  }

  // Widths from the straight wall, which lies at the bottom.
  void sideView(CairoCanvas& c, PlanLabels& labels, double scale, const std::string& scaleText) {
    constexpr double Top = 50;
    constexpr double Aside = 6;  // the numbers left of the middle, AMin right of it
    labels.write({{{SheetMargin, Top}}}, 3,
                 fill(trUtf8("vista laterale in scala %s: pannelli numerati e larghezza w(x) "
                             "della legge esponenziale (in rosso)"),
                      {scaleText}));
    const double lt = D.Lt / scale, widest = std::max(D.AMax, D.AMin) / scale;
    const double x0 = SheetMargin + 10 + (PlanLength - lt) / 2;
    const double wall = Top + 12 + widest;
    auto at = [&](double u, double w) { return Point{x0 + u / scale, wall - w / scale}; };
    const double middle = x0 + lt / 2;

    // The stack: panel 1 against the outer wall, each next one inside it.
    // A panel's number stands in its band where the band is thick and long
    // enough for it; else beside the duct's second mouth, with a leader.
    struct Leader {
      std::string Text;
      double Y, FromX;
    };
    std::vector<Leader> leaders;
    for (std::size_t i = 0; i < D.Panels.size(); ++i) {
      const Panel& p = D.Panels[i];
      const double outer = stackOutside(D, static_cast<int>(i));
      const Point corner = at(panelStart(D, static_cast<int>(i)), outer);
      const double band = std::min(double(p.Thickness), outer) / scale;
      c.rect(corner, p.Length / scale, band, Stroke::Thin, true);
      const double size = std::min(2.5, band * 0.8);
      const std::string n = std::to_string(i + 1);
      const bool room = size >= 1.8 && p.Length / scale / 2 >= Aside + c.advance(n, size) / 2 + 1;
      const double y = corner.Y + band / 2;
      if (!room ||
          !labels.clear(c.box({middle - Aside, y + size * 0.36}, size, n, Anchor::Middle, false)))
        leaders.push_back({n, y, corner.X + p.Length / scale});
      else
        labels.write({{{middle - Aside, y + size * 0.36}, Anchor::Middle}}, size, n);
    }
    c.line(at(0, 0), at(D.Lt, 0), Stroke::Outline);
    c.line(at(0, D.AMax), at(D.Lt, D.AMax), Stroke::Thin);
    c.line(at(0, 0), at(0, D.AMax), Stroke::Thin);
    c.line(at(D.Lt, 0), at(D.Lt, D.AMax), Stroke::Thin);
    c.path(lawPath(D, at), Stroke::Law);

    constexpr double LeaderSize = 2.2, Pitch = 2.7;
    double next = -1e9;
    for (const Leader& l : leaders) {
      double y = std::max(l.Y, next);
      const double x = x0 + lt + 3;
      while (!labels.clear(
          c.box({x, y + LeaderSize * 0.36}, LeaderSize, l.Text, Anchor::Start, false)))
        y += Pitch;
      c.line({l.FromX, l.Y}, {x0 + lt + 1, l.Y}, Stroke::Thin);
      c.line({x0 + lt + 1, l.Y}, {x - 0.5, y}, Stroke::Thin);
      labels.write({{{x, y + LeaderSize * 0.36}}}, LeaderSize, l.Text);
      next = y + Pitch;
    }

    dimensionLine(c, {x0, wall + 7}, {x0 + lt, wall + 7});
    labels.write({{{middle, wall + 6}, Anchor::Middle}}, DimensionSize, "Lt = " + number(D.Lt, 2));
    const double lf = flareLength(D);
    const Point lc0 = at(lf, D.AMax) + Point{0, -4}, lc1 = at(lf + D.Lc, D.AMax) + Point{0, -4};
    dimensionLine(c, lc0, lc1);
    labels.write({{{middle, lc0.Y - 1}, Anchor::Middle}}, DimensionSize, "Lc = " + number(D.Lc, 2));

    const std::string aMax = "AMax = " + number(D.AMax, 2);
    const Point top{x0 - 4, wall - D.AMax / scale};
    dimensionLine(c, {x0 - 4, wall}, top);
    const bool alongMax = c.advance(aMax, DimensionSize) + 3 < D.AMax / scale;
    if (alongMax)
      labels.write({{{x0 - 5, (wall + top.Y) / 2}, Anchor::Middle, true}}, DimensionSize, aMax);
    else
      labels.write({{{x0 - 5, top.Y - 1.5}, Anchor::Start}}, DimensionSize, aMax);

    const std::string aMin = "AMin = " + number(D.AMin, 2);
    const double xMin = middle + Aside;
    dimensionLine(c, {xMin, wall}, {xMin, wall - D.AMin / scale});
    const Point along{xMin - 1, wall - D.AMin / scale / 2};
    const bool alongMin = c.advance(aMin, DimensionSize) + 3 < D.AMin / scale &&
                          labels.clear(c.box(along, DimensionSize, aMin, Anchor::Middle, true));
    if (alongMin) {
      labels.write({{along, Anchor::Middle, true}}, DimensionSize, aMin);
    } else {
      // Below the straight wall, clear of Lt's label, with a leader.
      const double lt2 = c.advance("Lt = " + number(D.Lt, 2), DimensionSize) / 2;
      const Point below{std::max(xMin + 4, middle + lt2 + 1.5), wall + 3.6};
      c.line({xMin, wall}, {below.X - 0.5, below.Y - 1}, Stroke::Thin);
      labels.write({{below}}, DimensionSize, aMin);
    }
  }

  // The central cross-section: the duct's height As by its width, the
  // panels' thicknesses stacked against the outer wall.
  void endView(CairoCanvas& c, PlanLabels& labels, double scale) {
    constexpr double Left = SheetMargin + 95, Top = 178;
    labels.write({{{Left, Top - 12}}}, 3, trUtf8("sezione centrale (pannelli in sezione)"));
    const double height = D.As / scale, widest = std::max(D.AMax, D.AMin) / scale;
    double outer = widest;
    for (const Panel& p : D.Panels) {
      const double t = std::min(double(p.Thickness) / scale, outer);
      c.rect({Left + outer - t, Top}, t, height, Stroke::Thin, true);
      outer -= t;
    }
    c.rect({Left, Top}, widest, height, Stroke::Outline, false);
    const std::string as = "As = " + number(D.As, 2);
    const double x = Left + widest + 5;
    dimensionLine(c, {x, Top + height}, {x, Top});
    if (c.advance(as, DimensionSize) + 3 < height)
      labels.write({{{x - 1, Top + height / 2}, Anchor::Middle, true}}, DimensionSize, as);
    else
      labels.write({{{x + 1.5, Top + height / 2 + 1}, Anchor::Start},
                    {{x, Top + height + 3.5}, Anchor::End}},
                   DimensionSize, as);
    dimensionLine(c, {Left, Top - 4}, {Left + D.AMax / scale, Top - 4});
    labels.write({{{Left + D.AMax / scale / 2, Top - 5}, Anchor::Middle}}, DimensionSize,
                 "AMax = " + number(D.AMax, 2));
    dimensionLine(c, {Left, Top + height + 6}, {Left + D.AMin / scale, Top + height + 6});
    labels.write({{{std::max(Left + D.AMin / scale / 2, Left), Top + height + 5}, Anchor::Middle},
                  {{Left, Top + height + 9.5}, Anchor::Start}},
                 DimensionSize, "AMin = " + number(D.AMin, 2));
  }

  // The panel table, as the panel window shows it.
  void table(PlanLabels& labels) {
    constexpr double Top = 172, Row = 4.4, Size = 3;
    const double x = SheetMargin;
    CairoCanvas c(Cr);
    labels.write({{{x, Top - 6}}}, 3,
                 fill(trUtf8("Altezza pannelli As = %s mm"), {number(D.As, 0)}));
    labels.write({{{x, Top}}}, Size, trUtf8("pannello"));
    labels.write({{{x + 45, Top}, Anchor::End}}, Size, trUtf8("lunghezza [mm]"));
    // TRANSLATORS: width 16 (the column's heading has 30 mm, the Italian takes 20)
    labels.write({{{x + 75, Top}, Anchor::End}}, Size, trUtf8("spessore [mm]"));
    c.line({x, Top + 1.2}, {x + 76, Top + 1.2}, Stroke::Thin);
    for (std::size_t i = 0; i < D.Panels.size(); ++i) {
      const double y = Top + (static_cast<double>(i) + 1) * Row + 0.6;
      labels.write({{{x + 8, y}, Anchor::End}}, Size, std::to_string(i + 1));
      labels.write({{{x + 45, y}, Anchor::End}}, Size, number(D.Panels[i].Length, 0));
      labels.write({{{x + 75, y}, Anchor::End}}, Size, number(D.Panels[i].Thickness, 1));
    }
  }

  const DuctDrawing& D;
  const ByteSink& Out;
  FullSizePage Template;
  std::vector<FullSizePage> Panels;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  std::exception_ptr Failure;
  int Sheet = 1;
  int Sheets = 0;
};

}  // namespace

bool pdfAvailable() {
  return cairoFunctions() != nullptr;
}

void writePdf(const DuctDrawing& d, const ByteSink& out) {
  // Comes before cairo is looked up, so bad values raise the same error with or without the
  // library, and before sheetCount, which relies on the limits checked here.
  checkDrawable(d);
  // Fetched again for each PDF, because useCairoLibrary frees the table an earlier call may have
  // left here.
  Cairo = cairoFunctions();
  if (Cairo == nullptr) throw Unavailable();
  // The temporary is destroyed at the end of this statement, also when run throws, so context and
  // surface are released either way.
  PdfWriter(d, out).run();
}

}  // namespace drawing
