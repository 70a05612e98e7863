#pragma once
// A list box with a check mark per line (the platform's check list box):
// lines carry their text, item data and check state; the user toggles a
// check with a click on it or the space key. Every left click, double click
// and key press reaches AfterUserInput once the list has handled it.
#include "platform/qt/qt_controls.h"

class PLATFORM_UI_API CCheckListBox : public CListBox {
 public:
  // 1 checked, 0 not; -1 for a line that does not exist.
  int GetCheck(int index) const;
  // FALSE for a line that does not exist.
  BOOL SetCheck(int index, int check);

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;
  // WM_LBUTTONDOWN, WM_LBUTTONDBLCLK or WM_KEYDOWN (wParam the key) after
  // the list has handled it.
  virtual void AfterUserInput(UINT message, WPARAM wParam);

 private:
  class InputWatcher;
  friend class InputWatcher;
};
