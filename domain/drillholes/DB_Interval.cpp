#include "drillholes/DB_Interval.h"

const int32_t DB_Interval::TYPE_ASSAYS = 0;
const int32_t DB_Interval::TYPE_LITHO = 1;
const int32_t DB_Interval::TYPE_RQD = 2;
const int32_t DB_Interval::TYPE_PICTURE = 3;
const int32_t DB_Interval::TYPE_MINERALIZED = 4;
const int32_t DB_Interval::TYPE_GIS = 5;

void DB_Interval::getInterval(double* outFrom, double* outTo) const
{
    if (outFrom)
        *outFrom = from;
    if (outTo)
        *outTo = to;
}

double DB_Interval::getValue(long index) const
{
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        return values[static_cast<size_t>(index)];
    if (index >= 0 && static_cast<size_t>(index) < kelValues.size())
        return kelValues[static_cast<size_t>(index)].getNumber();
    return -1.0;
}

void DB_Interval::setValue(long index, double value)
{
    if (index >= 0 && static_cast<size_t>(index) < values.size())
        values[static_cast<size_t>(index)] = value;
}
