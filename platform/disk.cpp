// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "common/numbered_error.hpp"
#include "platform/dos_names.hpp"

namespace platform::disk {

namespace {

namespace Err = common::Err;
using common::raiseError;

// Where drive C: lies on the host, and its current directory as the host
// names of the directories below that root. Holding the current directory as
// names (not as a host path) is what keeps ".." from ever leaving the root.
struct MountState {
  bool Ready = false;
  std::string Root = "/";
  std::vector<std::string> Current;
};
MountState Drive;

using Place = std::vector<std::string>;  // host names below the root

MountState& drive() {
  if (!Drive.Ready) reset();
  return Drive;
}

// ---- host paths ----

Place splitHost(std::string_view path) {
  Place parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    start = end + 1;
  }
  return parts;
}

std::string joinHost(const std::string& base, std::string_view name) {
  std::string path = base;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string hostOf(const Place& place, std::size_t count) {
  std::string path = drive().Root;
  for (std::size_t i = 0; i < count && i < place.size(); ++i) path = joinHost(path, place[i]);
  return path;
}

std::string hostOf(const Place& place) {
  return hostOf(place, place.size());
}

// The host's own spelling of a path (symbolic links resolved) where it
// exists, else the path with "." and ".." worked out by hand.
Place canonicalHost(const std::string& path) {
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    Place parts = splitHost(real);
    std::free(real);
    return parts;
  }
  return splitHost(path);
}

std::string workingDirectory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.c_str();
    if (errno != ERANGE) return "/";
    buffer.resize(buffer.size() * 2);
  }
}

// ---- directories ----

struct DirectoryStream {
  DIR* Stream;
  int Error;  // the errno of a failed opendir
  explicit DirectoryStream(const std::string& path)
      : Stream(::opendir(path.c_str())), Error(Stream == nullptr ? errno : 0) {}
  ~DirectoryStream() {
    if (Stream != nullptr) ::closedir(Stream);
  }
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
};

// The host names of a directory, without "." and "..". `failure` is the
// errno that stopped the reading (0 when the whole directory was read). A
// directory on the way to the current directory always lists the name that
// leads there, even when it cannot be read (searchable but not readable, as
// some home directories are) or that name is gone: so the current directory
// always has a shown name, and that name leads back to it.
std::vector<std::string> listNames(const Place& dir, int& failure) {
  std::vector<std::string> names;
  failure = 0;
  {
    DirectoryStream stream(hostOf(dir));
    if (stream.Stream == nullptr) {
      failure = stream.Error;
    } else {
      for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.Stream);
        if (entry == nullptr) {
          failure = errno;
          break;
        }
        std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
      }
    }
  }
  const Place& current = drive().Current;
  if (dir.size() < current.size() && std::equal(dir.begin(), dir.end(), current.begin())) {
    const std::string& onTheWay = current[dir.size()];
    if (std::find(names.begin(), names.end(), onTheWay) == names.end()) names.push_back(onTheWay);
  }
  return names;
}

std::vector<std::string> listNamesOrRaise(const Place& dir) {
  int failure = 0;
  std::vector<std::string> names = listNames(dir, failure);
  if (failure != 0) raiseError(errorNumberFor(failure, true));
  return names;
}

// ---- resolution ----

