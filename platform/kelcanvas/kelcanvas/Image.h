#pragma once
#include "kelcanvas/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kel::canvas {

// A 32-bit RGB pixel image that canvases draw into.
class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const;
    int height() const;
    // The colour at a pixel; black outside the image.
    Color pixel(int x, int y) const;
    // Rows of 0xAARRGGBB words (native endian), stride() bytes apart.
    const uint8_t* data() const;
    int stride() const;
    bool writePng(const std::string& path) const;
    // Writes the images as the pages of a PDF file, each stretched over a page of the
    // size in points (1/72 inch); false when the file cannot be written.
    static bool writePdf(const std::vector<const Image*>& pages, const std::string& path, double widthPoints, double heightPoints);
    // Sets one pixel; nothing outside the image.
    void setPixel(int x, int y, Color colour);
    // A PNG file as an image (transparent pixels on white); null when it cannot be read.
    static std::unique_ptr<Image> readPng(const std::string& path);

    struct Impl;
    Impl& impl() const { return *m_impl; }

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace kel::canvas
