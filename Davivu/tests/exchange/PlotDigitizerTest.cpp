#include "exchange/PlotDigitizer.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

// Reaches the protected operations.
class PlotDigitizerProbe : public PlotDigitizer {
public:
    static Chain walk(cv::Mat& image, Chain& seed, int x0, int y0, int x1, int y1)
    {
        return PlotDigitizer::createChain(&image, seed, x0, y0, x1, y1);
    }
    static PointSet blackAround(cv::Mat& image, long radius, int x, int y)
    {
        return getPoints(&image, radius, x, y);
    }
    static int16_t value(cv::Mat& image, int x, int y) { return getValue(&image, x, y); }
    static void write(cv::Mat& image, int x, int y, int16_t v) { setValue(&image, x, y, v); }
    static double closest(const PointSet& points, int x, int y, int* bx, int* by)
    {
        return findCloserPoint(points, x, y, bx, by);
    }
    static void snap(cv::Mat& image, long radius, int* x, int* y, int16_t* v) { findPoint(&image, radius, x, y, v); }
    static bool holds(const PointSet& points, int x, int y) { return isInsideVector(points, x, y); }
};

namespace {

namespace fs = std::filesystem;
using Chain = PlotDigitizer::Chain;
using Pixel = std::pair<int, int>;

class PlotDigitizerFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        dir = fs::temp_directory_path() / ("plot_digitizer_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes a grey picture as a three-channel PNG under the given name.
    std::string savePicture(const cv::Mat& grey, const std::string& name)
    {
        cv::Mat colour;
        cv::cvtColor(grey, colour, cv::COLOR_GRAY2BGR);
        const fs::path png = dir / "picture_source.png";
        EXPECT_TRUE(cv::imwrite(png.string(), colour));
        const fs::path target = dir / name;
        fs::create_directories(target.parent_path());
        fs::rename(png, target);
        return target.string();
    }

    // Saves the picture under the name and makes its edges under this test's key.
    std::string edgesOf(const cv::Mat& picture, const std::string& name, double threshold, cv::Mat* edges);

    fs::path dir;
};

// A unique cache key per test: the edge cache lives for the whole process.
std::string keyOf(const std::string& suffix = "")
{
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + suffix;
}

std::string PlotDigitizerFiles::edgesOf(const cv::Mat& picture, const std::string& name, double threshold,
                                        cv::Mat* edges)
{
    std::string path = savePicture(picture, name);
    std::string key = keyOf();
    return PlotDigitizer::canny(path, key, threshold, edges);
}

// The edge image the digitiser should make with the given Canny thresholds.
cv::Mat expectedEdges(const cv::Mat& grey, double low, double high)
{
    cv::Mat smooth, mask;
    cv::blur(grey, smooth, cv::Size(3, 3));
    cv::Canny(smooth, mask, low, high, 3, false);
    cv::Mat edges(grey.size(), CV_8UC1, cv::Scalar(255));
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x)
            if (mask.at<uint8_t>(y, x) != 0 && grey.at<uint8_t>(y, x) != 0)
                edges.at<uint8_t>(y, x) = 0;
    return edges;
}

bool sameImage(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::countNonZero(a != b) == 0;
}

// A grey picture of one value with a rectangle of another.
cv::Mat twoTone(cv::Size size, int background, cv::Rect patch, int value)
{
    cv::Mat picture(size, CV_8UC1, cv::Scalar(background));
    picture(patch).setTo(value);
    return picture;
}

// Smoothed noise: gradients of every strength, so any other pair of thresholds differs.
cv::Mat noisePicture()
{
    std::mt19937 random(29);
    std::uniform_int_distribution<int> grey(0, 255);
    cv::Mat coarse(48, 64, CV_8UC1);
    for (int y = 0; y < coarse.rows; ++y)
        for (int x = 0; x < coarse.cols; ++x)
            coarse.at<uint8_t>(y, x) = static_cast<uint8_t>(grey(random));
    cv::Mat picture;
    cv::resize(coarse, picture, cv::Size(320, 240), 0, 0, cv::INTER_LINEAR);
    return picture;
}

