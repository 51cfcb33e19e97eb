// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of DOS names that need no host: what an 8.3 name is, how DOS
// folds case, the names a directory's entries are shown under (capitals or
// aliases), wildcard matching in 8 + 3 form, and how a DOS path is taken
// apart. The disk service (platform/disk/disk.hpp) applies them to host
// directories; here they are plain functions of their arguments.
namespace platform::disk {

// ---- names ----

// DOS capitals: only the ASCII letters fold, every other byte stays.
char upper(char c);
std::string upperText(std::string_view text);
// Equal apart from the case of ASCII letters.
bool sameFolded(std::string_view a, std::string_view b);

// A valid 8.3 name apart from its case: 1-8 name characters (letters,
// digits and !#$%&'()-@^_`{}~), then optionally "." and 1-3 more.
bool isShortName(std::string_view name);

// DOS takes "BOX." for BOX: the name with its empty extension dropped, or
// nothing when the typed name is not of that form.
std::optional<std::string_view> withoutEmptyExtension(std::string_view typed);

// ---- shown names ----

// The alias of a host name, a function of that name alone: up to 2 name
// characters of the part before its last "." in capitals ("_" when none is
// left; leading dots do not start an extension), "~", 5 characters (0-9,
// A-Z) of a hash of the whole host name, byte for byte, then "." and up to 3
// name characters of its last extension in capitals. "Long File Name.cnx"
// is LO~ES2QL.CNX in every run and beside any other name. Aliases are
// written into project files: the rule never changes.
std::string aliasOf(std::string_view hostName);

// The shown names of one directory's host names ("." and ".." left out), in
// the order given. A valid 8.3 name (apart from case) shows in capitals; when
// several fold to the same capitals, the first in byte order keeps them (the
// all-capitals one, when there is one) and the others show their aliases, as
// does every other name. Two entries can show the same name (their aliases
// are the same, or an alias is another entry's name): the disk service
// refuses such an alias rather than pick one of them.
std::vector<std::string> shownNames(const std::vector<std::string>& hostNames);

// ---- wildcards ----

// Does a DOS wildcard pattern (the name part alone) match a shown name?
// Both are taken in 8 + 3 form, each part padded: "?" any character, "*"
// the rest of its part ("*.*" matches names with or without an extension, a
// bare "*" only names without one), case-insensitive. A part longer than 8
// (3) counts with its first 8 (3) characters, as DOS read it.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// ---- paths ----

// Does a DOS path start with a drive ("C:", "a:")?
bool hasDrive(std::string_view path);

// A DOS path taken apart: where it starts, its components, and whether it
// ends in "\" (or is nothing but a drive).
struct DosPath {
  bool FromRoot = false;
  std::vector<std::string_view> Parts;  // views into the parsed text
  bool NamesDirectory = false;
};

// Takes a DOS path apart. A drive other than C: raises 71; an empty
// component ("\\") and a "/" or NUL, which the host would read otherwise,
// raise 64.
DosPath parseDos(std::string_view path);

// One step of a walk through directories held as their names below the
// drive's root: "." stays, ".." goes up (never above the root). Any other
// component is a name to look up on the disk: false, `dir` untouched.
bool stepDots(std::vector<std::string>& dir, std::string_view part);

}  // namespace platform::disk
