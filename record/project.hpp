// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/real.hpp"

// The project record of tunedport and the program state beside it: one
// instance that lives for the whole run. The design procedures, the project
// file and the exchange file change it in place. The configuration read from
// the definition file is record::Config; the last key read is the toolkit's.
namespace record {

using common::Flag;
using common::Integer;
using common::Real;

// Which procedure produced the record's values, as ProjectType holds them
// (and the project file writes them).
enum class ProjectType : Integer {
  None = 0,
  MultipleDucts = 1,       // "condotti multipli..."
  RectangularSection = 2,  // "sezione rettangolare..."
  Fb = 3,                  // "calcolo Fb...": the tuning of a multi-section duct
  Length = 4,              // "calcolo lunghezza...": the lengths for a wanted tuning
  Exponential = 5,         // "condotto esponenziale...": the flared duct and its panels
};
inline constexpr int ProcedureCount = 5;

inline constexpr int SectionRows = 1000;  // section lists: rows 1..1000, row 0 unused
inline constexpr int PanelRows = 50;      // panel table: rows 0..50

struct ProjectRecord {
  // Program state
  Integer ProjectType =
      0;  // 1 multiple ducts, 2 rectangular section, 3 Fb, 4 length, 5 exponential
  Flag ProjectPresent = 0;
  Flag ProjectModified = 0;
  std::string ProjectName;  // file name with extension, no directory; seeded to "DEFAULT.CNX"
  std::string ProjectDir;   // ends in "\"; empty: DataDir is used
  std::string ProjectPath;  // ProjectDir + ProjectName once a project is shown
  std::string DataDir;      // from the definition file, else the current drive and directory
  std::string CurrentDrive;
  Integer MenuChoice = 1;
  Flag FromCompanion = 0;
  Integer ErrorCode = 0;
  static constexpr std::string_view FileVersion = "1.0";
  static constexpr std::string_view CompanionVersion = "3.0";

  // Design values: mm, dm3 (litres), Hz, mm2, %
  Real Vb = 0;
  Real Fb = 0;
  Real Fcal = 0;
  Real Ecal = 0;
  Real Dt = 0;
  Real Dm = 0;
  Real Nc = 1;  // a count held as a real
  Real StMulti = 0;
  Real Sc = 0;
  Real Sr = 0;
  Real De = 0;
  Real Lv = 0;
  Real St = 0;
  Real Ls = 0;
  Real As = 0;
  Real Reserved1 = 0;  // never set; only carried through the project file
  Real Reserved2 = 0;
  Real NsFb = 1;   // a count held as a real
  Real NsLen = 2;  // a count held as a real
  Real Lt = 0;
  Real DMin = 0;
  Real DMax = 0;
  Real EMax = 1;
  Real Lc = 1;
  Real AMin = 0;
  Real AMax = 0;
  Real SPan = 10;
  Integer NPan = 0;
  std::array<Real, SectionRows + 1> SecD{};
  std::array<Real, SectionRows + 1> SecL{};
  std::array<Real, SectionRows + 1> SecF{};
  std::array<Real, PanelRows + 1> PanL{};
  std::array<Real, PanelRows + 1> PanS{};
  Real DtComp = 0;  // duct diameter, length and tuning from the companion's exchange file
  Real LtComp = 0;
  Real FbComp = 0;
  Real Pi = 0;  // 4 * arctan(1), set at start-up
};

inline ProjectRecord Project;

// A design procedure (1 to 5, as ProjectType) finished its calculation:
// on the program's project, or on a record of its own.
void markComputed(int procedure);
void markComputed(ProjectRecord& p, int procedure);
void markComputed(ProjectRecord& p, ProjectType type);
// A project file was read.
void markLoaded();
// The project file was written.
void markSaved();
// The file chosen for loading does not exist: the values stay, the project
// entries of the menu go.
void forgetProject();

// Start-up, once the definition and exchange files were read.
void seedProject();

// The name a project takes from the companion's exchange file: the name up
// to its first "." with ".CNX" in place of the rest.
std::string companionProjectName(std::string_view name);

// For tests: the record and the configuration as after a plain start-up
// with no definition or exchange file.
void resetProject();

}  // namespace record
