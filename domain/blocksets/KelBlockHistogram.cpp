#include "blocksets/KelBlockHistogram.h"

#include "exchange/Graphic.h"
#include "kelplat/CrtRand.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <locale>
#include <set>
#include <sstream>

namespace {

// Two decimals, none for a whole number.
std::string histogramNumber(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    if (std::isfinite(value) && value == std::floor(value))
        out.precision(0);
    else
        out.precision(2);
    out << std::fixed << value;
    return out.str();
}

} // namespace

KelStream* KelBlockHistogram::createInstance() const
{
    return new KelBlockHistogram();
}

void KelBlockHistogram::clear()
{
    m_bootstrapped = false;
    m_minMean.clear();
    m_maxMean.clear();
    m_avgMean.clear();
    m_avgVariance.clear();
    m_minVariance.clear();
    m_maxVariance.clear();
    m_cumul.clear();
    m_inverse.clear();
    m_histogram.clear();
    m_normCumul.clear();
    m_normInverse.clear();
}

void KelBlockHistogram::addPair(double value, double weight)
{
    m_histogram[value] += weight;
}

double KelBlockHistogram::getOriginalSigma() const
{
    return std::sqrt(m_originalVariance);
}

double KelBlockHistogram::getNormalizedSigma() const
{
    return std::sqrt(m_normalizedVariance);
}

void KelBlockHistogram::computeStats(const Curve& histogram, double* mean, double* variance, double* sumVW,
                                     double* sumV2W, double* sumW)
{
    double w = 0.0, vw = 0.0, v2w = 0.0;
    for (const auto& [v, weight] : histogram) {
        w += weight;
        vw += v * weight;
        v2w += v * v * weight;
    }
    const double m = vw / w;
    if (mean)
        *mean = m;
    if (variance)
        *variance = v2w / w - m * m;
    if (sumVW)
        *sumVW = vw;
    if (sumV2W)
        *sumV2W = v2w;
    if (sumW)
        *sumW = w;
}

void KelBlockHistogram::addTails(Curve* curve)
{
    if (curve->empty() || curve->begin()->second == 0.0)
        return;
    // A point (0, 0) behind negative values would make the curve fall.
    if (curve->begin()->first < 0.0)
        return;
    (*curve)[0.0] = 0.0;
}

KelBlockHistogram::Curve KelBlockHistogram::createCumulProb(const Curve& histogram)
{
    Curve curve;
    double sum = 0.0;
    for (const auto& [v, w] : histogram) {
        sum += w;
        if (sum != 0.0)
            curve[v] = sum;
        if (sum == 1.0)
            break;
    }
    addTails(&curve);
    return curve;
}

KelBlockHistogram::Curve KelBlockHistogram::inverseOf(const Curve& curve)
{
    Curve inverse;
    for (const auto& [v, p] : curve)
        inverse[p] = v;
    return inverse;
}

KelBlockHistogram::Curve KelBlockHistogram::compressHistogram(const Curve& histogram, int32_t target)
{
    const size_t n = histogram.size();
    const size_t group = target > 0 ? n / static_cast<size_t>(target) : 0;
    if (group <= 2)
        return histogram;
    Curve out;
    auto it = histogram.begin();
    size_t left = n;
    while (left >= group) {
        double w = 0.0, vw = 0.0;
        for (size_t i = 0; i < group; ++i, ++it) {
            w += it->second;
            vw += it->first * it->second;
        }
        out[vw / w] += w;
        left -= group;
    }
    for (; it != histogram.end(); ++it)
        out[it->first] += it->second;
    return out;
}

void KelBlockHistogram::finalizeKriging()
{
    if (m_histogram.size() < 2)
        return;
    m_histogram = compressHistogram(m_histogram, 100);
    m_cumul = createCumulProb(m_histogram);
    m_inverse = inverseOf(m_cumul);
    computeNormalCurve();
    normalizeAffine();
}

void KelBlockHistogram::computeNormalCurve()
{
    m_varianceGap = m_tvcb - m_tvcp;
    m_cf = std::sqrt(m_varianceGap / m_tvcp);
    // A block variance below the panel variance or a panel variance of 0 gives no
    // usable factor: the curve is then left as it is.
    if (m_panelSize < 30 || !std::isfinite(m_cf))
        m_cf = 1.0;
    double num = 0.0, den = 0.0;
    auto previous = m_cumul.end();
    for (auto it = m_cumul.begin(); it != m_cumul.end(); ++it) {
        if (previous != m_cumul.end()) {
            const double dp = it->second - previous->second;
            num += (it->first + (it->first - previous->first) * 0.5) * dp;
            den += dp;
        }
        previous = it;
    }
    m_normalizedMu = num / den;
}

