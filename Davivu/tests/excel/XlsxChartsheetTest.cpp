#include "excel/XlsxChartsheet.h"
#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace SimpleXlsx;
using excel_test::TempDir;

namespace {

// A chart sheet over a worksheet titled `title`, saved into the folder.
struct ChartFixture {
    TempDir dir;
    std::string folder = dir / "stage";
    CWorksheet data{1, folder};

    explicit ChartFixture(const std::string& title = "Data") { data.SetTitle(title); }

    static ChartSeries series(const CWorksheet* categories, const CWorksheet& values)
    {
        ChartSeries s;
        s.categorySheet = categories;
        s.categoryFirst = {1, 0};
        s.categoryLast = {4, 0};
        s.valueSheet = &values;
        s.valueFirst = {1, 1};
        s.valueLast = {4, 1};
        return s;
    }
    std::string chartXml(uint32_t index) const
    {
        return excel_test::readText(folder + "/xl/charts/chart" + std::to_string(index) + ".xml");
    }
};

bool holds(const std::string& xml, const std::string& piece)
{
    return xml.find(piece) != std::string::npos;
}

} // namespace

TEST(XlsxChartsheet, DefaultLineChartWithRanges)
{
    ChartFixture f;
    CChartsheet chart(1, f.folder);
    chart.m_mainSeries.push_back(ChartFixture::series(&f.data, f.data));
    ASSERT_TRUE(chart.Save());
    const std::string xml = f.chartXml(1);
    const char* expected[] = {
        "<c:f>'Data'!$A$2:$A$5</c:f>", "<c:f>'Data'!$B$2:$B$5</c:f>",
        "<c:catAx><c:axId val=\"100\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>",
        "<c:crossAx val=\"101\"/><c:crosses val=\"autoZero\"/><c:auto val=\"1\"/>",
        "<c:valAx><c:axId val=\"101\"/>",
        "<c:axPos val=\"l\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/>"
        "<c:crossAx val=\"100\"/><c:crosses val=\"autoZero\"/><c:crossBetween val=\"between\"/></c:valAx>",
        "<c:legend><c:legendPos val=\"r\"/><c:layout/><c:overlay val=\"1\"/></c:legend>",
        "<c:marker val=\"1\"/><c:smooth val=\"0\"/><c:axId val=\"100\"/><c:axId val=\"101\"/></c:lineChart>",
    };
    for (const char* piece : expected)
        EXPECT_TRUE(holds(xml, piece)) << piece;
    EXPECT_FALSE(holds(xml, "<c:title>"));
    EXPECT_FALSE(holds(xml, "<c:dTable>"));
    const std::string drawing = excel_test::readText(f.folder + "/xl/drawings/drawing1.xml");
    EXPECT_TRUE(holds(drawing, "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" "
                               "name=\"Diagramm 1\"/>"));
    EXPECT_TRUE(holds(excel_test::readText(f.folder + "/xl/drawings/_rels/drawing1.xml.rels"), "../charts/chart1.xml"));
    EXPECT_TRUE(holds(excel_test::readText(f.folder + "/xl/chartsheets/_rels/sheet1.xml.rels"),
                      "../drawings/drawing1.xml"));
    EXPECT_TRUE(holds(excel_test::readText(f.folder + "/xl/chartsheets/sheet1.xml"),
                      "<sheetView zoomScale=\"85\" workbookViewId=\"0\" zoomToFit=\"1\"/>"));
}

TEST(XlsxChartsheet, QuotesInSheetTitlesAreDoubled)
{
    ChartFixture f("O'Neil & <co>");
    EXPECT_EQ(CChartsheet::RangeReference(f.data, {0, 0}, {9, 2}), "'O''Neil & <co>'!$A$1:$C$10");
    CChartsheet chart(2, f.folder);
    chart.SetTitle("Grade \"A\" & B");
    chart.m_options.title = "A&B";
    chart.m_mainSeries.push_back(ChartFixture::series(nullptr, f.data));
    ASSERT_TRUE(chart.Save());
    const std::string xml = f.chartXml(2);
    EXPECT_TRUE(holds(xml, "<c:f>'O''Neil &amp; &lt;co&gt;'!$B$2:$B$5</c:f>"));
    EXPECT_TRUE(holds(xml, "<a:t>A&amp;B</a:t>"));
    EXPECT_TRUE(holds(xml, "<a:defRPr lang=\"en-US\" sz=\"1800\"/>"));
    EXPECT_FALSE(holds(xml, "<c:cat>"));
    EXPECT_FALSE(holds(xml, "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:tickLblPos val=\"nextTo\"/>"
                            "<c:crossAx val=\"101\""));
    EXPECT_TRUE(holds(excel_test::readText(f.folder + "/xl/drawings/drawing2.xml"),
                      "name=\"Grade &quot;A&quot; &amp; B\""));
}

