// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF to print at actual size, through cairo: the plan, the template
// tiled at 1:1, the panels at 1:1; a calibration bar on every sheet.

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <string>

#include "common/numbered_error.hpp"
#include "drawing/cairo_library.hpp"
#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "drawing/figures.hpp"

// fontconfig, under cairo's text, keeps the fonts it has matched for the
// life of the process and frees them never: LeakSanitizer is told so, in
// the sanitized builds alone, so that the rest stays checked. GCC says
// AddressSanitizer is on with __SANITIZE_ADDRESS__, clang (14 at least)
// only through __has_feature, which GCC 12 does not have.
#if defined(__SANITIZE_ADDRESS__)
#define DRAWING_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DRAWING_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(DRAWING_ADDRESS_SANITIZER)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace drawing {

namespace {

// cairo's functions while a PDF is drawn.
const CairoFunctions* Cairo = nullptr;

Point operator+(Point a, Point b) {
  return {a.X + b.X, a.Y + b.Y};
}

constexpr double PointsPerMm = 72 / 25.4;
constexpr const char* Font = "DejaVu Sans";
constexpr std::string_view CalibrationLabel = "100 mm: verificare la scala di stampa";

// The foot of a sheet, from the top of the paper.
constexpr double FootTop = SheetMargin + PrintHeight - FootHeight;  // 272
constexpr double CaptionBaseline = FootTop + 5;
constexpr double BarTop = FootTop + 8;
constexpr double BarLabelBaseline = BarTop + CalibrationThickness;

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

class CairoCanvas final : public Canvas {
 public:
  explicit CairoCanvas(cairo_t* cr) : Cr(cr) {}

  void line(Point a, Point b, Stroke s, std::string_view) override {
    setStroke(Cr, s);
    Cairo->cairo_move_to(Cr, a.X, a.Y);
    Cairo->cairo_line_to(Cr, b.X, b.Y);
    Cairo->cairo_stroke(Cr);
  }
  void polyline(const std::vector<Point>& points, Stroke s, std::string_view) override {
    if (points.empty()) return;
    setStroke(Cr, s);
    Cairo->cairo_move_to(Cr, points.front().X, points.front().Y);
    for (const Point& p : points) Cairo->cairo_line_to(Cr, p.X, p.Y);
    Cairo->cairo_stroke(Cr);
  }
  void rect(Point corner, double width, double height, Stroke s, bool shaded,
            std::string_view) override {
    Cairo->cairo_rectangle(Cr, corner.X, corner.Y, width, height);
    if (shaded) {
      Cairo->cairo_set_source_rgb(Cr, 0.88, 0.88, 0.88);
      Cairo->cairo_fill_preserve(Cr);
    }
    setStroke(Cr, s);
    Cairo->cairo_stroke(Cr);
  }
  void text(Point at, double size, std::string_view text, Anchor anchor, bool upright) override {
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
    if (upright) Cairo->cairo_rotate(Cr, -std::numbers::pi / 2);
    Cairo->cairo_move_to(Cr, shift, 0);
    Cairo->cairo_show_text(Cr, t.c_str());
    Cairo->cairo_restore(Cr);
  }

