#pragma once
// The diagram window as hit handlers and wrappers use it: its accessors and
// the invalidation and update of a rectangle. The diagram window frame
// (CChildFrame) implements it; until then the tests use a recording window.
#include "platform/core/wintypes.h"

struct sModel;
struct sDiagr;
struct sPage;
struct sDab;
struct sTxt;

namespace pm::propframework {

class DiagramWindow {
 public:
  virtual ~DiagramWindow() = default;

  // Null (or 0) when the window has no workspace or the index is out of
  // range.
  virtual sModel* GetModel() = 0;
  virtual sDiagr* GetDiagram() = 0;
  virtual sPage* GetPage() = 0;
  // The methodology kind byte of the window's diagram; 0 without one.
  virtual int GetDiagramKind() = 0;
  virtual sDab* GetDab(int index) = 0;
  // The text block record of that index.
  virtual sTxt* GetText(int index) = 0;
  // The device rectangle of a box in this window.
  virtual void GetDabRect(RECT& rect, int index) = 0;
  // Marks the window's model changed (nothing without one).
  virtual void SetModified() = 0;

  // Invalidates a rectangle of the window, erasing its background when
  // asked, and updates the window at once.
  virtual void InvalidateRect(const RECT& rect, BOOL erase) = 0;
  virtual BOOL UpdateWindow() = 0;
};

}  // namespace pm::propframework
