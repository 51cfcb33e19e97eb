// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a host path names, for the command line's messages: it speaks the
// host's paths, where the screens speak DOS ones.
namespace platform::host {

enum class Kind { Missing, File, Folder, Other };

// What the path names, its links followed.
Kind kindOf(const std::string& path);
// Whether the file system the path is on (or would be created on: that of
// the nearest folder above it that exists) is mounted read-only.
bool readOnly(const std::string& path);

}  // namespace platform::host
