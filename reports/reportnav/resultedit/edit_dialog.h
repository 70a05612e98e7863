#pragma once
// The "Edit Field" dialog: a long text edited in a resizable dialog, modeless
// for a cell of the result grid or modal for other windows.
#include <string>

#include "platform/qt/qt_dialog.h"

namespace pm::reportnav::resultedit {

inline constexpr UINT IDD_EDIT_FIELD = 6088;
inline constexpr int IDC_EDIT_FIELD_TEXT = 1059;

class CEditDlg : public CDialog {
 public:
  // grid: the window that receives 0x2B11/0x2B12 with the cell editor's id
  // (null when the dialog serves another window).
  explicit CEditDlg(CWnd* grid = nullptr, UINT editorId = 0);
  void SetCaption(const char* text) { m_caption = text ? text : ""; }
  void SetText(const char* text);
  BOOL GetText(std::string& text);
  void SetHighlight(const char* text);
  void SetEditable(BOOL editable) { m_bEditable = editable; }
  BOOL Create(CWnd* parent);
  BOOL IsModified() const { return m_bModified; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  virtual bool IsModal() const { return false; }
  void PostNcDestroy() override;
  void SaveRect();

  CWnd* m_pGrid;
  UINT m_editorId;
  std::string m_caption, m_text, m_highlight;
  int m_widthMargin = 0, m_heightMargin = 0;
  BOOL m_bInitialised = FALSE, m_bModified = FALSE, m_bEditable = TRUE;

 private:
  void OnTextChange();
};

class CModalEditDlg : public CEditDlg {
 public:
  explicit CModalEditDlg(CWnd* parent) : CEditDlg(nullptr, 0), m_pParent(parent) {}
  INT_PTR DoModal() override;

 protected:
  bool IsModal() const override { return true; }
  void PostNcDestroy() override {}

 private:
  CWnd* m_pParent;
};

}  // namespace pm::reportnav::resultedit
