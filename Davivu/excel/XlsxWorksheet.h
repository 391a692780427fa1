#pragma once
#include "excel/Style.h"
#include "excel/XmlStream.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SimpleXlsx {

struct CellDataStr {
    std::string value;
    uint32_t styleIndex = 0;
};
// Seconds since 1970-01-01 00:00:00 UTC; written as a local-time date serial number.
struct CellDataTime {
    int64_t value = 0;
    uint32_t styleIndex = 0;
};
struct CellDataInt {
    int32_t value = 0;
    uint32_t styleIndex = 0;
};
struct CellDataUInt {
    uint32_t value = 0;
    uint32_t styleIndex = 0;
};
struct CellDataDbl {
    double value = 0;
    uint32_t styleIndex = 0;
};
struct CellDataFlt {
    float value = 0;
    uint32_t styleIndex = 0;
};

// Row counted from 1 (0 is no cell), column from 0 ("A").
struct CellCoord {
    uint32_t row = 0;
    uint32_t col = 0;
};

struct ColumnWidth {
    uint32_t firstColumn = 0;
    uint32_t lastColumn = 0;
    float width = 0;
};

struct Comment {
    uint32_t sheetIndex = 0;
    std::vector<std::pair<Font, std::string>> contents;
    CellCoord cellRef;
    std::string fillColor;
    bool isHidden = false;
    int32_t x = -1;
    int32_t y = -1;
    int32_t width = 0;
    int32_t height = 0;
};

using SharedStringTable = std::map<std::string, uint64_t>;

// Text made safe for XML character data; with `attribute`, for a quoted attribute value.
std::string EscapeXml(const std::string& text, bool attribute = false);
// A sheet title cut after its first 31 characters (UTF-8 characters, not bytes).
std::string CutSheetTitle(const std::string& title);
// Shortest decimal text that reads back as the same double ("C" conventions).
std::string FormatDouble(double value);

// The page margins every sheet part carries, in inches.
void WritePageMargins(xmlw::XmlStream& xml);

// One open part file of the staging folder and its XML writer. The writer is destroyed
// (closing every element) before the file is closed.
class PartFile {
public:
    // Creates the folders along the path and opens the file.
    explicit PartFile(const std::string& path);
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool isOpen() const { return static_cast<bool>(m_xml); }
    xmlw::XmlStream& xml() { return *m_xml; }
    // Closes every element and the file; true when every write reached the file.
    bool close();

private:
    std::ofstream m_file;
    std::unique_ptr<xmlw::XmlStream> m_xml;
};

// Streams one worksheet part, "xl/worksheets/sheet<n>.xml", into the staging folder:
// rows and cells go to the file as they are added; Save writes the tail.
class CWorksheet {
public:
    enum EPageOrientation { ORIENTATION_PORTRAIT = 0, ORIENTATION_LANDSCAPE = 1 };

    CWorksheet();
    CWorksheet(uint32_t index, const std::string& tempPath);
    CWorksheet(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight, const std::string& tempPath);
    CWorksheet(uint32_t index, const std::vector<ColumnWidth>& colWidths, const std::string& tempPath);
    CWorksheet(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight,
               const std::vector<ColumnWidth>& colWidths, const std::string& tempPath);
    virtual ~CWorksheet();
    CWorksheet(const CWorksheet&) = delete;
    CWorksheet& operator=(const CWorksheet&) = delete;

    // Keeps the first 31 characters (UTF-8 characters, not bytes).
    void SetTitle(const std::string& title);
    std::string GetTitle() const { return m_title; }
    int32_t GetIndex() const { return static_cast<int32_t>(m_index); }
    void SetSharedStr(SharedStringTable* table) { m_sharedStrings = table; }
    void SetComments(std::vector<Comment>* comments) { m_comments = comments; }
    void SetPageOrientation(EPageOrientation orientation) { m_pageOrientation = orientation; }

    bool IsOk() const { return m_isOk; }
    bool IsThereFormula() const { return m_hasFormula; }
    bool IsThereComment() const { return m_hasComment; }
    void GetCalcChain(std::vector<std::string>& chain) const;

    // Height in points, 0 for the default. Closes a row still open.
    void BeginRow(uint32_t height = 0);
    void EndRow();

    void AddCell(const CellDataStr& data);
    void AddCell(const CellDataTime& data);
    void AddCell(const CellDataInt& data);
    void AddCell(const CellDataUInt& data);
    void AddCell(const CellDataDbl& data);
    void AddCell(const CellDataFlt& data);
    // An empty cell: moves one column right.
    void AddCell();

    template <typename Data>
    void AddCells(const std::vector<Data>& data)
    {
        for (const Data& d : data)
            AddCell(d);
    }
    // One complete row, its first cell in column `offset`.
    template <typename Data>
    void AddRow(const std::vector<Data>& data, uint32_t offset = 0, uint32_t height = 0)
    {
        if (!m_isOk)
            return;
        startFullRow(static_cast<uint32_t>(data.size()), offset, height);
        AddCells(data);
        endFullRow();
    }

    void MergeCells(CellCoord first, CellCoord last);
    void GetCurrentCellCoord(CellCoord& coord) const;
    // A1-style reference ("$C$7" with both flags).
    static std::string GetCellCoord(CellCoord coord, bool rowAbsolute = false, bool colAbsolute = false);
    void AddComment(const Comment& comment);

    // Closes a row still open, writes the tail and closes the part. False when the part
    // is not open or a write failed.
    bool Save();

private:
    void Init(uint32_t index, uint32_t frozenWidth, uint32_t frozenHeight,
              const std::vector<ColumnWidth>& colWidths);
    void AddFrozenPane(uint32_t width, uint32_t height);
    bool SaveCommentsRels();
    void startFullRow(uint32_t cells, uint32_t offset, uint32_t height);
    void endFullRow();
    // Starts "c" for the current cell; false when nothing can be written.
    bool startCell(uint32_t styleIndex);
    std::string currentRef() const;

    std::unique_ptr<PartFile> m_part;
    std::vector<std::string> m_calcChain;
    SharedStringTable* m_sharedStrings = nullptr;
    std::vector<Comment>* m_comments = nullptr;
    std::vector<std::string> m_mergedCells;
    uint32_t m_index = 1;
    std::string m_tempPath;
    std::string m_title = "Sheet 1";
    bool m_hasFormula = false;
    bool m_hasComment = false;
    bool m_isOk = false;
    int32_t m_currentRow = 0;
    bool m_rowOpened = false;
    int32_t m_currentColumn = 0;
    uint32_t m_columnOffset = 0;
    EPageOrientation m_pageOrientation = ORIENTATION_PORTRAIT;
};

} // namespace SimpleXlsx
