// The merge dialog and the merge question of the application base.
#include "repository/repodialogs/merge_dialog.h"

#include <algorithm>
#include <cctype>

#include "platform/core/format_message.h"
#include "platform/core/resources.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repodialogs/repository_map.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

constexpr UINT kIdsCreatedFrom = 20711, kIdsUsingSnapshot = 20712, kIdsNoSnapshot = 20713,
               kIdsNone = 30150;

}  // namespace

// A path such as C:\A\B.MDL gives B.MDL. A forward slash does not count as a separator, and a path
// that ends in a backslash gives an empty name.
std::string CMergeDlg::FileNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the string members, the two snapshot vectors and m_nSelectedSnapshot, so the caller has to
// set them before DoModal.
BOOL CMergeDlg::OnInitDialog() {
  CQNDialog::OnInitDialog();
  pm::platform::ScopedResourceHandle resources(pm::repodialogs::RepoDialogsModule());
  m_picture.m_bitmap.LoadBitmap(kBmpPicture, pm::repodialogs::RepoDialogsModule());
  m_picture.SubclassDlgItem(kPicture, this);
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->m_fontNormal != nullptr) {
    for (int id : {kFileText, kQuestion})
      if (CWnd* w = GetDlgItem(id)) w->SetFont(app->m_fontNormal);
  }
  using pm::platform::FormatPrintf;
  SetDlgItemText(kFileText, FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsCreatedFrom).c_str(),
                                         FileNameOf(m_strFilePath).c_str(), m_strModelClass.c_str())
                                .c_str());
  SetDlgItemText(
      kModelText,
      FormatPrintf("%s%s%s", m_strLibraryName.c_str(), "..", m_strModelName.c_str()).c_str());
  // The two texts take their arguments in different orders: the snapshot text starts with the
  // snapshot name and the class, the other one starts with the library and ends with the class and
  // the full path. A changed text must keep its own order of placeholders.
  const std::string question =
      !m_strSnapshotName.empty()
          ? FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsUsingSnapshot).c_str(),
                         m_strSnapshotName.c_str(), m_strModelClass.c_str(),
                         m_strLibraryName.c_str(), "..", m_strModelName.c_str())
          : FormatPrintf(pm::repodialogs::RepoDialogsText(kIdsNoSnapshot).c_str(),
                         m_strLibraryName.c_str(), "..", m_strModelName.c_str(),
                         m_strModelClass.c_str(), m_strFilePath.c_str());
  SetDlgItemText(kQuestion, question.c_str());
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSnapshots))) {
    combo->ResetContent();
    // The line for no snapshot carries the id 0. The ids travel as item data, so a choice does not
    // depend on the position at which a name was inserted.
    combo->SetItemData(combo->AddString(pm::repodialogs::RepoDialogsText(kIdsNone).c_str()), 0);
    for (std::size_t i = 0; i < m_snapshotNames.size(); ++i) {
      const int line = combo->AddString(m_snapshotNames[i].c_str());
      combo->SetItemData(line, i < m_snapshotIds.size() ? m_snapshotIds[i] : 0);
    }
    int chosen = 0;
    for (int line = 0; line < combo->GetCount(); ++line) {
      if (static_cast<DWORD>(combo->GetItemData(line)) == m_nSelectedSnapshot) {
        chosen = line;
        break;
      }
    }
    combo->SetCurSel(chosen);
  }
  return TRUE;
}

void CMergeDlg::OnSnapshotSelect() {
  // Cleared first, so a missing combo box or an empty selection reads as 0, no snapshot.
  // GetQNPunitMergeInfo reads the member after the dialog has closed.
  m_nSelectedSnapshot = 0;
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSnapshots));
  if (combo != nullptr && combo->GetCurSel() >= 0)
    m_nSelectedSnapshot = static_cast<DWORD>(combo->GetItemData(combo->GetCurSel()));
}

const pm::platform::ui::MessageMap* CMergeDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  using D = CMergeDlg;
  static const pm::platform::ui::MessageMap map{
      CQNDialog::GetMessageMap(),
      {
          OnControlEntry(kSnapshots, CBN_SELCHANGE, &D::OnSnapshotSelect),
          OnControlEntry(IDYES, BN_CLICKED, &D::OnYes),
          OnControlEntry(IDNO, BN_CLICKED, &D::OnNo),
      }};
  return &map;
}

