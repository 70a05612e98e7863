#pragma once
// The snapshot dialogs: save a named version of a model for a later merge.
// The dialog proposes a unique name from the user's name and today's date,
// numbered past the bracketed names of the existing snapshots, and asks the
// repository layer to store the version.
//
// - CSnapshotDlg: a repository object; its SaveVersion stores nothing
//   (the layer's object snapshot answers 0).
// - CQNPunitSnapshotDlg: a persistence unit; stores a version of it.
#include <string>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repodialogs/qn_dialog.h"

class CQNPersistenceUnit;

namespace pm::repodialogs {
// The number of the next snapshot from the names of the existing ones
// (column "ObjectName"): 0 without bracketed names; else at least 2 and one
// past the highest number after a "[".
REPODIALOGS_API int NextSnapshotNumber(HRTM snapshots);
}  // namespace pm::repodialogs

class REPODIALOGS_API CSnapshotDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20413;
  static constexpr int kPrompt = 30111, kName = 30112;
  static constexpr std::size_t kNameLimit = 128;
  // The description of every version saved here.
  static constexpr UINT kIdsDescription = 20830;

  explicit CSnapshotDlg(CWnd* parent) : CQNDialog(kTemplate, parent, 3) {}
  ~CSnapshotDlg() override = default;

  virtual int SaveVersion();
  virtual std::string GetObjectName();
  // The existing snapshots (a table the dialog deletes), 0 for none.
  virtual HRTM GetExistingSnapshots() { return 0; }

  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnSnapshotNameChange();
  void OnOk();
  void IsOk();

  // The description text the versions get.
  static std::string Description();

  std::string m_strVersionName;
  DWORD m_nVersionId = 0;
  DWORD m_hRepository = 0;
  DWORD m_hLibrary = 0;
  DWORD m_hObject = 0;
};

class REPODIALOGS_API CQNPunitSnapshotDlg : public CSnapshotDlg {
 public:
  CQNPunitSnapshotDlg(CWnd* parent, CQNPersistenceUnit* unit);
  int SaveVersion() override;
  std::string GetObjectName() override;

  CQNPersistenceUnit* m_pUnit = nullptr;
};
