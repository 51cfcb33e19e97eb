// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_files.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_files.hpp"
#include "storage/error_messages.hpp"

namespace tunedport {

namespace {

namespace Err = common::Err;
using platform::host::Kind;

// The nearest folder of the path (itself not included) that is a file:
// what stops the path; nullopt when none is.
std::optional<std::string> fileAbove(const std::string& host) {
  for (std::size_t slash = host.find('/', 1); slash != std::string::npos;
       slash = host.find('/', slash + 1))
    if (platform::host::kindOf(host.substr(0, slash)) == Kind::File) return host.substr(0, slash);
  return std::nullopt;
}

// A path that names a folder by its form alone: "dir/", ".", "..".
bool endsInFolder(const std::string& host) {
  return host.empty() || host.ends_with('/') || host == "." || host == ".." ||
         host.ends_with("/.") || host.ends_with("/..");
}

}  // namespace

// The message of a file's failure: the host path as the user gave it and
// the real reason, in the program's words. `folder`: a folder was asked
// for (--drawing), else a file. A reason the error carries is said as it
// stands: "PATH: collegamento di un altro utente: non seguito".
std::string fileMessage(int number, const std::string& host, bool folder,
                        const std::string& reason) {
  if (!reason.empty()) return host.empty() ? reason : host + ": " + reason;
  const Kind kind = host.empty() ? Kind::Missing : platform::host::kindOf(host);
  if (!folder && !host.empty() && endsInFolder(host)) return host + ": manca il nome del file";
  if (!folder && kind == Kind::Folder) return host + " è una cartella";
  if (folder && (kind == Kind::File || kind == Kind::Other)) return host + " non è una cartella";
  switch (number) {
    case Err::FileNotFound:
      return "file " + host + " non trovato";
    case Err::PathNotFound:
      if (const std::optional<std::string> file = fileAbove(host))
        return *file + " non è una cartella";
      return "percorso " + host + " non esistente";
    case Err::WriteProtected:
      return host + (platform::host::readOnly(host) ? ": disco protetto dalla scrittura"
                                                    : ": permesso negato");
    case Err::DiskFull:
      return host + ": spazio su disco insufficiente";
    case Err::InputPastEnd:
      return "file " + host + " incompatibile con Canalix";
    default:
      break;
  }
  std::string text = platform::cp437ToUtf8(storage::errorMessage(number, {"", "C:", ""}));
  if (text.empty()) text = "errore " + std::to_string(number);
  return host.empty() ? text : host + ": " + text;
}

std::string projectPath(const std::string& given) {
  const std::string name = given.substr(given.find_last_of('/') + 1);
  if (endsInFolder(given) || name.find('.') != std::string::npos) return given;
  return given + ".cnx";
}
FilePaths filePaths(const std::string& given, bool project) {
  FilePaths paths;
  paths.Host = project ? projectPath(given) : given;
  const std::size_t slash = paths.Host.find_last_of('/');
  paths.Shown = platform::disk::dosPathOf(paths.Host);
  const std::string dir = paths.Shown.substr(0, paths.Shown.rfind('\\') + 1);
  paths.Reach = dir + (slash == std::string::npos ? paths.Host : paths.Host.substr(slash + 1));
  if (paths.Shown.ends_with('\\')) paths.Reach = paths.Shown;
  return paths;
}

std::string fileMessage(const common::NumberedError& e, const std::string& host, bool folder) {
  return fileMessage(e.number(), host, folder, e.reason());
}

// The command line writes the names given, so a file whose name differs in
// its capitals alone is not written over: the message names the one there.
void refuseOtherCase(const std::string& host, const std::string& reach) {
  if (platform::host::kindOf(host) != Kind::Missing) return;
  std::string there;
  try {
    there = platform::disk::hostPath(reach);
  } catch (const common::NumberedError&) {
    return;
  }
  if (platform::host::kindOf(there) == Kind::Missing) return;
  throw common::NumberedError(Err::WriteProtected, "",
                              "c'è già " + fileName(there) + " (maiuscole a parte): non scritto");
}

std::string fileName(const std::string& host) {
  return host.substr(host.find_last_of('/') + 1);
}

}  // namespace tunedport
