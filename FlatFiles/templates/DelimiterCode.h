#pragma once

namespace kel::flatfiles {

// How a delimiter is stored: a blank as 'S', a tab as 'T', any other control
// character as ','.
inline char encodeDelimiter(char c)
{
    if (c == ' ')
        return 'S';
    if (c == '\t')
        return 'T';
    if (static_cast<unsigned char>(c) < ' ')
        return ',';
    return c;
}

// The stored character back: 'S' a blank, 'T' a tab, a control character ','.
inline char decodeDelimiter(char c)
{
    if (c == 'S')
        return ' ';
    if (c == 'T')
        return '\t';
    if (static_cast<unsigned char>(c) < ' ')
        return ',';
    return c;
}

} // namespace kel::flatfiles
