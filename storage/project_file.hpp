// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "storage/items.hpp"

// The project file (".CNX"): the record of record::Project as lines of items,
// version "1.0". Line 1 the version and ProjectType; line 2 the path the
// file was written under, Vb, Fb, Fcal; line 3 Dt, Nc, St and the two
// reserved values; line 4 Ls, As, NsFb, NsLen; then one line SecD, SecL for
// each of the n = NsFb (rounded, a half to even) sections; then SecL[1] once
// more, Lt, DMin, DMax, EMax, Ecal; then Lc, AMin, AMax; then NPan and one
// line PanL, PanS for each panel 0..NPan. Files of a version before "1.0"
// end before NPan.
namespace storage {

// Reads a project into record::Project item by item, each value stored as it
// is read: when the reading stops at an item that does not match (62), the
// values before it stay. The version is compared as text, so "0.9" is before
// "1.0" and "2.0" after it; a version before "1.0" has no panel lines and
// leaves the panel table as it was. A section count outside 0..1000 or a
// last panel index outside 0..50 does not fit the tables: 62, with that
// value not taken.
void readProject(ItemReader& items);

// Writes record::Project as a project file written under `path`. A path the
// reader could not take back raises 64 (LineWriter); a section count or a
// panel index the tables cannot hold raises 9.
void writeProject(LineWriter& lines, std::string_view path);

// The project file at a DOS path, read with readProject.
void readProjectFile(std::string_view path);

// The ProjectType that the project file at a DOS path holds (its first two
// items, the version and the type), or 0 when the file does not begin as a
// project file does. A file that cannot be opened raises its error.
Integer projectFileType(std::string_view path);

// The project file at a DOS path, written with writeProject and replacing
// the old file atomically: when anything fails, the old file stays as it was
// and no temporary file is left behind. A path with a wildcard is a bad
// file name (64).
void writeProjectFile(std::string_view path);

}  // namespace storage
