#pragma once
#include "objects/CListCtrlEx.h"
#include "objects/ScriptObject.h"

// A copy of a sheet shown in a property list, as a dialog page would show it.
struct ShownSheet : ScriptObject {
    explicit ShownSheet(const ScriptObject& sheet) : ScriptObject(sheet) {}

    void show(CListCtrlEx& list) { makePage(&list, 0, getPropertiesCount() - 1); }
    void show(CListCtrlEx& list, long first, long last) { makePage(&list, first, last); }
};
