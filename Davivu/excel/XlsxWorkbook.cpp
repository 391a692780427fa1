#include "excel/XlsxWorkbook.h"
#include "excel/XlsxNamespaces.h"
#include "excel/ZipArchiveWriter.h"
#include "kelplat/Paths.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace SimpleXlsx {

using namespace xmlw;

CWorkbook::CWorkbook()
{
    m_partFiles = {"[Content_Types].xml", "_rels/.rels",    "docProps/core.xml",          "docProps/app.xml",
                   "xl/workbook.xml",     "xl/styles.xml", "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml"};
    Style style;
    style.numFormat.id = 0;
    m_styleList.Add(style);
    style.numFormat.id = 1;
    style.fill.patternType = PATTERN_GRAY_125;
    m_styleList.Add(style);

    // A folder of its own, so workbooks made at the same moment never share one.
    std::string pattern = (kel::tempFolder() / "xlsx_XXXXXX").string();
    if (mkdtemp(pattern.data()))
        m_tempPath = pattern;
}

CWorkbook::~CWorkbook()
{
    m_worksheets.clear();
    m_chartsheets.clear();
    ClearTemp();
}

CWorksheet& CWorkbook::addSheet(std::unique_ptr<CWorksheet> sheet, const std::string& title)
{
    sheet->SetTitle(title);
    sheet->SetSharedStr(&m_sharedStrings);
    sheet->SetComments(&m_comments);
    m_worksheets.push_back(std::move(sheet));
    return *m_worksheets.back();
}

CWorksheet& CWorkbook::AddSheet(const std::string& title)
{
    const auto index = static_cast<uint32_t>(m_worksheets.size() + 1);
    return addSheet(std::make_unique<CWorksheet>(index, m_tempPath), title);
}

CWorksheet& CWorkbook::AddSheet(const std::string& title, const std::vector<ColumnWidth>& colWidths)
{
    const auto index = static_cast<uint32_t>(m_worksheets.size() + 1);
    return addSheet(std::make_unique<CWorksheet>(index, colWidths, m_tempPath), title);
}

CWorksheet& CWorkbook::AddSheet(const std::string& title, uint32_t frozenWidth, uint32_t frozenHeight)
{
    const auto index = static_cast<uint32_t>(m_worksheets.size() + 1);
    return addSheet(std::make_unique<CWorksheet>(index, frozenWidth, frozenHeight, m_tempPath), title);
}

CWorksheet& CWorkbook::AddSheet(const std::string& title, uint32_t frozenWidth, uint32_t frozenHeight,
                                const std::vector<ColumnWidth>& colWidths)
{
    const auto index = static_cast<uint32_t>(m_worksheets.size() + 1);
    return addSheet(std::make_unique<CWorksheet>(index, frozenWidth, frozenHeight, colWidths, m_tempPath),
                    title);
}

CChartsheet& CWorkbook::AddChart(const std::string& title, int32_t type)
{
    const auto index = static_cast<uint32_t>(m_chartsheets.size() + 1);
    m_chartsheets.push_back(std::make_unique<CChartsheet>(index, type, m_tempPath));
    m_chartsheets.back()->SetTitle(title);
    return *m_chartsheets.back();
}

bool CWorkbook::Save(const std::string& path)
{
    bool ok = !m_tempPath.empty() && SaveCore() && SaveApp() && SaveContentType() && SaveTheme() &&
              SaveComments() && SaveSharedStrings() && SaveStyles() && SaveWorkbook();
    for (size_t i = 0; ok && i < m_worksheets.size(); ++i) {
        CWorksheet& sheet = *m_worksheets[i];
        const std::string number = std::to_string(sheet.GetIndex());
        m_partFiles.push_back("xl/worksheets/sheet" + number + ".xml");
        if (sheet.IsThereComment())
            m_partFiles.push_back("xl/worksheets/_rels/sheet" + number + ".xml.rels");
        ok = sheet.Save();
    }
    for (size_t i = 0; ok && i < m_chartsheets.size(); ++i) {
        const std::string n = std::to_string(m_chartsheets[i]->GetIndex());
        for (const std::string& name :
             {"xl/charts/chart" + n + ".xml", "xl/chartsheets/sheet" + n + ".xml",
              "xl/chartsheets/_rels/sheet" + n + ".xml.rels", "xl/drawings/drawing" + n + ".xml",
              "xl/drawings/_rels/drawing" + n + ".xml.rels"})
            m_partFiles.push_back(name);
        ok = m_chartsheets[i]->Save();
    }
    if (ok) {
        std::unique_ptr<ZipArchiveWriter> zip = ZipArchiveWriter::create(path);
        ok = zip != nullptr;
        for (size_t i = 0; ok && i < m_partFiles.size(); ++i)
            ok = zip->add(m_partFiles[i], partPath(m_partFiles[i])) == ZIP_OK;
        if (zip && zip->close() != ZIP_OK)
            ok = false;
    }
    ClearTemp();
    return ok;
}

