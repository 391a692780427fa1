#pragma once
#include "objects/KelBlocksGrid.h"
#include "objects/KelSection.h"
#include "objects/KelTransformation.h"
#include "sets/KelSet.h"
#include "sets/SectionSetInfo.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The project set of sections and plans (type 117): stored KelSection elements with
// SectionSetInfo rows, plus the state the section views share: the current section with
// its view history, a stack of saved current sections, one selected section, display
// switches and the section undo and redo lists.
class SectionSet : public KelSet {
public:
    SectionSet();
    ~SectionSet() override;

    // With null the master (the first instance built); otherwise makes the argument the master.
    static SectionSet* getMaster(SectionSet* set);

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // The set has no stream of its own: nothing is written or read.
    void serialize(std::iostream* stream, bool read, bool sized) override;
    void reset() override;
    // Reads the rows of the sections table; each section's stream is read on first use.
    void loadFromDB(SqlDatabase* db) override;
    using KelSet::loadFromDB;
    int32_t findName(std::string name) override;
    std::string getNameByIndex(int32_t index) override;
    bool rename(std::string name, std::string* newName, std::string* message) override;
    KelElement* getElement(int32_t index) override;
    bool isTempElement(int32_t index) override;
    void setTransparency(int32_t index, int32_t value) override;
    bool isUsingLayer() override;
    // The section row: the columns of the sections table.
    KelSchema getSchema() override;

protected:
    void reMapInfo() override;

public:
    // ---- Rows ---------------------------------------------------------------------------
    void resetInfoIterator();
    bool getNextInfo(std::string* name, std::string* comment, std::string* date, std::string* path);
    void getInfoFromIndex(int32_t index, std::string* name, std::string* comment, std::string* date,
                          std::string* path);
    std::string getInfoPath(int32_t index);

    // ---- Counts, lists and look-ups -------------------------------------------------------
    int32_t getNbSections();
    int32_t getNbSectionsNotTemp(bool countBlockModelSections);
    std::vector<KelSection> getSectionWithoutBm();
    std::vector<KelSection> getSectionBm();
    KelSection getSection(int32_t index);
    KelSection* getSectionPtr(int32_t index);
    int32_t findSectionIndexByName(std::string name);
    int32_t findSectionIndexByDisplayKey(int32_t key);
    void getSortedNames(bool withPath, std::vector<std::string>* names);
    using KelSet::getSortedNames;
    // A name holding "BMX : ", "BMY : " or "BMZ : ".
    static bool isBlockModelSection(const std::string& name);

    // ---- Adding, replacing, renaming and removing -----------------------------------------
    bool addSection(KelSection section, bool visible, std::string comment, std::string path);
    // Adds under the first free name of base, base_1, base_2, ...; the caller's section
    // keeps the name it was added under.
    void addSection(KelSection* section, bool visible, std::string comment, std::string path);
    void createSection(KelSection section);
    void setSection(int32_t index, KelSection section);
    void update(KelSection* section);
    void deleteSection(int32_t index);
    void divide(std::string text, std::string* first, std::string* second);
    void clearSections();

    // ---- Current section and selection ------------------------------------------------------
    // Each first seats an unnamed current section on the first stored section.
    KelSection getCurrentSection();
    std::string getCurrentSectionName();
    KelSection* getCurrentSectionPtr();
    // Makes the stored section of that name current, recording the previous one in the
    // view history.
    void setCurrentSection(std::string name);
    void setCurrentSection(KelSection section);
    KelSection getUnmodifiedCurrentSection();
    KelSection getUnmodifiedCurrentSectionWithTempCorridor();
    void pushCurrentSection();
    void popCurrentSection();
    void setSelection(KelSection section);
    bool getSelection(KelSection* section);
    bool isSelected();