// The host name in `dir` that a typed DOS name reaches: the exact host name,
// else the first (in byte order) that equals it apart from case, else the
// one shown under it as an alias.
std::optional<std::string> findEntry(const Place& dir, std::string_view typed) {
  std::vector<std::string_view> forms{typed};
  if (auto base = withoutEmptyExtension(typed)) forms.push_back(*base);

  const std::string dirPath = hostOf(dir);
  for (std::string_view form : forms) {
    const std::string path = joinHost(dirPath, form);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) return std::string(form);
    if (errno != ENOENT) raiseError(errorNumberFor(errno, true));
  }

  int failure = 0;
  std::vector<std::string> names = listNames(dir, failure);
  // A directory we may search but not read still answers exact names.
  if (failure != 0 && failure != EACCES) raiseError(errorNumberFor(failure, true));
  for (std::string_view form : forms) {
    const std::string* first = nullptr;
    for (const std::string& name : names)
      if (sameFolded(name, form) && (first == nullptr || name < *first)) first = &name;
    if (first != nullptr) return *first;
  }

  // Every shown name that is not an alias is a host name in capitals, which
  // the search above has found already.
  std::string wanted = upperText(forms.back());
  if (wanted.find('~') == std::string::npos) return std::nullopt;
  std::vector<std::string> shown = shownNames(names);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (shown[i] == wanted) return names[i];
  return std::nullopt;
}

void requireDirectory(const Place& dir) {
  const std::string path = hostOf(dir);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) raiseError(errorNumberFor(errno, true));
  if (!S_ISDIR(info.st_mode)) raiseError(Err::PathNotFound);
}

Place enterDirectory(Place dir, std::string_view part) {
  if (stepDots(dir, part)) return dir;
  std::optional<std::string> name = findEntry(dir, part);
  if (!name) raiseError(Err::PathNotFound);
  dir.push_back(std::move(*name));
  requireDirectory(dir);
  return dir;
}

// What a DOS path names: a directory (Name empty) or a name in a directory,
// an existing entry or a new name as typed.
struct Target {
  Place Dir;
  std::string Name;
  bool Exists = false;
};

Target locate(std::string_view dosPath) {
  DosPath path = parseDos(dosPath);
  Target target;
  target.Dir = path.FromRoot ? Place{} : drive().Current;
  std::size_t walk = path.Parts.size();
  bool named =
      walk > 0 && !path.NamesDirectory && path.Parts.back() != "." && path.Parts.back() != "..";
  if (named) --walk;
  for (std::size_t i = 0; i < walk; ++i)
    target.Dir = enterDirectory(std::move(target.Dir), path.Parts[i]);
  if (!named) {
    requireDirectory(target.Dir);
    return target;
  }
  std::string_view typed = path.Parts.back();
  if (std::optional<std::string> found = findEntry(target.Dir, typed)) {
    target.Name = std::move(*found);
    target.Exists = true;
  } else {
    target.Name = std::string(withoutEmptyExtension(typed).value_or(typed));
  }
  return target;
}

std::string hostPathOf(const Target& target) {
  std::string dir = hostOf(target.Dir);
  return target.Name.empty() ? dir : joinHost(dir, target.Name);
}

// ---- replacement files ----

// Temporary files are ".~tp<pid>-<counter>.tmp": the leading "." and the "~"
// keep every DOS name a user can type away from them, and the pid tells a
// later save whether the process that left one is still writing it.
constexpr std::string_view TempStart = ".~tp";
constexpr std::string_view TempEnd = ".tmp";

std::string tempName(long pid, unsigned long counter) {
  return std::string(TempStart) + std::to_string(pid) + "-" + std::to_string(counter) +
         std::string(TempEnd);
}

// The pid in a temporary file's name, or 0 when the name is not one of ours.
long tempOwner(std::string_view name) {
  if (name.size() <= TempStart.size() + TempEnd.size() || !name.starts_with(TempStart) ||
      !name.ends_with(TempEnd))
    return 0;
  name = name.substr(TempStart.size(), name.size() - TempStart.size() - TempEnd.size());
  std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == name.size()) return 0;
  auto digits = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1))) return 0;
  long pid = 0;
  for (char c : name.substr(0, dash)) pid = pid * 10 + (c - '0');
  return pid;
}

