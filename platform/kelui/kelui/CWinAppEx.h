#pragma once
#include "kelui/CCmdTarget.h"
#include "kelui/CFrameWndEx.h"

#include <map>
#include <string>

// The application: the last target of commands, its profile (sections of named
// strings and numbers) and the idle-time work.
class CWinAppEx : public CCmdTarget {
public:
    CWinAppEx();
    ~CWinAppEx() override;
    CWinAppEx(const CWinAppEx&) = delete;
    CWinAppEx& operator=(const CWinAppEx&) = delete;

    void SetRegistryKey(const std::string& key) { m_registryKey = key; }
    const std::string& registryKey() const { return m_registryKey; }

    std::string GetProfileString(const std::string& section, const std::string& entry, const std::string& fallback = {}) const;
    bool WriteProfileString(const std::string& section, const std::string& entry, const std::string& value);
    int GetProfileInt(const std::string& section, const std::string& entry, int fallback) const;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
    // Removes every entry of the section.
    void DeleteProfileSection(const std::string& section);

    // Idle-time work; count is the number of calls since the last message. The first
    // brings every window's command elements up to date. True asks for another call.
    virtual bool OnIdle(long count);

    // Writes the places of the frame's panes to the section of the profile / puts
    // them back. LoadState is false, and the frame unchanged, when the section holds
    // no layout or one that cannot be read.
    bool SaveState(CFrameWndEx* frame, const std::string& section = "Workspace");
    bool LoadState(CFrameWndEx* frame, const std::string& section = "Workspace");

    CWnd* m_pMainWnd = nullptr;

private:
    std::string m_registryKey;
    std::map<std::string, std::map<std::string, std::string>> m_profile;
};
