// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/disk/dos_names.hpp"

#include <gtest/gtest.h>

#include <map>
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

// The aliases themselves, pinned: a project file holds the path it was saved
// under, aliases and all, so a changed rule or hash would make the paths of
// every file written before lead elsewhere.
TEST(AliasOf, AFewLettersAHashOfTheWholeNameAndTheExtension) {
  struct Case {
    const char *Host, *Alias;
  };
  const Case cases[] = {
      {"Long File Name.cnx", "LO~ES2QL.CNX"},
      {"projects-b", "PR~YLEGN"},
      {"progetto_grande.cnx", "PR~QY9RG.CNX"},
      {"a.b.c", "AB~RCBSA.C"},  // the last extension; the dots before it go
      {".hidden", "HI~BTISU"},  // a leading dot starts no extension
      {"archive.tar.gz", "AR~WJDY1.GZ"},
      {"readme.html", "RE~TO709.HTM"},  // the extension's first 3
      {"foo.", "FO~P85IW"},
      {"a b.cnx", "AB~B17ZJ.CNX"},                      // no blank in a DOS name
      {"M\xC3\xBCller.txt", "ML~Z6J6U.TXT"},            // UTF-8: the letters that DOS has
      {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "_~D5W3A.TXT"},  // none of them
      {"x.\xC3\xA9t\xC3\xA9", "X~MI89D.T"},
      {"...", "_~9AWUS"},
      // The whole name, case and all: names that fold together differ.
      {"box.cnx", "BO~YZYYQ.CNX"},
      {"Box.cnx", "BO~NKF58.CNX"},
      {"BOX.CNX", "BO~L4FC3.CNX"},
      {"long file a.cnx", "LO~TYC50.CNX"},
      {"long file b.cnx", "LO~DZXH6.CNX"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aliasOf(c.Host), c.Alias) << c.Host;
    EXPECT_TRUE(isShortName(c.Alias)) << c.Alias;  // typed back as any DOS name
  }
}

TEST(ShownNames, ShortNamesInCapitalsOthersUnderTheirAliases) {
  struct Case {
    std::vector<std::string> Host, Shown;
  };
  const Case cases[] = {
      {{"box.cnx"}, {"BOX.CNX"}},
      {{"BOX"}, {"BOX"}},
      {{"{a}~1@b.$#&"}, {"{A}~1@B.$#&"}},
      {{"~", "_"}, {"~", "_"}},
      {{"Long File Name.cnx", "a.b.c"}, {"LO~ES2QL.CNX", "AB~RCBSA.C"}},
      // The all-capitals name keeps its name; else the first in byte order.
      // The others show their own aliases, in any listing order.
      {{"box.cnx", "BOX.CNX"}, {"BO~YZYYQ.CNX", "BOX.CNX"}},
      {{"box.cnx", "Box.cnx"}, {"BO~YZYYQ.CNX", "BOX.CNX"}},
      {{"Box.cnx", "box.cnx", "BOX.CNX"}, {"BO~NKF58.CNX", "BO~YZYYQ.CNX", "BOX.CNX"}},
      // A host name of an alias's form is a short name like any other.
      {{"Long File Name.cnx", "lo~es2ql.cnx"}, {"LO~ES2QL.CNX", "LO~ES2QL.CNX"}},
      // Two names of one form whose hashes meet show the same alias: the
      // disk refuses it rather than pick one.
      {{"long project 5550.cnx", "long project 7422.cnx"}, {"LO~PYKMU.CNX", "LO~PYKMU.CNX"}},
  };
  for (const Case& c : cases) EXPECT_EQ(shownNames(c.Host), c.Shown) << c.Host.front();
}

// An alias depends on its own name alone: names of its form or of any other
// coming and going beside it, in any listing order, never move it. Only the
// folding of short names looks at the neighbours, as it always did.
TEST(ShownNames, AnAliasStaysWhateverComesAndGoesBesideIt) {
  const std::vector<std::string> base{"long file b.cnx", "Long Name.txt", "archive.tar.gz",
                                      "box.cnx"};
  auto shownOf = [](const std::vector<std::string>& host) {
    std::map<std::string, std::string> byHost;
    std::vector<std::string> shown = shownNames(host);
    for (std::size_t i = 0; i < host.size(); ++i) byHost[host[i]] = shown[i];
    return byHost;
  };
  const std::map<std::string, std::string> expected{{"long file b.cnx", aliasOf("long file b.cnx")},
                                                    {"Long Name.txt", aliasOf("Long Name.txt")},
                                                    {"archive.tar.gz", aliasOf("archive.tar.gz")},
                                                    {"box.cnx", "BOX.CNX"}};
  ASSERT_EQ(shownOf(base), expected);

  const std::vector<std::vector<std::string>> around{
      {"long file a.cnx"},                             // its form, before it in byte order
      {"long files.cnx", "long file c.cnx"},           // its form, after it
      {"long file a.txt", "a long file.cnx"},          // another extension, another prefix
      {"BOX.TXT", "box", aliasOf("long file b.cnx")},  // short names, one of them its alias
      {"a.b.c", ".hidden", "\xE6\x97\xA5.txt"},        // aliases of their own forms
  };
  for (const auto& more : around) {
    std::vector<std::string> host = more;
    host.insert(host.end(), base.begin(), base.end());
    std::map<std::string, std::string> shown = shownOf(host);
    for (const auto& [name, alias] : expected)
      EXPECT_EQ(shown[name], alias) << name << " beside " << more.front();
  }
  std::vector<std::string> fewer{"archive.tar.gz", "long file b.cnx"};  // some gone, another order
  std::map<std::string, std::string> shown = shownOf(fewer);
  EXPECT_EQ(shown["long file b.cnx"], expected.at("long file b.cnx"));
  EXPECT_EQ(shown["archive.tar.gz"], expected.at("archive.tar.gz"));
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
