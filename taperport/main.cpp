#include "platform/terminal_console.hpp"
#include "taperport/program.hpp"

int main() {
  return platform::runOnTerminal(taperport::run);
}
