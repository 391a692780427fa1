#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// Groups labelled sample rows (optional leading coordinates, then attribute values) into
// species by label and turns them into a symmetric matrix of dissimilarities. Species are
// known to the tree builders by short codes "[k]"; renameCodes puts the labels back.
class PhyloSpeciesTable {
public:
    PhyloSpeciesTable() = default;

    void addSample(const std::string& label, const std::vector<double>& row);
    void addSample(const std::string& label, int coordinateCount, const std::vector<double>& row);
    void setColumnWeights(const std::vector<double>& list);
    void computeDistances();
    std::string renameCodes(const std::string& text) const;
    static void replaceAll(std::string& text, const std::string& search, const std::string& replacement);

    // The dissimilarity of two species given by code or label.
    double speciesDistance(const std::string& a, const std::string& b);

    const std::map<std::string, std::vector<double>>& getDistances() const { return distances; }
    // The column weights divided by their sum.
    const std::vector<double>& getWeights() const { return weights; }
    const std::map<std::string, std::string>& getCodes() const { return codeOfName; }
    int getCoordinateCount() const { return coordinateCount; }

private:
    void columnRanges();
    void spatialRange();
    void speciesStatistics();
    double coordinateDistance(const std::vector<double>& a, const std::vector<double>& b) const;

    std::vector<double> weights;
    std::map<std::string, std::vector<std::vector<double>>> samples;
    std::map<std::string, std::vector<double>> means;
    std::map<std::string, std::vector<double>> stdDevs;
    std::vector<double> columnMin, columnMax;
    double minSpatial = 999999.0;
    double maxSpatial = -1.0;
    std::map<std::string, std::string> codeOfName;
    std::map<std::string, std::string> nameOfCode;
    std::set<std::string> codes;
    std::map<std::string, std::vector<double>> distances;
    bool statsReady = false;
    int coordinateCount = 0;
};
