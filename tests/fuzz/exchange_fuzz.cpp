// SPDX-License-Identifier: GPL-3.0-or-later
// The exchange reader on arbitrary bytes, followed by the seeding that takes
// its values: never a crash, nothing raised but 62, FromCompanion set exactly
// when the file was read to its end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/numbered_error.hpp"
#include "record/project.hpp"
#include "storage/settings_files.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage::MemorySource source(std::string_view(reinterpret_cast<const char*>(data), size));
  storage::ItemReader items(source, storage::Strings::BareAllowed);
  record::resetProject();
  record::Project = record::ProjectRecord{};
  bool complete = true;
  try {
    storage::readExchange(items);
  } catch (const common::NumberedError& e) {
    check(e.number() == common::Err::InputPastEnd);
    complete = false;
  }
  check(record::Project.FromCompanion == (complete ? 1 : 0));
  check(record::Project.ProjectName.size() <= storage::MaxItemLength);
  record::seedProject();
  check(!record::Project.ProjectName.empty());
  return 0;
}
