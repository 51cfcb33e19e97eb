// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.hpp"

#include <algorithm>
#include <cstddef>
#include <map>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "common/numbered_error.hpp"

namespace platform::disk {

namespace {

namespace Err = common::Err;
using common::raiseError;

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

// The prefix and extension of a name's alias: up to 6 name characters of the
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
  std::string prefix = keep(base, 6);
  if (prefix.empty()) prefix = "_";
  return {prefix, keep(ext, 3)};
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

std::vector<std::string> shownNames(const std::vector<std::string>& hostNames) {
  std::vector<std::size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

  std::vector<std::string> shown(hostNames.size());
  std::unordered_set<std::string> taken;
  std::vector<std::size_t> aliased;
  // A short name keeps its capitals unless a name before it in byte order
  // has them already; an all-capitals name always comes first of its kind.
  for (std::size_t i : order) {
    if (isShortName(hostNames[i])) {
      std::string name = upperText(hostNames[i]);
      if (taken.insert(name).second) {
        shown[i] = std::move(name);
        continue;
      }
    }
    aliased.push_back(i);
  }
  std::map<std::pair<std::string, std::string>, unsigned long> lastNumber;
  for (std::size_t i : aliased) {
    auto parts = aliasParts(hostNames[i]);
    unsigned long& number = lastNumber[parts];
    for (;;) {
      std::string digits = std::to_string(++number);
      std::size_t room = digits.size() < 7 ? 7 - digits.size() : 0;
      std::string alias = parts.first.substr(0, room) + "~" + digits;
      if (!parts.second.empty()) alias += "." + parts.second;
      if (taken.insert(alias).second) {
        shown[i] = std::move(alias);
        break;
      }
    }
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
