#pragma once
// "Border Arrow Editor": for the edited end (g_editend) of an arrow segment
// of the current diagram whose end has a tunnel mark, either make it a real
// border arrow (on an FEO page: remove the tunnel) or turn it into a
// resolved rounded tunnel. OK changes the segment and link records of the
// diagram at once; Cancel changes nothing.
#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sDiagr;

class BorderArrowDlg : public CXVBaseDialog {
 public:
  enum { IDD = 420, IDC_ARROW_NAME = 42000, IDC_FIRST = 42001, IDC_SECOND = 42002 };

  // The page record of the current window, the segment's index in its
  // table, 1 for a horizontal and 0 for a vertical segment.
  BorderArrowDlg(sDiagr* page, int segment, int horizontal, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  // The two choices as OK applies them: 0 the border arrow (or no tunnel
  // on an FEO page), 1 the rounded tunnel. Nothing for a bad segment.
  void ApplyChoice(int choice);

  // Whether the page has a diagram with the segment in use.
  bool SegmentUsable() const;
  // The arrow name the dialog shows ("Unnamed ICOM !" without one).
  std::string ArrowName() const;
  int GetSegment() const { return m_nSegment; }

  int m_nChoice = 0;

 private:
  BYTE* EndFlags();
  int LinkIndex() const;
  // Removes the branch point of a link of kind 1 and moves the segment
  // index down when the removal took a segment before it; false when it
  // took the segment itself.
  bool RemoveBranchPoint(int link);
  void InvalidateSegment();

  sDiagr* m_pPage;
  int m_nSegment;
  int m_nHorizontal;
};
