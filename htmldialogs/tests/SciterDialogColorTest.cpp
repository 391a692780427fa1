#include "SciterDialogProbe.h"
#include "TestPaths.h"

#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

// Reaches the private colour parser of the dialog base.
struct SciterDialogInternals {
    static long parseColor(SciterDialog& dialog, std::wstring& text) { return dialog.parseColor(text); }
    static const std::unordered_map<std::wstring, std::wstring>& colorNames() { return SciterDialog::colorNames(); }
};

namespace {

long parse(const std::wstring& text)
{
    SciterDialogProbe dialog;
    std::wstring copy = text;
    return SciterDialogInternals::parseColor(dialog, copy);
}

struct ColorCase {
    const wchar_t* text;
    long expected;
};

class ParseColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ParseColor, GivesTheColourInWindowsLayout)
{
    EXPECT_EQ(parse(GetParam().text), GetParam().expected) << std::wstring(GetParam().text).size();
}

INSTANTIATE_TEST_SUITE_P(
    CssForms, ParseColor,
    ::testing::Values(
        // "#" forms: red in the low byte.
        ColorCase{L"#FFF", 0xFFFFFF}, ColorCase{L"#ffffff", 0xFFFFFF}, ColorCase{L"#fa0", 0x00AAFF},
        ColorCase{L"#102030", 0x302010}, ColorCase{L"#12345", 0}, ColorCase{L"#1234567", 0}, ColorCase{L"#", 0},
        // Malformed hexadecimal groups give 0 instead of failing.
        ColorCase{L"#zzzzzz", 0}, ColorCase{L"#gg0000", 0}, ColorCase{L"#00zz00", 0}, ColorCase{L"#xyz", 0},
        ColorCase{L"#0g0", 0},
        // A group is read from its beginning: "1g" reads as 1.
        ColorCase{L"#1g0000", 0x000001},
        // Names, whatever their case.
        ColorCase{L"Red", 0x0000FF}, ColorCase{L"RED", 0x0000FF}, ColorCase{L"red", 0x0000FF},
        ColorCase{L"navy", 0x800000}, ColorCase{L"rebeccapurple", 0x993366}, ColorCase{L"grey", 0x808080},
        ColorCase{L"LightGoldenRodYellow", 0xD2FAFA}, ColorCase{L"transparent", 0},
        ColorCase{L"currentcolor", 0}, ColorCase{L"notacolour", 0}, ColorCase{L"", 0},
        // Functional forms.
        ColorCase{L"rgb(255, 0, 0)", 0x0000FF}, ColorCase{L"rgba(1,2,3,0.5)", 0x030201},
        ColorCase{L"rgb(300,0,0)", 0x00002C}, ColorCase{L"rgb 1,2,3", 0}, ColorCase{L"RGB( 10 ; 20 ; 30 )", 0x1E140A},
        ColorCase{L"rgb(1,2", 0}, ColorCase{L"rgb(1,x,3)", 0x000001}, ColorCase{L"rgb(a,2,3)", 0},
        ColorCase{L"rgb)1,2,3(", 0}, ColorCase{L"rgb", 0}));

TEST(ParseColorText, IsLowerCasedInPlace)
{
    SciterDialogProbe dialog;
    std::wstring text = L"ReBeccaPurple";
    EXPECT_EQ(SciterDialogInternals::parseColor(dialog, text), 0x993366);
    EXPECT_EQ(text, L"rebeccapurple");
    std::wstring unknown = L"NoSuchColour";
    EXPECT_EQ(SciterDialogInternals::parseColor(dialog, unknown), 0);
    EXPECT_EQ(unknown, L"nosuchcolour");
}

