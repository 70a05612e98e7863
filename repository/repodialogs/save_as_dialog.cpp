// The save-as dialog: library and name choice, the overwrite question and
// the checks that keep a model in use from being overwritten.
#include "repository/repodialogs/save_as_dialog.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "repository/repodialogs/connect_flow.h"
#include "repository/repodialogs/library_manager.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uiresources/string_ids.h"

namespace {

constexpr UINT kIdsInvalidName = 30201;
constexpr UINT kIdsOverwrite = 30155;
constexpr UINT kIdsOverwriteDropsVersions = 30158;
// Shown by both refusals in OnOk: a live session on the server and a model open in the host
// program.
constexpr UINT kIdsInUse = 20736;

// Only the last dot counts, and case is ignored: "Plan.XML" matches, "plan.xml.bak" does not. The
// cast to unsigned char is needed because tolower is undefined for negative char values.
bool EndsWithExtension(const std::string& text) {
  const std::size_t dot = text.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = text.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".tv1" || ext == ".tvt" || ext == ".xml";
}

// The versions the server keeps of a stored model (none when it cannot be
// asked): an overwrite deletes them with the model.
int KeptVersions(DWORD model) {
  // Versions are the rows whose Master Id is the model but whose own Object Id differs. With rows
  // 40, 41 and 42 all under master 40, model 40 has two kept versions, since its own row is not
  // counted. Rows with either cell null are passed over.
  if (model == 0) return 0;
  HRTM table = 0;
  const TVRRC rc = CQNObject::ServerExecuteQuery("Repository Map To PUnits and Versions", nullptr,
                                                 &table, 200, 0, CQNObject::GetCurrentRepository(),
                                                 nullptr, nullptr, nullptr, 0);
  int count = 0;
  if (rc == 0 && table != 0) {
    const int id = rtm_col_index(table, "Object Id"), master = rtm_col_index(table, "Master Id");
    if (id >= 0 && master >= 0)
      for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row))
        if (!rtm_is_null(master, row) && !rtm_is_null(id, row) &&
            rtm_row_val(master, row).AsLong() == static_cast<LONG>(model) &&
            rtm_row_val(id, row).AsLong() != static_cast<LONG>(model))
          ++count;
  }
  // Deleted outside the success branch, so a table that came back with an error code is released
  // too.
  if (table != 0) rtm_delete(table);
  return count;
}

}  // namespace

namespace pm::repodialogs {

// The length cut comes first, then extensions are stripped one after another, then the part up to
// the last slash goes: "Lib/Orders.xml.tv1" becomes "Lib/Orders" and then "Orders". A slash at the
// very start is kept with its text, and a name ending in a slash, such as "Lib/", yields an empty
// proposal. Null is treated as empty.
std::string ProposedSaveName(const char* name) {
  std::string text = name != nullptr ? name : "";
  if (text.size() > CQNSaveAsDlg::kNameLimit) text.resize(CQNSaveAsDlg::kNameLimit);
  // A dot at the very start does not count as an extension: ".xml" stays whole.
  while (EndsWithExtension(text)) {
    const std::size_t dot = text.rfind('.');
    if (dot == 0 || dot == std::string::npos) break;
    text.resize(dot);
  }
  const std::size_t slash = text.rfind('/');
  if (slash != std::string::npos && slash > 0) text = text.substr(slash + 1);
  return text;
}

// Counts the live sessions only. The answer is also 0 for a zero handle or id and when the layer
// gives no table. The table belongs to this function, so it is deleted after the last row has been
// looked at.
DWORD ObjectLockSessions(DWORD repository, DWORD objectId) {
  if (repository == 0 || objectId == 0) return 0;
  // The layer takes the object id in place of the parameter list.
  const HRTM table = QNQueryExecute(
      repository, "Object Get Active Sessions",
      reinterpret_cast<CArray<CString>*>(static_cast<std::uintptr_t>(objectId)), nullptr, 5);
  if (table == 0) return 0;
  // A session whose connection is gone (a program that crashed, a server
  // restart) holds nobody's work: its lock does not count as access, and the overwrite
  // deletes the object, which drops it.
  DWORD live = 0;
  for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, static_cast<int>(r));
    if (row != 0 && SessionOfRowLives(table, row)) ++live;
  }
  rtm_delete(table);
  return live;
}

}  // namespace pm::repodialogs

CQNSaveAsDlg::CQNSaveAsDlg(CWnd* parent, bool saveAsTemplate)
    : CQNDialog(kTemplate, parent, 3), m_bSaveAsTemplate(saveAsTemplate), m_strQuery(kUnitsQuery) {}

