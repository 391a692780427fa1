#include "exchange/GDALConnector.h"

#include "polygons/KelPolygon.h"

#include "kelplat/ChildProcess.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

class GDALConnectorTestAccess {
public:
    static bool reproject(GDALConnector& c, const std::string& source, const std::string& target, int zone,
                          bool north, const std::string& system, std::string* error)
    {
        return c.reprojectTifToCurrent(source, target, zone, north, system, error);
    }
    static std::string wmsXml(const GDALConnector& c, const std::string& url, int level)
    {
        return c.createWmsXml(url, level);
    }
};

namespace {

namespace fs = std::filesystem;

// What GDAL's own console tool prints.
std::string gdalTool(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "")
{
    kel::ChildProcess tool;
    if (!tool.start(program, args))
        return "cannot start " + program;
    tool.write(input);
    tool.closeInput();
    std::string out;
    while (tool.readOutput(out, std::chrono::seconds(60)) == kel::ChildProcess::Read::Data) {
    }
    tool.wait(std::chrono::seconds(60));
    return out;
}

class GDALConnectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GDALAllRegister();
        dir = fs::temp_directory_path() /
              ("gdal_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    // A one-band byte GeoTIFF; georeferenced when transform is given.
    std::string makeRaster(const std::string& name, int w, int h, const double* transform = nullptr,
                           const char* system = nullptr) const
    {
        GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
        GDALDataset* ds = driver->Create(file(name).c_str(), w, h, 1, GDT_Byte, nullptr);
        std::vector<unsigned char> values(static_cast<size_t>(w) * h, 77);
        EXPECT_EQ(ds->GetRasterBand(1)->RasterIO(GF_Write, 0, 0, w, h, values.data(), w, h, GDT_Byte, 0, 0), CE_None);
        if (transform)
            ds->SetGeoTransform(const_cast<double*>(transform));
        if (system) {
            OGRSpatialReference srs;
            srs.SetFromUserInput(system);
            ds->SetSpatialRef(&srs);
        }
        GDALClose(ds);
        return file(name);
    }

    fs::path dir;
};

TEST_F(GDALConnectorTest, ExportSpansTheRectangle)
{
    const std::string source = makeRaster("plain.tif", 100, 50);
    GDALConnector gdal;
    ASSERT_TRUE(gdal.exportAsGeoTiff(source, file("out.tif"), 0, 0, 1000, 500, "EPSG:32618"));
    const std::string info = gdalTool("/usr/bin/gdalinfo", {file("out.tif")});
    EXPECT_NE(info.find("Origin = (0.000000000000000,500.000000000000000)"), std::string::npos) << info;
    EXPECT_NE(info.find("Pixel Size = (10.000000000000000,-10.000000000000000)"), std::string::npos);
    EXPECT_NE(info.find("ID[\"EPSG\",32618]"), std::string::npos);

    // A system the library does not accept leaves the copy without one.
    ASSERT_TRUE(gdal.exportAsGeoTiff(source, file("bare.tif"), 0, 0, 1000, 500, "no such system"));
    const std::string bare = gdalTool("/usr/bin/gdalinfo", {file("bare.tif")});
    EXPECT_NE(bare.find("Origin = (0.000000000000000,500.000000000000000)"), std::string::npos) << bare;
    EXPECT_EQ(bare.find("Coordinate System is:\nPROJCRS"), std::string::npos);
    EXPECT_FALSE(gdal.exportAsGeoTiff(file("missing.tif"), file("x.tif"), 0, 0, 1, 1, ""));
}

TEST_F(GDALConnectorTest, PixelsToWorld)
{
    const double t[6] = {1000, 2, 0.5, 9000, 0.25, -3};
    const std::string path = makeRaster("ref.tif", 40, 30, t);
    GDALConnector gdal;
    std::vector<double> world{-1};
    ASSERT_TRUE(gdal.getImageKelReference(path, {0, 0, 40, 30, 1, 1}, world, nullptr));
    EXPECT_EQ(world, (std::vector<double>{-1, 1000, 9000, 1000 + 80 + 15, 9000 + 10 - 90, 1002.5, 8997.25}));
    ASSERT_TRUE(gdal.getImageKelReference(path, {}, world, nullptr));
    EXPECT_EQ(world.size(), 7u);
    ASSERT_TRUE(gdal.getImageKelReference(path, {0, 0, 40, 30, 1, 1}, world, nullptr));
    EXPECT_EQ(world.size(), 13u); // appended again

    const std::string plain = makeRaster("plain.tif", 4, 3);
    std::string error = "kept";
    EXPECT_FALSE(gdal.getImageKelReference(plain, {0, 0}, world, &error));
    EXPECT_FALSE(gdal.getImageKelReference(file("none.tif"), {0, 0}, world, &error));
    EXPECT_EQ(world.size(), 13u);
    EXPECT_EQ(error, "kept");
}

TEST_F(GDALConnectorTest, RasterisedPolygonIsRedAndOpaqueInside)
{
    std::ofstream(file("shapes.geojson"))
        << R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": [[[0, 0], [10, 0], [10, 10], [0, 10], [0, 0]]]}},
{"type": "Feature", "properties": {}, "geometry": {"type": "Point", "coordinates": [20, 20]}}]})";
    GDALConnector gdal;
    std::string error;
    ASSERT_TRUE(gdal.transformVectorToRaster(file("shapes.geojson"), file("shapes"), &error, 255, 0, 0, 20, 20))
        << error;
    ASSERT_TRUE(fs::exists(file("shapes.tif")));
    GDALDataset* png = GDALDataset::FromHandle(GDALOpen(file("shapes.png").c_str(), GA_ReadOnly));
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->GetRasterXSize(), 20);
    EXPECT_EQ(png->GetRasterYSize(), 20);
    ASSERT_EQ(png->GetRasterCount(), 4);
    auto rgba = [&](int col, int row) {
        std::vector<int> out;
        for (int b = 1; b <= 4; ++b) {
            unsigned char v = 0;
            EXPECT_EQ(png->GetRasterBand(b)->RasterIO(GF_Read, col, row, 1, 1, &v, 1, 1, GDT_Byte, 0, 0), CE_None);
            out.push_back(v);
        }
        return out;
    };
    EXPECT_EQ(rgba(2, 17), (std::vector<int>{255, 0, 0, 255})); // (2.5, 2.5): inside
    EXPECT_EQ(rgba(8, 12), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(rgba(15, 5)[3], 0); // (15.5, 14.5): outside, transparent
    GDALClose(png);

    error.clear();
    EXPECT_FALSE(gdal.transformVectorToRaster(file("none.geojson"), file("none"), &error, 1, 2, 3, 5, 5));
    EXPECT_NE(error.find("none.geojson"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(gdal.transformToImage(file("none.tif"), file("none.png"), &error));
    EXPECT_NE(error.find("none.tif"), std::string::npos) << error;
}

TEST_F(GDALConnectorTest, WarpsIntoTheUtmZone)
{
    struct Case {
        double lon, lat;
        int zone;
        bool north;
        std::string system;
        const char* code;
    };
    const Case cases[] = {{-81, 10, 17, true, "", "32617"},
                          {-81, -10, 17, false, "", "32717"},
                          {177, -10, 60, false, "", "32760"},
                          {-81, 10, 17, true, "EPSG:3857", "3857"}};
    GDALConnector gdal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const double t[6] = {c.lon, 0.01, 0, c.lat, 0, -0.01};
        const std::string source = makeRaster("geo.tif", 10, 10, t, "EPSG:4326");
        std::string error;
        ASSERT_TRUE(GDALConnectorTestAccess::reproject(gdal, source, file("utm.tif"), c.zone, c.north, c.system,
                                                       &error))
            << error;
        const std::string info = gdalTool("/usr/bin/gdalinfo", {file("utm.tif")});
        EXPECT_NE(info.find(std::string("ID[\"EPSG\",") + c.code + "]]"), std::string::npos) << info;
        fs::remove(file("utm.tif"));
        fs::remove(source);
    }
    std::string error;
    EXPECT_FALSE(GDALConnectorTestAccess::reproject(gdal, file("none.tif"), file("x.tif"), 17, true, "", &error));
    EXPECT_NE(error.find("none.tif"), std::string::npos) << error;
}

TEST_F(GDALConnectorTest, KmlFromOgr2ogr)
{
    std::ofstream(file("in.geojson")) << R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"Name": "Well 7", "Description": "pad"}, "geometry": {"type": "Polygon", "coordinates": [
 [[-75.5, 40.2], [-75.4, 40.2], [-75.4, 40.3], [-75.5, 40.3], [-75.5, 40.2]],
 [[-75.49, 40.21], [-75.48, 40.21], [-75.48, 40.22], [-75.49, 40.21]],
 [[-75.45, 40.25], [-75.44, 40.25], [-75.44, 40.26], [-75.45, 40.25]]]}},
{"type": "Feature", "properties": {"Name": "Well 7", "Description": "collar"}, "geometry": {"type": "Point", "coordinates": [-75.42, 40.11]}},
{"type": "Feature", "properties": {}, "geometry": {"type": "LineString", "coordinates": [[-75.5, 40.0, 100], [-75.4, 40.1, 200]]}}]})";
    const std::string kml = file("site.kml");
    gdalTool("/usr/bin/ogr2ogr", {"-f", "KML", kml, file("in.geojson"), "-nln", "Drill sites"});
    ASSERT_TRUE(fs::exists(kml));
    {
        // The KML writer keeps no blank in a folder name; the folder of the file has one.
        std::ifstream in(kml);
        std::stringstream text;
        text << in.rdbuf();
        std::string k = text.str();
        const std::string from = "<name>Drill_sites</name>";
        const size_t at = k.find(from);
        ASSERT_NE(at, std::string::npos) << k;
        k.replace(at, from.size(), "<name>Drill sites</name>");
        std::ofstream(kml, std::ios::trunc) << k;
    }

    GDALConnector gdal;
    const auto types = gdal.getKmzGeometryFeatures(kml);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_NE(types[0].find("Geometry Type: POLYGON"), std::string::npos) << types[0];
    EXPECT_TRUE(gdal.getKmzGeometryFeatures(file("none.kml")).empty());

    gdal.loadKML(kml, 5);
    const auto polygons = gdal.getKmzPolygons();
    ASSERT_EQ(polygons.size(), 3u); // the outline and its two holes
    for (const auto& p : polygons)
        EXPECT_EQ(p->getPolygonName(), "Drill sites/Well 7");
    EXPECT_EQ(polygons[0]->getDescription(), "pad");
    const auto points = gdal.getKmzPoints();
    ASSERT_EQ(points.count("Drill sites"), 1u);
    ASSERT_EQ(points.at("Drill sites").size(), 1u);
    const KelPoint3D& well = points.at("Drill sites")[0];
    EXPECT_EQ(well.getPointName(), "Well 7");
    const auto lines = gdal.getKmzLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->getPolygonName(), "Drill sites/site.kml");

    // Zone 18 north, as GDAL's own tool converts.
    const std::string utm = gdalTool("/usr/bin/gdaltransform", {"-s_srs", "EPSG:4326", "-t_srs", "EPSG:32618"},
                                     "-75.5 40.2\n-75.42 40.11\n-75.4 40.1\n");
    std::istringstream expected(utm);
    double ex[3], ey[3], ez;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(static_cast<bool>(expected >> ex[i] >> ey[i] >> ez)) << utm;
    double x, y, z;
    ASSERT_TRUE(polygons[0]->getControlPoint(0, &x, &y, &z));
    EXPECT_NEAR(x, ex[0], 1e-3);
    EXPECT_NEAR(y, ey[0], 1e-3);
    well.get(&x, &y, &z);
    EXPECT_NEAR(x, ex[1], 1e-3);
    EXPECT_NEAR(y, ey[1], 1e-3);
    EXPECT_EQ(z, 5);
    ASSERT_EQ(lines[0]->size(), 2);
    ASSERT_TRUE(lines[0]->getControlPoint(1, &x, &y, &z));
    EXPECT_NEAR(x, ex[2], 1e-3);
    EXPECT_NEAR(y, ey[2], 1e-3);
    EXPECT_EQ(z, 5); // a line's own heights are not used

    // A second load keeps only its own results.
    gdal.loadKML(file("none.kml"), 0);
    EXPECT_TRUE(gdal.getKmzPolygons().empty());
    EXPECT_TRUE(gdal.getKmzPoints().empty());
}

