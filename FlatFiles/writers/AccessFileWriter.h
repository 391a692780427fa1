#pragma once
#include "writers/ADOFileWriter.h"

// Writes a table into an Access database (.mdb or .accdb): a missing file is made from
// the template of its extension, the table is replaced by one with the given columns
// (type codes 1 TEXT, 2 INTEGER, 3 DOUBLE) and the first record is begun.
class AccessFileWriter : public ADOFileWriter {
public:
    AccessFileWriter(std::string path, std::string table, const char* const* names, const int32_t* types,
                     int32_t count);
    ~AccessFileWriter() override;

private:
    void init(std::string path, std::string table, const char* const* names, const int32_t* types,
              int32_t count);
};
