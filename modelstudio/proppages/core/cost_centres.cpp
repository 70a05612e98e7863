/*
 * Lists a model's cost centres by name and lets a dictionary grid read, change, create and delete
 * one at a time. The list walks an index of ids and passes over entries without a name. The
 * wrapper keeps only the index of the chosen cost centre and looks it up again for each access, so
 * an entry no longer in use reads as none. Creating goes through the costing host at once, while
 * deleting only marks the entry and the destructor does the removal.
 */
#include "modelstudio/proppages/core/cost_centres.h"

#include <algorithm>

#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/proppages/core/activity_costs.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The bound is the number of slots, not of cost centres, since a slot inside the table can be
// free.
bool CcentInUse(const sModel* m, int i) {
  return m && m->costctrs && i >= 0 && i < m->costctrslots && m->costctrs[i].inuse;
}

// The copy is made before the old text is freed, so a failed allocation leaves the field as it
// was. Empty text is stored as null, which the getters turn back into "".
BOOL StoreText(char*& field, const std::string& text) {
  char* copy = text.empty() ? nullptr : pm::procdata::DupText(text.c_str());
  if (!text.empty() && !copy) return FALSE;
  farzfree(field);
  field = copy;
  return TRUE;
}

}  // namespace

// --- list ---

XVCostCenterListIter::XVCostCenterListIter(sModel* model) : m_pModel(model) {}
// Defined here because the header only declares CsCcentIndex, and unique_ptr needs the whole type
// to delete it.
XVCostCenterListIter::~XVCostCenterListIter() = default;

// Builds a new index on each reset, so cost centres changed since the last walk are taken into
// account.
void XVCostCenterListIter::ResetImplementation() {
  m_pIndex = std::make_unique<CsCcentIndex>(m_pModel);
  m_nNext = m_pIndex->GetFirstId();
}

void XVCostCenterListIter::Advance() {
  while (m_pIndex && m_nNext >= 0) {
    const int id = static_cast<int>(m_nNext);
    // Moves on before the entry is judged, so the next call resumes behind it whether it was given
    // out or skipped.
    m_nNext = m_pIndex->GetNextId();
    if (CcentInUse(m_pModel, id) && m_pModel->costctrs[id].name && *m_pModel->costctrs[id].name) {
      SetCurrent(m_pModel->costctrs[id].name, static_cast<DWORD>(id));
      return;
    }
  }
}

// --- wrapper ---

XVCostDictionaryWrapper::XVCostDictionaryWrapper(sModel* model)
    : XVBaseWrapper(model, nullptr, LoadMsgStr(kStrName2)) {}

// With 2, 5 and 3 marked the calls run 5, 3, 2, so no removal comes before that of a higher index.
// The model must still exist when the wrapper goes.
XVCostDictionaryWrapper::~XVCostDictionaryWrapper() {
  std::vector<int> marked = m_marked;
  std::sort(marked.rbegin(), marked.rend());
  for (int ccent : marked) pm::proppages::del_ccent(GetBaseModel(), ccent);
}

sCcent* XVCostDictionaryWrapper::Current() const {
  return CcentInUse(GetBaseModel(), m_nCcent) ? &GetBaseModel()->costctrs[m_nCcent] : nullptr;
}

BOOL XVCostDictionaryWrapper::SetObjectId(int id) {
  if (!CcentInUse(GetBaseModel(), id)) return 0;
  m_nCcent = id;
  return TRUE;
}

void XVCostDictionaryWrapper::GetName(std::string& name) {
  const sCcent* c = Current();
  name = c && c->name ? c->name : "";
}

BOOL XVCostDictionaryWrapper::SetName(std::string name) {
  sCcent* c = Current();
  return c ? StoreText(c->name, name) : FALSE;
}

int XVCostDictionaryWrapper::CompareNames(const char* a, const char* b) {
  return bstrcmp(a ? a : "", b ? b : "");
}

void XVCostDictionaryWrapper::GetDefinition(std::string& text) {
  const sCcent* c = Current();
  text = c && c->defn ? c->defn : "";
}

BOOL XVCostDictionaryWrapper::SetDefinition(std::string text) {
  sCcent* c = Current();
  return c ? StoreText(c->defn, text) : FALSE;
}

// The new cost centre becomes the chosen one, ready for SetName; until it has a name the list
// skips it. A negative index, as LeafCosts gives, leaves the choice unchanged.
BOOL XVCostDictionaryWrapper::CreateObject() {
  const int made = pm::proppages::new_ccent(GetBaseModel(), "", "");
  if (made < 0) return FALSE;
  m_nCcent = made;
  return TRUE;
}

// Asks only about a cost centre in use, and not during a purge, where CanDelete already refuses
// those.
BOOL XVCostDictionaryWrapper::ConfirmDelete(BOOL ask) {
  sCcent* c = Current();
  if (!GetBaseModel() || !c) return FALSE;
  if (!ask || g_helpid == kHelpPurge) return TRUE;
  if (!pm::proppages::ccent_in_use(GetBaseModel(), m_nCcent)) return TRUE;
  const char* text = LoadMsgStr2(kStrYouSureYouWantDELETECost, c->name ? c->name : "",
                                 GetBaseModel()->name ? GetBaseModel()->name : "");
  return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES ? TRUE : FALSE;
}

BOOL XVCostDictionaryWrapper::CanDelete() {
  if (g_helpid == kHelpPurge)
    return pm::proppages::ccent_in_use(GetBaseModel(), m_nCcent) ? FALSE : TRUE;
  return TRUE;
}

// The entry stays in the table, and in GetObjectCount, until the destructor runs. With the choice
// cleared, the getters give empty text and the setters fail until another id is set.
BOOL XVCostDictionaryWrapper::DeleteObject() {
  if (!Current()) return FALSE;
  m_marked.push_back(m_nCcent);
  m_nCcent = -1;
  return TRUE;
}

int XVCostDictionaryWrapper::GetObjectCount() {
  return GetBaseModel() ? GetBaseModel()->ncostctrs : 0;
}
