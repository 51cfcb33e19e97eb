// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/error_messages.hpp"

#include "common/numbered_error.hpp"
#include "platform/cp437.hpp"
#include "platform/language.hpp"
#include "platform/video_memory.hpp"
#include "toolkit/paths.hpp"

namespace storage {

namespace {

namespace Err = common::Err;

// A message about a file ("file %s non trovato", in the language in force)
// on the one row of the status line: a path too long for it loses its
// start, so that what the message says about the file stays readable.
std::string aboutPath(const char* message, std::string_view path) {
  const std::string& text = platform::tr(message);
  const std::size_t around = platform::fill(text, {""}).size();
  const std::size_t room = platform::ScreenCols > around ? platform::ScreenCols - around : 0;
  return platform::fill(text, {toolkit::fitPath(path, room)});
}

// A bad file name, or a path longer than a path may be (which the disk and
// the project file both refuse as a bad name): then the message says so.
std::string badName(std::string_view path) {
  if (path.size() > static_cast<std::size_t>(toolkit::LongestPath))
    return aboutPath(N_("percorso troppo lungo %s"), path);
  return platform::tr("nome del file errato");
}

// The arithmetic failures a design's values can raise, by name.
const char* valueErrorName(int number) {
  switch (number) {
    case Err::IllegalFunctionCall:
      return N_("funzione non valida");
    case Err::Overflow:
      return N_("overflow");
    case Err::SubscriptOutOfRange:
      return N_("indice fuori dei limiti");
    case Err::DivisionByZero:
      return N_("divisione per zero");
  }
  return nullptr;
}

// A text in the language asked for: Italian as it is written, whatever the
// language in force.
std::string inLanguage(const char* italian, platform::Language language) {
  return language == platform::Language::Italian ? platform::cp437(italian) : platform::tr(italian);
}

}  // namespace

std::string valueErrorMessage(int number, platform::Language language) {
  const char* name = valueErrorName(number);
  if (name == nullptr) return "";
  return platform::fill(inLanguage(N_("errore %s (%s) nei valori del progetto"), language),
                        {std::to_string(number), inLanguage(name, language)});
}

std::string errorMessage(int number, const ErrorSubject& subject) {
  const std::string drive(subject.Drive), device(subject.Device);
  // A bad name's reason names the path, as a path too long for the disk.
  // The reasons are the platform's own texts, marked where it gives them.
  if (!subject.Reason.empty()) {
    const std::string& reason = platform::tr(std::string(subject.Reason).c_str());
    return number == Err::BadFileName
               ? reason + " " +
                     toolkit::fitPath(subject.Path, platform::ScreenCols - reason.size() - 1)
               : reason;
  }
  switch (number) {
    case Err::OutOfMemory:
      return platform::tr("MEMORIA INSUFFICIENTE");
    case Err::DeviceFault:
      return platform::fill(platform::tr("errore su dispositivo hardware %s"), {device});
    case Err::OutOfPaper:
      return platform::tr("stampante scollegata");
    case Err::FileNotFound:
      return aboutPath(N_("file %s non trovato"), subject.Path);
    case Err::DeviceIo:
      return platform::tr("errore di i/o");
    case Err::DiskFull:
      return platform::fill(platform::tr("spazio su disco %s insufficiente"), {drive});
    case Err::InputPastEnd:
      return aboutPath(N_("file %s incompatibile con Canalix"), subject.Path);
    case Err::BadFileName:
      return badName(subject.Path);
    case Err::TooManyFiles:
      return platform::tr("troppi file nella directory corrente");
    case Err::DeviceUnavailable:
      return platform::fill(platform::tr("dispositivo %s assente"), {device});
    case Err::WriteProtected:
      return platform::fill(platform::tr("disco %s protetto dalla scrittura"), {drive});
    case Err::DriveNotReady:
      return platform::fill(platform::tr("drive %s non accessibile"), {drive});
    case Err::PathNotFound:
      return aboutPath(N_("percorso %s non esistente"), subject.Path);
    default:
      return "";
  }
}

}  // namespace storage
