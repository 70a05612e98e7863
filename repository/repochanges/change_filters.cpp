// The built-in filters of a review and the filter set.
#include "repository/repochanges/change_filters.h"

#include <cstring>

#include "repository/repocore/debug_dump.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/reference_counted.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/quillon_metadata.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"

QNUPChangeManagerFilterI::~QNUPChangeManagerFilterI() = default;

namespace {

using pm::repochanges::kFilterDetails;

// The built-in filters live as long as the library: references change
// nothing.
class BuiltInFilter : public QNUPChangeManagerFilterI {
 public:
  BuiltInFilter(const char* name, bool offered, bool active)
      : m_name(name), m_bOffered(offered), m_bActiveAtStart(active), m_bActive(active) {}
  void AddReference() override {}
  void RemoveReference() override {}
  bool IsUserSelectable() override { return m_bOffered; }
  void SetActive(bool active) override { m_bActive = active; }
  bool IsActive() override { return m_bActive; }
  const char* Name() override { return m_name; }
  bool Passes(QNOChangeRecordDisplayI* d) override {
    if (!m_bActive || d == nullptr) return true;
    return Test(d);
  }
  void Restart() { m_bActive = m_bActiveAtStart; }

 protected:
  virtual bool Test(QNOChangeRecordDisplayI* d) = 0;
  static IQNObject* ObjectOf(QNOChangeRecordDisplayI* d) {
    QNOChangeRecordI* r = d->Record();
    return r != nullptr ? r->Object() : nullptr;
  }
  // Whether the record's property is of the category (false without an object).
  static bool PropertyIn(QNOChangeRecordDisplayI* d, int category) {
    QNOChangeRecordI* r = d->Record();
    IQNObject* o = r != nullptr ? r->Object() : nullptr;
    if (o == nullptr) return false;
    // The object interface asks of category 1 only; other categories are
    // asked of the layer's objects through their own test.
    return category == 1 ? o->PropertyIsCategoryMember(r->PropertyId()) != 0
                         : CategoryOfProperty(o, r->PropertyId(), category);
  }
  static bool CategoryOfProperty(IQNObject*, unsigned short, int) { return false; }

 private:
  const char* m_name;
  bool m_bOffered;
  bool m_bActiveAtStart;
  bool m_bActive;
};

class ReadOnlyPropertyFilter : public BuiltInFilter {
 public:
  ReadOnlyPropertyFilter() : BuiltInFilter(pm::repochanges::kFilterReadOnly, true, false) {}

 protected:
  bool Test(QNOChangeRecordDisplayI* d) override {
    QNOChangeRecordI* r = d->Record();
    if (r == nullptr || r->OperationType() != 3) return true;
    bool flagged = false;
    IQNObject* o = r->Object();
    if (QNORepositoryI* repository = CurrentRepository(); repository != nullptr && o != nullptr) {
      if (QNOMetadataI* metadata = Quillon()->Metadata(repository); metadata != nullptr)
        flagged =
            metadata->IsClientMaintained(static_cast<unsigned long>(o->Class()), r->PropertyId(),
                                         static_cast<unsigned short>(repository->ClientId()));
    }
    if (!flagged) flagged = r->ReadOnly();
    if (!flagged) return true;
    return DebugDumpController()->GetSwitch(1) != 0;
  }
};

class GraphicObjectFilter : public BuiltInFilter {
 public:
  GraphicObjectFilter() : BuiltInFilter(pm::repochanges::kFilterGraphicObjects, true, true) {}

 protected:
  bool Test(QNOChangeRecordDisplayI* d) override {
    IQNObject* o = ObjectOf(d);
    return o == nullptr || o->IsCategoryMember() == 0;
  }
};

class CategoryPropertyFilter : public BuiltInFilter {
 public:
  CategoryPropertyFilter(const char* name, bool offered, bool active, int category)
      : BuiltInFilter(name, offered, active), m_nCategory(category) {}

 protected:
  bool Test(QNOChangeRecordDisplayI* d) override { return !PropertyIn(d, m_nCategory); }

 private:
  int m_nCategory;
};

class DetailsFilter : public BuiltInFilter {
 public:
  DetailsFilter() : BuiltInFilter(kFilterDetails, true, true) {}

