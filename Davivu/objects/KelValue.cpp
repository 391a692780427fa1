#include "objects/KelValue.h"

#include "util/Fnv1a.h"
#include "util/Truncate.h"

#include <cstdio>
#include <limits>

namespace {

template <class T>
uint32_t hashBytes(const T& value)
{
    return kel::fnv1aLow32(&value, sizeof value);
}

} // namespace

KelValue::KelValue() = default;

KelValue::KelValue(bool value) : m_type(1), m_bValue(value) {}

KelValue::KelValue(int32_t value) : m_type(2), m_lValue(value) {}

KelValue::KelValue(long long value) : m_type(5), m_llValue(value) {}

KelValue::KelValue(double value) : m_type(3), m_dValue(value) {}

KelValue::KelValue(float value) : m_type(3), m_dValue(value) {}

KelValue::KelValue(const std::string& value) : m_type(4), m_sValue(value) {}

KelValue::KelValue(const char* value) : m_type(4), m_sValue(value ? value : "") {}

void KelValue::setValue(bool value)
{
    m_type = 1;
    m_bValue = value;
}

void KelValue::setValue(int32_t value)
{
    m_type = 2;
    m_lValue = value;
}

void KelValue::setValue(long long value)
{
    m_type = 5;
    m_llValue = value;
}

void KelValue::setValue(double value)
{
    m_type = 3;
    m_dValue = value;
}

void KelValue::setValue(float value)
{
    m_type = 3;
    m_dValue = value;
}

void KelValue::setValue(const std::string& value)
{
    m_type = 4;
    m_sValue = value;
}

void KelValue::setValue(const char* value)
{
    m_type = 4;
    m_sValue = value ? value : "";
}

void KelValue::getValue(bool* value) const
{
    if (m_type == 1)
        *value = m_bValue;
}

void KelValue::getValue(long long* value) const
{
    if (m_type == 5)
        *value = m_llValue;
}

void KelValue::getValue(int32_t* value) const
{
    if (m_type == 2)
        *value = m_lValue;
}

void KelValue::getValue(double* value) const
{
    if (m_type == 3)
        *value = m_dValue;
    else if (m_type == 2)
        *value = m_lValue;
    else if (m_type == 1)
        *value = m_bValue ? 1.0 : 0.0;
}

void KelValue::getValue(float* value) const
{
    if (m_type != 1 && m_type != 2 && m_type != 3)
        return;
    double wide = 0.0;
    getValue(&wide);
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    *value = wide > kMax ? kInfinity : wide < -kMax ? -kInfinity : static_cast<float>(wide);
}

void KelValue::getValue(std::string* value) const
{
    if (m_type == 4 && value != &m_sValue)
        *value = m_sValue;
}

double KelValue::getNumber() const
{
    switch (m_type) {
    case 1:
        return m_bValue ? 1.0 : 0.0;
    case 2:
        return m_lValue;
    case 3:
        return m_dValue;
    case 4:
        return static_cast<double>(m_sValue.size());
    case 5:
        return static_cast<double>(m_llValue);
    default:
        return 0.0;
    }
}

std::string KelValue::getString() const
{
    switch (m_type) {
    case 0:
        return "0";
    case 1:
        return m_bValue ? "1" : "0";
    case 2:
        return std::to_string(m_lValue);
    case 5:
        return std::to_string(m_llValue);
    case 3: {
        char fixed[400];  // the largest double has 309 integer digits
        std::snprintf(fixed, sizeof fixed, "%.6f", m_dValue);
        std::string text = fixed;
        if (text.find('.') != std::string::npos) {
            while (!text.empty() && text.back() == '0')
                text.pop_back();
            if (!text.empty() && text.back() == '.')
                text.pop_back();
        }
        return text;
    }
    case 4:
        return m_sValue;
    default:
        return std::string();
    }
}

void KelValue::setNumber(double x, int32_t type)
{
    m_type = static_cast<uint8_t>(type);
    m_bValue = false;
    switch (type) {
    case 1:
        m_bValue = x != 0.0;  // NaN counts as not 0
        break;
    case 2:
        m_lValue = kel::truncateTowardZero<int32_t>(x);
        break;
    case 3:
        m_dValue = x;
        break;
    case 4:
        m_sValue.clear();
        break;
    case 5:
        m_llValue = kel::truncateTowardZero<long long>(x);
        break;
    default:
        break;
    }
}

void KelValue::init()
{
    m_bValue = false;
    m_dValue = 0.0;
    m_lValue = 0;
    m_llValue = 0;
}

bool KelValue::operator!=(const KelValue& other) const
{
    return m_type != other.m_type || m_dValue != other.m_dValue || m_bValue != other.m_bValue ||
           m_sValue != other.m_sValue || m_lValue != other.m_lValue || m_llValue != other.m_llValue;
}

int32_t KelValue::getHashCode(int32_t seed) const
{
    uint32_t acc = static_cast<uint32_t>(seed);
    switch (m_type) {
    case 1: {
        const unsigned char byte = m_bValue ? 1 : 0;
        acc += hashBytes(byte);
        break;
    }
    case 2:
        acc += hashBytes(m_lValue);
        break;
    case 3: {
        const double positiveZero = m_dValue == 0.0 ? 0.0 : m_dValue;
        acc += hashBytes(positiveZero);
        break;
    }
    case 4:
        acc += kel::fnv1aLow32(m_sValue);
        break;
    case 5:
        acc += hashBytes(m_llValue);
        break;
    default:  // no value, or a code only a damaged stream gives
        break;
    }
    return static_cast<int32_t>(kel::fnv1aLow32OfUint32(acc));
}

KelStream* KelValue::createInstance() const
{
    return new KelValue();
}

void KelValue::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelValue", read);
    char letter = static_cast<char>('A' + m_type);
    inout(stream, letter, "type", read);
    if (read)
        m_type = static_cast<uint8_t>(letter - 'A');
    switch (letter) {
    case 'B':
        inout(stream, m_bValue, "bValue", read);
        break;
    case 'C':
        inout(stream, m_lValue, "lValue", read);
        break;
    case 'D':
        inout(stream, m_dValue, "dValue", read);
        break;
    case 'E':
        inout(stream, m_sValue, "sValue", read);
        break;
    case 'F':
        inout(stream, m_llValue, "llValue", read);
        break;
    default:
        break;
    }
    XmlFooter(stream, "KelValue", read);
    serializeEnd(stream, read, sized, start, size);
}
