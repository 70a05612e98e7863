#pragma once
// The filters that decide which display records of a review become rows:
// seven built-in filters (one instance each in the process, so that every
// review frame shares their states) and the filter set of a frame.
#include <string>
#include <vector>

#include "repochanges_export.h"

class QNOChangeRecordDisplayI;

class REPOCHANGES_API QNUPChangeManagerFilterI {
 public:
  virtual void AddReference() = 0;
  virtual void RemoveReference() = 0;
  virtual ~QNUPChangeManagerFilterI();
  virtual bool IsUserSelectable() = 0;
  virtual void SetActive(bool active) = 0;
  virtual bool IsActive() = 0;
  virtual const char* Name() = 0;
  // True when the record is shown; an inactive filter shows every record.
  virtual bool Passes(QNOChangeRecordDisplayI* record) = 0;
};

// The filter set of a review frame: the offered filters, then the internal
// ones; it never owns them.
class REPOCHANGES_API QNUPChangeManagerFilters {
 public:
  // With the seven built-in filters.
  QNUPChangeManagerFilters();
  QNUPChangeManagerFilters(const QNUPChangeManagerFilters&) = delete;
  QNUPChangeManagerFilters& operator=(const QNUPChangeManagerFilters&) = delete;
  virtual ~QNUPChangeManagerFilters();
  virtual bool Passes(QNOChangeRecordDisplayI* record);
  // Passes every filter but the one of that name.
  bool PassesAllBut(QNOChangeRecordDisplayI* record, const char* name);
  virtual void Add(QNUPChangeManagerFilterI* filter);
  // The next offered filter, null after the last.
  virtual QNUPChangeManagerFilterI* Next();
  virtual void Reset();

  // The offered filter of that name (exact), null when none.
  QNUPChangeManagerFilterI* Find(const char* name);

 private:
  std::vector<QNUPChangeManagerFilterI*> m_offered;
  std::vector<QNUPChangeManagerFilterI*> m_internal;
  int m_nCursor = -1;
};

namespace pm::repochanges {

inline constexpr const char* kFilterReadOnly = "Filter read only properties";
inline constexpr const char* kFilterGraphicObjects = "Filter graphic objects";
inline constexpr const char* kFilterGraphicProperties = "Filter graphical properties";
inline constexpr const char* kFilterDetails = "Filter details";
inline constexpr const char* kFilterUnconflicted = "Filter unconflicted changes";
inline constexpr const char* kFilterDontDisplay = "Internal filter: don't display";
inline constexpr const char* kFilterInternal = "Filter internal changes";

// The seven built-in instances in the order the set adds them.
REPOCHANGES_API const std::vector<QNUPChangeManagerFilterI*>& BuiltInFilters();
// Tests: every built-in filter back to its state at load.
REPOCHANGES_API void ResetBuiltInFilters();

}  // namespace pm::repochanges
