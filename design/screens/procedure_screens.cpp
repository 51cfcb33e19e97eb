// SPDX-License-Identifier: GPL-3.0-or-later
#include "design/screens/procedure_screens.hpp"

namespace design {

// Picks the pair of functions for a project type and returns their addresses without calling
// either, so the caller decides which to run.
ProcedureScreens screensOf(record::ProjectType type) {
  using record::ProjectType;
  switch (type) {
    case ProjectType::MultipleDucts:
      return {multipleDucts, showMultipleDucts};
    case ProjectType::RectangularSection:
      return {rectangularSection, showRectangularSection};
    case ProjectType::Fb:
      return {computeFb, showFb};
    case ProjectType::Length:
      return {computeLength, showLength};
    case ProjectType::Exponential:
      return {exponentialDuct, showExponentialDuct};
    case ProjectType::None:
      break;
  }
  // Reached for None or a value that matches no case: both pointers are null, so test them before
  // calling.
  return {nullptr, nullptr};
}

}  // namespace design
