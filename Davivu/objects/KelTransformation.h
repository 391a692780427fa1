#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <iosfwd>

class KelSection;

// Maps points between world coordinates and new coordinates through a forward and an
// inverse 4 x 4 matrix (by columns, element (i, j) at i + 4 j; points are columns
// (x, y, z, 1)). Appending an operation with matrix A sets F := F A and
// I := A^-1 I, so the last operation appended acts first on a world point. An
// inactive transformation returns points unchanged. Angles are degrees.
class KelTransformation : public KelStream {
public:
    explicit KelTransformation(bool active = false);
    KelTransformation(const KelTransformation&) = default;
    KelTransformation& operator=(const KelTransformation&) = default;

    ~KelTransformation() override;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Virtual operations after those of KelStream, in slot order. Every other
    // conversion form goes through the two-point forms.
    virtual void worldToNew(double* x, double* y, double* z);
    virtual void worldToNew(double x, double y, double z, double* nx, double* ny, double* nz);
    virtual void newToWorld(double* x, double* y, double* z);
    virtual void newToWorld(double x, double y, double z, double* wx, double* wy, double* wz);
    // The matrices exchanged, rotation type 0, angles and translation negated, each
    // scale s replaced by 1 / s (0 stays 0); the same active flag.
    virtual KelTransformation getInverse();

    void worldToNew(const double in[3], double out[3]);
    void worldToNew(double p[3]);
    void newToWorld(const double in[3], double out[3]);
    void newToWorld(double p[3]);

    // Identity matrices, rotation type 0, every record 0.
    void clear(bool active);
    void setActive(bool active) { m_isActive = active; }
    bool isActive() const { return m_isActive; }

    void translate(double tx, double ty, double tz);
    // Appends Ry(c) Rx(b) Rz(-a); records yaw a, pitch b, roll c (rotation type 1).
    void rotate(double a, double b, double c);
    void rotateView(double a, double b, double c);
    // Appends Rz(-a) Rx(b) Ry(c) Rz(-d), built as turns about the turned axes
    // (rotation type 2).
    void rotateObject(double a, double b, double c, double d);
    // No guard against a zero factor: the inverse then holds an infinite element.
    void scale(double sx, double sy, double sz);
    void getObjectRotation(double* yaw, double* pitch, double* roll, double* yaw2) const;
    // Adds the other's recorded angles to this one's (each brought into [0, 360]) and
    // rebuilds the matrices from the sums alone.
    void applyObjectRotation(KelTransformation other);
    // The frame of a section: new x to the right, y up, z towards the viewer.
    void setFromSection(const KelSection& section, bool asObject);
    // Identity matrices, then rotate (0, -90, 0); the other records are kept.
    void clearView();

private:
    // F := F A and I := Ainv I.
    void append(const double a[16], const double aInverse[16]);

    bool m_isActive = false;
    double m_matrix[16];
    double m_inverse[16];
    int32_t m_typeOfRotation = 0;
    double m_yaw = 0.0;
    double m_pitch = 0.0;
    double m_roll = 0.0;
    double m_yaw2 = 0.0;
    double m_tx = 0.0;
    double m_ty = 0.0;
    double m_tz = 0.0;
    double m_sx = 0.0;
    double m_sy = 0.0;
    double m_sz = 0.0;
};