void KelBlockHistogram::normalizeAffine()
{
    m_normCumul.clear();
    m_normInverse.clear();
    double sum = 0.0, sum2 = 0.0, total = 0.0, previousP = 0.0;
    for (const auto& [x, p] : m_cumul) {
        const double moved = (x - m_normalizedMu) * m_cf + m_normalizedMu;
        m_normCumul[moved] = p;
        m_normInverse[p] = moved;
        const double dp = p - previousP;
        previousP = p;
        sum += moved * dp;
        sum2 += moved * moved * dp;
        total += dp;
    }
    // The variance of the corrected curve, each point weighted by its probability step.
    const double mean = sum / total;
    m_normalizedVariance = sum2 / total - mean * mean;
}

void KelBlockHistogram::setPanelsFactor(double variance)
{
    m_empiricalPanelVariance = variance;
    double a = std::sqrt(variance);
    const double r = m_tvcp != 0.0 ? variance / m_tvcp : variance;
    double b = std::sqrt(r);
    if (m_panelSize < 30)
        a = b = 1.0;
    m_cf = a != 0.0 ? b / a : 1.0;
    if (!std::isfinite(m_cf))
        m_cf = 1.0;
}

KelBlockHistogram::Curve KelBlockHistogram::modifyVariance(Curve& histogram, double target)
{
    const size_t n = histogram.size();
    if (n <= 4)
        return histogram;
    std::vector<double> v, w;
    v.reserve(n);
    w.reserve(n);
    for (const auto& [value, weight] : histogram) {
        v.push_back(value);
        w.push_back(weight);
    }
    double mean = 0.0, variance = 0.0, s2 = 0.0, total = 0.0;
    computeStats(histogram, &mean, &variance, nullptr, &s2, &total);
    const double q = (total / static_cast<double>(n)) / 100.0;
    const bool upward = target > variance;
    kel::crt::srand(static_cast<unsigned int>(std::time(nullptr)));
    double g = variance;
    const int nn = static_cast<int>(n);
    for (int64_t draws = 0; ((upward && g < target) || (!upward && g > target)) && draws < MAX_SPRINKLING_DRAWS;
         ++draws) {
        const int h = kel::crt::rand() % nn;
        const int l = kel::crt::rand() % nn;
        const int k = kel::crt::rand() % nn;
        if (h == l || h == k || l == k || w[h] < q || v[l] == 0.0 || v[l] == v[k])
            continue;
        const double dk = (v[l] - v[h]) * q / (v[l] - v[k]);
        const double dl = (v[h] * q - dk * v[k]) / v[l];
        const double wh = w[h] - q, wl = w[l] + dl, wk = w[k] + dk;
        if (wl < 0.0 || wk < 0.0)
            continue;
        const double s2New = s2 - (v[h] * v[h] * w[h] + v[l] * v[l] * w[l] + v[k] * v[k] * w[k]) +
                             (v[h] * v[h] * wh + v[l] * v[l] * wl + v[k] * v[k] * wk);
        if ((upward && s2New < s2) || (!upward && s2New > s2))
            continue;
        w[h] = wh;
        w[l] = wl;
        w[k] = wk;
        s2 = s2New;
        g = s2 / total - mean * mean;
    }
    histogram.clear();
    for (size_t i = 0; i < n; ++i)
        histogram[v[i]] = w[i];
    return histogram;
}

KelBlockHistogram::Curve KelBlockHistogram::normalizeSprinkling(double factor, Curve& histogram)
{
    double variance = 0.0;
    computeStats(histogram, nullptr, &variance);
    const double s = std::sqrt(variance) * factor;
    return modifyVariance(histogram, s * s);
}

void KelBlockHistogram::normalizeSprinkling()
{
    m_normCumul.clear();
    m_normInverse.clear();
    const Curve sprinkled = normalizeSprinkling(m_cf, m_histogram);
    m_normCumul = createCumulProb(sprinkled);
    m_normInverse = inverseOf(m_normCumul);
    computeStats(sprinkled, &m_normalizedMu, &m_normalizedVariance);
}

