#pragma once
// A static splitter: a fixed grid of panes in rows or in columns, separated by
// bars the user drags. Each pane is a window the caller makes with the
// splitter as its parent and hands over with SetPane; the ideal sizes of the
// rows (or columns) are applied by RecalcLayout.
#include <vector>

#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_window.h"
#include "platform_ui_export.h"

// The id of a frame's body window (the first pane of its splitter).
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class QSplitter;

class PLATFORM_UI_API CSplitterWnd : public CWnd {
 public:
  CSplitterWnd();
  ~CSplitterWnd() override;

  // Makes the splitter of `rows` rows and `columns` columns as a child of
  // parent (or a top window without one). One of the two must be 1.
  BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id);
  // Puts `pane` (a window whose parent is the splitter) at its place with an
  // ideal size (its height in a splitter of rows, else its width).
  BOOL SetPane(int row, int column, CWnd* pane, SIZE size);
  CWnd* GetPane(int row, int column) const;
  int GetRowCount() const { return rows_; }
  int GetColumnCount() const { return columns_; }
  // The current height of a row and its minimum; its ideal height for the
  // next layout.
  void GetRowInfo(int row, int& current, int& minimum) const;
  void SetRowInfo(int row, int ideal, int minimum);
  void GetColumnInfo(int column, int& current, int& minimum) const;
  void SetColumnInfo(int column, int ideal, int minimum);
  // Applies the ideal sizes to the panes; a pane (not the last) whose ideal
  // and minimum sizes are both 0 is hidden until it is given a size.
  virtual void RecalcLayout();
  QSplitter* Splitter() const;

 private:
  int Index(int row, int column) const { return rows_ > 1 ? row : column; }
  void Info(int index, int& current, int& minimum) const;
  void SetInfo(int index, int ideal, int minimum);
  int rows_ = 0;
  int columns_ = 0;
  std::vector<CWnd*> panes_;
  std::vector<int> ideal_;
  std::vector<int> minimum_;
  std::vector<bool> hiddenByLayout_;
};
