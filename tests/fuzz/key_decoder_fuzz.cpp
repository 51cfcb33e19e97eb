// SPDX-License-Identifier: GPL-3.0-or-later
// The key decoder on arbitrary terminal input, fed in arbitrary pieces: it
// must never crash, never hold on to bytes once the input has gone quiet,
// and never deliver anything but DOS keys (one character other than NUL, or
// NUL and a scan code).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/key_decoder.hpp"

namespace {

void checkKey(const std::string& key) {
  const bool ordinary = key.size() == 1 && key[0] != '\0';
  const bool extended = key.size() == 2 && key[0] == '\0';
  if (!ordinary && !extended) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the locale and how the input is cut into the
  // pieces that single reads of the terminal would return.
  const bool utf8 = (data[0] & 1) != 0;
  const std::size_t piece = 1 + (data[0] >> 1) % 16;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  platform::KeyDecoder decoder(utf8);
  std::size_t keys = 0;
  for (std::size_t at = 0; at < input.size(); at += piece) {
    decoder.feed(input.substr(at, piece));
    for (std::string key = decoder.next(false); !key.empty(); key = decoder.next(false)) {
      checkKey(key);
      ++keys;
    }
  }
  for (std::string key = decoder.next(true); !key.empty(); key = decoder.next(true)) {
    checkKey(key);
    ++keys;
  }
  // Every key takes at least one byte, and nothing waits once input is quiet.
  if (keys > input.size() || decoder.waiting()) std::abort();
  return 0;
}
