#include "exchange/PlotDigitizer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>

namespace {

// The last edge computation of the process; filled by the first one that reads its image.
struct PlotEdgeCache {
    bool filled = false;
    cv::Mat edgeImage;
    std::string key;
    double threshold = 0;
};

PlotEdgeCache& plotEdgeCache()
{
    static PlotEdgeCache cache;
    return cache;
}

constexpr double kPlotFarAway = 1e60;

cv::Mat* plotMat(void* image)
{
    return static_cast<cv::Mat*>(image);
}

bool plotHasReadablePixels(const cv::Mat* mat)
{
    return mat != nullptr && (mat->type() == CV_8UC1 || mat->type() == CV_16SC1);
}

bool plotInside(const cv::Mat* mat, long long x, long long y)
{
    return x >= 0 && y >= 0 && x < mat->cols && y < mat->rows;
}

} // namespace

std::string PlotDigitizer::splitFileName(const std::string& path, std::string* base, std::string* extension)
{
    const auto dot = path.rfind('.');
    std::string head = dot == std::string::npos ? path : path.substr(0, dot);
    if (extension != nullptr)
        *extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (base != nullptr)
        *base = head;
    return head;
}

void PlotDigitizer::toBlackWhite(void* image)
{
    cv::Mat* mat = plotMat(image);
    if (!plotHasReadablePixels(mat))
        return;
    for (int y = 0; y < mat->rows; ++y) {
        if (mat->type() == CV_8UC1) {
            auto* row = mat->ptr<uint8_t>(y);
            for (int x = 0; x < mat->cols; ++x)
                if (row[x] != 255)
                    row[x] = 0;
        } else {
            auto* row = mat->ptr<int16_t>(y);
            for (int x = 0; x < mat->cols; ++x)
                if (row[x] != 255)
                    row[x] = 0;
        }
    }
}

std::string PlotDigitizer::canny(std::string& imagePath, std::string& key, double threshold, void* edgeImage)
{
    std::string base, extension;
    splitFileName(imagePath, &base, &extension);
    const std::string edgePath = base + "_edges." + extension;
    double scaled = std::trunc(threshold * 100);
    if (!(scaled >= INT_MIN && scaled <= INT_MAX))
        scaled = 0;
    const int low = static_cast<int>(scaled);

    PlotEdgeCache& cache = plotEdgeCache();
    if (cache.filled && key == cache.key && threshold == cache.threshold && std::ifstream(edgePath).good()) {
        if (edgeImage != nullptr)
            *plotMat(edgeImage) = cache.edgeImage;
        return edgePath;
    }

    // Tested first: OpenCV logs a warning for every file it cannot open.
    if (!std::ifstream(imagePath).good())
        return std::string();
    cv::Mat colour;
    try {
        colour = cv::imread(imagePath, cv::IMREAD_COLOR);
    } catch (const cv::Exception&) {
        colour.release();
    }
    if (colour.empty())
        return std::string();

    cv::Mat grey, smooth, mask;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::blur(grey, smooth, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_DEFAULT);
    cv::Canny(smooth, mask, low, 3.0 * low, 3, false);
    cv::Mat edges = cv::Mat::zeros(grey.size(), grey.type());
    grey.copyTo(edges, mask);

    cv::Mat result;
    cv::bitwise_not(edges, result);
    toBlackWhite(&result);
    try {
        cv::imwrite(edgePath, result);
    } catch (const cv::Exception&) {
        // No writer for the extension, or no such folder: the path is returned all the same.
    }

    cache.edgeImage = result;
    cache.key = key;
    cache.threshold = threshold;
    cache.filled = true;
    if (edgeImage != nullptr)
        *plotMat(edgeImage) = result;
    return edgePath;
}

PlotDigitizer::PointSet PlotDigitizer::getPoints(void* image, long radius, int x, int y)
{
    PointSet points;
    const cv::Mat* mat = plotMat(image);
    if (!plotHasReadablePixels(mat) || radius < 0)
        return points;
    // Only pixels inside the image can count, so the square is cut to it first.
    const long long r = radius;
    const long long left = std::max<long long>(0, x - r), right = std::min<long long>(mat->cols - 1LL, x + r);
    const long long top = std::max<long long>(0, y - r), bottom = std::min<long long>(mat->rows - 1LL, y + r);
    for (long long px = left; px <= right; ++px)
        for (long long py = top; py <= bottom; ++py) {
            if (px == x && py == y)
                continue;
            if (getValue(image, static_cast<int>(px), static_cast<int>(py)) == 0)
                points.emplace(static_cast<int>(px), static_cast<int>(py));
        }
    return points;
}

