#pragma once
#include "plot/KelCanvasAbstract.h"

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Writes a prepared operation queue (after the writing, clipping and moving passes) as DXF
// entities: polylines, filled polygons as SOLID triangles and texts. Each record is removed as
// it is written. Shared by the DXF writers of both canvas families.
class DxfPageWriter {
public:
    using Operation = KelCanvasAbstract::Operation;

    bool layersBinding = true;
    // World output: 3D polylines at the converted points, no fills.
    bool world = false;
    std::function<void(double px, double py, double* x, double* y, double* z)> toWorld;
    std::function<bool(const std::string& text, std::vector<std::string>* pieces,
                       std::vector<long>* colours)>
        split;
    std::function<void(double angle, double length, double* x, double* y)> turtle;

    // The text box starts as the given rectangle; texts outside it are dropped.
    void write(std::ostream& out, std::deque<Operation>& queue, double boxXMin, double boxXMax,
               double boxYMin, double boxYMax);

    // 0.7 height per blank, one height per other character.
    static double computeLength(const std::string& text, double height);
    // Line type and visibility of a pen style; false leaves the line type as it is.
    static bool lineTypeOfStyle(int16_t style, std::string* lineType, bool* visible);
};
