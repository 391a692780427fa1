#pragma once

// Namespace and relationship-type URIs of the .xlsx package parts.
namespace SimpleXlsx {

inline constexpr const char* kNsMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kNsRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kNsMarkupCompat = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr const char* kNsX14ac = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac";
inline constexpr const char* kNsX14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr const char* kNsPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kNsContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char* kNsCoreProperties =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr const char* kNsExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr const char* kNsDocPropsVTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
inline constexpr const char* kNsDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";

} // namespace SimpleXlsx
