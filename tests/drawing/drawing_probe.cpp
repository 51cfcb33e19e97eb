// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings of one flared duct, designed as "condotto esponenziale..."
// designs it, written as the D key writes them, for the tests that read
// them back:
//
//   drawing_probe [--panels] [--whole] [--correct] DIR Vb Fb Lt Lc As AMax SPan EMax [DATE]
//
// writes DEFAULT.PDF, DEFAULT.SVG and DEFAULT.CSV in the host folder DIR
// (drive C: for the run), with the panels at 1:1 (--panels), the SVG as one
// drawing (--whole), the stack corrected first (--correct), and prints, as JSON on one line, the
// values the drawings were made of: the record's as they are (to nine digits) and the panel table
// as its window's pictures show it. Exit status 0; 2 when the design does not tune, 3 on a numbered
// error (its number printed), 64 for a command line it does not take.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "common/numbered_error.hpp"
#include "common/picture.hpp"
#include "design/procedures/as_built.hpp"
#include "design/procedures/duct_drawings.hpp"
#include "design/procedures/exponential_duct.hpp"
#include "design/procedures/verifica.hpp"
#include "platform/disk/disk.hpp"
#include "record/project.hpp"

namespace {

using record::Project;

std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

int main(int argc, char** argv) {
  drawing::DrawingOptions options;
  bool correct = false;
  for (; argc > 1 && argv[1][0] == '-' && argv[1][1] == '-'; --argc, ++argv) {
    const std::string flag = argv[1];
    if (flag == "--panels")
      options.Panels = true;
    else if (flag == "--whole")
      options.WholeSvg = true;
    else if (flag == "--correct")
      correct = true;
    else
      argc = 0;
  }
  if (argc != 10 && argc != 11) {
    std::fprintf(stderr,
                 "usage: drawing_probe [--panels] [--whole] [--correct] DIR Vb Fb Lt Lc As AMax "
                 "SPan EMax [DATE]\n");
    return 64;
  }
  record::resetProject();
  record::seedProject();
  record::ProjectRecord& p = Project;
  common::Real* values[] = {&p.Vb, &p.Fb, &p.Lt, &p.Lc, &p.As, &p.AMax, &p.SPan, &p.EMax};
  for (int i = 0; i < 8; ++i) *values[i] = std::strtof(argv[i + 2], nullptr);
  design::DrawingDate.Fixed = argc == 11 ? argv[10] : "25/12/2026";
  platform::disk::mount(argv[1], argv[1]);
  try {
    if (design::designExponential(p).End != design::ExponentialEnd::Tuned) return 2;
    record::markComputed(p, record::ProjectType::Exponential);
    if (correct) {
      const std::optional<design::Correction> c = design::correctionOf(p, true, {});
      if (!c) return 2;
      design::applyCorrection(p, *c);
    }
    design::writeDuctDrawings(p, "C:\\", design::drawingNames(""), options);
  } catch (const common::NumberedError& e) {
    std::printf("error %d\n", e.number());
    return 3;
  }
  std::printf(
      "{\"Vb\": %.9g, \"Fb\": %.9g, \"Fcal\": %.9g, \"Lt\": %.9g, \"Lc\": %.9g, "
      "\"As\": %.9g, \"AMin\": %.9g, \"AMax\": %.9g, \"law\": %.9g, \"stack\": %.9g, "
      "\"panels\": [",
      double(p.Vb), double(p.Fb), double(p.Fcal), double(p.Lt), double(p.Lc), double(p.As),
      double(p.AMin), double(p.AMax), double(design::lawTuning(p).value_or(0)),
      double(design::stackTuning(p).value_or(0)));
  for (int i = 1; i <= p.NPan; ++i) {
    const auto k = static_cast<std::size_t>(i);
    std::printf("%s[\"%s\", \"%s\"]", i > 1 ? ", " : "",
                trimmed(common::formatPicture("####", p.PanL[k])).c_str(),
                trimmed(common::formatPicture("####.#", p.PanS[k])).c_str());
  }
  std::printf("]}\n");
  return 0;
}
