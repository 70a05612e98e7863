#pragma once
// CMergeDlg: before a model that was taken from the repository and saved to
// a local file is written back, asks whether its changes are applied to the
// repository's model and against which snapshot they are merged. The
// application base's GetQNPunitMergeInfo fills it from a repository map,
// runs it and acts on the answer.
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/picture_controls.h"
#include "repository/repodialogs/qn_dialog.h"

class REPODIALOGS_API CMergeDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20894, kBmpPicture = 20897;
  static constexpr int kPicture = 30102, kFileText = 30103, kModelText = 30104, kQuestion = 30105,
                       kSnapshots = 30116;

  explicit CMergeDlg(CWnd* parent) : CQNDialog(kTemplate, parent, 3) {}
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(IDCANCEL); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnSnapshotSelect();
  void OnYes() { EndDialog(IDYES); }
  void OnNo() { EndDialog(IDNO); }

  // The file name shown: the path after its last backslash, else whole.
  static std::string FileNameOf(const std::string& path);

  std::string m_strFilePath;
  std::string m_strLibraryName;
  std::string m_strModelName;
  std::vector<std::string> m_snapshotNames;
  std::vector<DWORD> m_snapshotIds;
  std::string m_strSnapshotName;
  DWORD m_nSelectedSnapshot = 0;
  std::string m_strModelClass;
  CPicture m_picture;
};
