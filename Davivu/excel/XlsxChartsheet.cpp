#include "excel/XlsxChartsheet.h"
#include "excel/XlsxNamespaces.h"

namespace SimpleXlsx {

using namespace xmlw;

namespace {

constexpr const char* kNsChart = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr const char* kNsSpreadsheetDrawing = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";

// An empty element with one "val" attribute.
template <typename Value>
void chartValue(XmlStream& xml, const char* name, const Value& value)
{
    xml << startElement(name) << attribute("val") << value << endElement();
}

} // namespace

CChartsheet::CChartsheet(uint32_t index, const std::string& tempPath) : m_tempPath(tempPath)
{
    Init(index, LineChart);
}

CChartsheet::CChartsheet(uint32_t index, int32_t type, const std::string& tempPath) : m_tempPath(tempPath)
{
    Init(index, type);
}

CChartsheet::~CChartsheet() = default;

void CChartsheet::Init(uint32_t index, int32_t type)
{
    m_index = index;
    m_title = "Diagramm 1";
    m_mainSeries.clear();
    m_options.mainType = type;
    m_xAxis.id = 100;
    m_xAxis.side = AXIS_BOTTOM;
    m_yAxis.id = 101;
    m_yAxis.side = AXIS_LEFT;
    m_yAxis.linkedFormat = true;
    m_x2Axis.id = 102;
    m_x2Axis.side = AXIS_TOP;
    m_x2Axis.crossing = CROSS_MAX;
    m_y2Axis.id = 103;
    m_y2Axis.side = AXIS_RIGHT;
    m_y2Axis.linkedFormat = true;
    m_y2Axis.crossing = CROSS_MAX;
    m_part = std::make_unique<PartFile>(m_tempPath + "/xl/charts/chart" + std::to_string(index) + ".xml");
    m_isOk = m_part->isOpen();
    if (!m_isOk)
        m_part.reset();
}

void CChartsheet::SetTitle(const std::string& title)
{
    m_title = CutSheetTitle(title);
}

std::string CChartsheet::RangeReference(const CWorksheet& sheet, ChartCell first, ChartCell last)
{
    std::string title;
    for (char c : sheet.GetTitle()) {
        title += c;
        if (c == '\'')
            title += '\'';
    }
    return "'" + title + "'!" + CWorksheet::GetCellCoord({first.row + 1, first.col}, true, true) + ":" +
           CWorksheet::GetCellCoord({last.row + 1, last.col}, true, true);
}

bool CChartsheet::Save()
{
    if (!m_isOk || m_mainSeries.empty())
        return false;
    m_isOk = false;
    XmlStream& xml = m_part->xml();
    xml << declaration() << startElement("c:chartSpace") << attribute("xmlns:c") << kNsChart
        << attribute("xmlns:a") << kNsDrawingMain << attribute("xmlns:r") << kNsPackageRelationships;
    chartValue(xml, "c:roundedCorners", 1);
    chartValue(xml, "c:lang", "en-US");
    xml << startElement("c:chart");
    if (!m_options.title.empty())
        WriteTitle(m_options.title, m_options.titleSize, false);
    xml << startElement("c:plotArea") << startElement("c:layout") << endElement();
    switch (m_options.mainType) {
    case LineChart: WriteLineChart(m_xAxis, m_yAxis.id, m_mainSeries, 0); break;
    case BarChart:
        WriteBarChart(m_xAxis, m_yAxis.id, m_mainSeries, 0, m_options.barOrientation, m_options.barStacking);
        break;
    case ScatterChart:
        m_xAxis.linkedFormat = true;
        WriteScatterChart(m_xAxis.id, m_yAxis.id, m_mainSeries, 0, m_options.scatterKind);
        break;
    default: return false;
    }
    const auto n = static_cast<uint32_t>(m_mainSeries.size());
    switch (m_options.secondType) {
    case LineChart: WriteLineChart(m_x2Axis, m_y2Axis.id, m_secondSeries, n); break;
    case BarChart:
        WriteBarChart(m_x2Axis, m_y2Axis.id, m_secondSeries, n, m_options.barOrientation, m_options.barStacking);
        break;
    case ScatterChart:
        m_x2Axis.linkedFormat = true;
        WriteScatterChart(m_x2Axis.id, m_y2Axis.id, m_secondSeries, n, m_options.scatterKind);
        break;
    default: break;
    }
    if (m_options.mainType == ScatterChart)
        WriteValueAxis(m_xAxis, m_yAxis.id);
    else
        WriteCategoryAxis(m_xAxis, m_yAxis.id);
    WriteValueAxis(m_yAxis, m_xAxis.id);
    if (!m_secondSeries.empty()) {
        if (m_options.secondType == LineChart || m_options.secondType == BarChart)
            WriteCategoryAxis(m_x2Axis, m_y2Axis.id);
        else if (m_options.secondType == ScatterChart)
            WriteValueAxis(m_x2Axis, m_y2Axis.id);
        else
            return false;
        WriteValueAxis(m_y2Axis, m_x2Axis.id);
    }
    WriteDataTable();
    xml << endElement("c:plotArea");
    WriteLegend();
    chartValue(xml, "c:plotVisOnly", 1);
    xml << endElement("c:chart");
    const bool written = m_part->close();
    m_part.reset();
    return written && SaveParts();
}

void CChartsheet::WriteTitle(const std::string& caption, int32_t size, bool vertical)
{
    XmlStream& xml = m_part->xml();
    const uint32_t hundredths = static_cast<uint32_t>(size) * 100;
    xml << startElement("c:title") << startElement("c:tx") << startElement("c:rich") << startElement("a:bodyPr");
    if (vertical)
        xml << attribute("rot") << -5400000 << attribute("vert") << "horz";
    xml << endElement() << startElement("a:lstStyle") << endElement() << startElement("a:p");
    xml << startElement("a:pPr") << startElement("a:defRPr") << attribute("lang") << "en-US" << attribute("sz")
        << hundredths << endElement("a:pPr");
    xml << startElement("a:r") << startElement("a:rPr") << attribute("lang") << "en-US" << attribute("sz")
        << hundredths << endElement() << startElement("a:t") << text() << EscapeXml(caption) << endElement("a:r");
    xml << startElement("a:endParaRPr") << attribute("lang") << "en-US" << endElement("c:tx");
    xml << startElement("c:layout") << endElement();
    chartValue(xml, "c:overlay", 0);
    xml << endElement("c:title");
}

void CChartsheet::WriteDataTable()
{
    if (m_options.dataTable == DATATABLE_NONE)
        return;
    XmlStream& xml = m_part->xml();
    xml << startElement("c:dTable");
    chartValue(xml, "c:showHorzBorder", 1);
    chartValue(xml, "c:showVertBorder", 1);
    chartValue(xml, "c:showOutline", 1);
    if (m_options.dataTable == DATATABLE_WITH_KEYS)
        chartValue(xml, "c:showKeys", 1);
    xml << endElement("c:dTable");
}

void CChartsheet::WriteLegend()
{
    const int32_t place = m_options.legend;
    if (place < LEGEND_LEFT_OVER || place > LEGEND_BOTTOM)
        return;
    static const char* const letters[] = {"l", "r", "t", "b"};
    XmlStream& xml = m_part->xml();
    xml << startElement("c:legend");
    chartValue(xml, "c:legendPos", letters[(place - 1) % 4]);
    xml << startElement("c:layout") << endElement();
    chartValue(xml, "c:overlay", place <= LEGEND_BOTTOM_OVER ? 1 : 0);
    xml << endElement("c:legend");
}

void CChartsheet::WriteAxisCommon(const ChartAxis& axis, bool category)
{
    XmlStream& xml = m_part->xml();
    chartValue(xml, "c:axId", axis.id);
    xml << startElement("c:scaling");
    chartValue(xml, "c:orientation", "minMax");
    if (!axis.minimum.empty())
        chartValue(xml, "c:min", EscapeXml(axis.minimum, true));
    if (!axis.maximum.empty())
        chartValue(xml, "c:max", EscapeXml(axis.maximum, true));
    xml << endElement("c:scaling");
    chartValue(xml, "c:delete", axis.side == AXIS_HIDDEN ? 1 : 0);
    const char* position = axis.side == AXIS_LEFT ? "l" : axis.side == AXIS_RIGHT ? "r" : axis.side == AXIS_TOP ? "t" : "b";
    if (!category && axis.side == AXIS_HIDDEN)
        position = "l";
    chartValue(xml, "c:axPos", position);
    if (axis.grid == GRID_MAJOR || axis.grid == GRID_MAJOR_MINOR)
        xml << startElement("c:majorGridlines") << endElement();
    if (axis.grid == GRID_MINOR || axis.grid == GRID_MAJOR_MINOR)
        xml << startElement("c:minorGridlines") << endElement();
    if (!axis.title.empty())
        WriteTitle(axis.title, axis.titleSize, !category);
    if (axis.linkedFormat)
        xml << startElement("c:numFmt") << attribute("formatCode") << "General" << attribute("sourceLinked") << 1
            << endElement();
    chartValue(xml, "c:tickLblPos", "nextTo");
}

void CChartsheet::WriteCrossing(const ChartAxis& axis, uint32_t crossAxisId)
{
    XmlStream& xml = m_part->xml();
    chartValue(xml, "c:crossAx", crossAxisId);
    chartValue(xml, "c:crosses",
               axis.crossing == CROSS_MIN ? "min" : axis.crossing == CROSS_MAX ? "max" : "autoZero");
}

void CChartsheet::WriteCategoryAxis(const ChartAxis& axis, uint32_t crossAxisId)
{
    XmlStream& xml = m_part->xml();
    xml << startElement("c:catAx");
    WriteAxisCommon(axis, true);
    if (axis.labelRotation != -1) {
        xml << startElement("c:txPr") << startElement("a:bodyPr") << attribute("rot")
            << int64_t(axis.labelRotation) * 60000 << endElement() << startElement("a:lstStyle") << endElement()
            << startElement("a:p") << startElement("a:pPr") << startElement("a:defRPr") << endElement("a:pPr")
            << startElement("a:endParaRPr") << attribute("lang") << "en-US" << endElement("c:txPr");
    }
    if (crossAxisId != 0)
        WriteCrossing(axis, crossAxisId);
    chartValue(xml, "c:auto", 1);
    chartValue(xml, "c:lblAlgn", "ctr");
    chartValue(xml, "c:lblOffset", 100);
    if (axis.labelSkip != -1)
        chartValue(xml, "c:tickLblSkip", axis.labelSkip);
    if (axis.markSkip != -1)
        chartValue(xml, "c:tickMarkSkip", axis.markSkip);
    xml << endElement("c:catAx");
}

void CChartsheet::WriteValueAxis(const ChartAxis& axis, uint32_t crossAxisId)
{
    XmlStream& xml = m_part->xml();
    xml << startElement("c:valAx");
    WriteAxisCommon(axis, false);
    if (crossAxisId != 0) {
        WriteCrossing(axis, crossAxisId);
        chartValue(xml, "c:crossBetween", "between");
    }
    xml << endElement("c:valAx");
}

void CChartsheet::WriteSeriesHead(uint32_t index)
{
    XmlStream& xml = m_part->xml();
    chartValue(xml, "c:idx", index);
    chartValue(xml, "c:order", index);
}

void CChartsheet::WriteReference(const char* element, const CWorksheet* sheet, ChartCell first, ChartCell last)
{
    XmlStream& xml = m_part->xml();
    xml << startElement(element) << startElement("c:numRef") << startElement("c:f") << text();
    if (sheet)
        xml << EscapeXml(RangeReference(*sheet, first, last));
    xml << endElement(element);
}

void CChartsheet::WriteChartTail(uint32_t xAxisId, uint32_t yAxisId)
{
    XmlStream& xml = m_part->xml();
    chartValue(xml, "c:marker", 1);
    chartValue(xml, "c:smooth", 0);
    chartValue(xml, "c:axId", xAxisId);
    chartValue(xml, "c:axId", yAxisId);
}

namespace {

bool hasCategories(const ChartSeries& s)
{
    return s.categorySheet && !(s.categoryLast.row == 0 && s.categoryLast.col == 0);
}

void chartSeriesName(XmlStream& xml, const ChartSeries& s)
{
    if (!s.name.empty())
        xml << startElement("c:tx") << startElement("c:v") << text() << EscapeXml(s.name) << endElement("c:tx");
}

} // namespace

void CChartsheet::WriteSeriesRanges(ChartAxis& xAxis, const ChartSeries& s)
{
    XmlStream& xml = m_part->xml();
    if (hasCategories(s)) {
        WriteReference("c:cat", s.categorySheet, s.categoryFirst, s.categoryLast);
        xAxis.linkedFormat = true;
    }
    WriteReference("c:val", s.valueSheet, s.valueFirst, s.valueLast);
    chartValue(xml, "c:smooth", s.smoothLine ? 1 : 0);
    xml << endElement("c:ser");
}

void CChartsheet::WriteLineChart(ChartAxis& xAxis, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                                 uint32_t firstIndex)
{
    XmlStream& xml = m_part->xml();
    xml << startElement("c:lineChart");
    chartValue(xml, "c:grouping", "standard");
    uint32_t k = firstIndex;
    for (const ChartSeries& s : series) {
        xml << startElement("c:ser");
        WriteSeriesHead(k++);
        xml << startElement("c:marker");
        chartValue(xml, "c:symbol", s.showMarker ? "diamond" : "none");
        xml << endElement("c:marker");
        chartSeriesName(xml, s);
        if (s.dashed)
            xml << startElement("c:spPr") << startElement("a:ln") << startElement("a:prstDash")
                << attribute("val") << "dash" << endElement("c:spPr");
        WriteSeriesRanges(xAxis, s);
    }
    WriteChartTail(xAxis.id, yAxisId);
    xml << endElement("c:lineChart");
}

void CChartsheet::WriteBarChart(ChartAxis& xAxis, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                                uint32_t firstIndex, int32_t orientation, int32_t stacking)
{
    XmlStream& xml = m_part->xml();
    xml << startElement("c:barChart");
    if (orientation == BAR_VERTICAL || orientation == BAR_HORIZONTAL)
        chartValue(xml, "c:barDir", orientation == BAR_VERTICAL ? "col" : "bar");
    static const char* const groupings[] = {"clustered", "stacked", "percentStacked"};
    if (stacking >= BAR_CLUSTERED && stacking <= BAR_PERCENT_STACKED)
        chartValue(xml, "c:grouping", groupings[stacking]);
    uint32_t k = firstIndex;
    for (const ChartSeries& s : series) {
        xml << startElement("c:ser");
        WriteSeriesHead(k++);
        chartSeriesName(xml, s);
        WriteSeriesRanges(xAxis, s);
    }
    WriteChartTail(xAxis.id, yAxisId);
    xml << endElement("c:barChart");
}

void CChartsheet::WriteScatterChart(uint32_t xAxisId, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                                    uint32_t firstIndex, int32_t kind)
{
    XmlStream& xml = m_part->xml();
    xml << startElement("c:scatterChart");
    if (kind == SCATTER_SMOOTH_MARKERS || kind == SCATTER_MARKERS_ONLY)
        chartValue(xml, "c:scatterStyle", kind == SCATTER_SMOOTH_MARKERS ? "smoothMarker" : "lineMarker");
    uint32_t k = firstIndex;
    for (const ChartSeries& s : series) {
        xml << startElement("c:ser");
        WriteSeriesHead(k++);
        xml << startElement("c:marker");
        chartValue(xml, "c:symbol", s.showMarker || kind == SCATTER_MARKERS_ONLY ? "diamond" : "none");
        xml << endElement("c:marker");
        chartSeriesName(xml, s);
        if (kind == SCATTER_MARKERS_ONLY)
            xml << startElement("c:spPr") << startElement("a:ln") << attribute("w") << 28575
                << startElement("a:noFill") << endElement("c:spPr");
        WriteReference("c:xVal", s.categorySheet, s.categoryFirst, s.categoryLast);
        WriteReference("c:yVal", s.valueSheet, s.valueFirst, s.valueLast);
        chartValue(xml, "c:smooth", s.smoothLine ? 1 : 0);
        xml << endElement("c:ser");
    }
    WriteChartTail(xAxisId, yAxisId);
    xml << endElement("c:scatterChart");
}

bool CChartsheet::SaveParts()
{
    const std::string n = std::to_string(m_index);
    auto relationships = [this](const std::string& name, const char* type, const std::string& target) {
        PartFile part(m_tempPath + "/" + name);
        if (!part.isOpen())
            return false;
        part.xml() << declaration() << startElement("Relationships") << attribute("xmlns")
                   << kNsPackageRelationships << startElement("Relationship") << attribute("Id") << "rId1"
                   << attribute("Type") << std::string(kNsRelationships) + "/" + type << attribute("Target")
                   << target;
        return part.close();
    };
    if (!relationships("xl/chartsheets/_rels/sheet" + n + ".xml.rels", "drawing", "../drawings/drawing" + n + ".xml"))
        return false;
    {
        PartFile part(m_tempPath + "/xl/chartsheets/sheet" + n + ".xml");
        if (!part.isOpen())
            return false;
        XmlStream& xml = part.xml();
        xml << declaration() << startElement("chartsheet") << attribute("xmlns") << kNsMain << attribute("xmlns:r")
            << kNsRelationships << startElement("sheetPr") << endElement();
        xml << startElement("sheetViews") << startElement("sheetView") << attribute("zoomScale") << 85
            << attribute("workbookViewId") << 0 << attribute("zoomToFit") << 1 << endElement("sheetViews");
        WritePageMargins(xml);
        xml << startElement("drawing") << attribute("r:id") << "rId1" << endElement();
        if (!part.close())
            return false;
    }
    if (!relationships("xl/drawings/_rels/drawing" + n + ".xml.rels", "chart", "../charts/chart" + n + ".xml"))
        return false;
    PartFile part(m_tempPath + "/xl/drawings/drawing" + n + ".xml");
    if (!part.isOpen())
        return false;
    XmlStream& xml = part.xml();
    xml << declaration() << startElement("xdr:wsDr") << attribute("xmlns:xdr") << kNsSpreadsheetDrawing
        << attribute("xmlns:a") << kNsDrawingMain << startElement("xdr:absoluteAnchor");
    xml << startElement("xdr:pos") << attribute("x") << 0 << attribute("y") << 0 << endElement();
    xml << startElement("xdr:ext") << attribute("cx") << 9312088 << attribute("cy") << 6084794 << endElement();
    xml << startElement("xdr:graphicFrame") << attribute("macro") << "" << startElement("xdr:nvGraphicFramePr")
        << startElement("xdr:cNvPr") << attribute("id") << 2 << attribute("name") << EscapeXml(m_title, true)
        << endElement() << startElement("xdr:cNvGraphicFramePr") << startElement("a:graphicFrameLocks")
        << attribute("noGrp") << 1 << endElement("xdr:nvGraphicFramePr");
    xml << startElement("xdr:xfrm") << startElement("a:off") << attribute("x") << 0 << attribute("y") << 0
        << endElement() << startElement("a:ext") << attribute("cx") << 0 << attribute("cy") << 0
        << endElement("xdr:xfrm");
    xml << startElement("a:graphic") << startElement("a:graphicData") << attribute("uri") << kNsChart
        << startElement("c:chart") << attribute("xmlns:c") << kNsChart << attribute("xmlns:r") << kNsRelationships
        << attribute("r:id") << "rId1" << endElement("xdr:graphicFrame");
    xml << startElement("xdr:clientData") << endElement();
    return part.close();
}

} // namespace SimpleXlsx