namespace {

std::string xlsxUserName()
{
    const char* name = std::getenv("USERNAME");
    return name ? name : "Unknown";
}

} // namespace

bool CWorkbook::SaveCore() const
{
    PartFile core(partPath(m_partFiles[2]));
    if (!core.isOpen())
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%4d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    const std::string user = EscapeXml(xlsxUserName());
    XmlStream& xml = core.xml();
    xml << declaration() << startElement("cp:coreProperties") << attribute("xmlns:cp") << kNsCoreProperties
        << attribute("xmlns:dc") << "http://purl.org/dc/elements/1.1/" << attribute("xmlns:dcterms")
        << "http://purl.org/dc/terms/" << attribute("xmlns:dcmitype") << "http://purl.org/dc/dcmitype/"
        << attribute("xmlns:xsi") << "http://www.w3.org/2001/XMLSchema-instance";
    xml << startElement("dc:creator") << text() << user << endElement();
    xml << startElement("cp:lastModifiedBy") << text() << user << endElement();
    xml << startElement("dcterms:created") << attribute("xsi:type") << "dcterms:W3CDTF" << text() << stamp
        << endElement();
    xml << startElement("dcterms:modified") << attribute("xsi:type") << "dcterms:W3CDTF" << text() << stamp
        << endElement();
    if (!core.close())
        return false;

    PartFile rels(partPath(m_partFiles[1]));
    if (!rels.isOpen())
        return false;
    XmlStream& r = rels.xml();
    r << declaration() << startElement("Relationships") << attribute("xmlns") << kNsPackageRelationships;
    const std::pair<const char*, std::string> links[] = {
        {"docProps/app.xml", std::string(kNsRelationships) + "/extended-properties"},
        {"docProps/core.xml", std::string(kNsPackageRelationships) + "/metadata/core-properties"},
        {"xl/workbook.xml", std::string(kNsRelationships) + "/officeDocument"}};
    int id = 3;
    for (const auto& [target, type] : links)
        r << startElement("Relationship") << attribute("Id") << "rId" + std::to_string(id--) << attribute("Type")
          << type << attribute("Target") << target << endElement();
    return rels.close();
}