void removeStaleTemps(const std::string& dir) {
  DirectoryStream stream(dir);
  if (stream.Stream == nullptr) return;  // the save itself reports what is wrong
  const long self = ::getpid();
  while (const dirent* entry = ::readdir(stream.Stream)) {
    long pid = tempOwner(entry->d_name);
    // kill(pid, 0) asks whether the process exists; EPERM means it does.
    if (pid > 0 && pid != self && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      ::unlinkat(::dirfd(stream.Stream), entry->d_name, 0);
  }
}

std::string parentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link is saved through: the file it ends at is replaced and the
// link stays a link. A dangling link creates the file it points to.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      raiseError(errorNumberFor(errno, true));
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::string link(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) raiseError(errorNumberFor(errno, true));
    if (static_cast<std::size_t>(length) >= link.size()) raiseError(Err::BadFileName);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) raiseError(Err::PathNotFound);
    path = link.front() == '/' ? link : joinHost(parentOf(path), link);
  }
  raiseError(errorNumberFor(ELOOP, true));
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

}  // namespace

// ---- mounting ----

void mount(const std::string& hostRoot, const std::string& hostCurrent) {
  Place root = canonicalHost(hostRoot);
  Place current = canonicalHost(hostCurrent);
  Drive.Root = "/";
  for (const std::string& part : root) Drive.Root = joinHost(Drive.Root, part);
  if (current.size() >= root.size() && std::equal(root.begin(), root.end(), current.begin()))
    Drive.Current.assign(current.begin() + static_cast<std::ptrdiff_t>(root.size()), current.end());
  else
    Drive.Current.clear();  // outside the drive: its root
  Drive.Ready = true;
}

void reset() {
  mount("/", workingDirectory());
}

char currentDriveLetter() {
  return 'C';
}

std::string currentDirectory(int driveNumber) {
  if (driveNumber != 0 && driveNumber != 3) raiseError(Err::DriveNotReady);
  const Place current = drive().Current;
  std::string text;
  for (std::size_t i = 0; i < current.size(); ++i) {
    Place dir(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(i));
    int failure = 0;  // an unreadable directory still names the way through it
    std::vector<std::string> names = listNames(dir, failure);
    std::vector<std::string> shown = shownNames(names);
    std::size_t at =
        static_cast<std::size_t>(std::find(names.begin(), names.end(), current[i]) - names.begin());
    if (i > 0) text += '\\';
    text += shown[at];
  }
  return text;
}

std::int64_t freeBytes(char driveLetter) {
  if (upper(driveLetter) != 'C') return -1;
  struct statvfs info;
  if (::statvfs(hostOf(drive().Current).c_str(), &info) != 0) return -1;
  const unsigned long long blocks = info.f_bavail, blockSize = info.f_frsize;
  constexpr auto most = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
  if (blockSize != 0 && blocks > most / blockSize) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(blocks * blockSize);
}

std::int64_t fileLength(std::string_view dosPath) {
  try {
    Target target = locate(dosPath);
    if (!target.Exists) return -1;
    struct stat info;
    if (::stat(hostPathOf(target).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<std::int64_t>(info.st_size);
  } catch (const common::NumberedError&) {
    return -1;
  }
}

std::vector<Entry> findFiles(std::string_view dosPattern) {
  std::size_t cut = dosPattern.rfind('\\');
  if (cut == std::string_view::npos && hasDrive(dosPattern)) cut = 1;
  std::string_view dirPart = cut == std::string_view::npos ? "" : dosPattern.substr(0, cut + 1);
  std::string_view pattern =
      cut == std::string_view::npos ? dosPattern : dosPattern.substr(cut + 1);
  if (pattern.empty()) pattern = "*.*";

  Target dir = locate(dirPart);
  std::vector<Entry> found;
  if (!dir.Dir.empty()) {
    for (std::string_view special : {".", ".."})
      if (wildcardMatch(pattern, special)) found.push_back({std::string(special), true, 0});
  }
  const std::string dirPath = hostOf(dir.Dir);
  std::vector<std::string> names = listNamesOrRaise(dir.Dir);
  std::vector<std::string> shown = shownNames(names);
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!wildcardMatch(pattern, shown[i])) continue;
    const std::string path = joinHost(dirPath, names[i]);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      // Gone while we listed, or a link that leads nowhere: not a file.
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) continue;
      raiseError(errorNumberFor(errno, false));
    }
    if (S_ISDIR(info.st_mode))
      entries.push_back({std::move(shown[i]), true, 0});
    else if (S_ISREG(info.st_mode))
      entries.push_back({std::move(shown[i]), false, static_cast<std::uint64_t>(info.st_size)});
    // Devices, pipes and sockets are no DOS files.
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.Name < b.Name; });
  found.insert(found.end(), std::make_move_iterator(entries.begin()),
               std::make_move_iterator(entries.end()));
  return found;
}

