#include "kelcanvas/Canvas.h"

#include "ImageImpl.h"
#include "kelcanvas/Image.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <vector>

namespace kel::canvas {

struct Canvas::Impl {
    cairo_t* cr = nullptr;
    PangoLayout* layout = nullptr;
    Size size;
    Font font;
    std::vector<Font> savedFonts;

    void source(Color c) { cairo_set_source_rgb(cr, red(c) / 255.0, green(c) / 255.0, blue(c) / 255.0); }

    void applyFont()
    {
        PangoFontDescription* desc = pango_font_description_new();
        pango_font_description_set_family(desc, font.face.c_str());
        pango_font_description_set_size(desc, static_cast<gint>(std::lround(font.points * PANGO_SCALE)));
        pango_font_description_set_weight(desc, static_cast<PangoWeight>(font.weight));
        pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        PangoAttrList* attrs = pango_attr_list_new();
        if (font.underline)
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut)
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }

    Size extent(const std::string& text)
    {
        pango_layout_set_width(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        int w = 0;
        int h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        return {w, h};
    }
};

Canvas::Canvas(Image& target)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->cr = cairo_create(target.impl().surface);
    cairo_set_antialias(m_impl->cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(m_impl->cr, 1.0);
    m_impl->layout = pango_cairo_create_layout(m_impl->cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(m_impl->layout), 96.0);
    pango_layout_context_changed(m_impl->layout);
    m_impl->size = {target.width(), target.height()};
    m_impl->applyFont();
}

Canvas::~Canvas()
{
    g_object_unref(m_impl->layout);
    cairo_destroy(m_impl->cr);
}

Size Canvas::size() const { return m_impl->size; }

void Canvas::fillRect(const Rect& r, Color c)
{
    if (r.empty())
        return;
    m_impl->source(c);
    cairo_rectangle(m_impl->cr, r.left, r.top, r.width(), r.height());
    cairo_fill(m_impl->cr);
}

void Canvas::frameRect(const Rect& r, Color c)
{
    if (r.empty())
        return;
    fillRect({r.left, r.top, r.right, r.top + 1}, c);
    fillRect({r.left, r.bottom - 1, r.right, r.bottom}, c);
    fillRect({r.left, r.top, r.left + 1, r.bottom}, c);
    fillRect({r.right - 1, r.top, r.right, r.bottom}, c);
}

void Canvas::line(int x1, int y1, int x2, int y2, Color c)
{
    if (y1 == y2) {
        fillRect({std::min(x1, x2 + 1), y1, std::max(x1 + 1, x2), y1 + 1}, c);
        return;
    }
    if (x1 == x2) {
        fillRect({x1, std::min(y1, y2 + 1), x1 + 1, std::max(y1 + 1, y2)}, c);
        return;
    }
    m_impl->source(c);
    cairo_move_to(m_impl->cr, x1 + 0.5, y1 + 0.5);
    cairo_line_to(m_impl->cr, x2 + 0.5, y2 + 0.5);
    cairo_stroke(m_impl->cr);
}

void Canvas::ellipse(const Rect& r, Color outline, bool fill, Color fillColor)
{
    if (r.empty())
        return;
    cairo_t* cr = m_impl->cr;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_translate(cr, r.left + r.width() / 2.0, r.top + r.height() / 2.0);
    cairo_scale(cr, std::max(r.width() - 1, 1) / 2.0, std::max(r.height() - 1, 1) / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    if (fill) {
        m_impl->source(fillColor);
        cairo_fill_preserve(cr);
    }
    m_impl->source(outline);
    cairo_stroke(cr);
}

void Canvas::focusRect(const Rect& r)
{
    if (r.empty())
        return;
    for (int x = r.left; x < r.right; x += 2) {
        fillRect({x, r.top, x + 1, r.top + 1}, 0);
        fillRect({x, r.bottom - 1, x + 1, r.bottom}, 0);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        fillRect({r.left, y, r.left + 1, y + 1}, 0);
        fillRect({r.right - 1, y, r.right, y + 1}, 0);
    }
}

void Canvas::setFont(const Font& font)
{
    if (font == m_impl->font)
        return;
    m_impl->font = font;
    m_impl->applyFont();
}

const Font& Canvas::font() const { return m_impl->font; }

Size Canvas::textExtent(const std::string& text) { return m_impl->extent(text); }

void Canvas::drawText(const std::string& text, const Rect& r, Color c, unsigned flags)
{
    if (r.empty() || text.empty())
        return;
    PangoLayout* layout = m_impl->layout;
    const bool single = (flags & SingleLine) != 0;
    pango_layout_set_single_paragraph_mode(layout, single);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    if (flags & EndEllipsis) {
        pango_layout_set_width(layout, r.width() * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    } else if (!single && (flags & WordBreak)) {
        pango_layout_set_width(layout, r.width() * PANGO_SCALE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    }
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    int x = r.left;
    if (flags & AlignCenter)
        x = r.left + (r.width() - w) / 2;
    else if (flags & AlignRight)
        x = r.right - w;
    int y = r.top;
    if (single && (flags & AlignVCenter))
        y = r.top + (r.height() - h) / 2;
    else if (single && (flags & AlignBottom))
        y = r.bottom - h;
    cairo_t* cr = m_impl->cr;
    cairo_save(cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    cairo_clip(cr);
    m_impl->source(c);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    pango_layout_set_single_paragraph_mode(layout, FALSE);
}

std::string Canvas::compactPath(const std::string& text, int width)
{
    if (m_impl->extent(text).cx <= width)
        return text;
    const size_t slash = text.find_last_of('/');
    const std::string tail = slash == std::string::npos ? text : text.substr(slash);
    // Keep as much of the start as fits before "..." and the last component; cut at
    // character boundaries of UTF-8.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    const size_t headLimit = slash == std::string::npos ? 0 : slash;
    for (size_t n = starts.size(); n-- > 0;) {
        if (starts[n] > headLimit)
            continue;
        const std::string candidate = text.substr(0, starts[n]) + "..." + tail;
        if (m_impl->extent(candidate).cx <= width)
            return candidate;
    }
    // Not even the last component fits: cut it from the left.
    std::string rest = tail;
    while (!rest.empty() && m_impl->extent("..." + rest).cx > width) {
        size_t cut = 1;
        while (cut < rest.size() && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
            ++cut;
        rest.erase(0, cut);
    }
    return "..." + rest;
}

void Canvas::drawImage(const Image& image, int x, int y)
{
    cairo_set_source_surface(m_impl->cr, image.impl().surface, x, y);
    cairo_paint(m_impl->cr);
}

void Canvas::save()
{
    cairo_save(m_impl->cr);
    m_impl->savedFonts.push_back(m_impl->font);
}

void Canvas::restore()
{
    cairo_restore(m_impl->cr);
    if (!m_impl->savedFonts.empty()) {
        setFont(m_impl->savedFonts.back());
        m_impl->savedFonts.pop_back();
    }
}

void Canvas::clip(const Rect& r)
{
    cairo_rectangle(m_impl->cr, r.left, r.top, r.width(), r.height());
    cairo_clip(m_impl->cr);
}

} // namespace kel::canvas
