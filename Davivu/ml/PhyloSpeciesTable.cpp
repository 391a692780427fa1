#include "ml/PhyloSpeciesTable.h"

#include <cctype>
#include <cmath>

void PhyloSpeciesTable::addSample(const std::string& label, const std::vector<double>& row)
{
    statsReady = false;
    std::string lower = label;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto known = codeOfName.find(lower);
    std::string code;
    if (known != codeOfName.end()) {
        code = known->second;
    } else {
        code = "[" + std::to_string(codes.size() + 1) + "]";
        nameOfCode[code] = lower;
        codeOfName[lower] = code;
    }
    codes.insert(code);
    samples[code].push_back(row);
}

void PhyloSpeciesTable::addSample(const std::string& label, int count, const std::vector<double>& row)
{
    if (count < 0 || count > 3)
        return;
    if (count > 0)
        coordinateCount = count;
    addSample(label, row);
}

void PhyloSpeciesTable::setColumnWeights(const std::vector<double>& list)
{
    weights = list;
    double sum = 0.0;
    for (double w : weights)
        sum += w;
    for (double& w : weights)
        w /= sum;
}

void PhyloSpeciesTable::columnRanges()
{
    columnMin.clear();
    columnMax.clear();
    for (const auto& [code, rows] : samples)
        for (const auto& row : rows)
            for (size_t j = 0; j < row.size(); ++j) {
                if (j >= columnMin.size()) {
                    columnMin.push_back(row[j]);
                    columnMax.push_back(row[j]);
                    continue;
                }
                if (row[j] < columnMin[j])
                    columnMin[j] = row[j];
                if (row[j] > columnMax[j])
                    columnMax[j] = row[j];
            }
}

double PhyloSpeciesTable::coordinateDistance(const std::vector<double>& a, const std::vector<double>& b) const
{
    auto at = [](const std::vector<double>& v, size_t i) { return i < v.size() ? v[i] : 0.0; };
    const double dx = at(a, 0) - at(b, 0);
    if (coordinateCount == 1)
        return std::fabs(dx);
    const double dy = at(a, 1) - at(b, 1);
    if (coordinateCount == 2)
        return std::sqrt(dy * dy + dx * dx);
    const double dz = at(a, 2) - at(b, 2);
    return std::sqrt(dy * dy + dx * dx + dz * dz);
}

void PhyloSpeciesTable::spatialRange()
{
    minSpatial = 999999.0;
    maxSpatial = -1.0;
    if (coordinateCount == 0)
        return;
    for (const auto& [ca, ra] : samples)
        for (const auto& [cb, rb] : samples) {
            const double d = coordinateDistance(ra.front(), rb.front());
            if (d > 0) {
                if (d < minSpatial)
                    minSpatial = d;
                if (d > maxSpatial)
                    maxSpatial = d;
            }
        }
}

void PhyloSpeciesTable::speciesStatistics()
{
    spatialRange();
    means.clear();
    stdDevs.clear();
    for (const auto& [code, original] : samples) {
        std::vector<std::vector<double>> rows = original;
        for (auto& row : rows)
            for (size_t j = static_cast<size_t>(coordinateCount); j < row.size() && j < columnMin.size(); ++j)
                row[j] = columnMax[j] == columnMin[j] ? 0.0 : (row[j] - columnMin[j]) / (columnMax[j] - columnMin[j]);
        const double m = static_cast<double>(rows.size());
        const size_t width = rows.front().size();
        std::vector<double> mean(width, 0.0), sd(width, 0.0);
        for (size_t k = 0; k < width; ++k) {
            double sum = 0.0, squares = 0.0;
            for (const auto& row : rows) {
                const double v = k < row.size() ? row[k] : 0.0;
                sum += v;
                squares += v * v;
            }
            mean[k] = sum / m;
            sd[k] = std::sqrt(squares / m - mean[k] * mean[k]);
            if (std::isnan(mean[k]))
                mean[k] = 0.0;
            if (std::isnan(sd[k]))
                sd[k] = 0.0;
        }
        means[code] = mean;
        stdDevs[code] = sd;
    }
}

double PhyloSpeciesTable::speciesDistance(const std::string& first, const std::string& second)
{
    auto codeFor = [this](const std::string& s) {
        const auto known = codeOfName.find(s);
        return known != codeOfName.end() ? known->second : s;
    };
    const std::string a = codeFor(first), b = codeFor(second);
    if (!statsReady) {
        columnRanges();
        speciesStatistics();
        statsReady = true;
    }
    const auto& meanA = means.at(a);
    const auto& meanB = means.at(b);
    const auto& sdA = stdDevs.at(a);
    const auto& sdB = stdDevs.at(b);
    std::vector<double> f(sdA.size());
    for (size_t k = 0; k < sdA.size(); ++k)
        f[k] = 2.0 - (sdA[k] + (k < sdB.size() ? sdB[k] : 0.0));
    auto weight = [this](size_t i) { return i < weights.size() ? weights[i] : 0.0; };
    double h = 0.0, s = 0.0;
    const size_t c = static_cast<size_t>(coordinateCount);
    size_t l = 0;
    if (c > 0 && !meanA.empty()) {
        const double d = coordinateDistance(meanA, meanB);
        // Without a positive distance between species the spatial term is 0 for every
        // pair rather than a constant near 1.
        const double t = maxSpatial > minSpatial ? (d - minSpatial) / (maxSpatial - minSpatial) : 0.0;
        h += f[0] * t * weight(0);
        s += weight(0) * f[0];
        l = c;
    }
    for (; l < meanA.size(); ++l) {
        const double mb = l < meanB.size() ? meanB[l] : 0.0;
        double g = std::fabs(meanA[l] - mb) * f[l];
        double e = f[l];
        if (c > 0) {
            g *= weight(l - c + 1);
            e *= weight(l - c + 1);
        }
        h += g;
        s += e;
    }
    return h / s;
}

void PhyloSpeciesTable::computeDistances()
{
    columnRanges();
    speciesStatistics();
    statsReady = true;
    const std::vector<std::string> ordered(codes.begin(), codes.end());
    const size_t n = ordered.size();
    std::vector<std::vector<double>> rows(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            rows[i][j] = speciesDistance(ordered[i], ordered[j]);
    for (size_t i = 0; i < n; ++i)
        for (size_t k = 0; k < n; ++k)
            if (k > i)
                rows[k][i] = rows[i][k];
    distances.clear();
    for (size_t i = 0; i < n; ++i)
        distances[ordered[i]] = rows[i];
}

std::string PhyloSpeciesTable::renameCodes(const std::string& text) const
{
    std::string out = text;
    for (const auto& [code, label] : nameOfCode)
        replaceAll(out, code, label);
    return out;
}

void PhyloSpeciesTable::replaceAll(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return;
    size_t at = text.find(search);
    while (at != std::string::npos) {
        text.erase(at, search.size());
        text.insert(at, replacement);
        at = text.find(search, at + replacement.size());
    }
}
