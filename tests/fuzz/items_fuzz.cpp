// SPDX-License-Identifier: GPL-3.0-or-later
// The item reader on arbitrary bytes, asked for arbitrary kinds of item: it
// must never crash, never raise anything but 62, never return an item longer
// than the longest it takes, and every real it returns must come back from
// the writer's text to its seven digits, and every string from a written
// line unchanged.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "storage/items.hpp"

namespace {

using storage::ItemReader;
using storage::MemorySource;
using storage::Strings;

void check(bool condition) {
  if (!condition) std::abort();
}

storage::Real readBack(const std::string& text) {
  MemorySource source(text);
  ItemReader reader(source, Strings::QuotedOnly);
  return reader.readReal();
}

void checkReal(storage::Real value) {
  const std::string text = storage::realText(value);
  char scientific[32];
  const auto done = std::to_chars(scientific, scientific + sizeof scientific, value,
                                  std::chars_format::scientific, 6);
  storage::Real nearest = 0;
  std::from_chars(scientific, done.ptr, nearest);
  const storage::Real back = readBack(text);
  check(back == nearest);
  check(storage::realText(back) == text);
}

void checkString(const std::string& item) {
  check(item.size() <= storage::MaxItemLength);
  storage::StringSink sink;
  storage::LineWriter writer(sink);
  try {
    writer.add(item);
  } catch (const common::NumberedError& e) {
    check(e.number() == common::Err::BadFileName);
    check(item.find_first_of("\"\r\n\x1A") != std::string::npos);
    return;
  }
  writer.endLine();
  MemorySource source(sink.Text);
  ItemReader reader(source, Strings::QuotedOnly);
  check(reader.readString() == item);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses whether bare strings are allowed and a cycle of
  // three kinds of item to ask for.
  const unsigned control = data[0];
  const Strings mode = (control & 1) != 0 ? Strings::BareAllowed : Strings::QuotedOnly;
  MemorySource source(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  ItemReader reader(source, mode);
  std::size_t items = 0;
  try {
    for (;; ++items) {
      // Every item takes at least one byte: the reader must reach the end.
      check(items <= size);
      switch ((control >> (1 + 2 * (items % 3))) & 3) {
        case 1:
          checkReal(reader.readReal());
          break;
        case 2:
          reader.readInteger();
          break;
        default:
          checkString(reader.readString());
          break;
      }
    }
  } catch (const common::NumberedError& e) {
    check(e.number() == common::Err::InputPastEnd);
  }
  return 0;
}
