// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk/dos_names.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "common/numbered_error.hpp"

namespace platform::disk {

namespace {

namespace Err = common::Err;
using common::raiseError;

constexpr std::size_t AliasHashLength = 5;

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The characters a DOS file name may hold.
bool isNameChar(char c) {
  if (isLetter(c) || (c >= '0' && c <= '9')) return true;
  for (char allowed : std::string_view("!#$%&'()-@^_`{}~"))
    if (c == allowed) return true;
  return false;
}

bool allNameChars(std::string_view text) {
  return std::all_of(text.begin(), text.end(), isNameChar);
}

// The prefix and extension of a name's alias: up to 2 name characters of the
// part before the last "." in capitals ("_" when none is left), up to 3 of
// the part after it. Leading dots are not an extension.
std::pair<std::string, std::string> aliasParts(std::string_view name) {
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  std::string_view base = name, ext;
  if (std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  auto keep = [](std::string_view from, std::size_t most) {
    std::string kept;
    for (char c : from)
      if (kept.size() < most && isNameChar(c)) kept += upper(c);
    return kept;
  };
  std::string prefix = keep(base, 2);
  if (prefix.empty()) prefix = "_";
  return {prefix, keep(ext, 3)};
}

// The hash in an alias: 64-bit FNV-1a over the name's bytes, its bits then
// mixed (the finaliser of MurmurHash3) so that names differing only at the
// end spread over all of it, written as 5 digits in base 36. It is spelled
// out here rather than taken from the library because an alias must be the
// same in every build and every run.
std::string aliasHash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3u;
  }
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdu;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53u;
  h ^= h >> 33;
  constexpr std::string_view Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string text(AliasHashLength, '0');
  for (std::size_t i = AliasHashLength; i-- > 0;) {
    text[i] = Digits[h % Digits.size()];
    h /= Digits.size();
  }
  return text;
}

// A name or pattern split into its 8 + 3 parts; "." and ".." are names with
// no extension.
std::pair<std::string_view, std::string_view> shortParts(std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part, both sides padded with blanks to `width` as DOS held them.
bool partMatches(std::string_view pattern, std::string_view name, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    char p = i < pattern.size() ? pattern[i] : ' ';
    if (p == '*') return true;
    char c = i < name.size() ? name[i] : ' ';
    if (p != '?' && upper(p) != upper(c)) return false;
  }
  return true;
}

}  // namespace

// ---- names ----

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upperText(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = upper(c);
  return result;
}

bool sameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool isShortName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8 || !allNameChars(base)) return false;
  if (dot == std::string_view::npos) return true;
  std::string_view ext = name.substr(dot + 1);
  return !ext.empty() && ext.size() <= 3 && allNameChars(ext);
}

std::optional<std::string_view> withoutEmptyExtension(std::string_view typed) {
  if (typed.size() < 2 || typed.back() != '.') return std::nullopt;
  std::string_view base = typed.substr(0, typed.size() - 1);
  if (base.find('.') != std::string_view::npos || !isShortName(base)) return std::nullopt;
  return base;
}

// ---- shown names ----

std::string aliasOf(std::string_view hostName) {
  auto [prefix, ext] = aliasParts(hostName);
  std::string alias = prefix + "~" + aliasHash(hostName);
  if (!ext.empty()) alias += "." + ext;
  return alias;
}

std::vector<std::string> shownNames(const std::vector<std::string>& hostNames) {
  std::vector<std::size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

  // A short name keeps its capitals unless a name before it in byte order
  // has them already; an all-capitals name always comes first of its kind.
  std::vector<std::string> shown(hostNames.size());
  std::unordered_set<std::string> capitals;
  for (std::size_t i : order) {
    if (isShortName(hostNames[i])) {
      std::string name = upperText(hostNames[i]);
      if (capitals.insert(name).second) {
        shown[i] = std::move(name);
        continue;
      }
    }
    shown[i] = aliasOf(hostNames[i]);
  }
  return shown;
}

// ---- wildcards ----

bool wildcardMatch(std::string_view pattern, std::string_view name) {
  auto [patternBase, patternExt] = shortParts(pattern);
  auto [nameBase, nameExt] = shortParts(name);
  return partMatches(patternBase, nameBase, 8) && partMatches(patternExt, nameExt, 3);
}

// ---- paths ----

bool hasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && isLetter(path[0]);
}

DosPath parseDos(std::string_view path) {
  if (hasDrive(path)) {
    if (upper(path[0]) != 'C') raiseError(Err::DriveNotReady);
    path.remove_prefix(2);
  }
  DosPath parsed;
  if (!path.empty() && path.front() == '\\') {
    parsed.FromRoot = true;
    path.remove_prefix(1);
  }
  if (path.empty()) {
    parsed.NamesDirectory = true;
    return parsed;
  }
  std::size_t start = 0;
  for (;;) {
    std::size_t end = path.find('\\', start);
    std::string_view part = path.substr(start, end - start);
    if (end == std::string_view::npos) {
      if (part.empty())
        parsed.NamesDirectory = true;
      else
        parsed.Parts.push_back(part);
      break;
    }
    if (part.empty()) raiseError(Err::BadFileName);  // "\\"
    parsed.Parts.push_back(part);
    start = end + 1;
  }
  // "/" would be a separator on the host and NUL would end the host name.
  for (std::string_view part : parsed.Parts)
    if (part.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos)
      raiseError(Err::BadFileName);
  return parsed;
}

bool stepDots(std::vector<std::string>& dir, std::string_view part) {
  if (part == ".") return true;
  if (part == "..") {
    if (!dir.empty()) dir.pop_back();
    return true;
  }
  return false;
}

}  // namespace platform::disk
