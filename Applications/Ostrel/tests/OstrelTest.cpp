#include "kelplat/ChildProcess.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <cpl_conv.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kLong = 60s;   // only a broken program takes this long
const std::string kGreeting = "Enter the Function Name\n";
const std::string kBye = "press a key to exit";

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

class Ostrel : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        GDALAllRegister();
        std::string pattern = (fs::temp_directory_path() / "ostrel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Starts the program in the test folder, feeds it input and waits for its end.
    Outcome run(const std::string& input)
    {
        Outcome result;
        kel::ChildProcess child;
        kel::ChildProcess::Options options;
        options.workingDirectory = m_dir;
        if (!child.start(KEL_BIN_DIR "/Ostrel", {}, options)) {
            ADD_FAILURE() << child.lastError();
            return result;
        }
        child.write(input);   // may fail once the program ended early
        child.closeInput();
        kel::ChildProcess::Read r;
        while ((r = child.readOutput(result.out, kLong)) == kel::ChildProcess::Read::Data) {
        }
        EXPECT_EQ(r, kel::ChildProcess::Read::Closed) << "the program kept its output open";
        while (child.readError(result.err, kLong) == kel::ChildProcess::Read::Data) {
        }
        EXPECT_TRUE(child.wait(kLong)) << "the program did not end";
        result.status = child.exitCode();
        return result;
    }

    std::set<std::string> files() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.insert(entry.path().filename().string());
        return names;
    }

    // 100 x 50 pixels, 3 Byte bands, geotransform (100, 2, 0, 500, 0, -2), UTM 33N.
    fs::path makeImage(const std::string& name = "image.tif")
    {
        const fs::path path = m_dir / name;
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
        GDALDataset* ds = driver->Create(path.c_str(), 100, 50, 3, GDT_Byte, nullptr);
        double transform[6] = {100, 2, 0, 500, 0, -2};
        ds->SetGeoTransform(transform);
        OGRSpatialReference srs;
        srs.importFromEPSG(32633);
        char* wkt = nullptr;
        srs.exportToWkt(&wkt);
        ds->SetProjection(wkt);
        CPLFree(wkt);
        std::vector<GByte> pixels(100 * 50);
        for (int band = 1; band <= 3; ++band) {
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 100; ++x)
                    pixels[y * 100 + x] = static_cast<GByte>((x + 3 * y + 40 * band) % 256);
            EXPECT_EQ(ds->GetRasterBand(band)->RasterIO(GF_Write, 0, 0, 100, 50, pixels.data(), 100, 50,
                                                        GDT_Byte, 0, 0, nullptr),
                      CE_None);
        }
        GDALClose(ds);
        return path;
    }

    // A right triangle with its right angle at the origin and legs of 10 along x and y.
    fs::path makeTriangle(const std::string& name = "triangle.geojson")
    {
        const fs::path path = m_dir / name;
        std::ofstream(path) << R"({"type":"FeatureCollection","features":[{"type":"Feature",)"
                               R"("properties":{},"geometry":{"type":"Polygon",)"
                               R"("coordinates":[[[0,0],[10,0],[0,10],[0,0]]]}}]})";
        return path;
    }

    fs::path m_dir;
};

std::string projectionOf(const fs::path& path)
{
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(path.c_str(), GA_ReadOnly));
    if (!ds)
        return "(does not open)";
    std::string wkt = ds->GetProjectionRef();
    GDALClose(ds);
    return wkt;
}

std::vector<GByte> readBand(GDALDataset* ds, int band)
{
    const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize();
    std::vector<GByte> pixels(static_cast<size_t>(w) * h);
    EXPECT_EQ(ds->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 0, 0,
                                                nullptr),
              CE_None);
    return pixels;
}

} // namespace

// --- the command loop ---

struct LoopCase {
    const char* name;
    const char* input;
};

