#pragma once
#include "objects/KelStream.h"

// A concrete stream object without fields: its stream is empty in every mode.
class KelStreamDummy : public KelStream {
public:
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;
};
