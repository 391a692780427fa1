// Editing a ScriptObject in a property dialog or a property sheet.
#include "objects/ScriptObject.h"

#include "objects/CListCtrlExDialog.h"
#include "objects/CListCtrlExPage.h"
#include "objects/CListCtrlExSheet.h"
#include "objects/ScriptParameters.h"

#include "kelui/CFileDialog.h"

#include <memory>

namespace {

struct PassResult {
    bool ok = false;
    bool useFile = false;
    bool load = false;
    bool save = false;
};

const char* const ParameterFilter = "Parameters Files (*.par)|*.par||";

// A tab title holds at most 199 characters: a longer class name is cut there.
std::string tabTitle(const std::string& name)
{
    size_t characters = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        if (++characters > 199)
            return name.substr(0, i);
    }
    return name;
}

} // namespace

bool ScriptObject::edit()
{
    m_macro.clear();
    if (m_names.empty())
        return false;
    if (m_before)
        m_before();
    s_useRequestedSize = m_sizeRequested;
    s_lastRectKnown = false;
    if (!m_id.empty()) {
        const auto height = m_winheight.find(m_id);
        if (height != m_winheight.end()) {
            s_requestedHeight = static_cast<int>(height->second);
            s_requestedWidth = static_cast<int>(m_winwidth[m_id]);
            s_useRequestedSize = true;
        }
    }
    const std::vector<std::string> classNames = translate(m_classes);
    const long count = static_cast<long>(m_names.size());

    // The group data of class i, as a page or the dialog takes it.
    auto giveGroup = [&](CListCtrlEx& list, size_t i) {
        const std::string& name = m_classes[i];
        list.m_elementTemplate = m_groupTemplates[name];
        list.m_elementOffset = m_groupFirst[name];
        list.m_elements = m_groupElements[name];
        list.m_currentElement = m_groupSelection[name];
        list.m_canAdd = m_groupCanAdd[name];
        list.m_canDelete = m_groupCanDelete[name];
        list.m_canRename = m_groupCanRename[name];
        list.m_canReorder = m_groupCanReorder[name];
    };
    auto takeGroup = [&](CListCtrlEx& list, size_t i) {
        const std::string& name = m_classes[i];
        m_groupElements[name] = list.m_elements;
        m_groupSelection[name] = list.m_currentElement;
    };
    auto copyBack = [&] {
        const CListCtrlEx::WorkingCopy& copy = CListCtrlEx::workingCopy();
        for (size_t i = 0; i < m_names.size() && i < copy.size(); ++i) {
            m_texts[i] = copy.m_strValues[i];
            m_longs[i] = copy.m_longValues[i];
            m_doubles[i] = copy.m_dblValues[i];
            m_bools[i] = copy.m_boolValues[i];
        }
    };

    bool ok = false;
    for (;;) {
        PassResult pass;
        if (m_classes.size() >= 2) {
            CListCtrlExSheet sheet(m_title);
            std::vector<std::unique_ptr<CListCtrlExPage>> pages;
            for (size_t i = 0; i < m_classes.size(); ++i) {
                auto page = std::make_unique<CListCtrlExPage>();
                page->m_tabTitle = tabTitle(classNames[i]);
                page->m_caption = classNames[i];
                page->setTitle(page->m_tabTitle);
                page->m_sheet = &sheet;
                page->m_evaluate = m_classEvaluate[i];
                if (m_classIsGroup[i])
                    giveGroup(*page, i);
                makePage(page.get(), m_classFirst[i], m_classLast[i]);
                sheet.AddPage(page.get());
                pages.push_back(std::move(page));
            }
            pass.ok = sheet.DoModal() == IDOK;
            pass.useFile = sheet.m_useFile;
            pass.load = sheet.m_loadRequested;
            pass.save = sheet.m_saveRequested;
            if (pass.ok) {
                copyBack();
                for (size_t i = 0; i < m_classes.size(); ++i)
                    if (m_classIsGroup[i])
                        takeGroup(*pages[i], i);
                if (!pass.load && !pass.save)
                    saveToDb(true);
            }
            if (m_after)
                m_after();
        } else {
            CListCtrlExDialog dialog;
            dialog.m_serializable = m_serializable;
            dialog.m_focusFirstText = m_kinds[0] == 's';
            dialog.m_caption = m_title;
            dialog.m_evaluate = m_classes.empty() ? true : static_cast<bool>(m_classEvaluate[0]);
            const bool group = !m_classes.empty() && m_classIsGroup[0] && m_groupTemplates.count(m_classes[0]);
            if (group)
                giveGroup(dialog, 0);
            makePage(&dialog, 0, count - 1);
            pass.ok = dialog.DoModal() == IDOK;
            pass.useFile = dialog.m_useFile;
            pass.load = dialog.m_loadRequested;
            pass.save = dialog.m_saveRequested;
            if (pass.ok) {
                copyBack();
                if (group)
                    takeGroup(dialog, 0);
                if (!pass.load && !pass.save)
                    saveToDb(true);
            }
            if (m_after)
                m_after();
        }
        ok = pass.ok;
        if (pass.load) {
            if (pass.useFile) {
                CFileDialog dialog(true, "par", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ParameterFilter);
                if (dialog.DoModal() == IDOK)
                    loadFromFile(dialog.GetPathName());
            } else {
                ScriptParameters parameters(m_id, m_title);
                readParameterText(parameters.load().str());
            }
        }
        if (pass.save) {
            if (pass.useFile) {
                CFileDialog dialog(false, "par", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ParameterFilter);
                if (dialog.DoModal() == IDOK)
                    saveToFile(dialog.GetPathName());
            } else if (!m_noStore) {
                saveToDb(false);
            }
        }
        if (!pass.load && !pass.save)
            break;
    }
    if (!m_id.empty() && s_lastRectKnown) {
        m_winwidth[m_id] = s_lastRect.width();
        m_winheight[m_id] = s_lastRect.height();
    }
    s_useRequestedSize = false;
    return ok;
}
