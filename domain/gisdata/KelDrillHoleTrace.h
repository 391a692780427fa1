#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One survey station or desurveyed point of a hole: depth along the hole, azimuth
// (degrees clockwise from north) and dip (degrees, negative downward), coordinates.
// -999 marks a missing angle.
class KelDrillHoleSurvey {
public:
    // Stores the values and brings the angles into range once.
    void setSurvey(double depth, double azimuth, double dip);
    double getSurvey(double* azimuth, double* dip) const;
    void setCoordinates(double x, double y, double z);
    void getCoordinates(double* x, double* y, double* z) const;
    double getX() const { return x; }
    double getY() const { return y; }
    double getZ() const { return z; }
    double getDepth() const { return depth; }
    double getAzimuth() const { return azimuth; }
    double getDip() const { return dip; }

    // Selects the comparison of operator() for the calling thread only.
    static void setSortingByZ(bool byZ);
    bool operator()(const KelDrillHoleSurvey& a, const KelDrillHoleSurvey& b) const;

    double depth = 0.0;
    double azimuth = 0.0;
    double dip = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

private:
    static thread_local bool s_sortByZ;
};

// The desurveyed trace of one hole: stations from the collar down, and the list of
// points interpolated along it at a regular depth step.
class KelDrillHoleTrace {
public:
    KelDrillHoleTrace();

    void clear();
    void setUseOldMethod(bool old) { useOldMethod = old; }
    void setDrillHole(std::string name, double holeLength);
    std::string getName() const { return holeName; }
    double getLength() const { return length; }
    void setWedge(std::string parentHole, double depth);
    bool getWedge(std::string* parentHole, double* depth) const;
    bool isWedged() const { return wedgeDepth != 0; }

    // The first station must lie at depth 0, later ones strictly deeper. Completes the
    // caller's record (angles in range, coordinates when both angles are given).
    bool add(KelDrillHoleSurvey& station);
    // The number of points built; 0 without stations, collar or length.
    int32_t interpolate(double step, bool stationsOnly);
    // The stations, already desurveyed, become the points as they are.
    void setToInterpolated();

    const std::vector<KelDrillHoleSurvey>& getStations() const { return stations; }
    const std::vector<KelDrillHoleSurvey>& getInterpolated() const { return interpolated; }
    const std::vector<bool>& getComputed() const { return computed; }

    // ---- Queries on a built trace ------------------------------------------------------
    bool findPosition(double depth, double* x, double* y, double* z, double* azimuth, double* dip);
    // The depth of the trace nearest to a point, by bisection to the tolerance.
    double findPosition(double x, double y, double z, double* azimuth, double* dip, double tolerance);
    void createBenchs();
    static double computeDepthByBench(double dip1, double z1, double dip2, double z2, double segmentLength,
                                      double z);
    static bool computeSurveyByBench(const KelDrillHoleSurvey& lower, const KelDrillHoleSurvey& upper, double z,
                                     KelDrillHoleSurvey* out, bool oldMethod);
    bool findPositionByBench(double z, double* depth, double* x, double* y, double* outZ, double* azimuth,
                             double* dip);
    std::vector<double> getSurveysDepth(double from, double to, bool interpolatedList) const;
    void reset() { cursor = 0; }
    bool getNext(KelDrillHoleSurvey* point, bool* isComputed);
    bool getCurrent(KelDrillHoleSurvey* point, bool* isComputed) const;
    bool getPrevious(KelDrillHoleSurvey* point, bool* isComputed) const;
    bool getLast(KelDrillHoleSurvey* point, bool* isComputed) const;
    // False when the mean deviation rate from the collar exceeds maxRate somewhere.
    bool isValid(double maxRate, double* rate, double* depth) const;
    bool traceCrossBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
    void addExtend(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin, double* zmax) const;

    static void computeTracePoint(double azimuth1, double dip1, double azimuth2, double dip2, double segmentLength,
                                  double distance, double* x, double* y, double* z, bool oldMethod);
    static bool computeSurvey(const KelDrillHoleSurvey& from, const KelDrillHoleSurvey& to, double depth,
                              KelDrillHoleSurvey* out, bool oldMethod);
    static void beering(double azimuth, double dip, double* x, double* y, double* z);
    static double azimuth(double dx, double dy);
    static double dip(double dx, double dy, double dz);

private:
    void preInterpolate();
    int32_t interpolate(double step, const KelDrillHoleSurvey& from, const KelDrillHoleSurvey& to, double tolerance);
    bool findSurvey(double depth, KelDrillHoleSurvey* before, KelDrillHoleSurvey* after);
    bool findSurveyByBench(double z, KelDrillHoleSurvey* lower, KelDrillHoleSurvey* upper) const;
    bool pointInBox(double x, double y, double z) const;
    bool flagAt(size_t index) const { return index < computed.size() ? computed[index] : true; }
    static double pointSegmentDist(const double* a, const double* b, const double* p);
    static double euclideanDist(const double* a, const double* b);
    void appendPoint(const KelDrillHoleSurvey& point, bool isComputed);

    static void computeTracePointInternal(double azimuth1, double dip1, double azimuth2, double dip2, double D,
                                          double L, double* x, double* y, double* z);
    static void computeTracePointMinCurvature(double azimuth1, double dip1, double azimuth2, double dip2, double D,
                                              double L, double* x, double* y, double* z);
    static double rad(double angle);
    static double deg(double angle);
    static double delta_angle(double a, double b);

    std::string holeName;
    double length = 0.0;
    double lastDepth = -1.0;
    double wedgeDepth = 0.0;
    std::string wedgeHole;
    std::vector<KelDrillHoleSurvey> stations;
    std::vector<double> stationDepths;
    std::vector<KelDrillHoleSurvey> interpolated;
    std::vector<double> interpolatedDepths;
    std::vector<bool> computed;
    std::vector<KelDrillHoleSurvey> benches;
    int32_t cursor = 0;
    bool useOldMethod = false;
    double box[6] = {1e-60, 1e60, 1e-60, 1e60, 1e-60, 1e60};
    bool useNextStation = true;
};
