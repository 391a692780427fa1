#include "objects/KelEventProducer.h"

#include "objects/KelObject.h"

#include <vector>

KelEventProducer::KelEventProducer() = default;

KelEventProducer::KelEventProducer(const KelEventProducer& other) : KelStream(other)
{
}

KelEventProducer& KelEventProducer::operator=(const KelEventProducer& other)
{
    KelStream::operator=(other);
    return *this;
}

KelEventProducer::~KelEventProducer()
{
    if (!listeners)
        return;
    for (KelObject* listener : *listeners) {
        if (listener->producers)
            listener->producers->erase(this);
    }
}

void KelEventProducer::addEventListener(KelObject* listener)
{
    if (!listener)
        return;
    if (!listeners)
        listeners = std::make_unique<std::set<KelObject*>>();
    listeners->insert(listener);
    if (!listener->producers)
        listener->producers = std::make_unique<std::set<KelEventProducer*>>();
    listener->producers->insert(this);
}

void KelEventProducer::removeEventListener(KelObject* listener)
{
    if (!listeners)
        return;
    listeners->erase(listener);
    if (listener && listener->producers)
        listener->producers->erase(this);
}

void KelEventProducer::sendEvent(int32_t code)
{
    sendEvent(code, nullptr);
}

void KelEventProducer::sendEvent(int32_t code, KelEvent* event)
{
    if (!listeners || listeners->empty())
        return;
    // A listener may change the relations while it is called: walk a snapshot and
    // skip those that left in the meantime.
    const std::vector<KelObject*> snapshot(listeners->begin(), listeners->end());
    for (KelObject* listener : snapshot) {
        if (listeners && listeners->count(listener))
            listener->receiveEvent(code, this, event);
    }
}
