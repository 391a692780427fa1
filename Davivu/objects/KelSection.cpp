// Section data, naming, camera, image state and stream layout.
#include "objects/KelSection.h"

#include "objects/KelSectionRounding.h"

#include <cctype>
#include <cmath>
#include <string>

namespace {

using kel::section::zeroIfSmall;

// A window size not above 0.001 is replaced by 100.
double windowSize(double v) { return v <= 0.001 ? 100.0 : v; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool KelSection::s_mapImage = false;

// ---- KelSection::Rect -------------------------------------------------------------

KelSection::Rect::~Rect() = default;

KelStream* KelSection::Rect::createInstance() const { return new Rect(); }

void KelSection::Rect::serialize(std::iostream* stream, bool read, bool sized)
{
    static const char* const keys[12] = {"m_x0", "m_y0", "m_z0", "m_x1", "m_y1", "m_z1",
                                         "m_x2", "m_y2", "m_z2", "m_x3", "m_y3", "m_z3"};
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "Rect", read);
    for (int k = 0; k < 12; ++k)
        inout(stream, m_c[k], keys[k], read);
    XmlFooter(stream, "Rect", read);
    serializeEnd(stream, read, sized, start, size);
}

void KelSection::Rect::setRect(double x0, double y0, double z0, double x1, double y1, double z1,
                               double x2, double y2, double z2, double x3, double y3, double z3)
{
    const double c[12] = {x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3};
    for (int k = 0; k < 12; ++k)
        m_c[k] = c[k];
}

void KelSection::Rect::getRect(double* x0, double* y0, double* z0, double* x1, double* y1,
                               double* z1, double* x2, double* y2, double* z2, double* x3,
                               double* y3, double* z3) const
{
    double* out[12] = {x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3};
    for (int k = 0; k < 12; ++k)
        *out[k] = m_c[k];
}

bool KelSection::Rect::isInitialized() const
{
    for (int k = 1; k < 12; ++k)
        if (m_c[k] != m_c[0])
            return true;
    return false;
}

// ---- KelSection ---------------------------------------------------------------------

KelSection::KelSection()
{
    // The plane basis is not set by the data of a new section: start from the
    // basis of its default plane.
    createPlaneBasisRandom();
}

KelSection::~KelSection() = default;

KelStream* KelSection::createInstance() const { return new KelSection(); }

void KelSection::setName(std::string name)
{
    m_oldName = m_name;
    m_name = std::move(name);
    markModified();
}

std::string KelSection::getNamePrefix() const
{
    size_t end = 0;
    while (end < m_name.size() && !isDigit(m_name[end]) && m_name[end] != '-' &&
           m_name[end] != '+')
        ++end;
    return m_name.substr(0, end);
}

int32_t KelSection::countNameDigits() const
{
    size_t at = 0;
    while (at < m_name.size() && !isDigit(m_name[at]))
        ++at;
    int32_t count = 0;
    while (at < m_name.size() && isDigit(m_name[at])) {
        ++count;
        ++at;
    }
    return count;
}

bool KelSection::normalizeName(int integerWidth, int decimalWidth)
{
    constexpr size_t maxLength = 84;
    const std::string& name = m_name;
    std::string result;
    // Appends count copies of c; false when the result would grow past its limit.
    const auto append = [&](size_t count, char c) {
        if (count > maxLength - result.size())
            return false;
        result.append(count, c);
        return true;
    };
    const auto padding = [](int width, size_t length) {
        return width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length
                                                                : size_t{0};
    };
    size_t i = 0;
    while (i < name.size()) {
        if (!isDigit(name[i])) {
            if (!append(1, name[i]))
                return false;
            ++i;
            continue;
        }
        size_t end = i;
        while (end < name.size() && isDigit(name[end]))
            ++end;
        const std::string run = name.substr(i, end - i);
        if (i > 0 && name[i - 1] == '.') {
            // A fractional part: kept, padded on the right.
            if (run.size() > maxLength - result.size())
                return false;
            result += run;
            if (!append(padding(decimalWidth, run.size()), '0'))
                return false;
        } else {
            // An integer part: leading zeros dropped, padded on the left; only zeros
            // give integerWidth zeros.
            const size_t first = run.find_first_not_of('0');
            const std::string digits = first == std::string::npos ? "" : run.substr(first);
            if (!append(padding(integerWidth, digits.size()), '0'))
                return false;
            if (digits.size() > maxLength - result.size())
                return false;
            result += digits;
        }
        i = end;
    }
    m_name = result;
    return true;
}

void KelSection::getAnchorPoint(double* x, double* y, double* z) const
{
    *x = m_anchor[0];
    *y = m_anchor[1];
    *z = m_anchor[2];
}

void KelSection::getAnchorPoint(double p[3]) const { getAnchorPoint(&p[0], &p[1], &p[2]); }

void KelSection::setAnchorPoint(double x, double y, double z)
{
    m_anchor[0] = zeroIfSmall(x);
    m_anchor[1] = zeroIfSmall(y);
    m_anchor[2] = zeroIfSmall(z);
    for (int i = 0; i < 3; ++i)
        m_basisOrigin[i] = m_anchor[i];
    markModified();
}

void KelSection::setAnchorPoint(const double p[3]) { setAnchorPoint(p[0], p[1], p[2]); }

void KelSection::setAnchorPoint(KelSection reference, double x, double y, double z)
{
    double q[3];
    reference.projectToPlane(x, y, z, &q[0], &q[1], &q[2], 1);
    for (int i = 0; i < 3; ++i)
        m_anchor[i] = zeroIfSmall(q[i]);
    markModified();
}

void KelSection::getAngles(double* azimuth, double* dip) const
{
    *azimuth = m_azimuth;
    *dip = m_dip;
}

void KelSection::setAngles(double azimuth, double dip)
{
    m_azimuth = zeroIfSmall(azimuth);
    m_dip = zeroIfSmall(dip);
    markModified();
}

void KelSection::getCorridor(double* front, double* back) const
{
    *front = m_corridorFront;
    *back = m_corridorBack;
}

void KelSection::setCorridor(double front, double back)
{
    m_corridorFront = std::fabs(zeroIfSmall(front));
    m_corridorBack = std::fabs(zeroIfSmall(back));
    markModified();
}

void KelSection::getTempCorridor(double* front, double* back) const
{
    *front = m_tempCorridorFront;
    *back = m_tempCorridorBack;
}

void KelSection::setTempCorridor(double front, double back)
{
    m_tempCorridorFront = front;
    m_tempCorridorBack = back;
}

void KelSection::resetTempCorridor()
{
    m_tempCorridorFront = m_corridorFront;
    m_tempCorridorBack = m_corridorBack;
}

void KelSection::getCameraWindow(double* width, double* height) const
{
    *width = m_cameraWidth;
    *height = m_cameraHeight;
}

void KelSection::setCameraWindow(double width, double height)
{
    m_cameraWidth = windowSize(width);
    m_cameraHeight = windowSize(height);
    markModified();
}

void KelSection::scaleCameraWindow(double factor)
{
    factor = std::fabs(factor);
    if (!(factor > 0.0))
        return;
    m_cameraWidth = windowSize(m_cameraWidth / factor);
    m_cameraHeight = windowSize(m_cameraHeight / factor);
    markModified();
}

void KelSection::getCameraViewportRatio(double* rx, double* ry) const
{
    *rx = m_viewportRatioX;
    *ry = m_viewportRatioY;
}

void KelSection::setCameraViewportRatio(double rx, double ry)
{
    m_viewportRatioX = rx;
    m_viewportRatioY = ry;
}

void KelSection::getCameraPosition(double* x, double* y, double* z) const
{
    projectToPlane(m_camera[0], m_camera[1], m_camera[2], x, y, z, 1);
    *x = zeroIfSmall(*x);
    *y = zeroIfSmall(*y);
    *z = zeroIfSmall(*z);
}

void KelSection::getCameraPosition(double p[3]) const { getCameraPosition(&p[0], &p[1], &p[2]); }

void KelSection::setCameraPosition(double x, double y, double z)
{
    double q[3];
    projectToPlane(x, y, z, &q[0], &q[1], &q[2], 1);
    for (int i = 0; i < 3; ++i)
        m_camera[i] = zeroIfSmall(q[i]);
    markModified();
}

void KelSection::setCameraPosition(const double p[3]) { setCameraPosition(p[0], p[1], p[2]); }

void KelSection::getPreferedCamera(double* x, double* y, double* z, double* width,
                                   double* height) const
{
    *x = m_prefered[0];
    *y = m_prefered[1];
    *z = m_prefered[2];
    *width = m_prefered[3];
    *height = m_prefered[4];
}

void KelSection::setPreferedCamera(double x, double y, double z, double width, double height)
{
    m_prefered[0] = x;
    m_prefered[1] = y;
    m_prefered[2] = z;
    m_prefered[3] = width;
    m_prefered[4] = height;
}

bool KelSection::isPreferedSectionSet() const
{
    for (double v : m_prefered)
        if (v != 0.0)
            return true;
    return false;
}

void KelSection::setPreferedCamera(bool onlyIfUnset)
{
    if (onlyIfUnset && isPreferedSectionSet())
        return;
    setPreferedCamera(m_camera[0], m_camera[1], m_camera[2], m_cameraWidth, m_cameraHeight);
}

void KelSection::resetPreferedCamera()
{
    if (!isPreferedSectionSet())
        return;
    for (int i = 0; i < 3; ++i)
        m_camera[i] = m_prefered[i];
    m_cameraWidth = m_prefered[3];
    m_cameraHeight = m_prefered[4];
}

void KelSection::setUndoType(int type, std::string message)
{
    m_undoType = type;
    m_undoMessage = std::move(message);
}

void KelSection::getImageRect(double* x0, double* y0, double* z0, double* x1, double* y1,
                              double* z1, double* x2, double* y2, double* z2, double* x3,
                              double* y3, double* z3)
{
    if (s_mapImage || !m_imageRect.isInitialized())
        initImageRect();
    m_imageRect.getRect(x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3);
}

void KelSection::initImageRect()
{
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], false);
    m_imageRect.setRect(p[0][0], p[0][1], p[0][2], p[1][0], p[1][1], p[1][2], p[2][0], p[2][1],
                        p[2][2], p[3][0], p[3][1], p[3][2]);
}

