#pragma once
#include "excel/Record.h"

namespace YExcel {

// End of a substream.
class YEOF : public Record {
public:
    static constexpr uint16_t kId = 0x000A;
    YEOF();
};

// Raised by a row block that meets the end of its substream before its DBCELL;
// carries the bytes read up to and including the EOF record.
class EXCEPTION_YEOF {
public:
    explicit EXCEPTION_YEOF(uint32_t bytesConsumed) : bytesConsumed(bytesConsumed) {}
    uint32_t bytesConsumed;
};

} // namespace YExcel
