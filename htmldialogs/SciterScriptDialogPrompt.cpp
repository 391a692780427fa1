// The prompt for one value, the read-only report with its Copy menu, and the Save/Load
// menu of parameter files and stored parameter sets.
#include "SciterScriptDialog.h"

#include "kelui/CFileDialog.h"
#include "kelui/WindowBackend.h"
#include "objects/KelSchema.h"
#include "objects/KelStreamDummy.h"
#include "objects/ScriptParameters.h"
#include "util/Util.h"

#include <cstdio>

using kel::ui::HtmlView;

namespace {

const char* const ParameterFilter = "Parameters Files (*.par)|*.par||";

std::string sixDecimals(double x)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", x);
    return text;
}

// The context menu of a report: one entry, "Copy" (command 1), at the cursor.
class CopyMenu : public CDialog {
public:
    static constexpr int CopyCommand = 1;

    explicit CopyMenu(CWnd* owner) : CDialog(menuTemplate(), owner) {}

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        const CPoint at = kel::ui::windowBackend().cursorPos();
        CRect rect;
        GetWindowRect(&rect);
        MoveWindow(at.x, at.y, rect.Width(), rect.Height());
        return true;
    }

private:
    static DialogTemplate menuTemplate()
    {
        DialogTemplate menu;
        menu.cx = 60;
        menu.cy = 14;
        menu.style = WS_POPUP | WS_BORDER;
        DialogItem copy;
        copy.className = "BUTTON";
        copy.text = "Copy";
        copy.id = CopyCommand;
        copy.rect = CRect(0, 0, 60, 14);
        menu.items.push_back(copy);
        return menu;
    }
};

} // namespace

bool SciterScriptDialog::prompt(const std::string& label, const std::string& title, KelValue* value,
                                double minimum, double maximum)
{
    m_title = title.empty() ? label : title;
    addDiv("promptgroup", "", "");
    addLabel(label, "promptValue", "promptLabel", "Label_prompt");
    KelSchema::field field;
    field.name = "promptValue";
    field.defaultValue = *value;
    addInput(field, false, "", false, "inputChanged", "promptInput", "");
    FormProperty entry;
    entry.kind = FormPropertyKind::Input;
    entry.value = *value;
    entry.label = label;
    m_properties["promptValue"] = entry;
    closeDiv();

    const bool hasMinimum = minimum != -1.0;
    const bool hasMaximum = maximum != -1.0;
    const std::string min = sixDecimals(minimum);
    const std::string max = sixDecimals(maximum);
    if (hasMinimum && hasMaximum)
        addErrorConstraint("promptValue", "promptValue>=" + min + " AND promptValue <= " + max,
                           "Enter a number between " + min + " and " + max);
    else if (hasMinimum)
        addErrorConstraint("promptValue", "promptValue>=" + min, "Enter a number higher or equal to " + min);
    else if (hasMaximum)
        addErrorConstraint("promptValue", "promptValue <= " + max, "Enter a number lower or equal to " + max);

    m_showSaveLoad = false;
    if (DoModal() != IDOK)
        return false;
    *value = m_properties["promptValue"].value;
    return true;
}

void SciterScriptDialog::showRtfDialog(const std::string& text, const std::string& title)
{
    std::string html = text.find('\n') != std::string::npos ? convertLogToHtml(text) : text;
    m_title = title;
    html = "<div class='report'>" + html + "</div>";
    m_showSaveLoad = false;
    m_showCancel = false;
    m_reportMode = true;
    addTextBlock(html);
    DoModal();
}

void SciterScriptDialog::copyMenu()
{
    CopyMenu menu(this);
    if (menu.DoModal() != CopyMenu::CopyCommand)
        return;
    HtmlView* view = HtmlView::find(this);
    if (view)
        Util::copyTextToClipboard(buildMainText(view->root(), true));
}

void SciterScriptDialog::saveToFileMessage()
{
    ScriptObject sheet = toScriptObject();
    CFileDialog dialog(false, "par", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ParameterFilter);
    if (dialog.DoModal() == IDOK)
        sheet.saveToFile(dialog.GetPathName());
}

void SciterScriptDialog::loadFromFileMessage()
{
    ScriptObject sheet = toScriptObject();
    CFileDialog dialog(true, "par", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, ParameterFilter);
    if (dialog.DoModal() == IDOK)
        sheet.loadFromFile(dialog.GetPathName());
    setValues(sheet);
    fillValues();
}

void SciterScriptDialog::saveToProjectMessage()
{
    ScriptObject sheet = toScriptObject();
    if (!m_doNotSave)
        sheet.saveToDb(false);
}

void SciterScriptDialog::loadFromProjectMessage()
{
    ScriptObject sheet = toScriptObject();
    ScriptParameters parameters(m_dialogName, m_title);
    std::stringstream text = parameters.load();
    // Nothing chosen gives an empty text, which leaves the sheet as it is.
    if (!text.str().empty()) {
        KelStreamDummy stream;
        stream.setSerialMode(1);
        stream.serializeStamp(&sheet, &text, true, true);
    }
    setValues(sheet);
    fillValues();
}
