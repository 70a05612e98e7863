#include "reportdata/labelmap/labelmap.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

using LabelTable = std::unordered_map<std::string, const char*>;

struct Maps {
  std::unique_ptr<LabelTable> label_of_name;
  std::unique_ptr<LabelTable> name_of_label;
};

// Reads the pairs of the "STRING_TRANSLATION_TABLE" resource. The data stays
// attached to the module for the life of the process, so the values point
// into it. Reading stops at the empty text, or at a text that has no
// terminator inside the resource.
Maps LoadMaps() {
  Maps maps;
  HMODULE module = pm::platform::GetOrCreateModule("labelmap");
  HRSRC found = FindResource(module, "STRING_TRANSLATION_TABLE", RT_RCDATA);
  if (found == nullptr) return maps;
  HGLOBAL loaded = LoadResource(module, found);
  const char* data = static_cast<const char*>(LockResource(loaded));
  DWORD size = SizeofResource(module, found);
  if (data == nullptr) return maps;
  maps.label_of_name = std::make_unique<LabelTable>(10);
  maps.name_of_label = std::make_unique<LabelTable>(10);
  const char* end = data + size;
  auto next_text = [end](const char* at) -> const char* {
    if (at >= end) return nullptr;
    const void* zero = std::memchr(at, 0, static_cast<std::size_t>(end - at));
    return zero == nullptr ? nullptr : static_cast<const char*>(zero) + 1;
  };
  const char* at = data;
  while (at < end && *at != 0) {
    const char* name = at;
    const char* label = next_text(name);
    if (label == nullptr) break;
    const char* after = next_text(label);
    if (after == nullptr) break;
    (*maps.label_of_name)[name] = label;
    (*maps.name_of_label)[label] = name;
    at = after;
  }
  if (maps.label_of_name->empty()) maps.label_of_name.reset();
  if (maps.name_of_label->empty()) maps.name_of_label.reset();
  return maps;
}

const Maps& TheMaps() {
  static const Maps maps = LoadMaps();
  return maps;
}

const char* Lookup(const LabelTable* table, const char* text) {
  if (text == nullptr || table == nullptr) return text;
  auto it = table->find(text);
  return it == table->end() ? text : it->second;
}

}  // namespace

const char* KWGetLabelFromName(const char* name) {
  return Lookup(TheMaps().label_of_name.get(), name);
}

const char* KWGetNameFromLabel(const char* label) {
  return Lookup(TheMaps().name_of_label.get(), label);
}
