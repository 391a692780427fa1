#include "excel/XmlStream.h"
#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

using namespace xmlw;

namespace {

template <typename Write>
std::string xmlWritten(Write write)
{
    std::ostringstream out;
    {
        XmlStream xml(out);
        write(xml);
    }
    return out.str();
}

} // namespace

TEST(XmlStream, ElementsAttributesAndText)
{
    struct Case {
        const char* name;
        std::string (*run)();
        const char* expected;
    };
    const Case cases[] = {
        {"empty element", [] { return xmlWritten([](XmlStream& x) { x << startElement("c:layout") << endElement(); }); },
         "<c:layout/>"},
        {"attribute", [] { return xmlWritten([](XmlStream& x) { x << startElement("c:axId") << attribute("val") << 100 << endElement(); }); },
         "<c:axId val=\"100\"/>"},
        {"text", [] { return xmlWritten([](XmlStream& x) { x << startElement("c:v") << text() << "abc" << endElement(); }); },
         "<c:v>abc</c:v>"},
        {"two attributes", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << attribute("x") << 1 << attribute("y") << "z" << startElement("b") << endElement() << endElement(); }); },
         "<a x=\"1\" y=\"z\"><b/></a>"},
        {"end by name", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << startElement("b") << startElement("c") << text() << endElement("a") << startElement("d"); }); },
         "<a><b><c></c></b></a><d/>"},
        {"end unknown name", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << startElement("b") << startElement("c") << endElement("q") << "t"; }); },
         "<a><b><c/></b></a>t"},
        {"declaration once", [] { return xmlWritten([](XmlStream& x) { x << "pre" << declaration() << declaration() << startElement("a") << declaration(); }); },
         "pre<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<a/>"},
        {"attribute after text", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << text() << attribute("k") << "v"; }); },
         "<a>v</a>"},
        {"destructor closes", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << startElement("b") << text() << startElement("c") << attribute("k") << 1; }); },
         "<a><b><c k=\"1\"/></b></a>"},
        {"collected name", [] { return xmlWritten([](XmlStream& x) { x << startElement("a") << startElement() << "c:" << "chart" << endElement(); }); },
         "<a><c:chart/></a>"},
        {"collected name kept open", [] { return xmlWritten([](XmlStream& x) { x << startElement() << "c:" << "chart" << text() << "t" << endElement(); }); },
         "<c:chart>t</c:chart>"},
        {"end with nothing open", [] { return xmlWritten([](XmlStream& x) { x << startElement() << "n" << endElement(); }); },
         "<n/>"},
        {"no escaping", [] { return xmlWritten([](XmlStream& x) { x << startElement("t") << text() << "a&b<c" << endElement(); }); },
         "<t>a&b<c</t>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(XmlStream, NumbersUseTheClassicConventions)
{
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::ostringstream out;
    out.imbue(std::locale(std::locale::classic(), new Comma));
    {
        XmlStream xml(out);
        xml << 0.3 << ' ' << 0.75 << ' ' << 1234567.0 << ' ' << 0.00001 << ' ' << -1234567 << ' '
            << uint64_t{12345678901} << ' ' << std::setprecision(17) << 550082.15;
    }
    EXPECT_EQ(out.str(), "0.3 0.75 1.23457e+06 1e-05 -1234567 12345678901 550082.15000000002");
}

TEST(XmlStream, TextIsWrittenAsUtf8)
{
    const std::string accents = "\xC3\xA9t\xC3\xA9";  // "été"
    EXPECT_EQ(xmlWritten([&](XmlStream& x) { x << startElement("t") << text() << accents; }),
              "<t>" + accents + "</t>");
}

TEST(MakeDirectories, CreatesEveryFolderButTheFileName)
{
    excel_test::TempDir dir;
    const std::string root = dir / "";
    EXPECT_TRUE(SimpleXlsx::MakeDirectories(root + "xl\\worksheets\\_rels/sheet1.xml.rels"));
    EXPECT_TRUE(std::filesystem::is_directory(root + "xl/worksheets/_rels"));
    EXPECT_FALSE(std::filesystem::exists(root + "xl/worksheets/_rels/sheet1.xml.rels"));
    EXPECT_TRUE(SimpleXlsx::MakeDirectories(root + "xl/worksheets/sheet2.xml"));  // exists already
    EXPECT_TRUE(SimpleXlsx::MakeDirectories(root + "plain.xml"));
}