BOOL CQNSaveAsDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  // The query name must be set before Attach, which reads the tree with it.
  m_map.SetQuery(m_strQuery.c_str());
  m_map.Attach(m_hRepository);
  if (m_bOfferTemplate == 0) {
    if (CWnd* box = GetDlgItem(kTemplateBox)) box->ShowWindow(SW_HIDE);
  }
  CheckDlgButton(kTemplateBox, m_bSaveAsTemplate ? 1 : 0);

  m_DiagramCombo.SubclassDlgItem(kDiagrams, this);
  m_DiagramCombo.SetMap(&m_map);
  m_DiagramCombo.SetSize();
  m_DiagramCombo.SetGray(TRUE);

  // Read before OnLibrarySelect runs below, because that call overwrites the object id in the
  // library context.
  const LONG library = m_pLibraryContext != nullptr
                           ? static_cast<LONG>(QNFactoryContextGetObjectId(m_pLibraryContext))
                           : 0;
  m_LibraryList.Init(this, &m_map, library);
  m_LibraryList.SetCurSel(0);
  // Called directly to fill the diagram list and the library context for the initial selection.
  // The proposed name is set after it, so that it replaces the name of any line selected there.
  OnLibrarySelect();

  const char* proposed =
      m_pModelContext != nullptr ? QNFactoryContextGetName(m_pModelContext) : nullptr;
  if (proposed != nullptr && proposed[0] != '\0') {
    const std::string name = pm::repodialogs::ProposedSaveName(proposed);
    m_DiagramCombo.SetWindowText(name.c_str());
    // The member is set together with the field because IsOk and OnOk read the member, not the
    // field.
    m_strModelName = pm::platform::Trim(name, pm::platform::kBlanks);
  }
  IsOk();
  return TRUE;
}

// Called after every change of name or library. Typed names are stored trimmed, so a name of
// blanks alone leaves the button disabled.
void CQNSaveAsDlg::IsOk() {
  if (CWnd* ok = GetDlgItem(IDOK))
    ok->EnableWindow(!m_strModelName.empty() && m_LibraryList.GetLibraryId() != 0);
}

void CQNSaveAsDlg::OnLibrarySelect() {
  const DWORD saved = m_pModelContext != nullptr ? QNFactoryContextGetObjectId(m_pModelContext) : 0;
  const LONG library = m_LibraryList.GetLibraryId();
  // The context follows the selection at once, not only on OK, and receives 0 when no library is
  // chosen.
  if (m_pLibraryContext != nullptr)
    QNFactoryContextSetObjectId(m_pLibraryContext, static_cast<DWORD>(library));
  // Emptying the list keeps the typed name.
  const std::string typed = m_DiagramCombo.GetWindowText();
  m_DiagramCombo.ResetContent();
  m_DiagramCombo.SetWindowText(typed.c_str());
  IsOk();
  if (library == 0) return;
  m_DiagramCombo.Load(library);
  m_DiagramCombo.SetWindowText(typed.c_str());
  // An id of 0 must not be searched for, since the map also reads 0 from rows whose id cell is
  // null. When the saved model is in this library its line is selected and its name replaces the
  // typed one.
  if (saved != 0) {
    for (int line = 0; line < m_DiagramCombo.DLMGetCount(); ++line) {
      if (static_cast<DWORD>(m_map.Id(m_DiagramCombo.RowOf(line))) == saved) {
        m_DiagramCombo.DLMSetCurSel(line);
        OnDiagramSelect();
        break;
      }
    }
  }
  IsOk();
}

void CQNSaveAsDlg::OnDiagramSelect() {
  const int line = m_DiagramCombo.DLMGetCurSel();
  const HRTMROW row = line >= 0 ? m_DiagramCombo.RowOf(line) : 0;
  // Row 0 must not reach the map here: its accessors would take it for the current row and give an
  // unrelated name. Without a selected line the name becomes empty.
  const char* name = row != 0 ? m_map.Name(row) : nullptr;
  m_strModelName = name != nullptr ? name : "";
  IsOk();
}

void CQNSaveAsDlg::OnDiagramEditChange() {
  std::string text = m_DiagramCombo.GetWindowText();
  // Cut before trimming, so leading blanks use up part of the limit. Only the stored name is
  // shortened; the field keeps its text.
  if (text.size() > kNameLimit) text.resize(kNameLimit);
  m_strModelName = pm::platform::Trim(text, pm::platform::kBlanks);
  IsOk();
}

void CQNSaveAsDlg::OnLibraryManage() {
  CQNLibraryMgrDlg manager(this);
  if (manager.DoModal() != IDOK) return;
  // Attach drops the old table, so row handles taken from it are no longer valid. The library list
  // is reloaded first and then, through OnLibrarySelect, the diagram list.
  m_map.Attach(m_hRepository);
  m_LibraryList.Load(manager.m_nNewLibrary);
  OnLibrarySelect();
  if (CWnd* field = GetDlgItem(kDiagrams)) field->SetFocus();
}

