#include "util/StringUtil.h"

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

} // namespace

std::string trimLeft(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string trimRight(std::string_view text, std::string_view set)
{
    const size_t last = text.find_last_not_of(set);
    return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string trim(std::string_view text, std::string_view set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

std::string toLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string cutAtFirst(std::string& rest, std::string_view delimiter)
{
    const size_t at = delimiter.empty() ? std::string::npos : rest.find(delimiter);
    std::string piece;
    if (at == std::string::npos) {
        piece = trim(rest, kBlanks);
        rest.clear();
    } else {
        piece = trim(std::string_view(rest).substr(0, at), kBlanks);
        rest = trim(std::string_view(rest).substr(at + delimiter.size()), kBlanks);
    }
    return piece;
}

void split(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiter,
           SplitPieces mode)
{
    pieces.clear();
    std::string rest = trim(text, kBlanks);
    if (rest.empty())
        return;
    if (delimiter.empty()) {
        pieces.push_back(std::move(rest));
        return;
    }
    if (mode == SplitPieces::Trimmed) {
        while (rest.find(delimiter) != std::string::npos)
            pieces.push_back(cutAtFirst(rest, delimiter));
        pieces.push_back(std::move(rest));
        return;
    }
    size_t from = 0;
    for (size_t at = rest.find(delimiter); at != std::string::npos;
         at = rest.find(delimiter, from)) {
        pieces.push_back(rest.substr(from, at - from));
        from = at + delimiter.size();
    }
    pieces.push_back(rest.substr(from));
}
