// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using platform::Language;

// Plays the process environment for the calls that take a `variable` reader. An absent name gives
// nullptr and a name set to "" gives an empty string, so the tables below can tell "not set" from
// "set but empty". The pointer returned points into Values and lasts as long as this object.
struct Environment {
  std::map<std::string, std::string> Values;
  const char* operator()(const char* name) const {
    const auto found = Values.find(name);
    return found == Values.end() ? nullptr : found->second.c_str();
  }
};

// Traced for "fr:en_GB:it": "fr" is passed over, "en_GB" is cut to "en" and wins before "it" is
// reached. A LANGUAGE of "fr" alone ends as Italian without a look at LANG.
TEST(LanguageTest, TheFirstVariableSetAndNotEmptyDecides) {
  const struct {
    std::map<std::string, std::string> Values;
    Language Expected;
  } cases[] = {
      {{}, Language::Italian},
      {{{"LANG", "C.UTF-8"}}, Language::Italian},
      {{{"LANG", "POSIX"}}, Language::Italian},
      {{{"LANG", "it_IT.UTF-8"}}, Language::Italian},
      {{{"LANG", "de_DE.UTF-8"}}, Language::Italian},
      {{{"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANG", "en_GB"}}, Language::English},
      {{{"LANG", "en"}}, Language::English},
      {{{"LANG", "en@euro"}}, Language::English},
      {{{"LANG", "eng"}}, Language::Italian},  // not the language "en"
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, Language::Italian},
      {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "it_IT.UTF-8"}}, Language::English},
      {{{"LC_ALL", "it_IT.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::Italian},
      {{{"LANGUAGE", "en"}, {"LANG", "C.UTF-8"}}, Language::English},
      {{{"LANGUAGE", ""}, {"LANG", "en_US.UTF-8"}}, Language::English},
      {{{"LANGUAGE", "fr:en_GB:it"}}, Language::English},
      {{{"LANGUAGE", "fr:it:en"}}, Language::Italian},
      {{{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}}, Language::Italian},
      {{{"LANGUAGE", "it"}, {"LC_ALL", "en_US.UTF-8"}}, Language::Italian},
  };
  for (const auto& c : cases) {
    // The failing row is told by its variables, in the map's alphabetical order rather than the
    // table's.
    std::string named;
    for (const auto& [name, value] : c.Values) named += name + "=" + value + " ";
    EXPECT_EQ(platform::languageOf(Environment{c.Values}), c.Expected) << named;
  }
}

// The codeset is compared in lower case without hyphens: "de_DE.UTF-8@euro" gives "utf8",
// "en_US.ISO-8859-1" gives "iso88591". A name without a dot, such as "C" in LC_ALL, answers false
// at once, whatever LC_CTYPE says.
TEST(LanguageTest, TheCharacterSetIsTheLocaleNamedEvenWhereTheMachineLacksIt) {
  const struct {
    std::map<std::string, std::string> Values;
    bool Utf8;
  } cases[] = {
      {{}, false},
      {{{"LANG", "C"}}, false},
      {{{"LANG", "en_US.UTF-8"}}, true},
      {{{"LANG", "it_IT.utf8"}}, true},
      {{{"LANG", "de_DE.UTF-8@euro"}}, true},
      {{{"LANG", "en_US.ISO-8859-1"}}, false},
      {{{"LC_CTYPE", "C.UTF-8"}, {"LANG", "C"}}, true},
      {{{"LC_ALL", "C"}, {"LC_CTYPE", "C.UTF-8"}}, false},
      {{{"LC_ALL", ""}, {"LANG", "en_GB.UTF-8"}}, true},
  };
  for (const auto& c : cases) {
    std::string named;
    for (const auto& [name, value] : c.Values) named += name + "=" + value + " ";
    EXPECT_EQ(platform::utf8Named(Environment{c.Values}), c.Utf8) << named;
  }
}

TEST(LanguageTest, FillPutsTheValuesInOrder) {
  EXPECT_EQ(platform::fill("valori ammessi da %s a %s", {"0", "1000"}),
            "valori ammessi da 0 a 1000");
  EXPECT_EQ(platform::fill("%s%% di %s", {"5", "c"}), "5% di c");
  // A "%s" with no value left disappears from the text.
  EXPECT_EQ(platform::fill("senza %s", {}), "senza ");
}

TEST(LanguageTest, WidthCountsCharactersNotBytes) {
  EXPECT_EQ(platform::displayWidth("velocità"), 8);
  // Ten characters in 17 bytes: the three box characters take three bytes each and "²" takes two.
  EXPECT_EQ(platform::displayWidth("┌─┐ 12 cm²"), 10);
  EXPECT_EQ(platform::displayWidth(""), 0);
}

// Italian is the texts themselves, in code page 437 for the screen; a
// fixed text keeps its width.
TEST(LanguageTest, ItalianIsTheTextAsWritten) {
  // The language is state of the whole process, so each test sets the one it needs.
  ASSERT_TRUE(platform::useLanguage(Language::Italian));
  EXPECT_EQ(platform::tr("velocità accettabile"), "velocit\x85 accettabile");
  EXPECT_EQ(platform::trUtf8("velocità accettabile"), "velocità accettabile");
  EXPECT_EQ(platform::trIn("calcolo Fb...", "f"), "f");
  EXPECT_EQ(platform::trFixed("CONDOTTO"), "CONDOTTO");
}

// English comes from the build tree's catalogue beside the test programs;
// a text it lacks stays Italian, and a missing catalogue keeps Italian.
TEST(LanguageTest, EnglishComesFromTheCatalogueBesideTheProgram) {
  ASSERT_TRUE(platform::useLanguage(Language::English));
  EXPECT_EQ(platform::language(), Language::English);
  EXPECT_EQ(platform::tr("fine lavoro             "), "quit                    ");
  EXPECT_EQ(platform::trIn("fine lavoro             ", "q"), "q");
  // gettext hands back the key itself when it finds no translation.
  EXPECT_EQ(platform::tr("un testo che il catalogo non ha"), "un testo che il catalogo non ha");
  EXPECT_EQ(platform::tr(""), "");  // not the catalogue's header
  EXPECT_EQ(platform::trUtf8(""), "");
  EXPECT_EQ(platform::trFixed("fine lavoro             "), "quit                    ");

  // Changing the folder also drops the binding and the cached English texts. Without that, the
  // next useLanguage would find the catalogue still bound and succeed.
  platform::useCatalogueFolder("/nonexistent");
  EXPECT_FALSE(platform::useLanguage(Language::English));
  EXPECT_EQ(platform::language(), Language::Italian);
  EXPECT_EQ(platform::tr("fine lavoro             "), "fine lavoro             ");
  // The folder outlives the test, so the search beside the program has to be restored before
  // English can be bound again.
  platform::useCatalogueFolder("");
  ASSERT_TRUE(platform::useLanguage(Language::English));
  EXPECT_EQ(platform::tr("fine lavoro             "), "quit                    ");
  // Leaves Italian in force for whatever runs later in this process.
  platform::useLanguage(Language::Italian);
}

}  // namespace
