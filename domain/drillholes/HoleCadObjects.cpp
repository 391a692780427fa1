#include "drillholes/HoleCadObjects.h"

bool HoleCadObjects::getObject(long, Object*)
{
    return false;
}

std::vector<long> HoleCadObjects::getObjectsOfType(int32_t)
{
    return {};
}

long HoleCadObjects::findObjectKeyByName(const std::string&, int32_t)
{
    return -1;
}

bool HoleCadObjects::getDataTotMinMax(double*, double*, double*, double*, double*, double*)
{
    return false;
}

long HoleCadObjects::currentIntervalCount()
{
    return 0;
}
