#include "kelui/DataExchange.h"

#include "kelui/CButton.h"
#include "kelui/CDateTimeCtrl.h"
#include "kelui/CDialog.h"
#include "kelui/CMonthCalCtrl.h"
#include "kelui/MessageBoxService.h"
#include "kelui/WindowBackend.h"

#include <cstdint>
#include <cstdio>

#include <cerrno>
#include <cstdlib>

namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

void tell(const std::string& text)
{
    kel::ui::MessageBoxRequest request;
    request.text = text;
    request.style = 0x30;   // OK, exclamation
    kel::ui::MessageBoxService::show(request);
}

} // namespace

CWnd* CDataExchange::PrepareCtrl(int id)
{
    return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
}

void CDataExchange::Fail(CWnd* control)
{
    m_failed = true;
    if (control)
        control->SetFocus();
}

void DDX_Text(CDataExchange* dx, int id, std::string& value)
{
    if (dx->failed())
        return;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    if (dx->failed())
        return;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        control->SetWindowText(std::to_string(value));
        return;
    }
    const std::string text = trimmed(control->GetWindowText());
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) {
        tell("Please enter an integer.");
        dx->Fail(control);
        return;
    }
    value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, double& value)
{
    if (dx->failed())
        return;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
        control->SetWindowText(buffer);
        return;
    }
    const std::string text = trimmed(control->GetWindowText());
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') {
        tell("Please enter a number.");
        dx->Fail(control);
        return;
    }
    value = parsed;
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->failed())
        return;
    auto* button = dynamic_cast<CButton*>(dx->PrepareCtrl(id));
    if (!button)
        return;
    if (dx->m_bSaveAndValidate)
        value = button->GetCheck();
    else
        button->SetCheck(value);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.IsWindow() || !dx->m_pDlgWnd)
        return;
    control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

void DDX_DateTime(CDataExchange* dx, int id, double& value)
{
    if (dx->failed())
        return;
    CWnd* control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = control->control().date;
    else {
        control->control().date = value;
        kel::ui::windowBackend().changed(*control, kel::ui::Change::Date);
    }
}
