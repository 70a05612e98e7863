#pragma once
// The three small dialogs the callback entries open for the repository
// layer: the messages logged during one operation, the server trace-log
// archive file and its figures, and the note on switching timings.
#include <cstdint>
#include <string>

#include "platform/qt/qt_controls.h"
#include "repodialogs_export.h"
#include "repository/repocore/trace_archive.h"
#include "repository/repodialogs/qn_dialog.h"

class REPODIALOGS_API CEventLogDlg : public CQNDialog {
 public:
  CEventLogDlg(std::uint32_t firstSerial, std::uint32_t lastSerial, const char* operation,
               CWnd* parent, TVRRC rc);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSize(UINT type, int cx, int cy) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  std::uint32_t m_nFirstSerial = 0;
  std::uint32_t m_nLastSerial = 0;
  std::string m_strOperation;
  CEdit* m_pMessages = nullptr;
  CStatic* m_pHeadline = nullptr;
  int m_nLeftMargin = 0;
  int m_nTopMargin = 0;
  int m_nVerticalSpace = 0;
  int m_nButtonMargin = 0;
  TVRRC m_nReturnCode = 0;

 private:
  void Relayout();
};

class REPODIALOGS_API CLogDlg : public CQNDialog {
 public:
  explicit CLogDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  ARCHIVE_HEADER m_Header;
  std::string m_strArchiveFile;
  int m_bArchiveValid = 0;
  // Archiving is offered to a connected user who administers the
  // repository (set when the dialog opens).
  int m_bArchivePermitted = 0;
  short m_nLogThisSession = -1;
  short m_nLogAllSessions = -1;

  void OnArchiveNameEdited();
  void OnArchive();
  void OnPurge() {}
  void OnLogThisSession();
  void OnLogAllSessions();

 private:
  void RefreshFigures();
  void UpdateArchiveButton();
  bool MakeSureOfArchive();
};

class REPODIALOGS_API CTimingDlg : public CQNDialog {
 public:
  explicit CTimingDlg(CWnd* parent);
  BOOL OnInitDialog() override;
  void OnOK() override;

  std::string m_strNote;
  int m_bStarted = 0;
};
