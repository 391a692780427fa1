#pragma once
#include "controls/ICustomItem.h"

#include <vector>

// One row of a group of grid rows shown as radio buttons or, by the head's style, as
// a level bar. The first row of a group is its head and lists the group's rows.
class CRadioButtonItem : public ICustomItem {
public:
    CRadioButtonItem() = default;

    // position: 0 first row, 1 middle, 2 last; head: the group's first row.
    void setGroup(int position, CRadioButtonItem* head);
    void setGroupStyle(int value);
    // Makes this row the chosen one of its group and tells the grid.
    void select();
    bool isChecked() const { return checked; }
    void ensureEnabledSelection();
    void clearGroup();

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
    void setEnabled(bool value) override;

    std::vector<CRadioButtonItem*> members;
    CRadioButtonItem* group = nullptr;
    int position = 1;
    int groupStyle = 0;
    bool checked = false;
    bool enabled = true;

private:
    void checkFirstEnabled();
};