TEST_F(GDALConnectorTest, KmlPointsTakeTheZoneOfTheirLongitude)
{
    std::ofstream(file("in.geojson")) << R"({"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"Name": "C"}, "geometry": {"type": "Point", "coordinates": [0.0, 0.0]}},
{"type": "Feature", "properties": {"Name": "D"}, "geometry": {"type": "Point", "coordinates": [-180.0, -1.0]}}]})";
    const std::string kml = file("zones.kml");
    gdalTool("/usr/bin/ogr2ogr", {"-f", "KML", kml, file("in.geojson"), "-nln", "AB"});
    {
        std::ifstream in(kml);
        std::stringstream text;
        text << in.rdbuf();
        std::string k = text.str();
        const size_t at = k.find("<name>AB</name>");
        ASSERT_NE(at, std::string::npos) << k;
        k.replace(at, 15, "<name>A/B</name>");
        std::ofstream(kml, std::ios::trunc) << k;
    }
    GDALConnector gdal;
    gdal.loadKML(kml, 0);
    const auto points = gdal.getKmzPoints();
    ASSERT_EQ(points.count("A/B"), 1u);
    const auto& list = points.at("A/B");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getPointName(), "B/C"); // cut after the first "/"
    struct Case {
        const char* system;
        const char* lonLat;
    };
    const Case cases[] = {{"EPSG:32631", "0 0\n"}, {"EPSG:32701", "-180 -1\n"}};
    for (size_t i = 0; i < 2; ++i) {
        const std::string utm =
            gdalTool("/usr/bin/gdaltransform", {"-s_srs", "EPSG:4326", "-t_srs", cases[i].system}, cases[i].lonLat);
        std::istringstream expected(utm);
        double ex, ey;
        ASSERT_TRUE(static_cast<bool>(expected >> ex >> ey)) << utm;
        double x, y, z;
        list[i].get(&x, &y, &z);
        EXPECT_NEAR(x, ex, 1e-3) << cases[i].system;
        EXPECT_NEAR(y, ey, 1e-3) << cases[i].system;
    }
}

} // namespace

