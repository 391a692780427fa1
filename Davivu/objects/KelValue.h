#pragma once
#include "objects/KelLightWeightObject.h"

#include <cstdint>
#include <iosfwd>
#include <string>

// A tagged value: none, boolean, 32-bit integer, double, text or 64-bit integer.
// Type codes 0 to 5, written in streams as the letters A to F. A setter changes only
// the type code and the member of its type; the other members keep what they held.
class KelValue : public KelLightWeightObject {
public:
    KelValue();
    explicit KelValue(bool value);
    explicit KelValue(int32_t value);
    explicit KelValue(long long value);
    explicit KelValue(double value);
    explicit KelValue(float value);
    explicit KelValue(const std::string& value);
    explicit KelValue(const char* value);

    void setValue(bool value);
    void setValue(int32_t value);
    void setValue(long long value);
    void setValue(double value);
    void setValue(float value);
    void setValue(const std::string& value);
    void setValue(const char* value);

    // Each writes the variable only when the type fits, and otherwise leaves it.
    void getValue(bool* value) const;
    void getValue(long long* value) const;
    void getValue(int32_t* value) const;
    void getValue(double* value) const;  // doubles, integers and booleans
    void getValue(float* value) const;   // doubles, integers and booleans
    void getValue(std::string* value) const;

    bool isBool() const { return m_type == 1; }
    bool isLong() const { return m_type == 2; }
    bool isInt() const { return m_type == 2; }
    bool isDouble() const { return m_type == 3; }
    bool isFloat() const { return m_type == 3; }
    bool isString() const { return m_type == 4; }
    bool isLongLong() const { return m_type == 5; }
    bool isNumber() const { return m_type >= 2 && m_type != 4; }

    int32_t getType() const { return m_type; }
    int32_t getLong() const { return m_lValue; }
    bool getBool() const { return m_bValue; }
    std::string getStringValue() const { return m_sValue; }
    std::string getValueString() const { return m_sValue; }

    // The value as a number; a text gives its length in bytes.
    double getNumber() const;
    // The value as text; a double with six decimals, trailing zeros cut.
    std::string getString() const;
    // Sets the type code and the member of that type from a number.
    void setNumber(double x, int32_t type);
    // Zeroes the numeric members; the type code and the text are kept.
    void init();

    // True when any member differs, whatever the type.
    bool operator!=(const KelValue& other) const;

    // Hash of the typed value folded into the seed.
    int32_t getHashCode(int32_t seed) const;
    using KelStream::getHashCode;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

private:
    uint8_t m_type = 0;
    bool m_bValue = false;
    int32_t m_lValue = 0;
    long long m_llValue = 0;
    double m_dValue = 0.0;
    std::string m_sValue;
};
