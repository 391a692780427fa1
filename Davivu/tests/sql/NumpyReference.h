#pragma once
// The copper_creek assay table, and numpy's figures for it, so that our statistics are
// held against a library nobody here wrote.
#include "DistributionPython.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kel::test {

inline std::string assayCsvPath()
{
    return (std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "drillholes" / "copper_creek" / "assay.csv")
        .string();
}

// A CSV file as text cells: the header, then every row (a blank cell is empty).
struct CsvCells {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    size_t column(const std::string& name) const
    {
        for (size_t c = 0; c < header.size(); ++c)
            if (header[c] == name)
                return c;
        return header.size();
    }
};

// Reads a comma-separated file without quoted cells; a byte-order mark and CR LF ends
// are accepted.
inline CsvCells readCsvCells(const std::string& path)
{
    CsvCells csv;
    std::ifstream in(path);
    std::string line;
    auto cells = [](std::string text) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == ',')
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    };
    if (!std::getline(in, line))
        return csv;
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    csv.header = cells(line);
    while (std::getline(in, line)) {
        csv.rows.push_back(cells(line));
        csv.rows.back().resize(csv.header.size());
    }
    return csv;
}

// The output of tests/data/sql/numpy_reference.py for the arguments; false with the
// reason in errors when the script cannot run or fails.
inline bool runNumpyReference(const std::vector<std::string>& args, std::string& output, std::string& errors)
{
    return runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/sql/numpy_reference.py", args, output, errors);
}

} // namespace kel::test
