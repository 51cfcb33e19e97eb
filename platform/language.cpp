// SPDX-License-Identifier: GPL-3.0-or-later
// The language of the texts, through GNU gettext (the C library's).

#include "platform/language.hpp"

#include <libintl.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cctype>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "common/utf8.hpp"
#include "platform/cp437.hpp"

namespace platform {

namespace {

constexpr const char* Domain = "tunedport";
constexpr const char* CatalogueFile = "en/LC_MESSAGES/tunedport.mo";

// The language part of a locale or LANGUAGE name: "en" of "en_GB.UTF-8".
std::string_view languagePart(std::string_view name) {
  return name.substr(0, name.find_first_of("_.@"));
}

bool regularFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The folder of the running program, from the kernel's link to it.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  const std::string exe(path, static_cast<std::size_t>(length));
  return exe.substr(0, exe.rfind('/'));
}

struct LanguageState {
  std::mutex Lock;
  Language InForce = Language::Italian;
  std::string Folder;  // chosen by the caller; empty: beside the program, else installed
  bool Bound = false;
  // The texts looked up, by language and key (context, 4, text): node-based,
  // so that what tr returns stays where it is.
  std::map<std::string, std::string, std::less<>> Screen[2], Utf8[2];
};

LanguageState& state() {
  static LanguageState s;
  return s;
}

std::string catalogueFolder(const LanguageState& s) {
  if (!s.Folder.empty()) return regularFile(s.Folder + "/" + CatalogueFile) ? s.Folder : "";
  if (const std::string beside = programFolder() + "/../share/locale";
      regularFile(beside + "/" + CatalogueFile))
    return beside;
#ifdef SUITE_LOCALEDIR
  if (regularFile(std::string(SUITE_LOCALEDIR) + "/" + CatalogueFile)) return SUITE_LOCALEDIR;
#endif
  return {};
}

// The catalogue bound and the C library told to read its English, whatever
// locale the machine has: LANGUAGE picks the catalogue wherever the
// messages' locale is not "C", and C.UTF-8 is one every system has.
bool bindEnglish(LanguageState& s) {
  const std::string folder = catalogueFolder(s);
  if (folder.empty()) return false;
  if (bindtextdomain(Domain, folder.c_str()) == nullptr) return false;
  bind_textdomain_codeset(Domain, "UTF-8");
  ::setenv("LANGUAGE", "en", 1);
  if (std::setlocale(LC_MESSAGES, "C.UTF-8") == nullptr) std::setlocale(LC_MESSAGES, "C.utf8");
  s.Bound = true;
  return true;
}

const std::string& lookUp(const char* context, const char* italian, bool screen) {
  LanguageState& s = state();
  const std::lock_guard<std::mutex> hold(s.Lock);
  const auto index = static_cast<std::size_t>(s.InForce);
  auto& texts = screen ? s.Screen[index] : s.Utf8[index];
  std::string key;
  if (context != nullptr) (key += context) += '\x04';
  key += italian;
  if (const auto found = texts.find(key); found != texts.end()) return found->second;
  std::string translated = italian;
  // The catalogue's header is its entry for the empty text: no text of ours.
  if (s.InForce == Language::English && *italian != '\0')
    translated = context != nullptr ? dgettext(Domain, key.c_str()) : dgettext(Domain, italian);
  // A text without a translation comes back as the key itself.
  if (context != nullptr && translated == key) translated = italian;
  return texts.emplace(std::move(key), screen ? cp437(translated) : std::move(translated))
      .first->second;
}

}  // namespace

Language languageOf(const std::function<const char*(const char*)>& variable) {
  if (const char* list = variable("LANGUAGE"); list != nullptr && *list != '\0') {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      const std::string_view language = languagePart(rest.substr(0, colon));
      if (language == "en") return Language::English;
      if (language == "it") return Language::Italian;
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
    return Language::Italian;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = variable(name); value != nullptr && *value != '\0')
      return languagePart(value) == "en" ? Language::English : Language::Italian;
  return Language::Italian;
}

bool utf8Named(const std::function<const char*(const char*)>& variable) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = variable(name);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view locale = value;
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return false;
    std::string codeset;
    for (char c : locale.substr(dot + 1, locale.find('@', dot) - dot - 1))
      if (c != '-') codeset += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return codeset == "utf8";
  }
  return false;
}

void startLanguage() {
  useLanguage(languageOf([](const char* name) { return std::getenv(name); }));
}

Language language() {
  LanguageState& s = state();
  const std::lock_guard<std::mutex> hold(s.Lock);
  return s.InForce;
}

bool useLanguage(Language wanted) {
  LanguageState& s = state();
  const std::lock_guard<std::mutex> hold(s.Lock);
  if (wanted == Language::English && !s.Bound && !bindEnglish(s)) {
    s.InForce = Language::Italian;
    return false;
  }
  s.InForce = wanted;
  return true;
}

void useCatalogueFolder(std::string folder) {
  LanguageState& s = state();
  const std::lock_guard<std::mutex> hold(s.Lock);
  s.Folder = std::move(folder);
  s.Bound = false;
  s.Screen[1].clear();
  s.Utf8[1].clear();
}

const std::string& tr(const char* italian) {
  return lookUp(nullptr, italian, true);
}

const std::string& trUtf8(const char* italian) {
  return lookUp(nullptr, italian, false);
}

const std::string& trIn(const char* context, const char* italian) {
  return lookUp(context, italian, true);
}

std::string trFixed(const char* italian) {
  std::string text = tr(italian);
  const auto width = static_cast<std::size_t>(displayWidth(italian));
  text.resize(width, ' ');  // a longer translation is cut where the Italian ends
  return text;
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  auto next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
    } else if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 's') {
      if (next != values.end()) out += *next++;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

int displayWidth(std::string_view utf8) {
  int width = 0;
  for (std::size_t i = 0; i < utf8.size(); ++width) {
    const std::size_t length = common::utf8CharacterLength(utf8, i);
    i += length == 0 ? 1 : length;
  }
  return width;
}

}  // namespace platform