 protected:
  bool Test(QNOChangeRecordDisplayI* d) override {
    if (d->IsTopLevel()) return true;
    QNOChangeRecordDisplayI* c = d->Converse();
    if (c == nullptr) return false;
    if (c->IsTopLevel()) return true;
    return QNUpdateIsHighestLevelConverse(dynamic_cast<CQNUpdate*>(c->Record())) != 0;
  }
};

class NotConflictFilter : public BuiltInFilter {
 public:
  NotConflictFilter() : BuiltInFilter(pm::repochanges::kFilterUnconflicted, true, false) {}

 protected:
  bool Test(QNOChangeRecordDisplayI* d) override {
    if (d->Converse() != nullptr) return true;
    QNOChangeRecordI* r = d->Record();
    return d->IsTopLevel() && r != nullptr && r->IsConflicted();
  }
};

struct Instances {
  ReadOnlyPropertyFilter readOnly;
  GraphicObjectFilter graphicObjects;
  CategoryPropertyFilter graphicProperties{pm::repochanges::kFilterGraphicProperties, true, true,
                                           1};
  DetailsFilter details;
  NotConflictFilter notConflict;
  CategoryPropertyFilter dontToggle{pm::repochanges::kFilterDontDisplay, false, true, 2};
  CategoryPropertyFilter internal{pm::repochanges::kFilterInternal, true, false, 3};
  std::vector<QNUPChangeManagerFilterI*> all{&readOnly, &graphicObjects, &graphicProperties,
                                             &details,  &notConflict,    &dontToggle,
                                             &internal};
};

Instances& Filters() {
  static Instances instances;
  return instances;
}
[[maybe_unused]] const bool g_made = (Filters(), true);

}  // namespace

namespace pm::repochanges {

const std::vector<QNUPChangeManagerFilterI*>& BuiltInFilters() { return Filters().all; }

void ResetBuiltInFilters() {
  for (QNUPChangeManagerFilterI* f : Filters().all) static_cast<BuiltInFilter*>(f)->Restart();
}

}  // namespace pm::repochanges

QNUPChangeManagerFilters::QNUPChangeManagerFilters() {
  for (QNUPChangeManagerFilterI* f : pm::repochanges::BuiltInFilters()) Add(f);
}

QNUPChangeManagerFilters::~QNUPChangeManagerFilters() {
  for (QNUPChangeManagerFilterI* f : m_offered) f->RemoveReference();
  for (QNUPChangeManagerFilterI* f : m_internal) f->RemoveReference();
}

bool QNUPChangeManagerFilters::Passes(QNOChangeRecordDisplayI* record) {
  for (QNUPChangeManagerFilterI* f : m_offered)
    if (!f->Passes(record)) return false;
  for (QNUPChangeManagerFilterI* f : m_internal)
    if (!f->Passes(record)) return false;
  return true;
}

bool QNUPChangeManagerFilters::PassesAllBut(QNOChangeRecordDisplayI* record, const char* name) {
  for (const auto* list : {&m_offered, &m_internal})
    for (QNUPChangeManagerFilterI* f : *list)
      if (std::strcmp(f->Name(), name) != 0 && !f->Passes(record)) return false;
  return true;
}

void QNUPChangeManagerFilters::Add(QNUPChangeManagerFilterI* filter) {
  if (filter == nullptr) return;
  filter->AddReference();
  (filter->IsUserSelectable() ? m_offered : m_internal).push_back(filter);
}

QNUPChangeManagerFilterI* QNUPChangeManagerFilters::Next() {
  ++m_nCursor;
  if (m_nCursor >= static_cast<int>(m_offered.size())) {
    m_nCursor = static_cast<int>(m_offered.size());
    return nullptr;
  }
  return m_offered[static_cast<size_t>(m_nCursor)];
}

void QNUPChangeManagerFilters::Reset() { m_nCursor = -1; }

QNUPChangeManagerFilterI* QNUPChangeManagerFilters::Find(const char* name) {
  for (QNUPChangeManagerFilterI* f : m_offered)
    if (std::strcmp(f->Name(), name) == 0) return f;
  return nullptr;
}
