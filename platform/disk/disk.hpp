// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The rules of names, aliases and wildcards (shownNames, wildcardMatch) that
// the service applies.
#include "platform/disk/dos_names.hpp"

// The DOS file services on the host. Drive C: is a host directory (the host
// root "/" for the programs; a temporary directory in tests); it is the only
// drive: every other letter is a drive that does not answer. DOS paths
// ("C:\PROG\BOX.CNX", "BOX.CNX", "\PROG\", "C:BOX.CNX", "..\X") resolve
// component by component, case-insensitively (an exact match first), with
// "." and ".." (never above the drive's root).
//
// Host names are shown in DOS form: a name that is a valid 8.3 name apart
// from its case in capitals ("box.cnx" as BOX.CNX); any other under its
// alias (aliasOf: a few of its letters and a hash of the whole name), which
// depends on that name alone, so that it names the same entry in every run
// whatever comes and goes beside it. Both the alias and the full host name
// reach the entry; an alias that two entries of one directory have reaches
// neither: it is refused as a missing directory (76) or file (53). The
// current directory is held as the host directory it was when taken.
// Temporary files of saves are never listed and never reached.
//
// Failures raise the program's numbered errors (common/numbered_error.hpp):
// a missing file 53, a missing directory 76, no room 61, a read-only or
// forbidden place 70, too many open files 67, a name too long or not a
// valid name 64, an input/output error 57, a drive other than C: 71.
namespace platform::disk {

// Drive C: becomes hostRoot (an absolute host path); the current directory
// becomes hostCurrent, a host path at or below it. Programs call it once at
// start with "/" and the process's working directory; tests with a
// temporary directory.
void mount(const std::string& hostRoot, const std::string& hostCurrent);
// Back to the start-up state: C: is "/", the current directory the
// process's working directory.
void reset();

// The current drive: 'C'.
char currentDriveLetter();

// The current directory of `drive` (0 the current drive, 1 A:, 3 C:, ...)
// in DOS form, without the drive and without a leading "\" ("HOME\ANNA",
// "" at the root), whole however long. Another drive than C: gives 71.
std::string currentDirectory(int drive = 0);

// Free bytes of the drive ('A'..'Z'; C: the file system of its current
// directory, f_bavail * f_frsize), or -1 for a drive that does not answer.
std::int64_t freeBytes(char driveLetter);

// The length of the file a DOS path names, or -1 when there is none (also
// a directory, an unreachable drive, a missing directory). Never raises.
std::int64_t fileLength(std::string_view dosPath);

// One entry of a directory search.
struct Entry {
  std::string Name;  // shown name, "BOX" or "BOX.CNX"
  bool Directory = false;
  std::uint64_t Size = 0;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// The entries of a directory that match a DOS wildcard pattern: the path's
// directory part names the directory (76 when it does not exist), its name
// part the pattern in 8 + 3 form (each part padded, "?" any character, "*"
// the rest of its part; "*.*" matches names with or without an extension,
// a bare "*" only names without one; case-insensitive). In any directory
// but the root, "." and ".." come first when they match. Then the entries
// in the sorted order of their shown names (two entries whose aliases are
// the same are both listed). The temporary files of saves are never among
// them. An empty result is no error.
std::vector<Entry> findFiles(std::string_view dosPattern);

// The host path a DOS path names, resolved as far as it exists: for a file
// that does not exist yet, its directory resolved and its last component as
// typed (in the case typed). Raises 76 for a missing directory, 71 for
// another drive, 64 for a name that cannot be a host name, 53 (76) for an
// alias that two files (directories) share.
std::string hostPath(std::string_view dosPath);

// The DOS path of a host path, as the service shows it: "C:\" and the
// shown name of every component (capitals or an alias), the way a listing
// of each directory names it; a directory ends in "\". A relative host
// path starts at the current directory. The last component need not exist:
// it is shown under the name it will have once made there. Raises 76 for a
// directory that does not exist or lies outside drive C:.
std::string dosPathOf(std::string_view hostPath);

// A text file opened for reading, byte by byte. A directory, a device or a
// pipe is no file to read: 53. No byte is special (^Z included).
class InputFile {
 public:
  explicit InputFile(std::string_view dosPath);  // raises 53, 76, 64, 70, 67, 71, 57
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // The next byte (0-255), or -1 at the end of the file. Raises 57.
  int get();

 private:
  int Fd = -1;
  unsigned char Buffer[4096];
  std::size_t Have = 0, Next = 0;
  bool AtEnd = false;
};

// A file replaced atomically: written to a temporary file in the same
// directory (created exclusively, with a name no DOS name can have, and
// locked for as long as it exists), every write checked; commit() gives it
// the old file's owner, group and mode (a new file gets 0666 less the
// umask), syncs it, renames it over the old file and syncs the directory.
// Where the saver may not give the old file's owner or group, the old file
// is written in place instead, after a copy of its old contents is made
// beside it; that copy is put back if the rewrite fails. Without a commit,
// or when anything fails, the temporary file is removed and the old file
// stays as it was. Temporary files that no process holds any more (their
// writer was killed) are removed when the next one is created there. A
// symbolic link is saved through: the file it leads to is replaced and the
// link stays. A DOS path longer than 255 characters gives 64 before
// anything is made, a directory 64, a device or a pipe 70.
class ReplacementFile {
 public:
  explicit ReplacementFile(std::string_view dosPath);  // raises 76, 70, 61, 64, 67, 71, 57
  ~ReplacementFile();  // removes the temporary file unless committed
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  void write(std::string_view bytes);  // raises 61, 70, 57
  void commit();                       // raises 61, 70, 57

 private:
  struct State;
  std::unique_ptr<State> Impl;
};

// Removes the file a DOS path names, and syncs its directory: through a
// symbolic link, the file it leads to goes and the link stays, as a
// replacement would have made that file. A file that is not there is no
// error; a directory is a bad name (64), a device or a pipe is never
// removed (70). Raises as the replacement does.
void removeFile(std::string_view dosPath);

// The program's error number for a host errno, as above; `directory` says
// whether the failing component was a directory (ENOENT: 76, else 53). A
// name the file system refuses and a directory where a file was wanted are
// bad names (64), a missing medium a drive that does not answer (71), a
// denied operation of any kind is write protection (70); what has no better
// number is an input/output error (57).
int errorNumberFor(int hostErrno, bool directory);
// Raises that number; a name too long for the host with its reason.
[[noreturn]] void raiseHostError(int hostErrno, bool directory);

}  // namespace platform::disk
