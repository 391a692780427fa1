#include "ml/MachineLearning.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace {

struct Measure {
    const char* name;
    int optimise; // 0 none, 1 first flag, 2 second flag, 3 both
};

// One entry per pair of codes (2k, 2k + 1).
constexpr Measure kMeasures[20] = {
    {"positive samples", 0},
    {"negative samples", 0},
    {"true positive", 1},
    {"true negative", 2},
    {"false positive", 0},
    {"false negative", 0},
    {"sensitivity", 2},
    {"specificity", 1},
    {"precision", 1},
    {"negative predictive value", 2},
    {"positive predictive value", 0},
    {"false positive rate", 0},
    {"false negative rate", 0},
    {"false discovery rate", 0},
    {"false omission rate", 0},
    {"accuracy", 3},
    {"F1 score", 3},
    {"Matthews cc", 3},
    {"Informedness", 0},
    {"Markedness", 0},
};

bool validCode(int32_t code)
{
    return code >= 0 && code <= 39;
}

} // namespace

std::vector<double> MachineLearning::getFeaturesImportances()
{
    return featuresImportances;
}

// ---- samples ----

void MachineLearning::addVector(const std::vector<double>& values, double label)
{
    samples.emplace_back(values, label);
}

void MachineLearning::addVector(const std::vector<double>& values, const std::string& name,
                                double label)
{
    samples.emplace_back(values, label);
    sampleNames.push_back(name);
    distinctNames.insert(name);
}

void MachineLearning::setVectors(const std::vector<Sample>& vectors)
{
    samples = vectors;
}

void MachineLearning::setVectors(const std::vector<Sample>& vectors,
                                 const std::vector<std::string>& names)
{
    samples = vectors;
    sampleNames = names;
    distinctNames.clear();
    distinctNames.insert(names.begin(), names.end());
}

void MachineLearning::setValues(const std::vector<double>& labels)
{
    if (samples.empty() || labels.size() != samples.size())
        return;
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i].second = labels[i];
}

std::vector<double> MachineLearning::getValues() const
{
    std::vector<double> labels;
    labels.reserve(samples.size());
    for (const Sample& s : samples)
        labels.push_back(s.second);
    return labels;
}

void MachineLearning::duplicateVector(int32_t index)
{
    const Sample copy = samples[static_cast<size_t>(index)];
    samples.push_back(copy);
}

void MachineLearning::clear()
{
    samples.clear();
    domainVectors.clear();
    sampleNames.clear();
    distinctNames.clear();
}

int32_t MachineLearning::getNbVars() const
{
    return samples.empty() ? 0 : static_cast<int32_t>(samples.front().first.size());
}

int32_t MachineLearning::getNbPositives() const
{
    int32_t n = 0;
    for (const Sample& s : samples)
        if (s.second == 1.0)
            ++n;
    return n;
}

int32_t MachineLearning::getNbNegatives() const
{
    int32_t n = 0;
    for (const Sample& s : samples)
        if (s.second == 0.0)
            ++n;
    return n;
}

std::string MachineLearning::popLastError()
{
    std::string error;
    error.swap(lastError);
    return error;
}

void MachineLearning::setTreshold(double negative, double positive)
{
    negativeThreshold = negative;
    positiveThreshold = positive;
}

void MachineLearning::getTreshold(double* negative, double* positive) const
{
    if (negative)
        *negative = negativeThreshold;
    if (positive)
        *positive = positiveThreshold;
}

// ---- measures ----

