// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/shared_library.hpp"

#include <dlfcn.h>

namespace platform {

// RTLD_NOW makes unresolved functions fail the load, not a later call; a null handle never reaches
// dlsym.
void* loadLibrary(const std::string& soname) {
  return dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name) {
  return library == nullptr ? nullptr : dlsym(library, name);
}

}  // namespace platform
