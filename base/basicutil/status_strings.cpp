/*
 * Keeps one shared block per status name, so that many holders can point at the same text instead
 * of owning copies. LoadStatusStrings fills the names and blocks from the string table; after
 * that, ownership is decided by a pointer's address, and characters are compared only to swap a
 * private copy for the shared block. The blocks come from the allocator hooks, so these must be
 * installed before loading, or the names load while the pointers stay null.
 */
#include "base/basicutil/status_strings.h"

#include <cstring>

#include "base/basicutil/memory_hooks.h"
#include "platform/core/resources.h"

namespace {

// Not owned: registering another object or null leaves the earlier one undeleted.
XVAbstractStatusString* g_status_strings = nullptr;
INT_PTR g_dump_flag = 0;

}  // namespace

XVString::~XVString() = default;

bool XVString::operator==(const char* text) const {
  if (!text) return empty();
  return std::strcmp(c_str(), text) == 0;
}

char* XVString::AllocateNullTerminated() const {
  if (empty()) return nullptr;
  auto* copy = static_cast<char*>(AllocateArdelMemory(static_cast<LONG>(size() + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, data(), size());
  copy[size()] = '\0';
  return copy;
}

XVAbstractStatusString::~XVAbstractStatusString() = default;

XVStatusString::XVStatusString() = default;

XVStatusString::XVStatusString(const XVStatusString& other) { *this = other; }

// Names are copied but the blocks are shared: both objects then hold the same pointers, so
// FreeStatusStrings may run on only one of them.
XVStatusString& XVStatusString::operator=(const XVStatusString& other) {
  for (int i = 0; i < kStatusCount; ++i) {
    status_names_[i] = other.status_names_[i];
    status_ptrs_[i] = other.status_ptrs_[i];
  }
  return *this;
}

XVStatusString::~XVStatusString() = default;

void XVStatusString::LoadStatusStrings() {
  for (int id = 0; id < kStatusCount; ++id) LoadStatusString(kStatusStringIds[id], id);
}

void XVStatusString::LoadStatusString(UINT string_id, int status_id) {
  if (status_id < 0 || status_id >= kStatusCount) return;
  char buffer[256];
  const int n = LoadString(AfxGetResourceHandle(), string_id, buffer, sizeof buffer);
  // A string that does not load leaves the previous name and block in use.
  if (n <= 0) return;
  status_names_[status_id] = std::string(buffer, static_cast<std::size_t>(n));
  // The old block is released here, so no holder may still point at it when a name is loaded
  // again.
  if (status_ptrs_[status_id]) DeallocateArdelMemory(status_ptrs_[status_id]);
  status_ptrs_[status_id] = status_names_[status_id].AllocateNullTerminated();
}

void XVStatusString::FreeStatusStrings() {
  for (int i = 0; i < kStatusCount; ++i) {
    if (status_ptrs_[i]) DeallocateArdelMemory(status_ptrs_[i]);
    status_ptrs_[i] = nullptr;
    status_names_[i].clear();
  }
}

char* XVStatusString::GetStatusFromId(int id) const {
  return id >= 0 && id < kStatusCount ? status_ptrs_[id] : nullptr;
}

// Compares addresses, not characters: a private copy reading the same as a shared text still
// counts as private. index is untouched for null and becomes 4 for a private text.
XVAbstractStatusString::StatusStringType XVStatusString::FindStatusPointer(const char* text,
                                                                           int& index) const {
  if (!text) return kNoText;
  for (int i = 0; i < kStatusCount; ++i) {
    if (status_ptrs_[i] && status_ptrs_[i] == text) {
      index = i;
      return kSharedText;
    }
  }
  index = 4;
  return kPrivateText;
}

// Compares characters and leaves index as it was when nothing matches.
XVAbstractStatusString::StatusStringType XVStatusString::FindStatusValue(const char* text,
                                                                         int& index) const {
  if (!text) return kNoText;
  for (int i = 0; i < kStatusCount; ++i) {
    // A name that never loaded matches nothing, not the empty text.
    if (!status_names_[i].empty() && status_names_[i] == text) {
      index = i;
      return kSharedText;
    }
  }
  return kPrivateText;
}

XVAbstractStatusString::StatusStringType XVStatusString::ClassifyStatus(const char* text, int& id) {
  int index = 4;
  const StatusStringType type = FindStatusPointer(text, index);
  // For null the caller's id keeps its value.
  if (type != kNoText) id = index;
  return type;
}

int XVStatusString::GetStatusEditCode(const char* text) const {
  int index = 4;
  switch (FindStatusPointer(text, index)) {
    case kNoText:
      return 0;
    case kSharedText:
      // Shared text 1 gives 2. Shared text 4 gives 5, the same code as a private text, so 5 alone
      // does not tell who owns the text.
      return index + 1;
    default:
      return 5;
  }
}

char* XVStatusString::ResolveStatus(char* text) {
  int index = 4;
  // Null and shared texts leave here, so the release below can only hit a private copy.
  if (FindStatusPointer(text, index) != kPrivateText) return text;
  if (FindStatusValue(text, index) == kSharedText && status_ptrs_[index]) {
    // The caller's pointer is dead after this; it must store the returned one in its place.
    DeallocateArdelMemory(text);
    return status_ptrs_[index];
  }
  return text;
}

void XVStatusString::FreeStatus(char* text) {
  int index = 4;
  if (FindStatusPointer(text, index) == kPrivateText) DeallocateArdelMemory(text);
}

XVAbstractStatusString* set_global_status_strings(XVAbstractStatusString* object) {
  g_status_strings = object;
  return object;
}

XVAbstractStatusString* global_status_strings() { return g_status_strings; }

char* qn_resolve_status(char* text) {
  return g_status_strings ? g_status_strings->ResolveStatus(text) : text;
}

void qn_free_status(char* text) {
  if (g_status_strings) g_status_strings->FreeStatus(text);
}

void qn_set_dump_flag(INT_PTR value) { g_dump_flag = value; }

INT_PTR qn_get_dump_flag() { return g_dump_flag; }
