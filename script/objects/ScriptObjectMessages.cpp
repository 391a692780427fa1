#include "objects/ScriptObject.h"

#include "host/CThreadedProgressText.h"
#include "objects/PromptDouble.h"
#include "objects/PromptInt.h"
#include "objects/PromptString.h"

#include "kelui/MessageBoxService.h"

#include <memory>

namespace {

// The progress text of the sheets: the object and the two buffers it is given.
struct SheetProgress {
    std::unique_ptr<CThreadedProgressText> object;
    char title[100] = {};
    char text[100] = {};
};

SheetProgress& sheetProgress()
{
    static SheetProgress progress;
    return progress;
}

// Hands the window copies of the texts: texts from scripts may live on the script
// engine's stack, which aligns them to 4 bytes only.
int showWindow(const std::string& title, const std::string& text, const std::string& details,
               uint32_t style)
{
    const std::string ownTitle(title);
    const std::string ownText(text);
    const std::string ownDetails(details);
    return kel::ui::MessageBoxService::showMessageWindow(ownTitle, ownText, ownDetails, style,
                                                         static_cast<int>(ScriptObject::getLocale()));
}

} // namespace

int ScriptObject::messageBox(const std::string& title, const std::string& text, int buttons, int icon,
                             const std::string& details)
{
    void (*before)() = m_before;
    void (*after)() = m_after;
    if (before)
        before();
    const uint32_t style = kel::ui::messageStyle(buttons, icon, false);
    const int reply = showWindow(title, text, details, style);
    if (after)
        after();
    return kel::ui::answerOfReply(reply).value_or(RT_CANCEL);
}

int ScriptObject::msgBox(const std::string& text, const std::string& title, int buttons, int icon)
{
    const uint32_t style = kel::ui::messageStyle(buttons, icon, true);
    const int reply = showWindow(title, text, "", style);
    return kel::ui::answerOfReply(reply).value_or(RT_OK);
}

int ScriptObject::message(const std::string& text, const std::string& title, int icon, bool question,
                          bool cancel)
{
    const int buttons = question ? (cancel ? BU_YES_NO_CANCEL : BU_YES_NO)
                                 : (cancel ? BU_OK_CANCEL : BU_OK);
    const int answer = msgBox(text, title, buttons, icon);
    if (answer == RT_OK || answer == RT_YES)
        return 1;
    if (buttons == BU_YES_NO_CANCEL && answer == RT_CANCEL)
        return 2;
    return 0;
}

int ScriptObject::messageError(const std::string& text, const std::string& title, bool question,
                               bool cancel)
{
    return message(text, title.empty() ? "Error" : title, IC_ERROR, question, cancel);
}

int ScriptObject::messageInfo(const std::string& text, const std::string& title, bool question,
                              bool cancel)
{
    return message(text, title.empty() ? "Information" : title, IC_INFORMATION, question, cancel);
}

int ScriptObject::messageQuestion(const std::string& text, const std::string& title, bool question,
                                  bool cancel)
{
    return message(text, title.empty() ? "Question" : title, IC_QUESTION, question, cancel);
}

int ScriptObject::messageWarning(const std::string& text, const std::string& title, bool question,
                                 bool cancel)
{
    return message(text, title.empty() ? "Warning" : title, IC_WARNING, question, cancel);
}

int ScriptObject::VAL(const std::string& name) const
{
    return kel::ui::constantValue(name);
}

int ScriptObject::prompt(const std::string& label, int value)
{
    return _promptInteger(label, value);
}

std::string ScriptObject::prompt(const std::string& label, const std::string& value)
{
    return _promptString(label, value);
}

double ScriptObject::prompt(const std::string& label, double value)
{
    return _promptDouble(label, value);
}

int ScriptObject::_promptInteger(const std::string& label, const int& value)
{
    PromptInt dialog;
    dialog.m_label = translate(label);
    dialog.m_value = value;
    dialog.DoModal();
    return dialog.m_value;
}

double ScriptObject::_promptDouble(const std::string& label, const double& value)
{
    PromptDouble dialog;
    dialog.m_label = translate(label);
    dialog.m_value = value;
    dialog.DoModal();
    return dialog.m_value;
}

std::string ScriptObject::_promptString(const std::string& label, const std::string& value)
{
    PromptString dialog;
    dialog.m_label = translate(label);
    dialog.m_value = value;
    return dialog.DoModal() == PromptDialog::IDOK ? dialog.m_value : std::string();
}

void ScriptObject::progressText(const std::string& title, const std::string& text)
{
    SheetProgress& progress = sheetProgress();
    if (!progress.object) {
        progress.object = std::make_unique<CThreadedProgressText>(progress.title, progress.text);
        progress.object->Start();
        progress.object->showWindow(false);
    }
    if (title.empty() && text.empty()) {
        forgetProgressText();
        return;
    }
    progress.object->showWindow(true);
    if (!text.empty())
        CThreadedProgressText::copyText(progress.text, text);
    if (!title.empty())
        CThreadedProgressText::copyText(progress.title, title);
}

void ScriptObject::forgetProgressText()
{
    SheetProgress& progress = sheetProgress();
    if (progress.object) {
        progress.object->finish();
        progress.object.reset();
    }
}

CThreadedProgressText* ScriptObject::progressTextObject()
{
    return sheetProgress().object.get();
}

void ScriptObject::showHtmlDialog(const std::string& /*title*/, const std::string& /*text*/)
{
}