class OstrelLoop : public Ostrel, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(OstrelLoop, EndsWithOnlyTheTwoPrompts)
{
    const Outcome r = run(GetParam().input);
    EXPECT_EQ(r.out, kGreeting + kBye);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(files().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, OstrelLoop, ::testing::Values(
    LoopCase{"ExitFirst", "exit\nkey\n"},
    LoopCase{"ExitWithoutKey", "exit"},
    LoopCase{"StrayWordsSkipped", "hello transformtobitmap\n  Exit EXIT exit! exit\nkey\n"},
    LoopCase{"EmptyInput", ""},
    LoopCase{"InputEndsWhileWaitingForACommand", "foo bar\nExit\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- transformToBitmap ---

TEST_F(Ostrel, ReportsTheRasterAndWritesThePng)
{
    const fs::path image = makeImage();
    // The path on the command word's line is dropped; the next line is the source.
    const Outcome r = run("stray transformToBitmap /no/such/file.tif\n" + image.string() + "\npicture\nkey\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kGreeting + "sourcedestination:Driver: GTiff/GeoTIFF\nSize is 100x50x3\n"
                     "Projection is `" + projectionOf(image) + "'\n"
                     "Origin = (100.000000,500.000000)\nPixel Size = (2.000000,-2.000000)\n" + kBye);
    // The destination is used as typed: no extension is added, nothing else is written.
    EXPECT_EQ(files(), (std::set<std::string>{"image.tif", "picture"}));

    GDALDataset* png = static_cast<GDALDataset*>(GDALOpen((m_dir / "picture").c_str(), GA_ReadOnly));
    ASSERT_NE(png, nullptr);
    EXPECT_STREQ(png->GetDriver()->GetDescription(), "PNG");
    ASSERT_EQ(png->GetRasterXSize(), 100);
    ASSERT_EQ(png->GetRasterYSize(), 50);
    ASSERT_EQ(png->GetRasterCount(), 3);
    GDALDataset* tif = static_cast<GDALDataset*>(GDALOpen(image.c_str(), GA_ReadOnly));
    for (int band = 1; band <= 3; ++band)
        EXPECT_EQ(readBand(png, band), readBand(tif, band)) << "band " << band;
    GDALClose(tif);
    GDALClose(png);
}

TEST_F(Ostrel, AcceptsCrLfLineEnds)
{
    makeImage();
    const Outcome r = run("transformToBitmap\r\nimage.tif\r\npicture.png\r\nkey\r\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(files(), (std::set<std::string>{"image.tif", "picture.png"}));
}

TEST_F(Ostrel, MissingBitmapSourceFailsClearly)
{
    const Outcome r = run("transformToBitmap\nmissing.tif\nout.png\nkey\n");
    EXPECT_EQ(r.out, kGreeting + "sourcedestination:Failed\n"
                     "Cannot open the source dataset \"missing.tif\".\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(files().empty());
}

// --- transformVectorToRaster ---

TEST_F(Ostrel, BurnsThePolygonIntoAFourBandRaster)
{
    makeTriangle();
    const Outcome r = run("transformVectorToRaster\ntriangle.geojson\nburnt\n200\n  100 units\n50\n10\n10\nkey\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // A vector source opens no raster, so no report stands between the prompts.
    EXPECT_EQ(r.out, kGreeting + "sourcedestination:Red:Green:Blue:Width:Height:" + kBye);
    EXPECT_EQ(files(), (std::set<std::string>{"triangle.geojson", "burnt.tif"}));

    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen((m_dir / "burnt.tif").c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr);
    ASSERT_EQ(ds->GetRasterXSize(), 10);
    ASSERT_EQ(ds->GetRasterYSize(), 10);
    ASSERT_EQ(ds->GetRasterCount(), 4);
    EXPECT_EQ(ds->GetRasterBand(4)->GetColorInterpretation(), GCI_AlphaBand);
    for (int band = 1; band <= 4; ++band)
        EXPECT_EQ(ds->GetRasterBand(band)->GetRasterDataType(), GDT_Byte);

    // One pixel per map unit, the top row at y = 10. Pixels the triangle x + y <= 10 covers
    // are burnt; those wholly beyond its long side are not.
    const GByte burnt[] = {200, 100, 50, 255};
    struct Pixel { int column, row; bool in; };
    const Pixel pixels[] = {{0, 9, true}, {0, 0, true}, {9, 9, true}, {1, 8, true},
                            {9, 0, false}, {8, 1, false}, {7, 3, false}, {6, 2, false}};
    std::vector<std::vector<GByte>> bands;
    for (int band = 1; band <= 4; ++band)
        bands.push_back(readBand(ds, band));
    for (const auto& p : pixels)
        for (int band = 0; band < 4; ++band)
            EXPECT_EQ(bands[band][p.row * 10 + p.column], p.in ? burnt[band] : 0)
                << "pixel " << p.column << "," << p.row << " band " << band + 1;
    GDALClose(ds);
}

TEST_F(Ostrel, AppendsTifAlways)
{
    makeTriangle();
    const Outcome r = run("transformVectorToRaster\ntriangle.geojson\nout.tif\n1\n2\n3\n4\n4\nkey\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(files(), (std::set<std::string>{"triangle.geojson", "out.tif.tif"}));
}

TEST_F(Ostrel, ReportsARasterSourceBeforeBurning)
{
    makeImage();
    const Outcome r = run("transformVectorToRaster\nimage.tif\nout\n1\n2\n3\n4\n4\nkey\n");
    EXPECT_NE(r.out.find("Red:Green:Blue:Width:Height:Driver: GTiff/GeoTIFF\nSize is 100x50x3\n"),
              std::string::npos)
        << r.out;
}

TEST_F(Ostrel, MissingVectorSourceFailsClearly)
{
    const Outcome r = run("transformVectorToRaster\nmissing.geojson\nout\n1\n2\n3\n4\n4\nkey\n");
    EXPECT_EQ(r.out, kGreeting + "sourcedestination:Red:Green:Blue:Width:Height:Failed\n"
                     "Cannot open the source dataset \"missing.geojson\".\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(files().empty());
}

struct NumberCase {
    const char* name;
    const char* answer;
    int width;   // 0: the answer is refused
};

class OstrelNumbers : public Ostrel, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(OstrelNumbers, ConvertsTheLeadingIntegerOrFails)
{
    makeTriangle();
    const Outcome r = run(std::string("transformVectorToRaster\ntriangle.geojson\nout\n1\n2\n3\n") + GetParam().answer
                      + "\n6\nkey\n");
    const std::string prompts = kGreeting + "sourcedestination:Red:Green:Blue:Width:";
    if (GetParam().width == 0) {
        ASSERT_EQ(r.out.rfind(prompts + "Failed\n", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(GetParam().answer), std::string::npos) << "the message shows the answer";
        EXPECT_EQ(r.out.find("Height:"), std::string::npos);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(files(), std::set<std::string>{"triangle.geojson"});
        return;
    }
    EXPECT_EQ(r.out, prompts + "Height:" + kBye);
    EXPECT_EQ(r.status, 0);
    GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen((m_dir / "out.tif").c_str(), GA_ReadOnly));
    ASSERT_NE(ds, nullptr);
    EXPECT_EQ(ds->GetRasterXSize(), GetParam().width);
    GDALClose(ds);
}

INSTANTIATE_TEST_SUITE_P(Answers, OstrelNumbers, ::testing::Values(
    NumberCase{"Plain", "12", 12},
    NumberCase{"LeadingBlanksTrailingLetters", " \t 12 pixels", 12},
    NumberCase{"PlusSign", "+7x", 7},
    NumberCase{"Empty", "", 0},
    NumberCase{"Letters", "wide", 0},
    NumberCase{"SignOnly", " -", 0},
    NumberCase{"OneAboveInt32", "2147483648", 0},
    NumberCase{"BelowInt32", "-2147483649", 0},
    NumberCase{"ManyDigits", "99999999999999999999999", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ostrel, BurnValuesAtTheInt32BoundsAreAccepted)
{
    makeTriangle();
    const Outcome r = run("transformVectorToRaster\ntriangle.geojson\nout\n-2147483648\n2147483647\n-5\n4\n4\nkey\n");
    EXPECT_EQ(r.out, kGreeting + "sourcedestination:Red:Green:Blue:Width:Height:" + kBye);
    EXPECT_EQ(r.status, 0);
}

// --- KelReferenceImage ---

struct PointsCase {
    const char* name;
    const char* points;   // what follows the image path
    const char* line;     // the converted list
};

class OstrelPoints : public Ostrel, public ::testing::WithParamInterface<PointsCase> {};

TEST_P(OstrelPoints, ConvertsPixelPositions)
{
    makeImage();
    const Outcome r = run(std::string("KelReferenceImage\nimage.tif\n") + GetParam().points);
    EXPECT_EQ(r.status, 0);
    const std::string tail = std::string("Points") + GetParam().line + "\n" + kBye;
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << r.out;
    EXPECT_NE(r.out.find("Size is 100x50x3\n"), std::string::npos);
    EXPECT_EQ(files(), std::set<std::string>{"image.tif"});
}

// x = 100 + 2 * column, y = 500 - 2 * line
INSTANTIATE_TEST_SUITE_P(Points, OstrelPoints, ::testing::Values(
    PointsCase{"OnePoint", "10 20 -999 -999\nkey\nkey\n", "120,460"},
    PointsCase{"SeveralPointsAcrossLines", "10\n20 0 0\n1.5 2.25\n-999 0\nkey\nkey\n", "120,460,100,500,103,495.5"},
    PointsCase{"SecondValueEnds", "10 20 5 -999.0 7 7\nkey\n", "120,460"},
    PointsCase{"FirstValueEnds", "-999 20\nkey\nkey\n", ""},
    PointsCase{"TenSignificantDigits", "0.123456789012 0 5000000000 0 -999 0\nkey\nkey\n",
               "100.2469136,500,1.00000001e+10,500"},
    PointsCase{"InputEndsAmongPoints", "10 20 30", "120,460"},
    PointsCase{"WordEndsPoints", "10 20 done\nkey\n", "120,460"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ostrel, PointsAreReadEvenWhenTheImageDoesNotOpen)
{
    const Outcome r = run("KelReferenceImage\nmissing.tif\n3 4 -999 0\nkey\nkey\n");
    // Without an image the positions stay as typed.
    EXPECT_EQ(r.out, kGreeting + "Image:Points3,4\n" + kBye);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(files().empty());
}
