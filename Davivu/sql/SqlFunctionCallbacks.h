#pragma once
// Callbacks of the fixed SQL functions, registered by registerSqlFunctions.
// Internal to the SQL layer: include only from its sources.
#include <sqlite3.h>

namespace kel::sqlfn {

// Scalar mathematics
void acosFunc(sqlite3_context*, int, sqlite3_value**);
void asinFunc(sqlite3_context*, int, sqlite3_value**);
void atanFunc(sqlite3_context*, int, sqlite3_value**);
void atan2Func(sqlite3_context*, int, sqlite3_value**);
void acoshFunc(sqlite3_context*, int, sqlite3_value**);
void asinhFunc(sqlite3_context*, int, sqlite3_value**);
void atanhFunc(sqlite3_context*, int, sqlite3_value**);
void differenceFunc(sqlite3_context*, int, sqlite3_value**);
void degreesFunc(sqlite3_context*, int, sqlite3_value**);
void radiansFunc(sqlite3_context*, int, sqlite3_value**);
void cosFunc(sqlite3_context*, int, sqlite3_value**);
void sinFunc(sqlite3_context*, int, sqlite3_value**);
void tanFunc(sqlite3_context*, int, sqlite3_value**);
void cotFunc(sqlite3_context*, int, sqlite3_value**);
void coshFunc(sqlite3_context*, int, sqlite3_value**);
void sinhFunc(sqlite3_context*, int, sqlite3_value**);
void tanhFunc(sqlite3_context*, int, sqlite3_value**);
void cothFunc(sqlite3_context*, int, sqlite3_value**);
void expFunc(sqlite3_context*, int, sqlite3_value**);
void logFunc(sqlite3_context*, int, sqlite3_value**);
void log10Func(sqlite3_context*, int, sqlite3_value**);
void powerFunc(sqlite3_context*, int, sqlite3_value**);
void signFunc(sqlite3_context*, int, sqlite3_value**);
void sqrtFunc(sqlite3_context*, int, sqlite3_value**);
void squareFunc(sqlite3_context*, int, sqlite3_value**);
void ceilFunc(sqlite3_context*, int, sqlite3_value**);
void floorFunc(sqlite3_context*, int, sqlite3_value**);
void roundFunc(sqlite3_context*, int, sqlite3_value**);
void piFunc(sqlite3_context*, int, sqlite3_value**);

// Scalar text
void replicateFunc(sqlite3_context*, int, sqlite3_value**);
void charindexFunc(sqlite3_context*, int, sqlite3_value**);
void leftstrFunc(sqlite3_context*, int, sqlite3_value**);
void rightstrFunc(sqlite3_context*, int, sqlite3_value**);
void reverseFunc(sqlite3_context*, int, sqlite3_value**);
void properFunc(sqlite3_context*, int, sqlite3_value**);
void padlFunc(sqlite3_context*, int, sqlite3_value**);
void padrFunc(sqlite3_context*, int, sqlite3_value**);
void padcFunc(sqlite3_context*, int, sqlite3_value**);
void strfilterFunc(sqlite3_context*, int, sqlite3_value**);

// Statistics
void percentileFunc(sqlite3_context*, int, sqlite3_value**);
void spreadStep(sqlite3_context*, int, sqlite3_value**);
void stdevFinal(sqlite3_context*);
void varianceFinal(sqlite3_context*);
void orderStep(sqlite3_context*, int, sqlite3_value**);
void modeFinal(sqlite3_context*);
void medianFinal(sqlite3_context*);
void lowerQuartileFinal(sqlite3_context*);
void upperQuartileFinal(sqlite3_context*);
void percentileStep(sqlite3_context*, int, sqlite3_value**);
void percentileFinal(sqlite3_context*);

} // namespace kel::sqlfn
