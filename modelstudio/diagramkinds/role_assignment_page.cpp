/*
 * Shows an object's roles in a grid on a property page and hands them back when the sheet is
 * stored. The shared set-up, fill and store routines work on the RoleGrid interface, which
 * CoreCells implements over the grid core. LoadObject has to leave the wrapper with the grid
 * before OnInitDialog runs, because the rows are filled from it there; StoreObject later reads the
 * same cells. Edits travel from the core to its window, which raises NotifyModified.
 */
#include "modelstudio/diagramkinds/role_assignment_page.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <cstdlib>
#include <string>

#include "procdata/geometry/hooks.h"

namespace {

using pm::diagramkinds::kDefaultRoleTypeShare;

// Falls back to the default when the profile hook is not installed or the text does not start with
// a number: strtol then leaves end at the start of the text. "450" and "450x" both give 450, "abc"
// gives 500.
int ReadRoleTypeShare() {
  if (!get_default_sect_profile_string) return kDefaultRoleTypeShare;
  const std::string text = get_default_sect_profile_string(
      "RoleTypeWidth", std::to_string(kDefaultRoleTypeShare).c_str());
  char* end = nullptr;
  const long share = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? kDefaultRoleTypeShare : static_cast<int>(share);
}

// The role grid over the kit's core: header cells and role combo cells with
// user attribute 14312.
class CoreCells : public pm::diagramkinds::RoleGrid {
 public:
  explicit CoreCells(CRoleTypeCore& core) : core_(core) {}
  int GetRowCount() override { return static_cast<int>(core_.GetRowCount()); }
  void SetRowCount(int rows) override {
    // ROWCOL is unsigned, so a negative count is raised to 0 first; cast directly, -1 would become
    // a huge row count.
    core_.SetRowCount(static_cast<ROWCOL>(rows < 0 ? 0 : rows));
  }
  void SetColCount(int cols) override {
    core_.SetColCount(static_cast<ROWCOL>(cols < 0 ? 0 : cols));
  }
  void SetCell(int row, int col, UINT control, const std::string& value, long attribute) override {
    core_.m_nTargetRow = static_cast<ROWCOL>(row);
    core_.m_nTargetCol = static_cast<ROWCOL>(col);
    CGXStyle style;
    const bool header = control == pm::diagramkinds::kRoleHeaderControl;
    style.SetControl(static_cast<WORD>(header ? GX_IDS_CTRL_HEADER : control)).SetValue(value);
    // Row 0 gets no attribute. In the other rows the number is kept as decimal text, which
    // GetCellAttribute parses back, so 12 is stored as "12" and read as 12.
    if (row > 0)
      style.SetUserAttribute(pm::gridcells::kAttrListSelection, std::to_string(attribute));
    core_.SetStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), style, gxOverride, 0);
  }
  long GetCellAttribute(int row, int col) override {
    CGXStyle style;
    core_.ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), &style);
    const std::string& text = style.GetUserAttribute(pm::gridcells::kAttrListSelection);
    // A cell without the attribute reads as -1, which keeps it apart from a stored 0.
    return text.empty() ? -1 : std::strtol(text.c_str(), nullptr, 10);
  }
  int GetClientWidth() override { return core_.ClientWidth(); }
  void SetColWidth(int col, int width) override {
    core_.SetColWidth(static_cast<ROWCOL>(col), static_cast<ROWCOL>(col), width);
  }

 private:
  CRoleTypeCore& core_;
};

// Delete on the role cell clears the role, also while its text is being
// edited (where the grid would only take the character after the caret).
class RoleDeleteKey : public QObject {
 public:
  RoleDeleteKey(CRoleTypeCore& core, QObject* parent) : QObject(parent), core_(core) {}

 protected:
  // Takes over only a plain Delete in column 1 below the header row; other keys, Delete with a
  // modifier and other cells go on to normal handling. Returning true ends the event here, so the
  // grid does not also act on the key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Delete ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
      return QObject::eventFilter(watched, event);
    ROWCOL row = 0, col = 0;
    CGXControl* control = core_.GetCurrentCellControl();
    if (!control || !core_.GetCurrentCell(&row, &col) || row == 0 || col != 1)
      return QObject::eventFilter(watched, event);
    // A cell that is merely current is put into editing first, so OnDeleteCell meets an active
    // control in both cases.
    if (!control->IsActive()) control->OnStartEditing();
    control->OnDeleteCell();
    core_.Redraw();
    return true;
  }

 private:
  CRoleTypeCore& core_;
};

}  // namespace

