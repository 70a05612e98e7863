// Matching an object with its counterpart in another image, the diagnosis
// of dangling object values, the transformation of the difference into
// update records (or directly into the object), copy and assignment.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/text_prop_handler.h"

namespace {

// Compares an object with its image elsewhere and carries the difference over, either as update
// records or straight into the object. TransformTo does the main work in a fixed order: physical
// properties, profile assignments, then text properties. A null script selects the direct form,
// which PostCopy uses to fill a newly allocated copy. Profile tables are first read into rows
// sorted by user, so that comparing and merging them can walk both sides in step. Diagnose and
// AssignTo stand apart: one publishes defects for object values that lead nowhere, the other hands
// text properties and children to a target.
constexpr UINT kIdsRejected = 21081;
constexpr UINT kIdsDanglingShort = 21755;
constexpr UINT kIdsDanglingLong = 21756;
constexpr UINT kIdsDanglingRepair = 21757;
constexpr TVRDEFECT kDefectDanglingValue = 16;
// Properties that a client of id 1 keeps out of its scripts.
constexpr unsigned kClientOnePassedOver[] = {850, 868};

// The cast is unchecked, so it relies on the object handing out a CQNTextPropHandler or null.
CQNTextPropHandler* TextProps(CQNObject* object) {
  return object != nullptr ? static_cast<CQNTextPropHandler*>(object->GetTextPropHandler())
                           : nullptr;
}

// "%1" and "%2" of a layer string replaced by the texts.
std::string Placed(UINT id, const std::string& first, const std::string& second = {}) {
  std::string text = pm::repocore::LayerText(id);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' at the very end or before any other character is copied as it stands. Inserted texts
    // are not scanned again: "%1 in %2" with "a%2" and "b" gives "a%2 in b".
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? first : second;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The physical properties of an object as records, in its iterator's order
// (owned by the vector).
std::vector<std::unique_ptr<CQNPhysicalProperty>> Properties(CQNObject* object) {
  std::vector<std::unique_ptr<CQNPhysicalProperty>> out;
  std::unique_ptr<CQNPhysPropIter> it(object->GetPropertyIterator());
  if (it == nullptr) return out;
  while (it->Advance()) {
    std::unique_ptr<CQNProperty> p(it->GetValue());
    // A property of another kind stays with p and is deleted at the end of the turn; only a
    // physical one passes to the vector.
    if (auto* physical = dynamic_cast<CQNPhysicalProperty*>(p.get())) {
      p.release();
      out.emplace_back(physical);
    }
  }
  return out;
}

// One row of an assignment table.
struct Assignment {
  LONG user = 0;
  LONG profile = 0;
  LONG userHandle = 0;
  LONG profileHandle = 0;
};

// A negative column index and a null cell both read as 0, so callers cannot tell them from a
// stored 0.
LONG Cell(HRTMROW row, int col) {
  return col >= 0 && !rtm_is_null(col, row) ? rtm_row_val(col, row).AsLong() : 0;
}

// The rows with a "UserId", sorted by it.
std::vector<Assignment> Assignments(HRTM table) {
  std::vector<Assignment> rows;
  if (table == 0) return rows;
  const int user = rtm_col_index(table, "UserId");
  const int profile = rtm_col_index(table, "ProfileId");
  const int userHandle = rtm_col_index(table, "UserHandle");
  const int profileHandle = rtm_col_index(table, "ProfileHandle");
  // Without the key column there is nothing to sort or merge by, so the table counts as empty.
  if (user < 0) return rows;
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    if (rtm_is_null(user, row)) continue;
    rows.push_back(
        {Cell(row, user), Cell(row, profile), Cell(row, userHandle), Cell(row, profileHandle)});
  }
  // The merge in TransformTo needs ascending users. Stability keeps rows of the same user in table
  // order, so repeated users are paired by position.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Assignment& a, const Assignment& b) { return a.user < b.user; });
  return rows;
}

// A table of the layout of `like` (or the four named columns) holding the
// rows.
HRTM AssignmentTable(HRTM like, const std::vector<Assignment>& rows) {
  const HRTM table = rtm_create("Profile Assignments", 0, 4);
  static const char* const kNames[] = {"UserId", "ProfileId", "UserHandle", "ProfileHandle"};
  if (like != 0) {
    for (int c = 0; c < rtm_get_ncols(like); ++c)
      rtm_col_add(table, rtm_col_type(like, c), rtm_col_name(like, c));
  }
  // Whatever the copied layout lacks is added, so the index lookups below find each of the four
  // names.
  for (const char* name : kNames)
    if (rtm_col_index(table, name) < 0) rtm_col_add(table, RTM_COL_LONG, name);
  // Looked up by name because the copied layout may hold the columns in another order.
  int cols[4];
  for (int i = 0; i < 4; ++i) cols[i] = rtm_col_index(table, kNames[i]);
  for (int c = 0; c < rtm_get_ncols(table); ++c) rtm_col_init_null(table, c);
  for (const Assignment& a : rows) {
    const HRTMROW row = rtm_row_add(table);
    // Just these four cells are written. Values that the old rows held in further columns are not
    // carried over, and a cell that was null there comes back as the number 0.
    const LONG values[4] = {a.user, a.profile, a.userHandle, a.profileHandle};
    for (int i = 0; i < 4; ++i) rtm_row_set(table, row, cols[i], RtmValue::Number(values[i]));
  }
  return table;
}

}  // namespace

