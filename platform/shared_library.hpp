// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A library of the host loaded when it is first needed: what only some of
// the work uses (printing, drawings) costs nothing at start, and a program
// without it still runs. A library once loaded stays for the whole process:
// such libraries keep state whose destructors must find their code.
namespace platform {

// The library `soname` ("libcairo.so.2"), or nullptr when it cannot be
// loaded. Its symbols stay its own (they resolve nothing else).
void* loadLibrary(const std::string& soname);

// The address of `name` in a loaded library, or nullptr.
void* librarySymbol(void* library, const char* name);

}  // namespace platform
