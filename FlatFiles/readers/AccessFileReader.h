#pragma once
#include "readers/ADOFileReader.h"

// Reads one table of an Access database (.mdb or .accdb) row by row.
class AccessFileReader : public ADOFileReader {
public:
    // Unopened.
    AccessFileReader();
    AccessFileReader(std::string path, std::string table);
    // Reads the named columns, in this order.
    AccessFileReader(std::string path, std::string table, const char* const* names, int32_t count);
    ~AccessFileReader() override;
};
