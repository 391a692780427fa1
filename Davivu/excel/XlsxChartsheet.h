#pragma once
#include "excel/XlsxWorksheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SimpleXlsx {

enum EChartTypes : int32_t { NoChart = -1, LineChart = 0, BarChart = 1, ScatterChart = 2 };
enum ELegendPlace : int32_t {
    LEGEND_NONE = 0, LEGEND_LEFT_OVER, LEGEND_RIGHT_OVER, LEGEND_TOP_OVER, LEGEND_BOTTOM_OVER,
    LEGEND_LEFT, LEGEND_RIGHT, LEGEND_TOP, LEGEND_BOTTOM
};
enum EDataTableMode : int32_t { DATATABLE_NONE = 0, DATATABLE_PLAIN, DATATABLE_WITH_KEYS };
enum EAxisSide : int32_t { AXIS_HIDDEN = 0, AXIS_LEFT, AXIS_RIGHT, AXIS_TOP, AXIS_BOTTOM };
enum EGridMode : int32_t { GRID_NONE = 0, GRID_MAJOR, GRID_MINOR, GRID_MAJOR_MINOR };
enum EAxisCrossing : int32_t { CROSS_AUTO_ZERO = 0, CROSS_MIN, CROSS_MAX };
enum EBarOrientation : int32_t { BAR_VERTICAL = 0, BAR_HORIZONTAL };
enum EBarStacking : int32_t { BAR_CLUSTERED = 0, BAR_STACKED, BAR_PERCENT_STACKED };
enum EScatterKind : int32_t { SCATTER_SMOOTH_MARKERS = 0, SCATTER_MARKERS_ONLY };

// A series' cell: row and column both counted from 0.
struct ChartCell {
    uint32_t row = 0;
    uint32_t col = 0;
};

struct ChartSeries {
    const CWorksheet* categorySheet = nullptr;  // x values of a scatter chart
    ChartCell categoryFirst;
    ChartCell categoryLast;  // (0, 0): no category range
    const CWorksheet* valueSheet = nullptr;
    ChartCell valueFirst;
    ChartCell valueLast;
    std::string name;
    bool showMarker = false;
    bool smoothLine = false;
    bool dashed = false;
};

struct ChartAxis {
    uint32_t id = 0;
    std::string title;
    int32_t titleSize = 10;
    int32_t side = AXIS_LEFT;
    int32_t grid = GRID_NONE;
    int32_t crossing = CROSS_AUTO_ZERO;
    bool linkedFormat = false;
    std::string minimum;  // decimal text; empty for automatic
    std::string maximum;
    int32_t labelSkip = -1;
    int32_t markSkip = -1;
    int32_t labelRotation = -1;  // degrees, category axes only
};

struct ChartOptions {
    std::string title;
    int32_t titleSize = 18;
    int32_t legend = LEGEND_RIGHT_OVER;
    int32_t dataTable = DATATABLE_NONE;
    int32_t mainType = LineChart;
    int32_t secondType = NoChart;
    int32_t barOrientation = BAR_VERTICAL;
    int32_t barStacking = BAR_CLUSTERED;
    int32_t scatterKind = SCATTER_SMOOTH_MARKERS;
};

// A chart sheet: the chart part "xl/charts/chart<n>.xml" (opened at construction) and,
// on Save, its chart sheet, drawing and their relationship parts.
class CChartsheet {
public:
    CChartsheet(uint32_t index, const std::string& tempPath);
    CChartsheet(uint32_t index, int32_t type, const std::string& tempPath);
    virtual ~CChartsheet();
    CChartsheet(const CChartsheet&) = delete;
    CChartsheet& operator=(const CChartsheet&) = delete;

    void SetTitle(const std::string& title);
    std::string GetTitle() const { return m_title; }
    uint32_t GetIndex() const { return m_index; }
    bool IsOk() const { return m_isOk; }

    // False with no main series, an unknown chart type, a part not open or a failed write.
    bool Save();

    std::vector<ChartSeries> m_mainSeries;
    std::vector<ChartSeries> m_secondSeries;
    ChartOptions m_options;
    ChartAxis m_xAxis;
    ChartAxis m_yAxis;
    ChartAxis m_x2Axis;
    ChartAxis m_y2Axis;

    // The series reference text: 'title'!$A$1:$A$5, the title's quotes doubled.
    static std::string RangeReference(const CWorksheet& sheet, ChartCell first, ChartCell last);

private:
    void Init(uint32_t index, int32_t type);
    void WriteTitle(const std::string& caption, int32_t size, bool vertical);
    void WriteDataTable();
    void WriteLegend();
    void WriteCategoryAxis(const ChartAxis& axis, uint32_t crossAxisId);
    void WriteValueAxis(const ChartAxis& axis, uint32_t crossAxisId);
    void WriteAxisCommon(const ChartAxis& axis, bool category);
    void WriteCrossing(const ChartAxis& axis, uint32_t crossAxisId);
    void WriteLineChart(ChartAxis& xAxis, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                        uint32_t firstIndex);
    void WriteBarChart(ChartAxis& xAxis, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                       uint32_t firstIndex, int32_t orientation, int32_t stacking);
    void WriteScatterChart(uint32_t xAxisId, uint32_t yAxisId, const std::vector<ChartSeries>& series,
                           uint32_t firstIndex, int32_t kind);
    void WriteSeriesHead(uint32_t index);
    // Category and value references, smoothing, and the end of the series.
    void WriteSeriesRanges(ChartAxis& xAxis, const ChartSeries& series);
    void WriteReference(const char* element, const CWorksheet* sheet, ChartCell first, ChartCell last);
    void WriteChartTail(uint32_t xAxisId, uint32_t yAxisId);
    bool SaveParts();

    std::unique_ptr<PartFile> m_part;
    uint32_t m_index = 1;
    std::string m_tempPath;
    std::string m_title = "Diagramm 1";
    bool m_isOk = false;
};

} // namespace SimpleXlsx
