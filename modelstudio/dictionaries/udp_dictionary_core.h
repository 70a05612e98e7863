#pragma once
// The grid core of the UDP dictionary: its type, keyword, settings and
// value columns, and the guard that opens the list editor when the user
// leaves the type cell of a list UDP whose list holds no live value.
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/propframework/core/activity_wrapper_calls.h"

class CUDPDictionaryCore : public CDictionaryCore {
 public:
  CUDPDictionaryCore(XVWrapperDictionaryIter* rows, int dictionaryKind, CWnd* view);
  ~CUDPDictionaryCore() override;

  void OnMovedCurrentCell(ROWCOL row, ROWCOL col) override;
  BOOL MoveCols(ROWCOL from, ROWCOL to, ROWCOL dest, UINT flags = GX_UPDATENOW,
                int cmdType = gxDo) override;
  // The UDP rows keep the heights their value cells gave them.
  void SetRowHeights(ROWCOL from, ROWCOL to, int height) override;

  ROWCOL GetPreviousRow() const { return m_nPrevRow; }
  ROWCOL GetPreviousCol() const { return m_nPrevCol; }

 private:
  ROWCOL m_nPrevRow = 0;
  ROWCOL m_nPrevCol = 0;
};

namespace pm::dictionaries {
// Set while the core itself moves the current cell to open a list editor.
int IsForcingListEditor();
// The activity and arrow rows' UDP iterators (XVActivityUdpIter,
// XVArrowUdpIter), which the UDP columns of their dictionaries walk.
class DictionaryUdpIterators final : public pm::propframework::WrapperUdpHost {
 public:
  XVBaseObjectUdpIter* makeActivityUdpIter(const XVModel& model, int activity) override;
  void retargetActivityUdpIter(XVBaseObjectUdpIter* iter, int activity) override;
  XVBaseObjectUdpIter* makeArrowUdpIter(sModel* model, int arrow) override;
  void retargetArrowUdpIter(XVBaseObjectUdpIter* iter, int arrow) override;
  void freeUdpIter(XVBaseObjectUdpIter* iter) override;
};
// Hands DictionaryUdpIterators to the wrappers (dictionaries_install.cpp).
void InstallUdpColumns();
}  // namespace pm::dictionaries
