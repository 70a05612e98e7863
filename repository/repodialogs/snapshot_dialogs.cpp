// The snapshot dialogs: the proposed name, the name field and the save.
#include "repository/repodialogs/snapshot_dialogs.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"
#include "uiresources/string_ids.h"

namespace {

// Takes two strings in this order, the user's name and then the date; a translated text must keep
// both placeholders.
constexpr UINT kIdsPlain = 30151;
// Takes the number as an int first, then the same two strings, so its placeholders cannot be
// shared with the plain text.
constexpr UINT kIdsNumbered = 30152;
constexpr UINT kIdsPrompt = 20829;

}  // namespace

namespace pm::repodialogs {

// Only names that begin with "[" take part. With "[3] a", "[7] b" and "c" the number goes 2, 4, 8;
// "c" is skipped and 8 is the answer.
int NextSnapshotNumber(HRTM snapshots) {
  if (snapshots == 0) return 0;
  const int column = rtm_col_index(snapshots, "ObjectName");
  if (column < 0) return 0;
  int number = 0;
  const DWORD rows = rtm_get_nrows(snapshots);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(snapshots, static_cast<int>(i));
    if (row == 0 || rtm_is_null(column, row)) continue;
    const char* name = rtm_row_val(column, row).AsText();
    if (name == nullptr || name[0] != '[') continue;
    // A bracketed name without a usable number, such as "[x", still counts as a first snapshot, so
    // the next one is 2.
    if (number == 0) number = 2;
    // A number too large for an int does not count as a number of ours.
    const long value = std::strtol(name + 1, nullptr, 10);
    // The upper bound is tested before 1 is added, so the huge value strtol gives on overflow
    // never reaches the sum. 99998 still gives 99999; 99999 itself is ignored.
    if (value > 0 && value < 99999 && value + 1 > number) number = static_cast<int>(value) + 1;
  }
  return number;
}

}  // namespace pm::repodialogs

std::string CSnapshotDlg::Description() {
  return pm::repodialogs::RepoDialogsText(kIdsDescription);
}

int CSnapshotDlg::SaveVersion() {
  // The layer's object snapshot stores nothing and answers 0.
  m_nVersionId = QNDiagramSnapshot();
  // OnOk reads this answer: 0 closes the dialog with IDCANCEL.
  return m_nVersionId != 0 ? 1 : 0;
}

std::string CSnapshotDlg::GetObjectName() {
  const char* name = m_hObject != 0 ? QNObjectName(m_hObject) : nullptr;
  return name != nullptr ? name : "";
}

BOOL CSnapshotDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  const std::string object = GetObjectName();
  // Without a repository or a user the name stays empty, and the proposal is still built.
  const DWORD user = m_hRepository != 0 ? QNSessionUser(m_hRepository) : 0;
  const char* userName = user != 0 ? QNObjectName(user) : nullptr;
  const std::string who = userName != nullptr ? userName : "";
  const std::time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  std::string today;
  KWPrintTime(&today, nullptr, &local, 0);

  CWnd* edit = GetDlgItem(kName);
  CQNBaseApp* app = QNGetBaseApp();
  if (edit != nullptr && app != nullptr && app->m_fontNormal != nullptr)
    edit->SetFont(app->m_fontNormal);
  if (auto* e = dynamic_cast<CEdit*>(edit)) e->SetLimitText(kNameLimit);

  const HRTM existing = GetExistingSnapshots();
  const int number = pm::repodialogs::NextSnapshotNumber(existing);
  // The table is ours to delete, and only after the number has been read from it.
  if (existing != 0) rtm_delete(existing);
  const std::string proposed =
      number == 0
          ? pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsPlain).c_str(),
                                       who.c_str(), today.c_str())
          : pm::platform::FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsNumbered).c_str(),
                                       number, who.c_str(), today.c_str());
  SetDlgItemText(kName, proposed.c_str());
  // Called directly so that m_strVersionName and the OK button match the proposal without relying
  // on a change notice from the edit.
  OnSnapshotNameChange();
  SetDlgItemText(kPrompt, pm::platform::FormatPrintf(
                              pm::repodialogs::RepoDialogsText(kIdsPrompt).c_str(), object.c_str())
                              .c_str());
  return TRUE;
}

void CSnapshotDlg::OnSnapshotNameChange() {
  CWnd* edit = GetDlgItem(kName);
  m_strVersionName = edit != nullptr ? edit->GetWindowText() : std::string();
  // Cuts again what the edit's own limit should hold back, so a long proposal is also stored with
  // at most kNameLimit characters.
  if (m_strVersionName.size() > kNameLimit) m_strVersionName.resize(kNameLimit);
  IsOk();
}

void CSnapshotDlg::IsOk() {
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(!m_strVersionName.empty());
}

// SaveVersion is virtual, so a derived dialog changes what is stored and keeps this flow. A failed
// save looks to the caller like a cancel.
void CSnapshotDlg::OnOk() {
  pm::platform::BeginWaitCursor();
  const int saved = SaveVersion();
  pm::platform::EndWaitCursor();
  // The layer stores a unit's version without handing its id back, so the
  // answer of the save decides, not the id.
  EndDialog(saved != 0 ? IDOK : IDCANCEL);
}

const pm::platform::ui::MessageMap* CSnapshotDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CSnapshotDlg;
  // Built once, on the first call. The base map is named with its class, since a plain call would
  // come back here.
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kName, EN_CHANGE, &D::OnSnapshotNameChange),
          OnControlEntry(IDOK, BN_CLICKED, &D::OnOk),
      }};
  return &map;
}

// A null unit leaves both handles 0; SaveVersion then answers 0 and the object name is empty.
CQNPunitSnapshotDlg::CQNPunitSnapshotDlg(CWnd* parent, CQNPersistenceUnit* unit)
    : CSnapshotDlg(parent), m_pUnit(unit) {
  if (unit != nullptr) {
    m_hRepository = QNPersistenceUnitGetRepositoryHandle(unit);
    m_hLibrary = QNPersistenceUnitGetLibraryHandle(unit);
  }
}

int CQNPunitSnapshotDlg::SaveVersion() {
  if (m_pUnit == nullptr) return 0;
  DWORD id = 0;
  const std::string description = Description();
  const TVRRC rc =
      QNSavePersistenceUnitVersion(m_pUnit, m_strVersionName.c_str(), description.c_str(), &id);
  // The id is kept only on success and may be 0 even then; the return value follows rc alone.
  m_nVersionId = rc == 0 ? id : 0;
  return rc == 0 ? 1 : 0;
}

// Asks the unit for its object, because this class does not set m_hObject.
std::string CQNPunitSnapshotDlg::GetObjectName() {
  const DWORD object = m_pUnit != nullptr ? QNPersistenceUnitGetObjectHandle(m_pUnit) : 0;
  const char* name = object != 0 ? QNObjectName(object) : nullptr;
  return name != nullptr ? name : "";
}