double KelBlockHistogram::getValue(const Curve& inverse, double p)
{
    if (!(p >= 0.0 && p <= 1.0) || inverse.size() <= 2)
        return -999.0;
    auto it = inverse.lower_bound(p);
    if (it == inverse.end())
        it = std::prev(inverse.end());
    return it->second < 0.0 ? 0.0 : it->second;
}

double KelBlockHistogram::getFreq(const Curve& curve, double x)
{
    if (curve.empty())
        return 0.0;
    if (std::isnan(x) || x < curve.begin()->first)
        return 0.0;
    if (x > std::prev(curve.end())->first)
        return 1.0;
    const auto above = curve.lower_bound(x);
    if (above->first == x)
        return above->second;
    const auto below = std::prev(above);
    return below->second + (above->second - below->second) * (x - below->first) / (above->first - below->first);
}

double KelBlockHistogram::getValue(double p, bool normalized) const
{
    return getValue(normalized ? m_normInverse : m_inverse, p);
}

double KelBlockHistogram::getFreq(double x, bool normalized) const
{
    return getFreq(normalized ? m_normCumul : m_cumul, x);
}

bool KelBlockHistogram::getLimits(const Curve& map, double* min, double* max)
{
    if (map.empty())
        return false;
    *min = map.begin()->first;
    *max = std::prev(map.end())->first;
    return true;
}

void KelBlockHistogram::bootstrap(const Curve& histogram, double fraction, int32_t iterations, double* avgMean,
                                  double* avgVariance, double* minMean, double* maxMean, double* minVariance,
                                  double* maxVariance)
{
    const size_t n = histogram.size();
    const size_t m = static_cast<size_t>(std::llround(static_cast<double>(n) * fraction));
    std::vector<double> v, w;
    for (const auto& [value, weight] : histogram) {
        v.push_back(value);
        w.push_back(weight);
    }
    double sumMu = 0.0, sumVar = 0.0;
    *minMean = 1e60;
    *maxMean = 0.0;
    *minVariance = 1e60;
    *maxVariance = 0.0;
    for (int32_t it = 0; it < iterations; ++it) {
        std::set<size_t> drawn;
        while (drawn.size() < m && n > 0)
            drawn.insert(static_cast<size_t>(kel::crt::rand()) % n);
        double sw = 0.0, svw = 0.0, sv2w = 0.0;
        for (size_t i = 0; i < n; ++i) {
            if (drawn.count(i))
                continue;
            sw += w[i];
            svw += v[i] * w[i];
            sv2w += v[i] * v[i] * w[i];
        }
        const double mu = svw / sw;
        const double var = sv2w / sw - mu * mu;
        sumMu += mu;
        sumVar += var;
        if (mu < *minMean)
            *minMean = mu;
        if (mu > *maxMean)
            *maxMean = mu;
        if (var < *minVariance)
            *minVariance = var;
        if (var > *maxVariance)
            *maxVariance = var;
    }
    *avgMean = sumMu / iterations;
    *avgVariance = sumVar / iterations;
}

void KelBlockHistogram::bootstrap()
{
    if (m_bootstrapped)
        return;
    m_minMean.clear();
    m_maxMean.clear();
    m_avgMean.clear();
    m_avgVariance.clear();
    m_minVariance.clear();
    m_maxVariance.clear();
    std::vector<double> fractions{0.05};
    for (double f = 0.1; f <= 0.9; f += 0.1)
        fractions.push_back(f);
    fractions.push_back(0.95);
    for (double f : fractions) {
        double avgMean = 0, avgVariance = 0, minMean = 0, maxMean = 0, minVariance = 0, maxVariance = 0;
        bootstrap(m_histogram, f, 1000, &avgMean, &avgVariance, &minMean, &maxMean, &minVariance, &maxVariance);
        m_minMean.push_back(minMean);
        m_maxMean.push_back(maxMean);
        m_avgMean.push_back(avgMean);
        m_avgVariance.push_back(avgVariance);
        m_minVariance.push_back(minVariance);
        m_maxVariance.push_back(maxVariance);
    }
    m_bootstrapped = true;
}

namespace {

const char* const kBootstrapLabels[11] = {"5%", "10%", "20%", "30%", "40%", "50%",
                                          "60%", "70%", "80%", "90%", "95%"};

} // namespace

