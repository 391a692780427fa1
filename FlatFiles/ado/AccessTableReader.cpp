// Reads one table of an Access database (Jet or ACE) through libmdb.
#include <glib.h>
#include <mdbtools.h>

#include "ado/AdoRecords.h"

#include <memory>

namespace kel::ado {

bool readAccessTable(const std::string& path, const std::string& table, Records& records, std::string& error)
{
    std::unique_ptr<MdbHandle, decltype(&mdb_close)> mdb(mdb_open(path.c_str(), MDB_NOFLAGS), mdb_close);
    if (!mdb) {
        error = "Not an Access database: " + path;
        return false;
    }
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        error = "Unreadable catalog in " + path;
        return false;
    }
    std::string name = table;
    std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)> definition(
        mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE), mdb_free_tabledef);
    if (!definition) {
        error = "The table '" + table + "' does not exist.";
        return false;
    }
    mdb_read_columns(definition.get());
    mdb_rewind_table(definition.get());
    const unsigned int count = definition->num_cols;
    std::vector<std::vector<char>> bound(count, std::vector<char>(MDB_BIND_SIZE));
    std::vector<int> lengths(count, 0);
    std::vector<int> types(count, 0);
    records = Records();
    for (unsigned int i = 0; i < count; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(definition->columns, i));
        records.names.emplace_back(column->name);
        types[i] = column->col_type;
        mdb_bind_column(definition.get(), static_cast<int>(i + 1), bound[i].data(), &lengths[i]);
    }
    while (mdb_fetch_row(definition.get())) {
        Row row(count);
        for (unsigned int i = 0; i < count; ++i) {
            const std::string text(bound[i].data(), static_cast<size_t>(lengths[i] > 0 ? lengths[i] : 0));
            if (types[i] == MDB_BOOL)
                row[i] = std::string(text == "1" ? "T" : "F");
            else if (!text.empty() && (types[i] == MDB_DOUBLE || types[i] == MDB_FLOAT))
                row[i] = numberText(std::strtod(text.c_str(), nullptr));
            else if (!text.empty())
                row[i] = text;
        }
        records.rows.push_back(std::move(row));
    }
    return true;
}

} // namespace kel::ado