TEST_F(GDALConnectorTest, WmsDescriptionIsExactAndEscapesTheUrl)
{
    GDALConnector gdal;
    auto expected = [](const std::string& url, const std::string& level) {
        return "<GDAL_WMS>\n"
               "    <Service name=\"TMS\">\n"
               "       <ServerUrl>" + url + "</ServerUrl>\n"
               "    </Service>\n"
               "    <DataWindow>\n"
               "        <UpperLeftX>-20037508.340000</UpperLeftX>\n"
               "        <UpperLeftY>20037508.340000</UpperLeftY>\n"
               "        <LowerRightX>20037508.340000</LowerRightX>\n"
               "        <LowerRightY>-20037508.340000</LowerRightY>\n"
               "\t\t <TileLevel> " + level + "</TileLevel>\n"
               "        <TileCountX>1</TileCountX>\n"
               "        <TileCountY>1</TileCountY>\n"
               "        <YOrigin>top</YOrigin>\n"
               "    </DataWindow>\n"
               "    <Projection>EPSG:3857</Projection>\n"
               "    <BlockSizeX>256</BlockSizeX>\n"
               "    <BlockSizeY>256</BlockSizeY>\n"
               "    <BandsCount>3</BandsCount>\n"
               "    <Cache />\n"
               "</GDAL_WMS>";
    };
    EXPECT_EQ(GDALConnectorTestAccess::wmsXml(gdal, "https://tile.example/${z}/${x}/${y}.png", 14),
              expected("https://tile.example/${z}/${x}/${y}.png", "14"));
    EXPECT_EQ(GDALConnectorTestAccess::wmsXml(gdal, "http://t.example/${z}/${x}/${y}?a=1&b=\"<'>\"", 0),
              expected("http://t.example/${z}/${x}/${y}?a=1&amp;b=&quot;&lt;&apos;&gt;&quot;", "0"));
}

