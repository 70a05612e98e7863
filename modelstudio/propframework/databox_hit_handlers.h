#pragma once
// The hit handlers of data boxes: DFD data stores and external references
// and IDEF3 referents. The box is resolved to the object it shows (its
// master when it is an occurrence); a box that shows nothing yet gets only
// its name and box style pages, the others are built for one activation.
#include <memory>

#include "modelstudio/propframework/core/hit_handler.h"
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

class CXVBasePropertyPage;
class DataBoxPSWrapper;
class CXVPropertySheet;
class XVActivityUdpEventHandler;
struct sModel;
struct _sCww;

class XVRfrntHitHandler : public XVBaseDiagramHitHandler {
 public:
  XVRfrntHitHandler();
  ~XVRfrntHitHandler() override;

  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
  // Source kind 0: the activity the box's referenced index names, its
  // master when it has one, -1 for -1. Kinds 1 and 2: the object at the
  // end of the link of that horizontal or vertical segment when the link's
  // end kind is 2; otherwise `object` is left alone.
  virtual void ResolveReferent(sModel* model, _sCww* workspace, int sourceKind, int boxIndex,
                               int& object, int segment);

  // For the tests: the object the last activation resolved.
  int GetResolvedObject() const { return m_nResolved; }

 protected:
  // The data box's particulars.
  struct Kind {
    UINT caption;
    UINT help;
    pm::uiresources::StringId listLabel;
    UINT pluralName;
    bool alwaysUow;
  };
  virtual Kind GetKind() const = 0;
  // The wrapper of the data box, made for the whole activation.
  virtual void RunWith(int startPage, int box, int activity, int object,
                       pm::propframework::DiagramWindow* window) = 0;
  // Builds the pages around the wrapper and runs the sheet.
  void RunSheet(DataBoxPSWrapper& wrapper, int startPage, int box, int object,
                pm::propframework::DiagramWindow* window);
  void DeletePages();

  CXVPropertySheet* m_pSheet = nullptr;
  int m_nResolved = -1;
  std::unique_ptr<CXVBasePropertyPage> m_pDefinition;
  std::unique_ptr<CXVBasePropertyPage> m_pSource;
  std::unique_ptr<CXVBasePropertyPage> m_pStatus;
  std::unique_ptr<CXVBasePropertyPage> m_pUow;
  std::unique_ptr<CXVBasePropertyPage> m_pFont;
  std::unique_ptr<CXVBasePropertyPage> m_pColor;
  std::unique_ptr<XVActivityUdpEventHandler> m_pUdpHandler;
  std::unique_ptr<CXVBasePropertyPage> m_pUdpValues;
  std::unique_ptr<CXVBasePropertyPage> m_pRoles;
};

// Object kinds 8, 9 and 10 of DFD diagrams.
class XVDFDDataStoreHitHandler : public XVRfrntHitHandler {
 protected:
  Kind GetKind() const override;
  void RunWith(int startPage, int box, int activity, int object,
               pm::propframework::DiagramWindow* window) override;
};

// Object kinds 5, 6 and 7 of DFD diagrams.
class XVDFDExtrnRfrntHitHandler : public XVRfrntHitHandler {
 protected:
  Kind GetKind() const override;
  void RunWith(int startPage, int box, int activity, int object,
               pm::propframework::DiagramWindow* window) override;
};

// Object kinds 2, 3 and 4 of IDEF3 and swim lane diagrams.
class XVIDEF3RfrntHitHandler : public XVRfrntHitHandler {
 protected:
  Kind GetKind() const override;
  void RunWith(int startPage, int box, int activity, int object,
               pm::propframework::DiagramWindow* window) override;
};
