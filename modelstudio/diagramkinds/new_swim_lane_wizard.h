#pragma once
// The swim lane diagram wizard: its first page chooses what the lanes come
// from (a role group or a single-selection text list UDP), whether the new
// diagram copies a process flow diagram, and its name; its second page
// chooses the lanes, and storing them creates the diagram.
#include <string>

#include "modelstudio/diagramkinds/swim_lane_hit_handlers.h"
#include "modelstudio/diagramkinds/swim_lane_pages.h"

class CNewSwimLaneDgmTypeWizPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 551 };
  enum {
    IDC_ROLE_GROUP = 55101,
    IDC_UDP = 55102,
    IDC_BASIS = 55103,
    IDC_YES = 55104,
    IDC_NO = 55105,
    IDC_SOURCE = 55106,
    IDC_NAME = 55107,
  };

  CNewSwimLaneDgmTypeWizPage();

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  // Finish on this first step shows the lane page first (see the source).
  BOOL OnWizardFinish() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  // Each answers the rows it added.
  int FillSourceDiagrams(XVBaseWrapper* wrapper);
  int FillRoleGroups();
  int FillUdps();
  // 1 when the wrapper's UDP walk passes a definition, else 0.
  int HasUdps();

  CComboBox& Basis() { return m_basis; }
  CComboBox& Sources() { return m_sources; }

  int m_nBasis = 0;       // 0 role group, 1 UDP
  int m_nCopyChoice = 0;  // 0 copy a source diagram, 1 start empty
  int m_nBasisRow = 0;
  int m_nSourceRow = 0;
  std::string m_strName;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void OnRoleGroupBasis() { FillRoleGroups(); }
  void OnUdpBasis() { FillUdps(); }
  void OnYes() { m_sources.EnableWindow(TRUE); }
  void OnNo() { m_sources.EnableWindow(FALSE); }
  void OnListChanged() { OnDataChanged(); }
  XVBaseWrapper* Wrapper() const;

  CComboBox m_basis, m_sources;
};

// The lane page of the wizard: it offers every candidate as a lane, and
// keeps the user's choices while the lane kind and source stay the same.
class CSwimSelectionWizPage : public CSwimSelectionPropPage {
 public:
  CSwimSelectionWizPage() : CSwimSelectionPropPage(0) {}
  void LoadObject(XVBaseWrapper* wrapper) override;

 protected:
  int m_nFilledType = -1;
  int m_nFilledSource = -1;
};

class CNewSwimLaneDgmHitHandler : public CSwimLaneDgmHitHandler {
 public:
  void DoAction(int startPage, int objectIndex, int x, int y,
                pm::propframework::DiagramWindow* window) override;
};
