#include "ml/Mahalanobis.h"

#include "ml/StatsPca.h"
#include "ml/detail/MersenneTwister.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace {

constexpr double kUnknownDomainDistance = 1e60;

struct MahalanobisDomains {
    std::unique_ptr<stats::pca> analysis = std::make_unique<stats::pca>();
    int32_t nbVariables = 0;
    double spatialMean = 0.0;
    double spatialStd = 1.0;
    double distanceMean = 0.0;
    double distanceStd = 1.0;
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> domains;
    std::vector<std::string> names;
    std::string reference;
    double dimWeight = 0.0;
    std::vector<double> lambda;
    kel::ml::MersenneTwister random{Mahalanobis::kCalibrationSeed};

    void addDomain(const std::string& name, std::vector<double> coordinates, std::vector<double> values)
    {
        nbVariables = static_cast<int32_t>(values.size());
        domains[name] = {std::move(coordinates), std::move(values)};
        names.push_back(name);
    }

    double valueDistance(const std::vector<double>& a, const std::vector<double>& b) const
    {
        const std::vector<double> sa = analysis->project(a);
        const std::vector<double> sb = b.empty() ? std::vector<double>(sa.size(), 0.0) : analysis->project(b);
        double sum = 0.0, weights = 0.0;
        for (size_t i = 0; i < sa.size() && i < lambda.size(); ++i) {
            const double d = sa[i] - sb[i];
            sum += lambda[i] * d * d;
            weights += lambda[i];
        }
        return std::sqrt(sum / weights);
    }

    double spatialDistance(const std::string& a, const std::string& b) const
    {
        const auto& ca = domains.at(a).first;
        const auto& cb = domains.at(b).first;
        double sum = 0.0;
        for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
            sum += (ca[i] - cb[i]) * (ca[i] - cb[i]);
        return std::sqrt(sum);
    }

    double distanceBetween(const std::string& a, const std::string& b) const
    {
        const auto ia = domains.find(a);
        const auto ib = domains.find(b);
        if (ia == domains.end() || ib == domains.end())
            return kUnknownDomainDistance;
        const double g = valueDistance(ia->second.second, ib->second.second);
        double spatial = 0.0;
        if (!ia->second.first.empty())
            spatial = (spatialDistance(a, b) - spatialMean) / spatialStd + spatialMean;
        return ((g - distanceMean) / distanceStd + distanceMean + dimWeight * spatial) / (dimWeight + 1.0);
    }

    double distanceToReference(const std::string& a) const
    {
        const auto ia = domains.find(a);
        if (ia == domains.end())
            return kUnknownDomainDistance;
        if (!reference.empty()) {
            const auto ir = domains.find(reference);
            if (ir == domains.end())
                return kUnknownDomainDistance;
            return valueDistance(ia->second.second, ir->second.second);
        }
        return valueDistance(ia->second.second, {});
    }

    // Mean and spread over as many random pairs as there are domains; a zero (or
    // undefined) spread counts as 1 so that the standardisations stay finite.
    template <typename Measure>
    std::pair<double, double> calibrate(Measure measure)
    {
        const size_t count = domains.size();
        double sum = 0.0, squares = 0.0;
        for (size_t k = 0; k < count; ++k) {
            const uint32_t b = random();
            const uint32_t a = random();
            const std::string& name1 = names[b % count];
            const std::string& name2 = reference.empty() ? names[a % count] : reference;
            const double d = measure(name1, name2);
            sum += d;
            squares += d * d;
        }
        const double mean = sum / static_cast<double>(count);
        double spread = std::sqrt(squares / static_cast<double>(count) - mean * mean);
        if (!(spread > 0.0) || !std::isfinite(spread))
            spread = 1.0;
        return {mean, spread};
    }

    void prepare()
    {
        analysis->set_num_variables(nbVariables);
        for (const auto& [name, domain] : domains)
            analysis->add_record(domain.second);
        analysis->solve();
        lambda = analysis->eigenvalues();
        std::tie(spatialMean, spatialStd) =
            calibrate([this](const std::string& a, const std::string& b) { return spatialDistance(a, b); });
        distanceMean = 0.0;
        distanceStd = 1.0;
        std::tie(distanceMean, distanceStd) =
            calibrate([this](const std::string& a, const std::string& b) { return distanceBetween(a, b); });
    }
};

} // namespace

void Mahalanobis::setParameters(int32_t domainCount, int32_t coordinateCount, double spatialWeight)
{
    nbDomains = domainCount;
    dimension = coordinateCount;
    dimWeight = spatialWeight;
}

void Mahalanobis::sortDomain(void* workspace, const std::string& seed, const std::set<std::string>& remaining,
                             std::set<std::string>* group, int32_t count)
{
    auto& w = *static_cast<MahalanobisDomains*>(workspace);
    const std::string& from = w.reference.empty() ? seed : w.reference;
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& name : remaining)
        ranked.emplace_back(w.distanceBetween(from, name), name);
    std::sort(ranked.begin(), ranked.end());
    for (const auto& entry : ranked) {
        group->insert(entry.second);
        if (static_cast<int32_t>(group->size()) == count)
            break;
    }
}

int32_t Mahalanobis::createDomains(void* workspace, const std::vector<std::string>& names,
                                   std::vector<std::set<std::string>>* groups)
{
    groups->clear();
    std::set<std::string> remaining(names.begin(), names.end());
    const int32_t groupSize = nbDomains > 0 ? static_cast<int32_t>(names.size()) / nbDomains : 0;
    for (int32_t k = 0; k < nbDomains && !remaining.empty(); ++k) {
        std::set<std::string> group;
        sortDomain(workspace, *remaining.begin(), remaining, &group, groupSize);
        for (const auto& name : group)
            remaining.erase(name);
        groups->push_back(std::move(group));
    }
    return static_cast<int32_t>(groups->size());
}

void Mahalanobis::createDistance(void* workspace, const std::vector<std::string>& names, std::vector<double>* distances)
{
    auto& w = *static_cast<MahalanobisDomains*>(workspace);
    distances->clear();
    for (const auto& name : names)
        distances->push_back(w.distanceToReference(name));
}

std::vector<double> Mahalanobis::run(const std::string&, std::vector<double>* scores)
{
    MahalanobisDomains w;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (dimension < 0 || dimension > 3)
            continue;
        const std::string name = i < sampleNames.size() ? sampleNames[i] : std::string();
        const auto& values = samples[i].first;
        if (samples[i].second == 1.0)
            w.reference = name;
        const size_t coordinates = std::min(values.size(), static_cast<size_t>(dimension));
        w.addDomain(name, std::vector<double>(values.begin(), values.begin() + coordinates),
                    std::vector<double>(values.begin() + coordinates, values.end()));
    }
    w.dimWeight = dimWeight;
    w.prepare();

    std::vector<double> out;
    if (nbDomains > 0) {
        std::vector<std::set<std::string>> groups;
        createDomains(&w, sampleNames, &groups);
        for (const auto& name : sampleNames) {
            double number = -1.0;
            for (size_t g = 0; g < groups.size(); ++g)
                if (groups[g].count(name)) {
                    number = static_cast<double>(g + 1);
                    break;
                }
            out.push_back(number);
            if (scores)
                scores->push_back(number < 0 ? -1.0 : 1.0);
        }
        return out;
    }
    createDistance(&w, sampleNames, &out);
    if (scores)
        scores->insert(scores->end(), out.size(), 1.0);
    return out;
}
