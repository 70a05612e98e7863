/*
 * Property pages that move texts between an object and its dialog edits. LoadObject asks the
 * wrapper by dynamic_cast for the interface a page needs and fills the page's string members;
 * DoDataExchange carries those strings to and from the edits; StoreObject writes them back and
 * returns FALSE when the object refuses. StoreObject reads the members and not the edits, so the
 * exchange has to run before it. Zoom buttons are bound to their edits in the constructors,
 * attached to the dialog in OnInitDialog, and lead to a change notice when their editor reports
 * success.
 */
#include "modelstudio/proppages/text_pages.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/page_controls.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::proppages::ShowItems;

// --- Definition ---

CXVDefinitionTextPropPage::CXVDefinitionTextPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_definitionEdit);
  RegisterControl(&m_noteEdit);
  m_definitionZoom.SetTarget(IDC_DEFINITION_ZOOM, &m_definitionEdit, nullptr, nullptr);
  // The second field starts out worded as a note; LoadObject sets this target again with the word
  // for scope when the object is a model.
  const std::string note = LoadMsgStr(kStrNote);
  const std::string prompt = LoadMsgStr1(kStrSColon, note.c_str());
  const std::string title = LoadMsgStr1(kStrEditor, note.c_str());
  m_noteZoom.SetTarget(IDC_NOTE_ZOOM, &m_noteEdit, prompt.c_str(), title.c_str());
}

// Attaches buttons and edits to the template's controls before the base class initialises the
// page. The caret is requested after the base has run, and FALSE tells the dialog manager not to
// put the focus on its own default control.
BOOL CXVDefinitionTextPropPage::OnInitDialog() {
  m_definitionZoom.AutoLoad(IDC_DEFINITION_ZOOM, this);
  m_noteZoom.AutoLoad(IDC_NOTE_ZOOM, this);
  m_definitionEdit.SubclassDlgItem(IDC_DEFINITION, this);
  m_noteEdit.SubclassDlgItem(IDC_NOTE, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  CXVBasePropertyPage::OnInitDialog();
  // A page without a sheet counts as not started on the note, so its caret goes to the definition.
  const bool onNote = GetSheet() != nullptr && GetSheet()->GetStartPage() == IDD_NOTE;
  PostSetFocus(onNote ? IDC_NOTE : IDC_DEFINITION);
  return FALSE;
}

void CXVDefinitionTextPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_DEFINITION, m_strDefinition);
  DDX_Text(dx, IDC_NOTE, m_strNote);
}

// The casts for the two fields are independent, so an object may supply either text, both or
// neither. The second field ends in one of three states: the note, the model's scope under changed
// wording, or hidden controls. Since labels and controls are changed here, the dialog window has
// to exist by then.
void CXVDefinitionTextPropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* definition = dynamic_cast<XVBaseDefinitionProp*>(wrapper)) {
    definition->GetDefinition(m_strDefinition);
  }
  if (auto* note = dynamic_cast<XVBaseNoteProp*>(wrapper)) {
    note->GetNote(m_strNote);
  } else if (auto* model = dynamic_cast<XVModel*>(wrapper)) {
    // The scope shares m_strNote with the note. StoreObject tests the types in the same order, so
    // the text goes back to the property it came from.
    model->GetScope(m_strNote);
    const std::string word = LoadMsgStr(kStrScope);
    const std::string prompt = LoadMsgStr1(kStrSColon, word.c_str());
    const std::string title = LoadMsgStr1(kStrEditor, word.c_str());
    SetDlgItemText(IDC_NOTE_LABEL, prompt.c_str());
    m_noteZoom.SetTarget(IDC_NOTE_ZOOM, &m_noteEdit, prompt.c_str(), title.c_str());
  } else {
    ShowItems(*this, {IDC_NOTE_LABEL, IDC_NOTE, IDC_NOTE_ZOOM}, false);
  }
}

// The definition goes first and its answer gates the second text: if it is refused, or the object
// has no definition interface, the note or scope is not written and the result is FALSE. For an
// object with neither note nor scope the definition's answer stands.
BOOL CXVDefinitionTextPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  if (auto* definition = dynamic_cast<XVBaseDefinitionProp*>(wrapper)) {
    result = definition->SetDefinition(m_strDefinition);
  }
  if (result) {
    if (auto* note = dynamic_cast<XVBaseNoteProp*>(wrapper)) {
      result = note->SetNote(m_strNote);
    } else if (auto* model = dynamic_cast<XVModel*>(wrapper)) {
      result = model->SetScope(m_strNote.c_str());
    }
  }
  return result;
}

