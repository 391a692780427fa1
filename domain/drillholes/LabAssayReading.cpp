#include "drillholes/LabAssayImport.h"

#include "constants/NumericText.h"
#include "constants/TextHelpers.h"
#include "objects/ScriptObject.h"

#include "kelui/CFileDialog.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

std::string afterLastSeparator(const std::string& path)
{
    const size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The file name without its extension of three letters and the point.
std::string certificateNameOf(const std::string& path)
{
    const std::string file = afterLastSeparator(path);
    return file.size() < 4 ? file : file.substr(0, file.size() - 4);
}

std::string replaceEvery(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

int32_t fieldWithCaption(const KelSchema& schema, const std::string& caption, int32_t firstIndex)
{
    for (int32_t i = firstIndex; i < schema.size(); ++i)
        if (schema.getCaption(i) == caption)
            return i;
    return -1;
}

void addCaptionedField(KelSchema& schema, const std::string& name, const std::string& caption)
{
    schema.addField(name, "", false, false, false, "", -1.0, 2, 6, 30, false);
    schema.setCaption(schema.size() - 1, caption);
}

// The leading number of a text as strtod reads it; false when there is none or it
// does not fit a double.
bool leadingNumber(const std::string& text, double* value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(start, &end);
    if (end == start || errno == ERANGE || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

} // namespace

LabAssayImport::LabAssayImport(KelGISDataSet* set) : dataSet(set) {}

// The files are chosen one at a time: the file window of the platform takes one.
std::string LabAssayImport::onButtonClick(std::string key, std::string)
{
    if (key != "filenames")
        return std::string();
    CFileDialog dialog(true, "", "", OFN_HIDEREADONLY, "Comma separated file (*.csv)|*.csv|");
    dialog.m_ofn.lpstrTitle = "Open Certificate Datafile";
    if (dialog.DoModal() != IDOK)
        return std::string();
    return dialog.GetPathName();
}

std::string LabAssayImport::getErrorReport() const
{
    std::string report;
    for (const std::string& error : errors)
        report += error + "\n";
    return report;
}

std::vector<std::string> LabAssayImport::splitQuotedLine(const std::string& line, char delimiter)
{
    std::vector<std::string> cells;
    size_t at = 0;
    while (true) {
        if (at < line.size() && line[at] == '"') {
            const size_t close = line.find('"', at + 1);
            if (close == std::string::npos) {
                cells.push_back(line.substr(at + 1));
                return cells;
            }
            cells.push_back(line.substr(at + 1, close - at - 1));
            // The character after the closing quote, normally the delimiter, is skipped.
            if (close + 1 >= line.size())
                return cells;
            at = close + 2;
            continue;
        }
        const size_t next = line.find(delimiter, at);
        if (next == std::string::npos) {
            cells.push_back(line.substr(at));
            return cells;
        }
        cells.push_back(line.substr(at, next - at));
        at = next + 1;
    }
}

bool LabAssayImport::getLabAssayData(const std::string& path, std::vector<KelSchema>* schemas,
                                     std::vector<Rows>* rows, int32_t nameLine, int32_t unitRow, int32_t dataStart,
                                     int32_t typeLine)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptObject box;
        box.messageBox("", "Error opening file", ScriptObject::BU_OK, ScriptObject::IC_ERROR, "");
        return false;
    }
    const std::string certificate = certificateNameOf(path);
    std::vector<std::string> names, units, types, dates;
    std::string dateText;
    Rows fileRows;
    std::string line;
    for (int32_t n = 1; std::getline(file, line); ++n) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> cells = splitQuotedLine(line, ',');
        if (n == typeLine)
            types = cells;
        if (n == nameLine) {
            names = cells;
        } else if (n == unitRow) {
            units = cells;
        } else if (n == dateRow) {
            dates = cells;
            if (dateColumn >= 0 && static_cast<size_t>(dateColumn) < dates.size())
                dateText = dates[static_cast<size_t>(dateColumn)];
        } else if (n >= dataStart) {
            if (n == dataStart) {
                KelSchema schema;
                addCaptionedField(schema, "Certificate", "Certificate");
                addCaptionedField(schema, "DateReported", "DateReported");
                for (size_t j = 0; j < names.size(); ++j) {
                    std::string caption = names[j];
                    if (j < units.size()) {
                        units[j] = replaceEvery(units[j], "%", "pct");
                        if (!units[j].empty())
                            caption += "_" + units[j];
                    }
                    caption = replaceEvery(caption, "\"", "");
                    if (j < types.size()) {
                        if (caption.empty())
                            caption = types[j];
                        caption += "_" + types[j];
                    }
                    if (fieldWithCaption(schema, caption, 0) >= 0) {
                        const std::string base = caption;
                        for (int32_t k = 1;; ++k) {
                            caption = base + "_" + std::to_string(k);
                            if (fieldWithCaption(schema, caption, 0) < 0)
                                break;
                        }
                        errors.insert("Duplicate field " + base + " found in " + afterLastSeparator(path));
                    }
                    addCaptionedField(schema, "a" + std::to_string(j), caption);
                }
                schemas->push_back(schema);
            }
            std::vector<std::string> row{certificate, dateText};
            row.insert(row.end(), cells.begin(), cells.end());
            fileRows.push_back(std::move(row));
        }
    }
    rows->push_back(std::move(fileRows));
    std::vector<std::string> certificateRow{certificate, dateText};
    certificateRow.insert(certificateRow.end(), units.begin(), units.end());
    certificateRows.push_back(Rows{certificateRow});
    return true;
}

