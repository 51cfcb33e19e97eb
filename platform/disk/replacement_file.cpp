// SPDX-License-Identifier: GPL-3.0-or-later
// A file replaced whole: written beside the old one, then put in its place.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_folders.hpp"
#include "platform/language.hpp"

namespace platform::disk {

namespace {

namespace Err = common::Err;
using common::raiseError;
using host::Descriptor;
using host::DirectoryStream;
using host::isTemporaryName;
using host::joinHost;
using host::parentOf;
using host::tempName;

// A DOS path is at most this long; a longer one is no name to save under.
constexpr std::size_t MaxPathLength = 255;

// A whole-file lock of an open file description (an OFD lock): it is held
// for as long as that description is open, by whichever process holds it,
// and two descriptions conflict even within one process. Unlike a pid in a
// name, it means the same to every process that shares the directory,
// whatever pid namespace or machine it runs in.
int lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary files that no save holds any more: those whose
// writer died (a killed program, a lost session) and so let go of its lock.
// A file we cannot open or lock, and anything that is not a plain file, is
// left alone.
void removeStaleTemps(const std::string& dir) {
  DirectoryStream stream(dir);
  if (stream.Stream == nullptr) return;  // the save itself reports what is wrong
  const int dirFd = ::dirfd(stream.Stream);
  while (const dirent* entry = ::readdir(stream.Stream)) {
    if (!isTemporaryName(entry->d_name)) continue;
    int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held, named;
    // The name must still lead to the file locked: a writer that lost its
    // new file to us has gone on to another name, never to this one.
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lockWhole(fd, F_RDLCK) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
      ::unlinkat(dirFd, entry->d_name, 0);
    ::close(fd);
  }
}

// A folder anyone may write into, where each may remove only their own
// entries (mode 1777, as /tmp): there an entry of someone else's is theirs
// to aim, and a save must not follow it.
bool sharedSticky(const struct stat& dir) {
  return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
}

// Whether an entry of `owner` in the folder `dir` is the saver's to use as
// the kernel's protected_symlinks and protected_regular have it: anywhere
// but in a shared sticky folder, and there when the saver or the folder's
// owner owns it.
bool ownedHere(const std::string& dir, uid_t owner) {
  struct stat info;
  if (::stat(dir.c_str(), &info) != 0 || !sharedSticky(info)) return true;
  return owner == ::geteuid() || owner == info.st_uid;
}

constexpr const char* OthersLink = N_("collegamento di un altro utente: non seguito");
constexpr const char* OthersFile = N_("file di un altro utente: non scritto");

// A symbolic link is saved through: the file it ends at is replaced and the
// link stays a link. A dangling link creates the file it points to. In a
// shared sticky folder a link of another user is refused, dangling or not:
// followed, it would put the project where that user chose.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      raiseHostError(errno, true);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (!ownedHere(parentOf(path), info.st_uid))
      common::raiseErrorBecause(Err::WriteProtected, OthersLink);
    std::string link(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) raiseHostError(errno, true);
    if (static_cast<std::size_t>(length) >= link.size()) raiseError(Err::BadFileName);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) raiseError(Err::PathNotFound);
    path = link.front() == '/' ? link : joinHost(parentOf(path), link);
  }
  raiseHostError(ELOOP, true);
}

int syncErrorFor(int hostErrno) {
  return hostErrno == ENOSPC || hostErrno == EDQUOT ? Err::DiskFull : Err::DeviceIo;
}

// Syncs the directory entry of a rename. A directory we may not open for
// reading, or a file system that cannot sync one, leaves the rename to the
// kernel's own time.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  int failure = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  if (failure != 0 && failure != EINVAL && failure != ENOTSUP) raiseError(syncErrorFor(failure));
}

unsigned long TempCounter = 0;

// A new temporary file in `dir`, created exclusively and locked for as long
// as it is open: its descriptor, and its path in `path`.
int createTemp(const std::string& dir, std::string& path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string temp = joinHost(dir, tempName(::getpid(), ++TempCounter));
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      raiseHostError(errno, true);
    }
    // Between the creation and the lock, another save's clean-up may take
    // the new file for a stale one and remove it: the lock is then its
    // (EAGAIN), or the name no longer leads to the file, and this save goes
    // on under another name. A file system without locks gives none to
    // anyone: its saves go on without one, and its clean-up removes nothing.
    const int locked = lockWhole(fd, F_WRLCK);
    struct stat held, named;
    if (locked != EAGAIN && locked != EACCES && ::fstat(fd, &held) == 0 &&
        ::lstat(temp.c_str(), &named) == 0 && sameFile(held, named)) {
      path = std::move(temp);
      return fd;
    }
    ::close(fd);
  }
  raiseError(Err::DeviceIo);
}

