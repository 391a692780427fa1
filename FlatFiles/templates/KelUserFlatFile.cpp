#include "templates/KelUserFlatFile.h"

#include "readers/AccessFileReader.h"
#include "readers/ColFileReader.h"
#include "readers/CsvFileReader.h"
#include "readers/ExcelFileReader.h"
#include "workbooks/ExcelFileWriter.h"
#include "writers/AccessFileWriter.h"
#include "writers/ColFileWriter.h"
#include "writers/CsvFileWriter.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <algorithm>
#include <exception>

namespace {

// Pointers to the texts, for the readers and writers that take C arrays of names.
std::vector<const char*> templateTextPointers(const std::vector<std::string>& texts)
{
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

// The folder and name of a path split at its last separator, '\' or '/'.
size_t templatePathSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

} // namespace

KelUserFlatFile::KelUserFlatFile() = default;

KelUserFlatFile::KelUserFlatFile(const KelUserFlatFile& other)
    : FlatFileReader(), FlatFileWriter(), KelLightWeightObject(other)
{
    copySettings(other);
}

KelUserFlatFile& KelUserFlatFile::operator=(const KelUserFlatFile& other)
{
    if (this != &other) {
        KelLightWeightObject::operator=(other);
        close();
        copySettings(other);
    }
    return *this;
}

void KelUserFlatFile::copySettings(const KelUserFlatFile& other)
{
    version = other.version;
    numberOfFloatDecimal = other.numberOfFloatDecimal;
    numberOfFloatDigit = other.numberOfFloatDigit;
    numberOfIntegerDigit = other.numberOfIntegerDigit;
    numberOfStringChar = other.numberOfStringChar;
    numberOfSeparator = other.numberOfSeparator;
    filename = other.filename;
    filepath = other.filepath;
    filetype = other.filetype;
    loadtype = other.loadtype;
    header = other.header;
    firstLineContainsHeader = other.firstLineContainsHeader;
    delimiter = other.delimiter;
    tableName = other.tableName;
    tableType = other.tableType;
    currentColumn = 0;
    size = other.size;
    columnsNames = other.columnsNames;
    columnsNamesPeers = other.columnsNamesPeers;
    defaultValues = other.defaultValues;
    columnsTypes = other.columnsTypes;
    columnsPrecision = other.columnsPrecision;
    columnsLength = other.columnsLength;
    columnsPosition = other.columnsPosition;
    perm = other.perm;
    nbFields = other.nbFields;
    fieldsNames = other.fieldsNames;
    fieldsTypes = other.fieldsTypes;
    fieldsPrecision = other.fieldsPrecision;
    fieldsLength = other.fieldsLength;
    fieldsPosition = other.fieldsPosition;
    doubleValues = other.doubleValues;
    longValues = other.longValues;
    stringValues = other.stringValues;
    m_tablesExist = other.m_tablesExist;
}

KelUserFlatFile::~KelUserFlatFile()
{
    close();
    deleteAll();
}

// ---- Members and formats ------------------------------------------------------------------

void KelUserFlatFile::createAll()
{
    createMemberTables();
    const auto outputs = static_cast<size_t>(std::max(nbFields, 0));
    fieldsNames.assign(outputs, {});
    fieldsTypes.assign(outputs, 0);
    fieldsPrecision.assign(outputs, 0);
    fieldsLength.assign(outputs, 0);
    fieldsPosition.assign(outputs, 0);
}

void KelUserFlatFile::createMemberTables()
{
    const auto members = static_cast<size_t>(std::max(size, 0));
    columnsNames.assign(members, {});
    columnsNamesPeers.assign(members, {});
    defaultValues.assign(members, 0.0);
    columnsTypes.assign(members, 0);
    columnsPrecision.assign(members, 0);
    columnsLength.assign(members, 0);
    columnsPosition.assign(members, 0);
    perm.assign(members, -1);
    m_tablesExist = true;
}

void KelUserFlatFile::deleteAll()
{
    columnsNames.clear();
    columnsNamesPeers.clear();
    defaultValues.clear();
    columnsTypes.clear();
    columnsPrecision.clear();
    columnsLength.clear();
    columnsPosition.clear();
    perm.clear();
    fieldsNames.clear();
    fieldsTypes.clear();
    fieldsPrecision.clear();
    fieldsLength.clear();
    fieldsPosition.clear();
    m_tablesExist = false;
}

void KelUserFlatFile::sizeValueBuffers()
{
    const auto members = static_cast<size_t>(std::max(size, 0));
    doubleValues.resize(members, 0.0);
    longValues.resize(members, 0);
    stringValues.resize(members);
}

void KelUserFlatFile::clearValueBuffers()
{
    std::fill(doubleValues.begin(), doubleValues.end(), 0.0);
    std::fill(longValues.begin(), longValues.end(), 0);
    for (std::string& text : stringValues)
        text.clear();
}

void KelUserFlatFile::computePositions()
{
    int32_t position = 1;
    for (int32_t i = 0; i < size; ++i) {
        columnsPosition[i] = position;
        position += columnsLength[i] + numberOfSeparator;
    }
}

void KelUserFlatFile::setMembers(const std::string* names, const int32_t* types, const double* defaults,
                                 int32_t count)
{
    if (m_tablesExist) {
        updateMembers(names, types, defaults, count);
        return;
    }
    size = std::clamp(count, 0, MAX_COLUMNS);
    createMemberTables();
    sizeValueBuffers();
    for (int32_t i = 0; i < size; ++i) {
        perm[i] = i;
        columnsNames[i] = names[i];
        columnsNamesPeers[i].clear();
        columnsTypes[i] = types[i];
        columnsPrecision[i] = numberOfFloatDecimal;
        defaultValues[i] = defaults[i];
        columnsLength[i] = types[i] <= 1 ? numberOfStringChar : types[i] == 2 ? numberOfIntegerDigit : numberOfFloatDigit;
    }
    computePositions();
    delimiter = ',';
    tableName = "DATA";
}

void KelUserFlatFile::setMembers(const std::vector<std::string>& names, const std::vector<int32_t>& types,
                                 const std::vector<double>& defaults)
{
    const size_t count = std::min({names.size(), types.size(), defaults.size()});
    updateMembers(names.data(), types.data(), defaults.data(), static_cast<int32_t>(count));
}

void KelUserFlatFile::updateMembers(const std::string* names, const int32_t* types, const double* defaults,
                                    int32_t count)
{
    sizeValueBuffers();
    if (!m_tablesExist) {
        setMembers(names, types, defaults, count);
        return;
    }
    bool same = count == size;
    for (int32_t i = 0; same && i < size; ++i)
        same = columnsNames[i] == names[i] && columnsTypes[i] == types[i] && defaultValues[i] == defaults[i];
    if (same)
        return;
    deleteAll();
    nbFields = 0;
    setMembers(names, types, defaults, count);
}

void KelUserFlatFile::setFormat(int32_t floatDecimal, int32_t floatDigit, int32_t integerDigit, int32_t stringChar,
                                int32_t separator)
{
    if (floatDecimal != -1)
        numberOfFloatDecimal = floatDecimal;
    if (floatDigit != -1)
        numberOfFloatDigit = floatDigit;
    if (integerDigit != -1)
        numberOfIntegerDigit = integerDigit;
    if (stringChar != -1)
        numberOfStringChar = stringChar;
    if (separator != -1)
        numberOfSeparator = separator;
}

void KelUserFlatFile::getFormat(int32_t* floatDecimal, int32_t* floatDigit, int32_t* integerDigit,
                                int32_t* stringChar, int32_t* separator) const
{
    *floatDecimal = numberOfFloatDecimal;
    *floatDigit = numberOfFloatDigit;
    *integerDigit = numberOfIntegerDigit;
    *stringChar = numberOfStringChar;
    *separator = numberOfSeparator;
}

bool KelUserFlatFile::setFieldFormat(int32_t index, int32_t length, int32_t precision)
{
    if (index < 0 || index >= size)
        return false;
    columnsLength[index] = length;
    columnsPrecision[index] = precision;
    computePositions();
    return true;
}

void KelUserFlatFile::getMemberInfo(const std::string& name, int32_t* type, double* defaultValue) const
{
    for (int32_t i = 0; i < size; ++i)
        if (columnsNames[i] == name) {
            *type = columnsTypes[i];
            *defaultValue = defaultValues[i];
            return;
        }
}

void KelUserFlatFile::getColumns(std::vector<std::string>* peers, std::vector<std::string>* names) const
{
    for (int32_t i = 0; i < size; ++i) {
        peers->push_back(columnsNamesPeers[i]);
        names->push_back(columnsNames[i]);
    }
}

void KelUserFlatFile::setOutputColumns(std::vector<std::string> names, std::vector<int32_t> types,
                                       std::vector<int32_t> precisions, std::vector<int32_t> lengths,
                                       std::vector<int32_t> positions)
{
    const size_t count = std::min<size_t>(
        {names.size(), types.size(), precisions.size(), lengths.size(), positions.size(), MAX_COLUMNS});
    names.resize(count);
    types.resize(count);
    precisions.resize(count);
    lengths.resize(count);
    positions.resize(count);
    fieldsNames = std::move(names);
    fieldsTypes = std::move(types);
    fieldsPrecision = std::move(precisions);
    fieldsLength = std::move(lengths);
    fieldsPosition = std::move(positions);
    nbFields = static_cast<int32_t>(count);
}

// ---- Paths and type --------------------------------------------------------------------------

void KelUserFlatFile::setFullPath(std::string path)
{
    const size_t at = templatePathSeparator(path);
    if (at == std::string::npos) {
        filepath.clear();
        filename = std::move(path);
        return;
    }
    filepath = path.substr(0, at);
    filename = path.substr(at + 1);
}

std::string KelUserFlatFile::getFullPath() const
{
    const size_t at = templatePathSeparator(filepath);
    const std::string lastComponent = at == std::string::npos ? std::string() : filepath.substr(at + 1);
    if (lastComponent == filename)
        return filepath;
    if (templatePathSeparator(filename) != std::string::npos)
        return filename;
    return filepath + "/" + filename;
}

std::string KelUserFlatFile::getFileName() const
{
    return filename;
}

int32_t KelUserFlatFile::getFileType() const
{
    return filetype;
}

void KelUserFlatFile::setFileType(int32_t type)
{
    filetype = type;
}

void KelUserFlatFile::edit()
{
    kel::ui::MessageBoxRequest box;
    box.title = "Edit";
    box.text = "Edit exported data?";
    box.style = kel::ui::messageStyle(kel::ui::BU_YES_NO, kel::ui::IC_QUESTION, false);
    if (kel::ui::MessageBoxService::show(box) == kel::ui::ReplyYes)
        kel::shellOpen(getFullPath());
}

void KelUserFlatFile::showError(const std::string& text)
{
    kel::ui::MessageBoxRequest box;
    box.title = "Error";
    box.text = text;
    box.style = kel::ui::buttonSetStyle(kel::ui::BU_OK);
    kel::ui::MessageBoxService::show(box);
}

// ---- Opening and closing ------------------------------------------------------------------------

std::vector<std::string> KelUserFlatFile::peerNames() const
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < size; ++i) {
        const std::string& peer = columnsNamesPeers[i];
        const size_t first = peer.find_first_not_of(" \t\r\n");
        if (first != std::string::npos)
            names.push_back(peer.substr(first, peer.find_last_not_of(" \t\r\n") - first + 1));
    }
    return names;
}

