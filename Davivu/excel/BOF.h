#pragma once
#include "excel/RecordLayout.h"

namespace YExcel {

// Beginning of a substream (workbook globals 0x0005, worksheet 0x0010, ...).
class BOF : public FixedRecord<BOF, 0x0809> {
public:
    static constexpr uint16_t kGlobals = 0x0005;
    static constexpr uint16_t kWorksheet = 0x0010;

    BOF() = default;
    // The BOF written for a substream of that type: BIFF8, build 6560 of 1997.
    explicit BOF(uint16_t substreamType);

    uint16_t version = 0;
    uint16_t type = 0;
    uint16_t buildIdentifier = 0;
    uint16_t buildYear = 0;
    uint32_t fileHistoryFlags = 0;
    uint32_t lowestExcelVersion = 0;

    using Layout = layout::Fields<&BOF::version, &BOF::type, &BOF::buildIdentifier, &BOF::buildYear,
                                  &BOF::fileHistoryFlags, &BOF::lowestExcelVersion>;
};

} // namespace YExcel
