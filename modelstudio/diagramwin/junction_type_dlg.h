#pragma once
// "Select Junction Type" (template 448): five picture buttons, one per
// junction type of IDEF3 and swim-lane diagrams; a press chooses the type
// and closes the dialog with OK, Cancel closes it with none chosen. Used
// by the junction tool of the diagram window and by the method tree's
// junction drops.
#include "platform/qt/qt_controls.h"
#include "procdata/ui/dialogs.h"

class JunctionTypeDlg : public CXVDBaseDialog {
 public:
  static constexpr UINT IDD = 448;
  explicit JunctionTypeDlg(CWnd* parent = nullptr);
  ~JunctionTypeDlg() override;

  // 0 until a type button was pressed, then 5 to 9.
  BYTE GetJunctionType() const { return m_nJunctionType; }

  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT OnDrawItem(WPARAM id, LPARAM item);
  void OnAsyncAnd();
  void OnAsyncOr();
  void OnSyncAnd();
  void OnSyncOr();
  void OnXor();

 private:
  void Choose(BYTE type);
  BYTE m_nJunctionType = 0;
};

namespace pm::diagramwin {

// draw_item_bitmap (draw-item data, bitmap id, offset when focused, offset
// when pressed): the bitmap stretched into an owner-drawn button. Filled at
// start-up by the dictionary editors' helper; null draws no picture (the
// buttons still work).
using ItemBitmapDrawer = void (*)(const DRAWITEMSTRUCT* item, int bitmap, int focusOffset,
                                  int pressedOffset);
void SetItemBitmapDrawer(ItemBitmapDrawer drawer);

// JunctionTypeDlg run modally with no parent, the help context 448 while
// it runs and 1 afterwards: true after a type button with its code.
bool RunJunctionTypeDialog(int* type);
// The same without the help context, for a caller that sets its own.
bool RunJunctionTypeDialogInContext(int* type);

}  // namespace pm::diagramwin