double MachineLearning::confusionMatrix(int32_t code, int32_t tn_, int32_t fp_, int32_t fn_,
                                        int32_t tp_)
{
    const double tn = tn_, fp = fp_, fn = fn_, tp = tp_;
    if (!validCode(code))
        return 0.0;
    switch (code / 2) {
    case 0: return tp + fp;
    case 1: return tn + fn;
    case 2: return tp;
    case 3: return tn;
    case 4: return fp;
    case 5: return fn;
    case 6: return tp / (tp + fn);
    case 7: return tn / (tn + fp);
    case 8: return tp / (tp + fp);
    case 9: return tn / (tn + fn);
    case 10: return tp / (tp + fp);
    case 11: return fp / (tn + fp);
    case 12: return fn / (tp + fn);
    case 13: return fp / (tp + fp);
    case 14: return fn / (tn + fn);
    case 15: return (tp + tn) / (tp + tn + fp + fn);
    case 16: return 2 * tp / (2 * tp + fp + fn);
    case 17: return (tp * tn - fp * fn) / std::sqrt((tp + fp) * (tp + fn) * (tn + fp) * (tn + fn));
    case 18: return tn / (tn + fp) + tp / (tp + fn) - 1;
    case 19: return tn / (tn + fn) + tp / (tp + fp) - 1;
    default: return 0.0;
    }
}

double MachineLearning::confusionMatrix(int32_t code) const
{
    return confusionMatrix(code, trueNegatives, falsePositives, falseNegatives, truePositives);
}

std::string MachineLearning::stringType(int32_t code)
{
    return validCode(code) ? kMeasures[code / 2].name : "";
}

std::vector<std::string> MachineLearning::getStringType()
{
    std::vector<std::string> names;
    for (int32_t code = 0; code <= 36; code += 2)
        names.push_back(stringType(code));
    return names;
}

bool MachineLearning::optimize_fp(int32_t code, bool* first, bool* second)
{
    *first = false;
    *second = false;
    if (!validCode(code) || kMeasures[code / 2].optimise == 0)
        return false;
    const int how = kMeasures[code / 2].optimise;
    *first = (how & 1) != 0;
    *second = (how & 2) != 0;
    return true;
}

std::string MachineLearning::printConfusionMatrix(int32_t tn_, int32_t fp_, int32_t fn_,
                                                  int32_t tp_, int32_t unknownPositives_,
                                                  int32_t unknownNegatives_)
{
    std::ostringstream out;
    out << "Confusion matrix:\n";
    out << "     TN:" << std::setw(6) << tn_ << " FP:" << std::setw(6) << fp_
        << "\n     FN:" << std::setw(6) << fn_ << " TP:" << std::setw(6) << tp_ << "\n";
    const double tn = tn_, fp = fp_, fn = fn_, tp = tp_;
    const double tpr = tp / (fn + tp);
    const double tnr = tn / (tn + fp);
    auto line = [&out](const char* label, double value) {
        out << std::left << std::setw(25) << label << ":  " << std::setw(6) << value
            << std::right;
    };
    line("Accuracy (ACC)", (tp + tn) / (tn + fp + fn + tp));
    out << " = (TP + TN) / (TP + TN + FP + FN)\n";
    line("True Positive Rate (TPR)", tpr);
    out << " = TP / (TP + FN)\n";
    line("True Negative Rate (TNR)", tnr);
    out << " = TN / (TN + FP)\n";
    line("Balanced Accuracy (BA)", (tnr + tpr) / 2);
    out << " = (TPR + TNR) / 2\n";
    line("Positive Predictive Value (PPV)", tp / (fp + tp));
    out << " = TP / (TP + FP)\n";
    line("Negative Predictive Value (NPV)", tn / (tn + fn));
    out << " = TN / (TN + FN)\n";
    if (static_cast<long long>(unknownPositives_) + unknownNegatives_ != 0) {
        const double all = tn + fp + fn + tp + unknownPositives_ + unknownNegatives_;
        line("Unknown Positive", unknownPositives_ / all);
        out << " (" << unknownPositives_ << ")\n";
        line("Unknown Negative", unknownNegatives_ / all);
        out << " (" << unknownNegatives_ << ")\n";
    }
    return out.str();
}

// ---- evaluation ----

