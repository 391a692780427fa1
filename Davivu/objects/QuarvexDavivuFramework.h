#pragma once

// The empty root of every class of the object model.
class QuarvexDavivuFramework {
public:
    virtual ~QuarvexDavivuFramework() = default;
};
