// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "platform/language.hpp"

// The texts of the numbered errors, as the status line shows them and the
// command line writes them. No screen here: what a message names comes
// with it.
namespace storage {

// What a message names besides its number: the file's path, the drive it
// is on ("C:"), the device of a device fault ("LPT1"), and the reason the
// error carries, which the message gives in place of the number's text.
struct ErrorSubject {
  std::string_view Path;
  std::string_view Drive;
  std::string_view Device;
  std::string_view Reason = {};
};

// The message for an error number, code page 437, in the language in force;
// "" for a number without text. It fits the status line: a path too long for it is shown by its
// end.
std::string errorMessage(int number, const ErrorSubject& subject);

// What is said of an arithmetic failure on a design's values, which has no
// message of its own: "errore 6 (overflow) nei valori del progetto"; "" for
// an error that is not one of them (a printer's, say). In the language
// asked for: the JSON and the batch table say it in Italian whatever the
// screens speak.
std::string valueErrorMessage(int number, platform::Language language = platform::language());

}  // namespace storage
