// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/error_messages.hpp"

#include "common/numbered_error.hpp"
#include "platform/video_memory.hpp"
#include "toolkit/paths.hpp"

namespace storage {

namespace {

namespace Err = common::Err;

// "file " + path + " non trovato" and its kind, on the one row of the status
// line: a path too long for it loses its start, so that what the message
// says about the file stays readable.
std::string aboutPath(std::string_view before, std::string_view path, std::string_view after) {
  const std::size_t room = platform::ScreenCols - before.size() - after.size();
  return std::string(before) + toolkit::fitPath(path, room) + std::string(after);
}

// A bad file name, or a path longer than a path may be (which the disk and
// the project file both refuse as a bad name): then the message says so.
std::string badName(std::string_view path) {
  if (path.size() > static_cast<std::size_t>(toolkit::LongestPath))
    return aboutPath("percorso troppo lungo ", path, "");
  return "nome del file errato";
}

// The arithmetic failures a design's values can raise, by name.
const char* valueErrorName(int number) {
  switch (number) {
    case Err::IllegalFunctionCall:
      return "funzione non valida";
    case Err::Overflow:
      return "overflow";
    case Err::SubscriptOutOfRange:
      return "indice fuori dei limiti";
    case Err::DivisionByZero:
      return "divisione per zero";
  }
  return nullptr;
}

}  // namespace

std::string valueErrorMessage(int number) {
  const char* name = valueErrorName(number);
  if (name == nullptr) return "";
  return "errore " + std::to_string(number) + " (" + name + ") nei valori del progetto";
}

std::string errorMessage(int number, const ErrorSubject& subject) {
  const std::string drive(subject.Drive), device(subject.Device);
  // A bad name's reason names the path, as a path too long for the disk.
  if (!subject.Reason.empty())
    return number == Err::BadFileName
               ? aboutPath(std::string(subject.Reason) + " ", subject.Path, "")
               : std::string(subject.Reason);
  switch (number) {
    case Err::OutOfMemory:
      return "MEMORIA INSUFFICIENTE";
    case Err::DeviceFault:
      return "errore su dispositivo hardware " + device;
    case Err::OutOfPaper:
      return "stampante scollegata";
    case Err::FileNotFound:
      return aboutPath("file ", subject.Path, " non trovato");
    case Err::DeviceIo:
      return "errore di i/o";
    case Err::DiskFull:
      return "spazio su disco " + drive + " insufficiente";
    case Err::InputPastEnd:
      return aboutPath("file ", subject.Path, " incompatibile con Canalix");
    case Err::BadFileName:
      return badName(subject.Path);
    case Err::TooManyFiles:
      return "troppi file nella directory corrente";
    case Err::DeviceUnavailable:
      return "dispositivo " + device + " assente";
    case Err::WriteProtected:
      return "disco " + drive + " protetto dalla scrittura";
    case Err::DriveNotReady:
      return "drive " + drive + " non accessibile";
    case Err::PathNotFound:
      return aboutPath("percorso ", subject.Path, " non esistente");
    default:
      return "";
  }
}

}  // namespace storage
