#include "exchange/CadDxfObject.h"

#include "polygons/KelPolyLine.h"

CadDxfObject::CadDxfObject() : polyline(std::make_unique<KelPolyLine>()) {}

CadDxfObject::CadDxfObject(KelPolyLine& line, std::string name_, std::string tag_, int lineType_,
                           int red_, int green_, int blue_, std::string comment_)
    : polyline(std::make_unique<KelPolyLine>()), tag(std::move(tag_)), lineType(lineType_),
      name(std::move(name_)), red(red_), green(green_), blue(blue_), comment(std::move(comment_))
{
    line.copyTo(polyline.get());
}

CadDxfObject::~CadDxfObject() = default;

void CadDxfObject::getColor(int* r, int* g, int* b) const
{
    *r = red;
    *g = green;
    *b = blue;
}

void CadDxfObject::setColor(int r, int g, int b)
{
    red = r;
    green = g;
    blue = b;
}

void CadDxfObject::getPolyline(KelPolyLine* target) const
{
    polyline->copyTo(target);
}

void CadDxfObject::setPolyline(KelPolyLine& source)
{
    source.copyTo(polyline.get());
}

void CadDxfObject::setThickness(double back, double front)
{
    thickBack = back;
    thickFront = front;
}

void CadDxfObject::setLink(std::string link, std::string previous, std::string next)
{
    linkName = std::move(link);
    linkPrevious = std::move(previous);
    linkNext = std::move(next);
}

void CadDxfObject::addSnapInformation(bool exact, double x, double y, double z, int32_t typeA,
                                      int32_t typeB, int32_t classA, int32_t classB,
                                      std::string objectA, std::string objectB, double posA,
                                      double posB)
{
    CadDxfSnapEntry e;
    e.useExact = exact;
    e.x = x;
    e.y = y;
    e.z = z;
    e.tagTypeA = typeA;
    e.tagClassA = classA;
    e.tagTypeB = typeB;
    e.tagClassB = classB;
    e.tagObjectA = std::move(objectA);
    e.tagObjectB = std::move(objectB);
    e.tagPosA = posA;
    e.tagPosB = posB;
    snaps.push_back(std::move(e));
}

bool CadDxfObject::isSnapped(int index) const
{
    return names(index) && snaps[static_cast<size_t>(index)].tagTypeA != -1;
}

bool CadDxfObject::useExact(int index, double* x, double* y, double* z) const
{
    if (!names(index))
        return false;
    const CadDxfSnapEntry& e = snaps[static_cast<size_t>(index)];
    *x = e.x;
    *y = e.y;
    *z = e.z;
    return e.useExact;
}

void CadDxfObject::getSnapInformation(int index, bool* exact, double* x, double* y, double* z,
                                      int32_t* typeA, int32_t* typeB, int32_t* classA,
                                      int32_t* classB, std::string* objectA, std::string* objectB,
                                      double* posA, double* posB) const
{
    const CadDxfSnapEntry e = names(index) ? snaps[static_cast<size_t>(index)] : CadDxfSnapEntry();
    *exact = e.useExact;
    *x = e.x;
    *y = e.y;
    *z = e.z;
    *typeA = e.tagTypeA;
    *typeB = e.tagTypeB;
    *classA = e.tagClassA;
    *classB = e.tagClassB;
    *objectA = e.tagObjectA;
    *objectB = e.tagObjectB;
    *posA = e.tagPosA;
    *posB = e.tagPosB;
}
