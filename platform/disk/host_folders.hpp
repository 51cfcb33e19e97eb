// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <dirent.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The disk service's own business, shared by its parts (path resolution,
// listing, the replacement file): where drive C: lies on the host, host
// paths, the temporary files of saves, and how one operation looks at the
// host's folders. Only the disk's sources include it.
namespace platform::disk::host {

// ---- the drive ----

using Place = std::vector<std::string>;  // host names of the folders below the root

// Where drive C: lies on the host, and its current directory as the host
// names of the directories below that root. Holding the current directory as
// names (not as a host path) is what keeps ".." from ever leaving the root.
// Its DOS path is worked out once, at the first asking, and kept.
struct MountState {
  bool Ready = false;
  std::string Root = "/";
  Place Current;
  std::optional<std::string> CurrentDos;
};

// The drive as mounted (the start-up state until anything mounts it).
MountState& drive();
// The drive's state as it stands, for mounting it.
MountState& mountedDrive();

// ---- host paths ----

// A host path as its names, "." and ".." worked out.
Place splitHost(std::string_view path);
std::string joinHost(const std::string& base, std::string_view name);
// The host path of the first `count` folders of `place` (all of them).
std::string hostOf(const Place& place, std::size_t count);
std::string hostOf(const Place& place);
// The host's own spelling of a path (symbolic links resolved) where it
// exists, else the path with "." and ".." worked out by hand.
Place canonicalHost(const std::string& path);
std::string workingDirectory();
std::string parentOf(const std::string& path);
bool isDirectory(const std::string& path);

// ---- temporary files of saves ----

// ".~tp<pid>-<counter>.tmp": the leading "." and the "~" keep every DOS name
// a user can type away from them. No listing shows them and no DOS name
// reaches them.
std::string tempName(long pid, unsigned long counter);
bool isTemporaryName(std::string_view name);

// A descriptor closed at the end of its scope.
struct Descriptor {
  int Fd;
  explicit Descriptor(int fd) : Fd(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

struct DirectoryStream {
  DIR* Stream;
  int Error;  // the errno of a failed opendir
  explicit DirectoryStream(const std::string& path);
  ~DirectoryStream();
  DirectoryStream(const DirectoryStream&) = delete;
  DirectoryStream& operator=(const DirectoryStream&) = delete;
};

// ---- one operation's look at the folders ----

// What one operation of the service learns of the host's folders: each is
// listed at most once (its names kept for the rest of the operation), and a
// name's other spellings are looked up one by one where that costs less
// than listing the folder (a folder of many files, a name of few letters).
class FolderLookup {
 public:
  // The host names of a directory, without "." and ".." and without the
  // temporary files of saves. `Failure` is the errno that stopped the
  // reading (0 when the whole directory was read). A directory on the way
  // to the current directory always lists the name that leads there, even
  // when it cannot be read (searchable but not readable, as some home
  // directories are) or that name is gone: so the current directory always
  // has a shown name, and that name leads back to it.
  struct Listing {
    std::vector<std::string> Names;
    int Failure = 0;
  };
  const Listing& list(const Place& dir);
  // Whether this operation has listed `dir`.
  bool listed(const Place& dir) const { return Listed.contains(dir); }

  // The host names in `dir` that equal `name` apart from the case of ASCII
  // letters, `name` itself among them where it is there, in byte order
  // (from the listing, where one is taken; of a folder that cannot be read,
  // what it answers).
  std::vector<std::string> foldMatches(const Place& dir, std::string_view name);

  // The name `name` shows under in `dir` (capitals, or its alias), with
  // `name` counted among the entries whether it is there yet or not.
  std::string shownName(const Place& dir, const std::string& name);

 private:
  std::map<Place, Listing> Listed;
};

// ---- resolution ----

// What a DOS path names: a directory (Name empty) or a name in a directory,
// an existing entry or a new name as typed.
struct Target {
  Place Dir;
  std::string Name;
  bool Exists = false;
};

Target locate(FolderLookup& folders, std::string_view dosPath);
std::string hostPathOf(const Target& target);

}  // namespace platform::disk::host
