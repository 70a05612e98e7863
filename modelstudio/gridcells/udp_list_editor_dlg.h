#pragma once
// The UDP list-value editor: a modal dialog (template 202) whose editable
// list holds the members of a list UDP as the dictionary grid keeps them in
// a sorted value list. It checks and normalises each text with the list's
// current sorter, refuses duplicates (ignoring case) and the deletion of
// the last member, asks before deleting a member objects use, and on OK
// marks the value list's items changed (2), deleted (3) or adds new ones
// (1). Result 999: the list changed; 0: it did not.
#include <string>
#include <vector>

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "platform/qt/qt_listbox_editor.h"

class CEditCtrlDataList;

// The template both list editors run on, and its controls.
inline constexpr UINT IDD_UDP_LIST_EDITOR = 202;
inline constexpr int IDC_LIST_EDITOR = 20200;
inline constexpr int IDC_KEYWORD_EXPORT = 13000;
inline constexpr int IDC_KEYWORD_IMPORT = 13004;
// The style both editors give their list.
inline constexpr DWORD kListEditorStyle = 0x31E;
// The modal result of a changed list.
inline constexpr int kListChanged = 999;

// What both list editors share: the buttons' tool tips 20531 to 20534 with
// texts 11151 to 11154 (only when the style has LBE_BUTTONS and
// LBE_TOOLTIPS) set up after the kit's initialisation, the item data as a
// signed number, and the refusal of a delete request outside the list or
// on the trailing row (unless the style has LBE_DELETENEWROW).
class XVListEditorBase : public SECListBoxEditor {
 public:
  BOOL Initialize(CWnd* parent, UINT listBoxId, DWORD style) override;
  void SetupToolTips() override;
  int ItemId(int index) const;

 protected:
  // FALSE after the message when the request is refused, else the kit's answer.
  BOOL CheckDeleteRequest(int index, pm::uiresources::StringId refusal);
};

class UDPListBoxEditor : public XVListEditorBase {
 public:
  UDPListBoxEditor(CEditCtrlDataList* list, int udf, int firstNewId = -1);

  void OnItemEdited(int index, const std::string& oldText, const std::string& newText) override;
  void OnItemAdded(int index, const std::string& text) override;
  BOOL OnItemDeleting(int index, const std::string& text) override;
  BOOL OnDeleteRequest(int index) override;

  // Identifiers of the members deleted while the dialog is open.
  std::vector<int> m_deletedIds;
  CEditCtrlDataList* m_pList;
  int m_nUdf;
  // The identifier the next new member gets; counts down.
  int m_nNextId;
};

class CUDPListEditorDlg : public CXVBaseDialog {
 public:
  // kind: 1 text, 2 character, 3 integer, 4 real number, 5 date, 6 command.
  CUDPListEditorDlg(CWnd* parent, CEditCtrlDataList* list, int kind, int udf, std::string title);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  UDPListBoxEditor& Editor() { return m_editor; }

 private:
  void FillList();

  UDPListBoxEditor m_editor;
  CEditCtrlDataList* m_pList;
  int m_nKind;
  std::string m_strTitle;
  // Identifiers below this one belong to members made in this dialog.
  int m_nFirstNewId = -2;
};
