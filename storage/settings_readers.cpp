// SPDX-License-Identifier: GPL-3.0-or-later
// The definition and exchange readers on an item source. They need nothing
// of the disk, so that the fuzz targets and the unit tests run them on bytes
// in memory.
#include <string>

#include "record/configuration.hpp"
#include "record/project.hpp"
#include "storage/settings_files.hpp"

namespace storage {

using record::Config;
using record::Project;

void readCana10(ItemReader& items) {
  items.skipStrings(1);  // the file's version
  Project.DataDir = items.readString();
  Config.ColourDisplay = items.readInteger();
  Config.SoundOn = items.readInteger();
  Config.ClockOn = items.readInteger();
  Config.WinFg = items.readInteger();
  Config.WinBg = items.readInteger();
  Config.ResultColour = items.readInteger();
  Config.TitleFg = items.readInteger();
  Config.TitleBg = items.readInteger();
}

void readWoof30(ItemReader& items) {
  // The companion's file has no title colours: they keep the initial 0 of a
  // record that no file has set, and the closing step makes them readable.
  Config.TitleFg = 0;
  Config.TitleBg = 0;
  items.skipStrings(2);
  Project.DataDir = items.readString();
  items.skipStrings(1);
  Config.ColourDisplay = items.readInteger();
  Config.SoundOn = items.readInteger();
  items.skipIntegers(1);
  items.skipReals(3);
  Config.ClockOn = items.readInteger();
  items.skipReals(4);
  items.skipStrings(8);
  items.skipIntegers(8);
  // Five colour pairs; the last is the one of the windows.
  items.skipIntegers(8);
  Config.WinFg = items.readInteger();
  Config.WinBg = items.readInteger();
  items.skipIntegers(3);
  items.skipReals(6);
  // Nor has it a colour for computed values.
  Config.ResultColour = 4;
}

void takeBuiltInSettings(std::string_view currentDirectory) {
  Project.DataDir = currentDirectory;
  Config.ColourDisplay = 0;
  Config.SoundOn = 1;
  Config.ClockOn = 1;
  Config.WinFg = 0;
  Config.WinBg = 3;
  Config.TitleFg = 7;
  Config.TitleBg = 1;
}

void makeTitleReadable() {
  if (Config.TitleFg == Config.TitleBg) {
    Config.TitleFg = 7;
    Config.TitleBg = 0;
  }
}

void closeDefinitions(std::string_view currentDirectory) {
  if (Project.DataDir.empty()) Project.DataDir = currentDirectory;
  if (Config.ColourDisplay == 0) {
    Config.TitleFg = 7;
    Config.TitleBg = 0;
    Config.ResultColour = 8;
  }
  makeTitleReadable();
}

void readExchange(ItemReader& items) {
  const std::string version = items.readString();
  const Integer state = items.readInteger();
  // Versions compare as texts, character by character.
  const bool longLayout = version >= record::ProjectRecord::CompanionVersion;
  if (state != 2) {
    Project.ProjectName = items.readString();
    items.skipStrings(1);
    const Integer layout = items.readInteger();
    items.skipStrings(1);

    items.skipReals(4);
    items.skipIntegers(1);
    items.skipReals(2);
    items.skipStrings(1);
    items.skipIntegers(2);
    items.skipReals(2);

    if (layout == 2) {
      items.skipReals(19);
      items.skipStrings(4);
    }
    if (layout == 1) {  // the vented box: its volume and its duct
      Project.Vb = items.readReal();
      Project.FbComp = items.readReal();
      items.skipReals(3 + 1);
      Project.DtComp = items.readReal();
      Project.LtComp = items.readReal();
      items.skipStrings(1);
      items.skipReals(4);
      items.skipStrings(4);
    }
    if (layout == 3) {
      items.skipReals(8);
      items.skipIntegers(1);
      items.skipReals(4);
      items.skipStrings(4);
    }

    items.skipReals(4);
    items.skipStrings(4);
    if (longLayout) {
      items.skipReals(8);
      items.skipStrings(8 + 10);
    }
    if (state > 0) {
      items.skipIntegers(14 + 11);
      items.skipStrings(2);
      Project.ProjectDir = items.readString();
      items.skipStrings(2);
      items.skipReals(4);
      items.skipStrings(4);
    }
    items.skipReals(26);
    items.skipStrings(4);
    if (longLayout) {
      items.skipReals(8);
      items.skipStrings(8 + 10);
    }
  }
  Project.FromCompanion = 1;
}

}  // namespace storage
