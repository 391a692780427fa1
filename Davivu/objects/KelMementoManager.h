#pragma once
#include "objects/KelObject.h"

#include <cstdint>
#include <string>
#include <vector>

class KelMemento;

// The undo and redo lists of mementos, which it owns. It counts the kilobytes the
// records hold and drops the oldest undo records beyond its limit.
class KelMementoManager : public KelObject {
public:
    KelMementoManager();
    ~KelMementoManager() override;
    KelMementoManager(const KelMementoManager&) = delete;
    KelMementoManager& operator=(const KelMementoManager&) = delete;

    KelStream* createInstance() const override;
    using KelStream::createInstance;

    void setMaxSize(int32_t kilobytes) { maxSize = kilobytes; }
    int32_t getMaxSize() const { return maxSize; }
    int32_t getKBsize() const { return kbSize; }

    void addMemento(KelMemento* memento);
    // Takes the memento off both lists without deleting it.
    void removeMemento(KelMemento* memento);
    // Restores the newest undo record and moves it to the redo list.
    void undo();
    // Restores the newest redo record and moves it back to the undo list.
    void redo();
    int32_t undoSize() const { return static_cast<int32_t>(undoList.size()); }
    int32_t redoSize() const { return static_cast<int32_t>(redoList.size()); }
    // Oldest first.
    std::vector<std::string> getUndoDescriptions() const;
    // The record undo would restore; null when there is none.
    const char* getUndoFirstDescription() const;
    std::vector<std::string> getRedoDescriptions() const;
    // The record redo would restore; null when there is none.
    const char* getRedoFirstDescription() const;
    void clearUndo();
    void clearRedo();
    void clear();
    // Drops the oldest undo records while the total exceeds the limit.
    void cleanMemory();

private:
    std::vector<KelMemento*> undoList;
    std::vector<KelMemento*> redoList;
    int32_t kbSize = 0;
    int32_t maxSize = 300;
};
