#pragma once
// The SQL query editor: a top-level window with a tool bar and two panes
// (the SQL text above, the description below) in which a user writes a
// query, runs it, keeps it in a local ".sql" file or stores it as a named
// query of the repository in a folder ("Query Save").
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_splitter.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/shell/browser_toolbar.h"

namespace pm::reportnav {
class CBrowseNode;
class CReportDef;
namespace queryframe {
class CQueryFrame;
}
}  // namespace pm::reportnav

namespace pm::reportnav::frame {

inline constexpr UINT IDD_QUERY_SAVE = 2005;
inline constexpr int IDC_QUERY_SAVE_FOLDER = 1017;
inline constexpr int IDC_QUERY_SAVE_QUERY = 3125;
inline constexpr int IDC_QUERY_EDIT = 101;
inline constexpr UINT IDS_NEW_SQL_QUERY = 6214;
inline constexpr UINT IDS_SQL_FILE_FILTER = 6407;

// One pane: a multi-line edit filling it.
class CQueryEditView : public CWnd {
 public:
  BOOL Create(CWnd* parent);
  // Sets the text without its leading control characters; clears the
  // modified flag.
  void SetText(const std::string& text);
  // Empties the text as one step the pane's undo takes back; clears the
  // modified flag.
  void ClearKeepingUndo();
  std::string GetText() const;
  bool Modified() const { return m_modified; }
  CEdit& Edit() { return m_edit; }
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CEdit m_edit;
  bool m_modified = false;
  bool m_setting = false;
};

class CQueryEditFrame : public CFrameWnd {
 public:
  explicit CQueryEditFrame(queryframe::CQueryFrame* owner);
  ~CQueryEditFrame() override;
  BOOL Open();
  // Edits the plain report of the node's base definition.
  void LoadReport(CBrowseNode* node);
  void Refresh();
  // A new query in the open editor: as the New button, with the old texts
  // left in the panes' undo.
  void StartNewQuery();
  // The number becomes a command id here, once; the rest takes the id.
  BOOL OnCmdMsg(UINT number, int code, CCmdUI* ui) override;
  bool IsCommandEnabled(CommandId id);
  void RunCommand(CommandId id);
  void OnDestroy() override;

  CQueryEditView& SqlPane() { return m_sql; }
  CQueryEditView& DescriptionPane() { return m_description; }
  CBrowserToolBar& ToolBar() { return m_toolbar; }
  CBrowseNode* Node() const { return m_node; }
  void ForgetNode(CBrowseNode* node) {
    if (m_node == node) m_node = nullptr;
  }
  const std::string& Title() const { return m_title; }
  const std::string& LocalPath() const { return m_path; }
  // Loads / saves the local file of the path (the file dialogs give it).
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path);
  void Execute();
  // Runs "Query Save"; true when it stored the query.
  bool SaveToRepository();

 protected:
  QWidget* CreateClient() override;

 private:
  void WritePlacement();
  void LayoutPanes();

  CBrowseNode* m_node = nullptr;
  std::string m_title;
  std::string m_text;
  std::string m_descriptionText;
  queryframe::CQueryFrame* m_owner;
  CQueryEditView m_sql;
  CQueryEditView m_description;
  int m_sqlHeight = 0;
  int m_descriptionHeight = 0;
  CSplitterWnd m_splitter;
  CBrowserToolBar m_toolbar;
  RECT m_rect{};
  bool m_maximized = false;
  bool m_minimized = false;
  std::string m_path;
};

// The stored queries of the "Query Save" dialog.
class CQueryCombo : public CComboBox {};

class CQuerySaveAsDlg : public CDialog {
 public:
  CQuerySaveAsDlg(CWnd* parent, CBrowseNode* node, std::string sql, std::string description);
  ~CQuerySaveAsDlg() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The node saved (made for a new query), after OK.
  CBrowseNode* Node() const { return m_node; }

 private:
  void FillFolders();
  void UpdateOk(int control);

  CBrowseNode* m_node;
  CBrowseNode* m_previousFolder = nullptr;
  std::string m_sql;
  std::string m_description;
  std::unique_ptr<CQueryCombo> m_queries;
  std::vector<CBrowseNode*> m_folders;
  std::vector<CReportDef*> m_definitions;
  bool m_queryTyped = false;
};

// The editor of the browser, or null.
CQueryEditFrame* QueryEditor();
// Opens the editor (or brings it up) and loads the node's report when it
// is another one; node null opens it as it is.
CQueryEditFrame* OpenQueryEditor(queryframe::CQueryFrame* frame, CBrowseNode* node);
// Closes the editor (the browser closes).
void CloseQueryEditor();
// The folder tree's Edit Query and its forgetting of a node go to the editor.
void InstallQueryEditor();

}  // namespace pm::reportnav::frame
