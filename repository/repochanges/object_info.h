#pragma once
// The information window of a review: what the repository knows about the
// object of the selected row (its designation, the values the change
// lists, its id, its versions, its description, the changes that caused it
// and that it caused, as links), the selected rows of both lists side by
// side in a parallel review, or the lists' counts. Editable values are
// changed in the "Edit Field" dialog.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "repochanges_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "repository/repochanges/layer_calls.h"

class CUpdateFrame;
class CUpdateScript;
class CObjectInfoDlg;

namespace pm::repochanges {
// Row flags of the information.
inline constexpr int kInfoWraps = 1;
inline constexpr int kInfoLink = 2;
inline constexpr int kInfoEditable = 4;
inline constexpr int kInfoEdited = 8;
// "Sept 3 1999 12:05 AM" of a time cell's calendar record.
REPOCHANGES_API std::string VersionTime(const RtmTime& time);
}  // namespace pm::repochanges

// One row of a side's information.
struct CInfoRow {
  int item = 0;
  std::string property;
  int propertyId = 0;
  int flags = 0;
  int type = 2;  // 0 or 1 a number, 2 a text
  long intValue = 0;
  std::string stringValue;
  int link = -1;  // index into the window's links
};

// A link of a shown row to the display record it leads to.
struct CInfoLink {
  CUpdateScript* list = nullptr;
  pm::repochanges::Record record = nullptr;
  int firstLine = -1;
  int lines = 0;
  // Where its underlined text stands in the box's lines (unscrolled) and
  // how wide its widest piece is; width 0 until laid out.
  int x = 0;
  int width = 0;
};

// One line of the box: the rows of both sides it shows (-1 none) and the
// pieces of their texts.
struct CInfoLine {
  int left = -1, right = -1;
  int startLeft = 0, lengthLeft = -1, startRight = 0, lengthRight = -1;
};

class REPOCHANGES_API CObjectInfoBox : public CListBox {
 public:
  explicit CObjectInfoBox(CObjectInfoDlg* dialog) : m_pDialog(dialog) {}
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  int LineHeight(int line) const;

  // The pointer at a point of the box (client coordinates): over a link's
  // text or an editable value the box takes the mouse and shows the link
  // or edit cursor until the pointer leaves it.
  void MouseMove(POINT p);
  // Gives the mouse back and forgets what was under it.
  void ReleaseHover();
  bool HasCapture() const { return m_nLink >= 0 || m_nEditRow >= 0; }
  int HoveredLink() const { return m_nLink; }
  int HoveredEditSide() const { return m_nEditRow >= 0 ? m_nEditSide : -1; }
  int HoveredEditRow() const { return m_nEditRow; }
  int HoveredOtherRow() const { return m_nOtherRow; }
  // The line under a point, -1 for none.
  int LineAt(POINT p) const;
  int ScrollOffset() const;
  // The heading's drag line area: the value columns over the lines shown.
  bool HeadingGeometry(RECT* area) const;

 private:
  // Captures the mouse with the link cursor (or the edit cursor).
  void Take(bool link);
  CObjectInfoDlg* m_pDialog;
  int m_nLink = -1;
  RECT m_linkRect{};
  int m_nEditSide = 0;
  int m_nEditRow = -1;
  int m_nOtherRow = -1;
};

class REPOCHANGES_API CEditDlg : public CDialog {
 public:
  CEditDlg(CWnd* parent, std::string caption, std::string text);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  std::string m_strCaption, m_strText;

 private:
  void SavePosition();
  int m_nRightGap = 0, m_nBottomGap = 0;
  bool m_bInitialised = false;
};

class REPOCHANGES_API CObjectInfoDlg : public CDialog {
 public:
  CObjectInfoDlg(CUpdateFrame* frame, CUpdateScript* left, CUpdateScript* right);
  ~CObjectInfoDlg() override;
  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnCancel() override;
  void OnOK() override { OnCancel(); }

  // Shows a row of a list (and the partner's row of the same number).
  void ShowInfoForRow(CUpdateScript* list, int row);
  bool AddObjectInfo(CUpdateScript* list, int row);
  void AddStatistics(CUpdateScript* list, bool clear);
  void AddInfoRow(CUpdateScript* list, int row, const std::string& label, int flags, int type,
                  long number, const std::string& text, pm::repochanges::Record link);
  void Clear();
  void BuildLines();
  bool SetColumnWidth(int column, int width);
  // A click on a line at x: follows a link or edits a value.
  void ClickLine(int line, int x);

  int ShownRow() const { return m_nShownRow; }
  pm::repochanges::Record ShownRecord(int side) const { return m_shown[side]; }
  // After the list was filled again: the shown record's row (row 0 when it
  // is gone) selected alone and shown afresh.
  void Reselect(CUpdateScript* list, pm::repochanges::Record record);
  const std::vector<CInfoRow>& Side(int side) const { return m_side[side]; }
  const std::vector<CInfoLine>& Lines() const { return m_lines; }
  int Builds() const { return m_nBuilds; }
  bool IsParallel() const { return m_pRight != nullptr; }
  int Width(int column) const;
  std::string LineText(int line, int side) const;
  CObjectInfoBox& Box() { return m_box; }
  pm::reportnav::controls::CHeadingBar& Heading() { return m_heading; }
  const std::vector<CInfoLink>& Links() const { return m_links; }

 private:
  friend class CObjectInfoBox;
  void CutPieces(const CInfoRow* left, const CInfoRow* right);
  int SideOf(CUpdateScript* list) const;
  CUpdateFrame* m_pFrame;
  CUpdateScript* m_pLeft;
  CUpdateScript* m_pRight;
  pm::repochanges::Record m_shown[2] = {nullptr, nullptr};
  std::vector<CInfoRow> m_side[2];
  std::vector<CInfoLink> m_links;
  std::vector<CInfoLine> m_lines;
  int m_nShownRow = -1;
  int m_nNextProperty = 1;
  int m_w0 = 0, m_w1 = 0, m_w1p = 0, m_w2 = 0;
  int m_nBuilds = 0;
  void PlaceHeadingColumns();
  static void OnHeadingResized(int column, int width, void* dialog);
  CObjectInfoBox m_box{this};
  // Column borders dragged in the heading size the columns.
  pm::reportnav::controls::CHeadingBar m_heading{FALSE, TRUE, &CObjectInfoDlg::OnHeadingResized,
                                                 this};
};
