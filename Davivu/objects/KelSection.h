#pragma once
#include "objects/KelElement.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// A named plane of the model with a slab around it (the corridor), a camera window on
// it, a preferred camera, a display key, undo information, an image rectangle and a
// plane basis for 2D coordinates.
//
// The plane passes through the anchor a with the unit normal
// n = (cos((90 - az) k) cos(dip k), sin((90 - az) k) cos(dip k), sin(dip k)),
// k = 0.017453292519943, az and dip in degrees. The signed distance of a point is
// s(p) = n . (p - a); the back plane lies at s = +back, the front plane at s = -front.
class KelSection : public KelElement {
public:
    // Four corners of an image rectangle, corner 0 to 3.
    class Rect : public KelStream {
    public:
        Rect() = default;
        Rect(const Rect&) = default;
        Rect& operator=(const Rect&) = default;
        ~Rect() override;
        KelStream* createInstance() const override;
        using KelStream::createInstance;
        void serialize(std::iostream* stream, bool read, bool sized) override;

        void setRect(double x0, double y0, double z0, double x1, double y1, double z1, double x2,
                     double y2, double z2, double x3, double y3, double z3);
        void getRect(double* x0, double* y0, double* z0, double* x1, double* y1, double* z1,
                     double* x2, double* y2, double* z2, double* x3, double* y3,
                     double* z3) const;
        // True when the twelve values are not all equal.
        bool isInitialized() const;

    private:
        double m_c[12] = {};
    };

    KelSection();
    KelSection(const KelSection&) = default;
    KelSection(KelSection&&) = default;
    KelSection& operator=(const KelSection&) = default;
    KelSection& operator=(KelSection&&) = default;

    ~KelSection() override;
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Naming.
    std::string getName() const { return m_name; }
    std::string getOldName() const { return m_oldName; }
    void setName(std::string name);
    // The characters before the first digit, '-' or '+'.
    std::string getNamePrefix() const;
    // The length of the first run of decimal digits.
    int32_t countNameDigits() const;
    // Rewrites the numbers of the name to fixed widths: integer parts padded on the
    // left with zeros to integerWidth, fractional parts on the right to decimalWidth.
    // False, and the name unchanged, when the result would exceed 84 characters.
    bool normalizeName(int integerWidth, int decimalWidth);

    // Anchor, orientation and corridor. Values below 1e-5 in magnitude are stored as 0.
    void getAnchorPoint(double* x, double* y, double* z) const;
    void getAnchorPoint(double p[3]) const;
    // Also moves the basis origin to the anchor.
    void setAnchorPoint(double x, double y, double z);
    void setAnchorPoint(const double p[3]);
    // The point projected on the reference's plane; the basis origin stays.
    void setAnchorPoint(KelSection reference, double x, double y, double z);
    void getAngles(double* azimuth, double* dip) const;
    void setAngles(double azimuth, double dip);
    void getCorridor(double* front, double* back) const;
    // Negative widths are stored as their magnitude.
    void setCorridor(double front, double back);
    void getTempCorridor(double* front, double* back) const;
    void setTempCorridor(double front, double back);
    void resetTempCorridor();

    // Camera.
    void getCameraWindow(double* width, double* height) const;
    // A size not above 0.001 becomes 100.
    void setCameraWindow(double width, double height);
    void scaleCameraWindow(double factor);
    void getCameraViewportRatio(double* rx, double* ry) const;
    void setCameraViewportRatio(double rx, double ry);
    // The stored position projected on the plane.
    void getCameraPosition(double* x, double* y, double* z) const;
    void getCameraPosition(double p[3]) const;
    // Stores the projection of the point on the plane.
    void setCameraPosition(double x, double y, double z);
    void setCameraPosition(const double p[3]);

