#include "excel/BOF.h"

namespace YExcel {

BOF::BOF(uint16_t substreamType)
    : version(0x0600), type(substreamType), buildIdentifier(0x19A0), buildYear(0x07CD), fileHistoryFlags(0xC0C9),
      lowestExcelVersion(0x0306)
{
}

} // namespace YExcel
