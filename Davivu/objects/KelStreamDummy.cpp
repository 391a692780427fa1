#include "objects/KelStreamDummy.h"

KelStream* KelStreamDummy::createInstance() const
{
    return new KelStreamDummy();
}

void KelStreamDummy::serialize(std::iostream* /*stream*/, bool /*read*/, bool /*sized*/)
{
}
