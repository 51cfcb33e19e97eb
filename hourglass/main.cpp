#include "hourglass/program.hpp"
#include "platform/terminal_console.hpp"

int main() {
  return platform::runOnTerminal(hourglass::run);
}