void MachineLearning::test(const std::vector<double>& predictions, int32_t* tn, int32_t* fp,
                           int32_t* fn, int32_t* tp, int32_t* up, int32_t* un)
{
    trueNegatives = falsePositives = falseNegatives = truePositives = 0;
    unknownPositives = unknownNegatives = 0;
    if (predictions.size() == samples.size()) {
        for (size_t i = 0; i < samples.size(); ++i) {
            const double l = samples[i].second;
            const double p = predictions[i];
            const bool positive = l > 0.9;
            const bool negative = l < 0.1;
            if (!positive && !negative)
                continue;
            if (!(p >= 0)) {
                ++(positive ? unknownPositives : unknownNegatives);
                continue;
            }
            if (p < 0.1)
                ++(positive ? falseNegatives : trueNegatives);
            else if (p > 0.9)
                ++(positive ? truePositives : falsePositives);
        }
    }
    if (tn) *tn = trueNegatives;
    if (fp) *fp = falsePositives;
    if (fn) *fn = falseNegatives;
    if (tp) *tp = truePositives;
    if (up) *up = unknownPositives;
    if (un) *un = unknownNegatives;
}

std::vector<double> MachineLearning::test(const std::string& model, int32_t* tn, int32_t* fp,
                                          int32_t* fn, int32_t* tp, int32_t* up, int32_t* un)
{
    if (model.empty())
        return {};
    std::vector<double> predictions = run(model, nullptr);
    test(predictions, tn, fp, fn, tp, up, un);
    return predictions;
}

std::vector<double> MachineLearning::test(const std::string& model, int32_t* count,
                                          double* mean, double* stdDev, double* minimum,
                                          double* maximum, double* correlation)
{
    std::vector<double> predictions = run(model, nullptr);
    const size_t n = std::min(predictions.size(), samples.size());
    int32_t used = 0;
    double sum = 0, sumSquares = 0, low = 1e60, high = -1e60;
    double sumLabels = 0, sumPredictions = 0;
    for (size_t i = 0; i < n; ++i) {
        const double l = samples[i].second;
        if (!(l > 1e-20))
            continue;
        const double e = std::fabs(predictions[i] - l) / l;
        ++used;
        sum += e;
        sumSquares += e * e;
        low = std::min(low, e);
        high = std::max(high, e);
        sumLabels += l;
        sumPredictions += predictions[i];
    }
    const double m = sum / used;
    const double meanLabel = sumLabels / used;
    const double meanPrediction = sumPredictions / used;
    double products = 0, labelSquares = 0, predictionSquares = 0;
    for (size_t i = 0; i < n; ++i) {
        const double l = samples[i].second;
        if (!(l > 1e-20))
            continue;
        const double dl = l - meanLabel;
        const double dp = predictions[i] - meanPrediction;
        products += dl * dp;
        labelSquares += dl * dl;
        predictionSquares += dp * dp;
    }
    if (count) *count = used;
    if (mean) *mean = m;
    if (stdDev) *stdDev = std::sqrt(sumSquares / used - m * m);
    if (minimum) *minimum = low;
    if (maximum) *maximum = high;
    if (correlation)
        *correlation = products / (std::sqrt(predictionSquares) * std::sqrt(labelSquares));
    return predictions;
}

double MachineLearning::learnThreshold(const std::vector<double>& scores, int32_t code,
                                       double positive, double negative)
{
    std::vector<double> outputs;
    outputs.reserve(scores.size());
    for (double s : scores) {
        if (s >= positive)
            outputs.push_back(1.0);
        else if (s >= negative || std::isnan(s))
            outputs.push_back(-1.0);
        else
            outputs.push_back(0.0);
    }
    test(outputs);
    return confusionMatrix(code);
}

double MachineLearning::learnThreshold(const std::vector<double>& scores, int32_t code, bool,
                                       bool maximise)
{
    double best = learnThreshold(scores, code, 0.5, 0.5);
    double kept = 0.5;
    for (double t = 0.5; t <= 0.7; t += 0.001) {
        const double value = learnThreshold(scores, code, t, t);
        if (maximise ? value > best : value < best) {
            best = value;
            kept = t;
        }
    }
    positiveThreshold = kept;
    negativeThreshold = kept;
    return best;
}

