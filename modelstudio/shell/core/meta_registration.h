#pragma once
// The dictionary meta-data the main program registers once at start-up:
// the object kinds, their properties and which kind uses which property.

namespace pm::shell {
// FALSE as soon as the registry is missing or one registration fails.
int RegisterDictionaryMetaData();
}  // namespace pm::shell