// Checks run from cheap to costly: characters, overwrite question, server sessions, host program.
// Each refusal returns with the dialog still open, and both contexts receive their final values
// only after all have passed.
void CQNSaveAsDlg::OnOk() {
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  // Trimmed again because OnDiagramSelect stores the name from the list as it stands.
  const std::string name = pm::platform::Trim(m_strModelName, pm::platform::kBlanks);
  if (name.find_first_of(kForbiddenNameCharacters) != std::string::npos) {
    AfxMessageBox(
        pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsInvalidName).c_str(),
                                   kForbiddenNameCharacters)
            .c_str(),
        MB_OK);
    return;
  }
  const std::string library = m_LibraryList.GetLibraryName();
  bool overwrite = false;
  const LONG libraryId = m_LibraryList.GetLibraryId();
  // Find makes its result current, so the position is kept here and restored after the lookup.
  // Level -1 searches the library's whole subtree and ignores case: "orders" finds "Orders".
  const HRTMROW current = m_map.CurrentPos();
  const HRTMROW row = libraryId != 0 ? m_map.Find(name.c_str(), libraryId, -1) : 0;
  m_map.Goto(current);
  if (m_DiagramCombo.FindDiagramName(-1, name.c_str()) >= 0) {
    std::string question =
        pm::repodialogs::LibraryText(kIdsOverwrite, name.c_str(), library.c_str());
    // The model's kept versions go with it: the question says so.
    if (const int versions = row != 0 ? KeptVersions(static_cast<DWORD>(m_map.Id(row))) : 0;
        versions > 0)
      question += pm::repodialogs::LibraryText(kIdsOverwriteDropsVersions,
                                               std::to_string(versions).c_str());
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    overwrite = true;
  }
  if (libraryId == 0) return;
  if (row != 0) {
    // The map was read when the library was chosen: whether another session
    // has taken the model since is asked of the server now.
    const DWORD object = static_cast<DWORD>(m_map.Id(row));
    if (pm::repodialogs::ObjectLockSessions(m_hRepository, object) != 0) {
      AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsInUse).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    // The cast gives null when the application object does not implement CAppCallBack, and this
    // check is then skipped. The host is asked by master id, whereas the session query above takes
    // the row's own id.
    auto* host = dynamic_cast<CAppCallBack*>(QNGetBaseApp());
    if (host != nullptr && host->IsModelOpen(m_map.MasterId(row), 1)) {
      AfxMessageBox(pm::repodialogs::RepoDialogsText(kIdsInUse).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
      return;
    }
  }
  // The id is passed on only when the user confirmed and the map has the row: confirming over a
  // model with id 57 gives 57, a new name gives 0.
  const DWORD result = overwrite && row != 0 ? static_cast<DWORD>(m_map.Id(row)) : 0;
  m_bSaveAsTemplate = IsDlgButtonChecked(kTemplateBox) != 0;
  if (m_pLibraryContext != nullptr) {
    QNFactoryContextSetName(m_pLibraryContext, library.c_str());
    QNFactoryContextSetClass(m_pLibraryContext, 0);
    QNFactoryContextSetObjectId(m_pLibraryContext, static_cast<DWORD>(libraryId));
    QNFactoryContextSetSubObjectId(m_pLibraryContext, 0);
    // This Find moves the current row as well, hence the Goto before the class is read by explicit
    // row. The class set to 0 above is replaced by that of the library's row.
    const HRTMROW own = m_map.Find(libraryId);
    m_map.Goto(current);
    QNFactoryContextSetClass(m_pLibraryContext, static_cast<SHORT>(m_map.ClassId(own)));
  }
  if (m_pModelContext != nullptr) {
    QNFactoryContextSetName(m_pModelContext, name.c_str());
    QNFactoryContextSetClass(m_pModelContext, 0);
    QNFactoryContextSetObjectId(m_pModelContext, result);
    QNFactoryContextSetSubObjectId(m_pModelContext, 0);
  }
  EndDialog(IDOK);
}

// Built once, on the first call, and chained to the base dialog's map. Typing and selecting in the
// diagram field have separate handlers, because typed text is cut and trimmed while a selected
// name comes from the map.
const pm::platform::ui::MessageMap* CQNSaveAsDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CQNSaveAsDlg;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kLibraries, LBN_SELCHANGE, &D::OnLibrarySelect),
          OnControlEntry(kDiagrams, CBN_EDITCHANGE, &D::OnDiagramEditChange),
          OnControlEntry(kDiagrams, CBN_SELCHANGE, &D::OnDiagramSelect),
          OnControlEntry(IDOK, BN_CLICKED, &D::OnOk),
          OnControlEntry(kLibraryManage, BN_CLICKED, &D::OnLibraryManage),
      }};
  return &map;
}
