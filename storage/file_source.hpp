// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "platform/disk/disk.hpp"
#include "storage/items.hpp"

namespace storage {

// The bytes of a file on the disk, for the item reader. The file is open for
// the life of the source and closed however the reading ends.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::string_view dosPath) : File(dosPath) {}
  int get() override { return File.get(); }

 private:
  platform::disk::InputFile File;
};

}  // namespace storage
