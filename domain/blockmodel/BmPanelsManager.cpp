#include "blockmodel/BmPanelsManager.h"

BmPanelsManager::BmPanelsManager()
{
    setSerialMode(1);
}

BmPanelsManager::~BmPanelsManager() = default;

KelStream* BmPanelsManager::createInstance() const
{
    return new BmPanelsManager();
}

void BmPanelsManager::setRegularParameter(double x, double y, double z)
{
    distX = x;
    distY = y;
    distZ = z;
}

void BmPanelsManager::getRegularParameter(double* x, double* y, double* z) const
{
    *x = distX;
    *y = distY;
    *z = distZ;
}

void BmPanelsManager::clear()
{
    panels.clear();
    distX = distY = distZ = -1.0;
}

void BmPanelsManager::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    KelObject::serialize(stream, read, false);
    XmlHeader(stream, "BmPanelsManager", read);
    int32_t count = static_cast<int32_t>(panels.size());
    inout(stream, count, "panelSize", read);
    if (read) {
        panels.clear();
        for (int32_t i = 0; i < count; ++i) {
            std::string name;
            inout(stream, name, "panelTableName", read);
            panels.push_back(name);
        }
    } else {
        for (std::string& name : panels)
            inout(stream, name, "panelTableName", read);
    }
    inout(stream, distX, "m_distX", read);
    inout(stream, distY, "m_distY", read);
    inout(stream, distZ, "m_distZ", read);
    XmlFooter(stream, "BmPanelsManager", read);
    serializeEnd(stream, read, sized, start, blockSize);
}
