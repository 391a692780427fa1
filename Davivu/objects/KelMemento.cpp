#include "objects/KelMemento.h"

#include "objects/KelMementoManager.h"

namespace {

std::string binaryStream(KelStream* object)
{
    const int32_t mode = object->getSerialMode();
    object->setSerialMode(0);
    std::string stream = object->getStream();
    object->setSerialMode(mode);
    return stream;
}

} // namespace

KelMemento::KelMemento(KelStream* object, KelMementoManager* manager, std::string description)
    : manager(manager), object(object), state(binaryStream(object)), description(std::move(description))
{
}

bool KelMemento::setModified(KelStream* edited, std::string newDescription)
{
    if (binaryStream(edited) == state) {
        delete this;
        return false;
    }
    if (!newDescription.empty())
        description = std::move(newDescription);
    if (manager) {
        KelMementoManager* filedWith = manager;
        filedWith->addMemento(this);
        filedWith->clearRedo();
        filedWith->cleanMemory();  // may delete this memento when it alone exceeds the limit
    }
    return true;
}

void KelMemento::restore()
{
    const int32_t mode = object->getSerialMode();
    object->setSerialMode(0);
    std::string current = object->getStream();
    object->setStream(state);
    state = std::move(current);
    object->setSerialMode(mode);
}

int32_t KelMemento::getKBsize() const
{
    return static_cast<int32_t>((state.size() + description.size()) / 1000);
}

KelStream* KelMemento::createInstance() const
{
    return new KelMemento(object, manager, description);
}

void KelMemento::serialize(std::iostream* /*stream*/, bool /*read*/, bool /*sized*/)
{
}
