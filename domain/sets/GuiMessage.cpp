#include "sets/GuiMessage.h"

#include "objects/ScriptObject.h"

#include "kelui/VerboseGate.h"

namespace {

bool guiMessagesVerbose()
{
    return kel::ui::VerboseGate::isVerbose(-1);
}

} // namespace

int32_t GuiMessage::message(std::string title, std::string text, bool question, int icon)
{
    if (!kel::ui::VerboseGate::allowsBoxes())
        return -1;
    int answer = 0;
    {
        ScriptObject box;
        answer = box.messageBox(title, text, question ? ScriptObject::BU_YES_NO : ScriptObject::BU_OK,
                                icon, "");
    }
    if (answer == ScriptObject::RT_OK || answer == ScriptObject::RT_YES
        || answer == ScriptObject::RT_CONTINUE)
        return 1;
    if (answer == ScriptObject::RT_NO || answer == ScriptObject::RT_ABORT)
        return 0;
    return -1;
}

void GuiMessage::warning(std::string text)
{
    warning("Warning", std::move(text));
}

void GuiMessage::warning(std::string title, std::string text)
{
    if (guiMessagesVerbose())
        message(std::move(title), std::move(text), false, ScriptObject::IC_WARNING);
}

void GuiMessage::error(std::string text)
{
    error("Error", std::move(text));
}

void GuiMessage::error(std::string title, std::string text)
{
    if (guiMessagesVerbose())
        message(std::move(title), std::move(text), false, ScriptObject::IC_ERROR);
}

void GuiMessage::information(std::string text)
{
    information("Information", std::move(text));
}

void GuiMessage::information(std::string title, std::string text)
{
    if (guiMessagesVerbose())
        message(std::move(title), std::move(text), false, ScriptObject::IC_INFORMATION);
}

bool GuiMessage::question(std::string text)
{
    return question("Question", std::move(text));
}

bool GuiMessage::question(std::string title, std::string text)
{
    if (!guiMessagesVerbose())
        return false;
    return message(std::move(title), std::move(text), true, ScriptObject::IC_QUESTION) != 0;
}

bool GuiMessage::hotQuestion(std::string text, bool flag)
{
    return hotQuestion("Warning", std::move(text), flag);
}

bool GuiMessage::hotQuestion(std::string title, std::string text, bool /*flag*/)
{
    if (!guiMessagesVerbose())
        return false;
    return message(std::move(title), std::move(text), true, ScriptObject::IC_WARNING) != 0;
}

int32_t GuiMessage::apply(std::string text, bool toAll, bool cancel)
{
    if (!guiMessagesVerbose())
        return -1;
    return apply(toAll ? "Apply to All" : "Question", std::move(text), toAll, cancel);
}

int32_t GuiMessage::apply(std::string title, std::string text, bool toAll, bool cancel)
{
    if (!kel::ui::VerboseGate::allowsBoxes())
        return -1;
    const int buttons = toAll ? (cancel ? ScriptObject::BU_YES_ALL_NO_ALL_CANCEL
                                        : ScriptObject::BU_YES_ALL_NO_ALL)
                              : (cancel ? ScriptObject::BU_YES_NO_CANCEL : ScriptObject::BU_YES_NO);
    int answer = 0;
    {
        ScriptObject box;
        answer = box.messageBox(title, text, buttons, ScriptObject::IC_QUESTION, "");
    }
    switch (answer) {
    case ScriptObject::RT_NO:
        return NO;
    case ScriptObject::RT_YES:
        return YES;
    case ScriptObject::RT_YESTOALL:
        return YESALL;
    case ScriptObject::RT_NOTOALL:
        return NOALL;
    case ScriptObject::RT_CANCEL:
        return CANCEL;
    default:
        return -1;
    }
}

bool GuiMessage::isVerbose(int32_t mode)
{
    return kel::ui::VerboseGate::isVerbose(mode);
}

void GuiMessage::setGuiApi(int32_t value)
{
    kel::ui::VerboseGate::setGuiApi(value);
}
