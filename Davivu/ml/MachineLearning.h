#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The base of every learner. It owns the samples (variable values and a label each;
// NaN marks a missing value) and carries the evaluation shared by all learners.
// A learner keeps no model between calls: learn returns the model as text, and run
// rebuilds the model from such a text and applies it to the samples stored then.
class MachineLearning {
public:
    using Sample = std::pair<std::vector<double>, double>;

    MachineLearning() = default;
    MachineLearning(const MachineLearning&) = default;
    MachineLearning(MachineLearning&&) = default;
    MachineLearning& operator=(const MachineLearning&) = default;
    MachineLearning& operator=(MachineLearning&&) = default;
    virtual ~MachineLearning() = default;

    virtual std::string learn() = 0;
    virtual std::vector<double> getFeaturesImportances();
    // One output per stored sample; raw scores are appended to scores when given.
    virtual std::vector<double> run(const std::string& model, std::vector<double>* scores = nullptr) = 0;
    // Binary evaluation: confusion counts of run's outputs against the labels.
    virtual std::vector<double> test(const std::string& model, int32_t* tn = nullptr,
                                     int32_t* fp = nullptr, int32_t* fn = nullptr,
                                     int32_t* tp = nullptr, int32_t* unknownPositives = nullptr,
                                     int32_t* unknownNegatives = nullptr);
    // Regression evaluation: relative errors over the samples labelled above 1e-20 and
    // the correlation of labels and predictions.
    virtual std::vector<double> test(const std::string& model, int32_t* count, double* mean,
                                     double* stdDev, double* minimum, double* maximum,
                                     double* correlation);

    // Samples
    void addVector(const std::vector<double>& values, double label);
    void addVector(const std::vector<double>& values, const std::string& name, double label);
    void setVectors(const std::vector<Sample>& vectors);
    void setVectors(const std::vector<Sample>& vectors, const std::vector<std::string>& names);
    std::vector<Sample> getVectors() const { return samples; }
    void setValues(const std::vector<double>& labels);
    std::vector<double> getValues() const;
    void duplicateVector(int32_t index);
    void setDomainVectors(const std::vector<std::vector<double>>& vectors) { domainVectors = vectors; }
    void addDomainVector(const std::vector<double>& vector) { domainVectors.push_back(vector); }
    void clear();
    int32_t getNbSamples() const { return static_cast<int32_t>(samples.size()); }
    int32_t getNbVars() const;
    int32_t getSampleSize() const { return getNbVars(); }
    int32_t getNbPositives() const;
    int32_t getNbNegatives() const;
    int32_t getDistinctSize() const { return static_cast<int32_t>(distinctNames.size()); }
    std::string popLastError();
    void setTreshold(double negative, double positive);
    void getTreshold(double* negative, double* positive) const;

    // Evaluation measures: codes 0 to 39 in pairs of equal meaning.
    static double confusionMatrix(int32_t code, int32_t tn, int32_t fp, int32_t fn, int32_t tp);
    double confusionMatrix(int32_t code) const;
    static std::string stringType(int32_t code);
    // Names of the even codes 0 to 36; list index k names code 2k.
    static std::vector<std::string> getStringType();
    static std::string printConfusionMatrix(int32_t tn, int32_t fp, int32_t fn, int32_t tp,
                                            int32_t unknownPositives, int32_t unknownNegatives);

    // Statistics and data preparation (NaN values are skipped or replaced).
    void computeStats(std::vector<double>* minima, std::vector<double>* maxima,
                      std::vector<double>* means, std::vector<double>* stdDevs) const;
    std::vector<double> replaceMissing(const std::vector<double>& fill,
                                       std::vector<bool>* replaced = nullptr);
    std::vector<double> deleteRowMissing(std::vector<bool>* deleted = nullptr);
    // One line per sample: the values, each followed by ",", then the label.
    bool saveAsCSV(const std::string& path) const;

protected:
    static bool optimize_fp(int32_t code, bool* first, bool* second);
    // Counts predictions against the labels and stores the six counters.
    void test(const std::vector<double>& predictions, int32_t* tn = nullptr, int32_t* fp = nullptr,
              int32_t* fn = nullptr, int32_t* tp = nullptr, int32_t* unknownPositives = nullptr,
              int32_t* unknownNegatives = nullptr);
    double learnThreshold(const std::vector<double>& scores, int32_t code, double positive,
                          double negative);
    // Tries thresholds from 0.5 to 0.699 and keeps the best for the measure code.
    double learnThreshold(const std::vector<double>& scores, int32_t code, bool unused,
                          bool maximise);
    static void computeStats(const std::vector<Sample>& list, std::vector<double>* minima,
                             std::vector<double>* maxima, std::vector<double>* means,
                             std::vector<double>* stdDevs);
    static void normalize(std::vector<double>* values);

    std::vector<Sample> samples;
    std::vector<std::vector<double>> domainVectors;
    std::vector<std::string> sampleNames;
    std::set<std::string> distinctNames;
    std::vector<double> featuresImportances;
    std::string lastError;
    int32_t trueNegatives = 0;
    int32_t falsePositives = 0;
    int32_t falseNegatives = 0;
    int32_t truePositives = 0;
    int32_t unknownPositives = 0;
    int32_t unknownNegatives = 0;
    double positiveThreshold = 0.5;
    double negativeThreshold = 0.5;
};
