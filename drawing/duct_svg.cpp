// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG, whose user unit is the millimetre: by default the PDF's sheets
// at 1:1 side by side, the plan apart, so that any program that shows SVG
// prints them as the PDF does; each sheet a group named after its number
// in the PDF, a figure larger than a sheet drawn once and shown through
// each tile's window. Asked for, one drawing for a plotter or a cutter: the
// template whole and, when asked, the panels in rows under it, no row
// longer than the template.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "drawing/figures.hpp"
#include "platform/language.hpp"

namespace drawing {

namespace {

constexpr double Border = 10;   // mm around the whole drawing
constexpr double Between = 10;  // mm between the template and the panels, and between sheets

// A coordinate to the thousandth of a millimetre, far below what a cutter
// follows.
std::string mm(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

std::string escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string idAttribute(std::string_view id) {
  return id.empty() ? std::string() : " id=\"" + std::string(id) + "\"";
}

std::string strokeAttributes(Stroke s) {
  switch (s) {
    case Stroke::Outline:
      return " stroke=\"black\" stroke-width=\"0.3\"";
    case Stroke::Thin:
      return " stroke=\"black\" stroke-width=\"0.15\"";
    case Stroke::Centre:
      return " stroke=\"black\" stroke-width=\"0.2\" stroke-dasharray=\"6 1.5 1 1.5\"";
    case Stroke::Dashed:
      return " stroke=\"black\" stroke-width=\"0.15\" stroke-dasharray=\"2 2\"";
    case Stroke::Law:
      return " stroke=\"#c00000\" stroke-width=\"0.35\"";
  }
  return {};
}

// Elements of a figure placed at an offset on the drawing.
class SvgCanvas final : public Canvas {
 public:
  SvgCanvas(std::string& out, Point origin) : Out(out), Origin(origin) {}

  void line(Point a, Point b, Stroke s, std::string_view id = {}) override {
    Out += "<line" + idAttribute(id) + " x1=\"" + x(a) + "\" y1=\"" + y(a) + "\" x2=\"" + x(b) +
           "\" y2=\"" + y(b) + "\"" + strokeAttributes(s) + "/>\n";
  }
  void polyline(const std::vector<Point>& points, Stroke s, std::string_view id = {}) override {
    Out += "<polyline" + idAttribute(id) + " fill=\"none\"" + strokeAttributes(s) + " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i)
      Out += (i ? " " : "") + x(points[i]) + "," + y(points[i]);
    Out += "\"/>\n";
  }
  void path(const Path& p, Stroke s, std::string_view id = {}) override {
    Out += "<path" + idAttribute(id) + " fill=\"none\"" + strokeAttributes(s) + " d=\"M " +
           x(p.Start) + " " + y(p.Start);
    for (const auto& [c1, c2, end] : p.Segments)
      Out += " C " + x(c1) + " " + y(c1) + " " + x(c2) + " " + y(c2) + " " + x(end) + " " + y(end);
    Out += "\"/>\n";
  }
  void circle(Point centre, double radius, Stroke s) override {
    Out += "<circle cx=\"" + x(centre) + "\" cy=\"" + y(centre) + "\" r=\"" + mm(radius) +
           "\" fill=\"none\"" + strokeAttributes(s) + "/>\n";
  }
  void rect(Point corner, double width, double height, Stroke s, bool shaded,
            std::string_view id = {}) override {
    Out += "<rect" + idAttribute(id) + " x=\"" + x(corner) + "\" y=\"" + y(corner) + "\" width=\"" +
           mm(width) + "\" height=\"" + mm(height) + "\" fill=\"" + (shaded ? "#e0e0e0" : "none") +
           "\"" + strokeAttributes(s) + "/>\n";
  }
  void text(Point at, double size, std::string_view text, Anchor anchor = Anchor::Start,
            bool upright = false) override {
    static constexpr const char* Anchors[] = {"start", "middle", "end"};
    Out += "<text x=\"" + x(at) + "\" y=\"" + y(at) + "\" font-size=\"" + mm(size) +
           "\" text-anchor=\"" + Anchors[static_cast<int>(anchor)] + "\"";
    if (upright) Out += " transform=\"rotate(-90 " + x(at) + " " + y(at) + ")\"";
    Out += ">" + escaped(text) + "</text>\n";
  }

 private:
  std::string x(Point p) const { return mm(Origin.X + p.X); }
  std::string y(Point p) const { return mm(Origin.Y + p.Y); }
  std::string& Out;
  Point Origin;
};

std::string header(double width, double height) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"" +
         mm(width) + "mm\" height=\"" + mm(height) + "mm\" viewBox=\"0 0 " + mm(width) + " " +
         mm(height) + "\" font-family=\"DejaVu Sans, sans-serif\">\n";
}

// A panel at (x, y) of its page, turned as placed.
void placedPanel(std::string& text, const DuctDrawing& d, const PanelPlace& place, Point origin) {
  if (!place.Turned) {
    SvgCanvas c(text, {origin.X + place.X, origin.Y + place.Y});
    drawPanel(c, d, place.Panel);
    return;
  }
  text += "<g transform=\"translate(" + mm(origin.X + place.X + panelBoxWidth(d)) + " " +
          mm(origin.Y + place.Y) + ") rotate(90)\">\n";
  SvgCanvas c(text, {0, 0});
  drawPanel(c, d, place.Panel);
  text += "</g>\n";
}

// The plotter's form: everything once, at its place on one drawing.
std::string wholeDrawing(const DuctDrawing& d) {
  // The panels in rows as long as the template, each where the last left
  // off, a new row when it does not fit.
  double rowLength = templateLength(d);
  for (int i = 0; i < static_cast<int>(d.Panels.size()); ++i)
    rowLength = std::max(rowLength, panelBoxLength(d, i));
  const double panelsTop = Border + templateWidth(d) + Between;
  std::vector<Point> corners;
  double x = 0, y = 0;
  if (d.Options.Panels) {
    for (int i = 0; i < static_cast<int>(d.Panels.size()); ++i) {
      const double length = panelBoxLength(d, i);
      if (x > 0 && x + length > rowLength + 1e-9) {
        x = 0;
        y += panelBoxWidth(d) + PanelGap;
      }
      corners.push_back({Border + x, panelsTop + y});
      x += length + PanelGap;
    }
  }
  const double width = 2 * Border + rowLength;
  const double height =
      corners.empty() ? 2 * Border + templateWidth(d) : panelsTop + y + panelBoxWidth(d) + Border;

  std::string text = header(width, height);
  text += "<title>" +
          escaped(platform::fill(corners.empty()
                                     ? platform::trUtf8("%s: sagoma in scala 1:1 (mm)")
                                     : platform::trUtf8("%s: sagoma e pannelli in scala 1:1 (mm)"),
                                 {d.ProjectName})) +
          "</title>\n";
  text += "<g id=\"sagoma\">\n";
  SvgCanvas outline(text, {Border, Border});
  drawTemplate(outline, d);
  text += "</g>\n";
  if (!corners.empty()) {
    text += "<g id=\"pannelli\">\n";
    for (std::size_t i = 0; i < corners.size(); ++i) {
      SvgCanvas panel(text, corners[i]);
      drawPanel(panel, d, static_cast<int>(i));
    }
    text += "</g>\n";
  }
  text += "</svg>\n";
  return text;
}

// The foot of a sheet as the PDF has it: the caption and the tile's place,
// the calibration bar and the sheet's number.
void foot(std::string& text, const DuctDrawing& d, Point sheet, const std::string& what,
          const std::string& place, int number, int sheets) {
  SvgCanvas c(text, sheet);
  const double left = SheetMargin, right = SheetMargin + PrintWidth;
  const double top = SheetMargin + PrintHeight - FootHeight;
  c.text({left, top + 5}, 3, what + " - " + d.ProjectName);
  if (!place.empty()) c.text({right, top + 5}, 3.5, place, Anchor::End);
  text += "<rect x=\"" + mm(sheet.X + left) + "\" y=\"" + mm(sheet.Y + top + 8) + "\" width=\"" +
          mm(CalibrationLength) + "\" height=\"" + mm(CalibrationThickness) +
          "\" fill=\"black\"/>\n";
  for (int k = 0; k <= 10; ++k)
    c.line({left + 10.0 * k, top + 8 + CalibrationThickness},
           {left + 10.0 * k, top + 8 + CalibrationThickness + 1.5}, Stroke::Thin);
  c.text({left + CalibrationLength + 4, top + 8 + CalibrationThickness}, 3,
         platform::trUtf8("100 mm: verificare la scala di stampa"));
  c.text({right, top + 8 + CalibrationThickness}, 3,
         platform::fill(platform::trUtf8("foglio %s/%s"),
                        {std::to_string(number), std::to_string(sheets)}),
         Anchor::End);
}

// The sheets' form: the PDF's full-size sheets, the plan's apart, side by
// side in their order.
std::string sheetsDrawing(const DuctDrawing& d) {
  std::vector<FullSizePage> pages = {templatePage(d)};
  for (FullSizePage& p : panelPages(d)) pages.push_back(std::move(p));
  int sheets = 1;
  for (const FullSizePage& p : pages) sheets += p.printedCount();
  const double width = (sheets - 1) * SheetWidth + (sheets - 2) * Between;

  std::string text = header(width, SheetHeight);
  text +=
      "<title>" +
      escaped(platform::fill(platform::trUtf8("%s: fogli in scala 1:1 (mm)"), {d.ProjectName})) +
      "</title>\n<defs>\n";
  text += "<clipPath id=\"finestra\"><rect x=\"0\" y=\"0\" width=\"" + mm(TileWidth) +
          "\" height=\"" + mm(TileHeight) + "\"/></clipPath>\n";
  // Each figure over several tiles once, in its tiling's frame.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const FullSizePage& page = pages[i];
    if (i > 0 && page.Tiles.pages() == 1) continue;
    text += "<g id=\"figura-" + std::to_string(i) + "\">\n";
    SvgCanvas c(text, {0, 0});
    drawAlignment(c, page.Tiles);
    if (i == 0) {
      const Tiling& t = page.Tiles;
      if (t.Turned) text += "<g transform=\"translate(" + mm(t.Width) + " 0) rotate(90)\">\n";
      drawTemplate(c, d);
      if (t.Turned) text += "</g>\n";
    } else {
      for (const PanelPlace& place : page.Boxes) placedPanel(text, d, place, {0, 0});
    }
    text += "</g>\n";
  }
  text += "</defs>\n";

