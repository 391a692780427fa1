#include "gisdata/KelDrillHoleSource.h"

namespace {

constinit KelDrillHoleSource* s_drillHoleSource = nullptr;

} // namespace

KelDrillHoleSource::~KelDrillHoleSource()
{
    if (s_drillHoleSource == this)
        s_drillHoleSource = nullptr;
}

KelDrillHoleSource* KelDrillHoleSource::getCurrent()
{
    return s_drillHoleSource;
}

KelDrillHoleSource* KelDrillHoleSource::setCurrent(KelDrillHoleSource* source)
{
    s_drillHoleSource = source;
    return source;
}
