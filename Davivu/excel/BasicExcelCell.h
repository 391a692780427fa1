#pragma once
#include "excel/Worksheet.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ExcelFormat {
class CellFormat;
}

namespace YExcel {

class BasicExcel;

// The formula of a cell: a copy of a FORMULA record and what followed it, shared
// between copies of the cell.
struct CellFormula {
    uint16_t nextRecordId = 0xFFFF;          // 0xFFFF none, else TABLE, SHRFMLA, ARRAY
    std::vector<char> tokens;
    std::array<uint8_t, 8> result{};
    std::u16string wideResult;
    std::string narrowResult;
    uint16_t sharedFirstRow = 0;
    uint16_t sharedLastRow = 0;
    uint8_t sharedFirstCol = 0;
    uint8_t sharedLastCol = 0;
    uint16_t sharedUnused = 0;
    std::vector<char> sharedTokens;

    // Results whose bytes 6 and 7 are both 0xFF are text, booleans or errors.
    bool HasNumber() const { return !(result[6] == 0xFF && result[7] == 0xFF); }
    double Number() const;
};

class BasicExcelCell {
public:
    enum { UNDEFINED = 0, INT = 1, DOUBLE = 2, STRING = 3, WSTRING = 4, FORMULA = 5 };

    BasicExcelCell();

    int Type() const { return type; }

    bool Get(int& value) const;
    bool Get(double& value) const;
    int GetInteger() const;
    double GetDouble() const;
    const char* GetString() const;
    const char16_t* GetWString() const;
    size_t GetStringLength() const;

    void Set(int value);
    void Set(double value);
    void Set(const char* text);
    void Set(const char16_t* text);
    void SetInteger(int value) { Set(value); }
    void SetDouble(double value) { Set(value); }
    void SetString(const char* text) { Set(text); }
    void SetWString(const char16_t* text) { Set(text); }
    void SetRKValue(int32_t rkValue);
    void SetFormula(const Worksheet::CellTable::RowBlock::CellBlock::Formula& record);
    void EraseContents();

    int GetXFormatIdx() const { return xfIndex; }
    void SetXFormatIdx(int index) { xfIndex = index; }
    void SetFormat(const ExcelFormat::CellFormat& format);

    uint16_t GetMergedRows() const { return mergedRows; }
    uint16_t GetMergedColumns() const { return mergedColumns; }
    void SetMergedRows(uint16_t rows) { mergedRows = rows; }
    void SetMergedColumns(uint16_t columns) { mergedColumns = columns; }

    // The RK number codec of the cell records.
    static bool IsRKInteger(long long value);            // -2^29 <= value < 2^29
    static uint32_t RKValueFromInteger(int value);
    static uint32_t RKValueFromDouble(double value);
    static bool CanStoreAsRKValue(double value);

private:
    friend class BasicExcel;

    // Copies a string cell's text with its NUL; false for other types or a buffer
    // of fewer than length + 1 characters.
    bool Get(char* buffer, size_t size) const;
    bool Get(char16_t* buffer, size_t size) const;
    // Fills a FORMULA record from the formula copy; false without one.
    bool get_formula(Worksheet::CellTable::RowBlock::CellBlock::Formula* record) const;

    int type = UNDEFINED;
    int integerValue = 0;
    double doubleValue = 0.0;
    std::string narrowText;
    std::u16string wideText;
    uint16_t mergedRows = 1;
    uint16_t mergedColumns = 1;
    int xfIndex = 0;
    std::shared_ptr<CellFormula> formula;
};

} // namespace YExcel
