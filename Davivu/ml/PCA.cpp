#include "ml/PCA.h"

#include "ml/StatsPca.h"

#include <memory>
#include <sstream>
#include <stdexcept>

namespace {

// The analysis that run last read, with its text: applying one model several times in a
// row reads the text once.
struct PcaRunCache {
    stats::pca analysis;
    std::string text;
    int64_t reads = 0;
    bool valid = false;
};

PcaRunCache& pcaRunCache()
{
    static PcaRunCache cache;
    return cache;
}

stats::pca readPcaModel(const std::string& model)
{
    stats::pca analysis;
    std::istringstream in(model);
    analysis.read_text(in);
    return analysis;
}

} // namespace

void PCA::setParameters(int32_t retained, double varianceThreshold)
{
    nbRetained = retained;
    variance = varianceThreshold;
}

void PCA::setRunParams(bool toPrincipal, int32_t component)
{
    runPrincipal = toPrincipal;
    runComponent = component;
}

std::string PCA::learn()
{
    stats::pca analysis;
    if (!samples.empty()) {
        const size_t n = samples.front().first.size();
        if (n < 2)
            return {};
        analysis.set_num_variables(static_cast<int32_t>(n));
        for (const auto& sample : samples)
            analysis.add_record(sample.first);
        analysis.solve();
    }
    std::ostringstream out;
    analysis.write_text(out);
    return out.str();
}

std::vector<double> PCA::getEigenValues(const std::string& model) { return readPcaModel(model).eigenvalues(); }

int32_t PCA::getRetained(const std::string& model, double varianceThreshold)
{
    return readPcaModel(model).retained_for_energy(varianceThreshold);
}

int64_t PCA::cachedReads() { return pcaRunCache().reads; }

std::vector<double> PCA::run(const std::string& model, std::vector<double>* scores)
{
    PcaRunCache& cache = pcaRunCache();
    if (!cache.valid || model != cache.text) {
        // A failed read must not leave a half-read analysis behind the remembered text.
        cache.valid = false;
        cache.analysis = readPcaModel(model);
        cache.text = model;
        cache.valid = true;
        ++cache.reads;
    }
    stats::pca& analysis = cache.analysis;
    if (nbRetained != 0)
        analysis.set_num_retained(nbRetained);
    else
        analysis.set_num_retained(analysis.retained_for_energy(variance));

    std::vector<double> out;
    out.reserve(samples.size());
    for (const auto& sample : samples) {
        if (scores)
            scores->push_back(1.0);
        const std::vector<double> projection =
            runPrincipal ? analysis.project(sample.first) : analysis.reconstruct(sample.first);
        if (runComponent < 0 || static_cast<size_t>(runComponent) >= projection.size())
            throw std::out_of_range("component " + std::to_string(runComponent) + " is not below the " +
                                    std::to_string(projection.size()) + " values of a projection");
        out.push_back(projection[runComponent]);
    }
    return out;
}
