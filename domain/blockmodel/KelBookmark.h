#pragma once
#include "objects/KelElement.h"

// The element of the bookmark set: it lets the set manage names, keys and removal
// of the bookmarks, whose data live in the set's own rows. Its stream is empty.
class KelBookmark : public KelElement {
public:
    KelBookmark() = default;
    KelBookmark(const KelBookmark&) = default;
    KelBookmark& operator=(const KelBookmark&) = default;
    ~KelBookmark() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Writes and reads nothing, in every serial mode.
    void serialize(std::iostream* stream, bool read, bool sized) override;
};
