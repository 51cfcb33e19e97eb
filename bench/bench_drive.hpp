// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drive C: on a directory of its own for a benchmark's run: a temporary
// directory in /tmp, or in the directory an environment variable names (to
// measure another file system); removed at the end.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/disk/disk.hpp"

namespace bench {

class BenchDrive {
 public:
  // The directory is `name`.XXXXXX in $`directoryVariable`, else in /tmp.
  BenchDrive(const char* name, const char* directoryVariable) {
    const char* dir = std::getenv(directoryVariable);
    char pattern[4096];
    std::snprintf(pattern, sizeof pattern, "%s/%s.XXXXXX", dir ? dir : "/tmp", name);
    Root = ::mkdtemp(pattern) ? pattern : "";
    if (Root.empty()) std::abort();
    platform::disk::mount(Root, Root);
  }
  ~BenchDrive() {
    platform::disk::reset();
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
  }
  BenchDrive(const BenchDrive&) = delete;
  BenchDrive& operator=(const BenchDrive&) = delete;

 private:
  std::string Root;
};

}  // namespace bench
