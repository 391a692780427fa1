#pragma once
#include "objects/KelObject.h"

#include <cstdint>
#include <map>
#include <string>

class SqlDatabase;

// One display layer of the project: a name, a four-digit ID text and an active flag.
class KelLayer : public KelObject {
public:
    KelLayer();
    explicit KelLayer(std::string name);
    ~KelLayer() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    std::string m_layerName;
    std::string m_layerId;
    bool m_layerActive = false;
};

// The project's display layers, kept in the project table TAB_LAYERS. IDs are the
// texts "0001" to "9999"; names are unique and compared byte by byte. The first
// instance built becomes the master.
class KelLayers : public KelObject {
public:
    KelLayers();
    // A copy has the same layers; it is never made the master.
    KelLayers(const KelLayers& other);
    KelLayers& operator=(const KelLayers& other);
    // The master pointer is cleared when the master itself is destroyed.
    ~KelLayers() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Reading replaces every layer by the streamed ones; the ID counter stays.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // With null the master (null when none); otherwise makes the argument the master.
    static KelLayers* getMaster(KelLayers* layers);

    // Rewrites TAB_LAYERS in one transaction; statement failures are thrown after the
    // transaction was rolled back.
    void saveToDB(SqlDatabase* db);
    // Replaces the layers by the rows of TAB_LAYERS; stops quietly at the first failure.
    void loadFromDB(SqlDatabase* db);

    int32_t size() const;
    // False for an empty or existing name.
    bool add(std::string name);
    // False when the new name exists or no layer has the old one.
    bool rename(std::string oldName, std::string newName);
    void remove(std::string id);
    bool isActive(std::string id) const;
    void setActiveLayer(std::string id, bool active);
    bool isUsingLayer() const;
    // The active IDs in ID order joined by ","; empty when none is active.
    std::string getCurrentLayers() const;
    std::string getIDByName(std::string name) const;
    static std::string getStringIDFromNumber(int32_t n);

    void resetIterator();
    // Fills the outputs that are given (active as one character of code 1 or 0) and
    // moves on; false behind the last layer.
    bool getNext(std::string* id, std::string* name, std::string* active);

    // The check-box sheet of the active flags; false when cancelled.
    bool edit();

private:
    // The first free ID from the counter on; empty when every number is taken.
    std::string getUniqueID();
    void createTable(SqlDatabase* db);

    std::map<std::string, KelLayer> m_layersById;
    std::map<std::string, std::string> m_idByName;
    std::map<std::string, KelLayer>::iterator m_layerCursor;
    int32_t m_idCounter = 1;
};