// ---- statistics ----

void MachineLearning::computeStats(const std::vector<Sample>& list, std::vector<double>* minima,
                                   std::vector<double>* maxima, std::vector<double>* means,
                                   std::vector<double>* stdDevs)
{
    for (std::vector<double>* out : {minima, maxima, means, stdDevs})
        if (out)
            out->clear();
    if (list.empty())
        return;
    const size_t vars = list.front().first.size();
    for (size_t j = 0; j < vars; ++j) {
        double low = 1e60, high = -1e60, sum = 0, sumSquares = 0;
        long long count = 0;
        for (const Sample& s : list) {
            if (j >= s.first.size())
                continue;
            const double v = s.first[j];
            if (std::isnan(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
            sum += v;
            sumSquares += v * v;
            ++count;
        }
        double m = sum / static_cast<double>(count);
        double sd = std::sqrt(sumSquares / static_cast<double>(count) - m * m);
        if (std::isnan(m))
            m = 0;
        if (std::isnan(sd))
            sd = 0;
        if (minima) minima->push_back(low);
        if (maxima) maxima->push_back(high);
        if (means) means->push_back(m);
        if (stdDevs) stdDevs->push_back(sd);
    }
}

void MachineLearning::computeStats(std::vector<double>* minima, std::vector<double>* maxima,
                                   std::vector<double>* means, std::vector<double>* stdDevs) const
{
    computeStats(samples, minima, maxima, means, stdDevs);
}

void MachineLearning::normalize(std::vector<double>* values)
{
    double sum = 0;
    for (double v : *values)
        sum += v;
    for (double& v : *values)
        v /= sum;
}

std::vector<double> MachineLearning::replaceMissing(const std::vector<double>& fill,
                                                    std::vector<bool>* replaced)
{
    std::vector<double> fractions(static_cast<size_t>(getNbVars()), 0.0);
    for (Sample& s : samples) {
        if (replaced)
            replaced->push_back(false);
        for (size_t j = 0; j < s.first.size() && j < fractions.size(); ++j) {
            if (!std::isnan(s.first[j]))
                continue;
            if (j < fill.size())
                s.first[j] = fill[j];
            fractions[j] += 1;
        }
    }
    if (!samples.empty())
        for (double& f : fractions)
            f /= static_cast<double>(samples.size());
    return fractions;
}

std::vector<double> MachineLearning::deleteRowMissing(std::vector<bool>* deleted)
{
    std::vector<double> fractions(static_cast<size_t>(getNbVars()), 0.0);
    const size_t before = samples.size();
    std::vector<Sample> kept;
    std::vector<std::string> keptNames;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        bool drop = std::isnan(s.second);
        if (!drop) {
            for (size_t j = 0; j < s.first.size(); ++j) {
                if (std::isnan(s.first[j])) {
                    drop = true;
                    if (j < fractions.size())
                        fractions[j] += 1;
                }
            }
        }
        if (deleted)
            deleted->push_back(drop);
        if (drop)
            continue;
        kept.push_back(s);
        if (!sampleNames.empty() && i < sampleNames.size())
            keptNames.push_back(sampleNames[i]);
    }
    samples = std::move(kept);
    sampleNames = std::move(keptNames);
    if (before != 0)
        for (double& f : fractions)
            f /= static_cast<double>(before);
    return fractions;
}

bool MachineLearning::saveAsCSV(const std::string& path) const
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open() || samples.empty())
        return false;
    const size_t vars = samples.front().first.size();
    for (const Sample& s : samples) {
        for (size_t j = 0; j < vars && j < s.first.size(); ++j)
            out << s.first[j] << ",";
        out << s.second << "\n";
    }
    return true;
}
