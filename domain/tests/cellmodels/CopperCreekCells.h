#pragma once
// The copper_creek holes as an implicit model's input: hole segments between consecutive
// trace points of every hole and the intervals of one rock code, desurveyed through
// KelDrillHoleTrace. Hole names are upper-cased as the interval kernel keeps them.
#include "cellmodels/KelImplicitInterval.h"
#include "cellmodels/KelImplicitModel.h"
#include "gisdata/KelDrillHoleTrace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kel::test {

inline std::vector<std::vector<std::string>> readCopperCreekCsv(const std::string& name)
{
    const std::filesystem::path path =
        std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "drillholes" / "copper_creek" / name;
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

struct CopperCreekInput {
    std::vector<KelImplicitInterval> segments;
    std::vector<KelImplicitInterval> intervals;
    size_t traces = 0;
    std::vector<std::string> holesWithIntervals;
};

inline std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

inline CopperCreekInput loadCopperCreek(const std::string& rockCode)
{
    struct Station {
        double depth, azimuth, dip;
    };
    std::map<std::string, std::vector<Station>> surveys;
    for (const auto& row : readCopperCreekCsv("survey.csv"))
        if (row.size() >= 4)
            surveys[row[0]].push_back(
                {std::atof(row[1].c_str()), std::atof(row[2].c_str()), std::atof(row[3].c_str())});
    struct Piece {
        double from, to;
        std::string code;
    };
    std::map<std::string, std::vector<Piece>> lithology;
    for (const auto& row : readCopperCreekCsv("lithology.csv"))
        if (row.size() >= 5)
            lithology[row[0]].push_back({std::atof(row[1].c_str()), std::atof(row[2].c_str()), row[4]});

    CopperCreekInput input;
    for (const auto& row : readCopperCreekCsv("collar.csv")) {
        if (row.size() < 4)
            continue;
        const std::string hole = row[0];
        std::vector<Station> stations = surveys[hole];
        std::sort(stations.begin(), stations.end(),
                  [](const Station& a, const Station& b) { return a.depth < b.depth; });
        double length = stations.empty() ? 0.0 : stations.back().depth;
        for (const Piece& p : lithology[hole])
            length = std::max(length, p.to);
        if (length <= 0.0)
            continue;
        // A hole surveyed below its collar starts with its first station's angles.
        if (stations.empty())
            stations.push_back({0.0, 0.0, -90.0});
        if (stations.front().depth > 0.0)
            stations.insert(stations.begin(), {0.0, stations.front().azimuth, stations.front().dip});
        KelDrillHoleTrace trace;
        trace.setDrillHole(hole, length);
        bool ok = true;
        for (size_t i = 0; i < stations.size() && ok; ++i) {
            KelDrillHoleSurvey s;
            s.setSurvey(stations[i].depth, stations[i].azimuth, stations[i].dip);
            if (i == 0)
                s.setCoordinates(std::atof(row[1].c_str()), std::atof(row[2].c_str()),
                                 std::atof(row[3].c_str()));
            if (i > 0 && stations[i].depth <= stations[i - 1].depth)
                continue;
            ok = trace.add(s);
        }
        if (!ok || trace.interpolate(10.0, false) < 2)
            continue;
        ++input.traces;
        const std::string name = upper(hole);
        const auto& points = trace.getInterpolated();
        for (size_t i = 1; i < points.size(); ++i) {
            KelImplicitInterval segment;
            segment.holeName = name;
            segment.from = points[i - 1].depth;
            segment.to = points[i].depth;
            segment.fromX = points[i - 1].x;
            segment.fromY = points[i - 1].y;
            segment.fromZ = points[i - 1].z;
            segment.toX = points[i].x;
            segment.toY = points[i].y;
            segment.toZ = points[i].z;
            input.segments.push_back(segment);
        }
        bool any = false;
        for (const Piece& p : lithology[hole]) {
            if (p.code != rockCode)
                continue;
            KelImplicitInterval interval;
            interval.holeName = name;
            interval.from = p.from;
            interval.to = p.to;
            if (!trace.findPosition(p.from, &interval.fromX, &interval.fromY, &interval.fromZ, nullptr,
                                    nullptr) ||
                !trace.findPosition(p.to, &interval.toX, &interval.toY, &interval.toZ, nullptr, nullptr))
                continue;
            input.intervals.push_back(interval);
            any = true;
        }
        if (any)
            input.holesWithIntervals.push_back(name);
    }
    return input;
}

inline void feedModel(KelImplicitModel& model, const CopperCreekInput& input)
{
    model.setIntervalSet("gd", "");
    for (const auto& segment : input.segments)
        model.addHoleSegment(segment);
    for (const auto& interval : input.intervals)
        model.addInterval(interval);
}

inline KelImplicitInterval findInterval(const CopperCreekInput& input, const std::string& hole,
                                        double from)
{
    for (const auto& interval : input.intervals)
        if (interval.holeName == hole && interval.from == from)
            return interval;
    return KelImplicitInterval();
}

} // namespace kel::test
