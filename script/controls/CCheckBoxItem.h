#pragma once
#include "controls/ICustomItem.h"

// A check box in a grid row.
class CCheckBoxItem : public ICustomItem {
public:
    CCheckBoxItem() = default;

    bool isChecked() const { return checked; }
    // Stores the state and tells the grid (message 1512).
    void setChecked(bool value);

    int editStyle() override { return 0; }
    void paintValue(CDC* dc, const CRect& rect, bool focused) override;
    void attached() override {}
    bool pressAt(const CRect& rect, CPoint point) override { return onBox(rect, point); }
    void dragTo(const CRect& rect, CPoint point) override { pressAt(rect, point); }
    void releaseAt(const CRect& rect, CPoint point) override;
    std::string valueText() override { return {}; }
    bool acceptText(const std::string&) override { return false; }
    void openDropDown(const CRect&) override {}
    bool buttonPressed() override { return false; }
    bool isEnabled() override { return enabled; }
    void setEnabled(bool value) override { enabled = value; }

    bool checked = true;
    bool enabled = true;
};
