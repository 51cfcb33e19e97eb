// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the project file's tests: a record filled as a design procedure leaves
// it, and the comparison of a record read back with the one written.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "record/project.hpp"
#include "storage/items.hpp"

namespace storage::testing {

using record::ProjectRecord;

// What the reader makes of the text the writer writes for a value.
inline Real asWritten(Real value) {
  const std::string text = realText(value);
  MemorySource source(text);
  return ItemReader(source, Strings::QuotedOnly).readReal();
}

// The reals of the layout, in the order of the file.
inline constexpr Real ProjectRecord::*const LayoutReals[] = {
    &ProjectRecord::Vb,        &ProjectRecord::Fb,        &ProjectRecord::Fcal,
    &ProjectRecord::Dt,        &ProjectRecord::Nc,        &ProjectRecord::St,
    &ProjectRecord::Reserved1, &ProjectRecord::Reserved2, &ProjectRecord::Ls,
    &ProjectRecord::As,        &ProjectRecord::NsFb,      &ProjectRecord::NsLen,
    &ProjectRecord::Lt,        &ProjectRecord::DMin,      &ProjectRecord::DMax,
    &ProjectRecord::EMax,      &ProjectRecord::Ecal,      &ProjectRecord::Lc,
    &ProjectRecord::AMin,      &ProjectRecord::AMax,
};

// A value of every number form the writer has: 7 digits, a fraction without
// its 0, exponents both ways, negative.
inline Real sample(int i, int type) {
  static constexpr Real Forms[] = {123.4567f, .5f,      -.25f,        1234567,   1.234568E+07f,
                                   .0001234f, 1E-08f,   -98.76543f,   3.141593f, 250,
                                   -1.5E-03f, 42.125f,  6.02214E+23f, 9999999,   .1f,
                                   17.3f,     -3000.5f, 2.718282f,    1.5E-30f,  77};
  const Real base = Forms[static_cast<std::size_t>(i) % std::size(Forms)];
  return base * static_cast<Real>(1 + (type + i) % 3);
}

// The record as each procedure leaves it: its type, its counts (16 sections
// for the Fb duct, 2 for the length, 50 panels for the exponential duct),
// and a value of its own in every field the file holds. Fields the file
// does not hold get values too, which a load must not bring back.
inline void fillProject(ProjectRecord& p, int type) {
  p.ProjectType = static_cast<common::Integer>(type);
  int i = 0;
  for (Real ProjectRecord::*field : LayoutReals) p.*field = sample(i++, type);
  p.NsFb = type == 3 ? 16 : type == 4 ? 2 : 1;
  p.NsLen = type == 4 ? 1 : 2;
  p.Nc = type == 1 ? 6 : 1;
  const int sections = static_cast<int>(p.NsFb);
  for (int s = 1; s <= sections; ++s) {
    p.SecD[static_cast<std::size_t>(s)] = sample(i++, type) + 40;
    p.SecL[static_cast<std::size_t>(s)] = sample(i++, type) * 2;
  }
  p.NPan = static_cast<common::Integer>(type == 5 ? record::PanelRows : type - 1);
  for (int k = 0; k <= p.NPan; ++k) {
    p.PanL[static_cast<std::size_t>(k)] = sample(i++, type) + 1;
    p.PanS[static_cast<std::size_t>(k)] = sample(i++, type) / 3;
  }
  p.Dm = 31.5f;
  p.Lv = 222;
  p.SPan = 12;
}

// Every field the file holds, in `loaded`, equal to what the file holds
// of it in `written`.
inline void expectAsWritten(const ProjectRecord& written, const ProjectRecord& loaded) {
  EXPECT_EQ(loaded.ProjectType, written.ProjectType);
  int i = 0;
  for (Real ProjectRecord::*field : LayoutReals) {
    EXPECT_EQ(loaded.*field, asWritten(written.*field)) << "real " << i << " of the layout";
    ++i;
  }
  const int sections = static_cast<int>(written.NsFb + .5f);
  for (std::size_t s = 1; s <= static_cast<std::size_t>(sections); ++s) {
    // SecL[1] is written twice; both are what the record holds.
    EXPECT_EQ(loaded.SecD[s], asWritten(written.SecD[s])) << "SecD " << s;
    EXPECT_EQ(loaded.SecL[s], asWritten(written.SecL[s])) << "SecL " << s;
  }
  EXPECT_EQ(loaded.NPan, written.NPan);
  for (std::size_t k = 0; k <= static_cast<std::size_t>(written.NPan); ++k) {
    EXPECT_EQ(loaded.PanL[k], asWritten(written.PanL[k])) << "PanL " << k;
    EXPECT_EQ(loaded.PanS[k], asWritten(written.PanS[k])) << "PanS " << k;
  }
}

// "1.0",type / path,Vb,Fb,Fcal / ... as lines ended by CR LF.
inline std::string crlfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace storage::testing
