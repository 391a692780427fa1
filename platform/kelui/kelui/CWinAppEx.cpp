#include "kelui/CWinAppEx.h"

#include "kelui/CCmdUI.h"
#include "kelui/WindowBackend.h"

#include <charconv>
#include <sstream>

namespace {

const std::string kPanesSuffix = "\\Panes";
// The toolkit's own arrangement of the panes (sizes), when it places them.
const std::string kScreenSuffix = "\\Screen";

bool readProfileNumber(const std::string& text, long long& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

// "side group tab visible autoHide active", six numbers.
std::string encodePlace(const CFrameWndEx::PanePlace& place)
{
    std::ostringstream out;
    out << place.side << ' ' << place.group << ' ' << place.tab << ' ' << place.visible << ' ' << place.autoHide << ' '
        << place.active;
    return out.str();
}

bool decodePlace(const std::string& text, CFrameWndEx::PanePlace& place)
{
    std::istringstream in(text);
    std::string word;
    long long values[6];
    for (long long& value : values) {
        if (!(in >> word) || !readProfileNumber(word, value))
            return false;
    }
    if (in >> word)
        return false;
    for (int flag = 3; flag < 6; ++flag)
        if (values[flag] != 0 && values[flag] != 1)
            return false;
    if (values[0] < 0 || values[0] > 0xFFFF || values[1] < -1 || values[1] > 0xFFFF || values[2] < 0 || values[2] > 0xFFFF)
        return false;
    place.side = static_cast<DWORD>(values[0]);
    place.group = static_cast<int>(values[1]);
    place.tab = static_cast<int>(values[2]);
    place.visible = values[3] == 1;
    place.autoHide = values[4] == 1;
    place.active = values[5] == 1;
    return true;
}

} // namespace

CWinAppEx::CWinAppEx()
{
    CCmdTarget::setApplicationTarget(this);
}

CWinAppEx::~CWinAppEx()
{
    if (CCmdTarget::applicationTarget() == this)
        CCmdTarget::setApplicationTarget(nullptr);
}

std::string CWinAppEx::GetProfileString(const std::string& section, const std::string& entry, const std::string& fallback) const
{
    auto s = m_profile.find(section);
    if (s == m_profile.end())
        return fallback;
    auto e = s->second.find(entry);
    return e == s->second.end() ? fallback : e->second;
}

bool CWinAppEx::WriteProfileString(const std::string& section, const std::string& entry, const std::string& value)
{
    if (section.empty() || entry.empty())
        return false;
    m_profile[section][entry] = value;
    return true;
}

int CWinAppEx::GetProfileInt(const std::string& section, const std::string& entry, int fallback) const
{
    long long value = 0;
    if (!readProfileNumber(GetProfileString(section, entry), value) || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

bool CWinAppEx::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value));
}

void CWinAppEx::DeleteProfileSection(const std::string& section)
{
    m_profile.erase(section);
}

bool CWinAppEx::OnIdle(long count)
{
    if (count == 0)
        kel::ui::sendIdleUpdates();
    return false;
}

bool CWinAppEx::SaveState(CFrameWndEx* frame, const std::string& section)
{
    if (!frame)
        return false;
    const std::string panes = section + kPanesSuffix;
    DeleteProfileSection(panes);
    for (const auto& place : frame->paneLayout())
        WriteProfileString(panes, std::to_string(place.id), encodePlace(place));
    DeleteProfileSection(section + kScreenSuffix);
    const std::string arrangement = kel::ui::windowBackend().savePaneArrangement(*frame);
    if (!arrangement.empty())
        WriteProfileString(section + kScreenSuffix, "Arrangement", arrangement);
    return true;
}

bool CWinAppEx::LoadState(CFrameWndEx* frame, const std::string& section)
{
    auto found = m_profile.find(section + kPanesSuffix);
    if (!frame || found == m_profile.end() || found->second.empty())
        return false;
    std::vector<CFrameWndEx::PanePlace> places;
    for (const auto& [entry, value] : found->second) {
        CFrameWndEx::PanePlace place;
        long long id = 0;
        if (!readProfileNumber(entry, id) || id < 0 || id > 0xFFFF || !decodePlace(value, place))
            return false;
        place.id = static_cast<UINT>(id);
        places.push_back(place);
    }
    if (!frame->applyPaneLayout(places))
        return false;
    // The model's places stand even when the toolkit cannot use its arrangement.
    const std::string arrangement = GetProfileString(section + kScreenSuffix, "Arrangement");
    if (!arrangement.empty())
        kel::ui::windowBackend().loadPaneArrangement(*frame, arrangement);
    return true;
}
