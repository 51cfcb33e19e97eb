// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/cairo_library.hpp"

#include <memory>

#include "platform/shared_library.hpp"

namespace drawing {

namespace {

// Opens cairo at run time and hands out one table of pointers to its functions. The first
// cairoFunctions call fills the table and remembers failure as well as success. useCairoLibrary
// drops both table and outcome, so a pointer taken earlier must not be used after it.
struct Loaded {
  std::string Library = CairoLibrary;
  bool Tried = false;
  std::unique_ptr<const CairoFunctions> Functions;
};
Loaded& loaded() {
  static Loaded state;
  return state;
}

std::unique_ptr<const CairoFunctions> load(const std::string& library) {
  void* handle = platform::loadLibrary(library);
  if (handle == nullptr) return nullptr;
  auto cairo = std::make_unique<CairoFunctions>();
// One missing symbol gives nullptr for the whole table, so callers need not test single pointers.
#define SUITE_CAIRO_LOOKUP(name)                                                                 \
  cairo->name = reinterpret_cast<decltype(cairo->name)>(platform::librarySymbol(handle, #name)); \
  if (cairo->name == nullptr) return nullptr;
  SUITE_CAIRO_FUNCTIONS(SUITE_CAIRO_LOOKUP)
#undef SUITE_CAIRO_LOOKUP
  return cairo;
}

}  // namespace

const CairoFunctions* cairoFunctions() {
  Loaded& state = loaded();
  if (!state.Tried) {
    state.Functions = load(state.Library);
    state.Tried = true;
  }
  return state.Functions.get();
}

void useCairoLibrary(const std::string& library) {
  Loaded& state = loaded();
  state.Library = library.empty() ? CairoLibrary : library;
  state.Tried = false;
  state.Functions.reset();
}

}  // namespace drawing
