#include "objects/KelStream.h"

// The property-sheet side of the field operations. A field is mapped to a typed
// property named prefix + "_" + field name by the kernel's stamp classes; without a
// stamp implementation in this library a field in stamp mode keeps its value.

void KelStream::stampField(int32_t& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(uint32_t& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(float& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(double& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(std::string& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(bool& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampField(char& /*value*/, std::string_view /*name*/, bool /*read*/) {}
void KelStream::stampPrefix(std::string* /*prefix*/, bool /*read*/) {}
