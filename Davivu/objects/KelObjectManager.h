#pragma once
#include "objects/KelManager.h"

#include <cstdint>

class KelObject;

// The process-wide registry that hands out object ids. It exists from the first
// object construction until the last counted object is destroyed; the next object
// then starts again at id 1. Safe to use from several threads.
class KelObjectManager : public KelManager {
public:
    ~KelObjectManager() override;

    // Gives the object the next id and counts it as live.
    static void registerObject(KelObject* object);
    // Counts one object less; the registry goes when none is left.
    static void unregisterObject(KelObject* object);

    KelObjectManager(const KelObjectManager&) = delete;
    KelObjectManager& operator=(const KelObjectManager&) = delete;

protected:
    static KelObjectManager* getManager();
    // With release true, deletes the registry and returns null.
    static KelObjectManager* getManager(bool release);

private:
    KelObjectManager();
    static KelObjectManager* getManagerLocked();

    int32_t nextId = 1;
    int32_t liveCount = 0;
};
