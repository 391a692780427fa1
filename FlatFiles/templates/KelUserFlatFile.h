#pragma once
#include "objects/KelLightWeightObject.h"
#include "readers/FlatFileReader.h"
#include "writers/FlatFileWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A user flat-file template: the kind, place and layout of one table-like file and
// the mapping of its columns onto the application's fields (the members). Opened, it
// builds the reader or writer of its file type and routes every record operation
// through the mapping: gets and puts concern the members in member order; a written
// line is assembled in output-column order (perm).
//
// File types: -1 none, 1 fixed width (.dat), 2 delimited text (.csv), 3 Access .mdb,
// 4 Access .accdb, 5 Excel .xls, 6 Excel .xlsx; any other code opens nothing.
// Member and output column types: 1 text, 2 long, 3 double.
class KelUserFlatFile : public FlatFileReader, public FlatFileWriter, public KelLightWeightObject {
public:
    static constexpr int32_t FIELD_STRING = 1;
    static constexpr int32_t FIELD_LONG = 2;
    static constexpr int32_t FIELD_DOUBLE = 3;
    static constexpr int32_t FILE_CSV = 2;
    // Most members or output columns a template holds.
    static constexpr int32_t MAX_COLUMNS = 999;

    KelUserFlatFile();
    // A copy owns its own tables and has no open reader or writer.
    KelUserFlatFile(const KelUserFlatFile& other);
    KelUserFlatFile& operator=(const KelUserFlatFile& other);

    // ---- Record reader ------------------------------------------------------------------
    ~KelUserFlatFile() override;
    bool openForReading() override;
    bool readLine() override;
    bool isDouble() override;
    double getDouble(double missing) override;
    KelValue getKelValue(double missing) override;
    bool isLong() override;
    int32_t getLong(int32_t missing) override;
    // The text stays valid until the next get.
    const char* getString() override;
    std::string getStringValue() override;
    bool close() override;
    int32_t countColumns() override;
    // Text lines of the file at the full path, header included; 0 when it cannot be
    // opened.
    uint32_t getRecordCount() override;

    // ---- The template's own -------------------------------------------------------------
    virtual std::string getStream();
    // Restores the template from a text of its current serial mode; a text that cannot
    // be read leaves what the partial read gave. False then.
    virtual bool setStream(std::string text);
    virtual void setMembers(const std::vector<std::string>& names, const std::vector<int32_t>& types,
                            const std::vector<double>& defaults);
    virtual void setMembers(const std::string* names, const int32_t* types, const double* defaults, int32_t count);
    virtual void setFullPath(std::string path);
    virtual std::string getFileName() const;
    virtual int32_t getFileType() const;
    virtual void setFileType(int32_t type);
    virtual std::string getFullPath() const;
    // Asks "Edit exported data?" and on Yes opens the file with the desktop's program.
    virtual void edit();
    // The open writer's error state, else the open reader's; false and no text when
    // neither is open.
    virtual bool inError() const;
    virtual const char* getError() const;
    virtual bool openForWriting();

    // ---- Record writer --------------------------------------------------------------------
    void writeLine() override;
    void putDouble(double value) override;
    void putLong(int32_t value) override;
    void putString(const char* value) override;

    // ---- Stream ---------------------------------------------------------------------------
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // ---- Formats and members --------------------------------------------------------------
    // Each argument other than -1 replaces, in order, numberOfFloatDecimal,
    // numberOfFloatDigit, numberOfIntegerDigit, numberOfStringChar, numberOfSeparator.
    void setFormat(int32_t floatDecimal, int32_t floatDigit, int32_t integerDigit, int32_t stringChar,
                   int32_t separator);
    void getFormat(int32_t* floatDecimal, int32_t* floatDigit, int32_t* integerDigit, int32_t* stringChar,
                   int32_t* separator) const;
    // Width and decimals of one member; every position is recomputed. False for an
    // index that is not below size.
    bool setFieldFormat(int32_t index, int32_t length, int32_t precision);
    // Type and default of the first member of that name; both kept when none matches.
    void getMemberInfo(const std::string& name, int32_t* type, double* defaultValue) const;
    // Appends each member's peer and name.
    void getColumns(std::vector<std::string>* peers, std::vector<std::string>* names) const;
    bool hasMembers() const { return m_tablesExist; }
    // Replaces the output columns with the given ones (all five lists of one length).
    void setOutputColumns(std::vector<std::string> names, std::vector<int32_t> types,
                          std::vector<int32_t> precisions, std::vector<int32_t> lengths,
                          std::vector<int32_t> positions);
    // The template's own read-side and write-side errors.
    bool readSideError() const { return FlatFileReader::errorFlag; }
    const std::string& readSideErrorText() const { return FlatFileReader::errorText; }
    bool writeSideError() const { return FlatFileWriter::errorFlag; }
    const std::string& writeSideErrorText() const { return FlatFileWriter::errorText; }

    // ---- Settings -------------------------------------------------------------------------
    double version = 1.0;
    int32_t numberOfFloatDecimal = 4;
    int32_t numberOfFloatDigit = 10;
    int32_t numberOfIntegerDigit = 10;
    int32_t numberOfStringChar = 10;
    int32_t numberOfSeparator = 0;
    std::string filename;
    std::string filepath;
    int32_t filetype = 2;
    int32_t loadtype = 0;
    bool header = false;
    bool firstLineContainsHeader = true;
    char delimiter = ',';
    std::string tableName = "DATA";
    int32_t tableType = 0;
    int32_t currentColumn = 0;

    // ---- Members (size entries each) --------------------------------------------------------
    int32_t size = 0;
    std::vector<std::string> columnsNames;
    std::vector<std::string> columnsNamesPeers;
    std::vector<double> defaultValues;
    std::vector<int32_t> columnsTypes;
    std::vector<int32_t> columnsPrecision;
    std::vector<int32_t> columnsLength;
    std::vector<int32_t> columnsPosition;
    std::vector<int32_t> perm;

    // ---- Output columns (nbFields entries each) --------------------------------------------
    int32_t nbFields = 0;
    std::vector<std::string> fieldsNames;
    std::vector<int32_t> fieldsTypes;
    std::vector<int32_t> fieldsPrecision;
    std::vector<int32_t> fieldsLength;
    std::vector<int32_t> fieldsPosition;

    // ---- Values of the line being written, one slot per member ------------------------------
    std::vector<double> doubleValues;
    std::vector<int32_t> longValues;
    std::vector<std::string> stringValues;

private:
    void updateMembers(const std::string* names, const int32_t* types, const double* defaults, int32_t count);
    void createAll();
    void createMemberTables();
    void deleteAll();
    void sizeValueBuffers();
    // The value buffers emptied for the next line.
    void clearValueBuffers();
    void computePositions();
    std::unique_ptr<FlatFileReader> createReader();
    std::unique_ptr<FlatFileWriter> createWriter();
    // The member the next get concerns, its peer trimmed; -1 past the last member.
    int32_t takeMember();
    bool memberWithoutPeer(int32_t member) const;
    // One yes-or-no operation of the open reader; its error is shown and, like a
    // failure, sets the read-side flag (with the failure text when it threw).
    bool askReader(bool (FlatFileReader::*operation)(), const char* failure);
    std::vector<std::string> peerNames() const;
    // A box with the text, captioned "Error", OK only.
    static void showError(const std::string& text);
    void copySettings(const KelUserFlatFile& other);

    std::unique_ptr<FlatFileReader> openReader;
    std::unique_ptr<FlatFileWriter> openWriter;
    bool m_tablesExist = false;
    std::string m_lastString;
};
