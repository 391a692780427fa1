#pragma once
#include "plot/KelCanvas2D.h"

#include <string>

// The PostScript writer of the stream-capable canvas: the same pages as PostScriptDriver2D,
// all in the one file opened first.
class PostScriptPlotDriver : public KelCanvas2D {
public:
    PostScriptPlotDriver() = default;
    // A file still open is finished as close does.
    ~PostScriptPlotDriver() override;

    KelStream* createInstance() const override { return new PostScriptPlotDriver(); }
    void serialize(std::iostream*, bool, bool) override {}
    // False, with nothing written, when the file cannot be created.
    bool open(std::string name) override;
    void close() override;
    // Ends the page; the name is not used.
    void newPage(std::string name) override;

private:
    void flush();
};
