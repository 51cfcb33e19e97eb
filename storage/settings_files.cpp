// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_files.hpp"

#include <string>

#include "common/numbered_error.hpp"
#include "shell/project.hpp"
#include "storage/file_source.hpp"
#include "toolkit/paths.hpp"

namespace storage {
namespace {

// As "C:\" or "C:\PROG\".
std::string currentDirectory() {
  return toolkit::currentDrive() + toolkit::currentDir();
}

template <class Reader>
void readFile(std::string_view name, Reader read) {
  FileSource file(name);
  ItemReader items(file, Strings::BareAllowed);
  read(items);
}

}  // namespace

void readDefinitionFiles() {
  if (toolkit::fileExists(CompanionDefinitionFile)) {
    readFile(CompanionDefinitionFile, readWoof30);
  } else if (toolkit::fileExists(OwnDefinitionFile)) {
    readFile(OwnDefinitionFile, readCana10);
  } else {
    takeBuiltInSettings(currentDirectory());
  }
  closeDefinitions(currentDirectory());
}

void readExchangeFile() {
  readFile(ExchangeFile, readExchange);
}

void readStartupFiles() {
  try {
    shell::Project.CurrentDrive = toolkit::currentDrive();
    readDefinitionFiles();
    if (toolkit::fileExists(ExchangeFile)) readExchangeFile();
  } catch (const common::NumberedError&) {
    // Start-up goes on at the title screen with whatever was read. The
    // closing step was skipped, but a title drawn in one colour on the same
    // colour would be unreadable all the same.
    makeTitleReadable();
  }
}

}  // namespace storage
