#pragma once
#include "objects/KelLightWeightObject.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class KelMementoManager;

// One undo record: an object's binary stream taken before an edit, and a
// description for the menus. Make it before the edit, then ask setModified.
// The object must outlive the mementos that refer to it.
class KelMemento : public KelLightWeightObject {
public:
    // Takes the snapshot of the object in binary mode.
    KelMemento(KelStream* object, KelMementoManager* manager, std::string description);

    // When the object's binary stream still equals the snapshot, the memento deletes
    // itself and returns false. Otherwise a non-empty description replaces the
    // memento's, the memento is filed with its manager (which owns it from then on;
    // the redo list is emptied and old records trimmed) and true is returned.
    // A memento must therefore be allocated with new.
    bool setModified(KelStream* object, std::string description);
    // Swaps the object's current state with the remembered one.
    void restore();
    // (state + description bytes) / 1000.
    int32_t getKBsize() const;
    const char* getDescription() const { return description.c_str(); }

    // A new memento of the same object and manager, snapshotting the current state.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Mementos are never written to streams.
    void serialize(std::iostream* stream, bool read, bool sized) override;

private:
    KelMementoManager* manager;
    KelStream* object;
    std::string state;
    std::string description;
};
