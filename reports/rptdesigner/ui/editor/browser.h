#pragma once
// The template browser "Report Templates" (157): the templates of the
// reports folder, their definition and output type; New, Edit, Remove,
// Run and Browse. Also its horizontally scrollable list and the about box.
#include "platform/core/collections.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"

namespace pm::rptdesigner::ui {
inline constexpr UINT IDD_JXR_BROWSER = 157;
inline constexpr UINT IDD_JXR_ABOUT = 197;
inline constexpr int IDC_BROWSER_RUN = 1024;
inline constexpr int IDC_BROWSER_NEW = 1027;
inline constexpr int IDC_BROWSER_EDIT = 1028;
inline constexpr int IDC_BROWSER_REMOVE = 1029;
inline constexpr int IDC_BROWSER_LIST = 1030;
inline constexpr int IDC_BROWSER_BROWSE = 1035;
inline constexpr int IDC_BROWSER_DEFINITION = 1036;
inline constexpr int IDC_BROWSER_FOLDER = 1073;
inline constexpr int IDC_ABOUT_TEXT = 1075;
inline constexpr int IDC_BROWSER_OUTPUT_TYPE = 1081;
inline constexpr UINT IDS_NO_REPORT_FOLDER = 32802;
inline constexpr UINT IDS_OUTPUT_RTF = 32806;
inline constexpr UINT IDS_OUTPUT_TEXT = 32807;
inline constexpr UINT IDS_OUTPUT_HTML = 32808;
inline constexpr UINT IDS_ABOUT_TEXT = 32809;
inline constexpr UINT IDS_OUTPUT_NONE = 32812;
inline constexpr const char* kConfirmRemove =
    "Are you sure you want to delete the selected report template?";
}  // namespace pm::rptdesigner::ui

// A list box whose horizontal extent follows its widest line.
class CScrollableListBox : public CListBox {
 public:
  int GetHorizontalExtent() const { return m_nExtent; }
  void SetHorizontalExtent(int extent) { m_nExtent = extent; }
  // The width a line needs: text width plus the average character width.
  int LineWidth(const CString& text) const;

 protected:
  virtual void OnAddString(LRESULT result, LPCSTR text);
  virtual void OnDeleteString(LRESULT result);
  virtual void OnResetContent();
  int m_nExtent = 0;
};

// Routes LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING and LB_RESETCONTENT
// through the handlers.
class CJXRScrollableListBox : public CScrollableListBox {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CJXRBrowser : public CDialog {
 public:
  CJXRBrowser();
  ~CJXRBrowser() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  void FillList();
  void OnSelChange();
  void OnNew();
  void OnEdit();
  void OnRun();
  void OnRemove();
  void OnBrowse();

  CJXRScrollableListBox& List() { return m_list; }
  CComboBox& OutputType() { return m_type; }
  CEdit& Definition() { return m_definition; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void ShowFolder();
  void EnableTemplateButtons(BOOL enable);
  void SelectOutputType(int type);
  CString SelectedFile() const;
  // Fills the list from one search pattern; false when the first search
  // failed as for a folder that cannot be read.
  bool AddMatches(const CString& extension);

  CComboBox m_type;
  CEdit m_definition;
  CJXRScrollableListBox m_list;
};

class CJXRAbout : public CDialog {
 public:
  CJXRAbout();
  ~CJXRAbout() override;
  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CEdit m_text;
  HFONT m_font = nullptr;
};

// The cleanup after every editor session and run: the open template and
// the layout manager are cleared.
void CleanUpDesignerSession();
