#pragma once
#include "objects/KelPersistantObject.h"
#include "objects/KelSchema.h"
#include "objects/KelValue.h"
#include "sets/KelSetInfo.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class SqlResult;

class KelDeque;
class KelElement;
class SqlDatabase;

// The base of every project set: named, keyed elements, each with its info row, kept
// index-aligned in m_elements and m_infoRows, with a name map (ASCII case folded) and a
// key map over the rows. The set is stored in tables of the project database named
// after m_tableName; an element's stream is read the first time it is asked for.
class KelSet : public KelPersistantObject {
public:
    static constexpr int SHOW_VISIBLE = 0;
    static constexpr int SHOW_INVISIBLE = 1;
    static constexpr int32_t RENDERING_WIREFRAME = 0;
    static constexpr int32_t RENDERING_NOLIGHT = 1;
    static constexpr int32_t RENDERING_FLATSHADED = 2;
    static constexpr int32_t RENDERING_GOURAUD = 3;
    static constexpr int32_t RENDERING_FLAT2 = 4;
    static constexpr int32_t RENDERING_LINE_CENTER = 4;
    static constexpr int32_t RENDERING_LINE_CENTER_SNAPPED = 5;
    static constexpr int32_t RENDERING_LINE_CENTER_SNAPPED_PROJECTED = 6;
    static constexpr int32_t RENDERING_LINE_INTERVALS = 7;
    static constexpr int32_t RENDERING_PHONG = 7;
    static constexpr int32_t RENDERING_PBR = 8;
    static constexpr int32_t DISPLAY_MODE_BLOCKS = 0;
    static constexpr int32_t DISPLAY_MODE_RASTER = 1;
    static constexpr int32_t DISPLAY_MODE_FACES = 2;
    static constexpr int32_t DISPLAY_MODE_BENCH = 3;
    static constexpr int32_t DISPLAY_MODE_POLYGON = 4;
    static constexpr int32_t DISPLAY_MODE_FACEWIRE = 5;
    static constexpr int32_t DISPLAY_IRRLICHT = 0;
    static constexpr int32_t DISPLAY_VTK = 1;
    static constexpr int ID_SET_CURRENT = 56001;

    KelSet();
    KelSet(const KelSet&) = delete;
    KelSet& operator=(const KelSet&) = delete;
    // Deletes the container with its elements, then the rows.
    ~KelSet() override;

    // ---- Virtual operations after those of KelPersistantObject, in slot order --------
    void saveToDB(SqlDatabase* db) override;
    void loadAll() override;
    bool updateDB(std::string key) override;
    virtual KelSchema getSchema();
    virtual void saveElement(std::string key);
    virtual int32_t getHashingCode(std::string text);
    virtual int32_t getHashingCode(int32_t value);
    virtual void getSortedNames(bool fullNames, std::vector<std::string>* names,
                                std::vector<std::string>* keys, std::vector<int32_t>* indexes);
    virtual std::string setCurrentSet(std::string name, bool create);
    virtual int32_t findName(std::string name);
    virtual std::string getNameByIndex(int32_t index);
    virtual std::vector<std::string> getAllNames();
    virtual std::string getNameByKey(std::string key);
    virtual std::string getKeyByName(std::string name);
    virtual int32_t size();
    virtual bool rename(std::string oldName, std::string* newName, std::string* message);
    virtual bool remove(std::string name);
    virtual KelElement* getElementByName(std::string name);
    virtual KelElement* getElementByKey(std::string key);
    virtual KelElement* getElement(int32_t index);
    virtual bool isTempElement(int32_t index);
    virtual int32_t getShow(int32_t index);
    virtual void setShow(int32_t index, int32_t value);
    virtual void getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index);
    virtual void setColor(int32_t red, int32_t green, int32_t blue, int32_t index);
    virtual int32_t getTransparency(int32_t index);
    virtual void setTransparency(int32_t index, int32_t value);
    virtual void setRendering(int32_t index, int32_t value);
    virtual int32_t getRendering(int32_t index);
    virtual void setDisplay(int32_t index, int32_t value);
    virtual int32_t getDisplay(int32_t index);
    virtual bool isInCurrentLayer(std::string name);
    virtual bool isInCurrentLayer(int32_t index);
    virtual std::string getLayer(int32_t index);
    virtual void setLayerID(int32_t index, std::string layers);
    virtual void setNeedRepaint(bool value);
    virtual bool needRepaint();
    virtual void clear();
    virtual bool isUsingColor();
    virtual bool isUsingTransparency();
    virtual bool isUsingShading();
    virtual bool isUsingDisplay();
    virtual std::vector<std::string> getDisplayMode();
    virtual std::string getCustomMenu();
    virtual bool isUsingVisibility();
    virtual bool isUsingLayer();

