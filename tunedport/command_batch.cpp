// SPDX-License-Identifier: GPL-3.0-or-later
#include "tunedport/command_batch.hpp"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "record/project.hpp"
#include "tunedport/command_design.hpp"
#include "tunedport/command_output.hpp"
#include "tunedport/json_writer.hpp"

namespace tunedport {

std::vector<std::string> batchPairs(const std::string& line) {
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> pairs;
  for (std::string word; words >> word;) pairs.push_back(word);
  return pairs;
}

namespace {

// The longest line a batch takes: what is beyond it is read and dropped,
// so that memory stays bounded whatever comes in.
constexpr std::size_t LongestLine = 1048576;

// The next line of `in` into `line`, without its end; false at the end of
// the input. A line longer than LongestLine keeps nothing, and `tooLong`
// says so.
bool nextLine(std::istream& in, std::string& line, bool& tooLong) {
  line.clear();
  tooLong = false;
  std::streambuf* bytes = in.rdbuf();
  bool any = false;
  for (int c = bytes->sbumpc(); c != std::char_traits<char>::eof(); c = bytes->sbumpc()) {
    any = true;
    if (c == '\n') return true;
    if (tooLong) continue;
    if (line.size() == LongestLine) {
      tooLong = true;
      line.clear();
      line.shrink_to_fit();
      continue;
    }
    line.push_back(static_cast<char>(c));
  }
  in.setstate(std::ios::eofbit);
  return any;
}

}  // namespace

int runBatch(ProjectType type, const DesignValues& base, bool json, std::istream& in,
             std::ostream& out, std::ostream& err) {
  // The results go out in large pieces, not one write a design.
  constexpr std::size_t Piece = 1 << 16;
  std::string buffer;
  auto pass = [&](bool all) {
    if (buffer.size() < Piece && !all) return;
    out << buffer;
    buffer.clear();
  };
  int status = 0;
  if (!json) buffer += tableHeader(type) + '\n';
  std::string line;
  bool tooLong = false;
  for (long number = 1; nextLine(in, line, tooLong); ++number) {
    if (tooLong) {
      err << "riga " << number << ": più lunga di " << LongestLine << " byte\n";
      status = std::max(status, 2);
      continue;
    }
    // A byte-order mark that an editor put in front of the first line.
    if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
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
      JsonWriter w(buffer);
      w.beginObject().key("line").whole(number);
      if (outcome.Made)
        designMembers(w, shownDesign(type, p, inputs, true));
      else
        failedMembers(w, type, inputs, outcome.Reason);
      w.endObject();
    } else if (outcome.Made) {
      const ShownDesign shown = shownDesign(type, p, inputs, true);
      buffer += tableRow(type, number, inputs, &shown, "");
    } else {
      buffer += tableRow(type, number, inputs, nullptr, outcome.Reason);
    }
    buffer += '\n';
    pass(false);
  }
  pass(true);
  return status;
}

}  // namespace tunedport
