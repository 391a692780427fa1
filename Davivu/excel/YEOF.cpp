#include "excel/YEOF.h"

namespace YExcel {

YEOF::YEOF()
{
    recordId = kId;
    dataLength = 0;
    recordLength = 4;
}

} // namespace YExcel