  int number = 2;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const FullSizePage& page = pages[i];
    for (int row = 0; row < page.Tiles.Rows; ++row) {
      for (int column = 0; column < page.Tiles.Columns; ++column) {
        if (!page.printed(row, column)) continue;
        const Point sheet{(number - 2) * (SheetWidth + Between), 0};
        text += "<g id=\"foglio-" + std::to_string(number) + "\">\n";
        text += "<rect x=\"" + mm(sheet.X) + "\" y=\"0\" width=\"" + mm(SheetWidth) +
                "\" height=\"" + mm(SheetHeight) + "\" fill=\"none\" stroke=\"#c0c0c0\" " +
                "stroke-width=\"0.2\"/>\n";
        const Point window{sheet.X + SheetMargin, sheet.Y + SheetMargin};
        if (i > 0 && page.Tiles.pages() == 1) {
          for (const PanelPlace& place : page.Boxes) placedPanel(text, d, place, window);
        } else {
          text += "<g transform=\"translate(" + mm(window.X) + " " + mm(window.Y) +
                  ")\" clip-path=\"url(#finestra)\"><use xlink:href=\"#figura-" +
                  std::to_string(i) + "\" x=\"" + mm(-tileLeft(column)) + "\" y=\"" +
                  mm(-tileTop(row)) + "\"/></g>\n";
        }
        foot(text, d, sheet,
             i == 0 ? platform::trUtf8("sagoma del condotto in scala 1:1")
                    : platform::trUtf8("pannelli in scala 1:1"),
             tileLabel(page, row, column), number, sheets);
        text += "</g>\n";
        ++number;
      }
    }
  }
  text += "</svg>\n";
  return text;
}

}  // namespace

void writeSvg(const DuctDrawing& d, const ByteSink& out) {
  checkDrawable(d);
  out(d.Options.WholeSvg ? wholeDrawing(d) : sheetsDrawing(d));
}

}  // namespace drawing
