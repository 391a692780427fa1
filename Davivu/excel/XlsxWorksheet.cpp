#include "excel/XlsxWorksheet.h"
#include "excel/XlsxNamespaces.h"

#include <charconv>
#include <ctime>

namespace SimpleXlsx {

using namespace xmlw;

std::string EscapeXml(const std::string& text, bool attribute)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

std::string FormatDouble(double value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void WritePageMargins(xmlw::XmlStream& xml)
{
    xml << startElement("pageMargins") << attribute("left") << "0.7" << attribute("right") << "0.7"
        << attribute("top") << "0.75" << attribute("bottom") << "0.75" << attribute("header") << "0.3"
        << attribute("footer") << "0.3" << endElement();
}

PartFile::PartFile(const std::string& path)
{
    MakeDirectories(path);
    m_file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (m_file.is_open())
        m_xml = std::make_unique<XmlStream>(m_file);
}

PartFile::~PartFile()
{
    close();
}

bool PartFile::close()
{
    if (!m_xml)
        return false;
    m_xml.reset();
    m_file.close();
    return !m_file.fail();
}

CWorksheet::CWorksheet() : CWorksheet(1, std::string()) {}

CWorksheet::CWorksheet(uint32_t index, const std::string& tempPath) : m_tempPath(tempPath)
{
    Init(index, 0, 0, {});
}

CWorksheet::CWorksheet(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight,
                       const std::string& tempPath)
    : m_tempPath(tempPath)
{
    Init(index, frozenWidth, frozenHeight, {});
}

CWorksheet::CWorksheet(uint32_t index, const std::vector<ColumnWidth>& colWidths,
                       const std::string& tempPath)
    : m_tempPath(tempPath)
{
    Init(index, 0, 0, colWidths);
}

CWorksheet::CWorksheet(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight,
                       const std::vector<ColumnWidth>& colWidths, const std::string& tempPath)
    : m_tempPath(tempPath)
{
    Init(index, frozenWidth, frozenHeight, colWidths);
}

CWorksheet::~CWorksheet() = default;

void CWorksheet::Init(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight,
                      const std::vector<ColumnWidth>& colWidths)
{
    m_index = index;
    m_part = std::make_unique<PartFile>(m_tempPath + "/xl/worksheets/sheet" + std::to_string(index) + ".xml");
    m_isOk = m_part->isOpen();
    if (!m_isOk) {
        m_part.reset();
        return;
    }
    XmlStream& xml = m_part->xml();
    xml << declaration() << startElement("worksheet") << attribute("xmlns") << kNsMain
        << attribute("xmlns:r") << kNsRelationships << attribute("xmlns:mc") << kNsMarkupCompat
        << attribute("mc:Ignorable") << "x14ac" << attribute("xmlns:x14ac") << kNsX14ac;
    xml << startElement("dimension") << attribute("ref") << "A1" << endElement();
    xml << startElement("sheetViews") << startElement("sheetView") << attribute("tabSelected") << "0"
        << attribute("workbookViewId") << "0";
    if (frozenWidth != 0 || frozenHeight != 0)
        AddFrozenPane(frozenWidth, frozenHeight);
    xml << endElement("sheetViews");
    xml << startElement("sheetFormatPr") << attribute("defaultRowHeight") << "15"
        << attribute("x14ac:dyDescent") << "0.25" << endElement();
    if (!colWidths.empty()) {
        xml << startElement("cols");
        for (const ColumnWidth& w : colWidths)
            xml << startElement("col") << attribute("min") << w.firstColumn + 1 << attribute("max")
                << w.lastColumn + 1 << attribute("width") << FormatDouble(w.width) << endElement();
        xml << endElement("cols");
    }
    xml << startElement("sheetData");
}

void CWorksheet::AddFrozenPane(uint32_t width, uint32_t height)
{
    XmlStream& xml = m_part->xml();
    const std::string topLeft = GetCellCoord({height + 1, width});
    xml << startElement("pane");
    if (width != 0)
        xml << attribute("xSplit") << width;
    if (height != 0)
        xml << attribute("ySplit") << height;
    xml << attribute("topLeftCell") << topLeft;
    if (width != 0 || height != 0)
        xml << attribute("activePane")
            << (width != 0 && height != 0 ? "bottomRight" : width != 0 ? "topRight" : "bottomLeft");
    xml << attribute("state") << "frozen" << endElement();
    auto selection = [&xml](const char* pane, const std::string& cell) {
        xml << startElement("selection") << attribute("pane") << pane << attribute("activeCell") << cell
            << attribute("sqref") << cell << endElement();
    };
    if (width != 0 && height != 0) {
        selection("topRight", GetCellCoord({height, width}));
        selection("bottomLeft", GetCellCoord({height + 1, width - 1}));
        selection("bottomRight", topLeft);
    } else if (width != 0) {
        selection("topRight", topLeft);
    } else if (height != 0) {
        selection("bottomLeft", topLeft);
    }
}

std::string CutSheetTitle(const std::string& title)
{
    // Counts UTF-8 lead bytes only.
    size_t characters = 0;
    size_t end = 0;
    for (; end < title.size(); ++end) {
        const auto byte = static_cast<unsigned char>(title[end]);
        if ((byte & 0xC0) != 0x80 && ++characters > 31)
            break;
    }
    return title.substr(0, end);
}

void CWorksheet::SetTitle(const std::string& title)
{
    m_title = CutSheetTitle(title);
}

void CWorksheet::GetCalcChain(std::vector<std::string>& chain) const
{
    if (&chain != &m_calcChain)
        chain = m_calcChain;
}

void CWorksheet::BeginRow(uint32_t height)
{
    if (!m_isOk)
        return;
    XmlStream& xml = m_part->xml();
    if (m_rowOpened)
        xml << endElement("row");
    ++m_currentRow;
    xml << startElement("row") << attribute("r") << m_currentRow << attribute("x14ac:dyDescent") << "0.25";
    if (height != 0)
        xml << attribute("ht") << height << attribute("customHeight") << "1";
    m_rowOpened = true;
    m_currentColumn = 0;
}

void CWorksheet::EndRow()
{
    if (!m_isOk || !m_rowOpened)
        return;
    m_part->xml() << endElement("row");
    m_rowOpened = false;
}

void CWorksheet::startFullRow(uint32_t cells, uint32_t offset, uint32_t height)
{
    XmlStream& xml = m_part->xml();
    m_columnOffset = offset;
    ++m_currentRow;
    xml << startElement("row") << attribute("r") << m_currentRow << attribute("spans")
        << std::to_string(offset + 1) + ":" + std::to_string(int64_t(offset) + cells)
        << attribute("x14ac:dyDescent") << "0.25";
    if (height != 0)
        xml << attribute("ht") << height << attribute("customHeight") << "1";
    m_currentColumn = 0;
}

void CWorksheet::endFullRow()
{
    m_part->xml() << endElement("row");
    m_columnOffset = 0;
}

std::string CWorksheet::currentRef() const
{
    return GetCellCoord({static_cast<uint32_t>(m_currentRow), m_columnOffset + static_cast<uint32_t>(m_currentColumn)});
}

bool CWorksheet::startCell(uint32_t styleIndex)
{
    if (!m_isOk)
        return false;
    m_part->xml() << startElement("c") << attribute("r") << currentRef();
    if (styleIndex != 0)
        m_part->xml() << attribute("s") << styleIndex;
    return true;
}

void CWorksheet::AddCell(const CellDataStr& data)
{
    if (!m_isOk || data.value.empty()) {
        ++m_currentColumn;
        return;
    }
    const std::string ref = currentRef();
    startCell(data.styleIndex);
    XmlStream& xml = m_part->xml();
    if (data.value.front() == '=') {
        xml << startElement("f") << text() << EscapeXml(data.value.substr(1)) << endElement("f");
        m_hasFormula = true;
        m_calcChain.push_back(ref);
    } else if (m_sharedStrings) {
        auto [it, added] = m_sharedStrings->emplace(data.value, m_sharedStrings->size());
        xml << attribute("t") << "s" << startElement("v") << text() << it->second << endElement("v");
    } else {
        xml << startElement("v") << text() << EscapeXml(data.value) << endElement("v");
    }
    xml << endElement("c");
    ++m_currentColumn;
}

namespace {

template <typename Value>
void writeWorksheetValue(XmlStream& xml, const Value& value)
{
    xml << startElement("v") << text() << value << endElement("v") << endElement("c");
}

} // namespace

void CWorksheet::AddCell(const CellDataTime& data)
{
    if (startCell(data.styleIndex)) {
        // Local broken-down time, counted as the POSIX seconds expression does, in 64 bits.
        const time_t t = static_cast<time_t>(data.value);
        std::tm local{};
        localtime_r(&t, &local);
        const int64_t y = local.tm_year;
        const int64_t days = local.tm_yday + 365 * (y - 70) + (y - 69) / 4 - (y - 1) / 100 + (y + 299) / 400;
        const int64_t seconds = ((days * 24 + local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec;
        const double serial = double(seconds + 2208988800LL) * 1.15740740740741e-05 + 2;
        writeWorksheetValue(m_part->xml(), FormatDouble(serial));
    }
    ++m_currentColumn;
}

void CWorksheet::AddCell(const CellDataInt& data)
{
    if (startCell(data.styleIndex))
        writeWorksheetValue(m_part->xml(), data.value);
    ++m_currentColumn;
}

void CWorksheet::AddCell(const CellDataUInt& data)
{
    if (startCell(data.styleIndex))
        writeWorksheetValue(m_part->xml(), data.value);
    ++m_currentColumn;
}

void CWorksheet::AddCell(const CellDataDbl& data)
{
    if (startCell(data.styleIndex))
        writeWorksheetValue(m_part->xml(), FormatDouble(data.value));
    ++m_currentColumn;
}

void CWorksheet::AddCell(const CellDataFlt& data)
{
    if (startCell(data.styleIndex))
        writeWorksheetValue(m_part->xml(), FormatDouble(static_cast<double>(data.value)));
    ++m_currentColumn;
}

void CWorksheet::AddCell()
{
    ++m_currentColumn;
}

void CWorksheet::MergeCells(CellCoord first, CellCoord last)
{
    if (first.row == 0 || last.row == 0)
        return;
    m_mergedCells.push_back(GetCellCoord(first) + ":" + GetCellCoord(last));
}

void CWorksheet::GetCurrentCellCoord(CellCoord& coord) const
{
    coord.row = static_cast<uint32_t>(m_currentRow);
    coord.col = static_cast<uint32_t>(m_currentColumn);
}

std::string CWorksheet::GetCellCoord(CellCoord coord, bool rowAbsolute, bool colAbsolute)
{
    static const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string column(1, letters[coord.col % 26]);
    for (uint32_t q = coord.col / 26; q != 0; q = (q - 1) / 26)
        column.insert(column.begin(), letters[(q - 1) % 26]);
    return (colAbsolute ? "$" : "") + column + (rowAbsolute ? "$" : "") + std::to_string(coord.row);
}

void CWorksheet::AddComment(const Comment& comment)
{
    if (!m_comments)
        return;
    m_comments->push_back(comment);
    m_comments->back().sheetIndex = m_index;
    m_hasComment = true;
}

bool CWorksheet::Save()
{
    if (!m_isOk)
        return false;
    EndRow();
    XmlStream& xml = m_part->xml();
    xml << endElement("sheetData");
    if (!m_mergedCells.empty()) {
        xml << startElement("mergeCells") << attribute("count") << m_mergedCells.size();
        for (const std::string& range : m_mergedCells)
            xml << startElement("mergeCell") << attribute("ref") << range << endElement();
        xml << endElement("mergeCells");
    }
    WritePageMargins(xml);
    xml << startElement("pageSetup") << attribute("paperSize") << "9" << attribute("orientation")
        << (m_pageOrientation == ORIENTATION_PORTRAIT    ? "portrait"
            : m_pageOrientation == ORIENTATION_LANDSCAPE ? "landscape"
                                                         : "")
        << endElement();
    if (m_hasComment) {
        xml << startElement("legacyDrawing") << attribute("r:id") << "rId1" << endElement();
        if (!SaveCommentsRels())
            return false;
    }
    const bool written = m_part->close();
    m_part.reset();
    m_isOk = false;
    return written;
}

bool CWorksheet::SaveCommentsRels()
{
    const std::string number = std::to_string(m_index);
    PartFile part(m_tempPath + "/xl/worksheets/_rels/sheet" + number + ".xml.rels");
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("Relationships") << attribute("xmlns") << kNsPackageRelationships;
    xml << startElement("Relationship") << attribute("Id") << "rId1" << attribute("Type")
        << std::string(kNsRelationships) + "/vmlDrawing" << attribute("Target")
        << "../drawings/vmlDrawing" + number + ".vml" << endElement();
    xml << startElement("Relationship") << attribute("Id") << "rId2" << attribute("Type")
        << std::string(kNsRelationships) + "/comments" << attribute("Target")
        << "../comments" + number + ".xml" << endElement();
    return part.close();
}

} // namespace SimpleXlsx
