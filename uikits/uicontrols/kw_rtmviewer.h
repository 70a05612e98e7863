#pragma once
// A diagnostic dialog that shows one result table as a report list (one
// column per table column, one line per row) and can switch to the list of
// all live tables and from there into any of them. The list is virtual:
// only the cells on screen are ever turned into text, so a table of any
// size opens at once.
#include <memory>
#include <string>

#include "platform/qt/qt_dialog.h"
#include "reportdata/resulttable/resulttable.h"
#include "uicontrols_export.h"

inline constexpr UINT IDD_KW_RTM_VIEWER = 19033;
inline constexpr UINT IDC_KW_TOP_RTM = 19000;
inline constexpr UINT IDC_KW_RTM_LIST = 19001;
// Notification code of a double click in the report list (WM_COMMAND).
inline constexpr WORD KW_NM_DBLCLK = static_cast<WORD>(-3);

namespace pm::uicontrols {
// A cell as the viewer shows it, by its column's type code.
UICONTROLS_API std::string RtmCellText(HRTM table, int col, HRTMROW row);
// Cells turned into text by every viewer so far (tests of the virtual list).
UICONTROLS_API long long RtmCellsFormatted();
}  // namespace pm::uicontrols

// The report list of the viewer over a table.
class UICONTROLS_API CKWRtmList : public CControlWnd {
 public:
  CKWRtmList();
  ~CKWRtmList() override;
  // Shows a table (0: none): headings of 100 pixels, rows on demand.
  void ShowTable(HRTM table);
  int GetItemCount() const;
  int GetColumnCount() const;
  std::string GetColumnText(int col) const;
  std::string GetItemText(int row, int col) const;
  // The first selected line, -1 for none; selecting as the user does.
  int GetFirstSelected() const;
  void Select(int row);
  // A double click on a line as the user does.
  void DoubleClick(int row);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  class Model;
  Model* model_ = nullptr;
};

class UICONTROLS_API CKWRtmDlg : public CDialog {
 public:
  explicit CKWRtmDlg(CWnd* parent = nullptr);
  ~CKWRtmDlg() override;

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnTopRtm();
  void OnListDblClk();
  // Shows m_hTable in the list.
  void ShowTable();

  HRTM m_hTable = 0;
  BOOL m_bOwnsTable = FALSE;
  CKWRtmList m_list;
};

// Shows the viewer modally for a table; the table stays the caller's.
UICONTROLS_API void KWShowRtm(int table);
