// SPDX-License-Identifier: GPL-3.0-or-later
// A text file read byte by byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_folders.hpp"

namespace platform::disk {

namespace Err = common::Err;
using common::raiseError;

InputFile::InputFile(std::string_view dosPath) {
  host::FolderLookup folders;
  host::Target target = host::locate(folders, dosPath);
  // A directory is no file to read; neither is a device or a pipe, which
  // could block the program or read what is not a file.
  if (!target.Exists) raiseError(Err::FileNotFound);
  const std::string path = host::hostPathOf(target);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) raiseHostError(errno, false);
  struct stat info;
  int number = 0;
  if (::fstat(fd, &info) != 0)
    number = errorNumberFor(errno, false);
  else if (!S_ISREG(info.st_mode))
    number = Err::FileNotFound;
  if (number != 0) {
    ::close(fd);
    raiseError(number);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  Fd = fd;
}

InputFile::~InputFile() {
  if (Fd >= 0) ::close(Fd);
}

int InputFile::get() {
  if (Next == Have) {
    if (AtEnd) return -1;
    ssize_t got;
    do {
      got = ::read(Fd, Buffer, sizeof Buffer);
    } while (got < 0 && errno == EINTR);
    if (got < 0) raiseHostError(errno, false);
    if (got == 0) {
      AtEnd = true;
      return -1;
    }
    Have = static_cast<std::size_t>(got);
    Next = 0;
  }
  return Buffer[Next++];
}

}  // namespace platform::disk
