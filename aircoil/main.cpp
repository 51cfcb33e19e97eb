#include "aircoil/program.hpp"
#include "platform/terminal_console.hpp"

int main() {
  return platform::runOnTerminal(aircoil::run);
}
