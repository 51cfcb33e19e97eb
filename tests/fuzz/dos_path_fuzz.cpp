// SPDX-License-Identifier: GPL-3.0-or-later
// DOS path resolution and wildcard search on arbitrary paths and patterns, in
// a small directory tree mounted once as drive C:. Whatever the input: a host
// path stays inside the drive and names no "." or ".."; only the program's
// numbered errors come out; a listing holds DOS names that match its
// pattern, sorted, each of which leads back to a host entry (a name listed
// twice leads to the entry whose own name it is, or is refused); shown names
// are 8.3 names, each a host name in capitals or its alias, whatever the
// order of the others; wildcardMatch agrees with the way DOS compared names,
// as 11 characters; an abandoned replacement leaves no temporary file; the
// temporary file of a save held open all along is never listed, never
// reached and never removed.
//
// The first byte chooses the operation, the rest is its text.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"

namespace disk = platform::disk;

namespace {

std::string Root;

// A broken invariant: say which, then crash for the fuzzer.
#define check(condition) \
  ((condition)           \
       ? void(0)         \
       : (std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition), std::abort()))

void makeFile(const std::string& relative, const std::string& bytes) {
  std::ofstream(Root + "/" + relative, std::ios::binary) << bytes;
}

void removeTree() {
  std::error_code ignored;
  std::filesystem::remove_all(Root, ignored);
}

// A save under way for as long as the fuzzer runs, and its temporary file.
disk::ReplacementFile* Held = nullptr;
std::string HeldTemp;

// Names that fold together, a short name that is another's alias, two
// names that share an alias, hidden and UTF-8 names, nested directories
// with blanks, and a save in progress.
void mountTree() {
  char pattern[] = "/tmp/dos_path_fuzz.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) std::abort();
  char* real = ::realpath(pattern, nullptr);
  Root = real;
  std::free(real);
  std::atexit(removeTree);
  for (const char* name : {"box.cnx", "BOX.CNX", "Box.cnx", "Long File Name.cnx", "lo~es2ql.cnx",
                           "LONGFI~1.CNX", "long project 5550.cnx", "long project 7422.cnx",
                           "a.b.c", ".hidden", "M\xC3\xBCller.txt", "readme"})
    makeFile(name, "1.0,\r\n");
  makeFile("empty.cnx", "");
  ::mkdir((Root + "/Prog").c_str(), 0777);
  ::mkdir((Root + "/Prog/sub dir").c_str(), 0777);
  ::mkdir((Root + "/Prog/project folder 6636").c_str(), 0777);
  ::mkdir((Root + "/Prog/project folder 14593").c_str(), 0777);
  makeFile("Prog/Data.CNX", "data");
  makeFile("Prog/sub dir/x.txt", "x");
  disk::mount(Root, Root + "/Prog");
  Held = new disk::ReplacementFile("\\PROG\\HELD.CNX");
  Held->write("in progress");
  for (const auto& entry : std::filesystem::directory_iterator(Root + "/Prog"))
    if (entry.path().filename().string().starts_with(".~tp")) HeldTemp = entry.path().string();
  if (HeldTemp.empty()) std::abort();
}

void expectNumbered(const common::NumberedError& e) {
  static const std::set<int> known{53, 57, 61, 64, 67, 70, 71, 76};
  check(known.count(e.number()) == 1);
}