TEST(XlsxChartsheet, BarScatterAxesAndNumbering)
{
    ChartFixture f;
    CChartsheet chart(3, BarChart, f.folder);
    chart.m_options.barOrientation = BAR_HORIZONTAL;
    chart.m_options.barStacking = BAR_PERCENT_STACKED;
    chart.m_options.secondType = ScatterChart;
    chart.m_options.scatterKind = SCATTER_MARKERS_ONLY;
    chart.m_options.legend = LEGEND_TOP;
    chart.m_options.dataTable = DATATABLE_WITH_KEYS;
    chart.m_xAxis.labelRotation = 45;
    chart.m_xAxis.minimum = "1";
    chart.m_xAxis.maximum = "9";
    chart.m_yAxis.title = "Cu %";
    chart.m_yAxis.side = AXIS_HIDDEN;
    for (int i = 0; i < 3; ++i)
        chart.m_mainSeries.push_back(ChartFixture::series(&f.data, f.data));
    for (int i = 0; i < 2; ++i)
        chart.m_secondSeries.push_back(ChartFixture::series(&f.data, f.data));
    ASSERT_TRUE(chart.Save());
    const std::string xml = f.chartXml(3);
    const char* expected[] = {
        "<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"percentStacked\"/><c:ser><c:idx val=\"0\"/>"
        "<c:order val=\"0\"/><c:cat>",
        "<c:idx val=\"2\"/>",
        "<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:ser><c:idx val=\"3\"/><c:order val=\"3\"/>"
        "<c:marker><c:symbol val=\"diamond\"/></c:marker><c:spPr><a:ln w=\"28575\"><a:noFill/></a:ln></c:spPr>"
        "<c:xVal>",
        "<c:idx val=\"4\"/>",
        "<c:orientation val=\"minMax\"/><c:min val=\"1\"/><c:max val=\"9\"/></c:scaling>",
        "<a:bodyPr rot=\"2700000\"/>",
        "<a:bodyPr rot=\"-5400000\" vert=\"horz\"/>",
        "<c:delete val=\"1\"/><c:axPos val=\"l\"/>",
        "<c:valAx><c:axId val=\"102\"/>",
        "<c:crossAx val=\"102\"/><c:crosses val=\"max\"/>",
        "<c:showKeys val=\"1\"/></c:dTable>",
        "<c:legendPos val=\"t\"/><c:layout/><c:overlay val=\"0\"/>",
    };
    for (const char* piece : expected)
        EXPECT_TRUE(holds(xml, piece)) << piece;
    // Bar series carry no marker and no line style; the bar chart still ends with marker 1.
    const size_t barStart = xml.find("<c:barChart>");
    const std::string bars = xml.substr(barStart, xml.find("</c:barChart>") - barStart);
    EXPECT_FALSE(holds(bars, "<c:symbol"));
    EXPECT_FALSE(holds(bars, "<c:spPr>"));
    EXPECT_TRUE(holds(bars, "<c:marker val=\"1\"/><c:smooth val=\"0\"/><c:axId val=\"100\"/>"));
}

TEST(XlsxChartsheet, RefusesWithoutSeriesOrWithUnknownType)
{
    ChartFixture f;
    CChartsheet empty(1, f.folder);
    EXPECT_FALSE(empty.Save());
    CChartsheet unknown(2, 7, f.folder);
    unknown.m_mainSeries.push_back(ChartFixture::series(&f.data, f.data));
    EXPECT_FALSE(unknown.Save());
    excel_test::writeBytes(f.dir / "blocked", {'x'});
    CChartsheet blocked(3, f.dir / "blocked");
    blocked.m_mainSeries.push_back(ChartFixture::series(&f.data, f.data));
    EXPECT_FALSE(blocked.IsOk());
    EXPECT_FALSE(blocked.Save());
}
