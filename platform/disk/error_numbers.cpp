// SPDX-License-Identifier: GPL-3.0-or-later
// Host failures as the program's error numbers.
#include <cerrno>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "platform/language.hpp"

namespace platform::disk {

namespace Err = common::Err;

void raiseHostError(int hostErrno, bool directory) {
  const int number = errorNumberFor(hostErrno, directory);
  // A name too long for the host says so, where the DOS path itself was
  // short enough.
  if (hostErrno == ENAMETOOLONG) common::raiseErrorBecause(number, N_("percorso troppo lungo"));
  common::raiseError(number);
}

int errorNumberFor(int hostErrno, bool directory) {
  switch (hostErrno) {
    case ENOENT:
      return directory ? Err::PathNotFound : Err::FileNotFound;
    case ENOTDIR:
    case ELOOP:
      return Err::PathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Err::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return Err::WriteProtected;
    case EMFILE:
    case ENFILE:
      return Err::TooManyFiles;
    case ENAMETOOLONG:
    case EISDIR:  // a directory named where a file was wanted
    case EINVAL:  // a name the file system refuses (FAT: "?", ":", ...)
    case EILSEQ:  // a name that is not in the file system's character set
      return Err::BadFileName;
    case ENOMEM:
      return Err::OutOfMemory;
    case ENOMEDIUM:
    case ENXIO:
      return Err::DriveNotReady;
    default:
      return Err::DeviceIo;
  }
}

}  // namespace platform::disk
