#include "kelcanvas/Image.h"

#include "ImageImpl.h"

#include <cairo-pdf.h>

#include <algorithm>

namespace kel::canvas {

Image::Image(int width, int height)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 1), std::max(height, 1));
    m_impl->width = std::max(width, 0);
    m_impl->height = std::max(height, 0);
    // A new image is white, as a fresh window background would be.
    cairo_t* cr = cairo_create(m_impl->surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Image::~Image()
{
    if (m_impl && m_impl->surface)
        cairo_surface_destroy(m_impl->surface);
}

Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&& other) noexcept
{
    if (this != &other) {
        if (m_impl && m_impl->surface)
            cairo_surface_destroy(m_impl->surface);
        m_impl = std::move(other.m_impl);
    }
    return *this;
}

int Image::width() const { return m_impl->width; }
int Image::height() const { return m_impl->height; }

Color Image::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height)
        return 0;
    cairo_surface_flush(m_impl->surface);
    const uint8_t* row = cairo_image_surface_get_data(m_impl->surface)
                         + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_impl->surface);
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    return rgb((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF);
}

const uint8_t* Image::data() const
{
    cairo_surface_flush(m_impl->surface);
    return cairo_image_surface_get_data(m_impl->surface);
}

int Image::stride() const { return cairo_image_surface_get_stride(m_impl->surface); }

void Image::setPixel(int x, int y, Color colour)
{
    if (x < 0 || y < 0 || x >= m_impl->width || y >= m_impl->height)
        return;
    cairo_surface_flush(m_impl->surface);
    uint8_t* row = cairo_image_surface_get_data(m_impl->surface) + static_cast<size_t>(y) * cairo_image_surface_get_stride(m_impl->surface);
    reinterpret_cast<uint32_t*>(row)[x] = 0xFF000000u | (static_cast<uint32_t>(red(colour)) << 16)
                                          | (static_cast<uint32_t>(green(colour)) << 8) | static_cast<uint32_t>(blue(colour));
    cairo_surface_mark_dirty(m_impl->surface);
}

std::unique_ptr<Image> Image::readPng(const std::string& path)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return nullptr;
    }
    auto image = std::make_unique<Image>(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(image->m_impl->surface);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    return image;
}

bool Image::writePdf(const std::vector<const Image*>& pages, const std::string& path, double widthPoints, double heightPoints)
{
    if (pages.empty() || widthPoints <= 0 || heightPoints <= 0)
        return false;
    cairo_surface_t* pdf = cairo_pdf_surface_create(path.c_str(), widthPoints, heightPoints);
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pdf);
        return false;
    }
    cairo_t* cr = cairo_create(pdf);
    for (const Image* page : pages) {
        cairo_save(cr);
        cairo_scale(cr, widthPoints / std::max(page->width(), 1), heightPoints / std::max(page->height(), 1));
        cairo_surface_flush(page->m_impl->surface);
        cairo_set_source_surface(cr, page->m_impl->surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    const bool written = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return written;
}

bool Image::writePng(const std::string& path) const
{
    cairo_surface_flush(m_impl->surface);
    return cairo_surface_write_to_png(m_impl->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace kel::canvas