TEST(ColorNames, HoldTheCssNamesWithBothGreySpellings)
{
    const auto& names = SciterDialogInternals::colorNames();
    EXPECT_EQ(names.size(), 148u);
    for (const auto& [name, value] : names) {
        ASSERT_EQ(value.size(), 7u) << std::string(name.begin(), name.end());
        EXPECT_EQ(value[0], L'#');
        for (size_t i = 1; i < value.size(); ++i)
            EXPECT_TRUE(std::isxdigit(value[i]) && !std::isupper(value[i])) << std::string(name.begin(), name.end());
        for (const wchar_t c : name)
            EXPECT_TRUE(c >= L'a' && c <= L'z') << std::string(name.begin(), name.end());
        // Every grey has its gray twin and the other way round, with the same value.
        for (const auto& [from, to] : {std::pair{L"gray", L"grey"}, std::pair{L"grey", L"gray"}}) {
            const size_t at = name.find(from);
            if (at == std::wstring::npos)
                continue;
            std::wstring twin = name;
            twin.replace(at, 4, to);
            const auto found = names.find(twin);
            ASSERT_NE(found, names.end()) << std::string(twin.begin(), twin.end());
            EXPECT_EQ(found->second, value);
        }
    }
    EXPECT_EQ(names.count(L"transparent"), 0u);
    EXPECT_EQ(names.count(L"currentcolor"), 0u);
}

// The X11 colour database agrees with the CSS names except for four names where CSS
// took other values (and X11 added "web" variants for them).
TEST(ColorNames, AgreeWithTheX11ColourDatabase)
{
    std::ifstream in("/usr/share/X11/rgb.txt");
    if (!in)
        GTEST_SKIP() << "no X11 colour database here";
    std::map<std::wstring, long> x11;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '!')
            continue;
        std::istringstream fields(line);
        int r = 0, g = 0, b = 0;
        if (!(fields >> r >> g >> b))
            continue;
        std::string rest;
        std::getline(fields, rest);
        std::wstring name;
        for (const char c : rest)
            if (!std::isspace(static_cast<unsigned char>(c)))
                name += static_cast<wchar_t>(std::tolower(static_cast<unsigned char>(c)));
        x11.emplace(name, r + g * 256L + b * 65536L);
    }
    int compared = 0;
    for (const auto& [name, value] : SciterDialogInternals::colorNames()) {
        std::wstring key = name;
        if (key == L"gray" || key == L"grey" || key == L"green" || key == L"maroon" || key == L"purple")
            key = L"web" + key;
        const auto found = x11.find(key);
        if (found == x11.end())
            continue;
        ++compared;
        EXPECT_EQ(parse(name), found->second) << std::string(name.begin(), name.end());
    }
    EXPECT_GE(compared, 130);
}

// The colour text that the setter writes, and what the getter reads back.
TEST(ColorElements, WriteRgbTextThatReadsBack)
{
    kel::ui::test::ScriptedWindows windows;
    SciterDialogProbe dialog;
    dialog.setHtmlFile(fixturePage("controls.htm"));
    windows->expectModal([&](CWnd& window) {
        const std::vector<std::pair<long, std::string>> cases = {
            {0x000000, "rgb(0,0,0)"}, {0x00AAFF, "rgb(255,170,0)"}, {0x123456, "rgb(86,52,18)"},
            {0xFFFFFF, "rgb(255,255,255)"}, {0x7F0001, "rgb(1,0,127)"},
        };
        for (const auto& [colour, text] : cases) {
            dialog.setColorElementValue("colour", colour);
            EXPECT_EQ(dialog.getValueFromElement(std::string("colour")), text);
            EXPECT_EQ(dialog.getColorElementValue("colour"), colour) << text;
        }
        // The page's own colour texts.
        dialog.setElementValue("colour", std::string("#FA0"));
        EXPECT_EQ(dialog.getColorElementValue("colour"), 0x00AAFF);
        dialog.setElementValue("colour", std::string("#nothex"));
        EXPECT_EQ(dialog.getColorElementValue("colour"), 0);
        EXPECT_EQ(dialog.getColorElementValue("missing"), 0);
        dialog.setColorElementValue("missing", 0x00AAFF);
        EXPECT_EQ(dialog.getValueFromElement(std::string("missing")), "");
        window.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
