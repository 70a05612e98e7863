// Page revisions raised by the save: a page whose content a script changes
// is stored with a revision above the one the script starts from, whatever
// edit changed it, and a merge of two users' changes of one page stores a
// revision above both.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "repository/repocore/iterator.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

pm::repomodels::PageRevisions& Installed() {
  static pm::repomodels::PageRevisions revisions;
  return revisions;
}

bool IsPage(CQNObject* o) {
  const char* name = o != nullptr ? o->GetClassName() : nullptr;
  if (name == nullptr) return false;
  const auto& classes = Installed().pageClasses;
  return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// The page that holds the object (the object itself when it is one).
CQNObject* PageOf(CQNObject* o) {
  for (int depth = 0; o != nullptr && depth < 64; ++depth, o = o->GetContext())
    if (IsPage(o)) return o;
  return nullptr;
}

// The revision an image gives the page; false when it has none.
bool RevisionOf(CQNObject* page, unsigned id, long* revision) {
  if (page == nullptr) return false;
  const std::unique_ptr<CQNPhysicalProperty> p(page->FindProperty(id));
  if (p == nullptr || p->IsNull() != 0) return false;
  CString text;
  p->GetValueString(text, 0);
  char* end = nullptr;
  *revision = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str();
}

bool Counts(CQNUpdate* r) {
  return !r->IsCancelled() && !r->IsKilled() && !r->IsBookkeeping() && r->GetObjectA() != nullptr;
}

bool IsRename(CQNUpdate* r) {
  if (r->GetOperation() != kTvrUpdateOther) return false;
  CString name;
  r->GetPropertyName(name);
  if (name == "Name") return true;
  const unsigned id = r->GetPropertyId();
  return id != 0 && CQNObject::GetPropertyName(static_cast<unsigned short>(id)) == "Name";
}

// A page's revision record made by the save: it runs before the page's
// other property records (it is the first record of its order), as the
// revision record the page's semantics tie above them does.
class RaisedRevision : public CQNDoSetPhysicalProp {
 public:
  RaisedRevision(CQNObject* page, CQNObject* mine, unsigned id)
      : CQNDoSetPhysicalProp(page, mine, id) {
    SetOrder(kOrder);
  }
  static constexpr int kOrder = 4000;
};

}  // namespace

pm::repomodels::PageRevisions pm::repomodels::SetPageRevisions(PageRevisions revisions) {
  PageRevisions replaced = std::move(Installed());
  Installed() = std::move(revisions);
  return replaced;
}

int pm::repomodels::RaisePageRevisions(CQNUpdateScript* s) {
  const PageRevisions& installed = Installed();
  if (s == nullptr || !installed.writer || installed.property.empty()) return 0;
  CQNObject* pre = s->GetPreImage();
  CQNObject* post = s->GetPostImage();
  CQNObject* any = pre != nullptr ? pre : post;
  if (any == nullptr) return 0;
  const unsigned id = any->GetPropertyId(installed.property.c_str());
  if (id == 0) return 0;
  // The pages the script changes, by their start image; and the script's
  // revision record of each page.
  std::unordered_set<CQNObject*> changed;
  std::unordered_map<CQNObject*, CQNUpdate*> revisionRecords;
  std::unordered_set<CQNObject*> renamed;
  auto startPage = [](CQNObject* page, bool created) -> CQNObject* {
    if (page == nullptr) return nullptr;
    // A created object is of the client's image; its page's start image is
    // the page's image (none: the page itself is new).
    return created ? page->GetImage() : page;
  };
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = s->GetNext(pos);
    CQNObject* o = r->GetObjectA();
    if (o == nullptr) continue;
    if (r->GetUpdateClass() == CQNRepository::m_nDoSetPhysicalProp && r->GetPropertyId() == id &&
        IsPage(o)) {
      revisionRecords[o] = r;
      continue;
    }
    if (!Counts(r)) continue;
    const bool created = r->GetOperation() == kTvrUpdateCreate;
    // A page created or deleted whole takes no revision of the script's.
    if (IsPage(o) && r->GetOperation() != kTvrUpdateOther) continue;
    if (CQNObject* page = startPage(PageOf(o), created)) {
      changed.insert(page);
    } else if (IsRename(r)) {
      renamed.insert(o);
      if (o->GetImage() != nullptr) renamed.insert(o->GetImage());
    }
  }
  // A renamed object outside the pages (an activity, an arrow of the model)
  // changes each page whose boxes or arrows show it.
  if (!renamed.empty() && post != nullptr) {
    std::vector<CQNObject*> objects;
    CQNIterator* it = post->GetIterator(0x40, -1);
    for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
         o = pm::repocore::IteratorNext(it))
      objects.push_back(o);
    pm::repocore::DestroyIterator(it);
    for (CQNObject* o : objects) {
      CQNObject* page = PageOf(o);
      if (page == nullptr || page->GetImage() == nullptr || changed.count(page->GetImage()) != 0)
        continue;
      for (CQNObject* target : pm::repomodels::ReferencedObjects(o))
        if (renamed.count(target) != 0) {
          changed.insert(page->GetImage());
          break;
        }
    }
  }
  int raised = 0;
  for (CQNObject* page : changed) {
    CQNObject* mine = page->GetImage();
    long start = 0, own = 0;
    if (mine == nullptr || !RevisionOf(page, id, &start)) continue;
    const bool hasOwn = RevisionOf(mine, id, &own);
    const auto record = revisionRecords.find(page);
    CQNUpdate* existing = record != revisionRecords.end() ? record->second : nullptr;
    if (hasOwn && own > start) {
      // The client's own revision is above: it stays, and so does its record.
      if (existing != nullptr && existing->IsCancelled() && !existing->IsCancelledBySecurity())
        existing->ClearStatusBits(kUpdUserCancel | kUpdAutoCancel | kUpdKilled);
      continue;
    }
    if (!installed.writer(mine, start + 1)) continue;
    ++raised;
    if (existing != nullptr) {
      if (existing->IsCancelled() && !existing->IsCancelledBySecurity())
        existing->ClearStatusBits(kUpdUserCancel | kUpdAutoCancel | kUpdKilled);
    } else {
      s->Insert(new RaisedRevision(page, mine, id));
    }
  }
  // A revision record on a page the script leaves unchanged never puts the
  // page back.
  for (const auto& [page, r] : revisionRecords) {
    if (changed.count(page) != 0 || r->IsCancelled()) continue;
    long start = 0, own = 0;
    CQNObject* mine = r->GetTo();
    if (mine == nullptr || !RevisionOf(page, id, &start) || !RevisionOf(mine, id, &own)) continue;
    if (own < start) installed.writer(mine, start);
  }
  return raised;
}