bool KelSection::isImageModified()
{
    const bool was = m_imageModified;
    m_imageModified = false;
    return was;
}

void KelSection::setTransparency(int32_t value)
{
    m_transparency = value;
    modified = true;
    m_transparencyModified = true;
}

bool KelSection::mapImage(bool toggle)
{
    if (toggle)
        s_mapImage = !s_mapImage;
    return s_mapImage;
}

void KelSection::set(KelSection& source)
{
    m_name = source.m_name;
    m_azimuth = source.m_azimuth;
    m_dip = source.m_dip;
    m_corridorBack = source.m_corridorBack;
    m_corridorFront = source.m_corridorFront;
    source.getCameraPosition(m_camera);
    for (int i = 0; i < 3; ++i)
        m_anchor[i] = source.m_anchor[i];
    m_viewportRatioX = source.m_viewportRatioX;
    m_viewportRatioY = source.m_viewportRatioY;
    m_cameraWidth = source.m_cameraWidth;
    m_cameraHeight = source.m_cameraHeight;
}

void KelSection::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "section", read);
    inout(stream, m_name, "name", read);
    inout(stream, m_azimuth, "azimuth", read);
    inout(stream, m_dip, "dip", read);
    inout(stream, m_corridorBack, "corridor_back", read);
    inout(stream, m_corridorFront, "corridor_front", read);
    inout(stream, m_camera[0], "x", read);
    inout(stream, m_camera[1], "y", read);
    inout(stream, m_camera[2], "z", read);
    inout(stream, m_cameraWidth, "width", read);
    inout(stream, m_cameraHeight, "height", read);
    inout(stream, m_anchor[0], "anchor_x", read);
    inout(stream, m_anchor[1], "anchor_y", read);
    inout(stream, m_anchor[2], "anchor_z", read);
    if (read && isFinished(stream, read, sized, start, size)) {
        // An older layout without a preferred camera: the camera is the preferred one.
        setPreferedCamera(m_camera[0], m_camera[1], m_camera[2], m_cameraWidth, m_cameraHeight);
    } else {
        int32_t version = 1;
        inout(stream, version, "version", read);
        inout(stream, m_prefered[0], "x_prefered", read);
        inout(stream, m_prefered[1], "y_prefered", read);
        inout(stream, m_prefered[2], "z_pPrefered", read);
        inout(stream, m_prefered[3], "width_prefered", read);
        inout(stream, m_prefered[4], "height_prefered", read);
    }
    if (!isFinished(stream, read, sized, start, size)) {
        m_imageRect.setSerialMode(getSerialMode());
        m_imageRect.serialize(stream, read, sized);
    }
    m_viewportRatioX = 1.0;
    m_viewportRatioY = 1.0;
    m_tempCorridorFront = m_corridorFront;
    m_tempCorridorBack = m_corridorBack;
    if (!isFinished(stream, read, sized, start, size))
        inout(stream, m_transparency, "m_imageTransparency", read);
    XmlFooter(stream, "section", read);
    serializeEnd(stream, read, sized, start, size);
}
