#include "objects/KelObjectManager.h"

#include "objects/KelObject.h"

#include <mutex>

namespace {

// Both are constant-initialised, so objects built during static initialisation of
// other libraries find them ready.
std::mutex s_lock;
KelObjectManager* s_manager = nullptr;

} // namespace

KelObjectManager::KelObjectManager() = default;

KelObjectManager::~KelObjectManager() = default;

KelObjectManager* KelObjectManager::getManagerLocked()
{
    if (!s_manager)
        s_manager = new KelObjectManager();
    return s_manager;
}

KelObjectManager* KelObjectManager::getManager()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return getManagerLocked();
}

KelObjectManager* KelObjectManager::getManager(bool release)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (release) {
        delete s_manager;
        s_manager = nullptr;
        return nullptr;
    }
    return getManagerLocked();
}

void KelObjectManager::registerObject(KelObject* object)
{
    std::lock_guard<std::mutex> guard(s_lock);
    KelObjectManager* manager = getManagerLocked();
    object->id = manager->nextId;
    manager->nextId = static_cast<int32_t>(static_cast<uint32_t>(manager->nextId) + 1u);
    ++manager->liveCount;
}

void KelObjectManager::unregisterObject(KelObject* /*object*/)
{
    std::lock_guard<std::mutex> guard(s_lock);
    KelObjectManager* manager = getManagerLocked();
    if (--manager->liveCount <= 0) {
        delete s_manager;
        s_manager = nullptr;
    }
}
