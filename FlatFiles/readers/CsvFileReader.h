#pragma once
#include "readers/FlatFileReader.h"
#include "readers/TextLineInput.h"

#include <cstdint>
#include <string>
#include <vector>

class KelSchema;

// Reads delimited text. In file order each readLine takes the next record and the
// getters walk its fields from left to right; in selected mode the wanted columns,
// matched once against the first line, are served in the order asked for.
//
// A record is one line, or several when a quoted field spans line ends (the field
// keeps those line ends, LF or CR LF as in the file). Empty lines are skipped. A UTF-8
// byte-order mark at the start of the file is dropped; field texts are otherwise the
// file's bytes. A field is trimmed of blanks, tabs and apostrophes at both ends; read
// as text, its quoted parts lose their enclosing double quotes and a doubled quote
// inside them stands for one.
class CsvFileReader : public FlatFileReader {
public:
    // File order. The first line is not read: a header is read with readLine.
    CsvFileReader(const std::string& path, char delimiter);
    // Selected mode: names are the wanted columns, matched by header name when
    // hasHeader is set, else by the number that follows their first six characters
    // ("Column3" is the third column).
    CsvFileReader(const std::string& path, char delimiter, const std::string* names,
                  int32_t count, bool hasHeader);
    ~CsvFileReader() override;

    bool readLine() override;
    bool isDouble() override;
    double getDouble(double missing) override;
    // A double value: the field's number when the whole field is a number, else the
    // missing value; its text is the field's text either way.
    KelValue getKelValue(double missing) override;
    bool isLong() override;
    int32_t getLong(int32_t missing) override;
    const char* getString() override;
    std::string getStringValue() override;
    int32_t countColumns() override;

    // True when the text holds an even number of double quotes.
    bool lineIsFinished(const std::string& text) const;

    // The first of ',', ';', tab and blank that every line with printable characters
    // holds as often as the first line does; '?' when none does.
    static char getFileDelimiter(const std::string& path);
    // Number of lines, empty ones and a last one without line end included; 0 when
    // the file cannot be opened.
    static int32_t getLineCount(const std::string& path);

    // Column caption made into a field name: lower case, "%" as "_pct", "g/t" as "gt",
    // and every character but a-z and 0-9 replaced by "_". With drop set, a run of
    // such characters leaves one "_" between words and none at the ends.
    static std::string normalizeFieldName(std::string caption, bool drop);

    // ---- Schema from the header line ------------------------------------------------
    // The captions of the first line of a ".csv" file (any case), split at the
    // delimiter and trimmed; a single caption with the delimiter "," is split again at
    // ";". Empty when the path is not a ".csv" file or cannot be opened.
    static std::vector<std::string> readHeaderCaptions(const std::string& path,
                                                       const std::string& delimiter);
    // The captions a user may add to the schema, as field names: not empty, not a hole
    // identifier, depth, length or sample number, normalized, and not yet a field of
    // that exact name. Each appears once.
    static std::vector<std::string> getSchemaCandidates(const std::vector<std::string>& captions,
                                                        const KelSchema& schema);
    // Adds a field chosen for a candidate: its name is the name text made valid
    // (letters and digits kept, anything else "_"), its type 0 Double, 1 Long or
    // 2 String. False when the schema refuses the name.
    static bool addSchemaCandidate(KelSchema* schema, const std::string& nameText, int32_t type);
    // The schema with the fields that the user chose to add for the header of a ".csv"
    // file (see getSchema); unchanged for another file or one that cannot be opened.
    static KelSchema getSchemaFromFlatFile(const std::string& path, const std::string& delimiter,
                                           KelSchema schema);
    // Shows the sheet "Add Variable" over the candidates of the captions: the user ticks
    // the columns to add and gives each a type and a name. Returns the schema with the
    // ticked fields added; unchanged when cancelled or when there is no candidate.
    static KelSchema getSchema(std::vector<std::string> captions, KelSchema schema);
    // Adds to target, as double fields, the columns of a ".csv" file (extension in
    // lower case) that reference lacks (names compared without regard to case). A
    // header of fewer than two columns adds nothing; a file that cannot be opened
    // shows "Could not read file schema". With ask set the user ticks the columns to
    // add in the sheet "Select New Field"; cancelling it adds nothing.
    static void updateSchemaFromFlatFile(const std::string& path, const KelSchema& reference,
                                         KelSchema* target, const std::string& delimiter, bool ask);
    static void updateSchemaFromFlatFile(const std::string& path, KelSchema* schema,
                                         const std::string& delimiter, bool ask);

private:
    static constexpr double kEmptyField = -999999999.0;
    static constexpr double kNoValue = 999999999.0;

    // Takes the next field of the current record into currentField; false when the
    // record has no field left. Moves past it only when advance is set.
    bool next(bool advance);
    static void trim(std::string& text);
    static void unQuote(std::string& text);
    bool readPhysicalLine(std::string& line);
    void selectColumns(const std::string* names, int32_t count, bool hasHeader);
    void splitRecord();
    bool selectedField(int32_t* column);

    char delimiter = ',';
    TextLineInput input;
    std::string physicalLine;
    std::string currentLine;
    int32_t lineLength = 0;
    int32_t linePosition = 0;
    std::string currentField;
    bool columnsSelected = false;
    int32_t columnIndex = 0;
    int32_t columnCount = 0;
    std::vector<int32_t> columnMap;
    std::vector<std::string> fieldTexts;
    std::vector<double> fieldValues;
    std::vector<int32_t> fieldIsNumber;
    std::string errorString = "ERROR!";
    std::string emptyString;
};