bool LabAssayImport::isDuplicateField(const KelSchema& schema, const std::string& caption)
{
    const size_t n = caption.size();
    if (n < 2 || caption[n - 2] != '_' || (caption[n - 1] != '1' && caption[n - 1] != '2'))
        return false;
    return fieldWithCaption(schema, caption.substr(0, n - 2), 1) >= 0;
}

void LabAssayImport::manageDuplicateField(const KelSchema& schema, Rows* rows)
{
    for (std::vector<std::string>& row : *rows) {
        for (size_t k = 0; k < row.size() && static_cast<int32_t>(k) < schema.size(); ++k) {
            const std::string caption = schema.getCaption(static_cast<int32_t>(k));
            if (row[k].empty() || !isDuplicateField(schema, caption))
                continue;
            const int32_t base = fieldWithCaption(schema, caption.substr(0, caption.size() - 2), 1);
            if (base >= 0 && static_cast<size_t>(base) != k && static_cast<size_t>(base) < row.size())
                row[static_cast<size_t>(base)] = row[k];
        }
    }
}

bool LabAssayImport::writeDataToFile(const std::string& path, const std::vector<KelSchema>& schemas,
                                     const std::vector<Rows>& rows)
{
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file)
        return false;
    std::vector<std::string> captions;
    if (headerFromSchemas) {
        for (const KelSchema& schema : schemas) {
            for (int32_t i = 0; i < schema.size(); ++i) {
                const std::string caption = schema.getCaption(i);
                bool taken = false;
                for (const std::string& c : captions)
                    taken = taken || c == caption;
                if (!taken && !isDuplicateField(schema, caption))
                    captions.push_back(caption);
            }
        }
    } else {
        const KelSchema header = getSchemaFromFile(path);
        for (int32_t i = 0; i < header.size(); ++i)
            captions.push_back(header.getCaption(i));
    }
    std::string header;
    for (size_t i = 0; i < captions.size(); ++i)
        header += (i ? "," : "") + replaceEvery(captions[i], ",", " ");
    file << header << "\n";
    for (size_t f = 0; f < rows.size() && f < schemas.size(); ++f) {
        const KelSchema& schema = schemas[f];
        for (const std::vector<std::string>& row : rows[f]) {
            std::string out;
            for (size_t k = 0; k < captions.size(); ++k) {
                const int32_t index = fieldWithCaption(schema, captions[k], 0);
                std::string cell = "-1";
                if (index >= 0 && static_cast<size_t>(index) < row.size())
                    cell = replaceEvery(row[static_cast<size_t>(index)], ",", ".");
                out += (k ? "," : "") + cell;
            }
            file << out << "\n";
        }
    }
    return static_cast<bool>(file);
}

KelSchema LabAssayImport::getSchemaFromFile(const std::string& path)
{
    KelSchema schema;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line))
        return schema;
    line = trimString(line, " \t\r\n");
    int32_t i = 0;
    size_t at = 0;
    if (line.empty())
        return schema;
    while (true) {
        const size_t next = line.find(',', at);
        const std::string piece =
            trimString(line.substr(at, next == std::string::npos ? std::string::npos : next - at), " \t\r\n");
        addCaptionedField(schema, "a" + std::to_string(i++), piece);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return schema;
}

double LabAssayImport::convertValue(const std::string& cell, double missing)
{
    const std::string text = trimString(cell, " \t\r\n");
    if (text.empty())
        return missing;
    double value = 0.0;
    if (text[0] == '<')
        return leadingNumber(text.substr(1), &value) ? value * 0.5 : missing;
    if (text[0] == '>')
        return leadingNumber(text.substr(1), &value) ? value : missing;
    if (isNumeric(text) && leadingNumber(text, &value))
        return value;
    return missing;
}
