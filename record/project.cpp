// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/project.hpp"

#include <cassert>
#include <cmath>

#include "record/configuration.hpp"

namespace record {

void markComputed(int procedure) {
  markComputed(Project, procedure);
}

void markComputed(ProjectRecord& p, int procedure) {
  // ProjectType::None (0) fails here too, so the enum overload takes only the five real
  // procedures.
  assert(procedure >= 1 && procedure <= 5);
  p.ProjectPresent = 1;
  p.ProjectModified = 1;
  p.ProjectType = static_cast<Integer>(procedure);
}

void markComputed(ProjectRecord& p, ProjectType type) {
  markComputed(p, static_cast<int>(type));
}

void markLoaded() {
  Project.ProjectPresent = 1;
  Project.ProjectModified = 0;
}

void markSaved() {
  Project.ProjectModified = 0;
}

void forgetProject() {
  Project.ProjectPresent = 0;
  Project.ProjectModified = 0;
}

std::string companionProjectName(std::string_view name) {
  // Without a "." find gives npos and substr keeps the whole name: "BOX" becomes "BOX.CNX", as
  // does "BOX.A.B".
  return std::string(name.substr(0, name.find('.'))) + ".CNX";
}

void seedProject() {
  ProjectRecord& p = Project;
  if (p.FromCompanion == 1) {
    p.DMin = p.DtComp;
    p.DMax = p.DtComp;
    p.Lt = p.LtComp;
    p.Fb = p.FbComp;
    // The single duct becomes section 1, since row 0 of the lists is unused.
    p.SecL[1] = p.LtComp;
    p.SecD[1] = p.DtComp;
    if (!p.ProjectName.empty()) p.ProjectName = companionProjectName(p.ProjectName);
  }
  // Comes after the companion branch, which leaves an empty name alone; otherwise that name would
  // end up as ".CNX".
  if (p.ProjectName.empty()) p.ProjectName = "DEFAULT.CNX";
  p.Lc = 1;
  p.EMax = 1;
  p.Pi = common::toReal(4 * std::atan(1.0));
  p.NsFb = 1;
  p.NsLen = 2;
  p.Nc = 1;
  p.SPan = 10;
  p.ProjectPresent = 0;
}

void resetProject() {
  // The fresh record has FromCompanion 0 and no name, so seedProject skips the companion values
  // and picks DEFAULT.CNX.
  Project = ProjectRecord{};
  record::Config = record::Configuration{};
  seedProject();
}

}  // namespace record
