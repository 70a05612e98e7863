#pragma once
// The template editor "Yembra" (129, menu 184): the model's categories and
// objects in "Available Sections:", the ">" button, the "Report Layout:"
// list, a toolbar, and the modeless Properties sheet.
#include <memory>

#include "platform/core/help_id.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_dialog_toolbar.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_treectrl.h"
#include "reports/rptdesigner/ui/editor/properties_sheet.h"
#include "reports/rptdesigner/ui/editor/selection_list.h"

class QMenuBar;

namespace pm::rptdesigner::ui {
inline constexpr UINT IDD_JXR_EDITOR = 129;
inline constexpr UINT IDR_EDITOR_MENU = 184;
inline constexpr UINT IDR_EDITOR_TOOLBAR = 194;
inline constexpr int IDC_ADD_SECTION_BUTTON = 1038;
inline constexpr int IDC_SECTIONS_TREE = 1069;
inline constexpr UINT ID_FILE_NEW_TEMPLATE = 32793;
inline constexpr UINT ID_FILE_OPEN_TEMPLATE = 32790;
inline constexpr UINT ID_FILE_SAVE_TEMPLATE = 32791;
inline constexpr UINT ID_FILE_SAVE_TEMPLATE_AS = 32794;
inline constexpr UINT ID_FILE_RUN_TEMPLATE = 32795;
inline constexpr UINT ID_FILE_EXIT = 32796;
inline constexpr UINT ID_EDIT_PROPERTIES = 32797;
inline constexpr UINT ID_EDIT_DELETE = 32798;
inline constexpr UINT ID_EDIT_PREFERENCES = 32818;
inline constexpr UINT ID_HELP_TOPICS = 32926;
inline constexpr UINT ID_HELP_ABOUT = 32815;
inline constexpr UINT ID_ADD_SECTION = 32817;
inline constexpr UINT IDS_YEMBRA = 32800;
inline constexpr UINT IDS_UNTITLED = 32852;
inline constexpr UINT IDS_OPEN = 32853;
inline constexpr UINT IDS_SAVE_AS = 32854;
inline constexpr UINT IDS_DOCUMENT_STRUCTURE = 32799;
inline constexpr UINT IDS_OBJECT_TYPE = 1069;
inline constexpr pm::platform::HelpId kEditorHelpContext{0x20081};
inline constexpr const char* kTemplateModified =
    "The report template has been modified! Do you want to save it?";
inline constexpr const char* kErrorLoadingReports = "Error loading reports!";
}  // namespace pm::rptdesigner::ui

class CJXRMainDlg : public CDialog {
 public:
  CJXRMainDlg(CWnd* owner, BOOL openFile);
  ~CJXRMainDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Enter and Escape end the editor as Exit does, after the save question.
  void OnOK() override;
  void OnCancel() override;

  // The commands.
  void OnNew();
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnRun();
  void OnProperties();
  void OnDelete();
  void OnPreferences();
  void OnHelpTopics();
  void OnAbout();
  void OnExit();
  void AddSection(bool clearSelection);
  // The save question; false when the user cancelled.
  bool AskToSave();

  BOOL IsOpenFile() const { return m_bOpenFile; }
  CTreeCtrl& SectionsTree() { return m_tree; }
  CJXRSelectionList& LayoutList() { return m_list; }
  CJXRPropertiesSheet* PropertiesSheet() const { return m_pSheet.get(); }
  CDialogToolBar& ToolBar() { return m_toolbar; }
  QMenuBar* MenuBar() const { return m_pMenuBar; }
  // The tooltip of a tool: a window of the dialog, or a toolbar button's id.
  CString ToolTipText(CWnd* window, UINT id) const;
  // The tree's context menu at a client point of the tree.
  void OnTreeContextMenu(POINT client);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnClose() override;

 private:
  void SetTitle(const CString& tail);
  void FillSections();
  void StartNewTemplate();
  BOOL LoadTemplate();
  void MakeMenuAndToolBar();

  CButton m_add;
  CTreeCtrl m_tree;
  BOOL m_bOpenFile = FALSE;
  CJXRSelectionList m_list;
  std::unique_ptr<CJXRPropertiesSheet> m_pSheet;
  CDialogToolBar m_toolbar;
  CMenu m_menu;
  QMenuBar* m_pMenuBar = nullptr;
  class EnterKey;
  std::unique_ptr<EnterKey> m_keys;
};
