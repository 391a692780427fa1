#include "exchange/GDALConnector.h"

#include "objects/KelObject.h"
#include "polygons/KelPolygon.h"
#include "util/KelPathInfo.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace {

// Registers the drivers; a PROJ data folder shipped beside the program is used when present.
void gdalRegisterAll(bool withVectors = true)
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path projData =
            std::filesystem::path(KelPathInfo::getAppPath()) / "GDAL_Data" / "projData";
        std::error_code ec;
        if (std::filesystem::is_directory(projData, ec)) {
            const std::string folder = projData.string();
            const char* const paths[] = {folder.c_str(), nullptr};
            OSRSetPROJSearchPaths(paths);
        }
    });
    if (withVectors)
        OGRRegisterAll();
    GDALAllRegister();
}

void gdalLastError(std::string* error)
{
    if (error)
        *error = CPLGetLastErrorMsg();
}

// Closes what an operation made and its source; false with GDAL's message without a result.
bool gdalCloseBoth(GDALDatasetH result, GDALDatasetH source, std::string* error)
{
    if (result)
        GDALClose(result);
    else
        gdalLastError(error);
    GDALClose(source);
    return result != nullptr;
}

// Null-terminated option list whose strings live as long as the object.
class GdalOptionList {
public:
    explicit GdalOptionList(std::vector<std::string> values) : strings(std::move(values))
    {
        for (std::string& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    char** get() { return pointers.data(); }

private:
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

} // namespace

bool GDALConnector::getImageKelReference(const std::string& path, const std::vector<double>& pixels,
                                         std::vector<double>& world, std::string*)
{
    gdalRegisterAll();
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset)
        return false;
    double t[6];
    const bool ok = GDALGetGeoTransform(dataset, t) == CE_None;
    GDALClose(dataset);
    if (!ok)
        return false;
    for (size_t i = 0; i + 1 < pixels.size(); i += 2) {
        world.push_back(t[0] + pixels[i] * t[1] + pixels[i + 1] * t[2]);
        world.push_back(t[3] + pixels[i] * t[4] + pixels[i + 1] * t[5]);
    }
    return true;
}

bool GDALConnector::transformToImage(const std::string& source, const std::string& target,
                                     std::string* error)
{
    gdalRegisterAll();
    CPLErrorReset();
    GDALDatasetH dataset = GDALOpen(source.c_str(), GA_ReadOnly);
    if (!dataset) {
        gdalLastError(error);
        return false;
    }
    GdalOptionList list({"-of", "PNG"});
    GDALTranslateOptions* options = GDALTranslateOptionsNew(list.get(), nullptr);
    GDALDatasetH result = GDALTranslate(target.c_str(), dataset, options, nullptr);
    GDALTranslateOptionsFree(options);
    return gdalCloseBoth(result, dataset, error);
}

bool GDALConnector::transformVectorToRaster(const std::string& source, const std::string& base,
                                            std::string* error, int red, int green, int blue,
                                            long width, long height)
{
    gdalRegisterAll();
    CPLErrorReset();
    GDALDatasetH vectors = GDALOpenEx(source.c_str(), GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr);
    if (!vectors) {
        gdalLastError(error);
        return false;
    }
    GdalOptionList list({"-at", "-co", "alpha=yes", "-a_nodata", "255", "-a_nodata", "0", "-a_nodata", "0",
                         "-a_nodata", "0", "-burn", std::to_string(red), "-burn", std::to_string(green),
                         "-burn", std::to_string(blue), "-burn", "255", "-ts", std::to_string(width),
                         std::to_string(height), "-ot", "Byte"});
    GDALRasterizeOptions* options = GDALRasterizeOptionsNew(list.get(), nullptr);
    GDALDatasetH raster = GDALRasterize((base + ".tif").c_str(), nullptr, vectors, options, nullptr);
    GDALRasterizeOptionsFree(options);
    GDALClose(vectors);
    if (!raster) {
        gdalLastError(error);
        return false;
    }
    GDALClose(raster);
    return transformToImage(base + ".tif", base + ".png", error);
}

bool GDALConnector::reprojectTifToCurrent(const std::string& source, const std::string& target,
                                          int zone, bool north, const std::string& system,
                                          std::string* error)
{
    gdalRegisterAll();
    CPLErrorReset();
    const std::string targetSystem =
        !system.empty() ? system : "EPSG:" + std::to_string((north ? 32600 : 32700) + zone);
    GDALDatasetH dataset = GDALOpen(source.c_str(), GA_ReadOnly);
    if (!dataset) {
        gdalLastError(error);
        return false;
    }
    GdalOptionList list({"-t_srs", targetSystem});
    GDALWarpAppOptions* options = GDALWarpAppOptionsNew(list.get(), nullptr);
    GDALDatasetH sources[1] = {dataset};
    GDALDatasetH result = GDALWarp(target.c_str(), nullptr, 1, sources, options, nullptr);
    GDALWarpAppOptionsFree(options);
    return gdalCloseBoth(result, dataset, error);
}

bool GDALConnector::exportAsGeoTiff(const std::string& source, const std::string& target, double minX,
                                    double minY, double maxX, double maxY, const std::string& system)
{
    gdalRegisterAll(false);
    GDALDataset* dataset = GDALDataset::FromHandle(GDALOpen(source.c_str(), GA_ReadOnly));
    if (!dataset)
        return false;
    const int w = dataset->GetRasterXSize(), h = dataset->GetRasterYSize();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* copy = driver ? driver->CreateCopy(target.c_str(), dataset, FALSE, nullptr, nullptr, nullptr)
                               : nullptr;
    if (!copy) {
        GDALClose(dataset);
        return false;
    }
    double t[6] = {minX, (maxX - minX) / w, 0, maxY, 0, (minY - maxY) / h};
    copy->SetGeoTransform(t);
    OGRSpatialReference srs;
    if (!system.empty() && srs.SetFromUserInput(system.c_str()) == OGRERR_NONE) {
        char* wkt = nullptr;
        if (srs.exportToWkt(&wkt) == OGRERR_NONE)
            copy->SetProjection(wkt);
        VSIFree(wkt);
    }
    GDALClose(copy);
    GDALClose(dataset);
    return true;
}

// ---------------------------------------------------------------- KML and KMZ

struct GdalKmlReader {
    GDALConnector& c;
    double elevation;
    std::string layer;

