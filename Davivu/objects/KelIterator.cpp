#include "objects/KelIterator.h"

namespace {

KelStream* copyOf(const KelStream* source)
{
    if (!source)
        return nullptr;
    KelStream* copy = source->createInstance();
    source->copyTo(copy);
    return copy;
}

} // namespace

KelIterator::KelIterator(KelStream* prototype) : prototype(prototype)
{
}

KelIterator::KelIterator(const KelIterator& other) : KelObject(other), prototype(copyOf(other.prototype.get()))
{
}

KelIterator& KelIterator::operator=(const KelIterator& other)
{
    if (this == &other)
        return *this;
    KelObject::operator=(other);
    prototype.reset(copyOf(other.prototype.get()));
    return *this;
}

KelIterator::~KelIterator() = default;

void KelIterator::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    KelObject::serialize(stream, read, sized);
    serializeEnd(stream, read, sized, start, size);
}
