#pragma once
// The questions around saving and closing a model:
//
// - CQNConfirmServerSaveDlg: goes on with a save into the repository or
//   abandons it; its box says whether the user reviews all changes before
//   they are written (the application base's review flag and the profile
//   value "ujm"/"confirm_changes").
// - CDispositionDlg: what happens to a model that is closed: saved to the
//   repository, saved as a file or closed without saving, and whether its
//   repository lock is kept. The host carries the choice out.
#include <string>

#include "platform/core/services.h"
#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repodialogs_export.h"
#include "repository/repodialogs/qn_dialog.h"

class REPODIALOGS_API CQNConfirmServerSaveDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20311;
  static constexpr int kReview = 30057;
  static constexpr const char* kSection = "ujm";
  static constexpr const char* kEntry = "confirm_changes";

  CQNConfirmServerSaveDlg(DWORD object, CWnd* parent)
      : CQNDialog(kTemplate, parent, 3), m_hObject(object) {}
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDCANCEL); }
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnOk();

  // The model being saved, or its library; kept, not used.
  DWORD m_hObject = 0;
};

// The disposition codes a closed model gets; the host interprets them.
enum QNDisposition : WORD {
  kDispositionNone = 0,                 // nothing to decide
  kDispositionSaveToRepository = 1,     // a model of the repository, saved back
  kDispositionSaveNewToRepository = 2,  // a model not from the repository
  kDispositionSaveToOwnFile = 3,        // saved to its own writable file
  kDispositionSaveAsFile = 4,           // saved as a file otherwise
  kDispositionDiscard = 6,              // closed without saving
};

class REPODIALOGS_API CDispositionDlg : public CQNDialog {
 public:
  static constexpr UINT kTemplate = 20308;
  static constexpr int kRepository = 30046, kFile = 30047, kDiscard = 30049, kKeepLock = 30061,
                       kStatus = 30031, kLibraryLabel = 30146, kLibraryName = 30147,
                       kModelName = 30148, kKindLabel = 30149;

  explicit CDispositionDlg(CWnd* parent) : CQNDialog(kTemplate, parent, 3) {}
  ~CDispositionDlg() override;
  CDispositionDlg(const CDispositionDlg&) = delete;
  CDispositionDlg& operator=(const CDispositionDlg&) = delete;

  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnOk();
  void OnKeepLock();
  void RefreshOptions();

  // Whether the host releases the model's locks itself once it has saved
  // the model (code 1 with the lock not kept): the dialog leaves them, so
  // that no other session takes the model between the close and the save.
  bool ReleaseLeftToHost() const {
    return m_bConfirmed == 1 && m_nKeepLock == 0 && m_hModel != 0 &&
           m_nDisposition == kDispositionSaveToRepository;
  }

  // Set by the caller before DoModal.
  DWORD m_hSession = 0;
  DWORD m_hContext = 0;
  DWORD m_hModel = 0;
  std::string m_strFileName;
  std::string m_strFileLabel;
  int m_bModified = 0;
  int m_bWritableFile = 0;
  // Set by a host that releases the model's locks itself as it closes the
  // model: the dialog then leaves them on every answer.
  bool m_bHostReleasesLocks = false;
  // Results.
  WORD m_nDisposition = kDispositionNone;
  DWORD m_nKeepLock = 0;
  int m_bConfirmed = 0;
  // The option codes of the three radios (0: not offered).
  WORD m_nRepositoryCode = 0, m_nFileCode = 0, m_nDiscardCode = 0;
  WORD m_nAccessMode = 0;
  WORD m_nEffectiveAccess = 0;
  DWORD m_nModelObjectId = 0;
  // 1 when the server refuses the user changes to the model (its profile):
  // saving to the repository is not offered, as for a read-only model.
  int m_bMayNotSave = 0;
  // 1 when the server refuses the user new models at the repository: for a
  // model not from the repository the file is proposed, not the repository.
  int m_bMayNotCreate = 0;
  // 1 when the server recorded this program's session ended (a session
  // manager ended it): nothing can be saved under it, so the repository is
  // not offered, as for a lost connection.
  int m_bSessionEnded = 0;
  // The status text shown in 30031.
  std::string m_strStatus;
};
