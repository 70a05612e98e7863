#pragma once
// The two small option dialogs of the shell: the start-up dialog of File
// New (template 201), which asks for a new model's name and kind or for a
// model to open, and the split options (template 462), which ask how part
// of a model is split off into a new model.
#include <string>

#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sModel;

// Control ids of template 201.
inline constexpr int IDC_STARTUP_CREATE = 20101;
inline constexpr int IDC_STARTUP_NAME_LABEL = 20102;
inline constexpr int IDC_STARTUP_NAME = 20103;
inline constexpr int IDC_STARTUP_IDEF0 = 20104;
inline constexpr int IDC_STARTUP_IDEF3 = 20105;
inline constexpr int IDC_STARTUP_DFD = 20106;
inline constexpr int IDC_STARTUP_OPEN = 20107;
inline constexpr int IDC_STARTUP_OPEN_STORED = 20108;
inline constexpr int IDC_STARTUP_SHOW = 20109;

// Control ids of template 462.
inline constexpr int IDC_SPLIT_NAME_LABEL = 46200;
inline constexpr int IDC_SPLIT_MERGE_OPTION = 46201;
inline constexpr int IDC_SPLIT_NAME = 46202;
inline constexpr int IDC_SPLIT_COPY_DICTIONARIES = 41110;

class CStartupDialog : public CXVBaseDialog {
 public:
  explicit CStartupDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // Read after DoModal: the result code (0 IDEF0, 1 DFD, 2 IDEF3, 3 open a
  // file, 4 open from the repository, -1 no valid choice) and the name.
  int m_nResult = 0;
  std::string m_strName;
  int m_nAction = 0;  // 0 create, 1 open, 2 open from the repository
  int m_nKind = 0;    // 0 IDEF0, 1 IDEF3, 2 DFD
  int m_bShowStartup = 1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnActionClicked();
  void StoreShowStartup();
};

class CSplitOptions : public CXVBaseDialog {
 public:
  // When no name is asked for, the given name (if any) is shown in the
  // disabled edit; when one is asked for, the edit starts empty.
  CSplitOptions(const char* name, BOOL askName, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The name text, or null when it is empty; valid while the dialog lives.
  const char* GetNewName() const { return m_strName.empty() ? nullptr : m_strName.c_str(); }

  std::string m_strName;
  BOOL m_bAskName;

 private:
  void OnMergeOptionClicked();
};
