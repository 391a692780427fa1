#pragma once

struct sqlite3;

// Adds the system's SQL functions (mathematics, text, statistics, learning) to a
// connection. Returns 0; failures of single registrations are not reported.
int registerSqlFunctions(sqlite3* db);
