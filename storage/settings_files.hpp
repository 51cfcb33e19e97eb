// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "storage/items.hpp"

// The files tunedport reads at start-up and never writes: its own definition
// file, the companion program's definition file, and the companion's exchange
// file. Each is read item by item in a fixed order; an item that does not
// match raises 62 and stops the reading where it stands, the values taken
// before it kept.
namespace storage {

inline constexpr std::string_view OwnDefinitionFile = "CANA10.DEF";
inline constexpr std::string_view CompanionDefinitionFile = "WOOF30.DEF";
inline constexpr std::string_view ExchangeFile = "WOOF30ST.TMP";

// The readers on any item source; the file functions below hand them the
// files. They fill record::Config and record::Project as the items come.
void readCana10(ItemReader& items);
void readWoof30(ItemReader& items);
void readExchange(ItemReader& items);

// The settings when neither definition file is present; currentDirectory
// as "C:\" or "C:\PROG\".
void takeBuiltInSettings(std::string_view currentDirectory);
// The closing step once a definition file was read or the built-in settings
// taken: an empty DataDir becomes the current directory, a monochrome
// display forces its colours, and the title colours are made readable.
void closeDefinitions(std::string_view currentDirectory);
// The companion's definition file sets no title colours, which then stay
// equal (black on black); equal title colours become 7 on 0.
void makeTitleReadable();

// The definition files in the current directory: "WOOF30.DEF" when
// present, otherwise "CANA10.DEF" when present, otherwise the built-in
// settings; then the closing step. A read error leaves the closing step
// undone and reaches the caller.
void readDefinitionFiles();
// The exchange file "WOOF30ST.TMP" of the current directory; FromCompanion
// = 1 once it was read to its end (or to the stop of a state 2).
void readExchangeFile();

// Start-up's reading of its files: CurrentDrive, the definition files, and
// the exchange file when present. This is the start-up handler: any
// numbered error ends the reading there, without a message, and start-up
// goes on with the values read so far.
void readStartupFiles();

// Whether the file exists and is not empty (toolkit::fileExists), its drive
// kept as record::Project.CurrentDrive for the disk messages.
int fileExists(std::string_view path);

}  // namespace storage
