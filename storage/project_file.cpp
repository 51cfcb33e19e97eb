// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/project_file.hpp"

#include <initializer_list>
#include <string>

#include "common/numbered_error.hpp"
#include "platform/disk/disk.hpp"
#include "record/project.hpp"
#include "storage/file_source.hpp"

namespace storage {
namespace {

using record::PanelRows;
using record::Project;
using record::ProjectRecord;
using record::SectionRows;

// The rows of the section table that a count held as a real stands for, or
// -1 when the table cannot hold them.
int sectionRows(Real count) {
  if (!(count >= -0.5f && count <= static_cast<Real>(SectionRows) + 0.5f)) return -1;
  return common::roundCount(count);
}

// The value a reader gets back from the text the writer makes of `value`.
Real asWritten(Real value) {
  const std::string text = realText(value);
  MemorySource source(text);
  return ItemReader(source, Strings::QuotedOnly).readReal();
}

void addReals(LineWriter& lines, std::initializer_list<Real> values) {
  for (const Real value : values) lines.add(value);
  lines.endLine();
}

}  // namespace

void readProject(ItemReader& items) {
  ProjectRecord& p = Project;
  // The version is the file's, not the program's: FileVersion stays "1.0".
  const std::string version = items.readString();
  p.ProjectType = items.readInteger();

  p.ProjectPath = items.readString();
  p.Vb = items.readReal();
  p.Fb = items.readReal();
  p.Fcal = items.readReal();

  p.Dt = items.readReal();
  p.Nc = items.readReal();
  p.St = items.readReal();
  p.Reserved1 = items.readReal();
  p.Reserved2 = items.readReal();

  p.Ls = items.readReal();
  p.As = items.readReal();
  const Real nsFb = items.readReal();
  const int n = sectionRows(nsFb);
  if (n < 0) common::raiseError(common::Err::InputPastEnd);
  p.NsFb = nsFb;
  p.NsLen = items.readReal();

  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    p.SecD[i] = items.readReal();
    p.SecL[i] = items.readReal();
  }

  // SecL[1] stands here a second time, and this is the one that counts.
  p.SecL[1] = items.readReal();
  p.Lt = items.readReal();
  p.DMin = items.readReal();
  p.DMax = items.readReal();
  p.EMax = items.readReal();
  p.Ecal = items.readReal();

  p.Lc = items.readReal();
  p.AMin = items.readReal();
  p.AMax = items.readReal();

  if (version < ProjectRecord::FileVersion) return;  // no panel table before 1.0
  const common::Integer last = items.readInteger();
  if (last < 0 || last > PanelRows) common::raiseError(common::Err::InputPastEnd);
  p.NPan = last;
  for (std::size_t i = 0; i <= static_cast<std::size_t>(last); ++i) {
    p.PanL[i] = items.readReal();
    p.PanS[i] = items.readReal();
  }
}

void writeProject(LineWriter& lines, std::string_view path) {
  const ProjectRecord& p = Project;
  // The reader counts the section lines from NsFb as the file holds it, to 7
  // digits: a count just below a half (3.4999997) is written as the half
  // (3.5) and read as the even neighbour. The lines follow that count, so
  // that every file written reads back.
  const int n = sectionRows(asWritten(p.NsFb));
  if (n < 0 || p.NPan < 0 || p.NPan > PanelRows)
    common::raiseError(common::Err::SubscriptOutOfRange);

  lines.add(ProjectRecord::FileVersion);
  lines.addInteger(p.ProjectType);
  lines.endLine();

  lines.add(path);
  addReals(lines, {p.Vb, p.Fb, p.Fcal});
  addReals(lines, {p.Dt, p.Nc, p.St, p.Reserved1, p.Reserved2});
  addReals(lines, {p.Ls, p.As, p.NsFb, p.NsLen});
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
    addReals(lines, {p.SecD[i], p.SecL[i]});
  addReals(lines, {p.SecL[1], p.Lt, p.DMin, p.DMax, p.EMax, p.Ecal});
  addReals(lines, {p.Lc, p.AMin, p.AMax});

  lines.addInteger(p.NPan);
  lines.endLine();
  for (std::size_t i = 0; i <= static_cast<std::size_t>(p.NPan); ++i)
    addReals(lines, {p.PanL[i], p.PanS[i]});
}

void readProjectFile(std::string_view path) {
  FileSource file(path);
  ItemReader items(file, Strings::QuotedOnly);
  readProject(items);
}

Integer projectFileType(std::string_view path) {
  FileSource file(path);
  try {
    ItemReader items(file, Strings::QuotedOnly);
    items.readString();
    return items.readInteger();
  } catch (const common::NumberedError&) {
    return 0;  // not a project file's beginning
  }
}

void writeProjectFile(std::string_view path) {
  // A wildcard names no file: a directory typed in the name entry comes back
  // as "C:\PRG\*.*", and a file of that name could never be chosen again.
  if (path.find_first_of("*?") != std::string_view::npos)
    common::raiseError(common::Err::BadFileName);
  // The whole text first: a record that cannot be written touches no file.
  StringSink text;
  LineWriter lines(text);
  writeProject(lines, path);
  platform::disk::ReplacementFile file(path);
  file.write(text.Text);
  file.commit();
}

}  // namespace storage
