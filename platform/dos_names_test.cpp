// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/error_testing.hpp"

// The rules of DOS names alone: no disk, no temporary directory.
namespace platform::disk {
namespace {

using common::errorNumberOf;

// ---- names ----

TEST(ShortName, ValidEightThreeNamesInAnyCase) {
  struct Case {
    const char* Name;
    bool Valid;
  };
  const Case cases[] = {
      {"BOX", true},
      {"box.cnx", true},
      {"ABCDEFGH.TXT", true},
      {"A.B", true},
      {"{A}~1@B.$#&", true},
      {"!#$%&'()", true},
      {"-@^_`{}~", true},
      {"12345678.123", true},
      {"", false},
      {".", false},
      {"..", false},
      {".CNX", false},       // no name before the extension
      {"BOX.", false},       // an empty extension is not one
      {"ABCDEFGHI", false},  // 9 characters
      {"BOX.CNXX", false},   // a 4-character extension
      {"A.B.C", false},      // two dots
      {"BOX CNX", false},    // a blank
      {"A+B", false},        // characters DOS refuses in names
      {"A,B", false},
      {"A[B]", false},
      {"A*", false},
      {"A?", false},
      {"M\xC3\xBCLLER", false},  // no byte beyond ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(isShortName(c.Name), c.Valid) << c.Name;
}

// Only the ASCII letters fold: a host name's other bytes (UTF-8) stay as
// they are, whatever the locale.
TEST(CaseFolding, AsciiLettersOnly) {
  EXPECT_EQ(upperText("box~1.cnx"), "BOX~1.CNX");
  EXPECT_EQ(upperText("az@[`{"), "AZ@[`{");  // the neighbours of the letters stay
  EXPECT_EQ(upperText("m\xC3\xBCller"), "M\xC3\xBCLLER");
  EXPECT_EQ(upperText("\xE4\xF6"), "\xE4\xF6");
  struct Case {
    const char *A, *B;
    bool Same;
  };
  const Case cases[] = {
      {"Box.Cnx", "BOX.CNX", true},
      {"long file.cnx", "LONG FILE.CNX", true},
      {"", "", true},
      {"BOX", "BOX.", false},
      {"BOX", "BOY", false},
      {"@", "`", false},  // 0x40 and 0x60 differ by the case bit but are no letters
      {"[", "{", false},
      {"m\xC3\xBCller", "M\xC3\x9CLLER", false},  // \xC3\xBC and \xC3\x9C: no folding beyond ASCII
  };
  for (const Case& c : cases) EXPECT_EQ(sameFolded(c.A, c.B), c.Same) << c.A << " " << c.B;
}

TEST(WithoutEmptyExtension, DosReadsBoxDotAsBox) {
  struct Case {
    const char* Typed;
    const char* Base;  // nullptr: not of that form
  };
  const Case cases[] = {
      {"BOX.", "BOX"},   {"box.", "box"},      {"ABCDEFGH.", "ABCDEFGH"},
      {"BOX", nullptr},  {"BOX.CNX", nullptr}, {".", nullptr},
      {"..", nullptr},   {"A.B.", nullptr},    {"ABCDEFGHI.", nullptr},
      {"A B.", nullptr}, {"", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> base = withoutEmptyExtension(c.Typed);
    if (c.Base == nullptr)
      EXPECT_FALSE(base) << c.Typed;
    else
      EXPECT_EQ(base.value_or("(none)"), c.Base) << c.Typed;
  }
}

// ---- shown names ----

TEST(ShownNames, ShortNamesInCapitalsOthersUnderAliases) {
  struct Case {
    std::vector<std::string> Host, Shown;
  };
  std::vector<std::string> eleven, elevenShown;
  for (int i = 0; i < 11; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "long file %02d.cnx", i);
    eleven.push_back(name);
    elevenShown.push_back(i < 9 ? "LONGFI~" + std::to_string(i + 1) + ".CNX"
                                : "LONGF~" + std::to_string(i + 1) + ".CNX");
  }
  const Case cases[] = {
      {{"box.cnx"}, {"BOX.CNX"}},
      {{"BOX"}, {"BOX"}},
      {{"{a}~1@b.$#&"}, {"{A}~1@B.$#&"}},
      {{"Long File Name.cnx"}, {"LONGFI~1.CNX"}},
      {{"a.b.c"}, {"AB~1.C"}},
      {{".hidden"}, {"HIDDEN~1"}},
      {{"archive.tar.gz"}, {"ARCHIV~1.GZ"}},
      {{"readme.html"}, {"README~1.HTM"}},
      {{"abcdefghi.txt"}, {"ABCDEF~1.TXT"}},
      {{"foo."}, {"FOO~1"}},
      {{"M\xC3\xBCller.txt"}, {"MLLER~1.TXT"}},  // UTF-8: the letters that DOS has
      {{"\xE6\x97\xA5\xE6\x9C\xAC.txt"}, {"_~1.TXT"}},
      {{"x.\xC3\xA9t\xC3\xA9"}, {"X~1.T"}},
      // Numbered in byte order of the host names, whatever the listing order.
      {{"long file b.cnx", "long file a.cnx"}, {"LONGFI~2.CNX", "LONGFI~1.CNX"}},
      // Each prefix and extension counts on its own.
      {{"long file.txt", "long file.cnx"}, {"LONGFI~1.TXT", "LONGFI~1.CNX"}},
      // An alias never takes a name another file shows.
      {{"long file.cnx", "LONGFI~1.CNX"}, {"LONGFI~2.CNX", "LONGFI~1.CNX"}},
      {{"longfi~2.cnx", "long file.cnx", "longfi~1.cnx"},
       {"LONGFI~2.CNX", "LONGFI~3.CNX", "LONGFI~1.CNX"}},
      // The all-capitals name keeps its name; else the first in byte order.
      {{"box.cnx", "BOX.CNX"}, {"BOX~1.CNX", "BOX.CNX"}},
      {{"box.cnx", "Box.cnx"}, {"BOX~1.CNX", "BOX.CNX"}},
      {eleven, elevenShown},
  };
  for (const Case& c : cases) EXPECT_EQ(shownNames(c.Host), c.Shown) << c.Host.front();
}

TEST(ShownNames, EveryNameOfADirectoryShowsDifferently) {
  const std::vector<std::string> host{
      "box.cnx",  "BOX.CNX",  "Box.Cnx",       "box~1.cnx", "BOX~1.CNX", "b o x.cnx", "b.o.x.cnx",
      ".box.cnx", "box.cnxx", "boxboxbox.cnx", "~",         "_",         ".",         "..."};
  std::vector<std::string> shown = shownNames(host);
  EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), host.size());
  for (const std::string& name : shown) EXPECT_LE(name.size(), 12u) << name;
  EXPECT_EQ(shownNames(host), shown);
}

// An alias is numbered only among the names of its own prefix and extension
// that come before it in byte order: names of other forms, or of its form
// after it, coming or going beside it never move it, and neither does the
// order in which the directory lists them.
TEST(ShownNames, AnAliasStaysWhateverOtherFormsComeAndGo) {
  const std::vector<std::string> base{"long file b.cnx", "Long Name.txt", "archive.tar.gz",
                                      "box.cnx"};
  auto shownOf = [](const std::vector<std::string>& host) {
    std::map<std::string, std::string> byHost;
    std::vector<std::string> shown = shownNames(host);
    for (std::size_t i = 0; i < host.size(); ++i) byHost[host[i]] = shown[i];
    return byHost;
  };
  const std::map<std::string, std::string> expected{{"long file b.cnx", "LONGFI~1.CNX"},
                                                    {"Long Name.txt", "LONGNA~1.TXT"},
                                                    {"archive.tar.gz", "ARCHIV~1.GZ"},
                                                    {"box.cnx", "BOX.CNX"}};
  ASSERT_EQ(shownOf(base), expected);

  const std::vector<std::vector<std::string>> around{
      {"long file a.txt"},                       // its prefix, another extension, before it
      {"a long file.cnx"},                       // its extension, another prefix, before it
      {"long files.cnx"},                        // its form, after it in byte order
      {"BOX.TXT", "box", "LONGFI~2.CNX"},        // short names, one of them an alias's form
      {"a.b.c", ".hidden", "\xE6\x97\xA5.txt"},  // aliases of their own forms
  };
  for (const auto& more : around) {
    std::vector<std::string> host = base;
    host.insert(host.end(), more.begin(), more.end());
    std::map<std::string, std::string> shown = shownOf(host);
    for (const auto& [name, alias] : expected)
      EXPECT_EQ(shown[name], alias) << name << " beside " << more.front();
  }
  std::vector<std::string> fewer{"archive.tar.gz", "long file b.cnx"};  // some gone, another order
  std::map<std::string, std::string> shown = shownOf(fewer);
  EXPECT_EQ(shown["long file b.cnx"], "LONGFI~1.CNX");
  EXPECT_EQ(shown["archive.tar.gz"], "ARCHIV~1.GZ");
}

// ---- wildcards ----

TEST(WildcardMatch, EightPlusThreeParts) {
  struct Case {
    const char* Pattern;
    const char* Name;
    bool Matches;
  };
  const Case cases[] = {
      {"*.CNX", "BOX.CNX", true},
      {"*.cnx", "BOX.CNX", true},
      {"*.CNX", "BOX", false},
      {"*.CNX", "BOX.TXT", false},
      {"*.CNX", "BOX.CN", false},
      {"*.*", "BOX.CNX", true},
      {"*.*", "BOX", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*", "BOX", true},
      {"*", "BOX.CNX", false},
      {"*", ".", true},
      {"*", "..", true},
      {"*.", "BOX", true},
      {"*.", "BOX.CNX", false},
      {"BOX", "BOX", true},
      {"BOX", "BOX.CNX", false},
      {"BOX.", "BOX", true},
      {"box.cnx", "BOX.CNX", true},
      {"?", "A", true},
      {"?", "AB", false},
      {"??", "A", true},
      {"B?X.*", "BOX.CNX", true},
      {"B?X.*", "BX.CNX", false},
      {"A*.C?X", "ABC.CNX", true},
      {"A*.C?X", "A.CAX", true},
      {"A*.C?X", "B.CNX", false},
      {"A*.C?X", "ABC.CN", false},
      {"A*B.CNX", "AXY.CNX", true},  // "*" takes the rest of its part
      {"*.C*", "BOX.CNX", true},
      {"*.C*", "BOX", false},
      {"??????????", "ABCDEFGH", true},
      {"LONGFILENAME.CNX", "LONGFILE.CNX", true},  // DOS reads 8 + 3
      {".", ".", true},
      {".", "..", false},
      {"..", "..", true},
      {"..", "BOX", false},
      {"*.*", "LONGFI~1.CNX", true},
      {"L*~1.*", "LONGFI~1.CNX", true},
      {"b?X.cN*", "BOX.CNX", true},
      {"*.CNXX", "BOX.CNX", true},  // an extension counts with its first 3
      {"*.CNXX", "BOX.CNY", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(wildcardMatch(c.Pattern, c.Name), c.Matches) << c.Pattern << " " << c.Name;
}

// ---- paths ----

TEST(ParseDos, DrivesRootsComponentsAndATrailingBackslash) {
  struct Case {
    std::string Path;
    bool FromRoot;
    std::vector<std::string> Parts;
    bool NamesDirectory;
  };
  const Case cases[] = {
      {"C:\\PROG\\BOX.CNX", true, {"PROG", "BOX.CNX"}, false},
      {"c:\\prog\\box.cnx", true, {"prog", "box.cnx"}, false},
      {"C:BOX.CNX", false, {"BOX.CNX"}, false},  // the drive's current directory
      {"BOX.CNX", false, {"BOX.CNX"}, false},
      {"\\PROG\\", true, {"PROG"}, true},
      {"PROG\\SUB\\", false, {"PROG", "SUB"}, true},
      {"\\", true, {}, true},
      {"C:\\", true, {}, true},
      {"C:", false, {}, true},
      {"", false, {}, true},
      {"..\\X", false, {"..", "X"}, false},  // "." and ".." are for the walk
      {".\\", false, {"."}, true},
      {"\\A\\..\\..\\B", true, {"A", "..", "..", "B"}, false},
      {"1:X", false, {"1:X"}, false},  // no drive: a digit is no drive letter
      {"Long File Name.cnx", false, {"Long File Name.cnx"}, false},
  };
  for (const Case& c : cases) {
    DosPath parsed = parseDos(c.Path);
    EXPECT_EQ(parsed.FromRoot, c.FromRoot) << c.Path;
    EXPECT_EQ(std::vector<std::string>(parsed.Parts.begin(), parsed.Parts.end()), c.Parts)
        << c.Path;
    EXPECT_EQ(parsed.NamesDirectory, c.NamesDirectory) << c.Path;
  }
}

TEST(ParseDos, OtherDrivesAndNamesTheHostWouldMisread) {
  struct Case {
    std::string Path;
    int Error;
  };
  const Case cases[] = {
      {"D:\\BOX.CNX", 71},
      {"a:BOX.CNX", 71},
      {"z:", 71},
      {"D:\\\\", 71},  // the drive answers first
      {"\\\\BOX.CNX", 64},
      {"PROG\\\\BOX.CNX", 64},
      {"C:\\\\", 64},
      {"\\A/B", 64},  // "/" is no separator of DOS paths
      {"A/", 64},
      {std::string("BOX.CNX\0X", 9), 64},
      {std::string("\\\0", 2), 64},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorNumberOf([&] { parseDos(c.Path); }), c.Error) << c.Path;
  EXPECT_TRUE(hasDrive("c:"));
  EXPECT_FALSE(hasDrive("c"));
  EXPECT_FALSE(hasDrive(":\\"));
  EXPECT_FALSE(hasDrive("@:"));
}

TEST(StepDots, DotStaysDotDotGoesUpNeverAboveTheRoot) {
  using Dir = std::vector<std::string>;
  struct Case {
    Dir From;
    const char* Part;
    bool Stepped;
    Dir To;
  };
  const Case cases[] = {
      {{"home", "anna"}, "..", true, {"home"}},
      {{"home"}, "..", true, {}},
      {{}, "..", true, {}},  // the root's ".." is the root
      {{"home"}, ".", true, {"home"}},
      {{}, ".", true, {}},
      {{"home"}, "anna", false, {"home"}},  // a name: looked up on the disk
      {{"home"}, "...", false, {"home"}},
      {{"home"}, ".hidden", false, {"home"}},
  };
  for (const Case& c : cases) {
    Dir dir = c.From;
    EXPECT_EQ(stepDots(dir, c.Part), c.Stepped) << c.Part;
    EXPECT_EQ(dir, c.To) << c.Part;
  }
  // However many "..": the root and no further.
  Dir dir{"a", "b"};
  for (std::string_view part : parseDos("..\\..\\..\\..\\.\\..").Parts)
    EXPECT_TRUE(stepDots(dir, part)) << part;
  EXPECT_TRUE(dir.empty());
}

}  // namespace
}  // namespace platform::disk
