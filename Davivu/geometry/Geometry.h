#pragma once

// The umbrella of the geometry routine classes; it holds no routines.
class Geometry {
public:
    Geometry() = default;
    Geometry(const Geometry&) = default;
    Geometry& operator=(const Geometry&);
    Geometry& operator=(Geometry&&);
};
