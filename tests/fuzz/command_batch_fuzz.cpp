// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport's batch on arbitrary standard input: whatever the lines hold, the
// run ends with a status of 0, 1 or 2 and raises nothing; every line it
// cannot take is named on the error stream by its number; it writes no more
// result lines than the input has lines with pairs (and the table's header);
// in JSON every result line is one object of the kind asked for, with its
// reason where the design could not be made.
//
// The first byte chooses the kind and the output, the rest is the input.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "record/project.hpp"
#include "tunedport/command_batch.hpp"
#include "tunedport/command_values.hpp"

namespace {

using tunedport::ProjectType;

void check(bool condition) {
  if (!condition) std::abort();
}

constexpr std::array<ProjectType, 5> Kinds = {
    ProjectType::Fb, ProjectType::Length, ProjectType::Exponential, ProjectType::RectangularSection,
    ProjectType::MultipleDucts};

long linesWithPairs(const std::string& input) {
  std::istringstream in(input);
  long count = 0;
  for (std::string line; std::getline(in, line);)
    if (!tunedport::batchPairs(line).empty()) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const ProjectType kind = Kinds[data[0] % Kinds.size()];
  const bool json = (data[0] / Kinds.size()) % 2 == 1;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  record::resetProject();
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = tunedport::runBatch(kind, {}, json, in, out, err);
  check(status >= 0 && status <= 2);

  std::istringstream errors(err.str());
  long refused = 0;
  for (std::string line; std::getline(errors, line); ++refused) check(line.starts_with("riga "));
  check((refused > 0) == (status == 2));

  std::istringstream results(out.str());
  long written = 0;
  for (std::string line; std::getline(results, line); ++written) {
    if (!json) continue;
    const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
    check(object.is_object());
    check(object.value("type", "") == std::string(tunedport::procedureFor(kind).CommandName));
  }
  check(written <= linesWithPairs(input) + (json ? 0 : 1));
  return 0;
}