void CXVDefinitionTextPropPage::OnDefinitionZoom() {
  if (m_definitionZoom.OpenTextEditor()) OnDataChanged();
}

void CXVDefinitionTextPropPage::OnNoteZoom() {
  if (m_noteZoom.OpenTextEditor()) OnDataChanged();
}

const pm::platform::ui::MessageMap* CXVDefinitionTextPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built on the first call and kept from then on, so the returned pointer stays valid. The base
  // class map is passed in to keep its entries reachable from this page.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_DEFINITION_ZOOM, &CXVDefinitionTextPropPage::OnDefinitionZoom),
       OnCommandEntry(IDC_NOTE_ZOOM, &CXVDefinitionTextPropPage::OnNoteZoom)}};
  return &map;
}

// --- Source ---

CXVSourcePropPage::CXVSourcePropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_sourceEdit);
  m_zoom.SetTarget(IDC_ZOOM, &m_sourceEdit, nullptr, nullptr);
}

BOOL CXVSourcePropPage::OnInitDialog() {
  m_zoom.AutoLoad(IDC_ZOOM, this);
  m_sourceEdit.SubclassDlgItem(IDC_SOURCE, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVSourcePropPage::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_SOURCE, m_strSource); }

void CXVSourcePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* source = dynamic_cast<XVBaseSourceProp*>(wrapper)) source->GetSource(m_strSource);
}

BOOL CXVSourcePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* source = dynamic_cast<XVBaseSourceProp*>(wrapper);
  // A missing interface is answered like a refusal, whereas LoadObject passes over it and leaves
  // m_strSource as it was.
  return source != nullptr ? source->SetSource(m_strSource) : FALSE;
}

void CXVSourcePropPage::OnZoom() {
  if (m_zoom.OpenTextEditor()) OnDataChanged();
}

const pm::platform::ui::MessageMap* CXVSourcePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_ZOOM, &CXVSourcePropPage::OnZoom)}};
  return &map;
}

// --- Diagram name ---

CXVDiagramNamePropPage::CXVDiagramNamePropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_nameEdit);
  RegisterControl(&m_authorEdit);
}

BOOL CXVDiagramNamePropPage::OnInitDialog() {
  // On this page the name is itself an edit to be exchanged, so IDC_NAME is subclassed here
  // instead of being handed to SetNameControl as on the other pages.
  m_nameEdit.SubclassDlgItem(IDC_NAME, this);
  m_authorEdit.SubclassDlgItem(IDC_AUTHOR, this);
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVDiagramNamePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME, m_strName);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
}

namespace {
// The author interface when the object has an author at all.
XVBaseAuthorProp* AuthorOf(XVBaseWrapper* wrapper) {
  // A missing interface and an author that is not editable both give null. Loading and storing
  // both ask here, so an author field that was hidden is not written either, as long as the
  // object's answer stays the same.
  auto* author = dynamic_cast<XVBaseAuthorProp*>(wrapper);
  return author != nullptr && author->IsAuthorEditable() ? author : nullptr;
}
}  // namespace

void CXVDiagramNamePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    names->GetName(m_strName);
    // A name that cannot be edited is still shown, with its label and edit disabled; an author in
    // the same position is hidden instead.
    if (!names->IsNameEditable()) {
      pm::proppages::EnableItems(*this, {IDC_NAME_LABEL, IDC_NAME}, false);
    }
  }
  if (XVBaseAuthorProp* author = AuthorOf(wrapper)) {
    author->GetAuthor(m_strAuthor);
  } else {
    ShowItems(*this, {IDC_AUTHOR_LABEL, IDC_AUTHOR}, false);
  }
}

BOOL CXVDiagramNamePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    // A fixed name counts as stored, so the author still gets its turn: with a fixed name and an
    // editable author the result is what SetAuthor answers. Without a name interface the result is
    // FALSE and the author is not written.
    result = names->IsNameEditable() ? names->SetName(m_strName) : TRUE;
  }
  if (result) {
    if (XVBaseAuthorProp* author = AuthorOf(wrapper)) result = author->SetAuthor(m_strAuthor);
  }
  return result;
}

// --- Diagram text ---

CXVDiagramTextPropPage::CXVDiagramTextPropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {
  RegisterControl(&m_textEdit);
  m_zoom.SetTarget(IDC_ZOOM, &m_textEdit, nullptr, nullptr);
}

BOOL CXVDiagramTextPropPage::OnInitDialog() {
  m_zoom.AutoLoad(IDC_ZOOM, this);
  m_textEdit.SubclassDlgItem(IDC_TEXT, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVDiagramTextPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_TEXT, m_strText);
}

void CXVDiagramTextPropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* text = dynamic_cast<XVBaseDiagramTextProp*>(wrapper)) text->GetDiagramText(m_strText);
}

BOOL CXVDiagramTextPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* text = dynamic_cast<XVBaseDiagramTextProp*>(wrapper);
  return text != nullptr ? text->SetDiagramText(m_strText) : FALSE;
}

void CXVDiagramTextPropPage::OnZoom() {
  if (m_zoom.OpenTextEditor()) OnDataChanged();
}

const pm::platform::ui::MessageMap* CXVDiagramTextPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_ZOOM, &CXVDiagramTextPropPage::OnZoom)}};
  return &map;
}

// --- Unit of work ---

namespace {
// One index ties together this table, kUowWords, m_edits, m_zoom and m_strTexts. A change of order
// has to be made in all the tables and in the literal indexes of LoadObject and StoreObject.
constexpr int kUowEdits[CXVUOWPropPage::kTexts] = {
    CXVUOWPropPage::IDC_OBJECTS, CXVUOWPropPage::IDC_FACTS, CXVUOWPropPage::IDC_DESCRIPTION,
    CXVUOWPropPage::IDC_CONSTRAINTS};
// "Objects", "Facts", "Description", "Constraints".
constexpr pm::uiresources::StringId kUowWords[CXVUOWPropPage::kTexts] = {
    kStrObjects, kStrFacts, kStrDescription, kStrConstraints};
}  // namespace

CXVUOWPropPage::CXVUOWPropPage() : CXVBasePropertyPage(0, IDD) {
  for (int i = 0; i < kTexts; ++i) {
    RegisterControl(&m_edits[i]);
    const std::string word = LoadMsgStr(kUowWords[i]);
    const std::string prompt = LoadMsgStr1(kStrSColon, word.c_str());
    const std::string title = LoadMsgStr1(kStrEditor, word.c_str());
    // The button's id is computed from its edit's, for example 50802 + 1 = 50803 for the facts.
    m_zoom[i].SetTarget(kUowEdits[i] + 1, &m_edits[i], prompt.c_str(), title.c_str());
  }
}

BOOL CXVUOWPropPage::OnInitDialog() {
  for (int i = 0; i < kTexts; ++i) {
    m_zoom[i].AutoLoad(kUowEdits[i] + 1, this);
    m_edits[i].SubclassDlgItem(kUowEdits[i], this);
  }
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVUOWPropPage::DoDataExchange(CDataExchange* dx) {
  for (int i = 0; i < kTexts; ++i) DDX_Text(dx, kUowEdits[i], m_strTexts[i]);
}

void CXVUOWPropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* uow = dynamic_cast<XVBaseUOWProp*>(wrapper);
  // Without the interface the four texts stay as they were, and StoreObject will answer FALSE.
  if (uow == nullptr) return;
  uow->GetObjects(m_strTexts[0]);
  uow->GetFacts(m_strTexts[1]);
  uow->GetDescription(m_strTexts[2]);
  uow->GetConstraints(m_strTexts[3]);
}

BOOL CXVUOWPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* uow = dynamic_cast<XVBaseUOWProp*>(wrapper);
  if (uow == nullptr) return FALSE;
  // Every text is written, and a refusal of any of them keeps the sheet
  // open, not only one of the objects.
  const BOOL objects = uow->SetObjects(m_strTexts[0]);
  const BOOL facts = uow->SetFacts(m_strTexts[1]);
  const BOOL description = uow->SetDescription(m_strTexts[2]);
  const BOOL constraints = uow->SetConstraints(m_strTexts[3]);
  // The answers were collected in variables first because chaining the setter calls with && would
  // skip the later ones after a refusal.
  return objects && facts && description && constraints ? TRUE : FALSE;
}

void CXVUOWPropPage::OnZoom(UINT id) {
  for (int i = 0; i < kTexts; ++i) {
    // The id is compared before the editor is opened, so no more than one of the four opens: 50805
    // matches only i = 2, as 50804 + 1.
    if (static_cast<UINT>(kUowEdits[i] + 1) == id && m_zoom[i].OpenTextEditor()) OnDataChanged();
  }
}

const pm::platform::ui::MessageMap* CXVUOWPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The range runs from 50801 to 50807 and so also spans the edit ids 50802, 50804 and 50806;
  // OnZoom matches none of these to a button.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_OBJECTS + 1, IDC_CONSTRAINTS + 1, &CXVUOWPropPage::OnZoom)}};
  return &map;
}
