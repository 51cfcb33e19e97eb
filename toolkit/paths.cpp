// SPDX-License-Identifier: GPL-3.0-or-later
// The path and disk utilities, on the disk service.

#include "toolkit/paths.hpp"

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"

namespace toolkit {

namespace {

constexpr std::string_view Separators = "\\:";
constexpr std::string_view RefusedInNames = "/[]|<>+=;,\"";

}  // namespace

std::string namePart(std::string_view path) {
  const std::size_t last = path.find_last_of(Separators);
  if (last == std::string_view::npos) return std::string(path);
  return std::string(path.substr(last + 1));
}

std::string dirPart(std::string_view path) {
  const std::size_t last = path.find_last_of(Separators);
  std::string d =
      last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
  if (d.find(':') == std::string::npos && (d.empty() || d.front() != '\\')) d.insert(0, "\\");
  if (d.back() != '\\') d += '\\';
  return d;
}

std::string driveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  return currentDrive();
}

std::string currentDrive() {
  return std::string{platform::disk::currentDriveLetter(), ':'};
}

std::string currentDir() {
  std::string t = platform::disk::currentDirectory(0);
  if (t.empty() || t.front() != '\\') t.insert(0, "\\");
  if (t.back() != '\\') t += '\\';
  return t;
}

std::string removeBlanks(std::string_view text) {
  std::string t;
  for (char ch : text)
    if (ch != ' ') t += ch;
  return t;
}

std::string fitPath(std::string_view path, std::size_t room) {
  if (path.size() <= room) return std::string(path);
  constexpr std::string_view Ellipsis = "...";
  if (room <= Ellipsis.size()) return std::string(path.substr(path.size() - room));
  return std::string(Ellipsis) + std::string(path.substr(path.size() - (room - Ellipsis.size())));
}

int hasBadChars(std::string_view name) {
  for (char ch : name)
    if (static_cast<unsigned char>(ch) <= 32 || RefusedInNames.find(ch) != std::string_view::npos)
      return 1;
  return 0;
}

std::int64_t diskFree(std::string_view drive) {
  if (drive.empty()) return -1;
  // A path typed or read in lower case names the same drive as in capitals,
  // as it does everywhere else on the disk.
  char letter = drive.front();
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return -1;
  const std::int64_t free = platform::disk::freeBytes(letter);
  return free < 0 ? -1 : free;
}

DriveCheck driveAccessible(std::string_view path) {
  DriveCheck found{driveOf(path), 0};
  found.Answers = diskFree(found.Drive) < 0 ? 0 : 1;
  return found;
}

FileCheck fileExists(std::string_view path) {
  const DriveCheck drive = driveAccessible(path);
  if (drive.Answers == 0) return {drive.Drive, 0};
  // The length is asked for without opening the file for writing, so that
  // the test never leaves an empty file behind.
  return {drive.Drive, platform::disk::fileLength(path) > 0 ? 1 : 0};
}

int directoryExists(std::string_view path) {
  if (path.empty()) return 0;
  std::string dir(path);
  // Ending in "\" the path names the directory itself, not a name in it.
  if (dir.back() != '\\' && dir.back() != ':') dir += '\\';
  try {
    platform::disk::hostPath(dir);
  } catch (const common::NumberedError&) {
    // Only a question: a directory that cannot be reached does not exist
    // for the one who asks.
    return 0;
  }
  return 1;
}

}  // namespace toolkit
