#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <memory>
#include <set>

class KelEvent;
class KelObject;

// A stream object that notifies listeners. The relation is kept on both sides:
// producer P has listener L exactly when L has P among its producers.
class KelEventProducer : public KelStream {
public:
    KelEventProducer();
    // A copy has no listeners of its own source; an assigned producer keeps its own.
    KelEventProducer(const KelEventProducer& other);
    KelEventProducer& operator=(const KelEventProducer& other);
    // Removes this producer from its listeners' producer sets, without calling them.
    ~KelEventProducer() override;

    void addEventListener(KelObject* listener);
    void removeEventListener(KelObject* listener);

protected:
    void sendEvent(int32_t code);
    // Calls each listener's receiveEvent in ascending address order.
    void sendEvent(int32_t code, KelEvent* event);

    std::unique_ptr<std::set<KelObject*>> listeners;

    friend class KelObject;
};
