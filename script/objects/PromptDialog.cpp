#include "objects/PromptDialog.h"

#include "objects/PromptService.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

PromptDialog::PromptDialog(int resource, bool hasCancel)
    : m_resource(resource), m_hasCancel(hasCancel)
{
}

int PromptDialog::DoModal()
{
    kel::script::PromptRequest request;
    request.resource = m_resource;
    request.label = m_label;
    request.field = fieldText();
    request.hasCancel = m_hasCancel;
    while (true) {
        const kel::script::PromptReply reply = kel::script::PromptService::show(request);
        if (!reply.ok)
            return IDCANCEL;
        if (takeField(reply.field))
            return IDOK;
        kel::ui::MessageBoxService::showMessageWindow(
            "", invalidText(), "", kel::ui::messageStyle(kel::ui::BU_OK, kel::ui::IC_WARNING, false), 0);
        // The dialog stays open with what was typed.
        request.field = reply.field;
    }
}
