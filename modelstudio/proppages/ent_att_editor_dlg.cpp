/*
 * Edits the entities and attributes of one model in two lists, where the attribute list shows
 * those of the selected entity. Each list row carries a slot index into the model's tables as its
 * item data; the dialog remembers the current slot and row for both lists, and these must be kept
 * in step with the list boxes. Selecting, adding, updating or deleting changes the model at once,
 * then runs UpdateEntityControls or UpdateAttributeControls, which derive the button states from
 * the slots. Entries defined elsewhere can be viewed but not changed or deleted, and a local
 * entity has only local attributes.
 */
#include "modelstudio/proppages/ent_att_editor_dlg.h"

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/modelfiles/core/model_load.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/services.h"
#include "platform/qt/qt_dlgproc.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using Dlg = CEntAttEditorDlg;
const XVHelpTopic kTopics[] = {{Dlg::IDC_ENTITIES, Dlg::IDC_ENTITIES},
                               {Dlg::IDC_ATTRIBUTES, Dlg::IDC_ATTRIBUTES},
                               {Dlg::IDC_ENT_UPDATE, Dlg::IDC_ENT_UPDATE},
                               {Dlg::IDC_ENT_ADD, Dlg::IDC_ENT_ADD},
                               {Dlg::IDC_ENT_DELETE, Dlg::IDC_ENT_DELETE},
                               {Dlg::IDC_ENT_EDIT, Dlg::IDC_ENT_EDIT},
                               {Dlg::IDC_ENT_EXCHANGE, Dlg::IDC_ENT_EXCHANGE},
                               {Dlg::IDC_ATT_UPDATE, Dlg::IDC_ATT_UPDATE},
                               {Dlg::IDC_ATT_ADD, Dlg::IDC_ATT_ADD},
                               {Dlg::IDC_ATT_DELETE, Dlg::IDC_ATT_DELETE},
                               {Dlg::IDC_ATT_EDIT, Dlg::IDC_ATT_EDIT},
                               {Dlg::IDC_ATT_EXCHANGE, Dlg::IDC_ATT_EXCHANGE},
                               {Dlg::IDC_ENT_DEFINITION, Dlg::IDC_ENT_DEFINITION},
                               {Dlg::IDC_ATT_DEFINITION, Dlg::IDC_ATT_DEFINITION},
                               {Dlg::IDC_CLOSE, Dlg::IDC_CLOSE},
                               {IDOK, Dlg::IDD},
                               {0, 0}};

constexpr UINT kWarning = MB_OK | MB_ICONEXCLAMATION;
constexpr UINT kQuestion = MB_YESNO | MB_ICONQUESTION;

// Takes over a heap string: the text is copied and the original freed, so the caller must not use
// the pointer afterwards. Null gives an empty string.
std::string Take(char* heap) {
  std::string s = heap ? heap : "";
  farzfree(heap);
  return s;
}

// The old text is freed before the new one is copied. That works because the new text is a
// std::string with storage of its own and so never the buffer just freed.
void Replace(char** field, const std::string& text) {
  farzfree(*field);
  *field = pm::procdata::DupText(text.c_str());
}

}  // namespace

CEntAttDefinitionDlg::CEntAttDefinitionDlg(CWnd* parent, const std::string& text,
                                           const std::string& label, const std::string& title,
                                           BOOL readOnly)
    : XVTextFieldEditorDlg(parent, text, label, title, 0, readOnly), m_bReadOnly(readOnly) {}

// The base has to set up the dialog first; only then is OK switched off for a read-only text.
BOOL CEntAttDefinitionDlg::OnInitDialog() {
  const BOOL result = XVTextFieldEditorDlg::OnInitDialog();
  if (m_bReadOnly)
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  return result;
}

CEntAttEditorDlg::CEntAttEditorDlg(CWnd* parent, sModel* model)
    : CXVBaseDialog(IDD, parent, kTopics), m_pModel(model) {}

