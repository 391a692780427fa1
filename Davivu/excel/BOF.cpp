#include "excel/BOF.h"

#include "excel/ByteOrder.h"

namespace YExcel {

using namespace byteorder;

namespace {
constexpr uint32_t kSize = 16;
}

BOF::BOF()
{
    recordId = kId;
    dataLength = kSize;
    recordLength = kSize + 4;
}

uint32_t BOF::Read(const char* p, uint32_t available)
{
    uint32_t consumed = Record::Read(p, available);
    if (consumed == 0)
        return 0;
    const char* d = data.data();
    version = getU16(d, dataLength, 0);
    type = getU16(d, dataLength, 2);
    buildIdentifier = getU16(d, dataLength, 4);
    buildYear = getU16(d, dataLength, 6);
    fileHistoryFlags = getU32(d, dataLength, 8);
    lowestExcelVersion = getU32(d, dataLength, 12);
    FixLayout(kSize);
    return consumed;
}

uint32_t BOF::Write(char* p)
{
    data.assign(dataLength, 0);
    char* d = data.data();
    putU16(d, version);
    putU16(d + 2, type);
    putU16(d + 4, buildIdentifier);
    putU16(d + 6, buildYear);
    putU32(d + 8, fileHistoryFlags);
    putU32(d + 12, lowestExcelVersion);
    return Record::Write(p);
}

} // namespace YExcel
