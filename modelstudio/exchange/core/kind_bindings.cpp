/*
 * Turns a kind number from 1 to 13 into the matching list iterator, dictionary wrapper or name
 * index over the current model gp_cm. Three holders each keep one such object and its kind number,
 * and all change it through the same Switch template, differing only in the factory they pass.
 * Because each holder has its own kind, moving one leaves the other two where they were.
 * CActivityIndex adapts an inner index to the common index interface: a walk starts with
 * GetFirstId, goes on with GetNextId, and GetName answers for the id the last of them stored.
 */
#include "modelstudio/exchange/core/kind_bindings.h"

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/arrow_wrappers.h"
#include "modelstudio/propframework/core/databox_wrappers.h"
#include "modelstudio/propframework/core/entity_wrappers.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "modelstudio/proppages/core/cost_centres.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/role_dict.h"

// ---- CActivityIndex family --------------------------------------------------

CActivityIndex::CActivityIndex(sModel* model) : CActivityIndex(model, 0) {}

// boxKind narrows only the search by name in FindID; the walk and the position calls here do not
// pass it on.
CActivityIndex::CActivityIndex(sModel* model, BYTE boxKind)
    : CsBaseIndex(model), m_index(model), m_nBoxKind(boxKind) {}

CActivityIndex::~CActivityIndex() = default;

// These two advance m_index without storing the id. Called directly, they leave m_nCurrentId
// behind, and GetName still answers for the earlier id.
LONG CActivityIndex::FirstOfKind() { return m_index.GetFirstActivityId(); }
LONG CActivityIndex::NextOfKind() { return m_index.GetNextActivityId(); }

LONG CActivityIndex::GetFirstId() { return m_nCurrentId = FirstOfKind(); }
LONG CActivityIndex::GetNextId() { return m_nCurrentId = NextOfKind(); }
LONG CActivityIndex::GetIdFromLoc(LONG position) { return m_index.GetIdFromLoc(position); }

// A negative current id has no name, so a walk that ended on one gives null here.
const char* CActivityIndex::GetName() {
  return m_nCurrentId < 0 ? nullptr : m_index.IndexName(m_nCurrentId);
}

void CActivityIndex::AddIdx(LONG position, LONG id) { m_index.AddIdx(position, id); }

// position is a reference handed straight on, so whatever m_index writes to it reaches the caller.
LONG CActivityIndex::FindID(const char* name, LONG& position) {
  return m_index.FindID(name, m_nBoxKind, position);
}

void CActivityIndex::DeleteID(LONG position) { m_index.DeleteID(position); }

// ---- holders ------------------------------------------------------------------

