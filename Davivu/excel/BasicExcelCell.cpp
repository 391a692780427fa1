#include "excel/BasicExcelCell.h"

#include "excel/ByteOrder.h"
#include "excel/CellFormat.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace YExcel {

using Formula = Worksheet::CellTable::RowBlock::CellBlock::Formula;

namespace {

// Truncation toward zero into 32 bits; false when the value has no such form.
bool truncatedInt32(double value, int32_t& out)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

double decodeRK(uint32_t rk)
{
    if (rk & 2) {
        const int32_t v = static_cast<int32_t>(rk) >> 2;
        return (rk & 1) ? v / 100.0 : double(v);
    }
    double d = std::bit_cast<double>(uint64_t(rk & 0xFFFFFFFCu) << 32);
    return (rk & 1) ? d / 100.0 : d;
}

} // namespace

double CellFormula::Number() const
{
    return byteorder::getDouble(reinterpret_cast<const char*>(result.data()));
}

BasicExcelCell::BasicExcelCell() = default;

bool BasicExcelCell::Get(int& value) const
{
    switch (type) {
    case INT:
        value = integerValue;
        return true;
    case DOUBLE: {
        int32_t v;
        if (!truncatedInt32(doubleValue, v))
            return false;
        value = v;
        return true;
    }
    case FORMULA: {
        int32_t v;
        if (!formula || !formula->HasNumber() || !truncatedInt32(formula->Number(), v))
            return false;
        value = v;
        return true;
    }
    default:
        return false;
    }
}

bool BasicExcelCell::Get(double& value) const
{
    switch (type) {
    case INT:
        value = integerValue;
        return true;
    case DOUBLE:
        value = doubleValue;
        return true;
    case FORMULA:
        if (!formula || !formula->HasNumber())
            return false;
        value = formula->Number();
        return true;
    default:
        return false;
    }
}

int BasicExcelCell::GetInteger() const
{
    int v = 0;
    return Get(v) ? v : 0;
}

double BasicExcelCell::GetDouble() const
{
    double v = 0.0;
    return Get(v) ? v : 0.0;
}

const char* BasicExcelCell::GetString() const
{
    if (type == STRING)
        return narrowText.c_str();
    if (type == FORMULA && formula && !formula->wideResult.empty())
        return formula->narrowResult.c_str();
    return nullptr;
}

const char16_t* BasicExcelCell::GetWString() const
{
    if (type == WSTRING)
        return wideText.c_str();
    if (type == FORMULA && formula && !formula->wideResult.empty())
        return formula->wideResult.c_str();
    return nullptr;
}

size_t BasicExcelCell::GetStringLength() const
{
    if (type == STRING)
        return narrowText.size();
    if (type == WSTRING)
        return wideText.size();
    return 0;
}

void BasicExcelCell::Set(int value)
{
    type = INT;
    integerValue = value;
}

void BasicExcelCell::Set(double value)
{
    type = DOUBLE;
    doubleValue = value;
}

void BasicExcelCell::Set(const char* text)
{
    wideText.clear();
    if (!text || !*text) {
        type = UNDEFINED;
        narrowText.clear();
        return;
    }
    type = STRING;
    narrowText = text;
}

void BasicExcelCell::Set(const char16_t* text)
{
    narrowText.clear();
    if (!text || !*text) {
        type = UNDEFINED;
        wideText.clear();
        return;
    }
    type = WSTRING;
    wideText = text;
}

void BasicExcelCell::SetRKValue(int32_t rkValue)
{
    const uint32_t rk = static_cast<uint32_t>(rkValue);
    if (rk & 2) {
        const int32_t v = rkValue >> 2;
        if ((rk & 1) && v % 100 != 0) {
            Set(v / 100.0);
        } else {
            Set((rk & 1) ? v / 100 : v);
        }
        return;
    }
    Set(decodeRK(rk));
}

