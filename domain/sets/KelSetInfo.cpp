#include "sets/KelSetInfo.h"

#include <utility>

KelSetInfo::KelSetInfo() = default;
KelSetInfo::KelSetInfo(const KelSetInfo& other) = default;
KelSetInfo& KelSetInfo::operator=(const KelSetInfo& other) = default;
KelSetInfo::~KelSetInfo() = default;

KelStream* KelSetInfo::createInstance() const
{
    return new KelSetInfo();
}

void KelSetInfo::getValues(std::vector<KelValue>* values)
{
    if (values)
        *values = m_values;
}

void KelSetInfo::setValues(std::vector<KelValue> values)
{
    m_values = std::move(values);
}

void KelSetInfo::setLoaded(bool value)
{
    m_loaded = value;
    m_streamRead = value;
}
