#pragma once
#include "plot/KelCanvasAbstract.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Writes a prepared operation queue (after the writing, clipping and moving passes) as one
// PostScript page: prologue with its page size in inches, paths, fills and texts, then
// "showpage". Each record is removed as it is written. Shared by the PostScript writers of
// both canvas families.
class PostScriptPageWriter {
public:
    using Operation = KelCanvasAbstract::Operation;

    std::function<bool(const std::string& text, std::vector<std::string>* pieces,
                       std::vector<long>* colours)>
        split;

    // out must be in fixed notation.
    void write(std::ostream& out, std::deque<Operation>& queue, double width, double height);
    // The lines that show one text at the current point.
    std::string print(const std::string& text, int16_t alignment);
    // A backslash before every backslash, "(" and ")".
    static std::string normalizeString(const std::string& text);
};