void BasicExcelCell::SetFormula(const Formula& record)
{
    auto copy = std::make_shared<CellFormula>();
    copy->nextRecordId = uint16_t(record.nextRecordId);
    copy->tokens = record.RPNtoken;
    copy->result = record.result;
    if (record.string.text) {
        copy->wideResult = *record.string.text;
        copy->narrowResult.reserve(copy->wideResult.size());
        for (char16_t c : copy->wideResult)
            copy->narrowResult.push_back(c < 256 ? char(uint8_t(c)) : '?');
    }
    if (record.nextRecordId == Formula::ShrFmla1::kId) {
        copy->sharedFirstRow = record.shrfmla1.firstRowIndex;
        copy->sharedLastRow = record.shrfmla1.lastRowIndex;
        copy->sharedFirstCol = record.shrfmla1.firstColIndex;
        copy->sharedLastCol = record.shrfmla1.lastColIndex;
        copy->sharedUnused = record.shrfmla1.unused;
        copy->sharedTokens = record.shrfmla1.formula;
    }
    formula = std::move(copy);
    type = FORMULA;
}

void BasicExcelCell::EraseContents()
{
    type = UNDEFINED;
    narrowText.clear();
    wideText.clear();
}

void BasicExcelCell::SetFormat(const ExcelFormat::CellFormat& format)
{
    xfIndex = format.get_xf_idx();
}

bool BasicExcelCell::Get(char* buffer, size_t size) const
{
    if (type != STRING || !buffer || size < narrowText.size() + 1)
        return false;
    std::memcpy(buffer, narrowText.c_str(), narrowText.size() + 1);
    return true;
}

bool BasicExcelCell::Get(char16_t* buffer, size_t size) const
{
    if (type != WSTRING || !buffer || size < wideText.size() + 1)
        return false;
    std::memcpy(buffer, wideText.c_str(), (wideText.size() + 1) * sizeof(char16_t));
    return true;
}

bool BasicExcelCell::get_formula(Formula* record) const
{
    if (type != FORMULA || !formula || !record)
        return false;
    record->nextRecordId = formula->nextRecordId == 0xFFFF ? -1 : formula->nextRecordId;
    record->result = formula->result;
    record->RPNtoken = formula->tokens;
    if (formula->nextRecordId == Formula::ShrFmla1::kId) {
        record->shrfmla1.firstRowIndex = formula->sharedFirstRow;
        record->shrfmla1.lastRowIndex = formula->sharedLastRow;
        record->shrfmla1.firstColIndex = formula->sharedFirstCol;
        record->shrfmla1.lastColIndex = formula->sharedLastCol;
        record->shrfmla1.unused = formula->sharedUnused;
        record->shrfmla1.formula = formula->sharedTokens;
    }
    if (!formula->wideResult.empty())
        record->string.text = formula->wideResult;
    return true;
}

bool BasicExcelCell::IsRKInteger(long long value)
{
    return value >= -536870912LL && value <= 536870911LL;
}

uint32_t BasicExcelCell::RKValueFromInteger(int value)
{
    return (static_cast<uint32_t>(value) << 2) | 2u;
}

uint32_t BasicExcelCell::RKValueFromDouble(double value)
{
    int32_t whole = 0;
    int32_t hundredths = 0;
    bool plain = truncatedInt32(value, whole) && truncatedInt32(value * 100, hundredths)
        && static_cast<long long>(whole) * 100 == hundredths;
    const double encoded = plain ? value : value * 100;
    const uint64_t bits = std::bit_cast<uint64_t>(encoded);
    uint32_t rk = static_cast<uint32_t>(bits >> 32) & 0xFFFFFFFCu;
    return plain ? rk : (rk | 1u);
}

bool BasicExcelCell::CanStoreAsRKValue(double value)
{
    int32_t hundredths = 0;
    int32_t tenThousandths = 0;
    if (!truncatedInt32(value * 100, hundredths) || !truncatedInt32(value * 10000, tenThousandths))
        return false;
    const long long scaled = static_cast<long long>(hundredths) * 100;
    if (scaled < INT32_MIN || scaled > INT32_MAX || scaled != tenThousandths)
        return false;
    return decodeRK(RKValueFromDouble(value)) == value;
}

} // namespace YExcel
