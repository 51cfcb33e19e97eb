// SPDX-License-Identifier: GPL-3.0-or-later
// tunedport --report on an arbitrary project file, with the verifica (its
// conditions and a tuning measured), the correction, the drawings and JSON
// as the first byte chooses: whatever the
// file holds, the run ends with a status of 0 to 3 and raises nothing; a
// status other than 0 comes with its message, 0 with none but the files
// written, and a design that cannot be made writes no drawing; JSON that
// is written parses.

#include <nlohmann/json.hpp>

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "record/project.hpp"
#include "tunedport/command_mode.hpp"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The folder the file and the drawings go to, made once for the run.
const std::string& folder() {
  static const std::string path = [] {
    char name[] = "/tmp/report-fuzz-XXXXXX";
    const char* made = mkdtemp(name);
    check(made != nullptr);
    return std::string(made);
  }();
  return path;
}

constexpr std::array<const char*, 4> Woofers = {"170:5", "0:0", "1000:100", "0.001:0.001"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string file = folder() + "/box.cnx", drawings = folder() + "/drawings";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data) + 1, static_cast<std::streamsize>(size - 1));
  std::filesystem::remove_all(drawings);
  std::filesystem::create_directory(drawings);

  std::vector<std::string> args = {"tunedport", "--report", file};
  if (choice & 1) args.insert(args.end(), {"--woofer", Woofers[(choice >> 4) % Woofers.size()]});
  if (choice & 2) args.push_back("--correct");
  const bool drawing = (choice & 4) != 0, json = (choice & 8) != 0;
  if (drawing) args.insert(args.end(), {"--drawing", drawings});
  if (json) args.push_back("--json");
  if (choice & 64) args.insert(args.end(), {"--ends", "4", "--temperature", "-20"});
  if (choice & 128) args.insert(args.end(), {"--measured", "24"});
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  record::resetProject();
  std::istringstream in;
  std::ostringstream out, err;
  const std::optional<int> status = tunedport::commandMode(static_cast<int>(argv.size()),
                                                           argv.data(), "tunedport 1.0", in, out, err);
  check(status && *status >= 0 && *status <= 3);
  // A run that ends well says nothing on the error stream but the files it
  // wrote; one that fails says why.
  std::istringstream said(err.str());
  bool onlyWritten = true;
  for (std::string line; std::getline(said, line);)
    onlyWritten = onlyWritten && line.starts_with("scritto: ");
  check(*status != 0 || onlyWritten);
  check(*status == 0 || !err.str().empty());
  if (*status == 1 || *status == 2) check(std::filesystem::is_empty(drawings));
  if (json && !out.str().empty()) check(!nlohmann::json::parse(out.str(), nullptr, false).is_discarded());
  return 0;
}
