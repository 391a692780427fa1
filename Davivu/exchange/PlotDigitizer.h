#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Traces lines on scanned plots: an edge image of the picture, then a chain of black
// pixels on it from a start pixel to the black pixel nearest a clicked end.
// Images are cv::Mat objects passed as untyped pointers, so OpenCV stays out of this
// header. A pixel (x, y) is column x, row y; the pixel operations read one-channel 8-bit
// unsigned and 16-bit signed images only. A black pixel has the value 0.
class PlotDigitizer {
public:
    // (x, y) pixels in walking order.
    using Chain = std::vector<std::pair<int, int>>;
    // (x, y) pixels ordered by x, then y.
    using PointSet = std::set<std::pair<int, int>>;

    PlotDigitizer() = default;
    PlotDigitizer(const PlotDigitizer&) = default;
    PlotDigitizer& operator=(const PlotDigitizer&) { return *this; }
    PlotDigitizer& operator=(PlotDigitizer&&) { return *this; }

    // Writes the edge image beside the picture as <base>_edges.<extension> and returns
    // that path, or the empty text when the picture cannot be read. threshold × 100 is
    // Canny's lower threshold, three times it the upper one. The last result is kept
    // for the process: the same key and threshold reuse it while its edge file exists.
    // edgeImage (a cv::Mat*, may be null) receives the edge image, sharing its pixels.
    static std::string canny(std::string& imagePath, std::string& key, double threshold, void* edgeImage);

    // The chain from (startX, startY) to the black pixel of the edge image nearest
    // (endX, endY), or an empty chain. imagePath becomes the edge image's path.
    static Chain createChain(std::string& imagePath, std::string& key, double threshold, Chain& chain,
                             int startX, int startY, int endX, int endY);

protected:
    // The chain from (x0, y0) to (x1, y1) on image, or an empty chain. A seed that is not
    // empty loses its last pixel; its other pixels begin the chain.
    static Chain createChain(void* image, Chain& seed, int x0, int y0, int x1, int y1);
    // The black pixels of the square of the given radius around (x, y), (x, y) excluded.
    static PointSet getPoints(void* image, long radius, int x, int y);

    // −1 for an image type without readable pixels or a pixel outside the image.
    static int16_t getValue(void* image, int x, int y);
    static void setValue(void* image, int x, int y, int16_t value);
    static bool isInsideVector(const PointSet& points, int x, int y);
    // The smallest squared distance from (x, y) to a member, that member in bestX, bestY
    // (ties to the first in set order); −1 for an empty set, outputs untouched.
    static double findCloserPoint(const PointSet& points, int x, int y, int* bestX, int* bestY);
    // Moves (x, y) to the nearest black pixel within radius (if any) and reads its value.
    static void findPoint(void* image, long radius, int* x, int* y, int16_t* value);

private:
    // The walk; true when it reached (x1, y1).
    static bool createChain(void* image, int x0, int y0, int x1, int y1, int maxLength, Chain* chain,
                            PointSet* visited);
    // The base is path up to its last "." (the whole path without one); the extension
    // follows that dot.
    static std::string splitFileName(const std::string& path, std::string* base, std::string* extension);
    // Every value other than 255 becomes 0.
    static void toBlackWhite(void* image);
};
