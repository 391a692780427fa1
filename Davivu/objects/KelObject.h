#pragma once
#include "objects/KelEventProducer.h"
#include "objects/KelProgress.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

class KelEvent;

// An object with identity: an id handed out by the process-wide registry, a type
// code, a version and a name, written as the first layer of every object stream.
// It can listen to producers and report progress through its KelProgress part.
class KelObject : public KelEventProducer, public KelProgress {
public:
    KelObject();
    // A copy keeps its source's id, type, version and name, is counted by the
    // registry, starts with no listener relations and a fresh progress record.
    KelObject(const KelObject& other);
    // Copies identity and progress record; the relations stay this object's own.
    KelObject& operator=(const KelObject& other);
    ~KelObject() override;

    // Virtual operations after those of KelStream, in slot order.
    virtual void unregisterAllEventProducer();
    virtual void reset();
    virtual void receiveEvent(int32_t code, KelEventProducer* producer, KelEvent* event);
    virtual int32_t getType() const;

    // The object layer: serial mode, "kelId", "kelType", "kelVersion", "kelName".
    void serialize(std::iostream* stream, bool read, bool sized) override;

    int32_t getId() const { return id; }
    // The version truncated toward zero.
    int32_t getVersion() const;
    const char* getName() const { return name.c_str(); }
    void setName(const char* newName);

    // A new object of the same class with the same content and its own new id.
    // Leaves this object in binary mode.
    KelStream* clone();
    // True when both objects, written unsized in their current modes, give the same
    // bytes apart from their ids.
    bool equals(KelObject& other);

    // Reports into the same targets as the given record (all four pointers copied).
    void setProgressObjectPtr(KelProgress* progress);

protected:
    int32_t id = 0;
    std::unique_ptr<std::set<KelEventProducer*>> producers;
    int32_t type = 0;
    double version = 0.0;
    std::string name;

    friend class KelEventProducer;
    friend class KelObjectManager;
};
