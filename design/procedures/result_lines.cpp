// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/procedures/result_lines.hpp"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "common/picture.hpp"
#include "design/procedures/rectangular_section_text.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"

namespace design {

namespace {

using record::ProjectRecord;

// Where the lines start in their windows and how far they may run: up to
// the shadow column of the rectangular section's and the multiple ducts'
// windows (51 wide), and the length of a section from column 47 of the
// window of the lengths (57 wide).
constexpr std::size_t SectionLineRoom = 51 - 2 + 1;
constexpr std::size_t LengthRoom = 57 - 47 + 1;

// A picture's characters as printed: "_" shows the character behind it.
std::string literalText(std::string_view picture) {
  std::string text;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '_' && i + 1 < picture.size()) ++i;
    text += picture[i];
  }
  return text;
}

// The literal text before and after a picture's field; none for an
// all-literal picture, whose whole text is then the value's line.
struct Around {
  std::string Before, After;
};
std::optional<Around> aroundField(std::string_view picture) {
  // The field: the first "#" not behind a "_", with a "." just before it.
  std::size_t first = std::string_view::npos, last = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] == '_') {
      ++i;
      continue;
    }
    if (picture[i] != '#') continue;
    if (first == std::string_view::npos) first = i;
    last = i;
  }
  if (first == std::string_view::npos) return std::nullopt;
  if (first > 0 && picture[first - 1] == '.' && (first < 2 || picture[first - 2] != '_')) --first;
  return Around{literalText(picture.substr(0, first)), literalText(picture.substr(last + 1))};
}

std::string trimmed(std::string_view text) {
  const std::size_t from = text.find_first_not_of(' ');
  if (from == std::string_view::npos) return "";
  return std::string(text.substr(from, text.find_last_not_of(' ') - from + 1));
}

// The picture of a label and the field after it, made once for the pair:
// the labels and the fields are the program's own literals, and a batch
// builds the lines of every design it writes. The text lives as long as
// the program.
std::string_view labelled(const char* label, std::string_view field) {
  static std::map<std::tuple<const char*, const char*, std::size_t>, std::string> made;
  const auto [at, added] = made.try_emplace({label, field.data(), field.size()});
  if (added) at->second = platform::cp437(label) + std::string(field);
  return at->second;
}

// Pieces of the program's own pictures (see ResultPiece::Picture).
ResultPiece input(const char* label, std::string_view field, Real value, std::string name) {
  return {labelled(label, field), value, std::move(name), false, false, true, label, nullptr};
}
ResultPiece input(std::string_view picture, Real value, std::string name) {
  return {picture, value, std::move(name), false, false, true, nullptr, nullptr};
}
ResultPiece found(std::string_view picture, Real value, std::string name, bool resultColour) {
  return {picture, value, std::move(name), true, resultColour, true, nullptr, nullptr};
}
ResultPiece found(const char* label, std::string_view field, Real value, std::string name,
                  bool resultColour) {
  return {labelled(label, field), value, std::move(name), true, resultColour, true, label, nullptr};
}
// A window line whose value may be too wide for its window: its exponent
// form then, in a picture of its own.
ResultPiece fitted(ResultPiece piece, std::size_t room) {
  std::string picture = resultPicture(piece.Picture, *piece.Value, room);
  if (picture != piece.Picture) {
    piece.Owned = std::make_shared<const std::string>(std::move(picture));
    piece.Picture = *piece.Owned;
  }
  return piece;
}

// The text of a picture and its value, or of its label alone.
std::string textOf(std::string_view picture, const std::optional<Real>& value) {
  if (!value) return literalText(picture.substr(0, picture.find('#')));
  return common::formatPicture(picture, *value, common::Underscore::Literal);
}

}  // namespace

std::string localPicture(std::string_view picture, const char* label) {
  if (label == nullptr) return std::string(picture);
  const std::string italian = platform::cp437(label);
  if (platform::tr(label) == italian) return std::string(picture);
  // The label as the picture spells it: each character as it is, or
  // behind the "_" that prints it as it is.
  std::size_t at = 0;
  for (const char c : italian) {
    if (at + 1 < picture.size() && picture[at] == '_' && picture[at + 1] == c)
      at += 2;
    else if (at < picture.size() && picture[at] == c && c != '_')
      ++at;
    else
      return std::string(picture);
  }
  // Every character of the translation printed as it is: a "." or a "#" of
  // its words is no part of the field.
  std::string local;
  for (const char c : platform::trFixed(label)) {
    local += '_';
    local += c;
  }
  return local + std::string(picture.substr(at));
}