void KelBlockHistogram::getBootstrapedMean(int32_t index, double* min, double* avg, double* max, std::string* label)
{
    bootstrap();
    if (index < 0 || index >= static_cast<int32_t>(m_avgMean.size()))
        return;
    const size_t i = static_cast<size_t>(index);
    if (min)
        *min = m_minMean[i];
    if (avg)
        *avg = m_avgMean[i];
    if (max)
        *max = m_maxMean[i];
    if (label)
        *label = kBootstrapLabels[i];
}

void KelBlockHistogram::getBootstrapedStdDev(int32_t index, double* min, double* avg, double* max,
                                             std::string* label)
{
    bootstrap();
    if (index < 0 || index >= static_cast<int32_t>(m_avgVariance.size()))
        return;
    const size_t i = static_cast<size_t>(index);
    if (min)
        *min = std::sqrt(m_minVariance[i]);
    if (avg)
        *avg = std::sqrt(m_avgVariance[i]);
    if (max)
        *max = std::sqrt(m_maxVariance[i]);
    if (label)
        *label = kBootstrapLabels[i];
}

double KelBlockHistogram::moveBlocks(std::vector<Block>& blocks, double missing, double* mean, double* variance,
                                     std::vector<Block>* ordered, Curve* histogram)
{
    std::sort(blocks.begin(), blocks.end());
    std::vector<Block> valid, absent;
    for (const Block& b : blocks)
        (b.value == missing ? absent : valid).push_back(b);
    const double c = static_cast<double>(valid.size());
    if (histogram) {
        histogram->clear();
        for (const Block& b : valid)
            (*histogram)[b.value] += 1.0 / c;
    }
    ordered->clear();
    const size_t half = valid.size() / 2;
    ordered->insert(ordered->end(), valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(half));
    ordered->insert(ordered->end(), absent.begin(), absent.end());
    ordered->insert(ordered->end(), valid.begin() + static_cast<std::ptrdiff_t>(half), valid.end());
    double s = 0.0, s2 = 0.0;
    for (const Block& b : valid) {
        s += b.value;
        s2 += b.value * b.value;
    }
    *mean = s / c;
    *variance = s2 / c - *mean * *mean;
    return 1.0 / static_cast<double>(blocks.size());
}

std::vector<KelBlockHistogram::Block> KelBlockHistogram::moveBlocks(const std::vector<Block>& ordered, double missing,
                                                                    double step, double factor, Curve histogram,
                                                                    Curve* normCumul, Curve* normInverse,
                                                                    double* mean, double* variance, double* newMean,
                                                                    double* newVariance)
{
    const Curve sprinkled = normalizeSprinkling(factor, histogram);
    *normCumul = createCumulProb(sprinkled);
    *normInverse = inverseOf(*normCumul);
    computeStats(sprinkled, mean, variance);
    std::vector<Block> out;
    out.reserve(ordered.size());
    double p = step * 0.5;
    double s = 0.0, s2 = 0.0, count = 0.0;
    for (const Block& b : ordered) {
        Block moved = b;
        const double value = getValue(*normInverse, p);
        if (value != -999.0)
            moved.value = value;
        p += step;
        if (moved.value != missing) {
            s += moved.value;
            s2 += moved.value * moved.value;
            count += 1.0;
        }
        out.push_back(moved);
    }
    *newMean = s / count;
    *newVariance = s2 / count - *newMean * *newMean;
    return out;
}

std::vector<KelBlockHistogram::Block> KelBlockHistogram::moveBlocksInPanel(std::vector<Block>& blocks, double missing,
                                                                           std::string*)
{
    double mean = 0.0, variance = 0.0;
    std::vector<Block> ordered;
    const double step = moveBlocks(blocks, missing, &mean, &variance, &ordered, nullptr);
    setPanelsFactor(variance);
    double newMean = 0.0, newVariance = 0.0;
    return moveBlocks(ordered, missing, step, m_cf, m_histogram, &m_normCumul, &m_normInverse, &m_originalMu,
                      &m_originalVariance, &newMean, &newVariance);
}

