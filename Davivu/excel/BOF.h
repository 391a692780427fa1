#pragma once
#include "excel/Record.h"

namespace YExcel {

// Beginning of a substream (workbook globals 0x0005, worksheet 0x0010, ...).
class BOF : public Record {
public:
    static constexpr uint16_t kId = 0x0809;
    static constexpr uint16_t kGlobals = 0x0005;
    static constexpr uint16_t kWorksheet = 0x0010;

    BOF();
    uint32_t Read(const char* p, uint32_t available) override;
    uint32_t Write(char* p) override;

    uint16_t version = 0;
    uint16_t type = 0;
    uint16_t buildIdentifier = 0;
    uint16_t buildYear = 0;
    uint32_t fileHistoryFlags = 0;
    uint32_t lowestExcelVersion = 0;
};

} // namespace YExcel