// The reference: a name or pattern as the 11 characters DOS compared, "*"
// spread as "?" over the rest of its part.
std::string asElevenCharacters(std::string_view text) {
  std::string_view base = text, ext;
  if (text != "." && text != "..") {
    if (std::size_t dot = text.rfind('.'); dot != std::string_view::npos) {
      base = text.substr(0, dot);
      ext = text.substr(dot + 1);
    }
  }
  std::string out;
  auto put = [&](std::string_view part, std::size_t width) {
    std::string field(width, ' ');
    for (std::size_t i = 0; i < width && i < part.size(); ++i) {
      if (part[i] == '*') {
        std::fill(field.begin() + static_cast<std::ptrdiff_t>(i), field.end(), '?');
        break;
      }
      char c = part[i];
      field[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    out += field;
  };
  put(base, 8);
  put(ext, 3);
  return out;
}

bool referenceMatch(std::string_view pattern, std::string_view name) {
  std::string p = asElevenCharacters(pattern), n = asElevenCharacters(name);
  for (std::size_t i = 0; i < 11; ++i)
    if (p[i] != '?' && p[i] != n[i]) return false;
  return true;
}

bool isDosName(const std::string& name) {
  std::size_t dot = name.find('.');
  std::string_view base = std::string_view(name).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? "" : std::string_view(name).substr(dot + 1);
  auto good = [](std::string_view part) {
    return std::none_of(part.begin(), part.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || c == '.' || c == ' ' || c == '/' || c == '\\' ||
             static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126;
    });
  };
  return !base.empty() && base.size() <= 8 && ext.size() <= 3 && good(base) && good(ext) &&
         (dot == std::string::npos || !ext.empty());
}

bool insideDrive(const std::string& host) {
  if (host == Root) return true;
  if (host.compare(0, Root.size() + 1, Root + "/") != 0) return false;
  std::string_view rest = std::string_view(host).substr(Root.size() + 1);
  std::size_t start = 0;
  for (;;) {
    std::size_t end = rest.find('/', start);
    std::string_view part = rest.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool exists(const std::string& host) {
  struct stat info;
  return ::lstat(host.c_str(), &info) == 0;
}

void checkHostPath(std::string_view dos) {
  std::string host = disk::hostPath(dos);
  check(insideDrive(host) && host != HeldTemp);
}

void checkListing(std::string_view dos) {
  std::vector<disk::Entry> found = disk::findFiles(dos);
  std::size_t cut = dos.rfind('\\');
  if (cut == std::string_view::npos && dos.size() >= 2 && dos[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(dos[0])))
    cut = 1;
  std::string dir(cut == std::string_view::npos ? "" : dos.substr(0, cut + 1));
  std::string_view pattern = cut == std::string_view::npos ? dos : dos.substr(cut + 1);
  if (pattern.empty()) pattern = "*.*";
  std::size_t special = 0;
  while (special < found.size() && (found[special].Name == "." || found[special].Name == ".."))
    ++special;
  std::multiset<std::string> names;
  for (const disk::Entry& e : found) names.insert(e.Name);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const disk::Entry& e = found[i];
    check(disk::wildcardMatch(pattern, e.Name));
    check(!e.Name.starts_with("~T~"));  // no temporary file (its alias would start so)
    if (i < special) {
      check(e.Directory && names.count(e.Name) == 1);
      continue;
    }
    check(isDosName(e.Name));
    if (i > special) check(found[i - 1].Name <= e.Name);
    // What a listing shows must lead back to it; a name shown twice leads
    // to the entry whose own name it is, or to neither.
    const bool twice = names.count(e.Name) > 1;
    try {
      std::string host = disk::hostPath(dir + e.Name);
      check(insideDrive(host) && exists(host));
      if (twice) check(disk::sameFolded(host.substr(host.rfind('/') + 1), e.Name));
    } catch (const common::NumberedError& error) {
      check(twice && (error.number() == 53 || error.number() == 76));
      continue;
    }
    if (!twice)
      check(e.Directory || disk::fileLength(dir + e.Name) == static_cast<std::int64_t>(e.Size));
  }
}

void checkWildcard(std::string_view text) {
  std::size_t bar = text.find('|');
  std::string_view pattern = text.substr(0, bar);
  std::string_view name = bar == std::string_view::npos ? "" : text.substr(bar + 1);
  // A shown name never holds a wildcard (a host name with one is shown
  // under its alias); the reference would read it as one.
  if (name.find_first_of("*?") != std::string_view::npos) return;
  check(disk::wildcardMatch(pattern, name) == referenceMatch(pattern, name));
}

void checkShownNames(std::string_view text) {
  std::vector<std::string> host;
  std::size_t start = 0;
  while (start <= text.size() && host.size() < 64) {
    std::size_t end = text.find('\n', start);
    std::string_view name = text.substr(start, end - start);
    if (!name.empty() && name != "." && name != ".." &&
        std::find(host.begin(), host.end(), name) == host.end())
      host.emplace_back(name);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<std::string> shown = disk::shownNames(host);
  check(shown.size() == host.size());
  for (std::size_t i = 0; i < host.size(); ++i) {
    check(isDosName(shown[i]));
    check(shown[i] == disk::aliasOf(host[i]) ||
          (disk::isShortName(host[i]) && shown[i] == disk::upperText(host[i])));
  }
  std::vector<std::string> reversed(host.rbegin(), host.rend());
  std::vector<std::string> shownReversed = disk::shownNames(reversed);
  check(std::equal(shown.begin(), shown.end(), shownReversed.rbegin()));
}

void checkReading(std::string_view dos) {
  disk::InputFile in(dos);
  for (int i = 0; i < 64; ++i) {
    int c = in.get();
    check(c >= -1 && c <= 255);
    if (c < 0) break;
  }
}

// A temporary file other than the held save's.
bool anyTemporaryFile(const std::string& dir) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.path().filename().string().starts_with(".~tp") && entry.path() != HeldTemp)
      return true;
  return false;
}

void checkAbandonedReplacement(std::string_view dos) {
  try {
    disk::ReplacementFile file(dos);
    file.write("never committed");
  } catch (const common::NumberedError& e) {
    expectNumbered(e);
  }
  check(!anyTemporaryFile(Root));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (Root.empty()) mountTree();
  if (size == 0 || size > 512) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 7) {
      case 0:
        checkHostPath(text);
        break;
      case 1:
        checkListing(text);
        break;
      case 2:
        check(disk::fileLength(text) >= -1);
        break;
      case 3:
        checkWildcard(text);
        break;
      case 4:
        checkShownNames(text);
        break;
      case 5:
        checkReading(text);
        break;
      case 6:
        checkAbandonedReplacement(text);
        break;
    }
  } catch (const common::NumberedError& e) {
    expectNumbered(e);
  }
  check(exists(HeldTemp));
  return 0;
}