TVRRC CQNBaseApp::GetQNPunitMergeInfo(CWnd* parent, const char* filePath, DWORD unitId,
                                      DWORD snapshotId, CQNFactoryContext* unit,
                                      CQNFactoryContext* snapshot, CQNFactoryContext* library) {
  // The result is kTvrCancelled for a zero unit, a missing repository or map and for Cancel. It is
  // kTvrNotApplicable for No, for a class that is not a persistence unit and for a unit whose
  // container is not a library. The three contexts may be null and are filled only after the
  // question was accepted.
  if (unitId == 0) return kTvrCancelled;
  const DWORD repository = GetCurrentRepository();
  CRepositoryMap map;
  map.SetQuery("Repository Map To Punit Versions");
  if (repository == 0 || map.Attach(repository) == 0) return kTvrCancelled;
  const HRTMROW unitRow = map.Find(static_cast<LONG>(unitId));
  if (unitRow == 0 ||
      QNIsPersistenceUnit(repository, static_cast<SHORT>(map.ClassId(unitRow))) == 0)
    return kTvrNotApplicable;
  const std::string unitName = map.Name(unitRow) != nullptr ? map.Name(unitRow) : "";
  const std::string unitClass = map.Class(unitRow) != nullptr ? map.Class(unitRow) : "";
  const HRTMROW libraryRow = map.Find(map.Container(unitRow));
  if (libraryRow == 0 || map.Class(libraryRow) == nullptr ||
      std::string(map.Class(libraryRow)) != "Library")
    return kTvrNotApplicable;
  const std::string libraryName = map.Name(libraryRow) != nullptr ? map.Name(libraryRow) : "";
  std::string snapshotName;
  if (snapshotId != 0) {
    const HRTMROW row = map.Find(static_cast<LONG>(snapshotId));
    const HRTMROW parentRow = row != 0 ? map.Up(row) : 0;
    // A snapshot gets its name only when its parent row is this unit. Otherwise the name stays
    // empty and the dialog asks the question without a snapshot.
    if (parentRow != 0 && static_cast<DWORD>(map.Id(parentRow)) == unitId &&
        map.Name(row) != nullptr)
      snapshotName = map.Name(row);
  }
  CMergeDlg dialog(parent);
  std::string path = filePath != nullptr ? filePath : "";
  std::transform(path.begin(), path.end(), path.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  dialog.m_strFilePath = path;
  dialog.m_strLibraryName = libraryName;
  dialog.m_strModelName = unitName;
  // The unit's snapshots: its child rows of its own class.
  std::vector<HRTMROW> snapshotRows;
  for (HRTMROW child = map.Down(unitRow); child != 0; child = map.Over(child)) {
    if (map.Class(child) == nullptr || unitClass != map.Class(child)) continue;
    // The rows, names and ids grow together, so one index means the same snapshot in all three;
    // the loop after the dialog relies on it.
    snapshotRows.push_back(child);
    dialog.m_snapshotNames.emplace_back(map.Name(child) != nullptr ? map.Name(child) : "");
    dialog.m_snapshotIds.push_back(static_cast<DWORD>(map.Id(child)));
  }
  dialog.m_strSnapshotName = snapshotName;
  dialog.m_nSelectedSnapshot = snapshotId;
  dialog.m_strModelClass = unitClass;
  const INT_PTR result = dialog.DoModal();
  if (result == IDCANCEL) return kTvrCancelled;
  if (result == IDNO) return kTvrNotApplicable;
  if (unit != nullptr) map.InitializeFactoryContext(unit, unitRow);
  if (library != nullptr) map.InitializeFactoryContext(library, libraryRow);
  for (std::size_t i = 0; i < snapshotRows.size(); ++i) {
    // The user may have picked another snapshot than snapshotId, so the row is looked up by the
    // dialog's id. With 0 the snapshot context is left untouched.
    if (dialog.m_snapshotIds[i] == dialog.m_nSelectedSnapshot && dialog.m_nSelectedSnapshot != 0) {
      if (snapshot != nullptr) map.InitializeFactoryContext(snapshot, snapshotRows[i]);
      break;
    }
  }
  return kTvrOk;
}
