// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_batch.hpp"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "record/project.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"

namespace tunedport {

std::vector<std::string> batchPairs(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> pairs;
  for (std::string word; words >> word;) pairs.push_back(word);
  return pairs;
}

int runBatch(ProjectType type, const DesignValues& base, bool json, std::istream& in,
             std::ostream& out, std::ostream& err) {
  int status = 0;
  if (!json) out << tableHeader(type) << '\n';
  std::string line;
  for (long number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> pairs = batchPairs(line);
    if (pairs.empty()) continue;
    record::ProjectRecord& p = record::Project;
    std::vector<InputValue> inputs;
    DesignOutcome outcome;
    try {
      const DesignValues values = readPairs(type, pairs, base);
      record::resetProject();
      p.CurrentDrive = "C:";
      applyValues(type, values, p);
      inputs = formInputs(type, p);
      outcome = runDesign(type, p);
    } catch (const ValueError& refused) {
      err << "riga " << number << ": " << refused.what() << '\n';
      status = std::max(status, 2);
      continue;
    }
    if (!outcome.Made) status = std::max(status, 1);
    if (json) {
      const Json object = outcome.Made ? designJson(shownDesign(type, p, inputs, true))
                                       : failedJson(type, inputs, outcome.Reason);
      out << object.dump() << '\n';
    } else if (outcome.Made) {
      const ShownDesign shown = shownDesign(type, p, inputs, true);
      out << tableRow(type, inputs, &shown, "") << '\n';
    } else {
      out << tableRow(type, inputs, nullptr, outcome.Reason) << '\n';
    }
  }
  return status;
}

}  // namespace tunedport
