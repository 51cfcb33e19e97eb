// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/dos_names.hpp"

namespace platform::disk {

namespace {

// A host failure as the program's error; a name too long for the host
// says so, where the DOS path itself was short enough.
[[noreturn]] void raiseFor(int hostErrno, bool directory) {
  const int number = errorNumberFor(hostErrno, directory);
  if (hostErrno == ENAMETOOLONG) common::raiseErrorBecause(number, "percorso troppo lungo");
  common::raiseError(number);
}

}  // namespace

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

// Temporary files of a save are ".~tp<pid>-<counter>.tmp": the leading "."
// and the "~" keep every DOS name a user can type away from them. They are
// the disk's own business: no listing shows them and no DOS name reaches
// them.
constexpr std::string_view TempStart = ".~tp";
constexpr std::string_view TempEnd = ".tmp";

std::string tempName(long pid, unsigned long counter) {
  return std::string(TempStart) + std::to_string(pid) + "-" + std::to_string(counter) +
         std::string(TempEnd);
}

bool isTemporaryName(std::string_view name) {
  if (name.size() <= TempStart.size() + TempEnd.size() || !name.starts_with(TempStart) ||
      !name.ends_with(TempEnd))
    return false;
  name = name.substr(TempStart.size(), name.size() - TempStart.size() - TempEnd.size());
  std::size_t dash = name.find('-');
  auto digits = [](std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return dash != std::string_view::npos && digits(name.substr(0, dash)) &&
         digits(name.substr(dash + 1));
}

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

// The host names of a directory, without "." and ".." and without the
// temporary files of saves. `failure` is the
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
        if (name != "." && name != ".." && !isTemporaryName(name)) names.emplace_back(name);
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
  if (failure != 0) raiseFor(failure, true);
  return names;
}

// ---- resolution ----

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The host name in `dir` that a typed DOS name reaches: the exact host name,
// else the first (in byte order) that equals it apart from case, else the
// one entry whose alias it is. An alias that more than one entry has names
// none of them: it is refused, as a missing directory (76) when the walk
// needs a directory or every entry that has it is one, else as a missing
// file (53).
std::optional<std::string> findEntry(const Place& dir, std::string_view typed, bool walking) {
  std::vector<std::string_view> forms{typed};
  if (auto base = withoutEmptyExtension(typed)) forms.push_back(*base);

  const std::string dirPath = hostOf(dir);
  for (std::string_view form : forms) {
    if (isTemporaryName(form)) continue;
    const std::string path = joinHost(dirPath, form);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) return std::string(form);
    if (errno != ENOENT) raiseFor(errno, true);
  }

  int failure = 0;
  std::vector<std::string> names = listNames(dir, failure);
  // A directory we may search but not read still answers exact names.
  if (failure != 0 && failure != EACCES) raiseFor(failure, true);
  for (std::string_view form : forms) {
    const std::string* first = nullptr;
    for (const std::string& name : names)
      if (sameFolded(name, form) && (first == nullptr || name < *first)) first = &name;
    if (first != nullptr) return *first;
  }

  // Every alias holds a "~". An entry answers to its alias whatever it is
  // shown as, so that an alias typed or stored once keeps reaching it when
  // a name that folded onto its own goes away.
  std::string wanted = upperText(forms.back());
  if (wanted.find('~') == std::string::npos) return std::nullopt;
  std::vector<const std::string*> having;
  for (const std::string& name : names)
    if (aliasOf(name) == wanted) having.push_back(&name);
  if (having.empty()) return std::nullopt;
  if (having.size() == 1) return *having.front();
  bool folders = walking || std::all_of(having.begin(), having.end(), [&](const std::string* name) {
                   return isDirectory(joinHost(dirPath, *name));
                 });
  raiseError(folders ? Err::PathNotFound : Err::FileNotFound);
}

void requireDirectory(const Place& dir) {
  const std::string path = hostOf(dir);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) raiseFor(errno, true);
  if (!S_ISDIR(info.st_mode)) raiseError(Err::PathNotFound);
}

