#pragma once
// XVString, the small string class of the base utilities, and the status
// texts of diagrams, activities and arrows.
//
// Model objects hold their status as a text pointer. A pointer equal to one
// of the five shared pointers of the registered XVStatusString needs no
// freeing; any other non-null pointer is a private copy owned by the object.
#include <string>

#include "basicutil_export.h"
#include "platform/core/wintypes.h"

class BASICUTIL_API XVString : public std::string {
 public:
  XVString() = default;
  XVString(const XVString& other) = default;
  XVString(const std::string& s) : std::string(s) {}    // NOLINT: converts like CString
  XVString(const char* s) : std::string(s ? s : "") {}  // NOLINT
  virtual ~XVString();
  XVString& operator=(const XVString& other) = default;
  XVString& operator=(const std::string& s) {
    std::string::operator=(s);
    return *this;
  }
  // A null text equals an empty string; otherwise exact byte comparison.
  bool operator==(const char* text) const;
  // New copy of the characters from the allocate hook (length + 1 bytes);
  // null for an empty string or a failed allocation.
  char* AllocateNullTerminated() const;
};

class BASICUTIL_API XVAbstractStatusString {
 public:
  enum StatusStringType { kNoText = 0, kSharedText = 1, kPrivateText = 2 };
  virtual StatusStringType ClassifyStatus(const char* text, int& id) = 0;
  virtual char* ResolveStatus(char* text) = 0;
  virtual void FreeStatus(char* text) = 0;
  virtual ~XVAbstractStatusString();
};

// Status ids: 0 working, 1 draft, 2 recommended, 3 publication, 4 unknown.
class BASICUTIL_API XVStatusString : public XVAbstractStatusString {
 public:
  static constexpr int kStatusCount = 5;
  // The string-table numbers of the status names, by status id.
  static constexpr UINT kStatusStringIds[kStatusCount] = {14173, 14174, 14175, 14176, 14177};

  XVStatusString();
  XVStatusString(const XVStatusString& other);
  XVStatusString& operator=(const XVStatusString& other);
  // Leaves the shared texts alone: the owner calls FreeStatusStrings first.
  ~XVStatusString() override;

  // Loads the five names from the current resource module.
  void LoadStatusStrings();
  // Loads one name; only when it loads is the old shared text replaced.
  void LoadStatusString(UINT string_id, int status_id);
  void FreeStatusStrings();

  char* GetWorking() const { return status_ptrs_[0]; }
  char* GetDraft() const { return status_ptrs_[1]; }
  char* GetRecommended() const { return status_ptrs_[2]; }
  char* GetPublication() const { return status_ptrs_[3]; }
  char* GetUnknown() const { return status_ptrs_[4]; }
  int GetWorkingLength() const { return Length(0); }
  int GetDraftLength() const { return Length(1); }
  int GetRecommendedLength() const { return Length(2); }
  int GetPublicationLength() const { return Length(3); }
  int GetUnknownLength() const { return Length(4); }
  // The shared text of an id; null for an id outside 0 to 4.
  char* GetStatusFromId(int id) const;

  StatusStringType ClassifyStatus(const char* text, int& id) override;
  // 0 for null, status id + 1 for a shared text, 5 for any other text.
  int GetStatusEditCode(const char* text) const;
  // A private copy equal to a status name is freed and the shared text of
  // that name comes back; any other text comes back unchanged.
  char* ResolveStatus(char* text) override;
  // Frees a private copy; shared texts and null are left alone.
  void FreeStatus(char* text) override;

 private:
  int Length(int id) const { return static_cast<int>(status_names_[id].size()); }
  StatusStringType FindStatusPointer(const char* text, int& index) const;
  StatusStringType FindStatusValue(const char* text, int& index) const;

  XVString status_names_[kStatusCount];
  char* status_ptrs_[kStatusCount] = {};
};

// The status texts object of the program; returns it.
BASICUTIL_API XVAbstractStatusString* set_global_status_strings(XVAbstractStatusString* object);
// The registered object; null when there is none.
BASICUTIL_API XVAbstractStatusString* global_status_strings();
// The registered object's ResolveStatus / FreeStatus. Without a registered
// object the text comes back unchanged and nothing is freed.
BASICUTIL_API char* qn_resolve_status(char* text);
BASICUTIL_API void qn_free_status(char* text);
BASICUTIL_API void qn_set_dump_flag(INT_PTR value);
BASICUTIL_API INT_PTR qn_get_dump_flag();
