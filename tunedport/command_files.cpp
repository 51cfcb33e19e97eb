// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_files.hpp"

#include <string>

#include "platform/cp437.hpp"
#include "platform/disk/disk.hpp"
#include "platform/disk/host_files.hpp"
#include "platform/language.hpp"
#include "storage/error_messages.hpp"

namespace tunedport {

namespace {

namespace Err = common::Err;
using platform::fill;
using platform::trUtf8;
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
// the real reason, in the program's words and the language in force.
// `folder`: a folder was asked for (--drawing), else a file. A reason the
// error carries is said as it stands, translated where the catalogue has
// it: "PATH: collegamento di un altro utente: non seguito".
std::string fileMessage(int number, const std::string& host, bool folder,
                        const std::string& reason) {
  if (!reason.empty()) {
    const std::string& said = trUtf8(reason.c_str());
    return host.empty() ? said : host + ": " + said;
  }
  const Kind kind = host.empty() ? Kind::Missing : platform::host::kindOf(host);
  if (!folder && !host.empty() && endsInFolder(host))
    return fill(trUtf8("%s: manca il nome del file"), {host});
  if (!folder && kind == Kind::Folder) return fill(trUtf8("%s è una cartella"), {host});
  if (folder && (kind == Kind::File || kind == Kind::Other))
    return fill(trUtf8("%s non è una cartella"), {host});
  switch (number) {
    case Err::FileNotFound:
      return fill(trUtf8("file %s non trovato"), {host});
    case Err::PathNotFound:
      if (const std::optional<std::string> file = fileAbove(host))
        return fill(trUtf8("%s non è una cartella"), {*file});
      return fill(trUtf8("percorso %s non esistente"), {host});
    case Err::WriteProtected:
      if (platform::host::readOnly(host))
        return fill(trUtf8("%s: disco protetto dalla scrittura"), {host});
      // TRANSLATORS: width 30 (a message on standard error, in no cells)
      return fill(trUtf8("%s: permesso negato"), {host});
    case Err::DiskFull:
      return fill(trUtf8("%s: spazio su disco insufficiente"), {host});
    case Err::InputPastEnd:
      return fill(trUtf8("file %s incompatibile con Canalix"), {host});
    default:
      break;
  }
  std::string text = platform::cp437ToUtf8(storage::errorMessage(number, {"", "C:", ""}));
  if (text.empty()) text = fill(trUtf8("errore %s"), {std::to_string(number)});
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
  throw common::NumberedError(
      Err::WriteProtected, "",
      fill(trUtf8("c'è già %s (maiuscole a parte): non scritto"), {fileName(there)}));
}

std::string fileName(const std::string& host) {
  return host.substr(host.find_last_of('/') + 1);
}

}  // namespace tunedport
