#include "templates/KelFlatEditor.h"

#include "readers/CsvFileReader.h"
#include "writers/CsvFileWriter.h"

#include "kelplat/ChildProcess.h"
#include "kelplat/Paths.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

const int32_t KelFlatEditor::FIELD_TYPE_STRING = 1;
const int32_t KelFlatEditor::FIELD_TYPE_LONG = 2;
const int32_t KelFlatEditor::FIELD_TYPE_DOUBLE = 3;

namespace {

std::string trimmedEditorText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The folders that hold the desktop's program entries, most personal first.
std::vector<std::filesystem::path> desktopEntryFolders()
{
    std::vector<std::filesystem::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        folders.push_back(std::filesystem::path(dataHome) / "applications");
    else if (home && *home)
        folders.push_back(std::filesystem::path(home) / ".local" / "share" / "applications");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty())
            folders.push_back(std::filesystem::path(dir) / "applications");
    return folders;
}

// The words of an entry's command line; double quotes group words.
std::vector<std::string> splitDesktopCommand(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == '\\' && quoted && i + 1 < line.size()) {
            word += line[++i];
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::filesystem::file_time_type editedFileTime(const std::string& path)
{
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    return ec ? std::filesystem::file_time_type{} : time;
}

} // namespace

KelFlatEditor::KelFlatEditor(const std::string& name, const std::string* columnNames, const int32_t* columnTypes,
                             int32_t count)
    : m_name(name), m_columnCount(count < 0 ? 0 : count)
{
    for (int32_t i = 0; i < m_columnCount; ++i) {
        m_columnNames.push_back(columnNames[i]);
        m_columnTypes.push_back(columnTypes[i]);
    }
    m_filePath = (kel::tempFolder() / (m_name + "_" + getCurrentDate() + ".csv")).string();
    m_writer = std::make_unique<CsvFileWriter>(m_filePath, ',');
    for (const std::string& column : m_columnNames)
        putString(column.c_str());
    writeLine();
    m_currentColumn = 0;
    m_lineCount = 0;
}

KelFlatEditor::~KelFlatEditor() = default;

std::string KelFlatEditor::getCurrentDate() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return dateText(local);
}

std::string KelFlatEditor::dateText(const std::tm& local)
{
    return std::to_string(local.tm_year + 1900) + "_" + std::to_string(local.tm_mon + 1) + "_" +
           std::to_string(local.tm_mday) + "_" + std::to_string(local.tm_hour) + "_" + std::to_string(local.tm_min) +
           "_" + std::to_string(local.tm_sec);
}

void KelFlatEditor::writeLine()
{
    if (m_writer)
        m_writer->writeLine();
    ++m_lineCount;
    m_currentColumn = 0;
}

void KelFlatEditor::putDouble(double value)
{
    if (m_writer)
        m_writer->putDouble(value);
    ++m_currentColumn;
}

void KelFlatEditor::putLong(int32_t value)
{
    if (m_writer)
        m_writer->putLong(value);
    ++m_currentColumn;
}

void KelFlatEditor::putString(const char* value)
{
    if (m_writer)
        m_writer->putString(value);
    ++m_currentColumn;
}

bool KelFlatEditor::readLine()
{
    return m_reader && m_reader->readLine();
}

bool KelFlatEditor::isLong()
{
    return m_reader && m_reader->isLong();
}

int32_t KelFlatEditor::getLong(int32_t missing)
{
    return m_reader ? m_reader->getLong(missing) : missing;
}

bool KelFlatEditor::isDouble()
{
    return m_reader && m_reader->isDouble();
}

double KelFlatEditor::getDouble(double missing)
{
    return m_reader ? m_reader->getDouble(missing) : missing;
}

const char* KelFlatEditor::getString()
{
    return m_reader ? m_reader->getString() : "";
}

int32_t KelFlatEditor::countColumns()
{
    return m_reader ? m_reader->countColumns() : 0;
}

void KelFlatEditor::view()
{
    m_writer.reset();
    fileName = m_filePath;
    FlatFileWriter::view();
}

std::vector<std::string> KelFlatEditor::csvProgramCommand(const std::string& file)
{
    kel::ChildProcess query;
    if (!query.start("xdg-mime", {"query", "default", "text/csv"}))
        return {};
    query.closeInput();
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto read = query.readOutput(output, std::chrono::milliseconds(200));
        if (read == kel::ChildProcess::Read::Closed || read == kel::ChildProcess::Read::Error)
            break;
    }
    query.wait(std::chrono::seconds(5));
    const std::string entry = trimmedEditorText(output.substr(0, output.find('\n')));
    if (entry.empty() || entry.find('/') != std::string::npos)
        return {};
    for (const auto& folder : desktopEntryFolders()) {
        std::ifstream desktop(folder / entry);
        if (!desktop)
            continue;
        std::string line;
        bool inEntry = false;
        while (std::getline(desktop, line)) {
            line = trimmedEditorText(line);
            if (!line.empty() && line[0] == '[')
                inEntry = line == "[Desktop Entry]";
            if (!inEntry || line.rfind("Exec=", 0) != 0)
                continue;
            std::vector<std::string> words;
            bool placed = false;
            for (std::string word : splitDesktopCommand(line.substr(5))) {
                if (word == "%f" || word == "%F" || word == "%u" || word == "%U") {
                    words.push_back(file);
                    placed = true;
                    continue;
                }
                std::string cleaned;
                for (size_t i = 0; i < word.size(); ++i) {
                    if (word[i] == '%' && i + 1 < word.size()) {
                        if (word[i + 1] == '%')
                            cleaned += '%';
                        ++i;
                        continue;
                    }
                    cleaned += word[i];
                }
                if (!cleaned.empty())
                    words.push_back(cleaned);
            }
            if (words.empty())
                return {};
            if (!placed)
                words.push_back(file);
            return words;
        }
    }
    return {};
}

bool KelFlatEditor::edit()
{
    m_writer.reset();
    const auto before = editedFileTime(m_filePath);
    const std::vector<std::string> command = csvProgramCommand(m_filePath);
    if (!command.empty()) {
        kel::ChildProcess program;
        if (program.start(command.front(), std::vector<std::string>(command.begin() + 1, command.end()))) {
            program.closeInput();
            // Wait for the program to end, checking every half second; its output is
            // read away so that it never blocks on a full pipe.
            std::string ignored;
            while (program.running()) {
                const auto read = program.readOutput(ignored, std::chrono::milliseconds(500));
                if (read == kel::ChildProcess::Read::Closed || read == kel::ChildProcess::Read::Error)
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                program.readError(ignored, std::chrono::milliseconds(0));
                ignored.clear();
            }
            program.wait(std::chrono::seconds(1));
        }
    }
    const auto after = editedFileTime(m_filePath);
    if (after == std::filesystem::file_time_type{} || after == before)
        return false;
    m_reader = std::make_unique<CsvFileReader>(m_filePath, ',');
    m_reader->readLine();
    return true;
}
