#pragma once
#include <string>

class KelBlocksModel;
class SqlDatabase;

// Statistics and log of a block model, owned by the model.
class BmInfos {
public:
    BmInfos(KelBlocksModel* model, SqlDatabase* db) : m_model(model), m_db(db) {}
    void setDb(SqlDatabase* db) { m_db = db; }
    SqlDatabase* getDb() const { return m_db; }
    // Appends a log entry: the log header, then the text.
    void addToLog(const std::string& text);
    void setLog(std::string log) { m_log = std::move(log); }
    const std::string& getLog() const { return m_log; }

private:
    KelBlocksModel* m_model = nullptr;
    SqlDatabase* m_db = nullptr;
    std::string m_log;
};
