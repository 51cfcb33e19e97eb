// SPDX-License-Identifier: GPL-3.0-or-later
// DOS paths on the host: the drive and its current directory, what a DOS
// path names there, the DOS path of a host path, and the directory search.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/dos_names.hpp"
#include "platform/disk/host_folders.hpp"

namespace platform::disk {

namespace {

namespace Err = common::Err;
using common::raiseError;
using host::drive;
using host::FolderLookup;
using host::hostOf;
using host::joinHost;
using host::Place;
using host::Target;

// The host name in `dir` that a typed DOS name reaches: the exact host name,
// else the first (in byte order) that equals it apart from case, else the
// one entry whose alias it is. An alias that more than one entry has names
// none of them: it is refused, as a missing directory (76) when the walk
// needs a directory or every entry that has it is one, else as a missing
// file (53).
std::optional<std::string> findEntry(FolderLookup& folders, const Place& dir,
                                     std::string_view typed, bool walking) {
  std::vector<std::string_view> forms{typed};
  if (auto base = withoutEmptyExtension(typed)) forms.push_back(*base);

  const std::string dirPath = hostOf(dir);
  for (std::string_view form : forms) {
    if (host::isTemporaryName(form)) continue;
    const std::string path = joinHost(dirPath, form);
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0) return std::string(form);
    if (errno != ENOENT) raiseHostError(errno, true);
  }

  // A directory we may search but not read still answers the names it is
  // asked for.
  auto unreadable = [&] {
    if (!folders.listed(dir)) return;
    const int failure = folders.list(dir).Failure;
    if (failure != 0 && failure != EACCES) raiseHostError(failure, true);
  };
  for (std::string_view form : forms) {
    std::vector<std::string> alike = folders.foldMatches(dir, form);
    unreadable();
    if (!alike.empty()) return std::move(alike.front());
  }

  // Every alias holds a "~". An entry answers to its alias whatever it is
  // shown as, so that an alias typed or stored once keeps reaching it when
  // a name that folded onto its own goes away.
  std::string wanted = upperText(forms.back());
  if (wanted.find('~') == std::string::npos) return std::nullopt;
  const std::vector<std::string>& names = folders.list(dir).Names;
  unreadable();
  std::vector<const std::string*> having;
  for (const std::string& name : names)
    if (aliasOf(name) == wanted) having.push_back(&name);
  if (having.empty()) return std::nullopt;
  if (having.size() == 1) return *having.front();
  bool asFolders =
      walking || std::all_of(having.begin(), having.end(), [&](const std::string* name) {
        return host::isDirectory(joinHost(dirPath, *name));
      });
  raiseError(asFolders ? Err::PathNotFound : Err::FileNotFound);
}

void requireDirectory(const Place& dir) {
  const std::string path = hostOf(dir);
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) raiseHostError(errno, true);
  if (!S_ISDIR(info.st_mode)) raiseError(Err::PathNotFound);
}

Place enterDirectory(FolderLookup& folders, Place dir, std::string_view part) {
  if (stepDots(dir, part)) return dir;
  std::optional<std::string> name = findEntry(folders, dir, part, true);
  if (!name) raiseError(Err::PathNotFound);
  dir.push_back(std::move(*name));
  requireDirectory(dir);
  return dir;
}

}  // namespace

