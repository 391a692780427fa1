#pragma once

// Miscellaneous geometry routines: character utilities, convolution, dual shapes,
// frames, helices, super-ellipses, seeds and time stamps.
class GeometryUnclassified {
public:
    GeometryUnclassified() = default;
    GeometryUnclassified(const GeometryUnclassified&) = default;
    GeometryUnclassified& operator=(const GeometryUnclassified&);
    GeometryUnclassified& operator=(GeometryUnclassified&&);
};
