#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <string>

class KelBlocksModel;
class SqlDatabase;

// Statistics and log of a block model, owned by the model.
class BmInfos : public KelStream {
public:
    BmInfos(KelBlocksModel* model, SqlDatabase* db) : m_model(model), m_db(db) {}
    ~BmInfos() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // A sized block around the body.
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // The body alone ("BmInfos" header, "Log", footer), written inside the model's block.
    void serialize(std::iostream* stream, bool read, bool sized, int32_t start, int32_t size);

    void setDb(SqlDatabase* db) { m_db = db; }
    SqlDatabase* getDb() const { return m_db; }
    // Appends a log entry: the log header, then the text.
    void addToLog(const std::string& text);
    void clearLog() { m_log.clear(); }
    void setLog(std::string log) { m_log = std::move(log); }
    const std::string& getLog() const { return m_log; }

private:
    KelBlocksModel* m_model = nullptr;
    SqlDatabase* m_db = nullptr;
    std::string m_log;
};
