#pragma once
// Names of the framework message table's ids (the STRINGTABLE of
// registryif.rc) that the framework's code shows through DisplayHostMessage.
namespace pm::registryif {

inline constexpr unsigned kStrUnknownMacro = 59000;      // a macro of the DDL script is unknown
inline constexpr unsigned kStrDuplicateFactory = 60505;  // an object factory registered twice
inline constexpr unsigned kStrNoConverter = 60508;       // no converter for a property type
inline constexpr unsigned kStrNoTextConverter = 60509;   // a converter without a string format

}  // namespace pm::registryif
