#pragma once
#include "objects/KelObject.h"

#include <cstdint>
#include <set>
#include <string>

// Base of the elements of a project set: a key inside the set, a modification flag
// that tells the set what to save, a repaint flag with the record of dependents
// repainted since the last change, and a text log. The element layer writes nothing
// of its own into object streams.
class KelElement : public KelObject {
public:
    KelElement();

    bool isModified() const { return modified; }
    bool needRepaint() const { return repaint; }

    // Virtual operations after those of KelObject, in slot order.
    // Sets both flags; a change (true) empties the record of repainted dependents.
    virtual void setModification(bool changed);
    // Appends a log entry (header and text), emptying the log first when restart.
    virtual void addToLog(std::string text, bool restart);
    virtual void setLog(std::string newLog);
    virtual std::string getLog() const;

    void setRepaintState(bool needsRepaint);
    void setDependencyRepainted(int32_t dependent);
    bool needRepaintDependency(int32_t dependent) const;
    void setKey(std::string newKey) { key = std::move(newKey); }
    std::string getKey() const { return key; }

    static void setUserName(std::string name);
    static std::string getUserName();
    // "\n \n", the user name, a blank, the local date and time, six blanks.
    static std::string getLogHeader();

protected:
    // Hashes for building content hash codes; chain them through the seed.
    static int32_t hashLong(int32_t seed, int32_t value);
    static int32_t hashDouble(int32_t seed, double value);
    static int32_t hashBool(int32_t seed, bool value);
    static int32_t hashString(int32_t seed, std::string value);

    bool modified = false;
    bool repaint = false;
    std::set<int32_t> repaintedDependencies;
    std::string key;
    std::string log;

    static std::string userName;
};
