// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The small path and disk utilities of the file procedures. Paths are DOS
// paths: an optional drive "X:", directories separated by "\", names of at
// most 8 characters with an extension of at most 3 after a ".".
namespace toolkit {

// The longest DOS path the disk takes, and the file-name entry holds.
inline constexpr int LongestPath = 255;

// What follows the last "\" or ":"; the whole path when it has neither.
std::string namePart(std::string_view path);
// The directory part, always ending in "\": "C:\PRG\A.CNX" gives "C:\PRG\",
// "A.CNX" "\", "PRG\A.CNX" "\PRG\", "C:A.CNX" "C:\".
std::string dirPart(std::string_view path);
// "X:" when the path begins with a drive, else the current drive.
std::string driveOf(std::string_view path);

// The current drive as letter and ":" ("C:").
std::string currentDrive();
// The current directory of the current drive, whole, beginning and ending
// with "\" ("\HOME\ANNA\"); the root is "\".
std::string currentDir();

std::string removeBlanks(std::string_view text);
// The path as it fits `room` characters: whole when it does, else its end
// behind "...", so that the file name, which matters most, stays whole.
std::string fitPath(std::string_view path, std::size_t room);
// 1 when the name holds one of / [ ] | < > + = ; , " or a character of code
// 0 to 32 (control characters and the blank), else 0.
int hasBadChars(std::string_view name);

// Free bytes of the drive whose letter is the first character ("C:"), or -1
// for a drive that does not answer. A count of 64 bits: today's disks hold
// more than a single-precision real counts exactly.
std::int64_t diskFree(std::string_view drive);
// What a look at a path's drive found: the drive ("A:"), which the caller
// keeps for the disk messages, and whether it answers (1) or not (0).
struct DriveCheck {
  std::string Drive;
  int Answers;
};
DriveCheck driveAccessible(std::string_view path);
// Whether the file exists and is not empty (1); 0 for a missing file, an
// empty one, a directory or an unreachable drive. Creates and removes
// nothing. The drive as driveAccessible finds it.
struct FileCheck {
  std::string Drive;
  int Exists;
};
FileCheck fileExists(std::string_view path);
// Whether the path names a directory that exists (1) or not (0): a missing
// one, a file, an unreachable drive. Creates nothing and raises nothing.
int directoryExists(std::string_view path);

}  // namespace toolkit
