#pragma once
#include <cstdint>
#include <string>

class KelSchema;
class KelUserFlatFile;

// The plain functions of the flat-file library.
extern "C" {

// A one-dimensional array of byte texts exchanged with outside callers: count
// elements, each a zero-terminated text allocated with malloc and owned by the array,
// or null for an empty element. While locked (lockCount above 0) it cannot be locked
// again.
struct KelTextArray {
    int32_t count;
    char** elements;
    int32_t lockCount;
};

// A new array of count empty elements; freed with KelTextArrayDestroy.
KelTextArray* KelTextArrayCreate(int32_t count);
void KelTextArrayDestroy(KelTextArray* array);
// Replaces element index with a copy of the bytes; false for an index outside.
bool KelTextArraySet(KelTextArray* array, int32_t index, const char* bytes, int32_t length);

// ---- Templates of the other deliverables ----------------------------------------------------
// A new template with the members; the caller owns it.
KelUserFlatFile* UserFlatFileFactory(const std::string* names, const int32_t* types, const double* defaults,
                                     int32_t count);
// The members set on the template, or on a new one when none is given.
KelUserFlatFile* UserFlatFileFactoryEx(KelUserFlatFile* kuff, const std::string* names, const int32_t* types,
                                       const double* defaults, int32_t count);
// The open-file window titled "Import " and the word, then the column dialog.
bool UserFlatFileImport(KelUserFlatFile** kuff, std::string extension, std::string what);
// The column dialog of the file and type given.
bool UserFlatFileImportSelect(KelUserFlatFile** kuff, std::string path, int32_t fileType, std::string title,
                              KelSchema* schema);
// The save window, then the column selector "Select columns to export".
bool UserFlatFileExport(KelUserFlatFile** kuff, std::string extension, std::string what);
// The column selector of the file and type given; without display the template's
// order is taken as it stands.
bool UserFlatFileExportSelect(KelUserFlatFile** kuff, std::string path, int32_t fileType, bool showDialog);
// The save window alone.
bool UserFlatFileExportSimple(KelUserFlatFile** kuff, std::string title);

// ---- Record by record, on the library's own template ----------------------------------------
// Truth values: -1 true, 0 false. Error flags: 0 none, 1 error.
int16_t OpenToImport(KelTextArray** pieces);
int16_t OpenToExport(KelTextArray** pieces);
int16_t ReadLine();
// Copies the next field, with its terminating zero, into the buffer of that size (at
// most size - 1 bytes of the text); a field that does not fit sets the flag.
void GetString(char** buffer, int32_t size, unsigned char* error);
int32_t GetLong(unsigned char* error);
double GetDouble(unsigned char* error);
void PutString(const char* text);
void PutLong(int32_t value);
void PutDouble(double value);
void WriteLine();
void CloseFile();
// The template into the array as 1 + members + output columns pieces; 0 when the
// array cannot be locked, is too small, or the template has no member to cut at.
int16_t GetXmlStream(KelTextArray** pieces);

} // extern "C"
