#pragma once
// A small concrete set (rows Name, Key, Show, Density; elements carrying a text payload),
// a temporary project file and a statement recorder for the set tests.
#include "objects/KelDeque.h"
#include "objects/KelElement.h"
#include "sets/KelSet.h"
#include "sets/KelSetInfo.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kel::sets::test {

class TestRow : public KelSetInfo {
public:
    TestRow()
    {
        addField("Name", std::string(), true, false, false, "", -1.0, 2, 6, 30, false);
        addField("Key", std::string(), true, false, false, "", -1.0, 2, 6, 30, false);
        addField("Show", int32_t{0}, true, false, false, "", -1.0, 2, 6);
        addField("Density", 0.0, true, false, false, "", -1.0, 2, 6, false, 1.0);
    }
    KelStream* createInstance() const override { return new TestRow(); }
    void getValues(std::vector<KelValue>* values) override
    {
        *values = {KelValue(m_name), KelValue(m_key), KelValue(m_show), KelValue(density)};
    }
    void setValues(std::vector<KelValue> values) override
    {
        if (values.size() < 4)
            return;
        values[0].getValue(&m_name);
        values[1].getValue(&m_key);
        values[2].getValue(&m_show);
        values[3].getValue(&density);
    }
    double density = 0.0;
};

// The same row with two more columns, as a newer program would have it.
class WiderTestRow : public TestRow {
public:
    WiderTestRow()
    {
        addField("Grade", 0.5, true, false, false, "", -1.0, 2, 6, false, 1.0);
        addField("Owner", std::string("nobody's"), true, false, false, "", -1.0, 2, 6, 30, false);
    }
    KelStream* createInstance() const override { return new WiderTestRow(); }
    void getValues(std::vector<KelValue>* values) override
    {
        TestRow::getValues(values);
        values->push_back(KelValue(grade));
        values->push_back(KelValue(owner));
    }
    void setValues(std::vector<KelValue> values) override
    {
        TestRow::setValues(values);
        if (values.size() < 6)
            return;
        values[4].getValue(&grade);
        values[5].getValue(&owner);
    }
    double grade = 0.5;
    std::string owner = "nobody's";
};

// A row whose elements keep their data in a table of their own.
class TableNameTestRow : public TestRow {
public:
    TableNameTestRow() { addField("TableName", std::string(), true, false, false, "", -1.0, 2, 6, 30, false); }
    KelStream* createInstance() const override { return new TableNameTestRow(); }
    void getValues(std::vector<KelValue>* values) override
    {
        TestRow::getValues(values);
        values->push_back(KelValue(tableName));
    }
    void setValues(std::vector<KelValue> values) override
    {
        TestRow::setValues(values);
        if (values.size() > 4)
            values[4].getValue(&tableName);
    }
    std::string tableName;
};

class TestElement : public KelElement {
public:
    KelStream* createInstance() const override { return new TestElement(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        KelObject::serialize(stream, read, sized);
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        inout(stream, payload, "payload", read);
        serializeEnd(stream, read, sized, start, size);
    }
    std::string payload;
};

// A concrete set over the test rows; prototype row chosen by the caller.
template <class Row>
class BasicTestSet : public KelSet {
public:
    explicit BasicTestSet(std::string table = "T")
    {
        type = 999;
        m_tableName = std::move(table);
        m_elements = new KelDeque(static_cast<KelStream*>(new TestElement()));
    }
    KelStream* createInstance() const override { return new BasicTestSet<Row>(m_tableName); }
    using KelStream::createInstance;
    KelSchema getSchema() override { return Row(); }

    // Outsider rows join the set instead of replacing it.
    void loadFromDB(SqlDatabase* db) override
    {
        const std::string suffix = "_Outsider";
        if (m_tableName.size() > suffix.size()
            && m_tableName.compare(m_tableName.size() - suffix.size(), suffix.size(), suffix) == 0) {
            BasicTestSet<Row> extra(m_tableName);
            Row row;
            TestElement element;
            extra.KelSet::loadFromDB(db, m_tableName, row, element);
            while (!extra.m_infoRows.empty()) {
                KelSetInfo* moved = extra.m_infoRows.front();
                extra.m_infoRows.erase(extra.m_infoRows.begin());
                m_elements->add(extra.m_elements->remove(0));
                addInfo(moved);
            }
            extra.reMapInfo();
            return;
        }
        Row row;
        TestElement element;
        KelSet::loadFromDB(db, m_tableName, row, element);
    }