namespace host {

Target locate(FolderLookup& folders, std::string_view dosPath) {
  DosPath path = parseDos(dosPath);
  Target target;
  target.Dir = path.FromRoot ? Place{} : drive().Current;
  std::size_t walk = path.Parts.size();
  bool named =
      walk > 0 && !path.NamesDirectory && path.Parts.back() != "." && path.Parts.back() != "..";
  if (named) --walk;
  for (std::size_t i = 0; i < walk; ++i)
    target.Dir = enterDirectory(folders, std::move(target.Dir), path.Parts[i]);
  if (!named) {
    requireDirectory(target.Dir);
    return target;
  }
  std::string_view typed = path.Parts.back();
  if (std::optional<std::string> found = findEntry(folders, target.Dir, typed, false)) {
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

}  // namespace host

// ---- mounting ----

void mount(const std::string& hostRoot, const std::string& hostCurrent) {
  Place root = host::canonicalHost(hostRoot);
  Place current = host::canonicalHost(hostCurrent);
  host::MountState& mounted = host::mountedDrive();
  mounted.Root = "/";
  for (const std::string& part : root) mounted.Root = joinHost(mounted.Root, part);
  if (current.size() >= root.size() && std::equal(root.begin(), root.end(), current.begin()))
    mounted.Current.assign(current.begin() + static_cast<std::ptrdiff_t>(root.size()),
                           current.end());
  else
    mounted.Current.clear();  // outside the drive: its root
  mounted.CurrentDos.reset();
  mounted.Ready = true;
}

void reset() {
  mount("/", host::workingDirectory());
}

char currentDriveLetter() {
  return 'C';
}

std::string currentDirectory(int driveNumber) {
  if (driveNumber != 0 && driveNumber != 3) raiseError(Err::DriveNotReady);
  host::MountState& mounted = drive();
  // Worked out once: the folders above the current one are not looked at
  // again for every path proposed in it.
  if (!mounted.CurrentDos) {
    FolderLookup folders;
    const Place& current = mounted.Current;
    std::string text;
    for (std::size_t i = 0; i < current.size(); ++i) {
      if (i > 0) text += '\\';
      text += folders.shownName(
          Place(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(i)), current[i]);
    }
    mounted.CurrentDos = std::move(text);
  }
  return *mounted.CurrentDos;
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
    FolderLookup folders;
    Target target = host::locate(folders, dosPath);
    if (!target.Exists) return -1;
    struct stat info;
    if (::stat(host::hostPathOf(target).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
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

  FolderLookup folders;
  Target dir = host::locate(folders, dirPart);
  std::vector<Entry> found;
  if (!dir.Dir.empty()) {
    for (std::string_view special : {".", ".."})
      if (wildcardMatch(pattern, special)) found.push_back({std::string(special), true, 0});
  }
  const std::string dirPath = hostOf(dir.Dir);
  const FolderLookup::Listing& listing = folders.list(dir.Dir);
  if (listing.Failure != 0) raiseHostError(listing.Failure, true);
  const std::vector<std::string>& names = listing.Names;
  std::vector<std::string> shown = shownNames(names);
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!wildcardMatch(pattern, shown[i])) continue;
    const std::string path = joinHost(dirPath, names[i]);
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) {
      // Gone while we listed, or a link that leads nowhere: not a file.
      if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP) continue;
      raiseHostError(errno, false);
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
  FolderLookup folders;
  return host::hostPathOf(host::locate(folders, dosPath));
}

std::string dosPathOf(std::string_view hostPath) {
  std::string absolute(hostPath);
  if (!absolute.starts_with('/')) absolute = joinHost(hostOf(drive().Current), hostPath);
  const bool directory = absolute.ends_with('/') || host::isDirectory(absolute);
  Place named = host::splitHost(absolute);
  std::string name;
  if (!directory && !named.empty()) {
    name = named.back();
    named.pop_back();
  }
  // The directory as the host spells it (links resolved), below the root.
  std::string parent = "/";
  for (const std::string& part : named) parent = joinHost(parent, part);
  const Place whole = host::canonicalHost(parent);
  const Place root = host::splitHost(drive().Root);
  if (whole.size() < root.size() || !std::equal(root.begin(), root.end(), whole.begin()))
    raiseError(Err::PathNotFound);
  const Place dir(whole.begin() + static_cast<std::ptrdiff_t>(root.size()), whole.end());
  requireDirectory(dir);

  FolderLookup folders;
  std::string text = "C:\\";
  for (std::size_t i = 0; i < dir.size(); ++i)
    text += folders.shownName(Place(dir.begin(), dir.begin() + static_cast<std::ptrdiff_t>(i)),
                              dir[i]) +
            "\\";
  if (!name.empty()) text += folders.shownName(dir, name);
  return text;
}

}  // namespace platform::disk