protected:
    virtual void removeElementFromDb(std::vector<std::string> keys);
    virtual bool addInfo(KelSetInfo* row, KelElement* element);
    virtual void reMapInfo();

public:
    virtual KelSetInfo getInfo(int32_t index);

    // ---- Process-wide settings --------------------------------------------------------
    static std::string getUserName();
    static void setUserName(std::string name);
    static int32_t getDisplayEngine();
    static void setDisplayEngine(int32_t engine);

    // ---- Counting and element access --------------------------------------------------
    int32_t sizeInfo() const;
    // Without reading the stream and without a range check.
    KelElement* getUnserializedElement(int32_t index);
    // Takes ownership of a new element and deletes the one it replaces.
    bool setElement(int32_t index, KelElement* element);
    bool setElement(std::string name, KelElement* element);
    int32_t findKey(std::string key);
    bool exist(std::string name);
    std::string getKeyByIndex(int32_t index);
    // Indexes as before the call; false when any was out of range.
    bool remove(std::vector<int32_t> indexes);
    std::vector<std::pair<std::string, std::string>> getNewAdded() const;
    void clearNewAdded();

    // ---- Names and keys ---------------------------------------------------------------
    static std::string normString(std::string text, bool keepSlash);
    std::string unnumberedString(std::string text);
    static std::string makekey(KelSetInfo row);
    std::string getRealName(std::string path);
    std::string getPath(std::string path);
    int32_t findNameInAnyPath(std::string name);
    int32_t getIndexByKey(std::string key);
    int32_t getIndexByName(std::string name);
    std::vector<std::string> getAllNames(std::set<int32_t> indexes);
    std::vector<std::string> getNamesByKeys(std::vector<std::string> keys);
    std::vector<std::string> getNamesByKeys(std::vector<uint32_t> keys);
    std::vector<std::string> getKeysByNames(std::vector<std::string> names);
    std::vector<uint32_t> getULKeysByNames(std::vector<std::string> names);
    int32_t getTimeStamp(std::string name);
    int32_t getTimeStamp(int32_t index);
    std::string getDate(int32_t index);
    bool setComment(std::string name, std::string text);
    std::string getComment(std::string name);
    bool validName(std::string oldName, std::string* newName, bool* unchanged, std::string* message,
                   int32_t* index);
    std::string getUniqueName(std::string base);

    // ---- Layers -----------------------------------------------------------------------
    void setLayer(int32_t index, std::string layer);
    void removeFromLayer(int32_t index, std::string layer);
    bool isInLayer(int32_t index, std::string layer);
    bool isInLayer(std::vector<int32_t> indexes, std::string layer);
    bool isNotInLayer(std::vector<int32_t> indexes, std::string layer);
    void setToCurrentLayer(int32_t index);
    void setLayerToVisibleElement(std::string layer);

    // ---- Set-editor state and project file ---------------------------------------------
    int32_t getSort(bool* ascending);
    void setSort(int column, bool ascending);
    bool isViewModeWindowStyle() const { return m_viewModeWindowStyle; }
    void setViewModeWindowStyle(bool value) { m_viewModeWindowStyle = value; }
    bool getCheckLayers() const { return m_checkLayers; }
    void setCheckLayers(bool value) { m_checkLayers = value; }
    std::vector<std::string> getLastSelected() const { return m_lastSelected; }
    void setLastSelected(std::vector<std::string> names) { m_lastSelected = std::move(names); }
    std::string getFileName() const { return m_fileName; }
    void setFileName(std::string path) { m_fileName = std::move(path); }
    std::u16string getFileNameW() const;

    // ---- Storage ----------------------------------------------------------------------
    using KelPersistantObject::loadFromDB;
    // Replaces the content by the rows of the table. A table that cannot be read
    // (other than a missing one) leaves the set "not loaded": its saves then refuse.
    void loadFromDB(SqlDatabase* db, std::string table, KelSetInfo& infoPrototype,
                    KelElement& elementPrototype);
    void loadFromDBOutsider(SqlDatabase* db);
    bool updateDBOutsider(std::string key);
    // False after a load that could not read the set's table.
    bool isLoaded() const { return !m_loadFailed; }

    // ---- Stored images ----------------------------------------------------------------
    // The ID under which the bytes are stored (a new one for -1); -1 when nothing was stored.
    int32_t saveImageToDB(std::string& bytes, std::string extension, int32_t id);
    int32_t saveImagePathToDB(std::string& path, int32_t id);
    std::string getImageDataFromPath(std::string path);
    std::string getImageFromDB(int32_t id, std::string* bytes);
    int32_t getImagesUniqueKey();
    void cleanImageTable();