// Both objects must be non-null. Handles are left out of the comparison, and the order of rows
// counts only within one user: {5:1, 6:2} equals {6:2, 5:1}, but {5:1, 5:2} differs from {5:2,
// 5:1}.
bool pm::repocore::SameProfileAssignments(CQNObject* a, CQNObject* b) {
  const std::vector<Assignment> x = Assignments(a->GetProfileAssignments());
  const std::vector<Assignment> y = Assignments(b->GetProfileAssignments());
  if (x.size() != y.size()) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (x[i].user != y[i].user || x[i].profile != y[i].profile) return false;
  return true;
}

// --- Matching and diagnosis ---

CQNObject* CQNObject::FindMatch(CQNObject* container) {
  if (container == nullptr) return nullptr;
  // When the container keeps a chain for this class, that chain alone decides; the iterator below
  // is not tried after a failed search.
  if (CQNObject** anchor = container->GetContextChainAnchor(GetClass())) {
    for (CQNObject* c = *anchor; c != nullptr; c = c->GetNextInContext())
      if (c != this && Compare(c, 0) == kTvrCompSame) return c;
    return nullptr;
  }
  CQNIterator* it = container->GetIterator(0, -1);
  if (it == nullptr) return nullptr;
  CQNObject* found = nullptr;
  for (CQNObject* c = pm::repocore::IteratorFirst(it, GetClass()); c != nullptr;
       c = pm::repocore::IteratorNext(it)) {
    // This object may itself lie in the container and would match itself, so it is passed over.
    if (c != this && c->Compare(this, 0) == kTvrCompSame) {
      found = c;
      // Leaves the loop instead of returning, so that the iterator is still destroyed.
      break;
    }
  }
  pm::repocore::DestroyIterator(it);
  return found;
}

// Publishes at most one defect per property, however many of its values have lost their object.
// Without physical properties or a current repository it does nothing.
void CQNObject::Diagnose() {
  if (GetPhysicalPropCount() == 0) return;
  CQNRepository* repository = GetCurrentRepository();
  if (repository == nullptr) return;
  for (const auto& p : Properties(this)) {
    const unsigned id = p->GetPropId();
    if (id == 0 || p->GetValueCount() == 0) continue;
    const char* name = nullptr;
    unsigned short clientId = 0;
    int isNumber = 0;
    int isString = 0;
    int isObject = 0;
    unsigned short valueClass = 0;
    // Properties the repository does not know, and those whose values are not objects, cannot
    // dangle and are skipped.
    if (repository->GetPhysicalPropInfo(id, &name, &clientId, &isNumber, &isString, &isObject,
                                        &valueClass) == 0 ||
        isObject == 0)
      continue;
    for (unsigned i = 0; i < p->GetValueCount(); ++i) {
      // A value is there by count but yields no object: this is what counts as dangling.
      if (p->GetValueObject(i) != nullptr) continue;
      const std::string property = name != nullptr ? name : "";
      CDefect defect;
      defect.Open(kDefectDanglingValue, this);
      defect.SetShortDescription(Placed(kIdsDanglingShort, property));
      defect.SetLongDescription(pm::repocore::LayerText(kIdsDanglingLong));
      const std::string repair = Placed(kIdsDanglingRepair, GetInfoName(), property);
      defect.AddRepair(kIdsDanglingRepair, nullptr, repair.c_str(), id);
      defect.Publish();
      // The defect names the property and not the value, so further values would only repeat it.
      break;
    }
  }
}

// --- Transformation ---

