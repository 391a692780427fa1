#pragma once
#include "kelui/CDialog.h"

#include <string>
#include <vector>

// Reorders a list of texts with "Up" and "Down"; OK gives the new order.
class CListOrderDialog : public CDialog {
public:
    CListOrderDialog();
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    std::vector<std::string> m_texts;

private:
    void move(int by);
};
