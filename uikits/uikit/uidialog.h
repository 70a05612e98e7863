#pragma once
// CUIDialog: the dialog base of the uikit library. It can be made
// resizable, keeps registered controls glued to the dialog's edges while it
// is resized (SetSizingInfo), refreshes registered splitter bars after each
// resize, shows a size grip, and answers tooltip requests of its controls
// with string resources of the module its resource function selects.
//
// Edge rules of SetSizingInfo, per edge (left and right in bits 0-1 of their
// flags word, top and bottom in bits 2-3):
//   1 / 4  the edge keeps its distance from the client area's left / top
//   2 / 8  the edge keeps its distance from the right / bottom
//   none   the edge of the control moved just before in this pass (0 for the first)
// The arithmetic is pm::uikit::sizing, free of windows.
#include <memory>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "uikit_export.h"
#include "uikits/corefound/fxexception.h"

namespace pm::uikit::sizing {

inline constexpr unsigned long kFromLeft = 1, kFromRight = 2, kFromTop = 4, kFromBottom = 8;

struct Record {
  unsigned long id = 0;
  unsigned long first = 0, second = 0;  // flags of left/top and of right/bottom
  int left = 0, top = 0, right = 0, bottom = 0;
  bool repaint = true;
};

// The record of a control at `control` in a client area of `client`.
UIKIT_API Record Register(unsigned long id, unsigned long first, unsigned long second,
                          const RECT& control, const RECT& client);
// The control's rectangle in a client area of cx by cy; `previous` is the
// rectangle of the control placed before it in this pass.
UIKIT_API RECT Place(const Record& record, int cx, int cy, const RECT& previous);

}  // namespace pm::uikit::sizing

class QObject;

class UIKIT_API CUIDialog : public CDialog {
 public:
  CUIDialog(int templateId, CWnd* parent, CFXResourceSelectionFunction resources, bool resizable);
  ~CUIDialog() override;

  // Registers a control of the dialog (after the window exists); the dialog
  // becomes sizable.
  void SetSizingInfo(unsigned long controlId, unsigned long firstFlags, unsigned long secondFlags);
  // Registers a splitter bar between two registered panes; the panes are
  // then moved without repainting.
  void SetSplitter(unsigned long splitterId, unsigned long pane1Id, unsigned long pane2Id);
  CFXResourceSelectionFunction ResourceFunction() const { return m_pfnResources; }

  BOOL OnInitDialog() override;
  void OnSize(UINT type, int cx, int cy) override;

  // The tooltip text of the control with the id (or, when `idIsWindow`, of
  // the window whose handle the id is): string `id` of the resource
  // function's module; null without a resource function, "" for OK, Cancel
  // and missing strings. The text lives in the dialog until the next request.
  const char* OnNeedText(UINT_PTR id, bool idIsWindow);

  int MinimumWidth() const { return m_nMinWidth; }
  int MinimumHeight() const { return m_nMinHeight; }
  bool Resizable() const { return m_bResizable; }
  const std::vector<pm::uikit::sizing::Record>& SizingRecords() const { return m_records; }

 protected:
  int OnCreate() override;

 private:
  void MakeSizable();

  bool m_bResizable;
  CFXResourceSelectionFunction m_pfnResources;
  int m_nMinWidth = 0;
  int m_nMinHeight = 0;
  std::vector<pm::uikit::sizing::Record> m_records;
  std::vector<unsigned long> m_splitters;
  char m_szTipText[260] = {};
  std::unique_ptr<QObject> tipFilter_;
};
