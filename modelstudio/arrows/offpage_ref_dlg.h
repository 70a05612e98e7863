#pragma once
// The "Off-Page Arrow Reference" dialog (500): an arrow end on the border
// of a decomposition becomes a reference to another diagram of the model,
// on which a matching border arrow is made. For an arrow that ends at the
// border the user also picks the destination border (input, control or
// mechanism); one that starts there arrives as an output.

#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "procdata/core/diagram.h"

class OffPageRefDlg : public CXVBaseDialog {
 public:
  enum {
    IDD = 500,
    IDC_DIAGRAM = 50000,
    IDC_BORDER_GROUP = 50001,
    IDC_INPUT = 50002,
    IDC_CONTROL = 50003,
    IDC_MECHANISM = 50004,
    IDC_GO = 50005
  };

  // The workspace of the current diagram, the border segment's index, 1
  // for a horizontal and 0 for a vertical segment.
  OffPageRefDlg(_sCww* workspace, int segment, int horizontal, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  // OK ("OK and Remain In Current Diagram") and 50005 ("OK and Go To
  // Diagram"): the reference is made (go 1 also shows the destination).
  void OnOK() override;
  void OnGo();
  void apply_offpage_ref(int go);
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // The destination border: 0 Input, 1 Control, 2 Mechanism; -1 before
  // the dialog is shown.
  int m_nBorder = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  sDiagr* Current() const;
  BYTE* SegmentFlags() const;
  int SegmentLink() const;
  void InvalidateSegment() const;

  _sCww* m_pWorkspace;
  sModel* m_pModel;
  int m_nSegment;
  int m_nHorizontal;
};

namespace pm::arrows {

// What the dialog asks of the dictionary editors.
class OffPageRefHost {
 public:
  virtual ~OffPageRefHost() = default;
  // has_offpage_ref (page, activity, ICOM, end): 1 when the reference
  // exists.
  virtual int hasOffpageRef(const sPage* page, int actid, int icom, int atEnd) = 0;
  // add_offpage_border_stub (model, target, source, side, fraction, ICOM):
  // the matching border arrow on the destination.
  virtual void addOffpageBorderStub(sModel* model, int target, int source, int side, double ratio,
                                    int icom) = 0;
  // fill_dgr_listbox (dialog, control, model, filter, FEO flag, combo).
  virtual int fillDgrListbox(HWND dialog, int id, sModel* model, int filter, int includeFeo,
                             int combo) = 0;
};
// Without the dictionary editors: no reference exists, no border arrow is
// made, the list is ListDiagramsInOrder.
class NoDictionaryOffPageRefs : public OffPageRefHost {
 public:
  int hasOffpageRef(const sPage*, int, int, int) override { return 0; }
  void addOffpageBorderStub(sModel*, int, int, int, double, int) override {}
  int fillDgrListbox(HWND dialog, int id, sModel* model, int filter, int includeFeo,
                     int combo) override;
};
// Installs the host; null puts NoDictionaryOffPageRefs back. The host must
// outlive its use.
void SetOffPageRefHost(OffPageRefHost* host);
OffPageRefHost& CurrentOffPageRefHost();

// The diagrams in use of the model in index order, item data the index.
int ListDiagramsInOrder(HWND dialog, int id, sModel* model, int filter, int includeFeo, int combo);
// OffPageRefDlg run modally on the workspace's segment with help context
// 500 while it is open; the dialog's result.
INT_PTR RunOffPageRefDlg(_sCww* workspace, int segment, int horizontal, HWND parent);

}  // namespace pm::arrows