// --- CRoleTypeCore ---

CRoleTypeCore::CRoleTypeCore(CRoleTypeGrid* window)
    : CXVBaseGridCore(window), m_pWindow(window), m_pCells(std::make_unique<CoreCells>(*this)) {}

CRoleTypeCore::~CRoleTypeCore() = default;

void CRoleTypeCore::OnModifyCell(ROWCOL row, ROWCOL col) {
  CXVBaseGridCore::OnModifyCell(row, col);
  if (m_pWindow) m_pWindow->NotifyModified();
}

// The notification goes out whatever the base class returns, so an edit whose end was refused is
// reported too.
BOOL CRoleTypeCore::OnEndEditing(ROWCOL row, ROWCOL col) {
  const BOOL done = CXVBaseGridCore::OnEndEditing(row, col);
  if (m_pWindow) m_pWindow->NotifyModified();
  return done;
}

// Gives 0 as long as there is no window handle to measure.
int CRoleTypeCore::ClientWidth() const {
  if (!m_pWindow || !m_pWindow->GetSafeHwnd()) return 0;
  RECT r{};
  m_pWindow->GetClientRect(&r);
  return static_cast<int>(r.right - r.left);
}

// --- CRoleTypeGrid ---

CRoleTypeGrid::CRoleTypeGrid() = default;
CRoleTypeGrid::~CRoleTypeGrid() = default;

QWidget* CRoleTypeGrid::MakeWidget(const std::string& text, QWidget* parent) {
  if (!m_pCore) return CControlWnd::MakeWidget(text, parent);
  m_pView = new pm::platform::ui::GridView(*m_pCore, parent);
  // The view is the filter's parent, so Qt deletes the filter together with the view. The filter
  // holds a plain reference to the core, which therefore has to outlive the view.
  m_pView->installEventFilter(new RoleDeleteKey(*m_pCore, m_pView));
  return m_pView;
}

void CRoleTypeGrid::InitialiseGrid() {
  if (!m_pCore) return;
  // The core is initialised once at most, but the columns are set up again on each call.
  // Initialisation comes first because the column set-up works on the core's cells.
  if (!m_pCore->IsInitialized()) m_pCore->Initialize();
  m_pCore->EnableUndo(FALSE);
  pm::diagramkinds::SetUpRoleColumns(m_pCore->Cells(), ReadRoleTypeShare());
  m_pCore->Redraw();
}

// --- CRoleAssignmentPropPage ---

CRoleAssignmentPropPage::CRoleAssignmentPropPage() : CXVBasePropertyPage(0, IDD) {}

CRoleAssignmentPropPage::~CRoleAssignmentPropPage() = default;

BOOL CRoleAssignmentPropPage::OnInitDialog() {
  m_name.SubclassDlgItem(IDC_NAME, this);
  m_label.SubclassDlgItem(IDC_NAME_LABEL, this);
  SetNameControl(&m_name);
  SetNameLabelControl(&m_label);
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  // Subclassing the grid item makes its widget through MakeWidget, which builds the grid view only
  // if a core is already attached; otherwise a plain control widget would appear.
  m_grid.AttachCore(std::make_unique<CRoleTypeCore>(&m_grid));
  m_grid.SubclassDlgItem(IDC_GRID, this);
  m_grid.InitialiseGrid();
  if (CRoleTypeCore* core = m_grid.GetCore()) {
    // Updates are locked while the rows are filled, and one redraw after unlocking shows the
    // result.
    core->LockUpdate(TRUE);
    pm::diagramkinds::FillRoleGrid(core->Cells(), m_grid.GetWrapper());
    core->LockUpdate(FALSE);
    core->Redraw();
  }
  return result;
}

void CRoleAssignmentPropPage::LoadObject(XVBaseWrapper* wrapper) {
  m_grid.AttachPage(this);
  m_grid.SetWrapper(wrapper);
}

BOOL CRoleAssignmentPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  CRoleTypeCore* core = m_grid.GetCore();
  if (!core) return FALSE;
  // Brings a value still open in the cell editor into the grid before the cells are read; without
  // this, a role chosen just before applying could be missed.
  core->TransferCurrentCell();
  return pm::diagramkinds::StoreRoleGrid(core->Cells(), wrapper);
}
