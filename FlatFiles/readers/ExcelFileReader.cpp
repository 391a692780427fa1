#include "readers/ExcelFileReader.h"

#include "ado/CADODatabase.h"

ExcelFileReader::ExcelFileReader(std::string path, std::string sheet)
{
    errorFlag = false;
    readByName = false;
    columnCount = -1;
    columnNames.clear();
    open(std::move(path), std::move(sheet));
}

ExcelFileReader::ExcelFileReader(std::string path, std::string sheet, const char* const* names, int32_t count)
{
    openEx(std::move(path), std::move(sheet), names, count);
}

ExcelFileReader::~ExcelFileReader()
{
    if (connection->isOpen())
        connection->close();
}