struct ThresholdCase {
    double threshold;
    int low;
};

class PlotDigitizerThresholds : public PlotDigitizerFiles, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(PlotDigitizerThresholds, LowerIsTheTruncatedHundredfoldAndUpperThreeTimesIt)
{
    const cv::Mat picture = noisePicture();
    cv::Mat edges;
    ASSERT_EQ(edgesOf(picture, "noise.png", GetParam().threshold, &edges), (dir / "noise_edges.png").string());
    const int low = GetParam().low;
    EXPECT_TRUE(sameImage(edges, expectedEdges(picture, low, 3 * low)));
    // The fixture tells neighbouring thresholds and another ratio apart.
    EXPECT_FALSE(sameImage(edges, expectedEdges(picture, low + 1, 3 * (low + 1))));
    EXPECT_FALSE(sameImage(edges, expectedEdges(picture, low - 1, 3 * (low - 1))));
    EXPECT_FALSE(sameImage(edges, expectedEdges(picture, low, 2 * low)));
    // The file holds the same image.
    EXPECT_TRUE(sameImage(cv::imread((dir / "noise_edges.png").string(), cv::IMREAD_UNCHANGED), edges));
}

INSTANTIATE_TEST_SUITE_P(Scales, PlotDigitizerThresholds,
                         ::testing::Values(ThresholdCase{0.5, 50}, ThresholdCase{0.29, 28}));

struct StepCase {
    double threshold;
    int height;
    bool edge;
};

class PlotDigitizerSteps : public PlotDigitizerFiles, public ::testing::WithParamInterface<StepCase> {};

