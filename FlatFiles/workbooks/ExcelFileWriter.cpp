#include "workbooks/ExcelFileWriter.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::vector<std::string> excelNamesOf(const char* const* names, int32_t count)
{
    std::vector<std::string> list;
    for (int32_t i = 0; names && i < count; ++i)
        list.emplace_back(names[i] ? names[i] : "");
    return list;
}

} // namespace

ExcelFileWriter::ExcelFileWriter(std::string path, std::string sheet, const char* const* names,
                                 const int32_t* types, int32_t count)
    : ExcelFileWriter(std::move(path), std::move(sheet), excelNamesOf(names, count),
                      types && count > 0 ? std::vector<int32_t>(types, types + count) : std::vector<int32_t>())
{
}

ExcelFileWriter::ExcelFileWriter(std::string path, std::string sheet, std::vector<std::string> names,
                                 std::vector<int32_t>)
{
    if (open(path, sheet))
        writeHeader(names);
}

ExcelFileWriter::ExcelFileWriter(std::string path)
{
    open(path, std::string());
}

ExcelFileWriter::~ExcelFileWriter()
{
    line.clear();
    close();
    if (workbook) {
        // A workbook that never had a sheet is dropped with its file.
        workbook_close(workbook);
        workbook = nullptr;
        std::remove(temporaryPath.c_str());
    }
}

void ExcelFileWriter::fail(const std::string& text)
{
    errorFlag = true;
    errorText = text;
}

bool ExcelFileWriter::open(const std::string& path, const std::string& sheet)
{
    fileName = path;
    // A name of its own in the target's folder, so that the rename stays in one file system.
    std::filesystem::path target(path);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        fail("Unable to open file: \"" + path + "\"");
        return false;
    }
    // The file gets the permissions of a file made the ordinary way.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    temporaryPath = pattern;
    workbook = workbook_new(temporaryPath.c_str());
    if (!workbook) {
        std::remove(temporaryPath.c_str());
        fail("Unable to open file: \"" + path + "\"");
        return false;
    }
    if (!sheet.empty())
        worksheet = workbook_add_worksheet(workbook, sheet.c_str());
    return true;
}

lxw_format* ExcelFileWriter::getFormat(bool header)
{
    // Two formats serve every cell: the header's and the data's.
    lxw_format*& format = header ? headerFormat : cellFormat;
    if (!format) {
        format = workbook_add_format(workbook);
        format_set_font_size(format, fontSize);
        if (header)
            format_set_bold(format);
    }
    return format;
}

void ExcelFileWriter::writeHeader(const std::vector<std::string>& names)
{
    if (!worksheet)
        return;
    for (size_t i = 0; i < names.size(); ++i) {
        worksheet_write_string(worksheet, static_cast<lxw_row_t>(currentRow), static_cast<lxw_col_t>(i),
                               names[i].c_str(), getFormat(true));
        addToMaxColumnWidht(static_cast<int32_t>(i), KelValue(names[i]));
    }
    ++currentRow;
}

void ExcelFileWriter::addToMaxColumnWidht(int32_t column, const KelValue& value)
{
    int32_t width = 0;
    if (value.isString()) {
        width = static_cast<int32_t>(value.getStringValue().size());
    } else {
        double number = 0.0;
        value.getValue(&number);
        if (value.isLongLong()) {
            long long whole = 0;
            value.getValue(&whole);
            number = static_cast<double>(whole);
        }
        width = std::snprintf(nullptr, 0, "%f", number);
    }
    auto [entry, added] = columnWidths.emplace(column, width);
    if (!added && width > entry->second)
        entry->second = width;
}

void ExcelFileWriter::setColumnWidths(double factor, double extra)
{
    for (const auto& [column, width] : columnWidths)
        worksheet_set_column(worksheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                             width * factor + extra, nullptr);
}

void ExcelFileWriter::openSheet(std::string name, std::vector<std::string> names, std::vector<int32_t>)
{
    if (!workbook)
        return;
    if (worksheet)
        setColumnWidths(1.18, 0.0);
    worksheet = workbook_add_worksheet(workbook, name.c_str());
    columnWidths.clear();
    line.clear();
    currentRow = 0;
    writeHeader(names);
}

void ExcelFileWriter::writeLine()
{
    if (worksheet) {
        const auto row = static_cast<lxw_row_t>(currentRow);
        for (size_t i = 0; i < line.size(); ++i) {
            const KelValue& value = line[i];
            const auto column = static_cast<lxw_col_t>(i);
            if (value.isString()) {
                worksheet_write_string(worksheet, row, column, value.getStringValue().c_str(), getFormat(false));
            } else {
                double number = 0.0;
                value.getValue(&number);
                if (value.isLongLong()) {
                    long long whole = 0;
                    value.getValue(&whole);
                    number = static_cast<double>(whole);
                }
                worksheet_write_number(worksheet, row, column, number, getFormat(false));
            }
            addToMaxColumnWidht(static_cast<int32_t>(i), value);
        }
        ++currentRow;
    }
    line.clear();
}

void ExcelFileWriter::close()
{
    if (!workbook || !worksheet)
        return;
    setColumnWidths(1.0, 5.0);
    const lxw_error result = workbook_close(workbook);
    workbook = nullptr;
    worksheet = nullptr;
    headerFormat = nullptr;
    cellFormat = nullptr;
    std::error_code error;
    if (result == LXW_NO_ERROR)
        std::filesystem::rename(temporaryPath, fileName, error);
    if (result != LXW_NO_ERROR || error) {
        std::remove(temporaryPath.c_str());
        fail("Unable to write file: \"" + fileName + "\"");
    }
}
