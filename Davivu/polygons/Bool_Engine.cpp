#include "polygons/Bool_Engine.h"

#include <clipper.hpp>

#include <cmath>

Bool_Engine booleng;

double Bool_Engine::scale() const
{
    return m_dgrid * static_cast<double>(m_grid);
}

bool Bool_Engine::StartPolygonAdd(GroupType group)
{
    m_adding = true;
    m_group = group;
    m_current.clear();
    return true;
}

bool Bool_Engine::AddPoint(double x, double y)
{
    if (!m_adding || !std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    const double s = scale();
    const std::pair<long long, long long> p{std::llround(x * s), std::llround(y * s)};
    if (!m_current.empty() && m_current.back() == p) {
        return true;
    }
    m_current.push_back(p);
    return true;
}

bool Bool_Engine::EndPolygonAdd()
{
    if (!m_adding) {
        return false;
    }
    m_adding = false;
    while (m_current.size() > 1 && m_current.front() == m_current.back()) {
        m_current.pop_back();
    }
    if (m_current.size() >= 3) {
        (m_group == GROUP_A ? m_groupA : m_groupB).push_back(m_current);
    }
    m_current.clear();
    return true;
}

namespace {

ClipperLib::Paths toPaths(const std::vector<std::vector<std::pair<long long, long long>>>& outlines)
{
    ClipperLib::Paths paths;
    for (const auto& outline : outlines) {
        ClipperLib::Path path;
        for (const auto& p : outline) {
            path.emplace_back(p.first, p.second);
        }
        paths.push_back(path);
    }
    return paths;
}

long long snap(ClipperLib::cInt v, long long grid)
{
    if (grid <= 1) {
        return v;
    }
    const long long half = grid / 2;
    const long long q = v >= 0 ? (v + half) / grid : -((-v + half) / grid);
    return q * grid;
}

} // namespace

void Bool_Engine::Do_Operation(BOOL_OP operation)
{
    m_result.clear();
    m_resultIndex = 0;
    m_getting = false;
    ClipperLib::ClipType type;
    switch (operation) {
    case BOOL_OR:
        type = ClipperLib::ctUnion;
        break;
    case BOOL_AND:
        type = ClipperLib::ctIntersection;
        break;
    case BOOL_A_SUB_B:
        type = ClipperLib::ctDifference;
        break;
    default:
        m_groupA.clear();
        m_groupB.clear();
        return;
    }
    ClipperLib::Paths solution;
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPaths(toPaths(m_groupA), ClipperLib::ptSubject, true);
        clipper.AddPaths(toPaths(m_groupB), ClipperLib::ptClip, true);
        clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const ClipperLib::clipperException&) {
        solution.clear();
    }
    m_groupA.clear();
    m_groupB.clear();

    for (ClipperLib::Path& path : solution) {
        for (ClipperLib::IntPoint& p : path) {
            p.X = snap(p.X, m_grid);
            p.Y = snap(p.Y, m_grid);
        }
    }
    ClipperLib::CleanPolygons(solution, m_marge * scale());
    const double s = scale();
    for (const ClipperLib::Path& path : solution) {
        if (path.size() < 3) {
            continue;
        }
        std::vector<std::pair<double, double>> outline;
        for (const ClipperLib::IntPoint& p : path) {
            outline.emplace_back(static_cast<double>(p.X) / s, static_cast<double>(p.Y) / s);
        }
        m_result.push_back(std::move(outline));
    }
}

bool Bool_Engine::StartPolygonGet()
{
    if (m_resultIndex >= m_result.size()) {
        m_result.clear();
        m_resultIndex = 0;
        return false;
    }
    m_getting = true;
    m_pointIndex = 0;
    m_pointYRead = false;
    return true;
}

bool Bool_Engine::PolygonHasMorePoints()
{
    if (!m_getting) {
        return false;
    }
    if (m_pointYRead) {
        ++m_pointIndex;
        m_pointYRead = false;
    }
    return m_pointIndex < m_result[m_resultIndex].size();
}

double Bool_Engine::GetPolygonXPoint()
{
    if (!m_getting || m_pointIndex >= m_result[m_resultIndex].size()) {
        return 0.0;
    }
    m_pointYRead = true;
    return m_result[m_resultIndex][m_pointIndex].first;
}

double Bool_Engine::GetPolygonYPoint()
{
    if (!m_getting || m_pointIndex >= m_result[m_resultIndex].size()) {
        return 0.0;
    }
    m_pointYRead = true;
    return m_result[m_resultIndex][m_pointIndex].second;
}

void Bool_Engine::EndPolygonGet()
{
    if (m_getting) {
        m_getting = false;
        ++m_resultIndex;
    }
}
