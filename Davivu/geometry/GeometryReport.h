#pragma once

#include <iostream>

// The report that the geometry routines write to standard output when they cannot
// handle their input: an empty line, the routine's name in capitals followed by
// " - Fatal error!" (or " - Warning!"), then the caller's detail lines, each
// starting with two blanks.
namespace kel::geometry {

inline std::ostream& fatalReport(const char* routine)
{
    std::cout << "\n" << routine << " - Fatal error!\n";
    return std::cout;
}

inline std::ostream& warningReport(const char* routine)
{
    std::cout << "\n" << routine << " - Warning!\n";
    return std::cout;
}

// A title is printed when it holds a character other than a blank.
inline bool hasTitle(const char* title)
{
    if (!title)
        return false;
    for (const char* c = title; *c; ++c)
        if (*c != ' ')
            return true;
    return false;
}

inline constexpr double pi = 3.141592653589793;

} // namespace kel::geometry