    // ---- Images and view flags ------------------------------------------------------------
    // Stores the file's bytes as the section's image; a file that cannot be read or is
    // empty leaves the stored picture and its key as they were.
    void setImage(int32_t index, const std::string& path);
    void removeImage(int32_t index);
    void getImage(int32_t index, std::string* bytes);
    int32_t getImageKey(int32_t index);
    bool isImageVisible(int32_t index);
    void setImageVisible(int32_t index, bool value);
    bool isSectionBorderVisible(int32_t index);
    void setSectionBorderVisible(int32_t index, bool value);
    bool isInJumpMode() const { return m_jumpMode; }
    void setJumpMode(bool value) { m_jumpMode = value; }
    bool isVisible3DBox() const { return m_visible3DBox; }
    void setVisibility3DBox(bool value) { m_visible3DBox = value; }
    // The pending rotation reset, cleared: each request is seen once.
    bool resetRotation();
    void setModelExtends(double xMin, double yMin, double zMin, double xMax, double yMax, double zMax);

    // ---- Sections files -----------------------------------------------------------------------
    // Writes the sections at the indexes, in that order, to a file the user chooses.
    void exportSelectedSections(std::vector<int32_t> indexes);
    // Adds the sections of a file the user chooses; currentPath is the folder of records
    // without one. False when the chosen file cannot be opened; true also when cancelled.
    bool importSections(std::string currentPath);

    // ---- Bench sections -----------------------------------------------------------------------
    // Removes, in memory, every section whose name begins with "BMX : ", "BMY : " or "BMZ : ".
    void clearBenchs();
    // Adds hidden bench sections: "BMZ : k" per block level, then "BMX : i" and "BMY : j"
    // per block column and row (1-based indexes); the progress stop flag ends it early.
    void addBenchs(KelBlocksGrid grid, KelTransformation transformation);

    // ---- Generation and view copying --------------------------------------------------------
    // Lays out count parallel sections one corridor width apart from the template, named
    // from the prefix and firstNumber + i * numberStep; sections of taken names are
    // replaced in place. The template keeps the last name and anchor.
    void generateSections(KelSection& section, int count, double firstNumber, double numberStep, int direction,
                          std::string prefix, bool fixNumberFormat, int numberFormat, std::string path);
    // The best-fit section of a drill hole (holeName not empty) or of a CAD object,
    // added or replaced; its name, or empty when no section was made.
    std::string getBestFitSectionNameFromObject(std::string holeName, long objectId);
    // Copies the selection's angles, camera position and window to the named section.
    void copyFormatTo(std::string name);
    void applySameView(long index, std::vector<long> indexes);
    // Keeps the larger camera window side and fits the other to width / height = ratio.
    void updateSectionViewPort(double ratio);

    // ---- Undo and redo --------------------------------------------------------------------
    bool isEmptyUndo();
    bool isEmptyRedo();
    bool isEmptyUndoView();
    bool isEmptyRedoView();
    // The messages of the entries, oldest first.
    std::vector<std::string> getUndoList();
    std::vector<std::string> getRedoList();
    void undo();
    void redo();
    void undoView();
    void redoView();

    static long unnamed;

protected:
    void setUndo(KelSection section, int type, std::string message);
    void setPrevious(KelSection section);
    static void splitSectionPath(std::string& name, std::string& path);
    SectionSetInfo* getSectionInfo(int32_t index);
    // The row at an index of 0..size()-1, else null.
    SectionSetInfo* rowInRange(int32_t index);
    // Drops the oldest entry of a full list, then appends.
    void appendLimited(std::deque<KelSection>& list, KelSection section);
    // One step of undo or redo: the newest entry of from is played back, its opposite
    // goes to to.
    void playBack(std::deque<KelSection>& from, std::deque<KelSection>& to, bool undoing);
    void seatCurrentSection();

    bool m_visible3DBox = true;
    bool m_jumpMode = false;
    bool m_selected = false;
    KelSection m_selection;
    KelSection m_currentSection;
    std::deque<KelSection> m_currentStack;
    std::deque<KelSection> m_viewUndoList;
    std::deque<KelSection> m_viewRedoList;
    std::deque<KelSection> m_undoList;
    std::deque<KelSection> m_redoList;
    int32_t m_currentIndex = 0;
    bool m_rotationResetPending = true;
    int32_t m_undoDepth = 1000;
    double m_modelExtents[6] = {};
    int32_t m_infoCursor = 0;
};
