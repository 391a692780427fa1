#pragma once
#include "writers/FlatFileWriter.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CsvFileReader;
class CsvFileWriter;

// Shows a table in the desktop's program for delimited text and can take it back
// after the user edited it. The rows are put through the writer operations into a
// temporary file named after the table and the moment of creation; view opens that
// file, edit waits until the program has ended and, when the file was saved in the
// meantime, reads it back through the reader operations.
class KelFlatEditor : public FlatFileWriter {
public:
    static const int32_t FIELD_TYPE_STRING;
    static const int32_t FIELD_TYPE_LONG;
    static const int32_t FIELD_TYPE_DOUBLE;

    KelFlatEditor(const std::string& name, const std::string* columnNames, const int32_t* columnTypes,
                  int32_t count);
    KelFlatEditor(const KelFlatEditor&) = delete;
    KelFlatEditor& operator=(const KelFlatEditor&) = delete;

    ~KelFlatEditor() override;
    void writeLine() override;
    void putDouble(double value) override;
    void putLong(int32_t value) override;
    void putString(const char* value) override;
    // After a successful edit: the reader's operations on the edited file.
    virtual bool readLine();
    virtual bool isLong();
    virtual int32_t getLong(int32_t missing);
    virtual bool isDouble();
    virtual double getDouble(double missing);
    virtual const char* getString();
    virtual int32_t countColumns();
    // Closes the file and opens it in the desktop's program.
    virtual void view();
    // Closes the file, lets the user edit it and waits for the program to end; true
    // when the file changed, and its heading line is then already read.
    virtual bool edit();

    const char* getError() const { return m_errorText.c_str(); }
    bool inError() const { return m_errorFlag; }
    const std::string& filePath() const { return m_filePath; }
    int32_t lineCount() const { return m_lineCount; }

    // The program the desktop names for delimited text ("text/csv"), as its command
    // words with the file put in place of its file code; empty when there is none.
    static std::vector<std::string> csvProgramCommand(const std::string& file);
    // A local date and time as getCurrentDate writes it.
    static std::string dateText(const std::tm& local);

protected:
    // Local date and time as year_month_day_hour_minute_second, without leading zeros.
    std::string getCurrentDate() const;

private:
    bool m_errorFlag = false;
    std::string m_errorText;
    std::string m_name;
    std::vector<std::string> m_columnNames;
    std::vector<int32_t> m_columnTypes;
    int32_t m_columnCount = 0;
    std::string m_filePath;
    std::unique_ptr<CsvFileWriter> m_writer;
    std::unique_ptr<CsvFileReader> m_reader;
    int32_t m_currentColumn = 0;
    int32_t m_lineCount = 0;
};
