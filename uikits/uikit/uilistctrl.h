#pragma once
// CUIListCtrl: a report list with a style per row (bold, grey text) drawn
// through custom draw, a 32-bit user value per row kept beside the style,
// the row's picture and state picture, hit-testing of a point to a row and
// column, and editing of a cell through a drop-down list of fixed values
// that opens when a registered column is clicked. When an edit ends the
// cell text is replaced and OnExtendedEndLabelEdit tells the derived class.
//
// A row's item parameter is 0, -1, or the address of a record the list made
// and owns (style and user data); the list frees records when their rows go
// through its own operations and when it is destroyed.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/qt/qt_listctrl.h"
#include "uikit_export.h"

namespace pm::uikit {
class CUIListCtrlComboPopup;
}

class UIKIT_API CUIListCtrl : public CListCtrl {
 public:
  static constexpr unsigned long kStyleBold = 0x01;
  static constexpr unsigned long kStyleGrey = 0x10;
  static constexpr COLORREF kGreyText = RGB(160, 160, 160);
  static constexpr UINT kPopupId = 1020;

  CUIListCtrl();
  ~CUIListCtrl() override;

  virtual int SetItemData(int row, unsigned long value);
  virtual unsigned long GetItemData(int row) const;
  void SetStyle(int row, unsigned long style);
  // The style of the row's record, 0 without one.
  unsigned long Style(int row) const;
  virtual BOOL DeleteItem(int row);
  virtual BOOL DeleteAllItems();

  int Bitmap(int row) const;
  void SetBitmap(int row, int image);
  int StateBitmap(int row) const;
  void SetStateBitmap(int row, int index);

  // The visible row and the column under a client point, each -1 for none.
  void ConvertPointToCell(const POINT& point, int& row, int& column) const;
  // The values of a column's drop-down; they belong to the caller and must
  // outlive the list. A column registered twice keeps its first values.
  void SetColumnDropdown(int column, const std::vector<std::string>* values);

  virtual bool IsEnabledForEdit(int row, int column);
  virtual void OnExtendedEndLabelEdit(int row, int column, const std::string& text,
                                      unsigned long userData);
  virtual void OnHScroll(UINT code, UINT pos, CWnd* bar);
  virtual void OnVScroll(UINT code, UINT pos, CWnd* bar);
  virtual void OnLButtonDown(UINT flags, POINT point);

  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The open drop-down, or null.
  CComboBox* ActivePopup() const;
  // The rectangle the open drop-down was given (client coordinates), list
  // included.
  RECT PopupRect() const;
  // Records alive now (tests).
  size_t RecordCount() const { return m_records.size(); }

  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnEndLabelEdit(NMHDR* header, LRESULT* result);

 private:
  friend class pm::uikit::CUIListCtrlComboPopup;
  struct RowRecord {
    unsigned long style = 0;
    unsigned long data = 0;
  };
  RowRecord* RecordOf(int row) const;
  RowRecord* MakeRecord(int row);
  LRESULT OnLButtonDownMessage(WPARAM flags, LPARAM point);
  void ActivateDropdownList(int row, int column, const std::vector<std::string>* values);
  void PopupGone(pm::uikit::CUIListCtrlComboPopup* popup);

  HFONT m_pSavedFont = nullptr;
  HFONT m_hCreatedFont = nullptr;
  std::vector<std::pair<int, const std::vector<std::string>*>> m_dropdowns;
  std::unordered_map<const RowRecord*, std::unique_ptr<RowRecord>> m_records;
  std::unique_ptr<pm::uikit::CUIListCtrlComboPopup> popup_;
  std::vector<std::unique_ptr<pm::uikit::CUIListCtrlComboPopup>> closing_;
  RECT popupRect_{};
};