// Joins what SplitAttributeText takes apart: "Customer" and "Id" give "Customer.Id". A null or
// empty qualifier gives the bare name without a dot.
std::string CEntAttEditorDlg::AttributeText(const char* qualifier, const char* name) {
  std::string s;
  if (qualifier && qualifier[0]) s = std::string(qualifier) + ".";
  return s + (name ? name : "");
}

// One leading dot is dropped, then the first remaining dot divides the text: ".Customer.Id" gives
// "Customer" and "Id", and "A.B.C" gives "A" and "B.C". Without a dot, or with the first one at
// the very end, the whole text is the name and the qualifier is empty.
void CEntAttEditorDlg::SplitAttributeText(const std::string& edited, std::string* qualifier,
                                          std::string* name) {
  std::string text = edited;
  if (!text.empty() && text[0] == '.') text.erase(0, 1);
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot + 1 == text.size()) {
    qualifier->clear();
    *name = text;
    return;
  }
  *qualifier = text.substr(0, dot);
  *name = text.substr(dot + 1);
}

CListBox* CEntAttEditorDlg::ListOf(int id) const { return dynamic_cast<CListBox*>(GetDlgItem(id)); }

void CEntAttEditorDlg::Enable(int id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

// Changes the button that Enter presses, so that Enter adds an entry of the kind being typed.
void CEntAttEditorDlg::SetDefaultButton(int id) {
  SendMessage(DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

// Selects the whole text and moves the focus there, so that typing replaces the old name.
void CEntAttEditorDlg::SelectEditText(int id) {
  if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) {
    edit->SetSel(0, -1);
    GotoDlgCtrl(edit);
  }
}

// The name is the full display name built by mk_FullEntityDisplayName, which can differ from the
// name field; the list rows and the duplicate check in OnEntityUpdate both use this form.
std::string CEntAttEditorDlg::EntityName(int entity) const {
  return Take(mk_FullEntityDisplayName(m_pModel, entity));
}

// Guards every use of m_nEntity as an index: it fails for -1, for an index past the table and for
// a slot that has been freed.
bool CEntAttEditorDlg::EntityValid() const {
  return m_pModel && m_pModel->ents && m_nEntity >= 0 && m_nEntity < m_pModel->entslots &&
         SlotInUse(m_pModel->ents[m_nEntity]);
}

bool CEntAttEditorDlg::AttributeValid() const {
  return m_pModel && m_pModel->atts && m_nAttribute >= 0 && m_nAttribute < m_pModel->attslots &&
         SlotInUse(m_pModel->atts[m_nAttribute]);
}

// Reads the slot without a check, so EntityValid must hold before the call.
bool CEntAttEditorDlg::EntityImported() const {
  const sEnt& e = m_pModel->ents[m_nEntity];
  return !DefinedHere(e.xvonly, e.generated);
}

// Needs AttributeValid first, for the same reason as its entity counterpart.
bool CEntAttEditorDlg::AttributeImported() const {
  const sEA& a = m_pModel->atts[m_nAttribute];
  return !DefinedHere(a.xvonly, a.generated);
}

// Unlike EntityImported this may be called without a selection, when it answers false.
bool CEntAttEditorDlg::EntityLocal() const {
  return EntityValid() && m_pModel->ents[m_nEntity].xvonly;
}

// Returns the row the list chose, which need not be the last one, so callers must store the result
// as the new position. The slot index goes into the item data, the only way back from a row to the
// model. On failure the user is told and -1 comes back.
int CEntAttEditorDlg::AddListString(CListBox* list, const std::string& text, int data) {
  const int at = list->AddString(text.c_str());
  if (at < 0) {
    // The kit's list fails only as a whole (10190); it never runs out of space.
    AfxMessageBox(LoadMsgStr(kStrListBoxError), kWarning);
    return -1;
  }
  list->SetItemData(at, static_cast<DWORD_PTR>(data));
  return at;
}

// Searches by slot index and not by text, so the row is found however the name is displayed. The
// answer is -1 when the slot has no row.
int CEntAttEditorDlg::FindListData(CListBox* list, int data) const {
  for (int i = 0; i < list->GetCount(); ++i)
    if (static_cast<int>(list->GetItemData(i)) == data) return i;
  return -1;
}

// Decides whether the dialog may open on a model with an exchange file path. True means there is
// no such path, or the user agreed to give it up; No gives false and leaves the path as it is.
bool CEntAttEditorDlg::LeaveExchangeLink() {
  sModel* m = m_pModel;
  if (!m->xvxpath) return true;
  // The copy keeps the path valid for the call even if reading changes the model's own field,
  // which is tested again right after it.
  const std::string path = m->xvxpath;
  pm::modelfiles::ReadXvxFile(m, path.c_str());
  if (!m->xvxpath) return true;
  if (AfxMessageBox(LoadMsgStr(kStrEntryDictionarySeverModels), kQuestion) != IDYES) return false;
  // Storing farzfree's result in the field keeps it from pointing at the freed text.
  m->xvxpath = static_cast<char*>(farzfree(m->xvxpath));
  return true;
}

BOOL CEntAttEditorDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  if (!m_pModel) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The current model's link is checked first, and a refusal there ends the dialog before
  // LeaveExchangeLink can ask about this model's path. Both must pass before the lists are filled.
  if ((gp_cm && !pm::shell::CurrentDictionaryCommandHost().checkExchangeLink(gp_cm)) ||
      !LeaveExchangeLink()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  Enable(IDC_ENT_EXCHANGE, true);
  Enable(IDC_ATT_EXCHANGE, true);
  FillEntities();
  UpdateEntityControls();
  // An attribute needs an entity to belong to, so its edit field starts disabled.
  // UpdateEntityControls enables it once a valid entity is selected.
  Enable(IDC_ATT_EDIT, false);
  return TRUE;
}

void CEntAttEditorDlg::FillEntities() {
  XVEntityListIter entities(m_pModel);
  FillListBox(&entities, ListOf(IDC_ENTITIES));
}

// The remembered slot and row belong to the old list contents, so they are cleared before the
// refill. The new rows are chosen by m_nEntity, which callers must set beforehand.
void CEntAttEditorDlg::FillAttributes() {
  m_nAttribute = -1;
  m_nAttributePos = -1;
  XVAttributeListIter attributes(m_pModel, m_nEntity);
  FillListBox(&attributes, ListOf(IDC_ATTRIBUTES));
}

// Handles three cases: no valid entity, an imported one, and one defined here. The first also
// clears the slot and row, so handlers may leave a stale index and let this call tidy up. An
// imported entity gets no Delete or Update and an empty edit field, but its definition can still
// be opened.
void CEntAttEditorDlg::UpdateEntityControls() {
  if (!EntityValid()) {
    m_nEntity = -1;
    m_nEntityPos = -1;
    for (int id : {IDC_ENT_DEFINITION, IDC_ENT_DELETE, IDC_ENT_UPDATE}) Enable(id, false);
    // No entity counts as local, which leaves the exchange box unchecked for a new one.
    m_bEntityLocal = 1;
    Enable(IDC_ENT_EXCHANGE, true);
  } else if (EntityImported()) {
    Enable(IDC_ATT_EDIT, true);
    Enable(IDC_ENT_DEFINITION, true);
    Enable(IDC_ENT_DELETE, false);
    Enable(IDC_ENT_UPDATE, false);
    SetDlgItemText(IDC_ENT_EDIT, "");
    m_bEntityLocal = 0;
    Enable(IDC_ENT_EXCHANGE, false);
  } else {
    for (int id :
         {IDC_ATT_EDIT, IDC_ENT_DEFINITION, IDC_ENT_DELETE, IDC_ENT_UPDATE, IDC_ENT_EXCHANGE})
      Enable(id, true);
    m_bEntityLocal = m_pModel->ents[m_nEntity].xvonly ? 1 : 0;
    Enable(IDC_ATT_EXCHANGE, !m_bEntityLocal);
  }
  // The box must be set before the attribute controls are updated, because UpdateAttributeControls
  // reads it back to decide whether the attribute's own box may be used.
  CheckDlgButton(IDC_ENT_EXCHANGE, m_bEntityLocal == 0 ? 1 : 0);
  UpdateAttributeControls();
}

// The attribute counterpart: a list without a selection or an invalid slot clears the current
// attribute, and what remains falls into the same three cases. It also follows the entity's
// exchange box, so it has to run after that box changes.
void CEntAttEditorDlg::UpdateAttributeControls() {
  if (CListBox* list = ListOf(IDC_ATTRIBUTES)) {
    const int at = list->GetCurSel();
    if (at < 0) {
      m_nAttribute = -1;
      m_nAttributePos = -1;
    }
  }
  if (!AttributeValid()) {
    m_nAttribute = -1;
    m_nAttributePos = -1;
  }
  if (!IsDlgButtonChecked(IDC_ENT_EXCHANGE)) {
    Enable(IDC_ATT_EXCHANGE, false);
    CheckDlgButton(IDC_ATT_EXCHANGE, 0);
  } else {
    Enable(IDC_ATT_EXCHANGE, true);
  }
  if (m_nAttribute < 0) {
    for (int id : {IDC_ATT_DELETE, IDC_ATT_UPDATE, IDC_ATT_DEFINITION}) Enable(id, false);
    CheckDlgButton(IDC_ATT_EXCHANGE, 1);
    SetDlgItemText(IDC_ATT_EDIT, "");
  } else if (AttributeImported()) {
    Enable(IDC_ATT_DEFINITION, true);
    SetDlgItemText(IDC_ATT_EDIT, "");
    for (int id : {IDC_ATT_DELETE, IDC_ATT_UPDATE, IDC_ATT_EXCHANGE}) Enable(id, false);
    CheckDlgButton(IDC_ATT_EXCHANGE, 1);
  } else {
    for (int id : {IDC_ATT_DEFINITION, IDC_ATT_DELETE, IDC_ATT_UPDATE}) Enable(id, true);
    // A local entity overrides the attribute's own flag. With m_bEntityLocal 1 and xvonly 0 the
    // box is still unchecked and disabled; with both 0 it is checked and can be changed.
    const bool local = m_bEntityLocal || m_pModel->atts[m_nAttribute].xvonly;
    Enable(IDC_ATT_EXCHANGE, !m_bEntityLocal);
    CheckDlgButton(IDC_ATT_EXCHANGE, local ? 0 : 1);
  }
}

// Makes the selected row's entity current, puts its name in the edit field if it is defined here,
// and loads its attributes.
void CEntAttEditorDlg::OnEntitySelect() {
  CListBox* list = ListOf(IDC_ENTITIES);
  const int at = list ? list->GetCurSel() : -1;
  if (at < 0) return;
  const int entity = static_cast<int>(list->GetItemData(at));
  Enable(IDC_ENT_DEFINITION, true);
  // Choosing the current entity again stops here, so text already typed in the edit field is not
  // overwritten and the attribute selection stays.
  if (entity == m_nEntity) return;
  m_nEntity = entity;
  m_nEntityPos = at;
  if (!EntityValid()) return;
  if (!EntityImported()) {
    SetDlgItemText(IDC_ENT_EDIT, EntityName(entity).c_str());
    SelectEditText(IDC_ENT_EDIT);
    SetDefaultButton(IDC_ENT_ADD);
    CheckDlgButton(IDC_ENT_EXCHANGE, 0);
  } else {
    CheckDlgButton(IDC_ENT_EXCHANGE, 1);
  }
  // The refill clears the current attribute, so the controls updated next start without one.
  FillAttributes();
  UpdateEntityControls();
}

void CEntAttEditorDlg::OnAttributeSelect() {
  CListBox* list = ListOf(IDC_ATTRIBUTES);
  const int at = list ? list->GetCurSel() : -1;
  if (at < 0) return;
  const int attribute = static_cast<int>(list->GetItemData(at));
  Enable(IDC_ATT_DEFINITION, true);
  // As with entities, choosing the current attribute again keeps what has been typed.
  if (attribute == m_nAttribute) return;
  m_nAttribute = attribute;
  m_nAttributePos = at;
  if (!AttributeValid()) return;
  if (!AttributeImported()) {
    sEA& a = m_pModel->atts[attribute];
    // An empty qualifier does not count as a qualifier.
    if (a.parentname && !a.parentname[0]) a.parentname = static_cast<char*>(farzfree(a.parentname));
    SetDlgItemText(IDC_ATT_EDIT, AttributeText(a.parentname, a.name).c_str());
    SelectEditText(IDC_ATT_EDIT);
    SetDefaultButton(IDC_ATT_ADD);
    CheckDlgButton(IDC_ATT_EXCHANGE, 0);
  } else {
    CheckDlgButton(IDC_ATT_EXCHANGE, 1);
  }
  UpdateAttributeControls();
}

void CEntAttEditorDlg::OnEntityEditChange() {
  Enable(IDC_ENT_EXCHANGE, true);
  SetDefaultButton(IDC_ENT_ADD);
}

// The attribute's box becomes usable only while the entity's box is checked, since the attributes
// of a local entity are local too.
void CEntAttEditorDlg::OnAttributeEditChange() {
  if (IsDlgButtonChecked(IDC_ENT_EXCHANGE)) Enable(IDC_ATT_EXCHANGE, true);
}

void CEntAttEditorDlg::OnEntityEditFocus() { SetDefaultButton(IDC_ENT_ADD); }
void CEntAttEditorDlg::OnAttributeEditFocus() { SetDefaultButton(IDC_ATT_ADD); }

void CEntAttEditorDlg::OnEntityDoubleClick() {
  OnEntityEditChange();
  OnEntityDefinition();
}

void CEntAttEditorDlg::OnAttributeDoubleClick() {
  OnAttributeEditChange();
  OnAttributeDefinition();
}

// Creates the entity, or finds the one that already has this name, and makes it current. A
// negative index or a missing row returns before any selection state has changed.
void CEntAttEditorDlg::OnEntityAdd() {
  const std::string text = GetDlgItemText(IDC_ENT_EDIT);
  if (text.empty()) {
    AfxMessageBox(LoadMsgStr(kStrMissingEntityName), kWarning);
    return;
  }
  const int local = IsDlgButtonChecked(IDC_ENT_EXCHANGE) ? 0 : 1;
  int existed = 0;
  const int entity = new_ent(m_pModel, text.c_str(), local, &existed, TRUE, -1);
  if (entity < 0) return;
  CListBox* entities = ListOf(IDC_ENTITIES);
  // An existing entity already has a row, so that row is looked up; adding it again would list the
  // entity twice.
  const int at = existed ? FindListData(entities, entity)
                         : AddListString(entities, EntityName(entity), entity);
  if (at < 0) return;
  ListOf(IDC_ATTRIBUTES)->ResetContent();
  entities->SetCurSel(at);
  Enable(IDC_ENT_EDIT, true);
  // The slot must be set before FillAttributes, which lists the attributes of m_nEntity.
  m_nEntity = entity;
  m_nEntityPos = at;
  FillAttributes();
  SelectEditText(IDC_ENT_EDIT);
  UpdateEntityControls();
}

// Adds to the current entity and does nothing without a valid one. As with entities, an attribute
// that already exists is selected instead of listed again.
void CEntAttEditorDlg::OnAttributeAdd() {
  if (!EntityValid()) return;
  int local = IsDlgButtonChecked(IDC_ATT_EXCHANGE) ? 0 : 1;
  // The entity decides over the box: in a local entity the attribute is created local, and the box
  // is unchecked to show it.
  if (EntityLocal()) {
    local = 1;
    CheckDlgButton(IDC_ATT_EXCHANGE, 0);
  }
  const std::string text = GetDlgItemText(IDC_ATT_EDIT);
  if (text.empty()) {
    AfxMessageBox(LoadMsgStr(kStrMissingAttributeName), kWarning);
    return;
  }
  int existed = 0;
  const int attribute = new_ea(m_pModel, text.c_str(), m_nEntity, local, &existed, TRUE);
  if (attribute < 0) return;
  CListBox* attributes = ListOf(IDC_ATTRIBUTES);
  // new_ea gets the text as typed, while the row drops one leading dot: ".Id" is listed as "Id".
  const std::string shown = !text.empty() && text[0] == '.' ? text.substr(1) : text;
  const int at =
      existed ? FindListData(attributes, attribute) : AddListString(attributes, shown, attribute);
  if (at < 0) return;
  m_nAttribute = attribute;
  m_nAttributePos = at;
  attributes->SetCurSel(at);
  UpdateAttributeControls();
  SelectEditText(IDC_ATT_EDIT);
}

// Does two things in turn: renames the entity if the text differs from its row, then sets its
// exchange flags from the box. An unchanged name therefore still lets the user switch the entity
// between local and exchanged.
void CEntAttEditorDlg::OnEntityUpdate() {
  CListBox* entities = ListOf(IDC_ENTITIES);
  const std::string text = GetDlgItemText(IDC_ENT_EDIT);
  if (text.empty()) {
    // The warning about an empty name appears only while the selection is still on the current
    // entity; otherwise the click is ignored.
    if (entities->GetCurSel() == m_nEntityPos)
      AfxMessageBox(LoadMsgStr(kStrMissingEntityName), kWarning);
    return;
  }
  if (!EntityValid() || EntityImported()) return;
  sEnt& e = m_pModel->ents[m_nEntity];
  std::string listed;
  entities->GetText(m_nEntityPos, listed);
  if (text != listed) {
    // Compares with every used slot but the entity's own, and runs before anything is changed, so
    // a refused name leaves model and list as they were.
    for (int i = 0; i < m_pModel->entslots; ++i) {
      if (i == m_nEntity || !SlotInUse(m_pModel->ents[i])) continue;
      if (EntityName(i) == text) {
        AfxMessageBox(LoadMsgStr(kStrEntityNameAlreadyUse), kWarning);
        return;
      }
    }
    Replace(&e.name, text);
    dirty_mod(m_pModel);
    // The row is replaced by deleting it and adding a new one, which may land elsewhere. Whether
    // it was selected has to be noted before the delete, and the new row is then selected in its
    // place.
    const int selected = entities->GetCurSel();
    const bool onEntity = selected == m_nEntityPos;
    entities->DeleteString(static_cast<UINT>(m_nEntityPos));
    const int at = AddListString(entities, EntityName(m_nEntity), m_nEntity);
    if (at < 0) return;
    m_nEntityPos = at;
    entities->SetCurSel(onEntity ? at : selected);
  }
  // The two flags are always written as opposites here: an unchecked box gives xvonly 1 and
  // generated 0, a checked one 0 and 1.
  if (!IsDlgButtonChecked(IDC_ENT_EXCHANGE)) {
    e.xvonly = 1;
    e.generated = 0;
    Enable(IDC_ATT_EXCHANGE, false);
    CheckDlgButton(IDC_ATT_EXCHANGE, 0);
  } else {
    e.xvonly = 0;
    e.generated = 1;
    Enable(IDC_ATT_EXCHANGE, true);
    CheckDlgButton(IDC_ATT_EXCHANGE, 1);
  }
  dirty_mod(m_pModel);
  UpdateEntityControls();
}

// Writes the typed qualifier and name to the current attribute together with its exchange flags.
// Unlike the entity update it always rewrites the row, even for unchanged text.
void CEntAttEditorDlg::OnAttributeUpdate() {
  CListBox* attributes = ListOf(IDC_ATTRIBUTES);
  const std::string text = GetDlgItemText(IDC_ATT_EDIT);
  if (text.empty()) {
    if (attributes->GetCurSel() == m_nAttributePos)
      AfxMessageBox(LoadMsgStr(kStrMissingAttributeName), kWarning);
    return;
  }
  if (!EntityValid() || !AttributeValid() || AttributeImported()) return;
  int local = IsDlgButtonChecked(IDC_ATT_EXCHANGE) ? 0 : 1;
  if (EntityLocal()) local = 1;
  std::string qualifier, name;
  SplitAttributeText(text, &qualifier, &name);
  for (int i = 0; i < m_pModel->attslots; ++i) {
    const sEA& other = m_pModel->atts[i];
    // Names need to be unique only within one entity, and the qualifier counts: "A.Id" and "B.Id"
    // can stand side by side, while a second "A.Id" is refused. A null field compares as an empty
    // text.
    if (i == m_nAttribute || !SlotInUse(other) || other.ent != m_nEntity) continue;
    const std::string q = other.parentname ? other.parentname : "";
    const std::string n = other.name ? other.name : "";
    if (q == qualifier && n == name) {
      AfxMessageBox(LoadMsgStr(kStrAttributeNameAlreadyUse), kWarning);
      return;
    }
  }
  sEA& a = m_pModel->atts[m_nAttribute];
  if (qualifier.empty() || qualifier[0] == '.')
    a.parentname = static_cast<char*>(farzfree(a.parentname));
  else
    Replace(&a.parentname, qualifier);
  Replace(&a.name, name);
  dirty_mod(m_pModel);
  const int selected = attributes->GetCurSel();
  const bool onAttribute = selected == m_nAttributePos;
  attributes->DeleteString(static_cast<UINT>(m_nAttributePos));
  // The row is built from the stored fields and not from the typed text, so it shows the name as
  // it was split: ".Id" becomes "Id".
  const int at = AddListString(attributes, AttributeText(a.parentname, a.name), m_nAttribute);
  if (at >= 0) {
    m_nAttributePos = at;
    attributes->SetCurSel(onAttribute ? at : selected);
  }
  a.xvonly = local ? 1 : 0;
  a.generated = local ? 0 : 1;
  UpdateAttributeControls();
}

void CEntAttEditorDlg::OnEntityDelete() {
  if (!EntityValid()) return;
  // The name is read before del_ent, while the slot still holds the entity.
  const std::string name = EntityName(m_nEntity);
  if (AfxMessageBox(LoadMsgStr1(kStrDoYouReallyWantDeleteEntity, name.c_str()), kQuestion) != IDYES)
    return;
  del_ent(m_pModel, m_nEntity);
  ListOf(IDC_ATTRIBUTES)->ResetContent();
  CListBox* entities = ListOf(IDC_ENTITIES);
  // The selected row is removed, or the remembered one if the list has no selection.
  const int at = entities->GetCurSel() >= 0 ? entities->GetCurSel() : m_nEntityPos;
  if (at >= 0) entities->DeleteString(static_cast<UINT>(at));
  // With the slot at -1 the update below takes its branch for no entity, which also clears the row
  // position.
  m_nEntity = -1;
  m_nAttribute = -1;
  UpdateEntityControls();
}

void CEntAttEditorDlg::OnAttributeDelete() {
  if (!AttributeValid()) return;
  const sEA& a = m_pModel->atts[m_nAttribute];
  // This is a copy, so the question does not depend on the slot's own strings.
  const std::string text = AttributeText(a.parentname, a.name);
  if (AfxMessageBox(LoadMsgStr1(kStrDoYouReallyWantDeleteAttribute, text.c_str()), kQuestion) !=
      IDYES)
    return;
  del_ea(m_pModel, m_nAttribute);
  CListBox* attributes = ListOf(IDC_ATTRIBUTES);
  const int at = attributes->GetCurSel() >= 0 ? attributes->GetCurSel() : m_nAttributePos;
  if (at >= 0) attributes->DeleteString(static_cast<UINT>(at));
  m_nAttribute = -1;
  UpdateAttributeControls();
}

void CEntAttEditorDlg::OnEntityDefinition() { EditDefinition(true); }
void CEntAttEditorDlg::OnAttributeDefinition() { EditDefinition(false); }

// Serves both kinds of entry through a pointer to the slot's defn field, so the code that writes
// the text back is shared. Imported entries open read-only under a different label.
void CEntAttEditorDlg::EditDefinition(bool entity) {
  if (entity ? !EntityValid() : !AttributeValid()) return;
  const bool imported = entity ? EntityImported() : AttributeImported();
  char** defn = entity ? &m_pModel->ents[m_nEntity].defn : &m_pModel->atts[m_nAttribute].defn;
  CListBox* list = ListOf(entity ? IDC_ENTITIES : IDC_ATTRIBUTES);
  std::string listed;
  list->GetText(entity ? m_nEntityPos : m_nAttributePos, listed);
  const std::string title =
      LoadMsgStr(entity ? kStrEntityDefinitionEditor : kStrAttributeDefinitionEditor);
  const std::string label =
      LoadMsgStr1(imported ? kStrDefinitionReadOnly : kStrDefinition, listed.c_str());
  CEntAttDefinitionDlg editor(this, *defn ? *defn : "", label, title, imported ? TRUE : FALSE);
  // The help id is global, so the caller's value is put back as soon as the nested dialog closes;
  // otherwise help here would go on showing the text editor's topic.
  const pm::platform::HelpId saved = g_helpid;
  g_helpid = kHelpTextFieldEditor;
  const INT_PTR result = editor.DoModal();
  g_helpid = saved;
  // The result is dropped for an imported entry even if the editor ends with IDOK, so its
  // definition cannot be changed this way.
  if (result != IDOK || imported) return;
  // The field takes over the buffer that the editor returns, and the next edit releases it with
  // farzfree.
  farzfree(*defn);
  *defn = editor.GetEditFieldText();
  dirty_mod(m_pModel);
}

// Closing takes the Cancel path but undoes nothing: the buttons have already written their changes
// to the model.
void CEntAttEditorDlg::OnCloseButton() { OnCancel(); }

const pm::platform::ui::MessageMap* CEntAttEditorDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  using D = CEntAttEditorDlg;
  // Built once on the first call and shared by all instances. The base's map is linked in, so
  // messages not listed here can still reach the base's handlers.
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_ENTITIES, LBN_SELCHANGE, &D::OnEntitySelect),
       OnControlEntry(IDC_ENTITIES, LBN_DBLCLK, &D::OnEntityDoubleClick),
       OnControlEntry(IDC_ATTRIBUTES, LBN_SELCHANGE, &D::OnAttributeSelect),
       OnControlEntry(IDC_ATTRIBUTES, LBN_DBLCLK, &D::OnAttributeDoubleClick),
       OnControlEntry(IDC_ENT_EDIT, EN_CHANGE, &D::OnEntityEditChange),
       OnControlEntry(IDC_ATT_EDIT, EN_CHANGE, &D::OnAttributeEditChange),
       OnControlEntry(IDC_ENT_EDIT, EN_SETFOCUS, &D::OnEntityEditFocus),
       OnControlEntry(IDC_ATT_EDIT, EN_SETFOCUS, &D::OnAttributeEditFocus),
       OnCommandEntry(IDC_ENT_ADD, &D::OnEntityAdd),
       OnCommandEntry(IDC_ENT_UPDATE, &D::OnEntityUpdate),
       OnCommandEntry(IDC_ENT_DELETE, &D::OnEntityDelete),
       OnCommandEntry(IDC_ENT_DEFINITION, &D::OnEntityDefinition),
       OnCommandEntry(IDC_ATT_ADD, &D::OnAttributeAdd),
       OnCommandEntry(IDC_ATT_UPDATE, &D::OnAttributeUpdate),
       OnCommandEntry(IDC_ATT_DELETE, &D::OnAttributeDelete),
       OnCommandEntry(IDC_ATT_DEFINITION, &D::OnAttributeDefinition),
       OnCommandEntry(IDC_CLOSE, &D::OnCloseButton)}};
  return &map;
}

namespace pm::proppages {

// Returns only after the dialog has closed, and by then the model's entities and attributes may
// have changed, so a caller showing them should read them again.
void EntityAttributeEditing::entAttEditor(CWnd* parent, sModel* model) {
  CEntAttEditorDlg dialog(parent, model);
  dialog.DoModal();
}

}  // namespace pm::proppages
