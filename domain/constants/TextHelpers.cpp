#include "constants/TextHelpers.h"

#include "kelplat/Utf.h"
#include "kelui/CFileDialog.h"

#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr size_t kDialogBufferSize = 1024;  // UTF-16 characters, null included

// The text up to its first null character.
std::string_view nullTerminatedView(const std::string& text)
{
    return std::string_view(text.c_str());
}

std::u16string_view nullTerminatedView(const std::u16string& text)
{
    return std::u16string_view(text.c_str());
}

// Well-formed UTF-8 as it stands, with each maximal ill-formed subsequence (a lead byte
// with the valid continuations that follow it but stop short, or a byte that cannot
// start a sequence) replaced by the encoding of U+FFFD (Unicode table 3-7).
std::string replaceMalformedUtf8(std::string_view text)
{
    static constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* p = begin;
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char* sequence = p;
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80;   // the range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            if (lead == 0xE0)
                low = 0xA0;          // no overlong forms
            else if (lead == 0xED)
                high = 0x9F;         // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;         // nothing past U+10FFFF
        } else {
            out += kReplacementUtf8;
            continue;
        }
        bool complete = true;
        for (int i = 0; i < extra; ++i) {
            const unsigned char lo = i == 0 ? low : 0x80;
            const unsigned char hi = i == 0 ? high : 0xBF;
            if (p == end || *p < lo || *p > hi) {
                complete = false;
                break;
            }
            ++p;
        }
        if (complete)
            out.append(reinterpret_cast<const char*>(sequence), static_cast<size_t>(p - sequence));
        else
            out += kReplacementUtf8;
    }
    return out;
}

// The text with every unpaired surrogate replaced by U+FFFD.
std::u16string replaceUnpairedSurrogates(std::u16string_view text)
{
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            out[i] = kReplacement;
    }
    return out;
}

} // namespace

std::u16string toWideCString(const std::string& narrow, int /*codePage*/)
{
    return kel::utf8ToUtf16(replaceMalformedUtf8(nullTerminatedView(narrow)));
}

std::string toNarrowCString(const std::u16string& wide, int /*codePage*/)
{
    return kel::utf16ToUtf8(replaceUnpairedSurrogates(nullTerminatedView(wide)));
}

std::u16string utf8ToCString(const std::string& text)
{
    return toWideCString(text, 65001);
}

std::u16string utf8StringToCString(std::string text)
{
    return toWideCString(text, 65001);
}

std::u16string utf8ToWide(const std::string& text)
{
    return toWideCString(text, 65001);
}

std::string cstringToUtf8(const std::u16string& text)
{
    return toNarrowCString(text, 65001);
}

std::string cstringCopyToUtf8(std::u16string text)
{
    return toNarrowCString(text, 65001);
}

std::string wideToUtf8(const std::u16string& text)
{
    return toNarrowCString(text, 65001);
}

std::string trimString(const std::string& text, const std::string& characters)
{
    bool member[256] = {};
    for (const char c : characters)
        member[static_cast<unsigned char>(c)] = true;
    size_t last = text.size();
    while (last > 0 && member[static_cast<unsigned char>(text[last - 1])])
        --last;
    size_t first = 0;
    while (first < last && member[static_cast<unsigned char>(text[first])])
        ++first;
    return text.substr(first, last - first);
}

int promptFileName(const char* title, const char* defaultExtension, const std::u16string& filter,
                   char* path, int save, int* filterIndex, size_t pathCapacity)
{
    // The initial name as the window's buffer holds it: at most 1023 UTF-16 characters,
    // cut before a surrogate pair that would not fit.
    std::u16string initial = path ? utf8ToWide(path) : std::u16string();
    if (initial.size() > kDialogBufferSize - 1) {
        size_t keep = kDialogBufferSize - 1;
        if (initial[keep - 1] >= 0xD800 && initial[keep - 1] <= 0xDBFF)
            --keep;
        initial.resize(keep);
    }

    CFileDialog dialog(save == 0, defaultExtension ? defaultExtension : "", wideToUtf8(initial),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, wideToUtf8(filter), nullptr);
    dialog.m_ofn.lpstrTitle = title ? title : "";
    if (filterIndex)
        dialog.m_ofn.nFilterIndex = *filterIndex;
    if (dialog.DoModal() == IDCANCEL)
        return 0;

    const std::string chosen = dialog.GetPathName();
    if (!path || chosen.size() + 1 > pathCapacity)
        return 0;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    if (filterIndex)
        *filterIndex = dialog.m_ofn.nFilterIndex;
    return 1;
}

namespace {
const std::string& tokenBlanks()
{
    static const std::string blanks = " \t\r\n";
    return blanks;
}
} // namespace

std::string takeToken(std::string& text, std::string delimiter, bool trim)
{
    if (delimiter.empty())
        return {};
    std::string token;
    const size_t found = text.find(delimiter);
    if (found == std::string::npos) {
        token = std::move(text);
        text.clear();
    } else {
        token = text.substr(0, found);
        text.erase(0, found + delimiter.size());
    }
    if (trim) {
        token = trimString(token, tokenBlanks());
        text = trimString(text, tokenBlanks());
    }
    return token;
}

void splitByDelimiter(std::string text, std::vector<std::string>* pieces, std::string delimiter, bool trim)
{
    if (!pieces)
        return;
    if (trim)
        text = trimString(text, tokenBlanks());
    pieces->clear();
    if (text.empty())
        return;
    if (!delimiter.empty()) {
        while (!text.empty() && text.size() >= delimiter.size() &&
               text.find(delimiter) != std::string::npos)
            pieces->push_back(takeToken(text, delimiter, trim));
    }
    pieces->push_back(std::move(text));
}

std::string replaceAll(std::string text, std::string find, std::string replacement)
{
    if (find.empty())
        return text;
    size_t p = text.find(find);
    while (p != std::string::npos) {
        text.replace(p, find.size(), replacement);
        if (text.size() < find.size())
            break;
        p += replacement.size();
        if (text.size() - p < find.size())
            break;
        p = text.find(find, p);
    }
    return text;
}
