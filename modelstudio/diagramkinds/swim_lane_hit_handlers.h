#pragma once
// Activating the background of a swim lane diagram or one of its lanes: the
// handler wraps the object, builds its sheet with the pages of the kind in
// their fixed order and runs it on the start page. Pages that the property
// pages subsystem makes come from its page factory; those it does not make
// yet are left out.
#include "modelstudio/propframework/core/hit_handler.h"

class CXVPropertySheet;

class CSwimLaneDgmHitHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;

 protected:
  // Runs the filled sheet modally on the start page (tests look instead).
  virtual int RunSheet(CXVPropertySheet& sheet, int startPage);
};

class SwimLaneHitHandler : public XVBaseDiagramHitHandler {
 public:
  // objectIndex is the index of the lane's separator segment.
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;

 protected:
  virtual int RunSheet(CXVPropertySheet& sheet, int startPage);
};
