#pragma once
#include "objects/KelPoint2D.h"

#include <iosfwd>
#include <map>
#include <string>
#include <tuple>

// A persistent 3D point with a name, a description and free attributes, rotations
// about the axes and plane-frame helpers. Angles are degrees.
class KelPoint3D : public KelPoint2D {
public:
    explicit KelPoint3D(double x = 0.0, double y = 0.0, double z = 0.0);
    explicit KelPoint3D(const std::tuple<double, double, double>& xyz);
    // Copies the coordinates only: stream state, swap flags, name, description and
    // attributes are those of a new point.
    KelPoint3D(const KelPoint3D& other);
    KelPoint3D& operator=(const KelPoint3D& other) = default;

    ~KelPoint3D() override = default;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // One block "KelPoint3D" with "xCoord", "yCoord", "zCoord" (no KelPoint2D block);
    // the first swap flag set (XY, XZ, YZ) exchanges two keys. Flags stay set.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    double getZ() const { return z; }
    void get(double* px, double* py, double* pz) const;
    void get(double p[3]) const;
    // Each set clears the XZ and YZ swap flags.
    void set(double px, double py, double pz);
    void set(const double p[3]);
    void set(const std::tuple<double, double, double>& xyz);
    void translate(double dx, double dy, double dz);
    void scale(double sx, double sy, double sz);
    // Right-handed rotations about the coordinate axes.
    void rotateX(double angle);
    void rotateY(double angle);
    void rotateZ(double angle);
    // Right-handed rotation by angle about the axis (ax, ay, az) through the origin;
    // a zero axis leaves the point.
    void rotate(double angle, double ax, double ay, double az);
    // Moves each coordinate by between 1.01 and 2 times amount, drawn from the
    // run-time generator seeded with the current second.
    void shuffle(double amount);
    double distance(double px, double py, double pz) const;
    double distance(const KelPoint3D& other) const;
    void setSwapXZ(bool swap) { swapXZ = swap; }
    void setSwapYZ(bool swap) { swapYZ = swap; }
    void setPointName(const std::string& name) { pointName = name; }
    std::string getPointName() const { return pointName; }
    void setDescription(const std::string& text) { description = text; }
    std::string getDescription() const { return description; }
    void setCustomAttributes(const std::map<std::string, std::string>& attributes)
    {
        customAttributes = attributes;
    }
    std::map<std::string, std::string> getCustomAttribute() const { return customAttributes; }
    // Ascending by x, then y, then z (a strict weak order; a coordinate that is not a
    // number sorts after every number).
    bool operator<(const KelPoint3D& other) const;

    static void segmentPointNear(double x1, double y1, double z1, double x2, double y2, double z2,
                                 double px, double py, double pz, double* nx, double* ny,
                                 double* nz);
    static double segmentDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                  double px, double py, double pz);
    static double segmentDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                  double x3, double y3, double z3, double x4, double y4, double z4);
    // The plan distance from (px, py) to the line through (x1, y1) and (x2, y2).
    static double lineDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                               double px, double py, double pz);
    static double triangleArea(double x1, double y1, double z1, double x2, double y2, double z2,
                               double x3, double y3, double z3);
    static double distance(double x1, double y1, double z1, double x2, double y2, double z2);
    static double distance(const KelPoint3D& a, const KelPoint3D& b);
    // Coordinates of (x, y, z) in the frame (origin, u, v), and back for an
    // orthonormal frame; u and v are not normalised.
    static void create2D(const KelPoint3D& origin, const KelPoint3D& u, const KelPoint3D& v,
                         double x, double y, double z, double* s, double* t);
    static void create3D(const KelPoint3D& origin, const KelPoint3D& u, const KelPoint3D& v,
                         double s, double t, double* x, double* y, double* z);

private:
    bool swapXZ = false;
    bool swapYZ = false;
    double z = 0.0;
    std::string pointName;
    std::string description;
    std::map<std::string, std::string> customAttributes;
};