std::vector<KelBlockHistogram::Block> KelBlockHistogram::modifyBlocksVariance(std::vector<Block>& blocks,
                                                                              double missing, int32_t kind,
                                                                              double amount, bool keepMissing,
                                                                              std::string* report)
{
    double mu = 0.0, variance = 0.0;
    std::vector<Block> ordered;
    Curve h;
    const double step = moveBlocks(blocks, missing, &mu, &variance, &ordered, &h);
    const double sigma = std::sqrt(variance);
    double factor = amount;
    if (kind == 1) {
        factor = amount / sigma;
    } else if (kind == 2) {
        setPanelsFactor(variance);
        factor = m_cf;
    }
    const Curve sprinkled = normalizeSprinkling(factor, h);
    const Curve inverse = inverseOf(createCumulProb(sprinkled));
    std::vector<Block> out;
    out.reserve(ordered.size());
    double p = step * 0.5;
    for (const Block& b : ordered) {
        Block moved = b;
        if (!(keepMissing && b.value == missing)) {
            const double value = getValue(inverse, p);
            if (value != -999.0)
                moved.value = value;
        }
        p += step;
        out.push_back(moved);
    }
    double s = 0.0, s2 = 0.0;
    for (const Block& b : out) {
        s += b.value;
        s2 += b.value * b.value;
    }
    const double n = static_cast<double>(out.size());
    const double finalMean = s / n;
    const double finalSigma = std::sqrt(s2 / n - finalMean * finalMean);
    if (report) {
        *report += "Initial Average : " + histogramNumber(mu) + "\n";
        *report += "Initial StdDev  : " + histogramNumber(sigma) + "\n";
        *report += "  Final Average : " + histogramNumber(finalMean) + "\n";
        *report += "  Final StdDev  : " + histogramNumber(finalSigma) + "\n";
    }
    return out;
}

GraphicFreqCumul KelBlockHistogram::getGraphic(int32_t points, bool normalized) const
{
    const Curve& curve = normalized ? m_normCumul : m_cumul;
    double a = 0.0, b = 0.0;
    getLimits(curve, &a, &b);
    GraphicFreqCumul chart;
    auto text = [](double value) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(2);
        out << value;
        return out.str();
    };
    chart.addLabel("mean   = " + text(normalized ? m_normalizedMu : m_originalMu));
    chart.addLabel("stddev = " + text(std::sqrt(normalized ? m_normalizedVariance : m_originalVariance)));
    if (points > 0) {
        const double step = points > 1 ? (b - a) / (points - 1) : 0.0;
        double x = a;
        for (int32_t i = 0; i < points; ++i, x += step)
            chart.addFrequency(getFreq(curve, x), x);
    }
    return chart;
}

void KelBlockHistogram::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    XmlHeader(stream, "KelBlockHistogram", read);
    inout(stream, m_tvcb, "m_tvcb", read);
    inout(stream, m_tvcp, "m_tvcp", read);
    int32_t count = static_cast<int32_t>(m_histogram.size());
    inout(stream, count, "size", read);
    if (read) {
        clear();
        for (int32_t i = 0; i < count; ++i) {
            double value = 0.0, freq = 0.0;
            inout(stream, value, "value" + std::to_string(i), read);
            inout(stream, freq, "freq" + std::to_string(i), read);
            m_histogram[value] = freq;
        }
        // An older stream without the type reads as type 1.
        m_type = 1;
    } else {
        int32_t i = 0;
        for (auto& [value, freq] : m_histogram) {
            double v = value;
            inout(stream, v, "value" + std::to_string(i), read);
            inout(stream, freq, "freq" + std::to_string(i), read);
            ++i;
        }
    }
    if (!isFinished(stream, read, sized, start, blockSize))
        inout(stream, m_panelSize, "panelSize", read);
    if (!isFinished(stream, read, sized, start, blockSize))
        inout(stream, m_cf, "m_cf", read);
    if (!isFinished(stream, read, sized, start, blockSize))
        inout(stream, m_type, "m_type", read);
    XmlFooter(stream, "KelBlockHistogram", read);
    serializeEnd(stream, read, sized, start, blockSize);
    // Writing leaves the histogram as it was; reading rebuilds what derives from it.
    if (!read)
        return;
    computeStats(m_histogram, &m_originalMu, &m_originalVariance);
    if (m_type != 0) {
        m_cumul = createCumulProb(m_histogram);
        m_inverse = inverseOf(m_cumul);
        if (m_type == 2)
            normalizeSprinkling();
    } else {
        finalizeKriging();
    }
    m_bootstrapped = false;
}