// A vertical step of height h blurs to a ramp of thirds; Sobel then gives 4 × (2h/3),
// which must exceed the upper threshold: 152 > 150 for h = 57, 148 for h = 56;
// 88 > 84 for h = 33, 84 for h = 32.
TEST_P(PlotDigitizerSteps, UpperThresholdDecidesAStraightEdge)
{
    const cv::Mat picture = twoTone({20, 20}, 100, {10, 0, 10, 20}, 100 + GetParam().height);
    cv::Mat edges;
    ASSERT_FALSE(edgesOf(picture, "step.png", GetParam().threshold, &edges).empty());
    const int black = edges.rows * edges.cols - cv::countNonZero(edges);
    if (GetParam().edge) {
        // One column of the ramp, every row.
        EXPECT_EQ(black, 20);
    } else {
        EXPECT_EQ(black, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, PlotDigitizerSteps,
                         ::testing::Values(StepCase{0.5, 57, true}, StepCase{0.5, 56, false},
                                           StepCase{0.29, 33, true}, StepCase{0.29, 32, false}));

TEST_F(PlotDigitizerFiles, EdgeOnBlackStaysWhite)
{
    // Black, white, black: one of the two steps keeps its edge on the black side.
    const cv::Mat picture = twoTone({30, 16}, 0, {10, 0, 10, 16}, 255);
    cv::Mat edges;
    ASSERT_FALSE(edgesOf(picture, "bars.png", 0.5, &edges).empty());
    cv::Mat smooth, mask;
    cv::blur(picture, smooth, cv::Size(3, 3));
    cv::Canny(smooth, mask, 50, 150, 3, false);
    int edgeOnBlack = 0, edgeOnWhite = 0;
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.cols; ++x) {
            const bool edge = mask.at<uint8_t>(y, x) != 0;
            const bool dark = picture.at<uint8_t>(y, x) == 0;
            edgeOnBlack += edge && dark;
            edgeOnWhite += edge && !dark;
            EXPECT_EQ(edges.at<uint8_t>(y, x), edge && !dark ? 0 : 255) << x << ", " << y;
        }
    EXPECT_GT(edgeOnBlack, 0);
    EXPECT_GT(edgeOnWhite, 0);
}

TEST_F(PlotDigitizerFiles, SameKeyAndThresholdReuseTheEdgesWhileTheirFileExists)
{
    const cv::Mat first = twoTone({20, 20}, 100, {10, 0, 10, 20}, 200);
    const cv::Mat second = twoTone({20, 20}, 100, {0, 10, 20, 10}, 200);
    std::string path = savePicture(first, "map.png");
    const std::string edgePath = (dir / "map_edges.png").string();
    std::string key = keyOf();
    cv::Mat firstEdges;
    ASSERT_EQ(PlotDigitizer::canny(path, key, 0.5, &firstEdges), edgePath);
    ASSERT_TRUE(fs::exists(edgePath));

    // The picture changes; the cache does not look at it.
    savePicture(second, "map.png");
    cv::Mat cached;
    EXPECT_EQ(PlotDigitizer::canny(path, key, 0.5, &cached), edgePath);
    EXPECT_TRUE(sameImage(cached, firstEdges));
    EXPECT_EQ(cached.data, firstEdges.data);

    // Another threshold computes again.
    cv::Mat other;
    EXPECT_EQ(PlotDigitizer::canny(path, key, 0.3, &other), edgePath);
    EXPECT_TRUE(sameImage(other, expectedEdges(second, 30, 90)));
    EXPECT_TRUE(sameImage(cv::imread(edgePath, cv::IMREAD_UNCHANGED), other));

    // Without the edge file the same key and threshold compute again; an unreadable
    // picture then gives the empty text.
    fs::remove(edgePath);
    fs::remove(path);
    EXPECT_EQ(PlotDigitizer::canny(path, key, 0.3, nullptr), "");
    EXPECT_FALSE(fs::exists(edgePath));
}

struct EdgePathCase {
    const char* name;
    const char* edges;
    bool written;
};

class PlotDigitizerEdgePaths : public PlotDigitizerFiles, public ::testing::WithParamInterface<EdgePathCase> {};

TEST_P(PlotDigitizerEdgePaths, EdgePathSplitsAtTheLastDot)
{
    ASSERT_EQ(dir.string().find('.'), std::string::npos);
    cv::Mat picture(8, 8, CV_8UC1, cv::Scalar(90));
    std::string path = savePicture(picture, GetParam().name);
    std::string key = keyOf();
    const std::string expected = (dir / GetParam().edges).string();
    // A failed write is not reported.
    EXPECT_EQ(PlotDigitizer::canny(path, key, 0.5, nullptr), expected);
    EXPECT_EQ(fs::exists(expected), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Names, PlotDigitizerEdgePaths,
                         ::testing::Values(EdgePathCase{"scan.png", "scan_edges.png", true},
                                           EdgePathCase{"scan.v2.png", "scan.v2_edges.png", true},
                                           EdgePathCase{"dir.v2/scan", "dir_edges.v2/scan", false},
                                           EdgePathCase{"scan", "scan_edges.", false}));

TEST_F(PlotDigitizerFiles, UnreadablePictureGivesNoChainAndNoPath)
{
    std::string path = (dir / "missing.png").string();
    std::string key = keyOf();
    Chain unused;
    EXPECT_TRUE(PlotDigitizer::createChain(path, key, 0.5, unused, 1, 1, 5, 5).empty());
    EXPECT_EQ(path, "");
}

// A picture with a dark rectangle; the chain follows the edge along its top side.
TEST_F(PlotDigitizerFiles, ChainFollowsTheEdgeToTheBlackPixelNearestTheClick)
{
    const cv::Mat picture = twoTone({60, 40}, 230, {10, 10, 40, 20}, 60);
    const std::string path = (dir / "plot.png").string();
    const std::string edgePath = (dir / "plot_edges.png").string();
    std::string key = keyOf();
    cv::Mat edges;
    ASSERT_EQ(edgesOf(picture, "plot.png", 0.5, &edges), edgePath);
    const cv::Mat onDisk = cv::imread(edgePath, cv::IMREAD_UNCHANGED);
    ASSERT_TRUE(sameImage(onDisk, expectedEdges(picture, 50, 150)));

    int startY = -1;
    for (int y = 0; y < 20 && startY < 0; ++y)
        if (onDisk.at<uint8_t>(y, 15) == 0)
            startY = y;
    ASSERT_GE(startY, 0);
    const int clickX = 44, clickY = startY + 2;
    // The black pixel nearest the click, first in (x, y) order on a tie, the click excluded.
    Pixel nearest{-1, -1};
    int best = 1 << 30;
    for (int x = clickX - 3; x <= clickX + 3; ++x)
        for (int y = clickY - 3; y <= clickY + 3; ++y) {
            const int d = (x - clickX) * (x - clickX) + (y - clickY) * (y - clickY);
            if ((x != clickX || y != clickY) && onDisk.at<uint8_t>(y, x) == 0 && d < best) {
                best = d;
                nearest = {x, y};
            }
        }
    ASSERT_GE(nearest.first, 0);

    std::string imagePath = path;
    Chain unused;
    const Chain chain = PlotDigitizer::createChain(imagePath, key, 0.5, unused, 15, startY, clickX, clickY);
    EXPECT_EQ(imagePath, edgePath);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.front(), Pixel(15, startY));
    EXPECT_EQ(chain.back(), nearest);
    EXPECT_LE(chain.size(), 3u * 29u);
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(onDisk.at<uint8_t>(chain[i].second, chain[i].first), 0);
        EXPECT_EQ(std::count(chain.begin(), chain.end(), chain[i]), 1);
        if (i > 0) {
            // Along the top side, one pixel at a time.
            EXPECT_EQ(chain[i].first, chain[i - 1].first + 1);
            EXPECT_LE(std::abs(chain[i].second - chain[i - 1].second), 1);
        }
    }

    // A click with no black pixel within 3 pixels gives no chain.
    imagePath = path;
    EXPECT_TRUE(PlotDigitizer::createChain(imagePath, key, 0.5, unused, 15, startY, 30, 20).empty());
}

