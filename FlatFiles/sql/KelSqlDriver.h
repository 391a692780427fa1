#pragma once
#include "objects/KelObject.h"
#include "objects/KelSchema.h"
#include "sql/KelSqlResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A connection to a relational database: the open project, another project file or
// an ODBC source. Statements that fail throw exceptions derived from std::exception;
// catalog questions answer false, an empty list or 0 instead. Names handed to the
// operations are data: they are written as bracketed identifiers, never pasted.
class KelSqlDriver : public KelObject {
public:
    static constexpr int32_t TYPE_ODBC = 0;
    static constexpr int32_t TYPE_SQLITE = 1;

    KelSqlDriver() = default;
    KelSqlDriver(const KelSqlDriver& other);
    KelSqlDriver& operator=(const KelSqlDriver& other);
    KelSqlDriver(KelSqlDriver&& other);
    KelSqlDriver& operator=(KelSqlDriver&& other);
    ~KelSqlDriver() override;

    // Virtual operations after those of KelObject, in slot order.
    virtual void execute(std::string statement) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    // A cursor standing before the first row.
    virtual std::unique_ptr<KelSqlResult> query(std::string statement) = 0;
    virtual bool tableExist(std::string table) = 0;
    virtual bool variableExist(std::string table, std::string column) = 0;
    // One column definition: the bracketed name and the type and default clauses.
    virtual std::string getSqlVariableCreate(KelSchema::field field, bool autoIncrement,
                                             bool primaryKey) = 0;
    virtual std::vector<std::string> getAvailableTables() = 0;
    // The column names; types and defaults, when given, get one entry per column.
    virtual std::vector<std::string> getTableSchema(std::string table, std::vector<std::string>* types,
                                                    std::vector<std::string>* defaults) = 0;
    // columns: the names of the indexed columns separated by commas.
    virtual bool createIndex(std::string indexName, std::string columns, std::string table,
                             bool unique) = 0;
    virtual void alterTableAdd(std::string table, KelSchema::field field) = 0;
    virtual void renameTable(std::string oldName, std::string newName) = 0;
    virtual void updateBlob(const std::string& data, std::string column, std::string table,
                            int32_t id, std::string idColumn) = 0;
    virtual std::string getBlob(std::string column, std::string table, int32_t id,
                                std::string idColumn) = 0;
    virtual bool testConnection(std::string* message) = 0;
    virtual bool isAccessDriver(std::string* file);
    // Rows of the last statement handed to execute or query; 0 when there is none.
    virtual uint32_t getRecordCount() = 0;
    virtual std::string getDbName() = 0;

    int32_t getType() const override { return type; }
    bool isConnected() const { return connected; }

    // "[name]" with every "]" doubled.
    static std::string quoteIdentifier(const std::string& name);
    // An identifier as this connection's dialect writes it: bracketed, except that
    // SQLite, whose brackets cannot hold a "]", takes such a name between double
    // quotes with every double quote doubled.
    std::string quoteName(const std::string& name) const;
    // "'text'" with every "'" doubled.
    static std::string quoteText(const std::string& text);

protected:
    // The count statement that getRecordCount runs over the last statement.
    std::string recordCountStatement() const;

    bool connected = false;
    uint8_t type = TYPE_ODBC;
    std::string lastStatement;
};
