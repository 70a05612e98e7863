#pragma once
// The hit handlers of arrows: a horizontal or vertical segment or a label
// activated on a diagram opens the arrow's sheet. The handler saves the
// arrow engine's editing globals before the sheet and writes them back
// afterwards (the wrapper edits the saved copies), and builds the pages that
// need a named arrow on the heap for one activation only.
#include <memory>

#include "modelstudio/propframework/core/arrow_wrappers.h"

class CXVBasePropertyPage;
class CXVPropertySheet;
class XVArrowUdpEventHandler;

class XVArrowHitHandler : public XVArrowSheetHandler {
 public:
  XVArrowHitHandler();
  ~XVArrowHitHandler() override;

  // Remembers the object index and the window; the kinds do the rest.
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
  void AddNamedArrowPages() override;
  XVBaseUdpEventHandler* GetArrowUdpEventHandler() override;

  // For the tests: what the last activation found.
  int GetArrowIndex() const { return m_nIcom; }
  int GetSegmentKind() const { return m_nSegKind; }
  int GetSegmentIndex() const { return m_nSeg; }
  BOOL GetLabelShown() const { return m_nLabelShown; }
  BOOL WasLabelMoved() const { return m_bLabelMoved; }
  BOOL WasArrowDataSuppressed() const { return m_bSuppressData; }

 protected:
  // Copies the six editing globals into the saved state.
  void SaveEditState();
  // Writes the saved state back; the arrow type only when it is not 240.
  void RestoreEditState();
  // The segment becomes the current one, its
  // fixed coordinate goes to the last button-down point, the arrow is
  // repainted and the label-shown flag set.
  bool TakeHorizontalSegment(int seg);
  bool TakeVerticalSegment(int seg);
  // The rule that keeps the arrow data page off a vertical segment.
  bool SuppressDataOnVertical(int seg) const;
  // Puts the label onto a segment (kind 1 or 2) and makes it current.
  void MoveLabelOnto(int kind, int seg);
  void RunArrowSheet(bool suppressData, int startPage);
  // The activation of a horizontal (1) or vertical (2) segment: the
  // segment's arrow, label state and sheet.
  void ActivateSegment(int kind, int startPage, int seg, int x, int y,
                       pm::propframework::DiagramWindow* window);

  HWND Hwnd() const;
  sPage* Page() const;
  sModel* Model() const;
  int Meth() const;

  int m_nIcom = -1;      // the arrow (ICOM) index
  int m_nObject = -1;    // the activation's object index
  int m_nNet = -1;       // the net of the current segment
  int m_nNameCopy = -1;  // the arrow index as the sheet began
  int m_nSegKind = 1;
  int m_nSeg = -1;
  int m_nLink = -1;
  BOOL m_bLabeled = FALSE;
  BOOL m_nOldLabelShown = FALSE;
  BOOL m_nLabelShown = FALSE;
  BOOL m_bLabelMoved = FALSE;
  BOOL m_bSuppressData = FALSE;
  pm::propframework::DiagramWindow* m_pWindow = nullptr;
  CXVPropertySheet* m_pSheet = nullptr;

  // The pages and objects of one activation (null between activations).
  std::unique_ptr<XVArrowUdpEventHandler> m_pUdpHandler;
  std::unique_ptr<CXVBasePropertyPage> m_pUdpPage;
  std::unique_ptr<CXVBasePropertyPage> m_pDefinitionPage;
  std::unique_ptr<CXVBasePropertyPage> m_pStatusPage;
  std::unique_ptr<XVModel> m_pModel;
  std::unique_ptr<CXVBasePropertyPage> m_pDataPage;
  std::unique_ptr<CXVBasePropertyPage> m_pFontPage;
  std::unique_ptr<CXVBasePropertyPage> m_pColorPage;
  std::unique_ptr<CXVBasePropertyPage> m_pUowPage;
  bool m_bNamedPagesAdded = false;
};

// Object kind 12; x and y are the hit point.
class XVHorizontalSegArrowHitHandler : public XVArrowHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// Object kind 13.
class XVVerticalSegArrowHitHandler : public XVArrowHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};

// Object kind 14: the object index is the label's net.
class XVLabelArrowHitHandler : public XVArrowHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};
