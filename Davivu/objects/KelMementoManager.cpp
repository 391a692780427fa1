#include "objects/KelMementoManager.h"

#include "objects/KelMemento.h"

#include <algorithm>

namespace {

std::vector<std::string> descriptionsOf(const std::vector<KelMemento*>& list)
{
    std::vector<std::string> descriptions;
    for (const KelMemento* memento : list)
        descriptions.emplace_back(memento->getDescription());
    return descriptions;
}

} // namespace

KelMementoManager::KelMementoManager() = default;

KelMementoManager::~KelMementoManager()
{
    while (!undoList.empty()) {
        delete undoList.back();
        undoList.pop_back();
    }
    while (!redoList.empty()) {
        delete redoList.back();
        redoList.pop_back();
    }
}

KelStream* KelMementoManager::createInstance() const
{
    return new KelMementoManager();
}

void KelMementoManager::addMemento(KelMemento* memento)
{
    undoList.push_back(memento);
    kbSize += memento->getKBsize();
}

void KelMementoManager::removeMemento(KelMemento* memento)
{
    if (const auto at = std::find(undoList.begin(), undoList.end(), memento); at != undoList.end()) {
        kbSize -= memento->getKBsize();
        undoList.erase(at);
    }
    if (const auto at = std::find(redoList.begin(), redoList.end(), memento); at != redoList.end()) {
        kbSize -= memento->getKBsize();
        redoList.erase(at);
    }
}

void KelMementoManager::undo()
{
    if (undoList.empty())
        return;
    KelMemento* memento = undoList.back();
    undoList.pop_back();
    memento->restore();
    redoList.push_back(memento);
}

void KelMementoManager::redo()
{
    if (redoList.empty())
        return;
    KelMemento* memento = redoList.back();
    redoList.pop_back();
    memento->restore();
    undoList.push_back(memento);
}

std::vector<std::string> KelMementoManager::getUndoDescriptions() const
{
    return descriptionsOf(undoList);
}

const char* KelMementoManager::getUndoFirstDescription() const
{
    return undoList.empty() ? nullptr : undoList.back()->getDescription();
}

std::vector<std::string> KelMementoManager::getRedoDescriptions() const
{
    return descriptionsOf(redoList);
}

const char* KelMementoManager::getRedoFirstDescription() const
{
    return redoList.empty() ? nullptr : redoList.back()->getDescription();
}

void KelMementoManager::clearUndo()
{
    while (!undoList.empty()) {
        kbSize -= undoList.back()->getKBsize();
        delete undoList.back();
        undoList.pop_back();
    }
}

void KelMementoManager::clearRedo()
{
    while (!redoList.empty()) {
        kbSize -= redoList.back()->getKBsize();
        delete redoList.back();
        redoList.pop_back();
    }
}

void KelMementoManager::clear()
{
    clearUndo();
    clearRedo();
    kbSize = 0;
}

void KelMementoManager::cleanMemory()
{
    while (!undoList.empty() && kbSize > maxSize) {
        KelMemento* oldest = undoList.front();
        undoList.erase(undoList.begin());
        kbSize -= oldest->getKBsize();
        delete oldest;
    }
}
