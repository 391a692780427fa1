#pragma once
#include "objects/QuarvexDavivuFramework.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class KelStamp;
class SqlDatabase;

// Base of every persistent class. A class writes and reads its fields through
// serialize(stream, read, sized), which calls the field operations below in a fixed
// order; the same code path writes (read false) and reads (read true).
//
// Serial modes, owned by the object (not by the stream):
//   0 binary   numbers as raw little-endian bytes, strings as one line
//   1 text     numbers as decimal text and one blank, strings as one line
//   2 XML-like every value a three-line element <name> value </name>
// Any other mode writes and reads no field. In modes 0 and 1 every class level is a
// sized block whose length line lets a reader skip what a newer writer appended.
//
// A 32-bit "long" of the format is int32_t; the int and long forms of a field are
// therefore one operation.
//
// Reading never goes past the end of the innermost sized block being read. A read
// that fails (truncated or damaged stream, block length that does not fit its
// owner) puts the stream in its failed state; later reads on it read nothing.
class KelStream : public QuarvexDavivuFramework {
public:
    KelStream() = default;
    KelStream(const KelStream&) = default;
    KelStream& operator=(const KelStream&) = default;

    // Virtual operations, in slot order; derived classes append theirs after them.
    ~KelStream() override;
    virtual void setSerialMode(int32_t mode);
    // Brackets the serialize call of a member object inside its owner's stream.
    // The member takes the owner's mode unless keepOwnMode, the owner's stamp, and
    // the prefix name + "_" + owner's prefix. endChild restores the member.
    virtual void startChild(KelStream& owner, std::string name, bool keepOwnMode);
    virtual void endChild();
    // A new default instance of the object's own class, owned by the caller.
    virtual KelStream* createInstance() const = 0;
    virtual KelStream* createInstance(int32_t type) const;
    virtual void serialize(std::iostream* stream, bool read, bool sized) = 0;
    // Runs serialize against a property sheet instead of a stream.
    virtual void inoutStamp(KelStamp* stamp, std::string* prefix, bool read);
    virtual int32_t getSerialMode() const;
    // Low 32 bits of the 64-bit FNV-1a of getStream().
    virtual int32_t getHashCode();
    // Copies this object into another instance of its class through a binary stream.
    virtual void copyTo(KelStream* target) const;
    // True when both objects, written in binary mode, give the same bytes.
    virtual bool equals(KelStream& other) const;

    // Whole-object services.
    KelStream* clone() const;
    std::string getStream();
    // Reads the object from a text produced in its current mode; false when the
    // text could not be read completely.
    bool setStream(std::string text);
    // Writes the object into a file (modes 1 and 2 with CR LF line ends; in mode 2
    // an optional header line first). False when the file cannot be written.
    bool saveToFile(const char* fileName, const char* header, bool sized);
    // Reads the object from a file written by saveToFile; in mode 2 skipLines lines
    // are skipped first. False when the file cannot be opened (the object is then
    // left as it was) or its content cannot be read.
    bool loadFromFile(const char* fileName, int32_t skipLines, bool sized);
    // A string field "Signature": written as given; on reading, true when the stored
    // signature equals the given one.
    bool serializeSignature(std::iostream* stream, std::string signature, bool read);

    // Property sheets. In stamp mode every field of the layout becomes the property
    // prefix + "_" + field name (label: the field name): getStamp declares them with
    // the fields' values, setByStamp reads the fields back from the sheet. With a
    // prefix the sheet also keeps it as the text property "KelStamp_Prefix".
    void getStamp(KelStamp* stamp, std::string* prefix);
    void getStamp(KelStamp* stamp, std::string prefix);
    void setByStamp(KelStamp& stamp, std::string prefix);
    // Around an owner's own calls of a member's field operations in stamp mode: the
    // member takes the owner's stamp and the prefix owner prefix + "_" + name.
    void setSerialStamp(KelStream* child, std::string name);
    void clearSerialStamp(KelStream* child);
    // A whole stamp with its groups as one sized block of this object's mode. Reading
    // sets the stream's values into the properties, groups and elements that the
    // stamp already declares; a null stamp writes no property and no group.
    void serializeStamp(KelStamp* stamp, std::iostream* stream, bool read, bool sized);

