#pragma once
// Private to kelcanvas: the cairo surface behind an image.
#include "kelcanvas/Image.h"

#include <cairo.h>

namespace kel::canvas {

struct Image::Impl {
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace kel::canvas