    Row* add(const std::string& name, const std::string& key, const std::string& payload = "data",
             int32_t show = 0, double density = 1.0)
    {
        auto* row = new Row();
        row->m_name = name;
        row->m_key = key;
        row->m_show = show;
        row->density = density;
        auto* element = new TestElement();
        element->payload = payload;
        element->setModification(true);
        if (!addInfo(row, element)) {
            delete row;
            delete element;
            return nullptr;
        }
        return row;
    }
    TestElement* element(int32_t index) { return static_cast<TestElement*>(getElement(index)); }
    Row* row(int32_t index) { return static_cast<Row*>(getInfoPtr(index)); }

    using KelSet::addInfo;
    using KelSet::cleanImageTable;
    using KelSet::clearInfo;
    using KelSet::createTable;
    using KelSet::createTableVersion;
    using KelSet::deleteUnusedTable;
    using KelSet::getInsertSql;
    using KelSet::getSqlFieldName;
    using KelSet::getVersion;
    using KelSet::m_elements;
    using KelSet::m_infoRows;
    using KelSet::m_tableName;
    using KelSet::reMapInfo;
    using KelSet::removeElementFromDb;
    using KelSet::saveValuesToDb;
    using KelSet::saveVersion;
    using KelSet::tableExist;
    using KelSet::updateTableStructure;
    using KelSet::verifyIntegrity;
    void setVersion(double value) { version = value; }
};

using TestSet = BasicTestSet<TestRow>;

inline std::string uniqueTestPath(const std::string& stem, const std::string& extension)
{
    static std::atomic<int> counter{0};
    return (std::filesystem::temp_directory_path()
            / (stem + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + extension))
        .string();
}

// A fresh project file, removed afterwards.
class TempProject {
public:
    TempProject() : m_path(uniqueTestPath("kel_set_project", ".kqmd")), m_db(std::make_unique<Sqlite3Context>(m_path)) {}
    ~TempProject()
    {
        m_db.reset();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        std::filesystem::remove(m_path + "-journal", ignored);
    }
    SqlDatabase* db() { return m_db.get(); }
    const std::string& path() const { return m_path; }

    void run(const std::string& sql)
    {
        SqlQuery query(m_db.get());
        query(sql);
    }
    // Every cell of the query, row after row.
    std::vector<std::string> cells(const std::string& sql)
    {
        std::vector<std::string> out;
        SqlQuery query(m_db.get());
        SqlResult result;
        query(sql, &result);
        while (!result.empty())
            out.push_back(result.fetch());
        return out;
    }
    std::string cell(const std::string& sql)
    {
        const auto all = cells(sql);
        return all.empty() ? std::string("<none>") : all.front();
    }
    std::string schemaText(const std::string& name)
    {
        return cell("SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
    }
    sqlite3* handle()
    {
        SqlQuery query(m_db.get());
        SqlResult result;
        query("SELECT 1", &result);
        return sqlite3_db_handle(static_cast<sqlite3_stmt*>(result.getInfo()));
    }

private:
    std::string m_path;
    std::unique_ptr<Sqlite3Context> m_db;
};

using TableNameTestSet = BasicTestSet<TableNameTestRow>;

// Two block models, M1 and M2 (keys k1 and k2), with their data tables Blocks_1 and
// Blocks_2, saved in the project.
inline void saveTwoBlockModels(TableNameTestSet& set, TempProject& project)
{
    set.add("M1", "k1")->tableName = "Blocks_1";
    set.add("M2", "k2")->tableName = "Blocks_2";
    project.run("CREATE TABLE Blocks_1 (x)");
    project.run("CREATE TABLE Blocks_2 (x)");
    set.saveToDB(project.db());
}

// Records the statements that a connection runs (triggers' inner statements excluded).
class StatementRecorder {
public:
    explicit StatementRecorder(sqlite3* handle) : m_handle(handle)
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementRecorder::record, this);
    }
    ~StatementRecorder() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    StatementRecorder(const StatementRecorder&) = delete;
    StatementRecorder& operator=(const StatementRecorder&) = delete;

    const std::vector<std::string>& statements() const { return m_statements; }
    void reset() { m_statements.clear(); }
    int count(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& s : m_statements)
            if (s.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
    int countContaining(const std::string& part) const
    {
        int n = 0;
        for (const std::string& s : m_statements)
            if (s.find(part) != std::string::npos && s.rfind("--", 0) != 0)
                ++n;
        return n;
    }
    // Reads and writes of an element stream.
    int blobReads() const { return count("SELECT [Value] FROM"); }
    int blobWrites() const { return countContaining("SET [Value]=?"); }

private:
    static int record(unsigned, void* context, void*, void* text)
    {
        auto* self = static_cast<StatementRecorder*>(context);
        const std::string sql = static_cast<const char*>(text);
        if (sql.rfind("--", 0) != 0)
            self->m_statements.push_back(sql);
        return 0;
    }
    sqlite3* m_handle;
    std::vector<std::string> m_statements;
};

} // namespace kel::sets::test
