#pragma once
#include "exchange/ExternalProgram.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace kel {
class ChildProcess;
}

// One conversation with the outside geometry program ("Geometry/Geometry") over its
// standard streams: a request, file names and numbers, point or value rows, then
// "Done" or "Failed". Meshes travel as files. The caller's holders (progress value in
// thousandths, progress text of 100 bytes, stop flag, error text) may each be null.
// A stop, a silent program (see setTimeout) or a program that ends without its answer
// makes the operation fail, and the program is ended.
class GeometryConnector {
public:
    GeometryConnector();
    ~GeometryConnector();
    GeometryConnector(const GeometryConnector&) = delete;
    GeometryConnector& operator=(const GeometryConnector&) = delete;

    // Points are x, y, z of each point in turn.
    bool convexHull3D(const std::vector<double>& points, const std::string& resultFile,
                      int32_t* progressValue, bool* stop, std::string* errorText);
    bool concaveHull3D(const std::vector<double>& points, const std::string& resultFile,
                       int32_t* progressValue, bool* stop, std::string* errorText);
    bool alphaWrapPoints(double alpha, double offset, const std::vector<double>& points,
                         const std::string& resultFile, int32_t* progressValue, bool* stop,
                         std::string* errorText);
    bool skinSurfaceMeshingInit(const std::string& resultFile, std::string* errorText);
    // Any point type with members X, Y and Z (such as a 3D vector of doubles).
    template <class Point>
    bool skinSurfaceMeshing(const std::vector<Point>& points, const std::vector<double>& values,
                            double level, const std::string& resultFile, int32_t* progressValue,
                            bool* stop, std::string* errorText)
    {
        std::vector<std::array<double, 3>> xyz;
        xyz.reserve(points.size());
        for (const Point& p : points)
            xyz.push_back({static_cast<double>(p.X), static_cast<double>(p.Y), static_cast<double>(p.Z)});
        return skinSurfaceMeshingRows(xyz, values, level, resultFile, progressValue, stop, errorText);
    }
    bool implicitFunction(const std::string& resultFile, const std::vector<double>& values,
                          int32_t* progressValue, bool* stop, std::string* errorText);
    bool alphaWrapMesh(double alpha, double offset, const std::string& meshFile,
                       const std::string& resultFile, int32_t* progressValue, bool* stop,
                       std::string* errorText);
    bool simplifyMesh(const std::string& meshFile, const std::string& resultFile, double factor,
                      int32_t* progressValue, bool* stop, std::string* errorText);
    bool meshSubdivision(const std::string& meshFile, const std::string& resultFile, int level,
                         int32_t secondValue, int32_t* progressValue, bool* stop,
                         std::string* errorText);
    // The program's report, or "Could not validate" / "Could not repair".
    std::string validate(const std::string& meshFile, const std::string& resultFile,
                         int32_t* progressValue, char* progressText, bool* stop,
                         std::string* errorText);
    std::string repair(const std::string& kind, const std::string& meshFile,
                       const std::string& resultFile, int32_t* progressValue, char* progressText,
                       bool* stop, std::string* errorText);
    bool operation(const std::string& request, const std::string& firstMesh,
                   const std::string& secondMesh, const std::string& resultFile,
                   int32_t* progressValue, bool* stop, std::string* errorText);
    bool boolUnion(const std::string& first, const std::string& second, const std::string& resultFile,
                   int32_t* progressValue, bool* stop, std::string* errorText);
    bool boolIntersection(const std::string& first, const std::string& second,
                          const std::string& resultFile, int32_t* progressValue, bool* stop,
                          std::string* errorText);
    bool boolSubstraction(const std::string& first, const std::string& second,
                          const std::string& resultFile, int32_t* progressValue, bool* stop,
                          std::string* errorText);

    // Longest silence of the program before an operation gives up.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    enum class Wait { Data, Stopped, TimedOut, Closed };

    bool skinSurfaceMeshingRows(const std::vector<std::array<double, 3>>& points,
                                const std::vector<double>& values, double level,
                                const std::string& resultFile, int32_t* progressValue, bool* stop,
                                std::string* errorText);
    bool pointsRequest(const char* request, const std::vector<double>* parameters,
                       const std::vector<double>& points, const std::string& resultFile,
                       int32_t* progressValue, bool* stop, std::string* errorText);

    bool connect(ProcessHolder* holder, const std::string& request, const std::string& connectionLine,
                 bool* stop, std::string* errorText);
    bool isReady(ProcessHolder* holder, bool* stop, std::string* errorText);
    bool disconnect(ProcessHolder* holder, std::string* log, int32_t* progressValue,
                    char* progressText, bool* stop, std::string* errorText);
    std::string getProgramPath();

    // Reads one burst; anything but data ends the operation through fail().
    Wait burst(ProcessHolder* holder, bool* stop, std::string& out);
    bool fail(ProcessHolder* holder, Wait why, std::string* errorText);
    // A burst, then one item and a line feed.
    bool sendAfterBurst(ProcessHolder* holder, const std::string& item, bool* stop,
                        std::string* errorText);

    ProcessHolder* processHolder = nullptr;
    kel::ChildProcess* process = nullptr;
    bool initStop = false;
    std::chrono::milliseconds m_timeout = kDefaultExternalTimeout;
};