cv::Mat whiteWith(const std::vector<Pixel>& black, int width = 60, int height = 40)
{
    cv::Mat image(height, width, CV_8UC1, cv::Scalar(255));
    for (const auto& p : black)
        image.at<uint8_t>(p.second, p.first) = 0;
    return image;
}

std::vector<Pixel> rowOf(int y, int fromX, int toX)
{
    std::vector<Pixel> pixels;
    for (int x = std::min(fromX, toX); x <= std::max(fromX, toX); ++x)
        pixels.emplace_back(x, y);
    return pixels;
}

TEST(PlotDigitizerWalk, ClickOnALineSnapsToTheFirstTiedPixelAndTheChainWalksThere)
{
    cv::Mat image = whiteWith(rowOf(5, 10, 20));
    int x = 13, y = 5;
    int16_t value = -5;
    PlotDigitizerProbe::snap(image, 3, &x, &y, &value);
    EXPECT_EQ(Pixel(x, y), Pixel(12, 5));
    EXPECT_EQ(value, 0);
    Chain seed;
    EXPECT_EQ(PlotDigitizerProbe::walk(image, seed, 10, 5, x, y), (Chain{{10, 5}, {11, 5}, {12, 5}}));
}

TEST(PlotDigitizerWalk, SeedLosesItsLastPixelAndBeginsTheChain)
{
    cv::Mat image = whiteWith(rowOf(5, 10, 20));
    Chain seed{{0, 0}, {3, 3}, {7, 7}};
    EXPECT_EQ(PlotDigitizerProbe::walk(image, seed, 10, 5, 12, 5),
              (Chain{{0, 0}, {3, 3}, {10, 5}, {11, 5}, {12, 5}}));
    EXPECT_EQ(seed, (Chain{{0, 0}, {3, 3}}));
}

