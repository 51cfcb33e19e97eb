// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_files.hpp"

#include <string>

#include "common/numbered_error.hpp"
#include "record/project.hpp"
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

int fileExists(std::string_view path) {
  const toolkit::FileCheck found = toolkit::fileExists(path);
  record::Project.CurrentDrive = found.Drive;
  return found.Exists;
}

void readDefinitionFiles() {
  if (fileExists(CompanionDefinitionFile)) {
    readFile(CompanionDefinitionFile, readWoof30);
  } else if (fileExists(OwnDefinitionFile)) {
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
    record::Project.CurrentDrive = toolkit::currentDrive();
    readDefinitionFiles();
    if (fileExists(ExchangeFile)) readExchangeFile();
  } catch (const common::NumberedError&) {
    // Start-up goes on at the title screen with whatever was read. The
    // closing step was skipped, but a title drawn in one colour on the same
    // colour would be unreadable all the same.
    makeTitleReadable();
  }
}

}  // namespace storage
