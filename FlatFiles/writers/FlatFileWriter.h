#pragma once
#include "objects/KelValue.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes a table-like output record by record: the values of one record in column
// order through the put operations, then writeLine. Failures set the error flag and
// text; nothing throws.
class FlatFileWriter {
public:
    static constexpr int32_t DECIMAL = 4;
    static constexpr int32_t SIZE = 11;

    FlatFileWriter() = default;
    FlatFileWriter(const FlatFileWriter&) = delete;
    FlatFileWriter& operator=(const FlatFileWriter&) = delete;

    // Virtual operations, in slot order.
    virtual ~FlatFileWriter() = default;
    virtual void writeLine() = 0;
    // The base operations append the value to the pending record.
    virtual void putDouble(double value);
    virtual void putLong(int32_t value);
    virtual void putString(const char* value);
    // Switches to another sheet or table of the output; the base does nothing.
    virtual void openSheet(std::string name);

    // Makes sure a file exists at the path: an existing file is kept unless overwrite
    // is set, otherwise the template of the file name's extension is copied there.
    bool create(std::string path, bool overwrite);
    // Opens the written file with the desktop's program for it.
    void view();

    // The folder of the "template" files, one for the whole process.
    static void setTemplatePath(std::string folder);
    static std::string getTemplatePath();

    const char* getError() const { return errorText.c_str(); }
    bool inError() const { return errorFlag; }

protected:
    // Copies the source's bytes over the target; false when either cannot be opened.
    bool copy(const std::string& source, const std::string& target);

    bool errorFlag = false;
    std::string errorText;
    std::string fileName;           // what view opens
    std::vector<KelValue> line;     // values put since the last writeLine

private:
    static std::string templatePath;
};