TVRRC CQNObject::TransformTo(CQNObject* other, const char* propertyName, CQNUpdateScript* script) {
  // Nothing to transform into counts as success and leaves this object untouched.
  if (other == nullptr) return 0;
  CQNRepository* repository = GetCurrentRepository();
  CQNClassFactory* factory = GetCurrentClassFactory();
  auto nameOf = [&](unsigned id) -> const char* {
    return repository != nullptr ? repository->GetPhysicalPropName(id) : nullptr;
  };
  // An id whose name cannot be found passes the filter, so it is handled even when a single
  // property was asked for.
  auto passes = [&](unsigned id) {
    if (propertyName == nullptr) return true;
    const char* name = nameOf(id);
    return name == nullptr || std::strcmp(name, propertyName) == 0;
  };
  // Physical properties.
  if (script == nullptr) {
    // The direct form replaces the whole set, with name and id; the property filter plays no part
    // here.
    CopyPhysicalPropsFrom(other);
  } else if (factory != nullptr) {
    const bool clientOne = repository != nullptr && repository->ClientId() == 1;
    // An object whose name was cleared (a page whose title follows its
    // activity again) is stored with a name of no text, and its client
    // holds no name property: the two are one name, and no record makes
    // either into the other.
    auto noName = [&](CQNPhysicalProperty* p) {
      const char* name = nameOf(p->GetPropId());
      if (name == nullptr || std::strcmp(name, "Name") != 0) return false;
      if (p->IsNull() != 0) return true;
      CString text;
      p->GetValueString(text, 0);
      return text.empty();
    };
    // The first pass covers what this object holds: changed values, and properties the other
    // lacks, which are recorded with a null source.
    for (const auto& mine : Properties(this)) {
      const unsigned id = mine->GetPropId();
      if (clientOne && std::find(std::begin(kClientOnePassedOver), std::end(kClientOnePassedOver),
                                 id) != std::end(kClientOnePassedOver))
        continue;
      if (!passes(id)) continue;
      std::unique_ptr<CQNPhysicalProperty> theirs(other->FindProperty(id));
      if (theirs == nullptr) {
        if (!noName(mine.get())) factory->CreateDoSetPhysicalProp(this, nullptr, id, script);
      } else if (mine->CompareValue(theirs.get()) != 0) {
        factory->CreateDoSetPhysicalProp(this, other, id, script);
      }
    }
    // The second pass adds only what this object lacks; properties held by both were already
    // compared above.
    for (const auto& theirs : Properties(other)) {
      const unsigned id = theirs->GetPropId();
      if (!passes(id)) continue;
      std::unique_ptr<CQNPhysicalProperty> mine(FindProperty(id));
      if (mine == nullptr && !noName(theirs.get()))
        factory->CreateDoSetPhysicalProp(this, other, id, script);
    }
  }
  // Profile assignments: a merge of both tables by "UserId".
  if (GetProfileAssignments() != 0 || other->GetProfileAssignments() != 0) {
    // With 3:7 and 5:2 here and 3:8 and 9:4 there, user 3 changes to profile 8, user 5 is dropped
    // and user 9 is added, leaving 3:8 and 9:4. Both lists must be sorted by user, or equal users
    // would miss each other.
    const std::vector<Assignment> mine = Assignments(GetProfileAssignments());
    const std::vector<Assignment> theirs = Assignments(other->GetProfileAssignments());
    std::vector<Assignment> result;
    std::size_t a = 0;
    std::size_t b = 0;
    auto record = [&](CQNObject* source, const Assignment& user, LONG profileHandle) {
      if (factory != nullptr)
        factory->CreateDoSetProfileAssign(this, source, static_cast<DWORD>(user.userHandle),
                                          static_cast<DWORD>(profileHandle), script);
    };
    while (a < mine.size() || b < theirs.size()) {
      if (a < mine.size() && b < theirs.size() && mine[a].user == theirs[b].user) {
        if (mine[a].profile != theirs[b].profile) {
          if (script != nullptr) record(other, mine[a], theirs[b].profileHandle);
          // The user handle stays this side's own; only the profile and its handle come from the
          // other.
          Assignment changed = mine[a];
          changed.profile = theirs[b].profile;
          changed.profileHandle = theirs[b].profileHandle;
          result.push_back(changed);
        } else {
          result.push_back(mine[a]);
        }
        ++a;
        ++b;
      } else if (a < mine.size() && (b >= theirs.size() || mine[a].user < theirs[b].user)) {
        // This user appears only here: the null source marks the removal, and the row is left out
        // of the result.
        if (script != nullptr) record(nullptr, mine[a], mine[a].profileHandle);
        ++a;
      } else {
        if (script != nullptr) record(other, theirs[b], theirs[b].profileHandle);
        result.push_back(theirs[b]);
        ++b;
      }
    }
    if (script == nullptr) {
      const HRTM old = GetProfileAssignments();
      // The new table is built before the call replaces the old one, whose layout it copies. If
      // this object had no table, the other's layout serves.
      SetProfileAssignments(
          AssignmentTable(old != 0 ? old : other->GetProfileAssignments(), result));
    }
  }
  // Text properties.
  CQNTextPropHandler* mineText = TextProps(this);
  // The text handler's code is the only one this method can return besides 0; the steps above
  // report none.
  CQNTextPropHandler* theirText = TextProps(other);
  if (mineText != nullptr && theirText != nullptr)
    return mineText->TransformTextProps(theirText, propertyName, script);
  return 0;
}

