#include "kelui/CCmdTarget.h"

#include "kelui/CCmdUI.h"

namespace {

CCmdTarget* s_applicationTarget = nullptr;

} // namespace

CCmdTarget* CCmdTarget::applicationTarget()
{
    return s_applicationTarget;
}

void CCmdTarget::setApplicationTarget(CCmdTarget* target)
{
    s_applicationTarget = target;
}

void CCmdTarget::onCommand(UINT id, std::function<void()> handler)
{
    Entry entry;
    entry.first = entry.last = id;
    entry.code = CN_COMMAND;
    entry.command = [handler = std::move(handler)](UINT) { handler(); };
    m_entries.push_back(std::move(entry));
}

void CCmdTarget::onCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    Entry entry;
    entry.first = first;
    entry.last = last;
    entry.code = CN_COMMAND;
    entry.command = std::move(handler);
    m_entries.push_back(std::move(entry));
}

void CCmdTarget::onUpdateCommandUI(UINT id, std::function<void(CCmdUI*)> handler)
{
    onUpdateCommandUIRange(id, id, std::move(handler));
}

void CCmdTarget::onUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler)
{
    Entry entry;
    entry.first = first;
    entry.last = last;
    entry.code = CN_UPDATE_COMMAND_UI;
    entry.update = std::move(handler);
    m_entries.push_back(std::move(entry));
}

bool CCmdTarget::dispatchOwn(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The first entry that covers the id wins, as in a message map.
    for (const Entry& entry : m_entries) {
        if (entry.code != code || id < entry.first || id > entry.last)
            continue;
        if (handlerInfo) {
            handlerInfo->pTarget = this;
            return true;
        }
        if (code == CN_COMMAND) {
            entry.command(id);
            return true;
        }
        auto* ui = static_cast<CCmdUI*>(extra);
        if (!ui)
            return false;
        ui->m_bContinueRouting = false;
        entry.update(ui);
        // A handler that asks for it lets the next target have its say.
        if (!ui->m_bContinueRouting)
            return true;
    }
    return false;
}

bool CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    return dispatchOwn(id, code, extra, handlerInfo);
}
