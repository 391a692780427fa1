#pragma once
#include "excel/StyleList.h"
#include "excel/XlsxChartsheet.h"
#include "excel/XlsxWorksheet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace SimpleXlsx {

// An .xlsx workbook: owns its worksheets, the shared string table, the comments and the
// styles, stages every part as a file in a folder of its own and packs them on Save.
class CWorkbook {
public:
    CWorkbook();
    virtual ~CWorkbook();
    CWorkbook(const CWorkbook&) = delete;
    CWorkbook& operator=(const CWorkbook&) = delete;

    CWorksheet& AddSheet(const std::string& title);
    CWorksheet& AddSheet(const std::string& title, const std::vector<ColumnWidth>& colWidths);
    CWorksheet& AddSheet(const std::string& title, uint32_t frozenWidth, uint32_t frozenHeight);
    CWorksheet& AddSheet(const std::string& title, uint32_t frozenWidth, uint32_t frozenHeight,
                         const std::vector<ColumnWidth>& colWidths);

    // A chart sheet, numbered apart from the worksheets.
    CChartsheet& AddChart(const std::string& title, int32_t type = LineChart);

    StyleList& GetStyleList() { return m_styleList; }
    // The staging folder; empty when it could not be made.
    const std::string& GetTempPath() const { return m_tempPath; }

    // Writes the package to `path` (replacing a file there) and removes the staging
    // folder. True when every part was written, packed and the archive closed.
    bool Save(const std::string& path);

    // The code of a number format as the styles part writes it.
    static std::string GetFormatCodeString(const NumFormat& format);
    static std::string GetFormatCodeColor(int32_t color);

private:
    CWorksheet& addSheet(std::unique_ptr<CWorksheet> sheet, const std::string& title);
    std::string partPath(const std::string& name) const { return m_tempPath + "/" + name; }

    bool SaveCore() const;
    bool SaveApp() const;
    bool SaveContentType();
    bool SaveTheme() const;
    bool SaveStyles() const;
    bool SaveChain();
    bool SaveComments();
    bool SaveCommentList(const std::vector<const Comment*>& comments);
    void AddComment(xmlw::XmlStream& xml, const Comment& comment) const;
    void AddCommentDrawing(xmlw::XmlStream& xml, const Comment& comment);
    bool SaveSharedStrings();
    bool SaveWorkbook() const;
    void ClearTemp();

    // A font's flag elements in bit order, then its colour.
    static void WriteFontFlags(xmlw::XmlStream& xml, int32_t attributes);
    static void WriteFontColor(xmlw::XmlStream& xml, const Font& font);
    void AddNumberFormats(xmlw::XmlStream& xml) const;
    void AddFonts(xmlw::XmlStream& xml) const;
    void AddFills(xmlw::XmlStream& xml) const;
    void AddBorders(xmlw::XmlStream& xml) const;
    void AddBorder(xmlw::XmlStream& xml, const char* side, Border::BorderItem item) const;

    std::string m_tempPath;
    std::vector<std::string> m_partFiles;
    std::vector<std::unique_ptr<CWorksheet>> m_worksheets;
    std::vector<std::unique_ptr<CChartsheet>> m_chartsheets;
    SharedStringTable m_sharedStrings;
    std::vector<Comment> m_comments;
    uint64_t m_commentShapeCount = 0;
    StyleList m_styleList;
};

} // namespace SimpleXlsx