// Makes the file `to` hold exactly what `from` holds, on the disk: 0, or the
// program's error number for what failed.
int copyWhole(int from, int to) {
  std::vector<char> buffer(65536);
  off_t length = 0;
  for (;;) {
    ssize_t got = ::pread(from, buffer.data(), buffer.size(), length);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errorNumberFor(errno, false);
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put =
          ::pwrite(to, buffer.data() + done, static_cast<std::size_t>(got - done), length + done);
      if (put < 0) {
        if (errno == EINTR) continue;
        return errorNumberFor(errno, false);
      }
      if (put == 0) return Err::DiskFull;
      done += put;
    }
    length += got;
  }
  if (::ftruncate(to, length) != 0) return errorNumberFor(errno, false);
  if (::fsync(to) != 0 && errno != EINVAL) return syncErrorFor(errno);
  return 0;
}

// The copy of a file's old contents made beside it before it is written in
// place: "<name>~", or "<name>.~N~" when that name is taken. It has a name a
// user sees, because it is left behind only when both the rewrite and the
// putting back of the old contents failed, and then it is the old file. It
// is as open as the file was, to the file's group where the saver may give
// it, so that the file's owner can read it. A descriptor, or -1 with errno.
// The copy of a file whose rewrite failed, kept under the name an editor
// gives one: NAME~, else NAME.~N~ (never over a file that is there).
void keepCopy(const std::string& copy, const std::string& target) {
  for (int number = 0; number < 100; ++number) {
    const std::string name =
        number == 0 ? target + "~" : target + ".~" + std::to_string(number) + "~";
    if (::link(copy.c_str(), name.c_str()) == 0) {
      ::unlink(copy.c_str());
      return;
    }
    if (errno != EEXIST) return;
  }
}

}  // namespace

struct ReplacementFile::State {
  std::string Dir;     // the host directory of the file replaced
  std::string Target;  // the host path renamed over
  std::string Temp;    // the temporary file; empty once renamed or removed
  int Fd = -1;         // the temporary file, open and locked
  bool Committed = false;
  int Failed = 0;  // the error that ended this replacement

