// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_design.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "design/exponential_duct_search.hpp"
#include "design/fb_duct_search.hpp"
#include "design/length_duct_search.hpp"
#include "design/multiple_ducts_search.hpp"
#include "design/rectangular_section_search.hpp"
#include "model/tuning.hpp"

namespace tunedport {

namespace {

using record::ProjectRecord;

// Runs the design procedure of a given kind on a project record and reports whether it was made.
// One helper per kind reads its inputs from the record, calls the searches and writes the results
// back into the same record. Failures take two ways: values the form would refuse are thrown as
// ValueError, while a tuning that cannot be reached, or an arithmetic error, is returned as an
// outcome with its reason. The record is marked computed only at the end, and only for a design
// that was made.
constexpr std::string_view Impossible = "accordo impossibile";
constexpr std::string_view WrongData = "Dati immessi errati !";

// The reason is appended as it stands, so it brings its own separator: ": condotto troppo corto"
// gives "accordo impossibile: condotto troppo corto".
DesignOutcome impossible(std::string_view reason) {
  return {false, std::string(Impossible) + std::string(reason)};
}

DesignOutcome fbDuct(ProjectRecord& p) {
  const int rows = common::roundCount(p.NsFb);
  // Checked before the tuning is computed, so an empty section among the rows in use is refused
  // and Fcal keeps its old value.
  if (design::firstEmptySection(rows, p.SecD, p.SecL) != 0)
    throw ValueError(std::string(WrongData));
  p.Fcal = model::chainTuning(p.Vb, p.NsFb, p.SecD, p.SecL, p.SecF);
  return {};
}

// Stores a two-section duct, DMin as the diameter of section 1 and DMax as that of section 2, with
// the matching lengths and tuning.
void keepDuct(ProjectRecord& p, Real l1, Real l2, Real fcal) {
  p.SecD[1] = p.DMin;
  p.SecD[2] = p.DMax;
  p.SecL[1] = l1;
  p.SecL[2] = l2;
  p.Fcal = fcal;
}

DesignOutcome lengthDuct(ProjectRecord& p) {
  const design::LengthInput in = {p.Vb, p.Fb, p.Lt, p.DMin, p.DMax, p.EMax};
  // A single section needs neither the feasibility check nor the search, and cannot end as
  // impossible here.
  if (p.NsLen == 1) {
    const design::SingleLength s = design::singleSectionLength(in);
    p.SecL[1] = s.L1;
    p.Fcal = s.Fcal;
    p.Ecal = s.Ecal;
    return {};
  }
  const design::Feasibility f = design::checkFeasibility(in);
  // Stored before the verdict is looked at, so a duct too short or too long still leaves the
  // lengths and tuning of the check in the record.
  keepDuct(p, f.L1, f.L2, f.Fcal);
  if (f.Check == design::LengthCheck::TooShort) return impossible(": condotto troppo corto");
  if (f.Check == design::LengthCheck::TooLong) return impossible(": condotto troppo lungo");
  const design::LengthResult r = design::searchLength(in);
  // Replaces the values of the check with the search's last try, even when the search did not
  // reach the allowed error; the outcome alone tells the two cases apart.
  keepDuct(p, r.Last.L1, r.Last.L2, r.Last.Fcal);
  p.Ecal = r.Last.Ecal;
  if (r.Status != design::LengthStatus::Found)
    return impossible(": errore massimo non raggiungibile");
  return {};
}

DesignOutcome exponentialDuct(ProjectRecord& p) {
  // Tested ahead of the search: Lt less Lc must leave enough length for the flares, else the
  // values are refused rather than called impossible.
  if (!design::flaresLongEnough(p.Lt, p.Lc))
    throw ValueError("Dati immessi errati: Lt - Lc minore di 2 mm");
  const design::ExponentialOutcome out = design::designExponential(p);
  if (out.End != design::ExponentialEnd::Tuned)
    return impossible(design::impossibleReason(out.End));
  return {};
}

DesignOutcome rectangularSection(ProjectRecord& p) {
  // Gives no value when the section cannot be completed from Dt, Ls and As; the record is then
  // left untouched.
  const std::optional<design::SectionValues> s = design::completeSection(p.Dt, p.Ls, p.As, p.Pi);
  if (!s) throw ValueError(std::string(WrongData));
  // The three inputs are written back along with St, so a caller that wants them as entered must
  // copy them before the design.
  p.Dt = s->Dt;
  p.Ls = s->Ls;
  p.As = s->As;
  p.St = s->St;
  return {};
}

DesignOutcome multipleDucts(ProjectRecord& p) {
  const design::MultipleDuctsValues m = design::multipleDuctsOf(p.Vb, p.Fb, p.Dt, p.Dm, p.Pi);
  p.Nc = m.Nc;
  p.StMulti = m.StMulti;
  p.Sc = m.Sc;
  p.Sr = m.Sr;
  p.De = m.De;
  p.Lv = m.Lv;
  return {};
}

}  // namespace

// Catches only numbered errors, turning error 11, say, into the reason "errore di calcolo 11". A
// ValueError from a helper goes through to the caller, which must handle it. After a failure the
// record may hold partial results.
DesignOutcome runDesign(DesignKind kind, ProjectRecord& p) {
  DesignOutcome outcome;
  try {
    switch (kind) {
      case DesignKind::Fb:
        outcome = fbDuct(p);
        break;
      case DesignKind::Length:
        outcome = lengthDuct(p);
        break;
      case DesignKind::Exponential:
        outcome = exponentialDuct(p);
        break;
      case DesignKind::Rectangular:
        outcome = rectangularSection(p);
        break;
      case DesignKind::Multiple:
        outcome = multipleDucts(p);
        break;
    }
  } catch (const common::NumberedError& error) {
    // An arithmetic failure ends the procedure on the screen with no word
    // of its own: here it is named.
    return {false, "errore di calcolo " + std::to_string(error.number())};
  }
  if (outcome.Made) record::markComputed(p, projectTypeOf(kind));
  return outcome;
}

}  // namespace tunedport