std::unique_ptr<FlatFileReader> KelUserFlatFile::createReader()
{
    const std::string path = getFullPath();
    try {
        switch (filetype) {
        case 1:
            loadtype = 0;
            return std::make_unique<ColFileReader>(path, columnsPosition.data(), columnsLength.data(), size);
        case 2: {
            if (header && loadtype == 1) {
                const std::vector<std::string> names = peerNames();
                return std::make_unique<CsvFileReader>(path, delimiter, names.data(),
                                                       static_cast<int32_t>(names.size()), firstLineContainsHeader);
            }
            auto reader = std::make_unique<CsvFileReader>(path, delimiter);
            if (header && loadtype == 0 && !reader->inError())
                reader->readLine();
            return reader;
        }
        case 3:
        case 4: {
            if (loadtype == 0)
                return std::make_unique<AccessFileReader>(path, tableName);
            const std::vector<std::string> names = peerNames();
            const std::vector<const char*> pointers = templateTextPointers(names);
            return std::make_unique<AccessFileReader>(path, tableName, pointers.data(),
                                                      static_cast<int32_t>(pointers.size()));
        }
        case 5:
        case 6: {
            const std::string sheet = tableType == 0 ? tableName + "$" : tableName;
            if (loadtype == 0)
                return std::make_unique<ExcelFileReader>(path, sheet);
            const std::vector<std::string> names = peerNames();
            const std::vector<const char*> pointers = templateTextPointers(names);
            return std::make_unique<ExcelFileReader>(path, sheet, pointers.data(),
                                                     static_cast<int32_t>(pointers.size()));
        }
        default:
            return nullptr;
        }
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::unique_ptr<FlatFileWriter> KelUserFlatFile::createWriter()
{
    const std::string path = getFullPath();
    try {
        switch (filetype) {
        case 1:
            return std::make_unique<ColFileWriter>(path, fieldsPosition.data(), fieldsLength.data(),
                                                   fieldsPrecision.data(), nbFields);
        case 2: {
            auto writer = std::make_unique<CsvFileWriter>(path, fieldsPrecision.data(), delimiter, nbFields);
            if (writer->inError())
                return writer;
            for (int32_t j = 0; j < nbFields; ++j)
                if (!fieldsNames[j].empty())
                    writer->putString(fieldsNames[j].c_str());
            writer->writeLine();
            return writer;
        }
        case 3:
        case 4: {
            const std::vector<const char*> names = templateTextPointers(fieldsNames);
            return std::make_unique<AccessFileWriter>(path, tableName, names.data(), fieldsTypes.data(), nbFields);
        }
        case 5:
        case 6: {
            const std::vector<const char*> names = templateTextPointers(fieldsNames);
            return std::make_unique<ExcelFileWriter>(path, tableName, names.data(), fieldsTypes.data(), nbFields);
        }
        default:
            return nullptr;
        }
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool KelUserFlatFile::openForReading()
{
    openReader.reset();
    openReader = createReader();
    currentColumn = 0;
    if (!openReader) {
        showError("Unable to open this file.");
        FlatFileReader::errorFlag = true;
        return false;
    }
    if (openReader->inError()) {
        showError(openReader->getError());
        openReader.reset();
        return false;
    }
    return true;
}

bool KelUserFlatFile::openForWriting()
{
    openWriter.reset();
    openWriter = createWriter();
    currentColumn = 0;
    if (!openWriter) {
        showError("Unable to open this file.");
        FlatFileWriter::errorFlag = true;
        return false;
    }
    if (openWriter->inError()) {
        showError(openWriter->getError());
        openWriter.reset();
        return false;
    }
    return true;
}

bool KelUserFlatFile::close()
{
    openReader.reset();
    openWriter.reset();
    return true;
}

bool KelUserFlatFile::inError() const
{
    if (openWriter)
        return openWriter->inError();
    if (openReader)
        return openReader->inError();
    return false;
}

const char* KelUserFlatFile::getError() const
{
    if (openWriter)
        return openWriter->getError();
    if (openReader)
        return openReader->getError();
    return "";
}

// ---- Stream -----------------------------------------------------------------------------------

std::string KelUserFlatFile::getStream()
{
    return KelStream::getStream();
}

bool KelUserFlatFile::setStream(std::string text)
{
    try {
        return KelStream::setStream(std::move(text));
    } catch (const std::exception&) {
        return false;
    }
}

KelStream* KelUserFlatFile::createInstance() const
{
    return new KelUserFlatFile();
}
