#pragma once
#include "plot/KelCanvas2D.h"

#include <string>

// The DXF writer of the stream-capable canvas: each flush writes a complete file (preamble,
// the page's entities in paper inches, end) in the stream's default number format, so every
// page is a file of its own.
class DxfPlotDriver : public KelCanvas2D {
public:
    DxfPlotDriver() = default;
    // A file still open is finished as close does.
    ~DxfPlotDriver() override;

    KelStream* createInstance() const override { return new DxfPlotDriver(); }
    void serialize(std::iostream*, bool, bool) override {}
    // False when the file cannot be created.
    bool open(std::string name) override;
    void close() override;
    void newPage(std::string name) override;
    void useLegacyFont(bool on) override { KelCanvas2D::useLegacyFont(on); }

private:
    void flush();
};
