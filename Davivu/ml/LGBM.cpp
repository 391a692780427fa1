#include "ml/LGBM.h"

#include "ml/gbdt/HistogramBooster.h"
#include "util/KelPathInfo.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A folder of its own under the temporary folder, removed with its files at the end.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::string pattern = (std::filesystem::path(KelPathInfo::getTmpPath()) / "moravel-gbdt-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            folder = pattern;
    }
    ~PrivateFolder()
    {
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    bool ok() const { return !folder.empty(); }
    std::string file(const char* name) const { return (std::filesystem::path(folder) / name).string(); }
    const std::string& path() const { return folder; }

private:
    std::string folder;
};

std::string gbdtNumber(double v)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    return ec == std::errc() ? std::string(text, end) : std::string("nan");
}

// Reads a learning data file back: the label, then the values of each line.
void readDataFile(const std::string& path, std::vector<std::vector<double>>& rows, std::vector<double>& labels)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read the data file " + path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> cells;
        size_t at = 0;
        while (at <= line.size()) {
            const size_t tab = line.find('\t', at);
            const std::string cell = line.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
            double v = 0;
            const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), v);
            if (cell == "nan" || cell == "-nan")
                v = std::nan("");
            else if (ec != std::errc() || end != cell.data() + cell.size())
                throw std::runtime_error("the data file holds '" + cell + "', not a number");
            cells.push_back(v);
            if (tab == std::string::npos)
                break;
            at = tab + 1;
        }
        if (cells.size() < 2)
            throw std::runtime_error("a line of the data file holds no value");
        labels.push_back(cells.front());
        rows.emplace_back(cells.begin() + 1, cells.end());
    }
}

} // namespace

void LGBM::setLearningPreference(bool isClassification, int32_t boostingType, int32_t trees, int32_t leaves,
                                 int32_t minData, double minHessian, int32_t bins)
{
    classification = isClassification;
    type = boostingType;
    numTrees = trees;
    numLeaves = leaves;
    minDataInLeaf = minData;
    minSumHessianInLeaf = minHessian;
    maxBins = bins;
}

std::unordered_map<std::string, std::string> LGBM::getTrainParams(const std::string& folder) const
{
    auto in = [&](const char* name) { return (std::filesystem::path(folder) / name).string(); };
    std::unordered_map<std::string, std::string> map;
    map["output_model"] = in(kModelFile);
    map["data"] = in(kDatasetFile);
    map["task"] = "train";
    static const char* const kinds[] = {"gbdt", "random_forest", "dart", "goss"};
    if (type >= 0 && type <= 3)
        map["boosting_type"] = kinds[type];
    map["objective"] = classification ? "binary" : "regression";
    map["metric"] = classification ? "binary_logloss, auc" : "l2";
    map["max_bin"] = std::to_string(maxBins);
    map["num_trees"] = std::to_string(numTrees);
    map["num_leaves"] = std::to_string(numLeaves);
    map["min_data_in_leaf"] = std::to_string(minDataInLeaf);
    char hessian[64];
    std::snprintf(hessian, sizeof hessian, "%f", minSumHessianInLeaf);
    map["min_sum_hessian_in_leaf"] = hessian;
    map["metric_freq"] = "1";
    map["is_training_metric"] = "true";
    map["learning_rate"] = "0.1";
    map["feature_fraction"] = "0.8";
    map["bagging_fraction"] = "0.8";
    map["bagging_freq"] = "5";
    map["is_enable_sparse"] = "true";
    map["use_two_round_loading"] = "false";
    map["is_save_binary_file"] = "false";
    map["tree_learner"] = "serial";
    map["num_machines"] = "1";
    map["local_listen_port"] = "12400";
    map["machine_list_file"] = in(kMachineListFile);
    return map;
}

bool LGBM::saveVectorsToFile(const std::string& path) const
{
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return false;
    for (const auto& sample : samples) {
        // Labels at full precision: a regression target keeps its decimals.
        out << gbdtNumber(sample.second);
        for (double v : sample.first)
            out << "\t" << gbdtNumber(v);
        out << "\n";
    }
    return static_cast<bool>(out);
}

bool LGBM::saveToFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::vector<double> LGBM::loadFromFile(const std::string& path)
{
    std::vector<double> out;
    std::ifstream in(path);
    double v = 0;
    while (in >> v)
        out.push_back(v);
    return out;
}

std::string LGBM::learn()
{
    negativeThreshold = positiveThreshold = 0.0;
    try {
        if (samples.empty())
            throw std::invalid_argument("no sample to learn from");
        for (const auto& sample : samples)
            if (sample.first.empty())
                throw std::invalid_argument("a sample has no values");
        PrivateFolder folder;
        if (!folder.ok())
            throw std::runtime_error("no private temporary folder could be made");
        const auto params = getTrainParams(folder.path());
        kel::gbdt::BoosterConfig config;
        config.set(params);
        if (!saveVectorsToFile(params.at("data")))
            throw std::runtime_error("cannot write the data file " + params.at("data"));
        std::vector<std::vector<double>> rows;
        std::vector<double> labels;
        readDataFile(params.at("data"), rows, labels);
        kel::gbdt::HistogramBooster booster;
        booster.train(config, rows, labels);
        featuresImportances = booster.gainImportances();
        normalize(&featuresImportances);
        return booster.modelText();
    } catch (const std::exception& e) {
        lastError = std::string(e.what()) + "\n";
        return {};
    }
}

std::vector<double> LGBM::run(const std::string& model, std::vector<double>* scores)
{
    std::vector<double> predictions;
    try {
        PrivateFolder folder;
        if (!folder.ok())
            throw std::runtime_error("no private temporary folder could be made");
        const auto params = getTrainParams(folder.path());
        kel::gbdt::BoosterConfig config;
        config.set(params);
        if (!saveToFile(params.at("output_model"), model))
            throw std::runtime_error("cannot write the model file");
        std::ifstream modelFile(params.at("output_model"), std::ios::binary);
        std::ostringstream text;
        text << modelFile.rdbuf();
        kel::gbdt::HistogramBooster booster;
        booster.readModel(text.str());
        if (!saveVectorsToFile(params.at("data")))
            throw std::runtime_error("cannot write the data file");
        std::vector<std::vector<double>> rows;
        std::vector<double> labels;
        if (!samples.empty())
            readDataFile(params.at("data"), rows, labels);
        const std::string result = folder.file(kResultFile);
        {
            std::ofstream out(result, std::ios::trunc);
            for (const auto& row : rows)
                out << gbdtNumber(booster.predict(row)) << "\n";
        }
        predictions = loadFromFile(result);
    } catch (const std::exception& e) {
        lastError = std::string(e.what()) + "\n";
        if (scores)
            scores->clear();
        return {};
    }
    if (scores) {
        scores->clear();
        for (double p : predictions)
            scores->push_back(p < 0 ? 0.0 : p > 1 ? 1.0 : p);
    }
    std::vector<double> out;
    for (double p : predictions)
        out.push_back(p >= positiveThreshold ? 1.0 : p < negativeThreshold ? 0.0 : -1.0);
    return out;
}
