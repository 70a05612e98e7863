#pragma once
// The synchronizer's main dialog (template 102): connect or disconnect,
// the direction, the model to synchronize from and the model to update
// (each a library and a model of the repository, picked with the
// repository's model-selection dialog narrowed to one kind of model), and
// "&Sync Now!". The About box is template 100.
#include <string>

#include "platform/qt/qt_dialog.h"
#include "repository/repocore/factory_context.h"

#include "repository/repodialogs/open_dialogs.h"

// The model selection of one side: the repository's select dialog whose
// map keeps only the models of the kind the plug-in repository's client
// filter names (its "%ContainerClasses").
class CSyncSelectDlg : public CSelectDgmDlg {
 public:
  explicit CSyncSelectDlg(CWnd* parent = nullptr) : CSelectDgmDlg(parent) {}

 protected:
  void OnMapAttached() override;
};

class CSyncAboutDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 100;
  static constexpr int kBuild = 1021;
  CSyncAboutDlg() : CDialog(kTemplate) {}
  BOOL OnInitDialog() override;
};

class CRepoSyncDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 102;
  static constexpr int kUpdateProcess = 1000, kUpdateData = 1001, kFromText = 1006, kToText = 1007,
                       kBrowseFrom = 1004, kBrowseTo = 1005, kConnect = 1015, kAbout = 1017,
                       kFromLabel = 1018, kToLabel = 1019;

  explicit CRepoSyncDlg(CWnd* parent = nullptr);
  ~CRepoSyncDlg() override;
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The dialog's state from the connection and the direction buttons.
  void Refresh();
  // Both chosen libraries and models forgotten (a chosen model is gone).
  void ClearSelections();

  void OnConnect();
  void OnSyncNow();
  void OnDirectionProcess();
  void OnDirectionData();
  void OnBrowseFrom();
  void OnBrowseTo();
  void OnAbout();
  void OnHelpButton();

  // Run with the selection dialog before it runs (tests choose there).
  static void (*s_pfnBeforeSelect)(CSelectDgmDlg& dialog);

  int m_nMode = 0;
  std::string m_strFrom, m_strTo;
  CQNFactoryContext m_FromLibrary, m_FromModel, m_ToLibrary, m_ToModel;
  int m_bConnected = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Select(bool from);
  void SetLabel(int id, const std::string& text);
};
