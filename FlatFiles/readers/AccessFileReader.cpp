#include "readers/AccessFileReader.h"

#include "ado/CADODatabase.h"

AccessFileReader::AccessFileReader()
{
    errorFlag = false;
    columnCount = -1;
}

AccessFileReader::AccessFileReader(std::string path, std::string table)
    : AccessFileReader()
{
    open(std::move(path), std::move(table));
}

AccessFileReader::AccessFileReader(std::string path, std::string table, const char* const* names, int32_t count)
{
    openEx(std::move(path), std::move(table), names, count);
}

AccessFileReader::~AccessFileReader()
{
    if (connection->isOpen())
        connection->close();
}
