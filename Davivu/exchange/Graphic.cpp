#include "exchange/Graphic.h"

#include "exchange/ExternalProgram.h"
#include "kelplat/ChildProcess.h"
#include "util/KelPathInfo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// Inside gnuplot's double quotes.
std::string gnuplotDoubleQuoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Inside gnuplot's single quotes, without the quotes.
std::string gnuplotSingleQuotedBody(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string gnuplotNumber(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string gnuplotFixed(double v)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return buffer;
}

std::string gnuplotFolder() { return KelPathInfo::getTmpPath(); }

std::string gnuplotInFolder(const std::string& name) { return gnuplotFolder() + "/" + name; }

} // namespace

void Graphic::createFile(const std::string& name, const std::string& content) const
{
    std::ofstream out(gnuplotInFolder(name), std::ios::out | std::ios::trunc);
    out << content;
}

std::string Graphic::sizeText() const
{
    return "size " + std::to_string(width) + "," + std::to_string(height);
}

std::string Graphic::draw(const std::string& script, const std::string& data) const
{
    const std::string picture = gnuplotInFolder("graphic.gif");
    std::error_code ignored;
    std::filesystem::remove(picture, ignored);
    createFile("graphic.par", script);
    createFile("graphic.dat", data);
    GraphicConnector().start(gnuplotInFolder("graphic.par"));
    return picture;
}

void GraphicFreqCumul::clear()
{
    frequencies.clear();
    labels.clear();
}

std::string GraphicFreqCumul::generate()
{
    const std::string folder = gnuplotSingleQuotedBody(gnuplotFolder());
    std::string label;
    for (const std::string& l : labels) {
        std::string escaped = gnuplotDoubleQuoted(" " + l);
        label += escaped.substr(1, escaped.size() - 2) + "\\n";
    }
    const std::string lines[] = {
        "reset",
        "set term gif " + sizeText(),
        "set output '" + folder + "/graphic.gif'",
        "set title " + gnuplotDoubleQuoted(title),
        "set key off",
        "set grid mxtics mytics xtics ytics -1 0",
        "set mxtics 5",
        "set mytics 5",
        "set auto x",
        "set yrange [0:1]",
        std::string("set style ") + (style == 0 ? "data histogram" : "data linespoints"),
        "set style histogram cluster gap 1",
        "set style fill solid border -1",
        "set boxwidth 0.9",
        "set xtic rotate by -45",
        "LABEL = \"" + label + "\"",
        "set obj 1 rect at -3,-4 size char strlen(LABEL), char 1",
        "set obj 1 fillstyle empty border -1 front",
        "set label 1 at 0,0.9 LABEL front left tc lt 1",
        "plot '" + folder + "/graphic.dat' using 1:2",
    };
    std::string script;
    for (const std::string& line : lines)
        script += "\t" + line + "\n";
    script += "\t";

    std::string data = "value\tfrequency\n";
    auto row = [&](const std::pair<double, double>& p) {
        data += gnuplotNumber(p.first) + "\t" + gnuplotNumber(p.second) + "\n";
    };
    if (order)
        for (const auto& p : frequencies)
            row(p);
    else
        for (auto it = frequencies.rbegin(); it != frequencies.rend(); ++it)
            row(*it);
    return draw(script, data);
}

void GraphicLineChart::setValues(std::vector<std::vector<double>> newRows,
                                 std::vector<std::string> names, double missing,
                                 std::vector<std::vector<std::string>> labels)
{
    rows = std::move(newRows);
    seriesNames = std::move(names);
    missingValue = missing;
    pointLabels = std::move(labels);
}

std::string GraphicLineChart::generate()
{
    const std::string folder = gnuplotSingleQuotedBody(gnuplotFolder());
    std::string script = "\treset\n\tset term gif " + sizeText() + "\n\tset output '" + folder +
                         "/graphic.gif'\n";
    script += "\tset key inside left top vertical Left noreverse enhanced autotitle nobox\n";
    int n = 1;
    // A label row without a data row of its index has no point to stand at.
    for (size_t r = 0; r < pointLabels.size() && r < rows.size(); ++r)
        for (size_t k = 0; k < pointLabels[r].size(); ++k) {
            if (pointLabels[r][k].empty() || k + 1 >= rows[r].size())
                continue;
            script += "set label " + std::to_string(n) + " " + gnuplotDoubleQuoted(pointLabels[r][k]) +
                      " at " + gnuplotFixed(rows[r][0]) + "," + gnuplotFixed(rows[r][k + 1]) +
                      ", 0 center rotate by 45 back offset character 1, 0, 0\n";
            ++n;
        }
    std::string plot;
    for (size_t i = 0; i < seriesNames.size(); ++i) {
        if (i)
            plot += ",";
        plot += "'" + folder + "/graphic.dat' u 1 : " + std::to_string(i + 2) + " w lp t '" +
                gnuplotSingleQuotedBody(seriesNames[i]) + "'";
    }
    for (const std::string& line :
         {"set title " + gnuplotDoubleQuoted(title), std::string("set datafile missing \"-\""),
          std::string("set xtics nomirror rotate by - 45"), std::string("set key noenhanced"),
          "set xlabel " + gnuplotDoubleQuoted(xLabel), "set ylabel " + gnuplotDoubleQuoted(yLabel),
          std::string("set grid"), std::string("set style data linespoints"), "plot " + plot})
        script += "\t\t" + line + "\n";

    std::string data;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                data += "\t";
            data += row[i] == missingValue ? "-" : gnuplotNumber(row[i]);
        }
        data += "\n";
    }
    return draw(script, data);
}

bool GraphicConnector::start(const std::string& argument, std::chrono::milliseconds timeout)
{
    std::string program = externalProgramPath("gnuplot/binary/gnuplot");
    if (program.empty() && isReadableFile("/usr/bin/gnuplot"))
        program = "/usr/bin/gnuplot";
    if (program.empty())
        return false;
    kel::ChildProcess gnuplot;
    if (!gnuplot.start(program, {argument}))
        return true;
    gnuplot.closeInput();
    // Drain both pipes so a talkative gnuplot never blocks on a full one.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string ignored;
    while (!gnuplot.wait(std::chrono::milliseconds(50))) {
        gnuplot.readOutput(ignored, std::chrono::milliseconds(0));
        gnuplot.readError(ignored, std::chrono::milliseconds(0));
        ignored.clear();
        if (std::chrono::steady_clock::now() >= deadline) {
            gnuplot.terminate();
            gnuplot.wait(kExitGrace);
            break;
        }
    }
    return true;
}
