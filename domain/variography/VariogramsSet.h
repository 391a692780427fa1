#pragma once
#include "sets/KelSet.h"

#include <cstdint>

// The set of experimental directions and variograms (type 118). The domain library
// owns one instance, built when the library loads, which is the master until a
// program registers another through getMaster.
class VariogramsSet : public KelSet {
public:
    VariogramsSet();
    // The master pointer is cleared when the master itself is destroyed.
    ~VariogramsSet() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // The set's own stream: the pair-saving flag under "savePair".
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // Keeps the database; the rows of the set are read by its element classes.
    void loadFromDB(SqlDatabase* db) override;
    using KelSet::loadFromDB;

    // With null the master (null when none); otherwise makes the argument the master.
    static VariogramsSet* getMaster(VariogramsSet* set);

    bool isSavingPair() const { return savingPair; }
    void setIsSavingPair(bool value) { savingPair = value; }

protected:
    int32_t infoIterator = 0;
    bool savingPair = true;
};
