#pragma once
// The wrapper of a swim lane diagram that the swim lane wizard is about to
// create: it keeps the name, lane kind and source and the diagram to copy
// until the lane page stores its lanes, then makes the diagram through the
// new-diagram request and gives it its lanes. The source diagrams it offers
// are the model's process flow diagrams.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"

class XVIDEF3DiagramListIter;

class CNewSwimLaneDgmWrapper : public CSwimLaneDgmWrapper, public XVBaseNameListProp {
 public:
  // No diagram entry until the lanes are stored; the source list is built
  // over the model and the workspace's diagram.
  CNewSwimLaneDgmWrapper(XVBaseDiagramHitHandler* owner, int labelId, sModel* model,
                         _sCww* workspace);
  ~CNewSwimLaneDgmWrapper() override;

  // Where the source list lists the window's diagram; -1 when it does not.
  virtual int GetSourceListPosition();

  // --- name: the diagram's once it exists, else the pending one ---
  void GetName(std::string& name) override;
  BOOL SetName(std::string name) override;

  // --- the values of the diagram to create ---
  int GetLaneType() override { return m_nLaneType; }
  BOOL SetLaneType(int type) override;
  int GetLaneSourceId() override { return m_nLaneSource; }
  BOOL SetLaneSourceId(int id) override;
  int GetCopy() override { return m_nCopy; }
  BOOL SetCopy(int copy) override;
  int GetSourceDiagram() override { return m_nSourceDiagram; }
  BOOL SetSourceDiagram(int diagram) override;

  // --- the source diagrams ---
  XVBaseNameListIter* GetNameList() override;
  BOOL AcceptListName(std::string, int) override { return TRUE; }

  // The first call creates the diagram and its lanes (CreateSwimLaneDiagram);
  // later calls answer 0 and do nothing.
  int SetLaneList(std::vector<sSwimDispOption>& lanes, int changed) override;

  BOOL IsPending() const { return m_bPending; }

 protected:
  int CreateSwimLaneDiagram(std::vector<sSwimDispOption>& lanes, int changed);

  std::unique_ptr<XVIDEF3DiagramListIter> m_pSourceList;
  BOOL m_bPending = TRUE;
  std::string m_strName;
  int m_nLaneType = 1;
  int m_nLaneSource = -1;
  int m_nCopy = 0;
  int m_nSourceDiagram = -1;
};
