#pragma once
// Grades of the copper_creek assay table (Cu %, Mo %, Au ppm), read once for the
// benchmarks; a blank is the missing value -1.
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kel::bench {

using Grades = std::array<double, 3>;

inline const std::vector<Grades>& assayGrades()
{
    static const std::vector<Grades> grades = [] {
        std::vector<Grades> rows;
        std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/drillholes/copper_creek/assay.csv");
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> cells;
            std::stringstream s(line);
            std::string cell;
            while (std::getline(s, cell, ','))
                cells.push_back(cell);
            cells.resize(7);
            auto number = [](const std::string& c) { return c.empty() ? -1.0 : std::stod(c); };
            rows.push_back({number(cells[3]), number(cells[4]), number(cells[6])});
        }
        return rows;
    }();
    return grades;
}

} // namespace kel::bench