std::string pieceText(const ResultPiece& piece) {
  return textOf(localPicture(piece.Picture, piece.Label), piece.Value);
}

std::string shownValue(const ResultPiece& piece) {
  if (!piece.Value) return "";
  // A field of digits, points and commas alone prints its value as the
  // whole line does: only the field is formatted.
  const std::string_view picture = piece.Picture;
  const std::size_t last = picture.find_last_of('#');
  std::size_t first = last;
  while (first != std::string_view::npos && first > 0 &&
         std::string_view("#.,").find(picture[first - 1]) != std::string_view::npos)
    --first;
  // ...and the label before it holds no other field and no "_".
  if (last != std::string_view::npos && picture.find('_') == std::string_view::npos &&
      picture.substr(0, first).find('#') == std::string_view::npos) {
    std::string text;
    common::appendPicture(text, picture.substr(first, last + 1 - first), *piece.Value,
                          common::Underscore::Literal);
    text.erase(text.find_last_not_of(' ') + 1);
    text.erase(0, text.find_first_not_of(' '));
    return text;
  }
  const std::string text = textOf(piece.Picture, piece.Value);
  const std::optional<Around> around = aroundField(piece.Picture);
  if (!around) {
    // A line in exponent form is all literal: its value follows the label
    // of the picture it stands for, after the ":".
    const std::size_t colon = text.rfind(':');
    return trimmed(colon == std::string::npos ? text : text.substr(colon + 1));
  }
  std::string_view value = text;
  if (value.starts_with(around->Before)) value.remove_prefix(around->Before.size());
  if (value.ends_with(around->After)) value.remove_suffix(around->After.size());
  return trimmed(value);
}

std::vector<std::string> rowTexts(const ResultLines& lines) {
  std::vector<std::string> rows;
  for (const ResultPiece& piece : lines) {
    if (piece.NewRow || rows.empty())
      rows.push_back(pieceText(piece));
    else
      rows.back() += pieceText(piece);
  }
  return rows;
}

ResultLines fbResultLines(const ProjectRecord& p, int rows) {
  ResultLines lines = {
      input(N_("Volume mobile reflex                [dmc] Vb  :"), "####.##", p.Vb, "Vb"),
      found(N_("Frequenza di accordo reflex          [Hz] Fcal:"), "####.##", p.Fcal, "Fcal", true),
  };
  for (int i = 1; i <= rows; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string n = std::to_string(i);
    lines.push_back(input(N_("Sezione N° "), "##", static_cast<Real>(i), ""));
    lines.push_back(input(N_(" diametro/lunghezza (Dt/Lt) [mm] :"), "####.##", p.SecD[k], "D" + n));
    lines.push_back(input("/####.##", p.SecL[k], "L" + n));
    lines[lines.size() - 2].NewRow = lines.back().NewRow = false;
  }
  return lines;
}

ResultLines lengthResultLines(const ProjectRecord& p, int rows, Real secondLength) {
  ResultLines lines = {
      input(N_("Volume mobile reflex            [dmc] Vb    :"), "####.##", p.Vb, "Vb"),
      input(N_("Frequenza di risonanza cassa     [Hz] Fb    :"), "####.##", p.Fb, "Fb"),
      found(N_("Frequenza di risonanza calcolata [Hz] Fcal  :"), "####.##", p.Fcal, "Fcal", true),
      input(N_("Numero totale sezioni condotto        Ns    :"), "####   ", p.NsLen, "Ns"),
      input(N_("Lunghezza totale condotto        [mm] Lt    :"), "####.##", p.Lt, "Lt"),
      input(N_("Diametro minimo                  [mm] DMin  :"), "####.##", p.DMin, "DMin"),
      input(N_("Diametro massimo                 [mm] DMax  :"), "####.##", p.DMax, "DMax"),
  };
  for (int i = 1; i <= rows; ++i) {
    const auto n = static_cast<Real>(i);
    const Real length = i == 1 ? p.SecL[1] : secondLength;
    lines.push_back(input(N_("Lunghezza tratto N° "), "##", n, ""));
    ResultPiece number = input("           [mm] Lv(##):", n, "");
    number.NewRow = false;
    lines.push_back(number);
    // One duct's closed form can ask for kilometres.
    ResultPiece value =
        fitted(found("####.##", length, "Lv" + std::to_string(i), true), LengthRoom);
    value.NewRow = false;
    lines.push_back(value);
  }
  lines.push_back(
      found(N_("Errore massimo                    [%] EMax  :"), "####.##", p.Ecal, "Ecal", false));
  return lines;
}

