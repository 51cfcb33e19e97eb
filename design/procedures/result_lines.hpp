// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/real.hpp"
#include "record/project.hpp"

// The lines of the result windows of the five design procedures as data,
// below the "Progetto :" line: each value with the picture that shows it,
// its short name and whether the procedure found it. The windows print
// these, and the command line writes the same texts, so that a value reads
// the same in both.
namespace design {

using common::Real;

// One value of a window line, or a part of its label.
struct ResultPiece {
  // Code page 437, "_" before a character printed as it is: the program's
  // own text, which lives as long as the program (its literals, and the
  // pictures made of its labels, each made once), or the text in Owned. A
  // batch builds these lines for every design it writes, without copying
  // a picture.
  std::string_view Picture;
  std::optional<Real> Value;  // none: the window shows the label alone
  std::string Name;           // "Fcal", "Lv1"; empty for a row's number inside its label
  bool Result = false;        // found by the procedure, not given to it
  bool ResultColour = false;  // shown in the result colour
  bool NewRow = true;         // starts a window row (else it follows at the cursor)
  // The Italian label the picture starts with (UTF-8, marked for the
  // catalogue): the windows show it in the language in force, at the
  // Italian width. None for a piece without words.
  const char* Label = nullptr;
  // A picture made for its value (a value in exponent form), which Picture
  // shows; shared by the copies of the piece.
  std::shared_ptr<const std::string> Owned;
};
using ResultLines = std::vector<ResultPiece>;

// `picture` as the language in force shows it: the Italian `label` it
// starts with (UTF-8, as the catalogue knows it) in the language's words,
// padded with blanks to the Italian width so that the field keeps its
// column. The picture as it is in Italian, for no label, or where it does
// not start with the label.
std::string localPicture(std::string_view picture, const char* label);

// The text a piece shows in the language in force, code page 437.
std::string pieceText(const ResultPiece& piece);
// The value alone as the piece shows it, without its label and blanks
// ("30.00"); empty when the piece shows none. The same in every language.
std::string shownValue(const ResultPiece& piece);
// The pieces as window rows, one text a row, in the language in force.
std::vector<std::string> rowTexts(const ResultLines& lines);

// "SEZIONI MULTIPLE": Vb, Fcal and the first `rows` sections.
ResultLines fbResultLines(const record::ProjectRecord& p, int rows);
// "LUNGHEZZA SEZIONI" with `rows` section lengths, the second one
// `secondLength` (what the window knows of it).
ResultLines lengthResultLines(const record::ProjectRecord& p, int rows, Real secondLength);
// "CONDOTTO ESPONENZIALE", the first window.
ResultLines exponentialResultLines(const record::ProjectRecord& p);
// The panel window: its heading row and the row of panel i.
ResultLines panelHeading(const record::ProjectRecord& p);
ResultLines panelRow(const record::ProjectRecord& p, int i);
// "SEZIONE RETTANGOLARE".
ResultLines rectangularResultLines(const record::ProjectRecord& p);
// "CONDOTTI MULTIPLI"; without `known` the lines of the values the record
// does not hold for this design (Dm, the areas, the length) show their
// labels alone.
ResultLines multipleResultLines(const record::ProjectRecord& p, bool known);

}  // namespace design
