#pragma once
#include "kelui/WinDefs.h"

#include <functional>
#include <vector>

class CCmdUI;

// Command codes of OnCmdMsg.
enum : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1 };

// Set when OnCmdMsg is only asked whether a handler exists.
class CCmdTarget;
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget = nullptr;
};

// An object that takes commands: a table of command handlers and update handlers
// (single ids and ranges), which OnCmdMsg looks up. Classes that pass commands on
// (views to their document, frames to their view and the application) override
// OnCmdMsg.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Runs the handler of the command (CN_COMMAND) or of its update (extra is the
    // CCmdUI); true when one ran. With handlerInfo, only tells whether one exists.
    virtual bool OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

    // The application: the last target of commands of the command range.
    static CCmdTarget* applicationTarget();
    static void setApplicationTarget(CCmdTarget* target);
    static bool isCommandId(UINT id) { return id >= 0x8000 && id <= 0xDFFF; }

protected:
    void onCommand(UINT id, std::function<void()> handler);
    void onCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler);
    void onUpdateCommandUI(UINT id, std::function<void(CCmdUI* ui)> handler);
    void onUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI* ui)> handler);
    // Only this object's table, no routing.
    bool dispatchOwn(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo);

private:
    struct Entry {
        UINT first = 0;
        UINT last = 0;
        int code = CN_COMMAND;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<Entry> m_entries;
};
