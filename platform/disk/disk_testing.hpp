// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/disk/disk.hpp"
#include "tests/support/console/temp_drive.hpp"

namespace platform::disk {

// Real files in a temporary directory that is drive C: for the test.
class DiskTest : public ::testing::Test, protected test_support::TempDrive {
 protected:
  // Matches on the prefix alone, so a test can expect an empty result once no temporary is left in
  // that directory.
  std::vector<std::string> temps(const std::string& relative) const {
    std::vector<std::string> found;
    for (const std::string& name : names(relative))
      if (name.starts_with(".~tp")) found.push_back(name);
    return found;
  }
  mode_t modeOf(const std::string& relative) const {
    struct stat info;
    EXPECT_EQ(::stat(at(relative).c_str(), &info), 0) << relative;
    // The mask drops the file type and the set-id and sticky bits: 0100644 comes back as 0644.
    return info.st_mode & 0777;
  }
  void save(const std::string& dosPath, const std::string& bytes) {
    ReplacementFile file(dosPath);
    file.write(bytes);
    file.commit();
  }

  // Base classes are constructed before members, so the drive is already set up when at() runs
  // here.
  const std::string Root = at();
};

}  // namespace platform::disk
