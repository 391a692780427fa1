#include "constants/TextHelpers.h"

#include "kelui/CFileDialog.h"

#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr size_t kDialogBufferSize = 1024;  // UTF-16 characters, null included

// The text up to its first null character.
std::string_view cText(const std::string& text)
{
    return std::string_view(text.c_str());
}

std::u16string_view cText(const std::u16string& text)
{
    return std::u16string_view(text.c_str());
}

void appendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes the well-formed byte sequences of UTF-8 (Unicode table 3-7); a lead byte
// with its valid continuations that stops short, or a byte that cannot start a
// sequence, gives one replacement character.
std::u16string decodeUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p++;
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        unsigned char low = 0x80;   // the range of the second byte
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0;          // no overlong forms
            else if (lead == 0xED)
                high = 0x9F;         // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;         // nothing past U+10FFFF
        } else {
            out.push_back(kReplacement);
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
            cp = (cp << 6) | (*p++ & 0x3F);
        }
        if (complete)
            appendCodePoint(out, cp);
        else
            out.push_back(kReplacement);
    }
    return out;
}

std::string encodeUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        appendUtf8(out, cp);
    }
    return out;
}

} // namespace

std::u16string toWideCString(const std::string& narrow, int /*codePage*/)
{
    return decodeUtf8(cText(narrow));
}

std::string toNarrowCString(const std::u16string& wide, int /*codePage*/)
{
    return encodeUtf8(cText(wide));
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
