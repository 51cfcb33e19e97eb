// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk/host_folders.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/disk/disk.hpp"
#include "platform/disk/dos_names.hpp"

namespace platform::disk::host {

namespace {

MountState Drive;

// Looking a name up spelling by spelling costs about as much as listing
// this many bytes of a folder (as the folder's size counts them); the
// spellings are tried only where they cost less than the listing, and
// never more of them than this.
constexpr std::int64_t SpellingCost = 64;
constexpr int MostLettersSpelled = 12;

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The name that leads from `dir` towards the current directory, where `dir`
// is on the way there.
const std::string* onTheWay(const Place& dir) {
  const Place& current = drive().Current;
  if (dir.size() < current.size() && std::equal(dir.begin(), dir.end(), current.begin()))
    return &current[dir.size()];
  return nullptr;
}

}  // namespace

MountState& drive() {
  if (!Drive.Ready) reset();
  return Drive;
}

MountState& mountedDrive() {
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

std::string parentOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool isDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---- temporary files of saves ----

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

Descriptor::~Descriptor() {
  if (Fd >= 0) ::close(Fd);
}

DirectoryStream::DirectoryStream(const std::string& path)
    : Stream(::opendir(path.c_str())), Error(Stream == nullptr ? errno : 0) {}

DirectoryStream::~DirectoryStream() {
  if (Stream != nullptr) ::closedir(Stream);
}

// ---- one operation's look at the folders ----

const FolderLookup::Listing& FolderLookup::list(const Place& dir) {
  if (auto known = Listed.find(dir); known != Listed.end()) return known->second;
  Listing listing;
  {
    DirectoryStream stream(hostOf(dir));
    if (stream.Stream == nullptr) {
      listing.Failure = stream.Error;
    } else {
      for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream.Stream);
        if (entry == nullptr) {
          listing.Failure = errno;
          break;
        }
        std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !isTemporaryName(name)) listing.Names.emplace_back(name);
      }
    }
  }
  if (const std::string* way = onTheWay(dir);
      way != nullptr &&
      std::find(listing.Names.begin(), listing.Names.end(), *way) == listing.Names.end())
    listing.Names.push_back(*way);
  return Listed.emplace(dir, std::move(listing)).first->second;
}

std::vector<std::string> FolderLookup::foldMatches(const Place& dir, std::string_view name) {
  std::vector<std::string> matches;
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (isAsciiLetter(name[i])) letters.push_back(i);

  // Spelling by spelling: a folder of many names, a name of few letters,
  // and the folder not listed yet in this operation. A folder that cannot
  // be read but can be searched is looked at so too.
  // Where a spelling cannot be looked at (the folder cannot be searched),
  // the listing answers, as far as it can.
  bool spelled = false;
  if (!Listed.contains(dir) && letters.size() <= MostLettersSpelled) {
    Descriptor folder(::open(hostOf(dir).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info;
    const std::int64_t spellings = std::int64_t{1} << letters.size();
    if (folder.Fd >= 0 && ::fstat(folder.Fd, &info) == 0 &&
        (spellings * SpellingCost < info.st_size || list(dir).Failure == EACCES)) {
      spelled = true;
      std::string spelling(name);
      for (std::int64_t mask = 0; spelled && mask < spellings; ++mask) {
        for (std::size_t k = 0; k < letters.size(); ++k) {
          const char c = name[letters[k]];
          const bool lower = ((mask >> k) & 1) != 0;
          spelling[letters[k]] = lower ? static_cast<char>(c | 0x20) : static_cast<char>(c & ~0x20);
        }
        struct stat entry;
        if (::fstatat(folder.Fd, spelling.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0) {
          if (!isTemporaryName(spelling)) matches.push_back(spelling);
        } else if (errno != ENOENT) {
          spelled = false;
          matches.clear();
        }
      }
    }
  }
  if (spelled) {
    if (const std::string* way = onTheWay(dir);
        way != nullptr && sameFolded(*way, name) &&
        std::find(matches.begin(), matches.end(), *way) == matches.end())
      matches.push_back(*way);
  } else {
    for (const std::string& entry : list(dir).Names)
      if (sameFolded(entry, name)) matches.push_back(entry);
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

std::string FolderLookup::shownName(const Place& dir, const std::string& name) {
  // A name that is no 8.3 name shows its alias, a function of the name
  // alone; a short one its capitals, unless a name before it in byte order
  // has them already.
  if (!isShortName(name)) return aliasOf(name);
  const std::vector<std::string> alike = foldMatches(dir, name);
  if (!alike.empty() && alike.front() < name) return aliasOf(name);
  return upperText(name);
}

}  // namespace platform::disk::host
