#pragma once
#include "objects/KelPoint3D.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class KelObject;
class KelPolygon;

// Bridge to the GDAL library for georeferenced rasters: pixel positions to world
// coordinates, rasters to PNG, vector files burnt into coloured rasters, warping into a
// UTM zone and GeoTIFFs spanning a rectangle. No GDAL handle outlives a call. Error
// texts (may be null) receive GDAL's last message when GDAL reports the failure.
class GDALConnector {
public:
    // Appends (x, y) of each (column, row) pair of pixels through the raster's
    // geotransform; false (world untouched) without a raster or a geotransform.
    bool getImageKelReference(const std::string& path, const std::vector<double>& pixels,
                              std::vector<double>& world, std::string* error);
    bool transformToImage(const std::string& source, const std::string& target, std::string* error);
    // Writes base + ".tif" (RGBA, width x height) and base + ".png".
    bool transformVectorToRaster(const std::string& source, const std::string& base,
                                 std::string* error, int red, int green, int blue, long width,
                                 long height);
    // Top-left corner (minX, maxY), rows towards minY; system as GDAL's user input, or empty.
    bool exportAsGeoTiff(const std::string& source, const std::string& target, double minX,
                         double minY, double maxX, double maxY, const std::string& system);

    // "Geometry Type: " + the type's name for each feature with a geometry.
    std::vector<std::string> getKmzGeometryFeatures(const std::string& path);
    // Reads the file's polygon rings, line strings and points, converted from WGS 84
    // longitude and latitude into the UTM zone of each feature.
    void loadKML(const std::string& path, double elevation);
    std::vector<std::shared_ptr<KelPolygon>> getKmzPolygons() const { return kmzPolygons; }
    std::vector<std::shared_ptr<KelPolygon>> getKmzLines() const { return kmzLines; }
    std::map<std::string, std::vector<KelPoint3D>> getKmzPoints() const;

    // Fetches the imagery of the rectangle (in the project's system: EPSG system, or WGS 84
    // UTM zone when system is empty) from a tile map service (URL template with ${z},
    // ${x}, ${y}) at tileLevel and writes it warped into the project's system as output.
    // The crop goes to "tempTif.tif" beside output. progress receives per mille and may
    // stop the download. False with a message when a corner does not convert, the service
    // cannot be read, the download stops or fails, or the warp fails.
    bool fetchImageFromWMS(const std::string& output, double minX, double minY, double maxX, double maxY,
                           int zone, bool north, const std::string& system, const std::string& serverUrl,
                           int tileLevel, KelObject* progress, std::string* error);

private:
    friend class GDALConnectorTestAccess;
    friend struct GdalKmlReader;

    std::string kmlPath;
    std::vector<std::shared_ptr<KelPolygon>> kmzPolygons;
    std::vector<std::shared_ptr<KelPolygon>> kmzLines;
    std::map<std::string, std::vector<KelPoint3D>> kmzPoints;

    // Warps into system, or with an empty system into WGS 84 UTM zone (north or south).
    bool reprojectTifToCurrent(const std::string& source, const std::string& target, int zone,
                               bool north, const std::string& system, std::string* error);

    // GDAL's TMS service description over the Web Mercator square; the URL XML-escaped.
    std::string createWmsXml(const std::string& serverUrl, int tileLevel) const;
    // Converts (x, y) in place into EPSG:3857, longitude (easting) first in every system.
    bool transformUTMToEPSG3857(double& x, double& y, int zone, bool north) const;
    bool transformToEPSG3857(double& x, double& y, const std::string& system) const;
};
