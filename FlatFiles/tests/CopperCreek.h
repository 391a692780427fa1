#pragma once
// The copper-creek drill-hole files of the project's test data, read plainly so that
// the tests compare what the readers and writers give with the files themselves.
#include "FlatFileTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace flatfiles::test {

// The fields of one CSV line (no quoting in these files); a trailing comma gives an
// empty last field.
inline std::vector<std::string> copperCreekFields(std::string line)
{
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::stringstream stream(line);
    std::string field;
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    if (!line.empty() && line.back() == ',')
        fields.emplace_back();
    return fields;
}

// Every line of a copper-creek CSV file (the header first) split into its fields.
inline std::vector<std::vector<std::string>> copperCreekRows(const std::string& file)
{
    std::ifstream in(projectData("drillholes/copper_creek/" + file), std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line))
        rows.push_back(copperCreekFields(line));
    return rows;
}

struct Collar {
    std::string hole;
    double x, y, z;
};

// The 545 collars.
inline std::vector<Collar> readCollars()
{
    std::vector<Collar> collars;
    const std::vector<std::vector<std::string>> rows = copperCreekRows("collar.csv");
    for (size_t i = 1; i < rows.size(); ++i)
        collars.push_back({rows[i][0], std::stod(rows[i][1]), std::stod(rows[i][2]), std::stod(rows[i][3])});
    return collars;
}

} // namespace flatfiles::test