    // Stored preferences: a sheet is the rows (Name, idx, FieldName, lValue, sValue,
    // dValue) of a table with one name and index. The savers create the table when
    // it is missing, replace the sheet's rows and return false when the database
    // failed; without a database they throw SqlDatabaseOpenException. The loaders
    // read the same table and return false on any database failure.
    static bool saveStamp(KelStamp& stamp, SqlDatabase* db, std::string name, std::string table,
                          int32_t index);
    static bool loadStamp(KelStamp* stamp, SqlDatabase* db, std::string name, std::string table,
                          int32_t index);
    static bool saveStampValue(SqlDatabase* db, std::string name, std::string fieldName,
                               std::string value, std::string table, int32_t index);
    // The sValue of the first matching row, or an empty text when there is none.
    static bool loadStampValue(SqlDatabase* db, std::string name, std::string fieldName,
                               std::string* value, std::string table, int32_t index);

    // Field operations. The name is written only in mode 2.
    void inout(std::iostream* stream, int32_t& value, std::string_view name, bool read);
    void inout(std::iostream* stream, uint32_t& value, std::string_view name, bool read);
    void inout(std::iostream* stream, long long& value, std::string_view name, bool read);
    void inout(std::iostream* stream, float& value, std::string_view name, bool read);
    void inout(std::iostream* stream, double& value, std::string_view name, bool read);
    void inout(std::iostream* stream, std::string& value, std::string_view name, bool read);
    void inout(std::iostream* stream, bool& value, std::string_view name, bool read);
    void inout(std::iostream* stream, char& value, std::string_view name, bool read);
    // "BLOB ", the byte count, a line feed and the bytes unchanged, in every mode.
    void inoutBlob(std::iostream* stream, std::string& data, std::string_view name, bool read);

    // Class header and footer lines of mode 2; nothing in the other modes.
    void XmlHeader(std::iostream* stream, std::string_view className, bool read);
    void XmlFooter(std::iostream* stream, std::string_view className, bool read);

    // Sized blocks: serializeStart opens one (writing a length placeholder or reading
    // the length into size) and returns its start position; isFinished tells a reader
    // that an older writer's block has no more layers; serializeEnd back-patches the
    // length (writing) or skips the unread rest of the block (reading).
    int32_t serializeStart(std::iostream* stream, bool read, bool sized, int32_t& size);
    bool isFinished(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);
    void serializeEnd(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);

protected:
    // Skips white space inside the current block and takes the next character;
    // false (and the stream failed) when there is none.
    bool getNonBlank(std::iostream* stream, char& c);

    int32_t m_savedSerialMode = 0;
    int32_t m_serialMode = 0;
    KelStamp* m_serialStamp = nullptr;
    std::string m_serialPrefix;

private:
    // A field of a type that has both a stream and a property-sheet form.
    template <class T>
    void inoutValue(std::iostream* stream, T& value, std::string_view name, bool read);
    void put(std::ostream* stream, int32_t value, std::string_view name);
    void put(std::ostream* stream, long long value, std::string_view name);
    void put(std::ostream* stream, double value, std::string_view name);
    void put(std::ostream* stream, const std::string& value, std::string_view name);
    void put(std::ostream* stream, bool value, std::string_view name);
    void put(std::ostream* stream, char value, std::string_view name);
    void get(std::iostream* stream, int32_t& value);
    void get(std::iostream* stream, long long& value);
    void get(std::iostream* stream, double& value);
    void get(std::iostream* stream, std::string& value);
    void get(std::iostream* stream, bool& value);
    void get(std::iostream* stream, char& value);
    void putBlob(std::ostream* stream, const std::string& data);
    void getBlob(std::iostream* stream, std::string& data);
    void putHeader(std::ostream* stream, std::string_view className);
    void putFooter(std::ostream* stream, std::string_view className);
    void getXML(std::iostream* stream);
    static int32_t getStreamPosition(std::iostream* stream, bool read);

    // The property-sheet side of the field operations while a stamp is attached.
    void stampField(int32_t& value, std::string_view name, bool read);
    void stampField(uint32_t& value, std::string_view name, bool read);
    void stampField(float& value, std::string_view name, bool read);
    void stampField(double& value, std::string_view name, bool read);
    void stampField(std::string& value, std::string_view name, bool read);
    void stampField(bool& value, std::string_view name, bool read);
    void stampField(char& value, std::string_view name, bool read);
    void stampPrefix(std::string* prefix, bool read);
};
