#include "kelui/CFileDialog.h"

#include "kelui/WindowBackend.h"

CFileDialog::CFileDialog(bool open, const std::string& defaultExtension, const std::string& fileName, DWORD flags,
                         const std::string& filter, CWnd* parent)
    : m_open(open), m_defaultExtension(defaultExtension), m_fileName(fileName), m_filter(filter), m_parent(parent)
{
    m_ofn.Flags = flags;
}

intptr_t CFileDialog::DoModal()
{
    kel::ui::FileRequest request;
    request.open = m_open;
    request.defaultExtension = m_defaultExtension;
    request.fileName = m_fileName;
    request.filter = m_filter;
    request.flags = m_ofn.Flags;
    request.parent = m_parent;
    request.title = m_ofn.lpstrTitle;
    request.initialFolder = m_ofn.lpstrInitialDir;
    request.filterIndex = m_ofn.nFilterIndex;
    const auto choice = kel::ui::windowBackend().chooseFile(request);
    if (!choice || choice->path.empty())
        return IDCANCEL;
    m_path = choice->path;
    // A chosen name without an extension gets the default one.
    if (!m_defaultExtension.empty()) {
        const size_t slash = m_path.find_last_of('/');
        const size_t dot = m_path.find_last_of('.');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
            m_path += "." + m_defaultExtension;
    }
    m_ofn.nFilterIndex = choice->filterIndex;
    return IDOK;
}

CFontDialog::CFontDialog(const LOGFONTW* initial, DWORD, void*, CWnd* parent)
    : m_parent(parent)
{
    if (initial)
        m_font = *initial;
}

intptr_t CFontDialog::DoModal()
{
    const auto chosen = kel::ui::windowBackend().chooseFont(m_font, m_parent);
    if (!chosen)
        return IDCANCEL;
    m_font = *chosen;
    return IDOK;
}
