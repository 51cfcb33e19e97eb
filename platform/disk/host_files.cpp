// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk/host_files.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace platform::host {

Kind kindOf(const std::string& path) {
  struct stat info {};
  // Every failure of stat counts as missing, so a dangling link or a path behind a folder that
  // cannot be searched does too.
  if (::stat(path.c_str(), &info) != 0) return Kind::Missing;
  if (S_ISDIR(info.st_mode)) return Kind::Folder;
  if (S_ISREG(info.st_mode)) return Kind::File;
  return Kind::Other;
}

bool readOnly(const std::string& path) {
  std::string at = path.empty() ? "." : path;
  for (;;) {
    struct statvfs fs {};
    if (::statvfs(at.c_str(), &fs) == 0) return (fs.f_flag & ST_RDONLY) != 0;
    if (at == "." || at == "/") return false;
    const std::size_t slash = at.find_last_of('/');
    // Each pass drops the last name: "a/b" becomes "a", then "."; "/x" becomes "/". So the climb
    // always reaches a stop tested above.
    at = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
  }
}

}  // namespace platform::host
