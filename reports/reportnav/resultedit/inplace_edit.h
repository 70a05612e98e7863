#pragma once
// The in-place editors laid over a result cell: an edit box and a choice
// list. They report to their owner window by posting 0x2B11-0x2B15 with
// their control id.
#include <QObject>

#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/resultedit/core/editor_rules.h"

namespace pm::reportnav::resultedit {

class CInplaceBox {
 public:
  virtual ~CInplaceBox() = default;
  virtual bool GetText(std::string& text) = 0;
  virtual CWnd* GetWindow() = 0;
  virtual CEdit* GetEditBox() { return nullptr; }
  WORD Kind() const { return m_kind; }

 protected:
  void Post(UINT message, WPARAM id);
  CWnd* m_pOwner = nullptr;
  UINT m_nId = 0;
  HFONT m_font = nullptr;
  BOOL m_bCreated = FALSE;
  WORD m_kind = 0;
};

class CInplaceEditBox : public CEdit, public CInplaceBox {
 public:
  CInplaceEditBox() { m_kind = 1; }
  ~CInplaceEditBox() override;
  void SetMinWidth(int width) { m_minWidth = width; }
  BOOL Create(CWnd* owner, UINT id, const RECT& rect, HFONT font, WORD style, const char* text);
  using CEdit::GetText;
  bool GetText(std::string& text) override;
  CWnd* GetWindow() override { return this; }
  CEdit* GetEditBox() override { return this; }
  void AdjustWidth();
  int CurrentWidth() const { return m_currentWidth; }
  // A key of the box; true when it was taken (not inserted).
  bool OnKey(EditKey key, bool ctrl);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  WORD m_style = 0;
  int m_currentWidth = 0;
  int m_minWidth = 0;
  int m_blankWidth = 0;
  int m_threeXWidth = 0;
  std::unique_ptr<QObject> m_filter;
};

class CInplaceComboBox : public CComboBox, public CInplaceBox {
 public:
  CInplaceComboBox() { m_kind = 2; }
  ~CInplaceComboBox() override;
  BOOL Create(CWnd* owner, UINT id, const RECT& rect, HFONT font, HRTM choices);
  using CComboBox::GetText;
  bool GetText(std::string& text) override;
  CWnd* GetWindow() override { return this; }
  BOOL GetItemData(LONG& number);
  int DropHeight() const { return m_dropHeight; }
  int TextColumn() const { return m_textColumn; }

 private:
  HRTM m_choices = 0;
  int m_textColumn = -1;
  int m_numberColumn = -1;
  int m_dropHeight = 0;
  std::unique_ptr<QObject> m_filter;
};

}  // namespace pm::reportnav::resultedit
