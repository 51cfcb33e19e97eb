// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

// The language the programs speak. Their texts are written in Italian in
// the code (UTF-8), and those texts are the keys of the message catalogue
// (GNU gettext, text domain "tunedport"): a text the catalogue does not
// translate, and every text in Italian, is shown as it is written.
//
// A text is marked where it is written, with one of the calls below when
// it is looked up on the spot, or with N_ where a table holds it and the
// code that shows it looks it up (tr(row.Label)). The marks are what the
// catalogue is extracted from (po/, the build's "pot" target).
namespace platform {

enum class Language { Italian, English };

// The language the environment names: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides. LANGUAGE is a
// list ("fr:en"): its first entry in a language the programs speak wins
// (Italian, their own, counts as one). A name means English when its
// language part is "en" ("en", "en_GB.UTF-8", "en_US"), whether or not the
// machine has that locale; C, POSIX, Italian and every other language are
// Italian. `variable` reads the environment (nullptr: not set).
Language languageOf(const std::function<const char*(const char*)>& variable);

// At start-up: the language the environment names, with its catalogue
// found beside the program (../share/locale from the executable's folder,
// as the build tree and an installation lay it out) or, failing that, in
// the installation's locale folder. Without a catalogue the programs speak
// Italian.
void startLanguage();

// The language in force, and a language put in force (tests, and
// startLanguage). English needs the catalogue: without it Italian stays,
// and the result is false.
Language language();
bool useLanguage(Language wanted);

// The catalogue folder (the one holding en/LC_MESSAGES/tunedport.mo) that
// useLanguage reads; startLanguage sets it. Empty: the one found beside
// the program or installed.
void useCatalogueFolder(std::string folder);

// The text in the language in force, as code page 437 bytes for the
// screen. The result stays valid for the life of the program.
const std::string& tr(const char* italian);
// The same in UTF-8, for the command line and the files people read.
const std::string& trUtf8(const char* italian);
// The same for the few texts that say the same Italian words with two
// meanings (a menu's key letter): the context tells them apart.
const std::string& trIn(const char* context, const char* italian);
// A text whose cells are fixed (a title, the banner), in code page 437 and
// padded with blanks to the Italian text's width: no cell after it moves.
std::string trFixed(const char* italian);

// `text` with each "%s" replaced by the next of `values`, in order ("%%"
// is a "%"): the values of a translated sentence, wherever the language
// puts them.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

// Whether the environment's character set is UTF-8: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names a locale whose codeset
// is UTF-8 ("en_US.UTF-8", "it_IT.utf8", "C.UTF-8"). The terminal uses it
// where the machine lacks the locale named: its character set holds.
bool utf8Named(const std::function<const char*(const char*)>& variable);

// The display width of a UTF-8 text: one cell a character (the programs
// show only characters of code page 437, each one cell).
int displayWidth(std::string_view utf8);

}  // namespace platform

// A text of a table, marked for the catalogue and looked up where it is
// shown.
#define N_(text) text
// The same with a context that tells apart two texts of the same words
// (a menu entry's key letter, in the context of its entry).
#define NC_(context, text) text
