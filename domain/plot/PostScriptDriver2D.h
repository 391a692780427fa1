#pragma once
#include "plot/KelCanvasDriver2D.h"

#include <string>

// Writes the recorded drawing as PostScript (LF lines, six-decimal numbers, inches): one
// page per newPage or close, each with its own prologue and page size; pages go to one file
// with plotPagesInOneFile, else one file each.
class PostScriptDriver2D : public KelCanvasDriver2D {
public:
    PostScriptDriver2D() = default;
    PostScriptDriver2D(PostScriptDriver2D&&) noexcept = default;
    PostScriptDriver2D& operator=(PostScriptDriver2D&&) noexcept = default;
    // A file still open is finished as close does.
    ~PostScriptDriver2D();

    // False, with nothing written, when the file cannot be created.
    bool open(std::string name) override;
    void close() override;
    void newPage(std::string name) override;

private:
    void flush();
};
