#pragma once
#include "objects/KelValue.h"

#include <cstdint>
#include <string>

// Reads a table-like source record by record: readLine, then the fields of that
// record one after the other, in column order. Failures set the error flag and text;
// nothing throws.
class FlatFileReader {
public:
    FlatFileReader() = default;
    FlatFileReader(const FlatFileReader&) = delete;
    FlatFileReader& operator=(const FlatFileReader&) = delete;

    // Virtual operations, in slot order.
    virtual ~FlatFileReader() = default;
    virtual bool openForReading();
    virtual bool readLine() = 0;
    // Whether the next field reads as a number; does not consume it.
    virtual bool isDouble() = 0;
    // The next field as a number; missing for a field the reader cannot read.
    virtual double getDouble(double missing) = 0;
    // getDouble wrapped in a double value.
    virtual KelValue getKelValue(double missing);
    virtual bool isLong() = 0;
    virtual int32_t getLong(int32_t missing) = 0;
    // The next field as text, owned by the reader until its next call.
    virtual const char* getString() = 0;
    virtual std::string getStringValue() = 0;
    virtual bool close();
    virtual int32_t countColumns() = 0;
    virtual uint32_t getRecordCount();

    const char* getError() const { return errorText.c_str(); }
    bool inError() const { return errorFlag; }

    // The next field read as yes or no: a whole number other than 0, or one of the
    // words y, o, true, vrai in any case.
    bool getBoolValue();

protected:
    // Only the characters of "-0123456789.eE", one point, one e and one E at most.
    static bool strIsDouble(const std::string& text);
    // Not empty, no point, and strIsDouble.
    static bool strIsLong(const std::string& text);

    bool errorFlag = false;
    std::string errorText;
};