    static int utmZone(double longitude) { return 1 + static_cast<int>((longitude + 180) / 6); }

    static bool toUtm(OGRGeometry* g)
    {
        if (!g)
            return false;
        double rx, ry;
        if (wkbFlatten(g->getGeometryType()) == wkbPoint) {
            rx = g->toPoint()->getX();
            ry = g->toPoint()->getY();
        } else {
            OGREnvelope e;
            g->getEnvelope(&e);
            rx = (e.MinX + e.MaxX) * 0.5;
            ry = (e.MinY + e.MaxY) * 0.5;
        }
        OGRSpatialReference from, to;
        from.SetWellKnownGeogCS("WGS84");
        to.SetWellKnownGeogCS("WGS84");
        to.SetUTM(utmZone(rx), ry >= 0);
        from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        OGRCoordinateTransformation* ct = OGRCreateCoordinateTransformation(&from, &to);
        if (!ct)
            return false;
        const OGRErr err = g->transform(ct);
        OGRCoordinateTransformation::DestroyCT(ct);
        if (err != OGRERR_NONE) {
            CPLError(CE_Failure, CPLE_AppDefined, "Geometry transformation failed with error code %d", err);
            return false;
        }
        return true;
    }

    std::string composedName(OGRFeature* f, std::string* description, std::map<std::string, std::string>* attributes) const
    {
        auto field = [&](const char* name) {
            const int i = f->GetFieldIndex(name);
            return i < 0 ? std::string() : std::string(f->GetFieldAsString(i));
        };
        const std::string value = field("Name");
        *description = field("Description");
        for (int i = 0; i < f->GetFieldCount(); ++i)
            (*attributes)[f->GetFieldDefnRef(i)->GetNameRef()] = f->GetFieldAsString(i);
        if (!value.empty())
            return layer.empty() ? value : layer + "/" + value;
        const size_t slash = c.kmlPath.find_last_of("/\\");
        return layer + "/" + (slash == std::string::npos ? c.kmlPath : c.kmlPath.substr(slash + 1));
    }

