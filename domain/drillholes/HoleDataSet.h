#pragma once
#include "objects/KelValue.h"
#include "sets/KelSet.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class KelGISData;
class KelSchema;

// The display and filing information of one hole: colours are 0x00BBGGRR (red low).
class HoleDataSetInfo {
public:
    std::string getComment() const { return comment; }
    void setComment(std::string text) { comment = std::move(text); }
    int32_t getShow() const { return show; }
    void setShow(int32_t value) { show = value; }
    int32_t getColor() const { return color; }
    void setColor(int32_t value) { color = value; }
    std::string getPath() const { return path; }
    void setPath(std::string value) { path = std::move(value); }
    void setIndex(int32_t value) { index = value; }
    int32_t getTraceColor() const { return traceColor; }
    void setTraceColor(int32_t value) { traceColor = value; }

    std::string comment;
    int32_t show = 0;
    int32_t color = 0xff0000;
    std::string path;
    int32_t index = -1;
    std::string layers;
    int32_t traceColor = 0;
};

// The project set of drill holes (type 120): no elements of its own; per hole, the
// information kept in columns of the collar table, loaded from and written back to it.
// Show 0 is shown, 1 hidden.
class HoleDataSet : public KelSet {
public:
    HoleDataSet();
    ~HoleDataSet() override;

    static HoleDataSet* getMaster(HoleDataSet* set);

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;
    void saveToDB(SqlDatabase* db) override;
    void loadFromDB(SqlDatabase* db) override;
    using KelSet::loadFromDB;
    bool updateDB(std::string name) override;
    int32_t findName(std::string name) override;
    std::string getNameByIndex(int32_t index) override;
    std::vector<std::string> getAllNames() override;
    using KelSet::getAllNames;
    std::string getNameByKey(std::string key) override;
    std::string getKeyByName(std::string name) override;
    int32_t size() override;
    bool rename(std::string name, std::string* newName, std::string* message) override;
    bool remove(std::string name) override;
    using KelSet::remove;
    int32_t getShow(int32_t index) override;
    void setShow(int32_t index, int32_t value) override;
    void getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index) override;
    void setColor(int32_t red, int32_t green, int32_t blue, int32_t index) override;
    std::string getLayer(int32_t index) override;
    void setLayerID(int32_t index, std::string layers) override;
    void setNeedRepaint(bool value) override;
    bool needRepaint() override;
    void clear() override;
    bool isUsingColor() override { return true; }
    bool isUsingTransparency() override { return false; }
    bool isUsingShading() override { return false; }
    bool isUsingDisplay() override { return false; }
    bool isUsingVisibility() override { return true; }
    bool isUsingLayer() override { return true; }
    bool isTempElement(int32_t) override { return false; }
    KelSetInfo getInfo(int32_t index) override;

    virtual void getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index, bool hole);
    virtual void setColor(int32_t red, int32_t green, int32_t blue, int32_t index, bool hole);
    virtual void updateInfoCollar(const KelSchema& schema, int32_t index, std::vector<KelValue> values);
    virtual KelGISData* getCollarsGIS();

    // ---- One hole by its bare name -----------------------------------------------------
    int32_t getShow(std::string name);
    bool isVisible(std::string name);
    void setShow(std::string name, int32_t value);
    void setVisible(std::string name, bool visible);
    int32_t getColor(std::string name, bool hole);
    void setColor(std::string name, int32_t value, bool hole);
    std::string getHolePath(std::string name);
    void setHolePath(std::string name, std::string path);
    std::string getComment(std::string name);
    bool setComment(std::string name, std::string text);

    // ---- Lists -----------------------------------------------------------------------------
    std::vector<std::string> getAllHoles(std::vector<int32_t>* keys);
    std::vector<std::string> getVisibleHoles(std::vector<int32_t>* keys);
    std::vector<std::string> getInvisibleHoles(std::vector<int32_t>* keys);
    std::map<std::string, HoleDataSetInfo> getHoleInfo() const { return holeInfos; }
    void applyCustomInfo(const std::map<std::string, HoleDataSetInfo>& infos);

    // ---- Collar rows one by one ----------------------------------------------------------
    void resetInfoIterator();
    bool getNextInfo(std::string* name, std::string* comment, double* length, std::string* path, std::string* zone,
                     double* x, double* y, double* z, double* azimuth, double* dip);
    bool getNextInfo(std::map<std::string, KelValue>* values);

    void setLearningLog(std::string text) { learningLog = std::move(text); }
    std::string getLearningLog() const { return learningLog; }
    bool isModified() const { return modified; }
    void getCustomColorsPtr(int32_t** colors) { *colors = customColors; }

    // ---- Storage and visibility filters -------------------------------------------------
    void updateInfo();
    void setInvisibleHoleFromCurrentView();
    // Asks for a condition on the set's own collar table; only one read-only statement
    // is run, anything else is refused with a message.
    void setVisibilityFromSQL();

protected:
    // The filter of setVisibilityFromSQL once the condition and the choice are known;
    // false, with the message, when the condition is refused or the query fails.
    bool applyVisibilityCondition(const std::string& condition, bool visible, std::string* error);
    std::string fullName(const std::string& bare) const;
    HoleDataSetInfo* infoOf(const std::string& bare);
    HoleDataSetInfo* infoAtIndex(int32_t index);
    void flagChange();
    std::vector<std::string> holesWithShow(std::vector<int32_t>* keys, int filter);
    // Writes the hole columns of every hole through the collar table in one transaction.
    bool writeBack(const std::vector<std::string>& columns, bool withLayers);
    void nextCollarInfo(const std::string& name, HoleDataSetInfo** info);

    std::map<std::string, HoleDataSetInfo> holeInfos;
    std::map<int32_t, std::string> holeNames;
    int32_t customColors[16] = {};
    bool repaintNeeded = false;
    bool modified = false;
    std::string learningLog;
};
