#pragma once
#include <cstdint>
#include <string>

// One structural measurement of a hole: depth, type text and the core angles alpha
// (plane to core axis, degrees) and beta (around the core from the reference line).
class DB_Structure {
public:
    DB_Structure() = default;

    int32_t getKey() const { return key; }
    std::string getHoleName() { return holeName; }
    double getDepth() const { return depth; }
    double getAngle() const { return angle; }
    std::string getString() const { return text; }
    bool isFlipped() const { return flipped; }
    double getAlpha() const { return alpha; }
    double getBeta() const { return beta; }
    void setAngle(double newBeta, double newAlpha);
    // The plane's azimuth (0 to 360) and dip (0 to 90) from the core angles and the hole's
    // azimuth and dip at the structure's depth. A plane square to a vertical hole, whose
    // strike is undefined, gets azimuth 0.
    void getOriented(double azimuth, double dip, bool useTopLine, double* planeAzimuth, double* planeDip) const;

    int32_t key = -1;
    std::string holeName;
    double depth = 0.0;
    double angle = 0.0;
    std::string text;
    bool flipped = false;
    double alpha = 0.0;
    double beta = 0.0;
};
