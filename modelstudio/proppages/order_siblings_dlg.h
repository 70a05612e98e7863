#pragma once
// "IDEF3 Scenario Diagrams": the scenario diagrams that decompose the same
// IDEF3 activity as a page, in page order, moved up and down in the model's
// diagram table. OK keeps the new order; Cancel puts the order from before
// the dialog back.
#include "modelstudio/proppages/base/xv_base_dialog.h"

struct sModel;
struct _sCww;

class CXVOrderSiblingsDlg : public CXVBaseDialog {
 public:
  enum { IDD = 467, IDC_UP = 46700, IDC_DOWN = 46701, IDC_LIST = 46702, IDC_BODY = 46703 };

  // The workspace is the window's the manager was opened from; the order
  // itself reaches every window of the model.
  CXVOrderSiblingsDlg(CWnd* parent, sModel* model, _sCww* workspace, int page);
  ~CXVOrderSiblingsDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // A page that may be a scenario: in use, top level or decomposition, IDEF3.
  static bool IsSiblingCandidate(const sModel* model, int page);
  // The diagram in the model body for the page: the context diagram for a
  // top-level page that is no secondary page, else the decomposition of the
  // page's activity; -1 when none.
  static int ModelBodyDiagram(const sModel* model, int page);

 private:
  void OnUp();
  void OnDown();
  // Exchanges the selected entry with the one `step` places away.
  void Move(int step);
  void FillList(int selectPage);
  void ShowModelBody();

  sModel* m_pModel;
  int m_nPage;
  int m_nChosen = -1;
  int m_nTarget = -1;
  CBitmapButton m_up;
  CBitmapButton m_down;
};
