// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

// cairo, loaded when the first PDF is drawn: its library and the X11,
// fontconfig and freetype libraries it brings cost every start of the
// program, which mostly draws nothing. cairo's headers give the types and
// the functions' types only; the functions are looked up once it is loaded.
namespace drawing {

// Every function of cairo that the PDF calls, by its own name.
#define SUITE_CAIRO_FUNCTIONS(F)         \
  F(cairo_pdf_surface_create_for_stream) \
  F(cairo_pdf_surface_set_metadata)      \
  F(cairo_surface_finish)                \
  F(cairo_surface_status)                \
  F(cairo_surface_destroy)               \
  F(cairo_status_to_string)              \
  F(cairo_create)                        \
  F(cairo_destroy)                       \
  F(cairo_save)                          \
  F(cairo_restore)                       \
  F(cairo_scale)                         \
  F(cairo_translate)                     \
  F(cairo_rotate)                        \
  F(cairo_rectangle)                     \
  F(cairo_clip)                          \
  F(cairo_move_to)                       \
  F(cairo_line_to)                       \
  F(cairo_curve_to)                      \
  F(cairo_arc)                           \
  F(cairo_new_path)                      \
  F(cairo_stroke)                        \
  F(cairo_fill)                          \
  F(cairo_fill_preserve)                 \
  F(cairo_set_dash)                      \
  F(cairo_set_line_width)                \
  F(cairo_set_source_rgb)                \
  F(cairo_select_font_face)              \
  F(cairo_set_font_size)                 \
  F(cairo_text_extents)                  \
  F(cairo_show_text)                     \
  F(cairo_show_page)

struct CairoFunctions {
#define SUITE_CAIRO_POINTER(name) decltype(&::name) name = nullptr;
  SUITE_CAIRO_FUNCTIONS(SUITE_CAIRO_POINTER)
#undef SUITE_CAIRO_POINTER
};

// The library the functions are looked up in: cairo's, "libcairo.so.2".
inline const std::string CairoLibrary = "libcairo.so.2";

// cairo's functions, loaded on the first call; nullptr when the library,
// or one of its functions (a cairo too old for them), is not there. Once
// loaded it stays for the whole process.
const CairoFunctions* cairoFunctions();

}  // namespace drawing
