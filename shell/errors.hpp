// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "common/numbered_error.hpp"

// The error handling of tunedport. A file, disk, printer or arithmetic
// failure is not tested where it happens: it raises a common::NumberedError,
// and one of three handlers catches it, each a catch block at a fixed point
// of the program:
//
// - the start-up handler, around the reading of the definition and exchange
//   files: the error is dropped without a message and start-up goes on at
//   the title screen;
// - the main handler, around everything run from the main menu:
//   handleError, then the main menu again;
// - the file handler, around one project-file read or write
//   (underFileHandler): handleError, and the action ends there.
//
// No error ends the program. Running out of memory (std::bad_alloc) counts
// as error 7 and any other exception as an error without text, at each of
// the three handlers.
namespace shell {

// Going back to the main menu on purpose, from wherever a procedure is. It is
// no numbered error: nothing reports it, and only the main loop catches it.
class ReturnToMenu : public std::exception {
 public:
  const char* what() const noexcept override { return "back to the main menu"; }
};

[[noreturn]] void returnToMenu();

// The number an exception that is no numbered error is reported under: it
// has no text, so the user sees nothing but the main menu again. (BASIC's
// "internal error".)
inline constexpr int UnknownFailure = 51;

// The numbered error the exception in flight counts as, to be called in a
// catch (...) block: itself, 7 for std::bad_alloc, UnknownFailure for
// anything else. What is no failure of the program is thrown on at once:
// ReturnToMenu, and the end of the console's input (platform::InputEnded:
// a test's key script used up), which unwinds the program back to its
// test.
common::NumberedError currentFailure();

struct ErrorState {
  // The device that reported the last hardware error, for the messages of
  // errors 25 and 68.
  std::string DeviceName;
  // The reason the error being reported carries ("" for none).
  std::string Reason;
};
inline ErrorState Errors;

// The message for an error number, built from Project.ProjectPath and
// Project.CurrentDrive as they stand now; "" for a number without text. It
// fits the status line: a path too long for it is shown by its end.
std::string errorMessage(int number);

// Shows the message of Project.ErrorCode on the status line (beep, the text
// blinking, a key) with the screen saved around it. An error without text
// shows nothing and waits for no key.
void reportError();

// What the main and the file handler do with a caught error: ErrorCode, the
// device of a device fault, reportError. An error raised while the message
// is reported is reported the same way in its turn.
void handleError(const common::NumberedError& error);

// Runs one project-file read or write under the file handler: a failure is
// reported and the action ends there, back at the main menu (ReturnToMenu);
// none of its remaining steps runs. beforeReport puts right what the
// message is to name.
template <class Action, class BeforeReport>
void underFileHandler(Action&& action, BeforeReport&& beforeReport) {
  try {
    action();
  } catch (...) {
    const common::NumberedError failure = currentFailure();
    beforeReport();
    handleError(failure);
    returnToMenu();
  }
}
template <class Action>
void underFileHandler(Action&& action) {
  underFileHandler(std::forward<Action>(action), [] {});
}

}  // namespace shell