protected:
    bool tableExist(std::string name);
    // Selects the named columns of a catalogue table into result. False when the query failed;
    // present then tells whether the table is there (a missing table is an empty catalogue).
    bool selectCatalogue(const std::string& table, const std::vector<std::string>& names,
                         SqlResult* result, bool* present);
    // Fills values, each by its own type, from the next row of result.
    static void fetchCatalogueValues(SqlResult& result, std::vector<KelValue>& values);
    KelSetInfo* getInfoPtr(int32_t index);
    void addInfo(KelSetInfo* row);
    void clearInfo();

    // Set tables.
    static std::string getSqlFieldName(KelSchema& schema, std::string prefix);
    void createTable(bool outsider);
    void createViewAndTrigger();
    std::string getInsertSql(KelSetInfo* info, std::string table);
    void saveValuesToDb(std::vector<KelValue> values, std::string table);
    void InsertDeleteElementInDb(std::string table, std::string key);
    void insertDeleteElementInDBOutsider(std::string outsiderTable, std::string key);

    // Versions and upkeep.
    void createTableVersion();
    void saveVersion();
    double getVersion();
    void verifyIntegrity(std::vector<std::string> names, std::vector<KelValue> defaults, std::string table);
    void updateTableStructure();
    void deleteUnusedTable();
    std::string getDate(long long time);

    KelDeque* m_elements = nullptr;
    std::string m_tableName;
    std::vector<KelSetInfo*> m_infoRows;
    std::map<std::string, int32_t> m_nameIndex;
    std::map<std::string, int32_t> m_keyIndex;
    std::vector<std::pair<std::string, std::string>> m_newAdded;
    int32_t m_sortColumn = -1;
    bool m_sortAscending = false;
    bool m_viewModeWindowStyle = true;
    bool m_checkLayers = true;
    std::vector<std::string> m_lastSelected;
    bool m_repaintNeeded = false;
    std::string m_fileName;

    static int32_t m_displayEngine;

private:
    // Refuses a save of a set whose load failed: sets the error text and gives false.
    bool refuseUnloadedSave();
    // Progress 0 and fresh maps; false without a database or for a set not loaded.
    bool startIncrementalWrite();
    // The full write inside one transaction; false (rolled back) on any failure.
    bool writeAll();
    // Serialises the element (text mode, sized) into the Value of its row.
    bool writeStream(KelElement* element, const std::string& key, const std::string& table);
    bool isViewLayout() const;
    // createTable that tells whether the storage is there afterwards.
    bool createStorage(bool outsider);
    // The positional INSERT of saveValuesToDb, with its result.
    bool insertValues(const std::vector<KelValue>& values, const std::string& table);
    std::string getUpdateSql(KelSetInfo* info, const std::string& table);
    // The keys of the table (or only the given one) into stored; those that no element
    // has also into removed, when given.
    void collectStoredKeys(const std::string& table, const std::string& key, std::set<std::string>* stored,
                           std::vector<std::string>* removed);
    // The cells of the TableName column of the row with that key.
    std::vector<std::string> tableNamesOf(const std::string& key);
    // Deletes the row and the element at a valid index; the maps are left to the caller.
    void deleteRowAndElement(int32_t index);
    bool storeImageRow(const std::string& bytes, const std::string& extension, int32_t id);
    bool m_loadFailed = false;
};
