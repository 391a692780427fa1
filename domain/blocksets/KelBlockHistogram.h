#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GraphicFreqCumul;

// The local distribution of one panel as values and weights, and the distribution
// expected for the small blocks of that panel after a support correction (affine or
// by sprinkling weight between values). Used to give the blocks of a panel values by
// rank, to chart cumulative frequencies and to report bootstrap statistics.
class KelBlockHistogram : public KelStream {
public:
    // One small block of a panel: its value and the key it is written back under.
    struct Block {
        double value = 0.0;
        long long key = 0;
        bool operator<(const Block& other) const { return value < other.value; }
    };
    using Curve = std::map<double, double>;

    KelBlockHistogram() = default;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Empties the five maps and the bootstrap tables; variances, size and type stay.
    void clear();
    void setType(int32_t type) { m_type = type; }
    int32_t getType() const { return m_type; }
    void addPair(double value, double weight);
    void setBlockVariance(double v) { m_tvcb = v; }
    double getBlockVariance() const { return m_tvcb; }
    void setTheoricalPanelVariance(double v) { m_tvcp = v; }
    double getTheoricalPanelVariance() const { return m_tvcp; }
    void setEmpiricalPanelVariance(double v) { m_empiricalPanelVariance = v; }
    void setPanelSize(int32_t n) { m_panelSize = n; }
    // Compresses the histogram and builds the curves after a kriging filled it.
    void finalizeKriging();

    void bootstrap();
    // index 0..10 stands for 5%, 10%, 20%, ... 90%, 95% of the values left out.
    void getBootstrapedMean(int32_t index, double* min, double* avg, double* max, std::string* label);
    void getBootstrapedStdDev(int32_t index, double* min, double* avg, double* max, std::string* label);

    // Quantile of p (-999 outside [0, 1] or on a curve of two points or fewer).
    double getValue(double p, bool normalized) const;
    // Cumulative probability at x, interpolated; 0 below the curve, 1 above it.
    double getFreq(double x, bool normalized) const;
    double getOriginalMu() const { return m_originalMu; }
    double getOriginalSigma() const;
    double getNormalizedMu() const { return m_normalizedMu; }
    double getNormalizedSigma() const;
    double getFactor() const { return m_cf; }
    const Curve& getHistogram() const { return m_histogram; }
    const Curve& getCumul() const { return m_cumul; }
    const Curve& getNormCumul() const { return m_normCumul; }

    static bool getLimits(const Curve& map, double* min, double* max);

    // Values by rank from the corrected curve of this histogram; the blocks are
    // sorted in place. The report text is left as it is.
    std::vector<Block> moveBlocksInPanel(std::vector<Block>& blocks, double missing, std::string* report);
    // Values by rank after changing the variance of the blocks' own histogram: kind
    // 1 reaches the standard deviation amount, kind 2 the panel factor, any other
    // kind multiplies the standard deviation by amount.
    std::vector<Block> modifyBlocksVariance(std::vector<Block>& blocks, double missing, int32_t kind,
                                            double amount, bool keepMissing, std::string* report);
    GraphicFreqCumul getGraphic(int32_t points, bool normalized) const;

    // Weighted mean and variance; the sums when asked.
    static void computeStats(const Curve& histogram, double* mean, double* variance, double* sumVW = nullptr,
                             double* sumV2W = nullptr, double* sumW = nullptr);
    // Running sums of the weights; stops once the sum is exactly 1. A lower tail
    // point (0, 0) is added unless a value lies below 0.
    static Curve createCumulProb(const Curve& histogram);
    static Curve inverseOf(const Curve& curve);
    // Groups of n / target consecutive entries become their weighted means, when
    // that group size exceeds 2.
    static Curve compressHistogram(const Curve& histogram, int32_t target);
    // Moves weight between values (keeping total weight and mean) until the variance
    // reaches the target, within a bounded number of draws; rewrites the histogram.
    static Curve modifyVariance(Curve& histogram, double target);
    static Curve normalizeSprinkling(double factor, Curve& histogram);
    static double getValue(const Curve& inverse, double p);
    static double getFreq(const Curve& curve, double x);

    // Upper bound of sprinkling draws, accepted or not.
    static constexpr int64_t MAX_SPRINKLING_DRAWS = 2000000;

private:
    static void addTails(Curve* curve);
    void computeNormalCurve();
    void normalizeAffine();
    void normalizeSprinkling();
    static void bootstrap(const Curve& histogram, double fraction, int32_t iterations, double* avgMean,
                          double* avgVariance, double* minMean, double* maxMean, double* minVariance,
                          double* maxVariance);
    void setPanelsFactor(double variance);
    static double moveBlocks(std::vector<Block>& blocks, double missing, double* mean, double* variance,
                             std::vector<Block>* ordered, Curve* histogram);
    static std::vector<Block> moveBlocks(const std::vector<Block>& ordered, double missing, double step,
                                         double factor, Curve histogram, Curve* normCumul, Curve* normInverse,
                                         double* mean, double* variance, double* newMean, double* newVariance);

    Curve m_cumul;
    Curve m_inverse;
    Curve m_histogram;
    double m_tvcb = 0.0;
    double m_tvcp = 0.0;
    double m_varianceGap = 0.0;
    double m_empiricalPanelVariance = 0.0;
    int32_t m_panelSize = 999999;
    int32_t m_type = 1;
    double m_originalMu = 0.0;
    double m_originalVariance = 0.0;
    double m_cf = 1.0;
    double m_normalizedMu = 0.0;
    double m_normalizedVariance = 0.0;
    bool m_bootstrapped = false;
    std::vector<double> m_minMean, m_maxMean, m_avgMean, m_avgVariance, m_minVariance, m_maxVariance;
    Curve m_normCumul;
    Curve m_normInverse;
};
