#pragma once
// The "Roles" page of activities, junctions and referents: one row per role
// group of the model's role dictionary with the role the object holds in it,
// chosen or cleared with the role combo; applying the sheet hands the chosen
// roles to the object as its role list.
#include <QPointer>
#include <memory>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/diagramkinds/core/wrappers/role_assignment.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"

class CRoleTypeGrid;

// The grid core: it tells the page of every edit.
class CRoleTypeCore : public CXVBaseGridCore {
 public:
  explicit CRoleTypeCore(CRoleTypeGrid* window);
  ~CRoleTypeCore() override;

  void OnModifyCell(ROWCOL row, ROWCOL col) override;
  BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
  // The role grid's cells as the set-up, fill and store read and write them.
  pm::diagramkinds::RoleGrid& Cells() { return *m_pCells; }
  int ClientWidth() const;

 private:
  CRoleTypeGrid* m_pWindow;
  std::unique_ptr<pm::diagramkinds::RoleGrid> m_pCells;
};

namespace pm::diagramkinds {
// Keeps the core of the grid window; as the window's first base it goes
// after the window's widget, which uses the core until it goes.
struct RoleGridCoreHolder {
  std::unique_ptr<CRoleTypeCore> m_pCore;
};
}  // namespace pm::diagramkinds

// The grid window on the page, with the bridge to the page that owns it.
class CRoleTypeGrid : private pm::diagramkinds::RoleGridCoreHolder,
                      public CControlWnd,
                      public XVPropertyPageBridge {
 public:
  CRoleTypeGrid();
  ~CRoleTypeGrid() override;

  void SetWrapper(XVBaseWrapper* wrapper) { m_pWrapper = wrapper; }
  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }
  // The core must be attached before the window is made.
  void AttachCore(std::unique_ptr<CRoleTypeCore> core) { m_pCore = std::move(core); }
  CRoleTypeCore* GetCore() const { return m_pCore.get(); }
  // The kit's initialisation, then the columns ("RoleTypeWidth").
  void InitialiseGrid();
  pm::platform::ui::GridView* View() const { return m_pView.data(); }

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  XVBaseWrapper* m_pWrapper = nullptr;
  QPointer<pm::platform::ui::GridView> m_pView;
};

class CRoleAssignmentPropPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 560, IDC_NAME_LABEL = 56000, IDC_NAME = 56001, IDC_GRID = 56002 };

  CRoleAssignmentPropPage();
  ~CRoleAssignmentPropPage() override;

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  BOOL OnInitDialog() override;
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;

  CRoleTypeGrid& Grid() { return m_grid; }

 private:
  CStatic m_name;
  CStatic m_label;
  CRoleTypeGrid m_grid;
};

namespace pm::diagramkinds {
// "RoleTypeWidth": the role group column's share of the client width, per
// mille.
inline constexpr int kDefaultRoleTypeShare = 500;
}  // namespace pm::diagramkinds