namespace {

// Serves one 256 x 256 tile of a single colour for every z/x/y.png request, on 127.0.0.1.
class WmsTileServer {
public:
    WmsTileServer(const fs::path& tile, const fs::path& log)
    {
        static const char* script = R"(import http.server, re, sys
tile = open(sys.argv[1], 'rb').read()
log = open(sys.argv[2], 'a')
class Tiles(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        log.write(self.path + '\n'); log.flush()
        if not re.fullmatch(r'/\d+/\d+/\d+\.png', self.path):
            self.send_error(404); return
        self.send_response(200)
        self.send_header('Content-Type', 'image/png')
        self.send_header('Content-Length', str(len(tile)))
        self.end_headers()
        self.wfile.write(tile)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Tiles)
print(server.server_address[1], flush=True)
server.serve_forever()
)";
        if (server.start("/usr/bin/python3", {"-c", script, tile.string(), log.string()}))
            server.readLine(port, std::chrono::seconds(20));
    }
    std::string url() const { return "http://127.0.0.1:" + port + "/${z}/${x}/${y}.png"; }
    bool up() const { return !port.empty(); }

private:
    kel::ChildProcess server;
    std::string port;
};

} // namespace

class GDALConnectorFetchTest : public GDALConnectorTest {
protected:
    void SetUp() override
    {
        GDALConnectorTest::SetUp();
        CPLSetConfigOption("GDAL_DEFAULT_WMS_CACHE_PATH", file("cache").c_str());
        // A tile of colour (10, 200, 30).
        GDALDataset* mem = GetGDALDriverManager()->GetDriverByName("MEM")->Create("", 256, 256, 3, GDT_Byte, nullptr);
        const unsigned char colour[3] = {10, 200, 30};
        for (int b = 0; b < 3; ++b)
            mem->GetRasterBand(b + 1)->Fill(colour[b]);
        GDALClose(GetGDALDriverManager()->GetDriverByName("PNG")->CreateCopy(file("tile.png").c_str(), mem, FALSE,
                                                                               nullptr, nullptr, nullptr));
        GDALClose(mem);
        tiles = std::make_unique<WmsTileServer>(dir / "tile.png", dir / "requests.log");
        ASSERT_TRUE(tiles->up());
    }
    void TearDown() override
    {
        tiles.reset();
        CPLSetConfigOption("GDAL_DEFAULT_WMS_CACHE_PATH", nullptr);
        GDALConnectorTest::TearDown();
    }
    std::string requests() const
    {
        std::ifstream in(dir / "requests.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_ptr<WmsTileServer> tiles;
};

TEST_F(GDALConnectorFetchTest, WritesTheWindowInTheProjectSystem)
{
    struct Case {
        std::string system;
        int zone;
        bool north;
        double minX, minY, maxX, maxY;
        int level;
        const char* code;
        double tolerance; // a few pixels of the tile level, in the project's units
    };
    const Case cases[] = {
        {"", 18, true, 500000, 4400000, 510000, 4410000, 12, "32618", 120},
        {"", 18, false, 500000, 5600000, 510000, 5610000, 12, "32718", 120},
        // Longitude first: the window lies at 75 W, 40 N.
        {"4326", 0, true, -75.0, 39.8, -74.9, 39.9, 12, "4326", 0.0015},
        {"epsg:4326", 0, true, -75.0, 39.8, -74.9, 39.9, 12, "4326", 0.0015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system + " " + c.code);
        GDALConnector gdal;
        KelPolygon progress; // any object with a progress record
        std::string error;
        const std::string output = file(std::string("site") + c.code + ".tif");
        ASSERT_TRUE(gdal.fetchImageFromWMS(output, c.minX, c.minY, c.maxX, c.maxY, c.zone, c.north, c.system,
                                           tiles->url(), c.level, &progress, &error))
            << error;
        EXPECT_TRUE(fs::exists(file("tempTif.tif")));
        EXPECT_EQ(progress.getProgressValue(), 1000);
        EXPECT_NE(requests().find("/12/"), std::string::npos);
        const std::string info = gdalTool("/usr/bin/gdalinfo", {output});
        EXPECT_NE(info.find(std::string("ID[\"EPSG\",") + c.code + "]]"), std::string::npos) << info;

        GDALDataset* ds = GDALDataset::FromHandle(GDALOpen(output.c_str(), GA_ReadOnly));
        ASSERT_NE(ds, nullptr);
        double t[6];
        ASSERT_EQ(ds->GetGeoTransform(t), CE_None);
        const int w = ds->GetRasterXSize(), h = ds->GetRasterYSize();
        EXPECT_NEAR(t[0], c.minX, c.tolerance);
        EXPECT_NEAR(t[3], c.maxY, c.tolerance);
        EXPECT_NEAR(t[0] + w * t[1], c.maxX, c.tolerance);
        EXPECT_NEAR(t[3] + h * t[5], c.minY, c.tolerance);
        ASSERT_EQ(ds->GetRasterCount(), 3);
        const unsigned char colour[3] = {10, 200, 30};
        for (int b = 0; b < 3; ++b) {
            unsigned char v = 0;
            EXPECT_EQ(ds->GetRasterBand(b + 1)->RasterIO(GF_Read, w / 2, h / 2, 1, 1, &v, 1, 1, GDT_Byte, 0, 0),
                      CE_None);
            EXPECT_EQ(v, colour[b]);
        }
        GDALClose(ds);
    }
}

TEST_F(GDALConnectorFetchTest, StopGivesFalseAndNoOutput)
{
    GDALConnector gdal;
    KelPolygon progress;
    progress.setProgressStop(true);
    std::string error;
    EXPECT_FALSE(gdal.fetchImageFromWMS(file("site.tif"), 500000, 4400000, 510000, 4410000, 18, true, "",
                                        tiles->url(), 12, &progress, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(file("site.tif")));
}

TEST_F(GDALConnectorFetchTest, CornerThatDoesNotConvertFailsTheFetch)
{
    struct Case {
        std::string system;
        double minX, minY, maxX, maxY;
    };
    const Case cases[] = {
        {"EPSG:4326", -75.0, 39.8, -74.9, 91.0}, // no latitude
        {"EPSG:999999", 0, 0, 1, 1},             // no such code
        {"EPSG:north", 0, 0, 1, 1},              // no number
        {"EP", 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        GDALConnector gdal;
        std::string error;
        EXPECT_FALSE(gdal.fetchImageFromWMS(file("site.tif"), c.minX, c.minY, c.maxX, c.maxY, 18, true, c.system,
                                            tiles->url(), 12, nullptr, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(file("site.tif")));
        EXPECT_FALSE(fs::exists(file("tempTif.tif")));
    }
    EXPECT_EQ(requests(), "");
}
