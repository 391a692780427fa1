#include "writers/AccessFileWriter.h"

#include "ado/CADORecordset.h"

AccessFileWriter::AccessFileWriter(std::string path, std::string table, const char* const* names,
                                   const int32_t* types, int32_t count)
{
    init(std::move(path), std::move(table), names, types, count);
}

AccessFileWriter::~AccessFileWriter() = default;

void AccessFileWriter::init(std::string path, std::string table, const char* const* names, const int32_t* types,
                            int32_t count)
{
    columnCount = count > 0 ? count : 0;
    columnNames.clear();
    columnTypes.clear();
    for (int32_t i = 0; i < columnCount; ++i) {
        columnNames.emplace_back(names && names[i] ? names[i] : "");
        if (types)
            columnTypes.push_back(types[i]);
    }
    if (!create(path, false)) {
        errorFlag = true;
        errorText = "Unable to create Access database: " + path;
        return;
    }
    errorFlag = !open(path, table);
    if (!errorFlag) {
        recordset->addNew();
        columnIndex = 0;
    }
}
