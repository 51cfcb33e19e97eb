#include "common/leading_number.hpp"

#include <charconv>
#include <cstddef>
#include <limits>

namespace common {

double leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::size_t start = i;
  bool digits = false;
  bool point = false;
  bool wholePart = false;  // a digit other than 0 before the point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      if (!point && c != '0') wholePart = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  double value = 0.0;
  const auto res =
      std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
  if (res.ec == std::errc::result_out_of_range)
    value = wholePart ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

}  // namespace common