int16_t PlotDigitizer::getValue(void* image, int x, int y)
{
    const cv::Mat* mat = plotMat(image);
    if (!plotHasReadablePixels(mat) || !plotInside(mat, x, y))
        return -1;
    if (mat->type() == CV_8UC1)
        return mat->at<uint8_t>(y, x);
    return mat->at<int16_t>(y, x);
}

void PlotDigitizer::setValue(void* image, int x, int y, int16_t value)
{
    cv::Mat* mat = plotMat(image);
    if (!plotHasReadablePixels(mat) || !plotInside(mat, x, y))
        return;
    if (mat->type() == CV_8UC1)
        mat->at<uint8_t>(y, x) = static_cast<uint8_t>(value);
    else
        mat->at<int16_t>(y, x) = value;
}

bool PlotDigitizer::isInsideVector(const PointSet& points, int x, int y)
{
    return points.count({x, y}) != 0;
}

double PlotDigitizer::findCloserPoint(const PointSet& points, int x, int y, int* bestX, int* bestY)
{
    if (points.empty())
        return -1;
    double best = kPlotFarAway;
    std::pair<int, int> nearest = *points.begin();
    for (const auto& p : points) {
        const double dx = static_cast<double>(x) - p.first, dy = static_cast<double>(y) - p.second;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (bestX != nullptr)
        *bestX = nearest.first;
    if (bestY != nullptr)
        *bestY = nearest.second;
    return best;
}

void PlotDigitizer::findPoint(void* image, long radius, int* x, int* y, int16_t* value)
{
    const PointSet points = getPoints(image, radius, *x, *y);
    findCloserPoint(points, *x, *y, x, y);
    if (value != nullptr)
        *value = getValue(image, *x, *y);
}

bool PlotDigitizer::createChain(void* image, int x0, int y0, int x1, int y1, int maxLength, Chain* chain,
                                PointSet* visited)
{
    int a = x0, b = y0;
    double f = kPlotFarAway, g = kPlotFarAway;
    for (;;) {
        if (isInsideVector(*visited, x1, y1))
            return true;
        // Strayed more than 20 pixels farther from the end than its closest approach.
        if (f - g > 20)
            return false;
        if (static_cast<long long>(chain->size()) >= maxLength) {
            chain->clear();
            visited->clear();
            return false;
        }
        chain->emplace_back(a, b);
        visited->emplace(a, b);

        PointSet candidates;
        for (long radius = 1; radius <= 9 && candidates.empty(); ++radius)
            for (const auto& p : getPoints(image, radius, a, b))
                if (!isInsideVector(*visited, p.first, p.second))
                    candidates.insert(p);
        if (candidates.empty())
            return isInsideVector(*visited, x1, y1);

        f = kPlotFarAway;
        for (const auto& p : candidates) {
            const double dx = static_cast<double>(x1) - p.first, dy = static_cast<double>(y1) - p.second;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < f) {
                f = d;
                a = p.first;
                b = p.second;
                g = std::min(g, d);
            }
        }
    }
}

PlotDigitizer::Chain PlotDigitizer::createChain(void* image, Chain& seed, int x0, int y0, int x1, int y1)
{
    Chain chain;
    PointSet visited;
    if (!seed.empty()) {
        seed.pop_back();
        chain = seed;
        visited.insert(seed.begin(), seed.end());
    }
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const double straight = std::floor(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    const int maxLength = static_cast<int>(std::min<double>(3.0 * straight, INT_MAX));
    if (createChain(image, x0, y0, x1, y1, maxLength, &chain, &visited))
        return chain;
    return Chain();
}

PlotDigitizer::Chain PlotDigitizer::createChain(std::string& imagePath, std::string& key, double threshold,
                                                Chain& /*chain*/, int startX, int startY, int endX, int endY)
{
    cv::Mat edges;
    imagePath = canny(imagePath, key, threshold, &edges);
    if (imagePath.empty())
        return Chain();
    int snappedX = endX, snappedY = endY;
    if (findCloserPoint(getPoints(&edges, 3, endX, endY), endX, endY, &snappedX, &snappedY) < 0)
        return Chain();
    Chain seed;
    return createChain(&edges, seed, startX, startY, snappedX, snappedY);
}