// Shows and logs the refusal, then returns the given code unchanged, so a caller can refuse with a
// single return statement.
TVRRC CQNObject::RejectOperation(const char* operation, TVRRC code) {
  auto* message =
      new CMessage(kIdsRejected, static_cast<DWORD>(code), kSeverityError,
                   operation != nullptr ? operation : "", GetClassName(), Name().c_str());
  message->Display(m_hWndClient);
  message->Log();
  return code;
}

// --- Copy and assignment ---

CQNObject* CQNObject::Copy(CQNObject* context, DWORD flags) {
  // The copy takes over class, subclass, name, id and submodels; only the context is new.
  CQNObject* copy = AllocateSimilar(
      static_cast<unsigned short>(GetClass()), static_cast<unsigned short>(GetSubclassId()),
      GetName(), context, GetId(), static_cast<DWORD*>(GetSubmodelList()), GetSubmodelCount());
  return PostCopy(copy, flags);
}

CQNObject* CQNObject::PostCopy(CQNObject* copy, DWORD flags) {
  if (copy == nullptr) return nullptr;
  copy->SetVersion(GetVersion());
  TVRRC rc = 0;
  // Called on the copy with this object as the goal, so the copy changes and the source does not.
  // Being virtual, it also brings in what a subclass transforms, such as a profile's permissions.
  if ((flags & kQNCopyNoContents) == 0) rc = copy->TransformTo(this, nullptr, nullptr);
  copy->SetWord(GetWord());
  CQNObject* context = copy->GetContext();
  // Access mode and parent are carried over only into a context of an internal class; elsewhere
  // the copy keeps what its allocation gave it.
  if (context != nullptr && context->IsInternalClass()) {
    copy->SetAccessMode(GetAccessMode());
    copy->SetParent(GetParentId(), GetParentRelId());
  }
  if (rc != 0) {
    // A copy whose contents failed to transfer is dropped, so the caller gets a filled copy or
    // null.
    copy->Drop();
    return nullptr;
  }
  return copy;
}

void CQNObject::AssignTo(CQNObject* target) {
  // Assigning to itself would move each child off and back onto the same object, so it ends here.
  if (target == nullptr || target == this) return;
  CQNTextPropHandler* mine = TextProps(this);
  CQNTextPropHandler* theirs = TextProps(target);
  if (mine != nullptr && theirs != nullptr) mine->AssignTextProps(theirs);
  // The children are found by this object's own walk; an object without
  // one is looked for in the target's contents.
  CQNIterator* it = GetIterator(0x0010, -1);
  if (it == nullptr) it = target->GetIterator(0x0010, -1);
  if (it == nullptr) return;
  // Collected first: moving an object changes the chains the walk reads.
  std::vector<CQNObject*> children;
  // The walk may also meet objects of other contexts, above all when it runs over the target; only
  // direct children of this object are moved.
  for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
       o = pm::repocore::IteratorNext(it))
    if (o->GetContext() == this) children.push_back(o);
  pm::repocore::DestroyIterator(it);
  // Off this object's chain and onto the target's: setting the context
  // field alone would leave the object on a chain it no longer belongs to.
  for (CQNObject* o : children) o->SwitchContext(target);
}

void CQNObject::CopyPhysicalPropsFrom(CQNObject* source) {
  // The check for the same object is essential: clearing first would wipe the properties about to
  // be read.
  if (source == nullptr || source == this) return;
  // Cleared first so that a property the source lacks does not survive in this object.
  ClearPhysicalProps();
  SetName(source->GetName());
  SetId(source->GetId());
  for (const auto& p : Properties(source)) p->CopyTo(this);
}
