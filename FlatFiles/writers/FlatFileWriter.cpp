#include "writers/FlatFileWriter.h"

#include "kelplat/Shell.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <filesystem>
#include <fstream>

std::string FlatFileWriter::templatePath;

void FlatFileWriter::putDouble(double value)
{
    line.emplace_back(value);
}

void FlatFileWriter::putLong(int32_t value)
{
    line.emplace_back(value);
}

void FlatFileWriter::putString(const char* value)
{
    line.emplace_back(value ? value : "");
}

void FlatFileWriter::openSheet(std::string)
{
}

void FlatFileWriter::setTemplatePath(std::string folder)
{
    templatePath = std::move(folder);
}

std::string FlatFileWriter::getTemplatePath()
{
    return templatePath;
}

bool FlatFileWriter::create(std::string path, bool overwrite)
{
    if (!overwrite && std::ifstream(path, std::ios::binary).is_open())
        return true;

    // The extension starts at the last point of the file name, so that a point in a
    // folder name is not taken for it.
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        errorText = "No file extension.";
        errorFlag = true;
        return false;
    }
    if (templatePath.empty()) {
        errorText = "Unable to open template folder.";
        errorFlag = true;
        return false;
    }
    const std::filesystem::path source =
        std::filesystem::path(templatePath) / ("template" + name.substr(dot));
    if (!copy(source.string(), path)) {
        errorText = "Unable to make template copy.";
        errorFlag = true;
        return false;
    }
    return true;
}

bool FlatFileWriter::copy(const std::string& source, const std::string& target)
{
    // The target is only opened (and emptied) once the source is known to be readable.
    std::ifstream in(source, std::ios::binary);
    if (!in.is_open())
        return false;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return false;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        out.write(buffer, in.gcount());
    out.flush();
    return !in.bad() && !out.fail();
}

void FlatFileWriter::view()
{
    const int result = kel::shellOpen(fileName);
    if (result > 32)
        return;
    kel::ui::MessageBoxRequest box;
    box.text = result == 31 ? "No viewer found!" : "Temp file could not be opened!";
    box.style = kel::ui::buttonSetStyle(kel::ui::BU_OK);
    kel::ui::MessageBoxService::show(box);
}
