#pragma once
// The copper_creek intervals with all four grades, split for the learner tests: features
// Mo_pct, Ag_ppm, Au_ppm; label Cu_pct >= 0.3; holes at even positions (from 0) of the
// collar file train, the others test. Reference figures come from scikit-learn, SciPy and
// numpy through data/ml/learner_reference.py.
#include "../DistributionPython.h"
#include "../sql/NumpyReference.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kel::test {

inline std::string copperCreekFile(const std::string& name)
{
    return (std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "drillholes" / "copper_creek" / name).string();
}

struct GradedInterval {
    std::string hole;
    double grades[4]; // Cu_pct, Mo_pct, Ag_ppm, Au_ppm
    bool train;
};

inline const std::vector<GradedInterval>& copperCreekIntervals()
{
    static const std::vector<GradedInterval> intervals = [] {
        std::vector<GradedInterval> out;
        const CsvCells collars = readCsvCells(copperCreekFile("collar.csv"));
        std::map<std::string, size_t> position;
        for (size_t i = 0; i < collars.rows.size(); ++i)
            position[collars.rows[i][0]] = i;
        const CsvCells assays = readCsvCells(copperCreekFile("assay.csv"));
        const size_t cols[4] = {assays.column("Cu_pct"), assays.column("Mo_pct"), assays.column("Ag_ppm"),
                                assays.column("Au_ppm")};
        for (const auto& row : assays.rows) {
            GradedInterval interval{row[0], {}, false};
            bool complete = position.count(row[0]) > 0;
            for (int k = 0; k < 4 && complete; ++k) {
                complete = !row[cols[k]].empty();
                if (complete)
                    interval.grades[k] = std::strtod(row[cols[k]].c_str(), nullptr);
            }
            if (!complete)
                continue;
            interval.train = position[row[0]] % 2 == 0;
            out.push_back(interval);
        }
        return out;
    }();
    return intervals;
}

struct HoleMeans {
    std::vector<std::string> names;
    std::vector<std::vector<double>> means;
};

// Holes with at least ten complete intervals, with their mean grades.
inline HoleMeans copperCreekHoles()
{
    std::map<std::string, std::pair<int, std::vector<double>>> sums;
    for (const auto& interval : kel::test::copperCreekIntervals()) {
        auto& entry = sums[interval.hole];
        entry.second.resize(4, 0.0);
        ++entry.first;
        for (int k = 0; k < 4; ++k)
            entry.second[k] += interval.grades[k];
    }
    HoleMeans out;
    for (auto& [name, entry] : sums) {
        if (entry.first < 10)
            continue;
        for (double& v : entry.second)
            v /= entry.first;
        out.names.push_back(name);
        out.means.push_back(entry.second);
    }
    return out;
}

// Adds the training (or test) intervals to a learner as (Mo, Ag, Au) labelled Cu >= 0.3.
template <typename Learner>
void addCopperCreek(Learner& learner, bool train)
{
    for (const auto& interval : copperCreekIntervals())
        if (interval.train == train)
            learner.addVector({interval.grades[1], interval.grades[2], interval.grades[3]},
                              interval.grades[0] >= 0.3 ? 1.0 : 0.0);
}

inline double accuracyOf(const std::vector<double>& predictions, const std::vector<double>& labels)
{
    size_t right = 0;
    for (size_t i = 0; i < predictions.size() && i < labels.size(); ++i)
        right += predictions[i] == labels[i] ? 1 : 0;
    return labels.empty() ? 0.0 : static_cast<double>(right) / static_cast<double>(labels.size());
}

inline std::string learnerReferenceScript() { return std::string(KEL_TEST_DATA_DIR) + "/ml/learner_reference.py"; }

// The reference script's output for a task; empty output fails the calling test.
inline std::string learnerReference(const std::vector<std::string>& args)
{
    std::string output, errors;
    if (!runPythonScript(learnerReferenceScript(), args, output, errors))
        return "ERROR " + errors;
    return output;
}

inline std::vector<double> numbersOf(const std::string& text)
{
    std::vector<double> out;
    std::istringstream in(text);
    double v = 0;
    while (in >> v)
        out.push_back(v);
    return out;
}

} // namespace kel::test
