// The template's stream layout.
#include "templates/KelUserFlatFile.h"
#include "templates/DelimiterCode.h"

#include <exception>
#include <iostream>
#include <string>

void KelUserFlatFile::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t length = 0;
    int32_t start = 0;
    try {
        start = serializeStart(stream, read, sized, length);
        XmlHeader(stream, "KelUserFlatFile", read);
        inout(stream, filename, "filename", read);
        inout(stream, filepath, "filepath", read);
        if (!read) {
            int32_t storedType = filetype + 100;
            inout(stream, storedType, "filetype", read);
            inout(stream, version, "version", read);
            inout(stream, numberOfFloatDecimal, "numberOfFloatDecimal", read);
            inout(stream, numberOfFloatDigit, "numberOfFloatDigit", read);
            inout(stream, numberOfIntegerDigit, "numberOfIntegerDigit", read);
            inout(stream, numberOfStringChar, "numberOfStringChar", read);
            inout(stream, numberOfSeparator, "numberOfSeparator", read);
        } else {
            int32_t storedType = filetype;
            inout(stream, storedType, "filetype", read);
            double storedVersion = 0.0;
            if (storedType >= 10) {
                inout(stream, storedVersion, "version", read);
                storedType -= 100;
            }
            filetype = storedType;
            if (storedVersion >= 1.0) {
                inout(stream, numberOfFloatDecimal, "numberOfFloatDecimal", read);
                inout(stream, numberOfFloatDigit, "numberOfFloatDigit", read);
                inout(stream, numberOfIntegerDigit, "numberOfIntegerDigit", read);
                inout(stream, numberOfStringChar, "numberOfStringChar", read);
                inout(stream, numberOfSeparator, "numberOfSeparator", read);
            }
        }
        inout(stream, loadtype, "loadtype", read);
        inout(stream, header, "header", read);
        delimiter = kel::flatfiles::encodeDelimiter(delimiter);
        inout(stream, delimiter, "delimiter", read);
        delimiter = kel::flatfiles::decodeDelimiter(delimiter);
        inout(stream, tableName, "tableName", read);
        inout(stream, tableType, "tableType", read);
        inout(stream, size, "size", read);
        inout(stream, nbFields, "nbFields", read);
        if (read) {
            if (static_cast<uint32_t>(size) > static_cast<uint32_t>(MAX_COLUMNS))
                size = 0;
            if (static_cast<uint32_t>(nbFields) > static_cast<uint32_t>(MAX_COLUMNS))
                nbFields = 0;
            deleteAll();
            createAll();
        }
        for (int32_t i = 0; i < size; ++i) {
            const std::string index = std::to_string(i);
            XmlHeader(stream, "ColumnInputFormat", read);
            inout(stream, columnsNames[i], "columnsNames_" + index, read);
            inout(stream, columnsNamesPeers[i], "columnsNamesPeers_" + index, read);
            inout(stream, defaultValues[i], "defaultValues_" + index, read);
            inout(stream, columnsTypes[i], "columnsTypes_" + index, read);
            inout(stream, columnsPrecision[i], "columnsPrecision_" + index, read);
            inout(stream, columnsLength[i], "columnsLength_" + index, read);
            inout(stream, columnsPosition[i], "columnsPosition_" + index, read);
            inout(stream, perm[i], "perm_" + index, read);
            XmlFooter(stream, "ColumnInputFormat", read);
        }
        for (int32_t j = 0; j < nbFields; ++j) {
            const std::string index = std::to_string(j);
            XmlHeader(stream, "ColumnOutputFormat", read);
            inout(stream, fieldsNames[j], "fieldsNames_" + index, read);
            inout(stream, fieldsTypes[j], "fieldsTypes_" + index, read);
            inout(stream, fieldsPrecision[j], "fieldsPrecision_" + index, read);
            inout(stream, fieldsLength[j], "fieldsLength_" + index, read);
            inout(stream, fieldsPosition[j], "fieldsPosition_" + index, read);
            XmlFooter(stream, "ColumnOutputFormat", read);
        }
        XmlFooter(stream, "KelUserFlatFile", read);
        if (!isFinished(stream, read, sized, start, length)) {
            // A stream that ends before this flag leaves it as it was.
            bool flag = firstLineContainsHeader;
            inout(stream, flag, "firstLineContainsHeader", read);
            if (!read || !stream->fail())
                firstLineContainsHeader = flag;
        }
        serializeEnd(stream, read, sized, start, length);
    } catch (const std::exception&) {
        // The template keeps what was read so far.
    }
}
