#include "excel/XlsxNamespaces.h"
#include "excel/XlsxWorkbook.h"

namespace SimpleXlsx {

using namespace xmlw;

namespace {

void themeSchemeColor(XmlStream& xml, std::initializer_list<std::pair<const char*, int>> modifiers = {})
{
    xml << startElement("a:schemeClr") << attribute("val") << "phClr";
    for (const auto& [name, value] : modifiers)
        xml << startElement(name) << attribute("val") << value << endElement();
    xml << endElement("a:schemeClr");
}

void themeSolidFill(XmlStream& xml, std::initializer_list<std::pair<const char*, int>> modifiers = {})
{
    xml << startElement("a:solidFill");
    themeSchemeColor(xml, modifiers);
    xml << endElement("a:solidFill");
}

struct ThemeStop {
    int position;
    std::initializer_list<std::pair<const char*, int>> modifiers;
};

void themeGradientStops(XmlStream& xml, std::initializer_list<ThemeStop> stops)
{
    xml << startElement("a:gradFill") << attribute("rotWithShape") << "1" << startElement("a:gsLst");
    for (const ThemeStop& stop : stops) {
        xml << startElement("a:gs") << attribute("pos") << stop.position;
        themeSchemeColor(xml, stop.modifiers);
        xml << endElement("a:gs");
    }
    xml << endElement("a:gsLst");
}

void themeFonts(XmlStream& xml, const char* element)
{
    static const char* const scripts[][2] = {
        {"Arab", "Times New Roman"}, {"Hebr", "Times New Roman"}, {"Thai", "Tahoma"},
        {"Ethi", "Nyala"}, {"Beng", "Vrinda"}, {"Gujr", "Shruti"}, {"Khmr", "MoolBoran"},
        {"Knda", "Tunga"}, {"Guru", "Raavi"}, {"Cans", "Euphemia"}, {"Cher", "Plantagenet Cherokee"},
        {"Yiii", "Microsoft Yi Baiti"}, {"Tibt", "Microsoft Himalaya"}, {"Thaa", "MV Boli"},
        {"Deva", "Mangal"}, {"Telu", "Gautami"}, {"Taml", "Latha"}, {"Syrc", "Estrangelo Edessa"},
        {"Orya", "Kalinga"}, {"Mlym", "Kartika"}, {"Laoo", "DokChampa"}, {"Sinh", "Iskoola Pota"},
        {"Mong", "Mongolian Baiti"}, {"Viet", "Times New Roman"}, {"Uigh", "Microsoft Uighur"},
        {"Geor", "Sylfaen"}};
    xml << startElement(element);
    xml << startElement("a:latin") << attribute("typeface") << "Cambria" << endElement();
    xml << startElement("a:ea") << attribute("typeface") << "" << endElement();
    xml << startElement("a:cs") << attribute("typeface") << "" << endElement();
    for (const auto& script : scripts)
        xml << startElement("a:font") << attribute("script") << script[0] << attribute("typeface") << script[1]
            << endElement();
    xml << endElement(element);
}

} // namespace

bool CWorkbook::SaveTheme() const
{
    PartFile part(partPath(m_partFiles[7]));
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("a:theme") << attribute("xmlns:a") << kNsDrawingMain << attribute("name")
        << "Office Theme" << startElement("a:themeElements");

    xml << startElement("a:clrScheme") << attribute("name") << "Office";
    xml << startElement("a:dk1") << startElement("a:sysClr") << attribute("val") << "windowText"
        << attribute("lastClr") << "000000" << endElement("a:dk1");
    xml << startElement("a:lt1") << startElement("a:sysClr") << attribute("val") << "window"
        << attribute("lastClr") << "FFFFFF" << endElement("a:lt1");
    static const char* const colors[][2] = {{"a:dk2", "1F497D"},     {"a:lt2", "EEECE1"},
                                            {"a:accent1", "4F81BD"}, {"a:accent2", "C0504D"},
                                            {"a:accent3", "9BBB59"}, {"a:accent4", "8064A2"},
                                            {"a:accent5", "4BACC6"}, {"a:accent6", "F79646"},
                                            {"a:hlink", "0000FF"},   {"a:folHlink", "800080"}};
    for (const auto& color : colors)
        xml << startElement(color[0]) << startElement("a:srgbClr") << attribute("val") << color[1]
            << endElement(color[0]);
    xml << endElement("a:clrScheme");

    xml << startElement("a:fontScheme") << attribute("name") << "Office";
    themeFonts(xml, "a:majorFont");
    themeFonts(xml, "a:minorFont");
    xml << endElement("a:fontScheme");

    xml << startElement("a:fmtScheme") << attribute("name") << "Office" << startElement("a:fillStyleLst");
    themeSolidFill(xml);
    themeGradientStops(xml, {{0, {{"a:tint", 50000}, {"a:satMod", 300000}}},
                             {35000, {{"a:tint", 37000}, {"a:satMod", 300000}}},
                             {100000, {{"a:tint", 15000}, {"a:satMod", 350000}}}});
    xml << startElement("a:lin") << attribute("ang") << 16200000 << attribute("scaled") << "1"
        << endElement("a:gradFill");
    themeGradientStops(xml, {{0, {{"a:tint", 51000}, {"a:satMod", 130000}}},
                             {80000, {{"a:tint", 93000}, {"a:satMod", 130000}}},
                             {100000, {{"a:tint", 94000}, {"a:satMod", 135000}}}});
    xml << startElement("a:lin") << attribute("ang") << 16200000 << attribute("scaled") << "0"
        << endElement("a:gradFill");
    xml << endElement("a:fillStyleLst");

    xml << startElement("a:lnStyleLst");
    for (int width : {9525, 25400, 38100}) {
        xml << startElement("a:ln") << attribute("w") << width << attribute("cap") << "flat" << attribute("cmpd")
            << "sng" << attribute("algn") << "ctr";
        if (width == 9525)
            themeSolidFill(xml, {{"a:shade", 95000}, {"a:satMod", 105000}});
        else
            themeSolidFill(xml);
        xml << startElement("a:prstDash") << attribute("val") << "solid" << endElement("a:ln");
    }
    xml << endElement("a:lnStyleLst");

    xml << startElement("a:effectStyleLst");
    const int shadowDistances[] = {20000, 23000, 23000};
    const int shadowAlphas[] = {38000, 35000, 35000};
    for (int i = 0; i < 3; ++i) {
        xml << startElement("a:effectStyle") << startElement("a:effectLst") << startElement("a:outerShdw")
            << attribute("blurRad") << 40000 << attribute("dist") << shadowDistances[i] << attribute("dir")
            << 5400000 << attribute("rotWithShape") << "0" << startElement("a:srgbClr") << attribute("val")
            << "000000" << startElement("a:alpha") << attribute("val") << shadowAlphas[i]
            << endElement("a:effectLst");
        if (i == 2) {
            xml << startElement("a:scene3d") << startElement("a:camera") << attribute("prst")
                << "orthographicFront" << startElement("a:rot") << attribute("lat") << 0 << attribute("lon") << 0
                << attribute("rev") << 0 << endElement("a:camera");
            xml << startElement("a:lightRig") << attribute("rig") << "threePt" << attribute("dir") << "t"
                << startElement("a:rot") << attribute("lat") << 0 << attribute("lon") << 0 << attribute("rev")
                << 1200000 << endElement("a:scene3d");
            xml << startElement("a:sp3d") << startElement("a:bevelT") << attribute("w") << 63500
                << attribute("h") << 25400 << endElement("a:sp3d");
        }
        xml << endElement("a:effectStyle");
    }
    xml << endElement("a:effectStyleLst");

    xml << startElement("a:bgFillStyleLst");
    themeSolidFill(xml);
    themeGradientStops(xml, {{0, {{"a:tint", 40000}, {"a:satMod", 350000}}},
                             {40000, {{"a:tint", 45000}, {"a:shade", 99000}, {"a:satMod", 350000}}},
                             {100000, {{"a:shade", 20000}, {"a:satMod", 255000}}}});
    xml << startElement("a:path") << attribute("path") << "circle" << startElement("a:fillToRect")
        << attribute("l") << 50000 << attribute("t") << -80000 << attribute("r") << 50000 << attribute("b")
        << 180000 << endElement("a:gradFill");
    themeGradientStops(xml, {{0, {{"a:tint", 80000}, {"a:satMod", 300000}}},
                             {100000, {{"a:shade", 30000}, {"a:satMod", 200000}}}});
    xml << startElement("a:path") << attribute("path") << "circle" << startElement("a:fillToRect")
        << attribute("l") << 50000 << attribute("t") << 50000 << attribute("r") << 50000 << attribute("b")
        << 50000 << endElement("a:gradFill");
    xml << endElement("a:themeElements");
    xml << startElement("a:objectDefaults") << endElement() << startElement("a:extraClrSchemeLst") << endElement();
    return part.close();
}

} // namespace SimpleXlsx
