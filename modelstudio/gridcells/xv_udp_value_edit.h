#pragma once
// The UDP values of one object edited in a two-column grid: one row per UDP
// definition that the object's iterator offers, the UDP's name in the row
// header and its value in the value column, each value cell with the cell
// control of its type. The grid serves the "UDP Values" property page (514)
// and the stand-alone "UDP Values" dialog (556); both offer the keyword
// filter and the UDP dictionary, which store what was typed first and
// rebuild the grid after.
#include <QPointer>
#include <memory>
#include <string>

#include "modelstudio/arrows/core/arrow_assoc_data.h"
#include "modelstudio/gridcells/cell_kinds.h"
#include "modelstudio/gridcells/core/udp_launchers.h"
#include "modelstudio/gridcells/xv_base_grid_core.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "uiresources/string_ids.h"

namespace pm::gridcells {
// The name cell of a UDP without a button.
inline constexpr CellKind kCtlUdpName{14192};
inline constexpr UINT kUdpPage = 514;
inline constexpr UINT kUdpDialog = 556;
// "UDPNameWidth": the name column's share of the client width, per mille.
inline constexpr int kDefaultNameShare = 500;
}  // namespace pm::gridcells

class CXVUdpValueEdit;

class CUDPGridCore : public CXVBaseGridCore {
 public:
  explicit CUDPGridCore(CXVUdpValueEdit* window);
  ~CUDPGridCore() override;

  void OnGridInitialUpdate() override;
  // The header row, the settings share and the widths; also on every reload.
  void InitCore();
  BOOL Load(XVBaseWrapper* wrapper);
  BOOL Store(XVBaseWrapper* wrapper);
  BOOL Check(XVBaseWrapper* wrapper);

  BOOL ProcessKeys(CWnd* wnd, UINT message, WPARAM key, UINT repeat, UINT flags) override;
  void OnChangedColWidth(ROWCOL from, ROWCOL to) override;
  void OnModifyCell(ROWCOL row, ROWCOL col) override;
  // A real cell left after an edit shows the typed value rounded to its
  // UDP's places, as the page shows stored values.
  BOOL OnEndEditing(ROWCOL row, ROWCOL col) override;
  // The button of a UDP name cell (row header) acts on its row.
  BOOL OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;

  CXVUdpValueEdit* GetWindow() const { return m_pWindow; }
  int GetNameShare() const { return m_nShare; }
  // The grid window's client width in pixels (0 without a window).
  int ClientWidth() const;
  // Sets both column widths from the share.
  void ApplyWidths();

 private:
  // The text a value cell gives back: the display text of a list cell, the
  // value of every other.
  std::string CellText(ROWCOL row) const;
  CXVUdpValueEdit* m_pWindow;
  int m_nShare = pm::gridcells::kDefaultNameShare;
  bool m_bSettingWidths = false;
};

namespace pm::gridcells {
// Keeps the core of a grid window; as the window's first base it goes
// after the window's widget, which uses the core until it goes.
struct UdpGridCoreHolder {
  std::unique_ptr<CUDPGridCore> m_pCore;
};
}  // namespace pm::gridcells

// The grid window: shows the core attached to it and tells the owning page
// of changes through its bridge.
class CXVUdpValueEdit : private pm::gridcells::UdpGridCoreHolder,
                        public CControlWnd,
                        public XVPropertyPageBridge {
 public:
  CXVUdpValueEdit();
  ~CXVUdpValueEdit() override;

  void SetWrapper(XVBaseWrapper* wrapper) { m_pWrapper = wrapper; }
  XVBaseWrapper* GetWrapper() const { return m_pWrapper; }
  // The core must be attached before the window is made and outlive it.
  void AttachCore(std::unique_ptr<CUDPGridCore> core);
  CUDPGridCore* GetCore() const { return m_pCore.get(); }
  // The kit's initialisation, then the core's; loads when a wrapper is set.
  void InitialiseGrid();
  BOOL IsInitialised() const { return m_bInitialised; }
  // Ends editing of the current cell, then checks every value.
  BOOL Check(XVBaseWrapper* wrapper);
  BOOL Store(XVBaseWrapper* wrapper);
  // Re-initialises the core, then loads the wrapper's values.
  BOOL Reload();
  pm::platform::ui::GridView* View() const { return m_pView.data(); }

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  XVBaseWrapper* m_pWrapper = nullptr;
  QPointer<pm::platform::ui::GridView> m_pView;
  BOOL m_bInitialised = FALSE;
};

class CXVUdpValueDialog : public CXVBaseDialog, public XVAbstractUdpValueDialog {
 public:
  // label 0 keeps the template's "Name:"; a null name shows "Unnamed".
  CXVUdpValueDialog(XVBaseWrapper* wrapper, XVBaseUdpEventHandler* handler, const char* name,
                    pm::uiresources::StringId label, CWnd* parent);
  ~CXVUdpValueDialog() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnFilter() override;
  BOOL OnDictionary() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CXVUdpValueEdit& GridWindow() { return m_grid; }

 private:
  void OnFilterButton();
  void OnDictionaryButton();
  LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);

  XVBaseWrapper* m_pWrapper;
  XVBaseUdpEventHandler* m_pHandler;
  CXVUdpValueEdit m_grid;
  std::string m_strName;
  std::string m_strLabel;
};

class CXVUdpValuePropPage : public CXVBasePropertyPage, public XVAbstractUdpValueDialog {
 public:
  // A null handler takes the wrapper's (XVBaseUdpListProp) when a button
  // is pressed.
  explicit CXVUdpValuePropPage(XVBaseUdpEventHandler* handler = nullptr);
  ~CXVUdpValuePropPage() override;

  BOOL IsPage(UINT templateId) override;
  BOOL OnInitDialog() override;
  void LoadObject(XVBaseWrapper* wrapper) override;
  BOOL ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) override;
  BOOL OnFilter() override;
  BOOL OnDictionary() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CXVUdpValueEdit& GridWindow() { return m_grid; }

 private:
  XVBaseUdpEventHandler* Handler();
  void OnFilterButton();
  void OnDictionaryButton();
  LRESULT OnNcActivate(WPARAM wParam, LPARAM lParam);

  CXVUdpValueEdit m_grid;
  XVBaseUdpEventHandler* m_pHandler;
};

namespace pm::gridcells {
// The main frame keeps its non-client activation while a grid's drop-down
// list is open (the grid kit discards it).
class GridFrameShutdown : public pm::shell::NoFrameShutdown {
 public:
  bool gridDiscardsNcActivate() override;
};
}  // namespace pm::gridcells
