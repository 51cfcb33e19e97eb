// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/picture.hpp"
#include "common/real.hpp"

// The lines of the result windows of the rectangular section and of the
// multiple ducts: a label and its value through the picture that ends it.
namespace design {

// The picture to print a value with, its line no longer than `room`
// characters. A value too long for its field is written in full after "%",
// and may run on over the window's frame and shadow, which the window
// restores when it closes; what ran further would stay on the screen after
// it. So a line that would be longer than the room shows its value in
// exponent form, "%2.36200E+10", with as many digits as the room leaves:
// the picture is then the whole line as plain text, each character behind
// the "_" that prints it as it is.
inline std::string resultPicture(std::string_view picture, common::Real value, std::size_t room) {
  const std::string line = common::formatPicture(picture, value, common::Underscore::Literal);
  if (line.size() <= room) return std::string(picture);
  const std::string label = line.substr(0, picture.find('#'));
  // "%", a sign, "d.", the digits and "E+nn".
  const std::size_t fixed = label.size() + 1 + (value < 0 ? 1 : 0) + 2 + 4;
  const int digits = room > fixed ? static_cast<int>(room - fixed) : 0;
  char number[64];
  std::snprintf(number, sizeof number, "%%%.*E", digits, static_cast<double>(value));
  std::string plain;
  for (char c : label + number) {
    plain += '_';
    plain += c;
  }
  return plain;
}

}  // namespace design
