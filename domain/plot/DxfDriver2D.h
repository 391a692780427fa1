#pragma once
#include "plot/KelCanvasDriver2D.h"

#include <string>

// Writes the recorded drawing as DXF (LF lines, six-decimal numbers): the preamble on open,
// each page's entities on newPage or close, the end on close. Paper inches, or world
// coordinates on the section plane with plotInWorldCoordinate.
class DxfDriver2D : public KelCanvasDriver2D {
public:
    DxfDriver2D() = default;
    DxfDriver2D(DxfDriver2D&&) noexcept = default;
    DxfDriver2D& operator=(DxfDriver2D&&) noexcept = default;
    // A file still open is finished as close does.
    ~DxfDriver2D();

    // False, with nothing written, when the file cannot be created.
    bool open(std::string name) override;
    void close() override;
    void newPage(std::string name) override;
    void useLegacyFont(bool on) override { legacyFont = on; }

private:
    void flush();
};
