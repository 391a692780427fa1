#include "kelui/CColorDialog.h"

#include "kelui/WindowBackend.h"

#include <algorithm>

namespace {

// White until the user keeps colours of their own, as on Windows.
COLORREF s_savedCustomColours[16] = {
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
};

} // namespace

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : m_parent(parent)
{
    m_cc.Flags = flags | CC_RGBINIT;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = s_savedCustomColours;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    return s_savedCustomColours;
}

intptr_t CColorDialog::DoModal()
{
    kel::ui::ColourRequest request;
    request.initial = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
    request.fullOpen = (m_cc.Flags & CC_FULLOPEN) != 0;
    request.parent = m_parent;
    COLORREF* custom = m_cc.lpCustColors ? m_cc.lpCustColors : s_savedCustomColours;
    std::copy(custom, custom + 16, request.custom.begin());
    const auto chosen = kel::ui::windowBackend().chooseColour(request);
    // The custom colours the user kept survive a cancel, as on Windows.
    std::copy(request.custom.begin(), request.custom.end(), custom);
    if (!chosen)
        return IDCANCEL;
    m_cc.rgbResult = *chosen & 0xFFFFFFu;
    return IDOK;
}