 private:
  cairo_t* Cr;
};

// A dimension line between a and b (horizontal or vertical) with open
// arrowheads and its text beside the middle.
void dimension(Canvas& c, Point a, Point b, const std::string& label) {
  constexpr double Head = 1.5, Size = 2.8;
  c.line(a, b, Stroke::Thin);
  const bool horizontal = std::abs(b.Y - a.Y) < std::abs(b.X - a.X);
  const double length = horizontal ? std::abs(b.X - a.X) : std::abs(b.Y - a.Y);
  // Arrows point outwards from inside when there is room, else inwards.
  const double sign = length > 3 * Head ? 1 : -1;
  for (const auto& [end, dir] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
    const double k = dir * sign * Head;
    if (horizontal) {
      c.line(end, {end.X + k, end.Y - Head / 2.5}, Stroke::Thin);
      c.line(end, {end.X + k, end.Y + Head / 2.5}, Stroke::Thin);
    } else {
      c.line(end, {end.X - Head / 2.5, end.Y + k}, Stroke::Thin);
      c.line(end, {end.X + Head / 2.5, end.Y + k}, Stroke::Thin);
    }
  }
  const Point mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
  // About what the text takes along the line, with room for the arrows.
  const bool fits = 0.6 * Size * static_cast<double>(label.size()) + 2 * Head < length;
  if (horizontal)
    c.text({mid.X, mid.Y - 1}, Size, label, Anchor::Middle);
  else if (fits)
    c.text({mid.X - 1, mid.Y}, Size, label, Anchor::Middle, true);
  else
    c.text({mid.X + 1.5, mid.Y + Size / 2}, Size, label);
}

class PdfWriter {
 public:
  PdfWriter(const DuctDrawing& d, const ByteSink& out) : D(d), Out(out), Sheets(sheetCount(d)) {
    Surface = Cairo->cairo_pdf_surface_create_for_stream(
        &PdfWriter::write, this, SheetWidth * PointsPerMm, SheetHeight * PointsPerMm);
    Cairo->cairo_pdf_surface_set_metadata(Surface, CAIRO_PDF_METADATA_TITLE,
                                          (d.ProjectName + ": condotto esponenziale").c_str());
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
    plan();
    const Tiling outline = templateTiling(D);
    tiles(
        outline, [this](Canvas& c) { drawTemplate(c, D); },
        "sagoma del condotto in scala 1:1 - " + D.ProjectName);
    const PanelSheets panels = packPanels(D);
    for (const int panel : panels.Tiled) {
      const Tiling t = tilingFor(panelBoxLength(D, panel), panelBoxWidth(D));
      // A label in the middle of every tile along the length.
      std::vector<double> labels;
      const int along = t.Turned ? t.Rows : t.Columns;
      const double step = t.Turned ? TileHeight - Overlap : TileWidth - Overlap;
      const double tile = t.Turned ? TileHeight : TileWidth;
      for (int k = 0; k < along; ++k) labels.push_back(k * step + tile / 2);
      tiles(
          t, [this, panel, labels](Canvas& c) { drawPanel(c, D, panel, labels); },
          "pannello " + std::to_string(panel + 1) + " in scala 1:1 - " + D.ProjectName);
    }
    for (int sheet = 0; sheet < panels.PackedSheets; ++sheet) packedSheet(panels, sheet);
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
  // cairo's output goes to the sink; a failure of the sink (a full disk)
  // is kept to be raised once cairo has let go, never thrown through it.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfWriter*>(closure);
    if (self->Failure) return CAIRO_STATUS_WRITE_ERROR;
    try {
      self->Out(std::string_view(reinterpret_cast<const char*>(data), length));
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      self->Failure = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  void foot(const std::string& caption, const std::string& page) {
    CairoCanvas canvas(Cr);
    Canvas& c = canvas;
    const double left = SheetMargin, right = SheetMargin + PrintWidth;
    c.text({left, CaptionBaseline}, 3, caption);
    c.text({right, CaptionBaseline}, 3,
           "foglio " + std::to_string(Sheet) + "/" + std::to_string(Sheets), Anchor::End);
    // Exactly CalibrationLength: a filled bar, no stroke to widen it; its
    // centimetres below it.
    Cairo->cairo_set_source_rgb(Cr, 0, 0, 0);
    Cairo->cairo_rectangle(Cr, left, BarTop, CalibrationLength, CalibrationThickness);
    Cairo->cairo_fill(Cr);
    for (int k = 0; k <= 10; ++k)
      c.line({left + 10.0 * k, BarTop + CalibrationThickness},
             {left + 10.0 * k, BarTop + CalibrationThickness + 1.5}, Stroke::Thin);
    c.text({left + CalibrationLength + 4, BarLabelBaseline}, 3, CalibrationLabel);
    if (!page.empty()) c.text({right, BarLabelBaseline}, 3.5, page, Anchor::End);
  }

  void endSheet(const std::string& caption, const std::string& page = {}) {
    foot(caption, page);
    Cairo->cairo_show_page(Cr);
    ++Sheet;
  }

  // A full-size figure over the tiles of its tiling, each tile a sheet
  // labelled "pagina i/n", with the strips it shares with its neighbours
  // marked and alignment marks in their middle.
  template <class Figure>
  void tiles(const Tiling& t, Figure figure, const std::string& caption) {
    const double stepX = TileWidth - Overlap, stepY = TileHeight - Overlap;
    for (int row = 0; row < t.Rows; ++row) {
      for (int column = 0; column < t.Columns; ++column) {
        Cairo->cairo_save(Cr);
        Cairo->cairo_rectangle(Cr, SheetMargin, SheetMargin, TileWidth, TileHeight);
        Cairo->cairo_clip(Cr);
        Cairo->cairo_translate(Cr, SheetMargin - column * stepX, SheetMargin - row * stepY);
        CairoCanvas canvas(Cr);
        Canvas& c = canvas;
        alignment(c, t);
        Cairo->cairo_save(Cr);
        if (t.Turned) {
          Cairo->cairo_translate(Cr, t.Width, 0);
          Cairo->cairo_rotate(Cr, std::numbers::pi / 2);
        }
        figure(c);
        Cairo->cairo_restore(Cr);
        Cairo->cairo_restore(Cr);
        const int page = row * t.Columns + column + 1;
        endSheet(caption, t.pages() > 1
                              ? "pagina " + std::to_string(page) + "/" + std::to_string(t.pages())
                              : std::string());
      }
    }
  }

  static void mark(Canvas& c, Point at) {
    constexpr double Radius = 2.5, Arm = 4;
    std::vector<Point> circle;
    for (int k = 0; k <= 36; ++k) {
      const double a = k * std::numbers::pi / 18;
      circle.push_back({at.X + Radius * std::cos(a), at.Y + Radius * std::sin(a)});
    }
    c.polyline(circle, Stroke::Thin);
    c.line({at.X - Arm, at.Y}, {at.X + Arm, at.Y}, Stroke::Thin);
    c.line({at.X, at.Y - Arm}, {at.X, at.Y + Arm}, Stroke::Thin);
  }

  // In the tiling's frame: every shared strip and its marks; the clip of
  // the tile keeps those of its own edges.
  static void alignment(Canvas& c, const Tiling& t) {
    constexpr double Inset = 20;  // the marks from the ends of a strip
    const double stepX = TileWidth - Overlap, stepY = TileHeight - Overlap;
    const double width = t.Columns * stepX + Overlap, height = t.Rows * stepY + Overlap;
    for (int k = 1; k < t.Columns; ++k) {
      const double x = k * stepX;
      c.line({x, 0}, {x, height}, Stroke::Dashed);
      c.line({x + Overlap, 0}, {x + Overlap, height}, Stroke::Dashed);
      for (int row = 0; row < t.Rows; ++row) {
        mark(c, {x + Overlap / 2, row * stepY + Inset});
        mark(c, {x + Overlap / 2, row * stepY + TileHeight - Inset});
      }
    }
    for (int k = 1; k < t.Rows; ++k) {
      const double y = k * stepY;
      c.line({0, y}, {width, y}, Stroke::Dashed);
      c.line({0, y + Overlap}, {width, y + Overlap}, Stroke::Dashed);
      for (int column = 0; column < t.Columns; ++column) {
        mark(c, {column * stepX + Inset, y + Overlap / 2});
        mark(c, {column * stepX + TileWidth - Inset, y + Overlap / 2});
      }
    }
  }

  void packedSheet(const PanelSheets& panels, int sheet) {
    for (const PanelPlace& place : panels.Packed) {
      if (place.Sheet != sheet) continue;
      Cairo->cairo_save(Cr);
      Cairo->cairo_translate(Cr, SheetMargin + place.X, SheetMargin + place.Y);
      if (place.Turned) {
        Cairo->cairo_translate(Cr, panelBoxWidth(D), 0);
        Cairo->cairo_rotate(Cr, std::numbers::pi / 2);
      }
      CairoCanvas canvas(Cr);
      Canvas& c = canvas;
      drawPanel(c, D, place.Panel);
      Cairo->cairo_restore(Cr);
    }
    endSheet("pannelli in scala 1:1 - " + D.ProjectName);
  }

  // The first sheet: the duct from the side at the plan's scale (the
  // stepped stack of panels with the smooth law over it), its central
  // cross-section, the values and the panel table.
  void plan() {
    CairoCanvas canvas(Cr);
    Canvas& c = canvas;
    const double scale = planScale(D);
    const std::string scaleText =
        "1:" + (scale == std::floor(scale) ? std::to_string(static_cast<long>(scale))
                                           : number(static_cast<Real>(scale), 1));
    Cairo->cairo_select_font_face(Cr, Font, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    Cairo->cairo_set_font_size(Cr, 5);
    Cairo->cairo_set_source_rgb(Cr, 0, 0, 0);
    Cairo->cairo_move_to(Cr, SheetMargin, SheetMargin + 6);
    Cairo->cairo_show_text(Cr, "CONDOTTO ESPONENZIALE");

    const double top = SheetMargin + 13, line = 4.6, size = 3.2;
    const std::string left[] = {"Progetto: " + D.ProjectName, "Data: " + D.Date,
                                "Scala del disegno " + scaleText};
    const std::string middle[] = {"Vb = " + number(D.Vb, 2) + " dm\u00b3",
                                  "Fb = " + number(D.Fb, 2) + " Hz",
                                  "Fcal = " + number(D.Fcal, 2) + " Hz"};
    const std::string right[] = {
        "Lt = " + number(D.Lt, 2) + " mm",     "Lc = " + number(D.Lc, 2) + " mm",
        "As = " + number(D.As, 2) + " mm",     "AMin = " + number(D.AMin, 2) + " mm",
        "AMax = " + number(D.AMax, 2) + " mm",
    };
    for (int i = 0; i < 3; ++i) c.text({SheetMargin, top + i * line}, size, left[i]);
    for (int i = 0; i < 3; ++i) c.text({SheetMargin + 75, top + i * line}, size, middle[i]);
    for (int i = 0; i < 5; ++i) c.text({SheetMargin + 130, top + i * line}, size, right[i]);

    sideView(c, scale, scaleText);
    endView(c, scale);
    table(c);
    endSheet("disegno d'insieme in scala " + scaleText + " - " + D.ProjectName);
  }

  // Widths from the straight wall, which lies at the bottom.
  void sideView(Canvas& c, double scale, const std::string& scaleText) {
    constexpr double Top = 48;
    constexpr double Aside = 6;  // the numbers left of the middle, AMin right of it
    c.text({SheetMargin, Top}, 3,
           "vista laterale in scala " + scaleText +
               ": pannelli numerati e larghezza w(x) della legge esponenziale (in rosso)");
    const double lt = D.Lt / scale, widest = std::max(D.AMax, D.AMin) / scale;
    const double x0 = SheetMargin + 10 + (PlanLength - lt) / 2;
    const double wall = Top + 12 + widest;
    auto at = [&](double u, double w) { return Point{x0 + u / scale, wall - w / scale}; };

    // The stack: panel 1 against the outer wall, each next one inside it.
    double outer = D.AMax;
    for (std::size_t i = 0; i < D.Panels.size(); ++i) {
      const Panel& p = D.Panels[i];
      const double start = (double(D.Lt) - p.Length) / 2;
      const Point corner = at(start, outer);
      c.rect(corner, p.Length / scale, p.Thickness / scale, Stroke::Thin, true);
      const double band = p.Thickness / scale;
      const double size = std::min(2.5, band * 0.8);
      if (size >= 1)
        c.text({x0 + lt / 2 - Aside, corner.Y + band / 2 + size * 0.36}, size,
               std::to_string(i + 1), Anchor::Middle);
      outer -= p.Thickness;
    }
    c.line(at(0, 0), at(D.Lt, 0), Stroke::Outline);
    c.line(at(0, D.AMax), at(D.Lt, D.AMax), Stroke::Thin);
    c.line(at(0, 0), at(0, D.AMax), Stroke::Thin);
    c.line(at(D.Lt, 0), at(D.Lt, D.AMax), Stroke::Thin);
    std::vector<Point> law;
    for (const double u : outlineStations(D)) law.push_back(at(u, widthAt(D, u)));
    c.polyline(law, Stroke::Law);

    dimension(c, {x0, wall + 7}, {x0 + lt, wall + 7}, "Lt = " + number(D.Lt, 2));
    const double lf = flareLength(D);
    dimension(c, at(lf, D.AMax) + Point{0, -4}, at(lf + D.Lc, D.AMax) + Point{0, -4},
              "Lc = " + number(D.Lc, 2));
    dimension(c, {x0 - 4, wall}, {x0 - 4, wall - D.AMax / scale}, "AMax = " + number(D.AMax, 2));
    const double middle = x0 + lt / 2 + Aside;
    dimension(c, {middle, wall}, {middle, wall - D.AMin / scale}, "AMin = " + number(D.AMin, 2));
  }

  // The central cross-section: the duct's height As by its width, the
  // panels' thicknesses stacked against the outer wall.
  void endView(Canvas& c, double scale) {
    constexpr double Left = SheetMargin + 95, Top = 178;
    c.text({Left, Top - 12}, 3, "sezione centrale (pannelli in sezione)");
    const double height = D.As / scale, widest = std::max(D.AMax, D.AMin) / scale;
    double outer = widest;
    for (const Panel& p : D.Panels) {
      const double t = p.Thickness / scale;
      c.rect({Left + outer - t, Top}, t, height, Stroke::Thin, true);
      outer -= t;
    }
    c.rect({Left, Top}, widest, height, Stroke::Outline, false);
    dimension(c, {Left + widest + 5, Top + height}, {Left + widest + 5, Top},
              "As = " + number(D.As, 2));
    dimension(c, {Left, Top - 4}, {Left + D.AMax / scale, Top - 4}, "AMax = " + number(D.AMax, 2));
    dimension(c, {Left, Top + height + 6}, {Left + D.AMin / scale, Top + height + 6},
              "AMin = " + number(D.AMin, 2));
  }

  // The panel table, as the panel window shows it.
  void table(Canvas& c) {
    constexpr double Top = 172, Row = 4.4, Size = 3;
    const double x = SheetMargin;
    c.text({x, Top - 6}, 3, "Altezza pannelli As = " + number(D.As, 0) + " mm");
    c.text({x, Top}, Size, "pannello");
    c.text({x + 45, Top}, Size, "lunghezza [mm]", Anchor::End);
    c.text({x + 75, Top}, Size, "spessore [mm]", Anchor::End);
    c.line({x, Top + 1.2}, {x + 76, Top + 1.2}, Stroke::Thin);
    for (std::size_t i = 0; i < D.Panels.size(); ++i) {
      const double y = Top + (static_cast<double>(i) + 1) * Row + 0.6;
      c.text({x + 8, y}, Size, std::to_string(i + 1), Anchor::End);
      c.text({x + 45, y}, Size, number(D.Panels[i].Length, 0), Anchor::End);
      c.text({x + 75, y}, Size, number(D.Panels[i].Thickness, 1), Anchor::End);
    }
  }

  const DuctDrawing& D;
  const ByteSink& Out;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Cr = nullptr;
  std::exception_ptr Failure;
  int Sheet = 1;
  int Sheets;
};

}  // namespace

bool pdfAvailable() {
  return cairoFunctions() != nullptr;
}

void writePdf(const DuctDrawing& d, const ByteSink& out) {
  checkDrawable(d);
  Cairo = cairoFunctions();
  if (Cairo == nullptr) throw Unavailable();
  PdfWriter(d, out).run();
}

}  // namespace drawing
