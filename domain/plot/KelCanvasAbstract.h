#pragma once
#include "plot/KelCanvasText.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class KelPolyLine;

// The recording layer of the plot canvas: every 2D drawing call of a driver packs one
// operation record into a queue, and a writer prepares the queue with processWriting,
// processClipping and processMoving before it writes the records. Also holds the brush, the
// origin of absolute drawing calls, the clipping area and the 2D shapes built from moves and
// lines. Angles are degrees, counter-clockwise from +x.
class KelCanvasAbstract : public KelCanvasText {
public:
    // One recorded call. Codes 1 to 4 are clipping and names, 10 to 99 state settings,
    // 100 and above drawing (fields by code: see the drivers).
    struct Operation {
        int16_t code = 0;
        int16_t value = 0;
        int16_t red = 0;
        int16_t green = 0;
        int16_t blue = 0;
        std::string text;
        double d0 = 0;
        double d1 = 0;
        double d2 = 0;
        double d3 = 0;
        double d4 = 0;
        double d5 = 0;
        double d6 = 0;  // text size (codes 60 and 330)
    };

    KelCanvasAbstract() = default;
    KelCanvasAbstract(KelCanvasAbstract&&) noexcept = default;
    KelCanvasAbstract& operator=(KelCanvasAbstract&&) noexcept = default;

    void reset() override;

    virtual void setBrushStyle(int16_t style) = 0;
    // Packed colour, red in the low byte.
    virtual void setBrushColor(long rgb);
    virtual void setBrushColor(int16_t r, int16_t g, int16_t b) = 0;
    virtual int16_t getBrushStyle() { return brushStyle; }
    virtual void getBrushColor(int16_t* r, int16_t* g, int16_t* b);
    // The origin accumulates.
    virtual void setOrigin(double dx, double dy);
    virtual void getOrigin(double* x, double* y);
    virtual void resetOrigin();
    virtual void setClippingArea(double xMin, double xMax, double yMin, double yMax) = 0;
    virtual void clearClippingArea() = 0;
    virtual void getClippingArea(double* xMin, double* xMax, double* yMin, double* yMax);
    virtual void lineToRel(double dx, double dy) = 0;
    virtual void moveToRel(double dx, double dy) = 0;
    virtual void startPolygon() = 0;
    virtual void fillPolygon() = 0;
    // Point values are packed colours (with usePointColours); a negative value lifts the pen.
    virtual void draw2D(KelPolyLine& line, bool usePointColours);
    // Reference point (-999, -999) for none.
    virtual void spannedTextGroupBegin(double x, double y) = 0;
    virtual void spannedTextGroupEnd() = 0;
    virtual void writeSpannedText(double x, double y, double dx, double dy, double offset,
                                  double margin, bool otherSide, std::string text,
                                  int16_t vertical, double* ux, double* uy) = 0;
    virtual void moveOrthogonal(double x, double y, double dx, double dy, double distance,
                                double* outX, double* outY) = 0;

    // The three passes of a writer's flush, in this order.
    void processWriting();
    void processClipping(double* xMin, double* xMax, double* yMin, double* yMax);
    void processMoving(double dx, double dy);

    void moveTurtleTo(double angle, double length);
    void lineTurtleTo(double angle, double length);
    void rectangle(double x, double y, double width, double height, bool filled, double angle);
    void circle(double x, double y, double radius);
    // count 0: from the perimeter, 72 segments per unit, at least 10.
    void ellipse(double cx, double cy, double ry, double rx, double angle, long count);
    // Direction of (x, y) in degrees 0 to 360; (x, y) becomes its unit vector.
    double computeAngle(double* x, double* y);
    // Current paper position, origin not included.
    void getPosition(double* x, double* y);

    const std::deque<Operation>& getOperations() const { return operations; }

protected:
    void pack(Operation op);
    // Inserts the temporary records behind the record at *position; *position ends on the
    // last one inserted.
    void insertTemporary(size_t* position);
    // Lays out the labels (indexes into operations) of one group.
    void processSpannedWriting(const std::vector<size_t>& labels, double referenceX,
                               double referenceY);
    void processSpannedWriting(const std::vector<std::vector<size_t>>& subgroups,
                               std::vector<double>& gaps, const std::vector<double>& angles);
    double processSpannedWriting(const std::vector<size_t>& subgroup, double gapBefore,
                                 double gapAfter, double angle);
    double processSpannedWriting(const std::vector<size_t>& subgroup, double shift, double angle,
                                 double spacing, bool write);
    void computeTurtle(double angle, double length, double* x, double* y);

    std::deque<Operation> operations;
    std::deque<Operation> temporaryOperations;
    bool useOrigin = true;
    bool temporaryMode = false;
    double clipXMin = 0;
    double clipXMax = 0;
    double clipYMin = 0;
    double clipYMax = 0;
    double originX = 0;
    double originY = 0;
    int16_t brushRed = 0;
    int16_t brushGreen = 0;
    int16_t brushBlue = 0;
    int16_t brushStyle = HATCH_NONE;
    // The stream-capable canvas lays groups out without reference point and label margins.
    bool spannedReferenceAndMargin = true;

private:
    void computeRotationMatrix(double angle, double cx, double cy);
    void applyRotationMatrix(double* x, double* y);
};