    // Preferred camera: position and window; all five zero when none.
    void getPreferedCamera(double* x, double* y, double* z, double* width, double* height) const;
    void setPreferedCamera(double x, double y, double z, double width, double height);
    bool isPreferedSectionSet() const;
    void setPreferedCamera(bool onlyIfUnset);
    void resetPreferedCamera();

    // Display key and undo.
    void setDisplayKey(int32_t key) { m_displayKey = key; }
    int32_t getDisplayKey() const { return m_displayKey; }
    void clearDisplayKey() { m_displayKey = -1; }
    bool haveDisplayKey() const { return m_displayKey != -1; }
    void setUndoType(int type, std::string message);
    int getUndoType() const { return m_undoType; }
    std::string getUndoMessage() const { return m_undoMessage; }

    // Image rectangle and transparency.
    void setImageRect(const Rect& rect) { m_imageRect = rect; }
    void getImageRect(Rect* rect) const { *rect = m_imageRect; }
    // With the map-image switch on, or an image rectangle not initialised, the image
    // rectangle first becomes the section rectangle.
    void getImageRect(double* x0, double* y0, double* z0, double* x1, double* y1, double* z1,
                      double* x2, double* y2, double* z2, double* x3, double* y3, double* z3);
    void initImageRect();
    void setImageIsModified() { m_imageModified = true; }
    // Returns the flag and clears it.
    bool isImageModified();
    void setTransparency(int32_t value);
    int32_t getTransparency() const { return m_transparency; }
    void setTransparencyModified(bool modifiedFlag) { m_transparencyModified = modifiedFlag; }
    bool isTransparencyModified() const { return m_transparencyModified; }
    // toggle true inverts the process-wide switch; both forms return its value.
    static bool mapImage(bool toggle);

    // Copies name, angles, corridor, camera position (as getCameraPosition gives it),
    // anchor, viewport ratio and camera window.
    void set(KelSection& source);

    // Orientation and plane.
    void getNormal(double* nx, double* ny, double* nz) const;
    void getNormal(double n[3]) const;
    // Azimuth and dip of a direction of any length.
    void setNormal(double a, double b, double c);
    void setNormal(const double n[3]);
    // d = -n . anchor; dBack and dFront (either may be null) for the slab faces.
    void getPlaneImplicit(double* a, double* b, double* c, double* d, double* dBack,
                          double* dFront) const;
    void setPlaneImplicit(double a, double b, double c, double d);
    void setPlaneExplicit(const double p1[3], const double p2[3], const double p3[3]);
    // False, and nothing changed, for collinear points.
    bool setThreePoints(const double p1[3], const double p2[3], const double p3[3]);
    // Turns this section perpendicular to the reference so that it contains the
    // direction (dx, dy, dz).
    void setVector(KelSection reference, double dx, double dy, double dz);
    // Orthogonal projection on the back plane (selector 0), the front plane (2) or
    // the section plane (any other value).
    void projectToPlane(double x, double y, double z, double* ox, double* oy, double* oz,
                        int selector) const;
    void projectToPlane(const double in[3], double out[3], int selector) const;

    // Basis and plane coordinates.
    void createPlaneBasisRandom();
    // The screen basis: u towards the right edge, v towards the bottom edge of the
    // rectangle; the outputs are written when the first is not null.
    void createPlaneBasis(double* vx, double* vy, double* vz, double* ux, double* uy, double* uz);
    void createPlaneBasis(double v[3], double u[3]);
    void setPlaneBasis(const double u[3], const double v[3], const double origin[3]);
    void projectPlaneBasis(KelSection& reference);
    void point3Dto2D(double x, double y, double z, double* s, double* t) const;
    void point3Dto2D(const double in[3], double out[2]) const;
    void point2Dto3D(double s, double t, double* x, double* y, double* z) const;
    void point2Dto3D(const double in[2], double out[3]) const;

