#pragma once
// "Activity Box Count": before a decomposition (mode 0) the notation of the
// child diagram and the number of activity boxes it gets; on an
// organization chart (mode 1) the number of empty boxes under the edited
// box (g_editidx). A count outside the range keeps the dialog open with the
// largest allowed count in the edit, selected, and no message.
#include "modelstudio/proppages/base/xv_base_dialog.h"

namespace pm::proppages {
// What a confirmed dialog starts: the decomposition window that builds the
// child diagram from g_newdiagboxes and g_extype, and the chart's child
// boxes of the edited box.
class DecompositionTargetHost {
 public:
  virtual ~DecompositionTargetHost() = default;
  virtual void openDecompositionWindow() = 0;
  virtual void setChildBoxCount(long box, int count) = 0;
};
// The real ones: CXVDecompWnd, and COrgChart::SetChildBoxCount on the
// current window's workspace. Tests derive recorders from it.
class BuiltDecompositionTargets : public DecompositionTargetHost {
 public:
  void openDecompositionWindow() override;
  void setChildBoxCount(long box, int count) override;
};
// The caller keeps the host; null puts BuiltDecompositionTargets back.
void SetDecompositionTargetHost(DecompositionTargetHost* host);

// The count of the last confirmed decomposition (0 to 8) that the next
// dialog in mode 0 starts with.
int GetLastDecompositionBoxCount();
void SetLastDecompositionBoxCount(int count);
}  // namespace pm::proppages

class CBoxDecompositionDialog : public CXVBaseDialog {
 public:
  enum {
    IDD = 435,
    IDC_IDEF0 = 43500,
    IDC_DFD = 43501,
    IDC_IDEF3 = 43502,
    IDC_EXTERNALS = 43503,
    IDC_LABEL = 43504,
    IDC_COUNT = 43505,
    IDC_SPIN = 43506,
  };
  enum Mode : BYTE { kDecomposition = 0, kSubordinates = 1 };

  CBoxDecompositionDialog(CWnd* parent, BYTE mode);

  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  int m_nIncludeExternals = 0;
  int m_nNotation = -1;
  int m_nBoxCount = 0;
  int m_nCurrentKind = 0;
  int m_nSelectedKind = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void OnIdef0();
  void OnDfd();
  void OnIdef3();
  void OnExternals();
  void UpdateKind();
  void ApplyExternals();
  // Puts `largest` into the count edit, selected and focused.
  void RefuseCount(int largest);
  CSpinButtonCtrl* Spin();

  BYTE m_nMode;
};
