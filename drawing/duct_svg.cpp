// SPDX-License-Identifier: GPL-3.0-or-later
// The SVG for programs that cut or plot: the template and the panels at
// full size in one drawing whose user unit is the millimetre.

#include <algorithm>
#include <cstdio>
#include <string>

#include "drawing/duct_drawing.hpp"
#include "drawing/duct_layout.hpp"
#include "drawing/figures.hpp"

namespace drawing {

namespace {

constexpr double Border = 10;        // mm around everything
constexpr double Between = 10;       // mm between the template and the panels
constexpr double ShortestRow = 300;  // mm: the panels' rows, when the duct is shorter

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

  void line(Point a, Point b, Stroke s, std::string_view id) override {
    Out += "<line" + idAttribute(id) + " x1=\"" + x(a) + "\" y1=\"" + y(a) + "\" x2=\"" + x(b) +
           "\" y2=\"" + y(b) + "\"" + strokeAttributes(s) + "/>\n";
  }
  void polyline(const std::vector<Point>& points, Stroke s, std::string_view id) override {
    Out += "<polyline" + idAttribute(id) + " fill=\"none\"" + strokeAttributes(s) + " points=\"";
    for (std::size_t i = 0; i < points.size(); ++i)
      Out += (i ? " " : "") + x(points[i]) + "," + y(points[i]);
    Out += "\"/>\n";
  }
  void rect(Point corner, double width, double height, Stroke s, bool shaded,
            std::string_view id) override {
    Out += "<rect" + idAttribute(id) + " x=\"" + x(corner) + "\" y=\"" + y(corner) + "\" width=\"" +
           mm(width) + "\" height=\"" + mm(height) + "\" fill=\"" + (shaded ? "#e0e0e0" : "none") +
           "\"" + strokeAttributes(s) + "/>\n";
  }
  void text(Point at, double size, std::string_view text, Anchor anchor, bool upright) override {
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

}  // namespace

void writeSvg(const DuctDrawing& d, const ByteSink& out) {
  checkDrawable(d);
  // The panels in rows as wide as the template (or ShortestRow), each
  // where the last left off, a new row when it does not fit.
  const double rowLength = std::max(templateLength(d), ShortestRow);
  const double panelsTop = Border + templateWidth(d) + Between;
  std::vector<Point> corners;
  double x = 0, y = 0, widest = templateLength(d);
  for (int i = 0; i < static_cast<int>(d.Panels.size()); ++i) {
    const double length = panelBoxLength(d, i);
    if (x > 0 && x + length > rowLength) {
      x = 0;
      y += panelBoxWidth(d) + PanelGap;
    }
    corners.push_back({Border + x, panelsTop + y});
    x += length + PanelGap;
    widest = std::max(widest, x - PanelGap);
  }
  const double width = 2 * Border + widest;
  const double height =
      d.Panels.empty() ? 2 * Border + templateWidth(d) : panelsTop + y + panelBoxWidth(d) + Border;

  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + mm(width) +
          "mm\" height=\"" + mm(height) + "mm\" viewBox=\"0 0 " + mm(width) + " " + mm(height) +
          "\" font-family=\"DejaVu Sans, sans-serif\">\n";
  text += "<title>" + escaped(d.ProjectName) + ": sagoma e pannelli in scala 1:1 (mm)</title>\n";
  text += "<g id=\"sagoma\">\n";
  SvgCanvas outline(text, {Border, Border});
  drawTemplate(outline, d);
  text += "</g>\n<g id=\"pannelli\">\n";
  for (int i = 0; i < static_cast<int>(d.Panels.size()); ++i) {
    SvgCanvas panel(text, corners[static_cast<std::size_t>(i)]);
    drawPanel(panel, d, i);
  }
  text += "</g>\n</svg>\n";
  out(text);
}

}  // namespace drawing