Place enterDirectory(Place dir, std::string_view part) {
  if (stepDots(dir, part)) return dir;
  std::optional<std::string> name = findEntry(dir, part, true);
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
  if (std::optional<std::string> found = findEntry(target.Dir, typed, false)) {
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

std::string parentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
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

constexpr const char* OthersLink = "collegamento di un altro utente: non seguito";
constexpr const char* OthersFile = "file di un altro utente: non scritto";

// A symbolic link is saved through: the file it ends at is replaced and the
// link stays a link. A dangling link creates the file it points to. In a
// shared sticky folder a link of another user is refused, dangling or not:
// followed, it would put the project where that user chose.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      raiseFor(errno, true);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    if (!ownedHere(parentOf(path), info.st_uid))
      common::raiseErrorBecause(Err::WriteProtected, OthersLink);
    std::string link(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
    ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) raiseFor(errno, true);
    if (static_cast<std::size_t>(length) >= link.size()) raiseError(Err::BadFileName);
    link.resize(static_cast<std::size_t>(length));
    if (link.empty()) raiseError(Err::PathNotFound);
    path = link.front() == '/' ? link : joinHost(parentOf(path), link);
  }
  raiseFor(ELOOP, true);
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

// A descriptor closed at the end of its scope.
struct Descriptor {
  int Fd;
  explicit Descriptor(int fd) : Fd(fd) {}
  ~Descriptor() {
    if (Fd >= 0) ::close(Fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// A new temporary file in `dir`, created exclusively and locked for as long
// as it is open: its descriptor, and its path in `path`.
int createTemp(const std::string& dir, std::string& path) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string temp = joinHost(dir, tempName(::getpid(), ++TempCounter));
    int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      raiseFor(errno, true);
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
      raiseFor(errno, false);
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

namespace {

// The name `name` shows under in directory `dir`, with `name` counted among
// its entries whether it is there yet or not.
std::string shownNameIn(const Place& dir, const std::string& name) {
  int failure = 0;  // an unreadable directory still shows the name itself
  std::vector<std::string> names = listNames(dir, failure);
  auto at = std::find(names.begin(), names.end(), name);
  if (at == names.end()) at = names.insert(names.end(), name);
  return shownNames(names)[static_cast<std::size_t>(at - names.begin())];
}

}  // namespace

std::string dosPathOf(std::string_view hostPath) {
  std::string absolute(hostPath);
  if (!absolute.starts_with('/')) absolute = joinHost(hostOf(drive().Current), hostPath);
  const bool directory = absolute.ends_with('/') || isDirectory(absolute);
  Place named = splitHost(absolute);
  std::string name;
  if (!directory && !named.empty()) {
    name = named.back();
    named.pop_back();
  }
  // The directory as the host spells it (links resolved), below the root.
  std::string parent = "/";
  for (const std::string& part : named) parent = joinHost(parent, part);
  const Place whole = canonicalHost(parent);
  const Place root = splitHost(drive().Root);
  if (whole.size() < root.size() || !std::equal(root.begin(), root.end(), whole.begin()))
    raiseError(Err::PathNotFound);
  const Place dir(whole.begin() + static_cast<std::ptrdiff_t>(root.size()), whole.end());
  requireDirectory(dir);

  std::string text = "C:\\";
  for (std::size_t i = 0; i < dir.size(); ++i)
    text += shownNameIn(Place(dir.begin(), dir.begin() + static_cast<std::ptrdiff_t>(i)), dir[i]) +
            "\\";
  if (!name.empty()) text += shownNameIn(dir, name);
  return text;
}

// ---- reading ----

InputFile::InputFile(std::string_view dosPath) {
  Target target = locate(dosPath);
  // A directory is no file to read; neither is a device or a pipe, which
  // could block the program or read what is not a file.
  if (!target.Exists) raiseError(Err::FileNotFound);
  const std::string path = hostPathOf(target);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) raiseFor(errno, false);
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
    if (got < 0) raiseFor(errno, false);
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
  Target target = locate(dosPath);
  if (target.Name.empty()) raiseError(Err::BadFileName);  // a directory
  // A new file needs a name in front of its extension, as in DOS: "C:" typed
  // alone would otherwise save as ".CNX", a hidden host file that no listing
  // shows under the name it was saved as.
  if (!target.Exists && target.Name.front() == '.') raiseError(Err::BadFileName);
  State& s = *Impl;
  s.Target = followLinks(hostPathOf(target));
  s.Dir = parentOf(s.Target);
  struct stat info;
  if (::stat(s.Target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) raiseFor(EISDIR, false);
    // A device or a pipe is never replaced by a file.
    if (!S_ISREG(info.st_mode)) raiseError(Err::WriteProtected);
    // Nor is another user's file in a shared sticky folder written: in
    // place it would hand that user the project, whatever the saver's umask.
    if (!ownedHere(s.Dir, info.st_uid)) common::raiseErrorBecause(Err::WriteProtected, OthersFile);
    // Nor is a file we may not write: renaming over it would get round its
    // protection, as writing into it would not.
    if (::faccessat(AT_FDCWD, s.Target.c_str(), W_OK, AT_EACCESS) != 0) raiseFor(errno, false);
  } else if (errno != ENOENT) {
    raiseFor(errno, true);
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
  if (closeFailure != 0) raiseFor(closeFailure, false);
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

void removeFile(std::string_view dosPath) {
  if (dosPath.size() > MaxPathLength) raiseError(Err::BadFileName);
  const Target target = locate(dosPath);
  if (target.Name.empty()) raiseError(Err::BadFileName);  // a directory
  if (!target.Exists) return;
  const std::string path = followLinks(hostPathOf(target));
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return;  // a link that leads nowhere
    raiseFor(errno, false);
  }
  if (S_ISDIR(info.st_mode)) raiseError(Err::BadFileName);
  if (!S_ISREG(info.st_mode)) raiseError(Err::WriteProtected);
  if (::unlink(path.c_str()) != 0) raiseFor(errno, false);
  syncDirectory(parentOf(path));
}

}  // namespace platform::disk