  void discard() noexcept {
    // The name goes before the descriptor, which holds the lock: no other
    // save may take a file that is still being removed for a stale one.
    if (!Temp.empty()) ::unlink(Temp.c_str());
    Temp.clear();
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  [[noreturn]] void fail(int number) {
    discard();
    Failed = number;
    raiseError(number);
  }
  void commitInPlace();
};

// The old file takes the new contents in place, as editors write a file
// they may not give away: a copy of its old contents is made beside it
// first, and put back if the rewrite fails, so that a failure loses nothing.
// Its owner, group and mode are never touched.
void ReplacementFile::State::commitInPlace() {
  Descriptor file(::open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
  if (file.Fd < 0) fail(errorNumberFor(errno, false));
  struct stat old;
  if (::fstat(file.Fd, &old) != 0) fail(errorNumberFor(errno, false));
  if (!S_ISREG(old.st_mode)) fail(Err::WriteProtected);
  // The copy is a temporary file of this save, locked while it is used: one
  // that a killed save left is removed by the next save's clean-up, as its
  // other temporary files are, and never a file of the user's.
  std::string backupPath;
  Descriptor backup(createTemp(Dir, backupPath));
  [[maybe_unused]] int grouped = ::fchown(backup.Fd, static_cast<uid_t>(-1), old.st_gid);
  if (::fchmod(backup.Fd, old.st_mode & 0777) != 0) {
    ::unlink(backupPath.c_str());
    fail(errorNumberFor(errno, false));
  }
  if (int number = copyWhole(file.Fd, backup.Fd); number != 0) {
    ::unlink(backupPath.c_str());
    fail(number);
  }
  if (int number = copyWhole(Fd, file.Fd); number != 0) {
    // The old contents go back; where they cannot, their copy stays
    // beside the file for the user, as NAME~.
    if (copyWhole(backup.Fd, file.Fd) == 0)
      ::unlink(backupPath.c_str());
    else
      keepCopy(backupPath, Target);
    fail(number);
  }
  ::unlink(backupPath.c_str());
  discard();
  Committed = true;
}

ReplacementFile::ReplacementFile(std::string_view dosPath) : Impl(std::make_unique<State>()) {
  // Refused before anything is looked up or made on the disk.
  if (dosPath.size() > MaxPathLength) raiseError(Err::BadFileName);
  host::FolderLookup folders;
  host::Target target = host::locate(folders, dosPath);
  if (target.Name.empty()) raiseError(Err::BadFileName);  // a directory
  // A new file needs a name in front of its extension, as in DOS: "C:" typed
  // alone would otherwise save as ".CNX", a hidden host file that no listing
  // shows under the name it was saved as.
  if (!target.Exists && target.Name.front() == '.') raiseError(Err::BadFileName);
  State& s = *Impl;
  s.Target = followLinks(host::hostPathOf(target));
  s.Dir = parentOf(s.Target);
  struct stat info;
  if (::stat(s.Target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) raiseHostError(EISDIR, false);
    // A device or a pipe is never replaced by a file.
    if (!S_ISREG(info.st_mode)) raiseError(Err::WriteProtected);
    // Nor is another user's file in a shared sticky folder written: in
    // place it would hand that user the project, whatever the saver's umask.
    if (!ownedHere(s.Dir, info.st_uid)) common::raiseErrorBecause(Err::WriteProtected, OthersFile);
    // Nor is a file we may not write: renaming over it would get round its
    // protection, as writing into it would not.
    if (::faccessat(AT_FDCWD, s.Target.c_str(), W_OK, AT_EACCESS) != 0)
      raiseHostError(errno, false);
  } else if (errno != ENOENT) {
    raiseHostError(errno, true);
  }

  removeStaleTemps(s.Dir);
  s.Fd = createTemp(s.Dir, s.Temp);
}

ReplacementFile::~ReplacementFile() {
  if (Impl) Impl->discard();
}

void ReplacementFile::write(std::string_view bytes) {
  State& s = *Impl;
  if (s.Failed != 0) raiseError(s.Failed);
  if (s.Committed) raiseError(Err::DeviceIo);  // the file is closed
  while (!bytes.empty()) {
    ssize_t written = ::write(s.Fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      s.fail(errorNumberFor(errno, false));
    }
    if (written == 0) s.fail(Err::DiskFull);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void ReplacementFile::commit() {
  State& s = *Impl;
  if (s.Committed) return;
  if (s.Failed != 0) raiseError(s.Failed);
  struct stat old;
  if (::stat(s.Target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    // The replacement takes the old file's owner and group, and then its
    // mode (a change of owner may clear mode bits). Where the saver may not
    // give them, the old file is written in place instead.
    struct stat mine;
    if (::fstat(s.Fd, &mine) != 0) s.fail(errorNumberFor(errno, false));
    if ((mine.st_uid != old.st_uid || mine.st_gid != old.st_gid) &&
        ::fchown(s.Fd, old.st_uid, old.st_gid) != 0) {
      if (errno != EPERM && errno != EINVAL) s.fail(errorNumberFor(errno, false));
      s.commitInPlace();
      return;
    }
    if (::fchmod(s.Fd, old.st_mode & 0777) != 0) s.fail(errorNumberFor(errno, false));
  }
  if (::fsync(s.Fd) != 0 && errno != EINVAL) s.fail(syncErrorFor(errno));
  // The lock is held through the rename: until then another save's clean-up
  // could take the file for a stale one.
  if (::rename(s.Temp.c_str(), s.Target.c_str()) != 0) s.fail(errorNumberFor(errno, true));
  s.Temp.clear();
  s.Committed = true;
  const int fd = s.Fd;
  s.Fd = -1;
  // Linux closes the descriptor even when close() is interrupted.
  const int closeFailure = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  syncDirectory(s.Dir);
  if (closeFailure != 0) raiseHostError(closeFailure, false);
}

void removeFile(std::string_view dosPath) {
  if (dosPath.size() > MaxPathLength) raiseError(Err::BadFileName);
  host::FolderLookup folders;
  const host::Target target = host::locate(folders, dosPath);
  if (target.Name.empty()) raiseError(Err::BadFileName);  // a directory
  if (!target.Exists) return;
  const std::string path = followLinks(host::hostPathOf(target));
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return;  // a link that leads nowhere
    raiseHostError(errno, false);
  }
  if (S_ISDIR(info.st_mode)) raiseError(Err::BadFileName);
  if (!S_ISREG(info.st_mode)) raiseError(Err::WriteProtected);
  if (::unlink(path.c_str()) != 0) raiseHostError(errno, false);
  syncDirectory(parentOf(path));
}

}  // namespace platform::disk