bool CWorkbook::SaveApp() const
{
    PartFile app(partPath(m_partFiles[3]));
    if (!app.isOpen())
        return false;
    XmlStream& xml = app.xml();
    xml << declaration() << startElement("Properties") << attribute("xmlns") << kNsExtendedProperties
        << attribute("xmlns:vt") << kNsDocPropsVTypes;
    xml << startElement("Application") << text() << "Microsoft Excel" << endElement();
    xml << startElement("DocSecurity") << text() << "0" << endElement();
    xml << startElement("ScaleCrop") << text() << "false" << endElement();
    xml << startElement("HeadingPairs") << startElement("vt:vector") << attribute("size")
        << (m_chartsheets.empty() ? 2 : 4) << attribute("baseType") << "variant";
    xml << startElement("vt:variant") << startElement("vt:lpstr") << text() << "Worksheets"
        << endElement("vt:variant");
    xml << startElement("vt:variant") << startElement("vt:i4") << text() << m_worksheets.size()
        << endElement("vt:variant");
    if (!m_chartsheets.empty()) {
        xml << startElement("vt:variant") << startElement("vt:lpstr") << text() << "Diagramms"
            << endElement("vt:variant");
        xml << startElement("vt:variant") << startElement("vt:i4") << text() << m_chartsheets.size()
            << endElement("vt:variant");
    }
    xml << endElement("HeadingPairs");
    xml << startElement("TitlesOfParts") << startElement("vt:vector") << attribute("size")
        << m_worksheets.size() + m_chartsheets.size() << attribute("baseType") << "lpstr";
    for (const auto& sheet : m_worksheets)
        xml << startElement("vt:lpstr") << text() << EscapeXml(sheet->GetTitle()) << endElement();
    for (const auto& chart : m_chartsheets)
        xml << startElement("vt:lpstr") << text() << EscapeXml(chart->GetTitle()) << endElement();
    xml << endElement("TitlesOfParts");
    xml << startElement("Company") << text() << endElement();
    for (const char* name : {"LinksUpToDate", "SharedDoc", "HyperlinksChanged"})
        xml << startElement(name) << text() << "false" << endElement();
    xml << startElement("AppVersion") << text() << "14.03" << endElement();
    return app.close();
}

bool CWorkbook::SaveContentType()
{
    PartFile types(partPath(m_partFiles[0]));
    if (!types.isOpen())
        return false;
    XmlStream& xml = types.xml();
    auto entry = [&xml](const char* kind, const char* key, const std::string& name, const std::string& type) {
        xml << startElement(kind) << attribute(key) << name << attribute("ContentType") << type << endElement();
    };
    const std::string office = "application/vnd.openxmlformats-officedocument.";
    xml << declaration() << startElement("Types") << attribute("xmlns") << kNsContentTypes;
    entry("Default", "Extension", "rels", "application/vnd.openxmlformats-package.relationships+xml");
    entry("Default", "Extension", "xml", "application/xml");
    entry("Override", "PartName", "/xl/workbook.xml", office + "spreadsheetml.sheet.main+xml");
    entry("Override", "PartName", "/xl/theme/theme1.xml", office + "theme+xml");
    entry("Override", "PartName", "/xl/styles.xml", office + "spreadsheetml.styles+xml");
    entry("Override", "PartName", "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    entry("Override", "PartName", "/docProps/app.xml", office + "extended-properties+xml");
    if (!m_sharedStrings.empty())
        entry("Override", "PartName", "/xl/sharedStrings.xml", office + "spreadsheetml.sharedStrings+xml");
    if (!m_comments.empty()) {
        entry("Default", "Extension", "vml", office + "vmlDrawing");
        for (const auto& sheet : m_worksheets)
            if (sheet->IsThereComment())
                entry("Override", "PartName", "/xl/comments" + std::to_string(sheet->GetIndex()) + ".xml",
                      office + "spreadsheetml.comments+xml");
    }
    bool formulas = false;
    for (const auto& sheet : m_worksheets) {
        entry("Override", "PartName", "/xl/worksheets/sheet" + std::to_string(sheet->GetIndex()) + ".xml",
              office + "spreadsheetml.worksheet+xml");
        formulas = formulas || sheet->IsThereFormula();
    }
    if (formulas) {
        entry("Override", "PartName", "/xl/calcChain.xml", office + "spreadsheetml.calcChain+xml");
        if (!SaveChain()) {
            types.close();
            return false;
        }
    }
    for (const auto& chart : m_chartsheets) {
        const std::string n = std::to_string(chart->GetIndex());
        entry("Override", "PartName", "/xl/charts/chart" + n + ".xml", office + "drawingml.chart+xml");
        entry("Override", "PartName", "/xl/drawings/drawing" + n + ".xml", office + "drawing+xml");
        entry("Override", "PartName", "/xl/chartsheets/sheet" + n + ".xml", office + "spreadsheetml.chartsheet+xml");
    }
    return types.close();
}

void CWorkbook::ClearTemp()
{
    // The staging folder is the workbook's own (made unique at construction).
    if (m_tempPath.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_tempPath, ec);
    m_tempPath.clear();
}

} // namespace SimpleXlsx