    // Distances, containment and intersections.
    double pointPlaneDistance(double x, double y, double z) const;
    // Negative on the back side, positive on the front side or on the plane.
    double pointSectionDistance(double x, double y, double z) const;
    bool isInsideVector(double x, double y, double z) const;
    bool isSegmentIntersecting2(double x1, double y1, double z1, double x2, double y2,
                                double z2) const;
    bool isSegmentIntersecting(double x1, double y1, double z1, double x2, double y2, double z2);
    bool segmentIntersectPlane(double x1, double y1, double z1, double x2, double y2, double z2,
                               double* x, double* y, double* z) const;
    bool lineIntersectPlane(double x1, double y1, double z1, double x2, double y2, double z2,
                            double* x, double* y, double* z, int selector) const;

    // Rectangle, box and edges. Corners P1 to P4: bottom right, top right, top left,
    // bottom left as seen along the normal.
    void getSectionRect(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2,
                        double* x3, double* y3, double* z3, double* x4, double* y4, double* z4,
                        bool useViewportRatio);
    void getSectionRect(double p1[3], double p2[3], double p3[3], double p4[3],
                        bool useViewportRatio);
    void getSectionRect(double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                        double* zmax, bool useViewportRatio);
    // Eight corners, the front face first; a side whose width is 0 (or that is
    // unlimited) reaches 1000 from the plane.
    void getSectionBox(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2,
                       double* x3, double* y3, double* z3, double* x4, double* y4, double* z4,
                       double* x5, double* y5, double* z5, double* x6, double* y6, double* z6,
                       double* x7, double* y7, double* z7, double* x8, double* y8, double* z8,
                       bool useViewportRatio, bool addFront, bool addBack, bool frontUnlimited,
                       bool backUnlimited);
    void getSectionBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                       double* zmax, bool useViewportRatio, bool addFront, bool addBack,
                       bool frontUnlimited, bool backUnlimited);
    // Appends the eight corners and the twelve triangles of the box.
    void getSectionBox(std::vector<std::vector<double>>* points,
                       std::vector<std::vector<int32_t>>* triangles, bool useViewportRatio,
                       bool addFront, bool addBack, bool frontUnlimited, bool backUnlimited);
    // Distance to the nearest rectangle edge (1 bottom, 2 right, 3 top, 4 left), its
    // middle and its number (edge may be null).
    double getEdgeCenter(double x, double y, double z, double* cx, double* cy, double* cz,
                         int32_t* edge);
    void projectMouseToPlane(double viewWidth, double viewHeight, double mouseX, double mouseY,
                             double* x, double* y, double* z, int selector);

    // Fitting; point lists hold x, y, z triples.
    static KelSection createBestFitSection(const std::vector<double>& xyz);
    void setBestFitView(const std::vector<double>& xyz, double margin);

private:
    void markModified() { setModification(true); }
    // The box corners in the order of the 24-value form.
    void sectionBoxCorners(double corners[8][3], bool useViewportRatio, bool addFront,
                           bool addBack, bool frontUnlimited, bool backUnlimited);
    bool normalBasis(double u[3], double v[3]) const;

    double m_basisOrigin[3] = {};
    double m_basisU[3] = {};
    double m_basisV[3] = {};
    std::string m_oldName;
    std::string m_name;
    double m_anchor[3] = {};
    double m_azimuth = 0.0;
    double m_dip = 0.0;
    double m_corridorBack = 0.0;
    double m_corridorFront = 0.0;
    double m_tempCorridorBack = 0.0;
    double m_tempCorridorFront = 0.0;
    double m_camera[3] = {};
    double m_cameraWidth = 0.0;
    double m_cameraHeight = 0.0;
    double m_viewportRatioX = 1.0;
    double m_viewportRatioY = 1.0;
    double m_prefered[5] = {};
    int32_t m_displayKey = -1;
    int m_undoType = 0;
    std::string m_undoMessage;
    Rect m_imageRect;
    int32_t m_transparency = 0;
    bool m_imageModified = false;
    bool m_transparencyModified = true;

    static bool s_mapImage;
};