namespace {

// Must agree with the cases of the three factories: a kind 14 added only there would be refused in
// Switch before any factory ran.
bool KnownKind(int kind) { return kind >= 1 && kind <= 13; }

// Kinds 1, 4, 5, 6 and 7 share one iterator class and differ only in the two numbers passed. Kinds
// 11 to 13 read lists of the model's role dictionary, so without one they give null, which Switch
// reports as FALSE.
std::unique_ptr<XVBaseNameListIter> MakeIterator(int kind, sModel* m) {
  CRDRoleDictionary* dict = m->role_dict;
  switch (kind) {
    case 1:
      return std::make_unique<XVAllInOneActivitiesListIter>(m, 0, 3);
    case 2:
      return std::make_unique<XVArrowNameListIter>(m, 0);
    case 3:
      return std::make_unique<CUDPListIter>(m);
    case 4:
      return std::make_unique<XVAllInOneActivitiesListIter>(m, 7, 11);
    case 5:
      return std::make_unique<XVAllInOneActivitiesListIter>(m, 6, 6);
    case 6:
      return std::make_unique<XVAllInOneActivitiesListIter>(m, 5, 5);
    case 7:
      return std::make_unique<XVAllInOneActivitiesListIter>(m, 4, 4);
    case 8:
      return std::make_unique<XVCostCenterListIter>(m);
    case 9:
      return std::make_unique<XVEntityListIter>(m);
    case 10:
      return std::make_unique<XVAttributeListIter>(m, -1);
    case 11:
      if (dict) return std::make_unique<CXVRoleDictionaryListIter>(dict->GetRoleList());
      return nullptr;
    case 12:
      if (dict) return std::make_unique<RoleTypeDictionaryListIter>(dict->GetRoleTypeList());
      return nullptr;
    case 13:
      if (dict) return std::make_unique<CXVResourceDictionaryIter>(dict->GetResourceList());
      return nullptr;
    default:
      return nullptr;
  }
}

// Needs no role dictionary at this point, unlike MakeIterator, so kinds 11 to 13 get a wrapper
// even where the iterator is refused.
std::unique_ptr<XVBaseWrapper> MakeWrapper(int kind, sModel* m) {
  switch (kind) {
    case 1:
      return std::make_unique<ActivityDTWrapper>(m);
    case 2:
      return std::make_unique<XVArrowDictionaryWrapper>(m);
    case 3:
      return std::make_unique<UDPDTWrapper>(m);
    case 4:
      return std::make_unique<JunctionActivityDTWrapper>(m);
    case 5:
      return std::make_unique<ReferentActivityDTWrapper>(m);
    case 6:
      return std::make_unique<ExtReferentActivityDTWrapper>(m);
    case 7:
      return std::make_unique<DataStoreActivityDTWrapper>(m);
    case 8:
      return std::make_unique<XVCostDictionaryWrapper>(m);
    case 9:
      return std::make_unique<EntityDTWrapper>(m);
    case 10:
      return std::make_unique<AttributeDTWrapper>(m);
    case 11:
      return std::make_unique<XVRoleDTWrapper>(m);
    case 12:
      return std::make_unique<XVRoleTypeDTWrapper>(m);
    case 13:
      return std::make_unique<XVResourceDTWrapper>(m);
    default:
      return nullptr;
  }
}

// The numbering has to stay in step with MakeIterator and MakeWrapper, since one kind number is
// meant to pick a matching object from each.
std::unique_ptr<CsBaseIndex> MakeIndex(int kind, sModel* m) {
  switch (kind) {
    case 1:
      return std::make_unique<CActivityIndex>(m);
    case 2:
      return std::make_unique<CsIcomIndex>(m);
    case 3:
      return std::make_unique<CsUdfIndex>(m);
    case 4:
      return std::make_unique<CJunctionIndex>(m);
    case 5:
      return std::make_unique<CReferentIndex>(m);
    case 6:
      return std::make_unique<CExternalIndex>(m);
    case 7:
      return std::make_unique<CDatastoreIndex>(m);
    case 8:
      return std::make_unique<CsCcentIndex>(m);
    case 9:
      return std::make_unique<CsEntityIndex>(m);
    case 10:
      return std::make_unique<CsEAIndex>(m);
    case 11:
      return std::make_unique<CsRoleIndex>(m);
    case 12:
      return std::make_unique<CsRoleGroupIndex>(m);
    case 13:
      return std::make_unique<CsResourceIndex>(m);
    default:
      return nullptr;
  }
}

// The switch every holder shares: same kind keeps, else rebuild or empty.
template <class T, class Make>
BOOL Switch(int kind, int& bound, std::unique_ptr<T>& held, Make make) {
  // Returns before gp_cm is read, so the held object keeps its state and the model it was built
  // on.
  if (kind == bound) return TRUE;
  // The old object goes before the new kind is checked, so pointers taken from the holder end here
  // even when the call fails: holding kind 2, a request for 99 leaves it empty and answers FALSE.
  held.reset();
  // An emptied holder is unbound again, so that asking for its old kind
  // later builds anew instead of answering TRUE with nothing held.
  bound = -1;
  if (kind < 1 || !gp_cm || !KnownKind(kind)) return FALSE;
  held = make(kind, gp_cm);
  if (!held) return FALSE;
  // Set only once an object exists. Kind 12 without a role dictionary leaves bound at -1, so a
  // later request for 12 tries again.
  bound = kind;
  return TRUE;
}

}  // namespace

CIterator::~CIterator() = default;
BOOL CIterator::SetKind(int kind) { return Switch(kind, m_nKind, m_pIter, MakeIterator); }

CWrapper::~CWrapper() = default;
// With a current model this succeeds for kind 11 even where CIterator::SetKind(11) fails, so each
// holder's answer has to be checked separately.
BOOL CWrapper::SetKind(int kind) { return Switch(kind, m_nKind, m_pWrapper, MakeWrapper); }

CIndexes::~CIndexes() = default;
BOOL CIndexes::SetKind(int kind) { return Switch(kind, m_nKind, m_pIndex, MakeIndex); }