TEST(PlotDigitizerWalk, JumpsGapsOfUpToNinePixels)
{
    std::vector<Pixel> black = rowOf(5, 10, 14);
    const auto rest = rowOf(5, 23, 30);
    black.insert(black.end(), rest.begin(), rest.end());
    cv::Mat image = whiteWith(black);
    Chain seed;
    const Chain chain = PlotDigitizerProbe::walk(image, seed, 10, 5, 30, 5);
    Chain expected = rowOf(5, 10, 14);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(chain, expected);
}

struct FailedWalkCase {
    const char* what;
    std::vector<Pixel> black;
    Pixel start, end;
};

class PlotDigitizerFailedWalks : public ::testing::TestWithParam<FailedWalkCase> {};

TEST_P(PlotDigitizerFailedWalks, GiveAnEmptyChain)
{
    cv::Mat image = whiteWith(GetParam().black, 120, 40);
    Chain seed{{1, 1}, {2, 2}};
    EXPECT_TRUE(PlotDigitizerProbe::walk(image, seed, GetParam().start.first, GetParam().start.second,
                                         GetParam().end.first, GetParam().end.second)
                    .empty())
        << GetParam().what;
}

std::vector<Pixel> joined(std::initializer_list<std::vector<Pixel>> parts)
{
    std::vector<Pixel> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<Pixel> columnOf(int x, int fromY, int toY)
{
    std::vector<Pixel> pixels;
    for (int y = fromY; y <= toY; ++y)
        pixels.emplace_back(x, y);
    return pixels;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotDigitizerFailedWalks,
    ::testing::Values(
        // Leaves the end behind by more than 20 pixels before a way round would reach it.
        FailedWalkCase{"strays", joined({rowOf(30, 15, 40), columnOf(15, 31, 35), rowOf(35, 16, 100),
                                         columnOf(100, 30, 34)}),
                       {40, 30}, {100, 30}},
        // The line ends more than 9 pixels before the end.
        FailedWalkCase{"stalls", joined({rowOf(5, 10, 15), {{30, 5}}}), {10, 5}, {30, 5}},
        // Around three sides of a rectangle: 81 pixels for a straight distance of 20.
        FailedWalkCase{"too long", joined({rowOf(10, 10, 40), columnOf(40, 11, 30), rowOf(30, 10, 39)}),
                       {10, 10}, {10, 30}},
        // End equal to start: no length allowed.
        FailedWalkCase{"no length", rowOf(5, 10, 20), {12, 5}, {12, 5}}));

TEST(PlotDigitizerWalk, LongDetourWithinThreeTimesTheDistanceArrives)
{
    // The same three sides, 20 pixels apart end to end but a shorter way round.
    const auto black = joined({rowOf(10, 10, 20), columnOf(20, 11, 30), rowOf(30, 10, 19)});
    cv::Mat image = whiteWith(black);
    Chain seed;
    // Each corner is cut: the diagonal neighbour lies nearer the end.
    Chain expected = joined({rowOf(10, 10, 19), columnOf(20, 11, 29)});
    for (int x = 19; x >= 10; --x)
        expected.emplace_back(x, 30);
    EXPECT_EQ(PlotDigitizerProbe::walk(image, seed, 10, 10, 10, 30), expected);
}

TEST(PlotDigitizerPixels, BlackAroundSkipsTheCentreAndTheOutside)
{
    cv::Mat image = whiteWith({{0, 0}, {1, 0}, {2, 2}, {3, 3}, {1, 1}}, 5, 5);
    const PlotDigitizer::PointSet near = PlotDigitizerProbe::blackAround(image, 1, 1, 1);
    EXPECT_EQ(near, (PlotDigitizer::PointSet{{0, 0}, {1, 0}, {2, 2}}));
    EXPECT_TRUE(PlotDigitizerProbe::holds(near, 2, 2));
    EXPECT_FALSE(PlotDigitizerProbe::holds(near, 1, 1));
    EXPECT_EQ(PlotDigitizerProbe::blackAround(image, 2, 1, 1).size(), 4u);
    EXPECT_EQ(PlotDigitizerProbe::blackAround(image, 100, -50, 2).size(), 5u);

    cv::Mat signedImage(3, 3, CV_16SC1, cv::Scalar(-1));
    signedImage.at<int16_t>(2, 0) = 0;
    EXPECT_EQ(PlotDigitizerProbe::blackAround(signedImage, 1, 1, 1), (PlotDigitizer::PointSet{{0, 2}}));
    cv::Mat floats(3, 3, CV_32FC1, cv::Scalar(0));
    EXPECT_TRUE(PlotDigitizerProbe::blackAround(floats, 1, 1, 1).empty());
    cv::Mat colour(3, 3, CV_8UC3, cv::Scalar(0, 0, 0));
    EXPECT_TRUE(PlotDigitizerProbe::blackAround(colour, 1, 1, 1).empty());
}

TEST(PlotDigitizerPixels, ValuesOfReadableTypesOnly)
{
    cv::Mat bytes(2, 3, CV_8UC1, cv::Scalar(7));
    PlotDigitizerProbe::write(bytes, 2, 1, 200);
    EXPECT_EQ(bytes.at<uint8_t>(1, 2), 200);
    EXPECT_EQ(PlotDigitizerProbe::value(bytes, 2, 1), 200);
    EXPECT_EQ(PlotDigitizerProbe::value(bytes, 1, 1), 7);
    EXPECT_EQ(PlotDigitizerProbe::value(bytes, 3, 1), -1);
    PlotDigitizerProbe::write(bytes, 3, 0, 1);
    EXPECT_EQ(cv::countNonZero(bytes != 7), 1);

    cv::Mat shorts(2, 2, CV_16SC1, cv::Scalar(0));
    PlotDigitizerProbe::write(shorts, 1, 0, -300);
    EXPECT_EQ(shorts.at<int16_t>(0, 1), -300);
    EXPECT_EQ(PlotDigitizerProbe::value(shorts, 1, 0), -300);

    cv::Mat floats(2, 2, CV_32FC1, cv::Scalar(3.5));
    PlotDigitizerProbe::write(floats, 0, 0, 9);
    EXPECT_EQ(floats.at<float>(0, 0), 3.5f);
    EXPECT_EQ(PlotDigitizerProbe::value(floats, 0, 0), -1);
}

TEST(PlotDigitizerPixels, ClosestMemberTiesToTheFirstInSetOrder)
{
    int x = -7, y = -7;
    EXPECT_EQ(PlotDigitizerProbe::closest({}, 0, 0, &x, &y), -1);
    EXPECT_EQ(Pixel(x, y), Pixel(-7, -7));
    EXPECT_EQ(PlotDigitizerProbe::closest({{6, 5}, {4, 5}, {5, 7}}, 5, 5, &x, &y), 1);
    EXPECT_EQ(Pixel(x, y), Pixel(4, 5));
    EXPECT_EQ(PlotDigitizerProbe::closest({{9, 9}, {5, 8}}, 5, 5, &x, &y), 9);
    EXPECT_EQ(Pixel(x, y), Pixel(5, 8));

    // No black pixel within the radius: the position stays, its value is read.
    cv::Mat image = whiteWith({{0, 0}}, 10, 10);
    x = 6;
    y = 6;
    int16_t value = 0;
    PlotDigitizerProbe::snap(image, 2, &x, &y, &value);
    EXPECT_EQ(Pixel(x, y), Pixel(6, 6));
    EXPECT_EQ(value, 255);
}

} // namespace
