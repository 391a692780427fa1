#include "exchange/GDALConnector.h"

#include "util/KelPathInfo.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <ogr_api.h>
#include <ogr_spatialref.h>
#include <ogr_srs_api.h>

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