    void named(KelPolygon* p, OGRFeature* f) const
    {
        std::string description;
        std::map<std::string, std::string> attributes;
        p->setPolygonName(composedName(f, &description, &attributes));
        p->setDescription(description);
        p->setCustomAttributes(attributes);
    }

    void named(KelPoint3D* p, OGRFeature* f) const
    {
        std::string description;
        std::map<std::string, std::string> attributes;
        const std::string name = composedName(f, &description, &attributes);
        const size_t slash = name.find('/');
        p->setPointName(slash == std::string::npos ? name : name.substr(slash + 1));
        p->setDescription(description);
        p->setCustomAttributes(attributes);
    }

    // Copy construction drops a point's name, description and attributes (a vector
    // growing copies its points that way), assignment keeps them.
    static void append(std::vector<KelPoint3D>* list, const KelPoint3D& p)
    {
        if (list->size() == list->capacity()) {
            std::vector<KelPoint3D> grown;
            grown.reserve(list->size() * 2 + 4);
            grown.resize(list->size());
            for (size_t i = 0; i < list->size(); ++i)
                grown[i] = (*list)[i];
            list->swap(grown);
        }
        list->emplace_back();
        list->back() = p;
    }

    KelPoint3D point(const OGRPoint* p) const
    {
        return KelPoint3D(p->getX(), p->getY(), p->getGeometryType() == wkbPoint25D ? p->getZ() : elevation);
    }

    void line(const OGRLineString* l, OGRFeature* f)
    {
        auto outline = std::make_shared<KelPolygon>();
        for (int i = 0; i < l->getNumPoints(); ++i)
            outline->addControlPoint(l->getX(i), l->getY(i), elevation);
        named(outline.get(), f);
        c.kmzLines.push_back(outline);
    }

    void ring(const OGRLinearRing* r, OGRFeature* f)
    {
        if (!r)
            return;
        auto outline = std::make_shared<KelPolygon>();
        const bool hasZ = r->Is3D();
        for (int i = 0; i < r->getNumPoints(); ++i)
            outline->addControlPoint(r->getX(i), r->getY(i), hasZ ? r->getZ(i) : elevation);
        named(outline.get(), f);
        c.kmzPolygons.push_back(outline);
    }

    void polygon(const OGRPolygon* p, OGRFeature* f)
    {
        if (!p)
            return;
        ring(p->getExteriorRing(), f);
        for (int i = 0; i < p->getNumInteriorRings(); ++i)
            ring(p->getInteriorRing(i), f);
    }

