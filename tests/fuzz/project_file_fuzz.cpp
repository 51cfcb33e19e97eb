// SPDX-License-Identifier: GPL-3.0-or-later
// The project file's reader on arbitrary bytes: never a crash, nothing
// raised but 62, the counts always within the tables, and whatever the
// record then holds, read whole or in part, the writer writes it and the
// reader takes the text back to the values written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/numbered_error.hpp"
#include "common/real.hpp"
#include "record/project.hpp"
#include "storage/project_file.hpp"

namespace {

using record::ProjectRecord;
using storage::Real;

void check(bool condition) {
  if (!condition) std::abort();
}

// Reads a project from bytes into a record that starts as at start-up;
// true when the file was read to its end.
bool read(std::string_view bytes) {
  record::resetProject();
  storage::MemorySource source(bytes);
  storage::ItemReader items(source, storage::Strings::QuotedOnly);
  try {
    storage::readProject(items);
  } catch (const common::NumberedError& e) {
    check(e.number() == common::Err::InputPastEnd);
    return false;
  }
  return true;
}

Real asWritten(Real value) {
  const std::string text = storage::realText(value);
  storage::MemorySource source(text);
  return storage::ItemReader(source, storage::Strings::QuotedOnly).readReal();
}

void checkTables(const ProjectRecord& p) {
  const int n = common::roundCount(p.NsFb);
  check(n >= 0 && n <= record::SectionRows);
  check(p.NPan >= 0 && p.NPan <= record::PanelRows);
  check(p.ProjectPath.size() <= storage::MaxItemLength);
}

constexpr Real ProjectRecord::*const Reals[] = {
    &ProjectRecord::Vb,        &ProjectRecord::Fb,        &ProjectRecord::Fcal,
    &ProjectRecord::Dt,        &ProjectRecord::Nc,        &ProjectRecord::St,
    &ProjectRecord::Reserved1, &ProjectRecord::Reserved2, &ProjectRecord::Ls,
    &ProjectRecord::As,        &ProjectRecord::NsFb,      &ProjectRecord::NsLen,
    &ProjectRecord::Lt,        &ProjectRecord::DMin,      &ProjectRecord::DMax,
    &ProjectRecord::EMax,      &ProjectRecord::Ecal,      &ProjectRecord::Lc,
    &ProjectRecord::AMin,      &ProjectRecord::AMax,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  read(std::string_view(reinterpret_cast<const char*>(data), size));
  const ProjectRecord first = record::Project;
  checkTables(first);

  // "salva..." after this load, complete or not, writes a file that reads
  // back to the values written.
  storage::StringSink text;
  storage::LineWriter lines(text);
  storage::writeProject(lines, first.ProjectPath);
  check(read(text.Text));
  const ProjectRecord& second = record::Project;
  checkTables(second);
  check(second.ProjectType == first.ProjectType);
  check(second.ProjectPath == first.ProjectPath);
  for (Real ProjectRecord::*field : Reals) check(second.*field == asWritten(first.*field));
  const int n = common::roundCount(second.NsFb);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    check(second.SecD[i] == asWritten(first.SecD[i]));
    check(second.SecL[i] == asWritten(first.SecL[i]));
  }
  check(second.NPan == first.NPan);
  for (std::size_t i = 0; i <= static_cast<std::size_t>(first.NPan); ++i) {
    check(second.PanL[i] == asWritten(first.PanL[i]));
    check(second.PanS[i] == asWritten(first.PanS[i]));
  }
  return 0;
}
