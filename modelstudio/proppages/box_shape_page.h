#pragma once
// The "Shapes" page of the model's sheet: a two-column grid with one row
// per kind of box (IDEF0, DFD and IDEF3 activity boxes, data stores,
// external references, referents and the five junctions), each with the
// model's default shape for that kind in a shape combo cell.
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/core_grid_wnd.h"
#include "platform/qt/qt_grid.h"
#include "uiresources/string_ids.h"

class CActivityBoxShapeGrid;

namespace pm::proppages {
// Box kinds 1 to 11 are the rows; kind 0 (unused) is not shown, and the
// model's table has a twelfth entry the page leaves alone.
inline constexpr int kFirstShownKind = 1, kLastShownKind = 11, kBoxShapeEntries = 12;
// The names of kinds 0 to 11.
inline constexpr pm::uiresources::StringId kFirstBoxKindName =
    pm::uiresources::kStrUnusedActivityBox;
}  // namespace pm::proppages

class CActivityBoxShapeGridCore : public CXVBaseGridCore {
 public:
  explicit CActivityBoxShapeGridCore(CActivityBoxShapeGrid* window);

  // The header row, one data column and the column widths.
  void OnGridInitialUpdate() override;
  // One row per shown kind with the model's shape; nothing without a model
  // or the shapes property.
  void Fill(XVBaseWrapper* wrapper);
  // Each row with a valid code sets its kind's entry; the others keep
  // theirs, and the twelfth entry is not written.
  BOOL Store(XVBaseWrapper* wrapper);

  void OnModifyCell(ROWCOL row, ROWCOL col) override;
  BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;

  // Column 0 gets W x 600 / 1000 - 1 pixels of the client width W.
  void ApplyWidths();
  const std::vector<std::string>& KindNames() const { return m_names; }

 private:
  CActivityBoxShapeGrid* m_pWindow;
  std::vector<std::string> m_names;
};

class CActivityBoxShapeGrid : public pm::proppages::CoreGridWnd<CActivityBoxShapeGridCore>,
                              public XVPropertyPageBridge {
 public:
  void SetWrapper(XVBaseWrapper* wrapper) { m_pWrapper = wrapper; }
  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }

 private:
  XVBaseWrapper* m_pWrapper = nullptr;
};

class CActivityBoxShapePPage : public CXVBasePropertyPage {
 public:
  enum { IDD = 565 };
  enum { IDC_NAME_LABEL = 56500, IDC_NAME = 56501, IDC_GRID = 56502 };

  explicit CActivityBoxShapePPage(UINT captionId = 0);

  BOOL IsPage(UINT templateId) override { return templateId == IDD; }
  BOOL OnInitDialog() override;
  // Keeps the wrapper for the grid and marks the page modified, so that
  // the sheet always stores it.
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;

  CActivityBoxShapeGrid& GridWindow() { return m_grid; }

 private:
  CActivityBoxShapeGrid m_grid;
};