ResultLines exponentialResultLines(const ProjectRecord& p) {
  return {
      input(N_("Volume mobile reflex            [dmc] Vb  :"), "####.##", p.Vb, "Vb"),
      input(N_("Frequenza di risonanza cassa     [Hz] Fb  :"), "####.##", p.Fb, "Fb"),
      found(N_("Frequenza di risonanza calcolata [Hz] Fcal:"), "####.##", p.Fcal, "Fcal", true),
      input(N_("Lunghezza totale condotto        [mm] Lt  :"), "####.##", p.Lt, "Lt"),
      input(N_("Lunghezza sezione centrale       [mm] Lc  :"), "####.##", p.Lc, "Lc"),
      input(N_("Altezza del condotto             [mm] AS  :"), "####.##", p.As, "As"),
      found(N_("Larghezza minima  del condotto   [mm] AMin:"), "####.##", p.AMin, "AMin", true),
      input(N_("Larghezza massima del condotto   [mm] AMax:"), "####.##", p.AMax, "AMax"),
      found(N_("Sezione   minima  del condotto  [cm²] SMin:"), "####.##",
            common::toReal(double(p.As) * p.AMin / 100), "SMin", false),
      found(N_("Sezione   massima del condotto  [cm²] SMax:"), "####.##",
            common::toReal(double(p.As) * p.AMax / 100), "SMax", false),
      found(N_("Errore massimo                    [%] EMax:"), "####.##", p.Ecal, "Ecal", false),
  };
}

ResultLines panelHeading(const ProjectRecord& p) {
  // The column heads follow the height: a piece of words alone.
  ResultPiece heads = {"    Lung_. Spess_.",   std::nullopt, "", false, false, false,
                       N_("    Lung. Spess."), nullptr};
  return {input(N_("Altezza pannelli [mm]:"), "####", p.As, "As"), std::move(heads)};
}

ResultLines panelRow(const ProjectRecord& p, int i) {
  const auto k = static_cast<std::size_t>(i);
  ResultLines row = {
      input(N_("Pannello  n"), "_.##         [mm] :", static_cast<Real>(i), ""),
      found("####  ", p.PanL[k], "Length", true),
      found("####.#", p.PanS[k], "Thickness", true),
  };
  row[1].NewRow = row[2].NewRow = false;
  return row;
}

ResultLines rectangularResultLines(const ProjectRecord& p) {
  auto line = [](const char* label, Real value, std::string name, bool colour) {
    return fitted(found(label, "######.##", value, std::move(name), colour), SectionLineRoom);
  };
  return {
      line(N_("Diametro condotto            [mm] Dt :"), p.Dt, "Dt", false),
      line(N_("Larghezza sezione condotto   [mm] Ls :"), p.Ls, "Ls", true),
      line(N_("Altezza   sezione condotto   [mm] As :"), p.As, "As", true),
      line(N_("Area della sezione          [cm²] St :"), p.St / 100, "St", false),
  };
}

ResultLines multipleResultLines(const ProjectRecord& p, bool known) {
  auto line = [known](const char* label, Real value, std::string name, bool result,
                      bool always = false) {
    ResultPiece piece = {
        labelled(label, "######.##"), value, std::move(name), result, result, true, label, nullptr};
    if (!known && !always) {
      piece.Value.reset();
      return piece;
    }
    return fitted(std::move(piece), SectionLineRoom);
  };
  return {
      line(N_("Volume mobile reflex        [dmc] Vb :"), p.Vb, "Vb", false, true),
      line(N_("Frequenza di risonanza       [Hz] Fb :"), p.Fb, "Fb", false, true),
      line(N_("Diametro condotto unico      [mm] Dt :"), p.Dt, "Dt", false, true),
      line(N_("Diametro condotti multipli   [mm] Dm :"), p.Dm, "Dm", false),
      line(N_("Numero totale condotti            Nc :"), p.Nc, "Nc", true, true),
      line(N_("Area condotto originale     [cm²] St :"), p.StMulti / 100, "St", true),
      line(N_("Area totale risultante      [cm²] Sr :"), p.Sr / 100, "Sr", true),
      line(N_("Area di un condotto         [cm²] Sc :"), p.Sc / 100, "Sc", true),
      line(N_("Lunghezza dei condotti       [mm] Lv :"), p.Lv, "Lv", true),
  };
}

}  // namespace design
