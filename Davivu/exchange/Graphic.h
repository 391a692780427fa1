#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Quick charts drawn by gnuplot into "graphic.gif" of the temporary folder, from the
// script "graphic.par" and the data "graphic.dat" written beside it.
class Graphic {
public:
    virtual std::string generate() = 0;

    void setTitle(std::string text) { title = std::move(text); }
    void setSize(int32_t w, int32_t h)
    {
        width = w;
        height = h;
    }
    void setStyle(int32_t s) { style = s; }
    void setOrder(bool o) { order = o; }

protected:
    ~Graphic() = default;
    // Writes content to the temporary folder under name, replacing the file.
    void createFile(const std::string& name, const std::string& content) const;
    // Deletes the old picture, writes script and data, runs gnuplot; the picture's path.
    std::string draw(const std::string& script, const std::string& data) const;
    std::string sizeText() const;

    std::string title;
    int32_t width = 640;
    int32_t height = 480;
    int32_t style = 0;
    bool order = true;
};

// Cumulative-frequency or histogram chart with a framed box of labels.
class GraphicFreqCumul : public Graphic {
public:
    void clear();
    // Appends the pair (value, frequency).
    void addFrequency(double frequency, double value) { frequencies.emplace_back(value, frequency); }
    void addLabel(std::string text) { labels.push_back(std::move(text)); }
    std::string generate() override;

private:
    std::vector<std::pair<double, double>> frequencies;
    std::vector<std::string> labels;
};

// Line chart of several series: column 1 of each row is x, column i + 2 series i.
class GraphicLineChart : public Graphic {
public:
    void setValues(std::vector<std::vector<double>> newRows, std::vector<std::string> names,
                   double missing, std::vector<std::vector<std::string>> labels);
    void clear() { rows.clear(); }
    std::string generate() override;

private:
    std::vector<std::vector<double>> rows;
    std::string xLabel = "Distance";
    std::string yLabel = "Gamma";
    std::vector<std::string> seriesNames;
    double missingValue = 0;
    std::vector<std::vector<std::string>> pointLabels;
};

class GraphicConnector {
public:
    // Runs gnuplot on the argument and waits for it, ending it after timeout; false when
    // gnuplot is not installed.
    bool start(const std::string& argument,
               std::chrono::milliseconds timeout = std::chrono::minutes(2));
};
