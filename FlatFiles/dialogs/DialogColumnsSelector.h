#pragma once
#include "dialogs/SelectionListBox.h"

#include "kelui/CDialog.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class KelUserFlatFile;

// The modal dialog in which the user chooses which members of a template an export
// writes, in which order, and their layout: positions, lengths and decimals of fixed
// width files, the delimiter of delimited text, the table of Access and Excel files.
// The caller fills the public data, shows it and reads the data back after OK.
class DialogColumnsSelector : public CDialog {
public:
    explicit DialogColumnsSelector(CWnd* parent = nullptr);
    static DialogTemplate resource();

    bool OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Writes the template's layout view, "flatfile.xml" and its stylesheet
    // "flatfile.xsl", into the folder; returns the path of the XML file.
    static std::filesystem::path writeFormatView(KelUserFlatFile& kuff, const std::filesystem::path& folder);

    std::string title;
    int32_t fileType = 2;
    char delimiter = ',';
    std::string tableName;
    int32_t memberCount = 0;
    std::vector<std::string> names;
    std::vector<int32_t> order;
    std::vector<int32_t> types;
    std::vector<int32_t> decimals;
    std::vector<int32_t> lengths;
    std::vector<int32_t> positions;
    int32_t separatorCount = 0;
    KelUserFlatFile* kuff = nullptr;

private:
    int memberOf(const std::string& name) const;
    int32_t lengthOf(const std::string& name) const;
    int32_t positionOf(const std::string& name) const;
    int32_t decimalsOf(const std::string& name) const;
    int32_t typeOf(const std::string& name) const;
    void setLength(const std::string& name, int32_t value);
    void setPosition(const std::string& name, int32_t value);
    void setDecimals(const std::string& name, int32_t value);

    void moveRight();
    void moveLeft();
    void moveCurrent(int by);
    void updateUpDown();
    void outputSelectionChanged();
    void leftSelectionChanged();
    void sortByPosition(const std::string& selectName);
    void renumberPositions();
    void enableLayoutEdits(bool enable);
    void showValues();
    // The number in the edit, or nothing (after the range message) when it is outside.
    bool takeNumber(int id, int low, int high, int32_t* value);
    void editChanged(int id);
    void viewFormat();

    SelectionListBox m_left;
    SelectionListBox m_output;
    int32_t m_position = 1;
    int32_t m_decimals = 0;
    int32_t m_length = 0;
    std::string m_tableText;
    bool m_showing = false;
};