    void load(OGRFeature* f)
    {
        OGRGeometry* g = f->GetGeometryRef();
        if (!g)
            return;
        const OGRwkbGeometryType flat = wkbFlatten(g->getGeometryType());
        toUtm(g);
        switch (flat) {
        case wkbPoint: {
            KelPoint3D p = point(g->toPoint());
            named(&p, f);
            append(&c.kmzPoints[layer], p);
            break;
        }
        case wkbLineString:
            line(g->toLineString(), f);
            break;
        case wkbPolygon:
            polygon(g->toPolygon(), f);
            break;
        case wkbMultiPoint:
            for (const OGRPoint* p : *g->toMultiPoint())
                append(&c.kmzPoints[layer], point(p));
            break;
        case wkbMultiLineString:
            for (const OGRLineString* l : *g->toMultiLineString())
                line(l, f);
            break;
        case wkbMultiPolygon:
            for (const OGRPolygon* p : *g->toMultiPolygon())
                polygon(p, f);
            break;
        default:
            break;
        }
    }
};

namespace {

// Every feature of every layer, each destroyed after use; false when the file does not open.
template <class OnFeature>
bool gdalEachFeature(const std::string& path, OnFeature onFeature)
{
    gdalRegisterAll();
    GDALDataset* ds = GDALDataset::FromHandle(
        GDALOpenEx(path.c_str(), GDAL_OF_READONLY | GDAL_OF_VECTOR, nullptr, nullptr, nullptr));
    if (!ds)
        return false;
    for (int i = 0; i < ds->GetLayerCount(); ++i) {
        OGRLayer* layer = ds->GetLayer(i);
        if (!layer)
            continue;
        layer->ResetReading();
        while (OGRFeature* f = layer->GetNextFeature()) {
            onFeature(layer->GetName(), f);
            OGRFeature::DestroyFeature(f);
        }
    }
    GDALClose(ds);
    return true;
}

} // namespace

std::vector<std::string> GDALConnector::getKmzGeometryFeatures(const std::string& path)
{
    std::vector<std::string> out;
    if (!gdalEachFeature(path, [&](const char*, OGRFeature* f) {
            if (const OGRGeometry* g = f->GetGeometryRef())
                out.push_back(std::string("Geometry Type: ") + OGRToOGCGeomType(g->getGeometryType()));
        }))
        std::fputs("Failed to open KMZ file.\n", stderr);
    return out;
}

std::map<std::string, std::vector<KelPoint3D>> GDALConnector::getKmzPoints() const
{
    // Assignment keeps names, descriptions and attributes; copy construction does not.
    std::map<std::string, std::vector<KelPoint3D>> out;
    for (const auto& [layer, points] : kmzPoints) {
        std::vector<KelPoint3D>& copy = out[layer];
        copy.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            copy[i] = points[i];
    }
    return out;
}

void GDALConnector::loadKML(const std::string& path, double elevation)
{
    kmlPath = path;
    kmzPolygons.clear();
    kmzLines.clear();
    kmzPoints.clear();
    GdalKmlReader reader{*this, elevation, ""};
    gdalEachFeature(path, [&](const char* layer, OGRFeature* f) {
        reader.layer = layer;
        reader.load(f);
    });
}

// ---------------------------------------------------------------- web map images

namespace {

// GDAL progress: per mille into the object's progress; stops when its stop flag is set.
int CPL_STDCALL gdalWmsFetchProgress(double fraction, const char*, void* data)
{
    const KelObject* object = static_cast<const KelObject*>(data);
    if (!object)
        return TRUE;
    object->setProgressFraction(fraction);
    return object->getProgressStop() ? FALSE : TRUE;
}

// Converts (x, y) in place from source into Web Mercator, both in longitude-first order.
bool gdalPointToWebMercator(OGRSpatialReference& source, double& x, double& y)
{
    OGRSpatialReference target;
    if (target.importFromEPSG(3857) != OGRERR_NONE)
        return false;
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformation* ct = OGRCreateCoordinateTransformation(&source, &target);
    if (!ct)
        return false;
    double px = x, py = y;
    const bool ok = ct->Transform(1, &px, &py) && std::isfinite(px) && std::isfinite(py);
    OGRCoordinateTransformation::DestroyCT(ct);
    if (ok) {
        x = px;
        y = py;
    }
    return ok;
}

std::string gdalXmlEscaped(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += ch;
        }
    }
    return out;
}

std::string gdalFixed(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

} // namespace

