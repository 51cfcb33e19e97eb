// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/real.hpp"
#include "platform/language.hpp"
#include "record/project.hpp"

// The input forms of the five design procedures as data: each field's label
// (the Italian words, UTF-8, marked for the catalogue: the form shows them in
// the language in force at the Italian width), its short name, the record's value
// it edits and the range the form accepts. The forms on the screen and the
// command line both take their fields from here, so that a value refused by
// one is refused by the other.
namespace design {

using common::Real;

struct FormField {
  std::string_view Label;  // a literal: Label.data() is the catalogue's key
  std::string_view Name;   // the symbol the label ends with: "Vb", "AMax"
  Real record::ProjectRecord::*Value;
  Real Min, Max;
};

using record::ProjectRecord;

// "calcolo Fb...": the volume and the number of sections; each section's
// diameter and length are cells of the section table.
inline constexpr int MostFbSections = 16;
inline constexpr std::array<FormField, 2> FbForm = {{
    {N_("Volume mobile reflex          [dmc] Vb  :"), "Vb", &ProjectRecord::Vb, 0.1f, 1000},
    {N_("Numero totale sezioni del condotto  Ns  :"), "Ns", &ProjectRecord::NsFb, 1,
     MostFbSections},
}};
inline constexpr Real SectionCellMin = 1, SectionCellMax = 500;  // mm, each cell of the table

// "calcolo lunghezza...".
inline constexpr std::array<FormField, 7> LengthForm = {{
    {N_("Volume mobile reflex          [dmc] Vb  :"), "Vb", &ProjectRecord::Vb, 0.1f, 1000},
    {N_("Frequenza di risonanza         [Hz] Fb  :"), "Fb", &ProjectRecord::Fb, 1, 1000},
    {N_("Numero totale sezioni del condotto  Ns  :"), "Ns", &ProjectRecord::NsLen, 1, 2},
    {N_("Lunghezza totale condotto      [mm] Lt  :"), "Lt", &ProjectRecord::Lt, 1, 1000},
    // 110, 125 and 160 mm pipes are common; the section table of
    // "calcolo Fb..." takes 500 mm as well.
    {N_("Diametro minimo                [mm] DMin:"), "DMin", &ProjectRecord::DMin, 1, 500},
    {N_("Diametro massimo               [mm] DMax:"), "DMax", &ProjectRecord::DMax, 1, 500},
    {N_("Errore massimo                  [%] EMax:"), "EMax", &ProjectRecord::EMax, 0.1f, 100},
}};
inline constexpr std::size_t LengthCountField = 2;
// What one round duct does not use: Lt, DMax and EMax. They hold any value
// while the count says one section.
inline constexpr std::array<std::size_t, 3> LengthTwoSectionFields = {3, 5, 6};
// One section is what the count stands for once rounded as the form stores
// it, a half to the even neighbour: 1 from just above 0.5 to just below 1.5.
inline constexpr bool oneLengthSection(Real ns) {
  return ns > 0.5f && ns < 1.5f;
}

// "condotto esponenziale...". The height is the record's As; the form
// calls it Ac.
inline constexpr std::array<FormField, 8> ExponentialForm = {{
    {N_("Volume mobile reflex          [dmc] Vb  :"), "Vb", &ProjectRecord::Vb, 0.1f, 1000},
    {N_("Frequenza di risonanza cassa   [Hz] Fb  :"), "Fb", &ProjectRecord::Fb, 5, 1000},
    {N_("Lunghezza totale condotto      [mm] Lt  :"), "Lt", &ProjectRecord::Lt, 1, 1000},
    {N_("Lunghezza sezione centrale     [mm] Lc  :"), "Lc", &ProjectRecord::Lc, 1, 1000},
    {N_("Altezza del condotto           [mm] Ac  :"), "As", &ProjectRecord::As, 1, 500},
    {N_("Larghezza massima condotto     [mm] AMax:"), "AMax", &ProjectRecord::AMax, 1, 500},
    {N_("Spessore dei pannelli          [mm] SPan:"), "SPan", &ProjectRecord::SPan, 1, 100},
    {N_("Errore massimo                  [%] EMax:"), "EMax", &ProjectRecord::EMax, 0.1f, 100},
}};

// "sezione rettangolare...": a 0 is a value to calculate.
inline constexpr std::array<FormField, 3> RectangularForm = {{
    {N_("Diametro condotto di accordo [mm] Dt :"), "Dt", &ProjectRecord::Dt, 0, 1000},
    {N_("Larghezza sezione condotto   [mm] Ls :"), "Ls", &ProjectRecord::Ls, 0, 1000},
    {N_("Altezza   sezione condotto   [mm] As :"), "As", &ProjectRecord::As, 0, 1000},
}};

// "condotti multipli...".
inline constexpr std::array<FormField, 4> MultipleForm = {{
    {N_("Volume mobile reflex          [dmc] Vb :"), "Vb", &ProjectRecord::Vb, 0.1f, 1000},
    {N_("Frequenza di risonanza         [Hz] Fb :"), "Fb", &ProjectRecord::Fb, 1, 1000},
    {N_("Diametro condotto unico        [mm] Dt :"), "Dt", &ProjectRecord::Dt, 1, 1000},
    {N_("Diametro condotti multipli     [mm] Dm :"), "Dm", &ProjectRecord::Dm, 1, 1000},
}};

}  // namespace design
