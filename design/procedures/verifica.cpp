// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/verifica.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/picture.hpp"
#include "design/procedures/procedure_table.hpp"
#include "model/tuning.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"

namespace design {

namespace {

using common::toReal;
using record::ProjectRecord;
using record::ProjectType;

// N_ only marks these literals; shown() looks them up when a line is built, so a change of
// language needs no new constants. Each already has the shape labelOf gives: unit ending at
// character 38, name in four places, colon at 44.
constexpr const char* LabelFd = N_("Accordo del condotto              [Hz] Fd  :");
constexpr const char* LabelSv = N_("Sezione minima del condotto      [cm²] Sv  :");
constexpr const char* LabelVa = N_("Velocità massima dell'aria       [m/s] Va  :");
constexpr const char* LabelVaPct = N_("Velocità rispetto al suono         [%] Va/c:");
constexpr const char* LabelF1 = N_("Prima risonanza del condotto      [Hz] F1  :");
constexpr const char* LabelFc = N_("Accordo del condotto costruito    [Hz] Fc  :");
constexpr const char* LabelEc = N_("Errore del condotto costruito      [%] Ec  :");
constexpr const char* LabelVd = N_("Volume occupato dal condotto     [dmc] Vd  :");
constexpr const char* LabelFn = N_("Accordo se Vb include il condotto [Hz] Fn  :");
constexpr const char* LabelFm = N_("Accordo misurato                  [Hz] Fm  :");
constexpr const char* LabelAMin = N_("Larghezza minima corretta         [mm] AMin:");
constexpr const char* LabelPanels = N_("Numero dei pannelli                    NPan:");
// Three blanks stand where "####.##" has its point and decimals, so a count such as 18 lines up
// with the whole part of the figures around it.
constexpr std::string_view CountPicture = "####   ";

// "Nuova lunghezza sezione N° 2", "Lunghezza corretta sezione N° 2": the
// description with "%s" where the row's number stands.
std::string rowLabel(const char* description, std::size_t row) {
  // The number goes in before labelOf pads, so a row of two digits leaves the unit in its column.
  return labelOf(platform::fill(platform::tr(description), {std::to_string(row)}), "[mm]", "L");
}

// A label of the window as the language in force writes it.
std::string shown(const char* label) {
  return platform::tr(label);
}

// A value as "####.##" shows it, without the blanks in front.
std::string shownNumber(Real value) {
  const std::string text = common::formatPicture("####.##", value);
  // The picture fills unused places with blanks: 3.1 comes as "   3.10" and is returned as "3.10",
  // ready to stand inside a sentence.
  return text.substr(text.find_first_not_of(' '));
}

double circleArea(double d, double pi) {
  return pi * d * d / 4;
}

// The three are set together or not at all; correctionLines relies on this when it tests the
// verdict alone.
struct AirSpeed {
  std::optional<Real> Va, VaPct;
  std::optional<AirVerdict> Verdict;
};
// The air speed the cone drives through the narrowest section (mm2) at the
// tuning, where the cone's excursion is largest for a given output.
AirSpeed airSpeed(double f, std::optional<double> section, const Woofer& w, double pi,
                  const Conditions& air) {
  AirSpeed a;
  // An unknown woofer figure is 0 and would give a speed of 0, which would read as acceptable; a
  // section of 0 would divide by zero. Either way all three values stay empty.
  if (!section || *section <= 0 || w.Dd <= 0 || w.Xmax <= 0) return a;
  const Real sd = toReal(circleArea(w.Dd, pi));
  // Peak speed of a sinusoidal cone movement times its area gives mm3/s; over mm2 that is mm/s,
  // and the 1000 makes it m/s. With Dd 170, Xmax 5, 26.68 Hz and 1963.5 mm2 it comes to about 9.69
  // m/s.
  a.Va = toReal(2 * pi * f * sd * w.Xmax / (1000 * *section));
  a.VaPct = toReal(100 * double(*a.Va) / speedOfSoundIn(air));
  a.Verdict = verdictOf(*a.VaPct);
  return a;
}

// The flags are set apart from the values: they say that a line belongs to the design, so its
// label stays even when Fc or Ec can't be worked out.
void asBuilt(Verifica& v, const ProjectRecord& p, const DuctFigures& d, const Conditions& air) {
  v.Tunes = true;
  v.Wants = d.Wanted.has_value();
  v.Fc = builtTuning(d, p.Vb, air);
  // The error is relative to the wanted tuning, so it needs one above zero as well as a built
  // tuning.
  if (v.Fc && d.Wanted && *d.Wanted > 0) v.Ec = model::tuningErrorPct(*v.Fc, *d.Wanted);
  v.F1 = builtPipeResonance(d, air);
}

void envelope(Verifica& v, const ProjectRecord& p, const DuctFigures& d, const Conditions& air) {
  v.AsBuilt = true;
  // Millimetres cubed to dm3: 300 x 100 x 200 gives 6.00. The product is taken in double before it
  // is narrowed.
  v.Vd = toReal(double(p.Lt) * p.As * p.AMax / 1e6);
  // A gross volume entered as Vb: the duct takes its envelope out of it.
  const double net = double(p.Vb) - *v.Vd;
  // A duct that fills the whole box leaves Fn empty, while AsBuilt still keeps its row.
  if (net > 0) v.Fn = builtTuning(d, net, air);
}

// Each missing stage ends the block early: no measured tuning adds nothing, a measured one without
// a trim adds only Fm, and a trim without a new length adds its sentence but no length row.
void addTrimLines(std::vector<VerificaLine>& lines, const Verifica& v) {
  if (!v.Measured) return;
  lines.push_back({shown(LabelFm), "Fm", v.Measured, VerificaPart::Trim});
  if (!v.Trimmed) return;
  const Trim& t = *v.Trimmed;
  lines.push_back({shownTrimText(t), "trim", std::nullopt, VerificaPart::Trim});
  if (!t.Length) return;
  switch (t.Type) {
    case ProjectType::Exponential:
      lines.push_back({labelOf(shown(N_("Nuova lunghezza sezione centrale")), "[mm]", "Lc"), "Lc",
                       t.Length, VerificaPart::Trim});
      lines.push_back({labelOf(shown(N_("Nuova lunghezza totale condotto")), "[mm]", "Lt"), "Lt",
                       t.Lt, VerificaPart::Trim});
      break;
    case ProjectType::MultipleDucts:
      lines.push_back({labelOf(shown(N_("Nuova lunghezza dei condotti")), "[mm]", "Lv"), "Lv",
                       t.Length, VerificaPart::Trim});
      break;
    // The designs made of sections come here; only they need the row number to say which section
    // changes.
    default:
      lines.push_back({rowLabel(N_("Nuova lunghezza sezione N° %s"), t.Row), "L", t.Length,
                       VerificaPart::Trim});
  }
}

}  // namespace

// A label of the window's shape: the description, the unit ending at its
// 38th character, the short name in four places and the colon.
std::string labelOf(std::string description, std::string_view unit, std::string_view name) {
  constexpr std::size_t UnitEnds = 38, NameWidth = 4;
  // At least one blank always parts description and unit, even if a translation is too long for
  // its field. A description of 31 characters before "[mm]" is padded to 34, so the unit ends at
  // 38. Lengths count bytes, so the text must already be in a one-byte code page.
  description.resize(std::max(description.size() + 1, UnitEnds - unit.size()), ' ');
  std::string label = description + std::string(unit) + " " + std::string(name);
  // resize cuts as well as pads, so the label is 44 bytes with its colon whatever the lengths
  // given.
  label.resize(UnitEnds + 1 + NameWidth, ' ');
  return label + ":";
}

AirVerdict verdictOf(Real pct) {
  // Rounding comes before the comparison: 9.996 becomes 10.00 and is TooNarrow, 9.994 becomes 9.99
  // and stays Hiss. This local hides the function shown() here.
  const Real shown = common::shownValue(pct, 2);
  return shown < HissFrom        ? AirVerdict::Acceptable
         : shown < TooNarrowFrom ? AirVerdict::Hiss
                                 : AirVerdict::TooNarrow;
}

std::string_view verdictText(AirVerdict verdict) {
  switch (verdict) {
    case AirVerdict::Acceptable:
      // \x85 is "à" in code page 437. The blank after it also ends the hex escape, which would
      // otherwise take in a following "a".
      return "velocit\x85 accettabile";
    case AirVerdict::Hiss:
      return "rischio di soffio nel condotto";
    case AirVerdict::TooNarrow:
      return "condotto troppo stretto: soffio e compressione";
  }
  return "";
}

// The literals are UTF-8 here because they are the catalogue's keys; their wording has to be kept
// in step with verdictText.
std::string shownVerdict(AirVerdict verdict) {
  switch (verdict) {
    case AirVerdict::Acceptable:
      return platform::tr("velocità accettabile");
    case AirVerdict::Hiss:
      return platform::tr("rischio di soffio nel condotto");
    case AirVerdict::TooNarrow:
      return platform::tr("condotto troppo stretto: soffio e compressione");
  }
  return "";
}

// Rows are chosen by the flags, not by whether a value exists, so blanks don't move the rows
// below. Only the conditions row, put first when the air is not the design's, shifts them all by
// one.
std::vector<VerificaLine> verificaLines(const Verifica& v) {
  std::vector<VerificaLine> lines;
  if (!designConditions(v.Air))
    lines.push_back({conditionsLine(v.Air), "conditions", std::nullopt, VerificaPart::Conditions});
  lines.push_back({shown(LabelFd), "Fd", v.Fd});
  lines.push_back({shown(LabelSv), "Sv", v.Sv});
  lines.push_back({shown(LabelVa), "Va", v.Va});
  lines.push_back({shown(LabelVaPct), "Va/c", v.VaPct});
  lines.push_back({v.Verdict ? shownVerdict(*v.Verdict) : "", "verdict", std::nullopt});
  lines.push_back({shown(LabelF1), "F1", v.F1});
  if (v.Tunes) lines.push_back({shown(LabelFc), "Fc", v.Fc});
  if (v.Wants) lines.push_back({shown(LabelEc), "Ec", v.Ec});
  if (v.AsBuilt) {
    lines.push_back({shown(LabelVd), "Vd", v.Vd});
    lines.push_back({shown(LabelFn), "Fn", v.Fn});
  }
  addTrimLines(lines, v);
  return lines;
}

// The air is stored before the early return, so even a design without a duct can show its
// conditions. The air speed is taken at the design's own tuning d.F, not at the built one.
Verifica verificaOf(const ProjectRecord& p, const Woofer& woofer, bool computedHere,
                    const Conditions& air, std::optional<Real> measured) {
  Verifica v;
  v.Air = air;
  const Procedure* procedure = procedureOf(p.ProjectType);
  // The rectangular section tunes nothing.
  if (procedure == nullptr || procedure->Duct == nullptr) return v;
  const DuctFigures d = procedure->Duct(p, computedHere);
  v.Fd = d.F;
  // mm2 to cm2: 1963.5 shows as 19.63.
  if (d.Section && *d.Section > 0) v.Sv = toReal(*d.Section / 100);
  const AirSpeed a = airSpeed(d.F, d.Section, woofer, p.Pi, air);
  v.Va = a.Va;
  v.VaPct = a.VaPct;
  v.Verdict = a.Verdict;
  asBuilt(v, p, d, air);
  if (procedure->AsBuilt) envelope(v, p, d, air);
  if (measured) {
    v.Measured = measured;
    v.Trimmed = trimOf(p, computedHere, air, *measured);
  }
  return v;
}

namespace {

// What the trim asks, its words looked up by `words` (Italian, or the
// language in force).
template <class Words>
std::string trimIn(const Trim& t, Words words) {
  // No length means that the cut asked for is more than the section can give, so the sentence
  // names the largest cut instead.
  if (!t.Length)
    return platform::fill(words(N_("sezione troppo corta: al massimo %s mm")),
                          {shownNumber(t.MostCut)});
  // The sign picks the verb and fabs drops it from the figure: -3.1 reads "accorciare di 3.10 mm".
  // The words are looked up with "%s" still in place, since that is the form the catalogue holds.
  return platform::fill(words(t.Change < 0 ? N_("accorciare di %s mm") : N_("allungare di %s mm")),
                        {shownNumber(std::fabs(t.Change))});
}

}  // namespace

std::string trimText(const Trim& t) {
  return trimIn(t, [](const char* italian) { return platform::cp437(italian); });
}

std::string shownTrimText(const Trim& t) {
  return trimIn(t, [](const char* italian) { return platform::tr(italian); });
}

std::string noCorrection() {
  // The opening words come from impossible(), while shownNoCorrection spells out the whole
  // sentence as its key; a change to one needs the other.
  return impossible(": correzione non trovata").Message;
}

std::string shownNoCorrection() {
  return platform::tr("accordo impossibile: correzione non trovata");
}

// Empty means that no correction was found. One that is too narrow is still returned, so the
// caller must ask refused() before applying it.
std::optional<CheckedCorrection> checkCorrection(const ProjectRecord& p, bool computedHere,
                                                 const Woofer& woofer, const Conditions& air) {
  const std::optional<Correction> fix = correctionOf(p, computedHere, air);
  if (!fix) return std::nullopt;
  CheckedCorrection c{*fix, {}, {}, {}};
  // Both tuning and section are the corrected ones, since the record still holds the old duct.
  // Without the woofer's figures the verdict stays empty, and refused() is then false.
  const AirSpeed a = airSpeed(fix->Fc, fix->Section, woofer, p.Pi, air);
  c.Va = a.Va;
  c.VaPct = a.VaPct;
  c.Verdict = a.Verdict;
  return c;
}

std::vector<VerificaLine> correctionLines(const CheckedCorrection& c) {
  const Correction& f = c.Fix;
  std::vector<VerificaLine> lines;
  switch (f.Type) {
    case ProjectType::Exponential:
      lines.push_back({shown(LabelAMin), "AMin", f.AMin});
      // The part is written out, though it is the default, to reach the picture after it.
      lines.push_back(
          {shown(LabelPanels), "NPan", Real(f.Panels), VerificaPart::Figures, CountPicture});
      break;
    case ProjectType::MultipleDucts:
      lines.push_back(
          {labelOf(shown(N_("Lunghezza dei condotti corretta")), "[mm]", "Lv"), "Lv", f.Length});
      break;
    default:
      lines.push_back({rowLabel(N_("Lunghezza corretta sezione N° %s"), f.Row), "L", f.Length});
      lines.push_back({labelOf(shown(N_("Lunghezza totale corretta")), "[mm]", "Lt"), "Lt", f.Lt});
  }
  lines.push_back({shown(LabelFc), "Fc", f.Fc});
  lines.push_back({shown(LabelEc), "Ec", f.Ec});
  if (!c.Verdict) {
    // The words of SpeedNotChecked.
    lines.push_back(
        {shown(N_("velocità non verificata: mancano Dd e Xmax")), "verdict", std::nullopt});
    return lines;
  }
  lines.push_back({shown(LabelVa), "Va", c.Va});
  lines.push_back({shown(LabelVaPct), "Va/c", c.VaPct});
  lines.push_back({shownVerdict(*c.Verdict), "verdict", std::nullopt});
  return lines;
}

std::string refusalText(ProjectType type) {
  // The sentence has no accented letters, so the literal serves in code page 437 without
  // conversion.
  std::string text = "correzione rifiutata: condotto troppo stretto";
  // A longer duct lets its centre open wider for the same tuning.
  if (type == ProjectType::Exponential) text += ", allungare il condotto";
  return text;
}

std::string shownRefusal(ProjectType type) {
  // The catalogue is asked for whole sentences, so the longer one is a key of its own, not the
  // short one with an ending added as in refusalText.
  if (type == ProjectType::Exponential)
    return platform::tr("correzione rifiutata: condotto troppo stretto, allungare il condotto");
  return platform::tr("correzione rifiutata: condotto troppo stretto");
}

}  // namespace design
