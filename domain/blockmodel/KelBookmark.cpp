#include "blockmodel/KelBookmark.h"

KelBookmark::~KelBookmark() = default;

KelStream* KelBookmark::createInstance() const
{
    return new KelBookmark();
}

void KelBookmark::serialize(std::iostream*, bool, bool) {}
