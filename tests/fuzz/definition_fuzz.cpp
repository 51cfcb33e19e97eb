// SPDX-License-Identifier: GPL-3.0-or-later
// The two definition readers on arbitrary bytes: never a crash, nothing
// raised but 62, and once a file was read whole and closed, settings the
// title screen can be drawn with.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/numbered_error.hpp"
#include "record/configuration.hpp"
#include "record/project.hpp"
#include "storage/settings_files.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the file: odd the companion's, even the own.
  const bool companion = (data[0] & 1) != 0;
  storage::MemorySource source(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  storage::ItemReader items(source, storage::Strings::BareAllowed);
  record::resetProject();
  record::Project = record::ProjectRecord{};
  const record::Configuration& c = record::Config;
  try {
    if (companion) {
      storage::readWoof30(items);
      check(c.ResultColour == 4);
    } else {
      storage::readCana10(items);
    }
  } catch (const common::NumberedError& e) {
    check(e.number() == common::Err::InputPastEnd);
    return 0;
  }
  storage::closeDefinitions("C:\\PROG\\");
  check(!record::Project.DataDir.empty());
  check(c.TitleFg != c.TitleBg);
  if (c.ColourDisplay == 0) check(c.TitleFg == 7 && c.TitleBg == 0 && c.ResultColour == 8);
  return 0;
}