std::string GDALConnector::createWmsXml(const std::string& serverUrl, int tileLevel) const
{
    const std::string edge = gdalFixed(20037508.34), negativeEdge = gdalFixed(-20037508.34);
    return "<GDAL_WMS>\n"
           "    <Service name=\"TMS\">\n"
           "       <ServerUrl>" + gdalXmlEscaped(serverUrl) + "</ServerUrl>\n"
           "    </Service>\n"
           "    <DataWindow>\n"
           "        <UpperLeftX>" + negativeEdge + "</UpperLeftX>\n"
           "        <UpperLeftY>" + edge + "</UpperLeftY>\n"
           "        <LowerRightX>" + edge + "</LowerRightX>\n"
           "        <LowerRightY>" + negativeEdge + "</LowerRightY>\n"
           "\t\t <TileLevel> " + std::to_string(tileLevel) + "</TileLevel>\n"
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
}

bool GDALConnector::transformUTMToEPSG3857(double& x, double& y, int zone, bool north) const
{
    OGRSpatialReference source;
    source.SetUTM(zone, north);
    if (source.SetWellKnownGeogCS("WGS84") != OGRERR_NONE)
        return false;
    return gdalPointToWebMercator(source, x, y);
}

bool GDALConnector::transformToEPSG3857(double& x, double& y, const std::string& system) const
{
    if (system.size() <= 5)
        return false;
    const char* digits = system.c_str() + 5;
    char* end = nullptr;
    const long code = std::strtol(digits, &end, 10);
    if (end == digits || code <= 0 || code > 0x7fffffff)
        return false;
    OGRSpatialReference source;
    if (source.importFromEPSG(static_cast<int>(code)) != OGRERR_NONE)
        return false;
    return gdalPointToWebMercator(source, x, y);
}

bool GDALConnector::fetchImageFromWMS(const std::string& output, double minX, double minY, double maxX,
                                      double maxY, int zone, bool north, const std::string& system,
                                      const std::string& serverUrl, int tileLevel, KelObject* progress,
                                      std::string* error)
{
    gdalRegisterAll();
    CPLErrorReset();
    std::string projectSystem = system;
    bool converted;
    if (!projectSystem.empty()) {
        std::string lower = projectSystem;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("epsg") == std::string::npos)
            projectSystem = "EPSG:" + projectSystem;
        converted = transformToEPSG3857(minX, minY, projectSystem) &&
                    transformToEPSG3857(maxX, maxY, projectSystem);
    } else {
        converted = transformUTMToEPSG3857(minX, minY, zone, north) &&
                    transformUTMToEPSG3857(maxX, maxY, zone, north);
    }
    if (!converted) {
        if (error)
            *error = "Could not convert the image corners from " +
                     (projectSystem.empty() ? "UTM zone " + std::to_string(zone) + (north ? " north" : " south")
                                            : projectSystem) +
                     " to EPSG:3857.";
        return false;
    }

    const std::string xml = createWmsXml(serverUrl, tileLevel);
    const size_t slash = output.find_last_of("/\\");
    const std::string temporary =
        slash == std::string::npos ? std::string("tempTif.tif") : output.substr(0, slash + 1) + "tempTif.tif";

    GDALDatasetH service = GDALOpen(xml.c_str(), GA_ReadOnly);
    if (!service) {
        gdalLastError(error);
        return false;
    }
    GdalOptionList list({"-projwin", gdalFixed(minX), gdalFixed(maxY), gdalFixed(maxX), gdalFixed(minY)});
    GDALTranslateOptions* options = GDALTranslateOptionsNew(list.get(), nullptr);
    GDALTranslateOptionsSetProgress(options, gdalWmsFetchProgress, progress);
    GDALDatasetH cropped = GDALTranslate(temporary.c_str(), service, options, nullptr);
    GDALTranslateOptionsFree(options);
    if (!gdalCloseBoth(cropped, service, error))
        return false;
    return reprojectTifToCurrent(temporary, output, zone, north, projectSystem, error);
}