std::string hostPath(std::string_view dosPath) {
  return hostPathOf(locate(dosPath));
}

// ---- reading ----

InputFile::InputFile(std::string_view dosPath) {
  Target target = locate(dosPath);
  // A directory is no file to read; neither is a device or a pipe, which
  // could block the program or read what is not a file.
  if (!target.Exists) raiseError(Err::FileNotFound);
  const std::string path = hostPathOf(target);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) raiseError(errorNumberFor(errno, false));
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
    if (got < 0) raiseError(errorNumberFor(errno, false));
    if (got == 0) {
      AtEnd = true;
      return -1;
    }
    Have = static_cast<std::size_t>(got);
    Next = 0;
  }
  return Buffer[Next++];
}

// ---- replacing ----

struct ReplacementFile::State {
  std::string Dir;     // the host directory of the file replaced
  std::string Target;  // the host path renamed over
  std::string Temp;    // the temporary file; empty once renamed or removed
  int Fd = -1;
  bool Committed = false;
  int Failed = 0;  // the error that ended this replacement

  void discard() noexcept {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    if (!Temp.empty()) ::unlink(Temp.c_str());
    Temp.clear();
  }
  [[noreturn]] void fail(int number) {
    discard();
    Failed = number;
    raiseError(number);
  }
};

ReplacementFile::ReplacementFile(std::string_view dosPath) : Impl(std::make_unique<State>()) {
  Target target = locate(dosPath);
  if (target.Name.empty()) raiseError(Err::BadFileName);  // a directory
  State& s = *Impl;
  s.Target = followLinks(hostPathOf(target));
  s.Dir = parentOf(s.Target);
  struct stat info;
  if (::stat(s.Target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) raiseError(errorNumberFor(EISDIR, false));
    // A device or a pipe is never replaced by a file.
    if (!S_ISREG(info.st_mode)) raiseError(Err::WriteProtected);
    // Nor is a file we may not write: renaming over it would get round its
    // protection, as writing into it would not.
    if (::faccessat(AT_FDCWD, s.Target.c_str(), W_OK, AT_EACCESS) != 0)
      raiseError(errorNumberFor(errno, false));
  } else if (errno != ENOENT) {
    raiseError(errorNumberFor(errno, true));
  }

  removeStaleTemps(s.Dir);
  for (int attempt = 0;; ++attempt) {
    std::string temp = joinHost(s.Dir, tempName(::getpid(), ++TempCounter));
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
      s.Fd = fd;
      s.Temp = std::move(temp);
      return;
    }
    if (errno == EEXIST && attempt < 1000) continue;
    raiseError(errorNumberFor(errno, true));
  }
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
  if (::stat(s.Target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(s.Fd, old.st_mode & 0777) != 0)
    s.fail(errorNumberFor(errno, false));
  if (::fsync(s.Fd) != 0 && errno != EINVAL) s.fail(syncErrorFor(errno));
  int fd = s.Fd;
  s.Fd = -1;
  // Linux closes the descriptor even when close() is interrupted.
  if (::close(fd) != 0 && errno != EINTR) s.fail(errorNumberFor(errno, false));
  if (::rename(s.Temp.c_str(), s.Target.c_str()) != 0) s.fail(errorNumberFor(errno, true));
  s.Temp.clear();
  s.Committed = true;
  syncDirectory(s.Dir);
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
