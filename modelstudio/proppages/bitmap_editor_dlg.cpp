/*
 * Edits the named bitmaps of a model in a two-column grid and holds changes to them back in the
 * rows until OK. Filling makes one row per list entry, with the image pointer in the picture cell
 * and the list index as an attribute of the name cell. Deleting only marks and hides a row, while
 * an import adds a row with index -1 whose image the grid keeps in m_imported. OK moves the open
 * edit into the grid, then walks the rows once to rename, create and remove list entries. Cancel
 * just drops the rows and the imported images.
 */
#include "modelstudio/proppages/bitmap_editor_dlg.h"

#include <cstdio>
#include <string>
#include <utility>

#include "modelstudio/gridcells/xv_command_cells.h"
#include "modelstudio/gridcells/xv_picture_cells.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace pm::proppages;

namespace {

constexpr ROWCOL kPictureCol = 1, kNameCol = 2;
constexpr std::size_t kMostPathChars = 259;
constexpr int kNullPen = 5;  // PS_NULL

// A missing attribute and text that is no number both read as 0: "7" gives 7, "12x" gives 12, "x"
// gives 0. As 0 is also the index of the default bitmap, RowIndex tests for an empty text itself
// before it calls this.
long AttributeNumber(const CGXStyle& style, WORD id) {
  const std::string& text = style.GetUserAttribute(id);
  if (text.empty()) return 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return end == text.c_str() ? 0 : value;
}

// The file name without folder and extension.
std::string BitmapNameOf(const std::string& path) {
  // Both separators count and only the last dot ends the name, so "C:\pics\logo.v2.bmp" becomes
  // "logo.v2".
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Opening the file apart from loading it lets ImportFiles tell a file that cannot be opened from
// one that holds no usable picture; each has its own message.
bool Readable(const std::string& path) {
  std::FILE* file = std::fopen(pm::platform::ResolvePath(path).c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// The picture column: the Delete key asks the grid to delete the row.
class BitmapPictureCell : public CBmpControl {
 public:
  BitmapPictureCell(CBitmapGrid* grid) : CBmpControl(grid), grid_(grid) {}
  BOOL OnDeleteCell() override {
    // The cell is read once up front, so the move starts from the row where the key was pressed.
    // The move happens even when the deletion was refused.
    const ROWCOL row = GetRow(), col = GetCol();
    grid_->DeleteBitmapRow(row, col);
    grid_->MoveAfterDelete(row, col);
    return TRUE;
  }

 private:
  CBitmapGrid* grid_;
};

// The name column: the Delete key keeps the name and only moves on.
class BitmapNameCell : public XVCGXEditControl {
 public:
  BitmapNameCell(CBitmapGrid* grid) : XVCGXEditControl(grid, kCtlBitmapName), grid_(grid) {}
  BOOL OnDeleteCell() override {
    grid_->MoveAfterDelete(GetRow(), GetCol());
    return TRUE;
  }

 private:
  CBitmapGrid* grid_;
};

}  // namespace

namespace pm::proppages {

// Looks at the boxes of the pages, then the role types, then the roles, and stops at the first
// hit. The model is walked anew on every call, so no use count has to be kept. Imported rows pass
// -1 and therefore never count as used.
BOOL BitmapInUse(sModel* model, long index) {
  if (!model || !model->role_dict || index < 0) return FALSE;
  for (int d = 0; d < model->ndgrs; ++d) {
    const sDiagr& diagram = model->dgrs[d];
    if (!DiagSlotInUse(diagram) || !diagram.page) continue;
    const sPage& page = *diagram.page;
    for (int b = 0; b < page.dabslots; ++b)
      if (SlotInUse(page.dabs[b]) && page.dabs[b].bmp == index) return TRUE;
  }
  CRDRoleDictionary* dict = model->role_dict;
  CRDRoleTypeListIter types(dict->GetRoleTypeList());
  types.Reset();
  while (types.Advance())
    if (types.GetCurrentItem() && types.GetCurrentItem()->GetBitmapId() == index) return TRUE;
  // Every role, named or not (the name list walk ends at an empty name).
  XVObjectListIterT<CRDRole> roles(dict->GetRoleList());
  while (++roles)
    if (roles.GetCurrentItem()->GetBitmapId() == index) return TRUE;
  return FALSE;
}

}  // namespace pm::proppages

// --- CBitmapGrid ---

CBitmapGrid::CBitmapGrid(CWnd* window, sModel* model)
    : CXVBaseGridCore(window), m_pWindow(window), m_pModel(model) {}

// Defaulted here and not in the header, because destroying m_imported needs the complete
// CRDBitmapImage, which the header only declares.
CBitmapGrid::~CBitmapGrid() = default;

// Controls and attributes are registered here, before FillFromList stores cells that refer to them
// by number.
void CBitmapGrid::OnGridInitialUpdate() {
  CXVBaseGridCore::OnGridInitialUpdate();
  EnableUndo(FALSE);
  RegisterControl(NumberOf(pm::gridcells::kCtlBitmapDisplay),
                  std::make_unique<BitmapPictureCell>(this));
  RegisterControl(NumberOf(kCtlBitmapName), std::make_unique<BitmapNameCell>(this));
  GetStylesMap().RegisterUserAttribute(kAttrBitmapIndex, CGXStyle());
  GetStylesMap().RegisterUserAttribute(kAttrDeleted, CGXStyle());
  // Every cell starts as a name cell that is not deleted, so AddRow has to override only what
  // differs, such as the control of the picture cell.
  StandardStyle().SetControl(NumberOf(kCtlBitmapName)).SetUserAttribute(kAttrDeleted, "0");
  SetRowCount(0);
  SetColCount(2);
  HideRows(0, 0);
  HideCols(0, 0);
  SetDefaultRowHeight(kBitmapRowHeight);
  int width = 0;
  if (m_pWindow && m_pWindow->GetSafeHwnd()) {
    RECT r{};
    m_pWindow->GetClientRect(&r);
    width = static_cast<int>(r.right - r.left);
  }
  SetColWidth(kPictureCol, kPictureCol, width / 4);
  // The name column takes the remainder, so rounding loses no pixel: a client width of 401 gives
  // 100 and 301. Without a window both widths are 0.
  SetColWidth(kNameCol, kNameCol, width - width / 4);
  RemoveGridLines();
}

// The empty pens go into the standard style, beneath all cells. The frame of the current row
// survives this, since GetStyleRowCol lays it over the finished style.
void CBitmapGrid::RemoveGridLines() {
  CGXStyle::Pen none;
  none.style = kNullPen;
  for (int side = 0; side < 4; ++side) StandardStyle().SetBorders(side, none);
}

void CBitmapGrid::SortByName() {
  if (GetRowCount() > 1) SortRows(1, GetRowCount(), kNameCol, TRUE);
  // The frame stays on the current cell's row wherever the sort put it.
  ROWCOL row = 0, col = 0;
  if (GetCurrentCell(&row, &col)) m_nFramedRow = row;
}

// The returned row number holds only until the next sort. The picture cell keeps a bare pointer,
// so the image must outlive the row or be cleared from it, as ApplyChanges does.
ROWCOL CBitmapGrid::AddRow(const std::string& name, long index, CRDBitmapImage* image) {
  const ROWCOL row = GetRowCount() + 1;
  InsertRows(row, 1);
  CGXStyle picture;
  picture.SetControl(NumberOf(pm::gridcells::kCtlBitmapDisplay));
  if (image) picture.SetItemDataPtr(image);
  StoreStyleRowCol(row, kPictureCol, picture, gxOverride);
  CGXStyle text;
  text.SetValue(name).SetUserAttribute(kAttrBitmapIndex, std::to_string(index));
  StoreStyleRowCol(row, kNameCol, text, gxOverride);
  return row;
}

void CBitmapGrid::FillFromList(CRDBitmapList* list) {
  if (!list) return;
  CRDBitmapListIter it(list);
  it.Reset();
  while (it.Advance()) {
    CRDBitmapImage* image = it.GetCurrentItem();
    if (!image) continue;
    // A picture that cannot be loaded leaves its cell empty.
    const RDDibBlock* dib = image->GethDib();
    // The trial load works on a local copy of the block. Without a block the copy is empty, and
    // the test of `dib` below keeps the load from running on it.
    RDDibBlock copy = dib ? *dib : RDDibBlock();
    const bool loads = dib && CRDBitmapImage::LoadDIBFromObject(copy);
    AddRow(image->GetBitmapName(), it.GetCurrentIndex(), loads ? image : nullptr);
  }
  // The iterator gives name order already; one sort makes the grid's own.
  RemoveGridLines();
  SortByName();
  if (GetRowCount() > 0) SetCurrentCell(1, kPictureCol);
}

ROWCOL CBitmapGrid::AddImportedRow(const std::string& name, std::unique_ptr<CRDBitmapImage> image) {
  // The pointer is taken before the move, which leaves `image` null. Later growth of the vector
  // moves only the unique_ptrs, so the address stored in the row stays good.
  CRDBitmapImage* raw = image.get();
  m_imported.push_back(std::move(image));
  return AddRow(name, -1, raw);
}

void CBitmapGrid::SetDeleteButton(CWnd* button) {
  m_pDeleteButton = button;
  ROWCOL row = 0, col = 0;
  // The dialog calls this after filling, when the current cell is already set. Without the update
  // here the button would keep its old state until the user moved to another cell.
  if (GetCurrentCell(&row, &col)) UpdateDeleteButton(row);
}

void CBitmapGrid::UpdateDeleteButton(ROWCOL row) {
  // Only index 0 disables the button. A bitmap in use leaves it enabled, and DeleteBitmapRow
  // refuses with a message.
  if (m_pDeleteButton) m_pDeleteButton->EnableWindow(RowIndex(row) != 0 ? TRUE : FALSE);
}

long CBitmapGrid::RowIndex(ROWCOL row) const {
  CGXStyle style;
  ComposeStyleRowCol(row, kNameCol, &style);
  const std::string& text = style.GetUserAttribute(kAttrBitmapIndex);
  // A row without the attribute counts as an import; read as a plain number it would pass for the
  // default bitmap.
  if (text.empty()) return -1;
  return AttributeNumber(style, kAttrBitmapIndex);
}

BOOL CBitmapGrid::IsRowDeleted(ROWCOL row) const {
  CGXStyle style;
  // The composed style includes the standard style, so a row that was never marked reads the "0"
  // set there.
  ComposeStyleRowCol(row, kNameCol, &style);
  return AttributeNumber(style, kAttrDeleted) == 1;
}

std::string CBitmapGrid::RowName(ROWCOL row) const { return GetValueRowCol(row, kNameCol); }

// Reads the stored cell alone, with no defaults mixed in. Null means that the picture did not load
// or that ApplyChanges has cleared the pointer.
CRDBitmapImage* CBitmapGrid::RowImage(ROWCOL row) const {
  const CGXStyle* style = GetStoredStyle(row, kPictureCol);
  return style ? static_cast<CRDBitmapImage*>(style->GetItemDataPtr()) : nullptr;
}

BOOL CBitmapGrid::IsBitmapInUse(int index) const { return BitmapInUse(m_pModel, index); }

// Data rows start at 1, so the default `except` of 0 leaves none out. A deleted row still holds
// its name, which therefore cannot be given to another row while the dialog is open.
BOOL CBitmapGrid::IsNameInRows(const std::string& name, ROWCOL except) const {
  for (ROWCOL row = 1; row <= GetRowCount(); ++row)
    if (row != except && pm::cp1252::EqualsNoCase(RowName(row), name)) return TRUE;
  return FALSE;
}

BOOL CBitmapGrid::DeleteBitmapRow(ROWCOL row, ROWCOL) {
  if (row < 1 || row > GetRowCount()) return FALSE;
  // In this grid only a deletion hides a row from 1 up, so a hidden row is already marked.
  if (IsRowHidden(row)) return TRUE;
  const long index = RowIndex(row);
  if (index == 0) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrDefaultBitmapCannotDeleted),
                  MB_ICONINFORMATION);
    return FALSE;
  }
  if (IsBitmapInUse(static_cast<int>(index))) {
    AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrBitmapUseCannotDeleted, RowName(row).c_str()),
                  MB_ICONEXCLAMATION);
    return FALSE;
  }
  // The override carries just the mark, so name and index stay in the cell. ApplyChanges needs
  // that index later to find the list entry.
  CGXStyle mark;
  mark.SetUserAttribute(kAttrDeleted, "1");
  StoreStyleRowCol(row, kNameCol, mark, gxOverride);
  HideRows(row, row);
  Redraw();
  return TRUE;
}

void CBitmapGrid::MoveAfterDelete(ROWCOL row, ROWCOL col) {
  for (ROWCOL next = row + 1; next <= GetRowCount(); ++next) {
    if (!IsRowHidden(next)) {
      SetCurrentCell(next, col);
      return;
    }
  }
  // The decrement sits inside the test, so the walk covers row - 1 down to 1: from row 3 it tries
  // 2, then 1, and from row 1 nothing. When no visible row is left, the current cell is not moved.
  for (ROWCOL above = row; above-- > 1;) {
    if (!IsRowHidden(above)) {
      SetCurrentCell(above, col);
      return;
    }
  }
}

void CBitmapGrid::GetStyleRowCol(ROWCOL row, ROWCOL col, CGXStyle& style) const {
  CXVBaseGridCore::GetStyleRowCol(row, col, style);
  if (row != m_nFramedRow || row == 0) return;
  // The two cells of the current row show one rectangle.
  const CGXStyle::Pen line{0, 1, RGB(0, 0, 0)};
  // Both cells get sides 0 and 2, the picture cell adds side 1 and the name cell side 3, so no
  // line falls between them. Nothing is stored in the cells, and the old row needs no cleaning up
  // when the frame moves.
  style.SetBorders(0, line).SetBorders(2, line);
  style.SetBorders(col == kPictureCol ? 1 : 3, line);
}

void CBitmapGrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
  CXVBaseGridCore::OnMovedCurrentCell(row, col);
  m_bRowChanged = row != m_nFramedRow;
  if (m_bRowChanged) {
    m_nFramedRow = row;
    // The frame is made when the styles are fetched, so the row it leaves and the row it enters
    // must both be drawn again. A move within one row skips this.
    Redraw();
  }
  UpdateDeleteButton(row);
}

// Checks the text in the edit control, not the stored value. A refusal puts the stored name back
// into the control and returns FALSE.
BOOL CBitmapGrid::OnValidateCell(ROWCOL row, ROWCOL col) {
  if (col != kNameCol) return CXVBaseGridCore::OnValidateCell(row, col);
  CGXControl* control = GetCurrentCellControl();
  if (!control) return TRUE;
  const std::string typed = control->GetCurrentText();
  const std::string name = pm::platform::Trim(typed, pm::platform::kLineSpace);
  if (name.empty()) {
    AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrUnnamedBitmapAllowed),
                  MB_ICONINFORMATION);
    control->SetCurrentText(GetValueRowCol(row, col));
    return FALSE;
  }
  // The row itself is left out, so a change of case alone, "logo" to "Logo", is accepted.
  if (IsNameInRows(name, row)) {
    AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrNameAlreadyUse, typed.c_str()),
                  MB_ICONEXCLAMATION);
    control->SetCurrentText(GetValueRowCol(row, col));
    return FALSE;
  }
  // The trimmed text goes back into the control, so that surrounding blanks do not reach the cell.
  control->SetCurrentText(name);
  return TRUE;
}

BOOL CBitmapGrid::ApplyChanges(CRDBitmapList* list) {
  if (!list) return FALSE;
  BOOL changed = FALSE;
  for (ROWCOL row = 1; row <= GetRowCount(); ++row) {
    const long index = RowIndex(row);
    const BOOL deleted = IsRowDeleted(row);
    CRDBitmapImage* image = RowImage(row);
    const std::string name = RowName(row);
    // The comparison is exact, so a change of case counts as a rename. For a row from the list
    // this is the list's own image and the new name takes effect there; for an import it is the
    // grid's image, copied into the list below.
    if (image && image->GetBitmapName() != name) {
      image->SetBitmapName(name);
      changed = TRUE;
    }
    if (index == -1) {
      // An entry is only made for an image that holds a picture.
      if (!deleted && image && image->GethDib()) {
        long made = -1;
        CRDBitmapContext context(name);
        if (list->AddItem(context, made) && list->IsValidIndex(made)) {
          *list->GetItemAt(made) = *image;
          changed = TRUE;
        }
      }
      // Frees the import whether it was stored or deleted. The row's pointer would dangle after
      // that, so it is cleared next, and a second ApplyChanges then finds no image and adds
      // nothing for this row.
      for (auto it = m_imported.begin(); it != m_imported.end(); ++it) {
        if (it->get() == image) {
          m_imported.erase(it);
          break;
        }
      }
      CGXStyle none;
      none.SetItemDataPtr(nullptr);
      StoreStyleRowCol(row, kPictureCol, none, gxOverride);
    } else if (index >= 0 && deleted && list->IsValidIndex(index)) {
      // The entry's image goes with it: the row forgets it.
      CGXStyle none;
      none.SetItemDataPtr(nullptr);
      StoreStyleRowCol(row, kPictureCol, none, gxOverride);
      // Later rows still use the indexes they got when the grid was filled, so the loop relies on
      // a removal leaving the indexes of the other entries unchanged.
      list->RemoveItem(index);
      changed = TRUE;
    }
  }
  return changed;
}

// --- CXVBitmapEditorDlg ---

CXVBitmapEditorDlg::CXVBitmapEditorDlg(sModel* model, CWnd* parent)
    : CXVBaseDialog(IDD, parent), m_pModel(model) {
  // Without a model or role dictionary the list stays null, and OnInitDialog closes the dialog as
  // cancelled.
  if (model && model->role_dict) m_pList = model->role_dict->GetBitmapList();
}

CXVBitmapEditorDlg::~CXVBitmapEditorDlg() = default;

BOOL CXVBitmapEditorDlg::OnInitDialog() {
  const BOOL result = CXVBaseDialog::OnInitDialog();
  m_grid.SetCore(std::make_unique<CBitmapGrid>(&m_grid, m_pModel));
  // The window must be attached before the layout measures it, as OnGridInitialUpdate gives both
  // columns a width of 0 when there is no window handle.
  m_grid.SubclassDlgItem(IDC_GRID, this);
  Grid()->Initialize();
  if (!m_pList) {
    EndDialog(IDCANCEL);
    return result;
  }
  Grid()->FillFromList(m_pList);
  Grid()->SetDeleteButton(GetDlgItem(IDC_DELETE));
  return result;
}

BOOL CXVBitmapEditorDlg::IsNameInGrid(const std::string& name) const {
  return Grid() && Grid()->IsNameInRows(name);
}

void CXVBitmapEditorDlg::ApplyChanges(BOOL store) {
  if (!store || !Grid() || !m_pList) return;
  if (Grid()->ApplyChanges(m_pList)) dirty_mod(m_pModel);
}

void CXVBitmapEditorDlg::OnOK() {
  // ApplyChanges reads stored cell values, so text still being edited has to be transferred first.
  // If that fails, the dialog stays open and nothing is written.
  if (Grid() && !Grid()->TransferCurrentCell()) return;
  ApplyChanges(TRUE);
  EndDialog(IDOK);
}

void CXVBitmapEditorDlg::ImportFiles(const std::vector<std::string>& paths) {
  CBitmapGrid* grid = Grid();
  if (!grid || !m_pList) return;
  bool first = true;
  for (const std::string& path : paths) {
    // An empty path ends the whole import; it is not skipped like a file that is refused below.
    if (path.empty()) break;
    // Only the first path sets the remembered folder, and it does so before any file is checked,
    // so a refused import changes it too.
    if (first && write_default_sect_profile_string)
      write_default_sect_profile_string(kBitmapPathSetting, pm::platform::FolderOf(path).c_str());
    first = false;
    const std::string name = BitmapNameOf(path);
    // The list keeps its old names until OK, so the grid is asked as well: it knows the renames
    // and the files added earlier in this loop. Of "a/logo.bmp" and "b/logo.bmp" the second is
    // refused.
    long found = -1;
    // The rename test: without regard to case, deleted rows included.
    if (m_pList->IsNameInList(name, found) || IsNameInGrid(name)) {
      AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrCannotImportBitmapBitmap, name.c_str()),
                    MB_ICONEXCLAMATION);
      continue;
    }
    // A file that gives no picture adds no row.
    if (!Readable(path)) {
      AfxMessageBox(LoadMsgStr1(pm::uiresources::kStrOpenFile, path.c_str()), MB_ICONEXCLAMATION);
      continue;
    }
    auto image = std::make_unique<CRDBitmapImage>();
    if (!image->LoadFromFile(path.c_str())) {
      AfxMessageBox(pm::uiresources::NumberOf(pm::uiresources::kStrBitmapCorrupted),
                    MB_ICONEXCLAMATION);
      continue;
    }
    // Image and row start with the same name, so ApplyChanges sees a rename only if the user edits
    // the cell afterwards.
    image->SetBitmapName(name);
    grid->AddImportedRow(name, std::move(image));
  }
  grid->RemoveGridLines();
  grid->SortByName();
  grid->Redraw();
}

void CXVBitmapEditorDlg::OnImport() {
  std::string start = get_default_sect_profile_string
                          ? get_default_sect_profile_string(kBitmapPathSetting, "")
                          : std::string();
  if (start.size() > kMostPathChars) start.resize(kMostPathChars);
  if (start.empty()) {
    char documents[MAX_PATH] = {};
    const HRESULT hr =
        SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents);
    // 0 and 1 are S_OK and S_FALSE. With other results `start` stays empty and the chooser gets no
    // folder.
    if (hr == 0 || hr == 1) start = documents;
  }
  const char* filter = LoadMsgStr(pm::uiresources::kStrBitmapFilesBmpBmp);
  CXVBaseFileDialog chooser(
      TRUE, TRUE, "BMP", nullptr,
      OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
      filter ? filter : "", this);
  chooser.m_ofn.initialDir = start;
  if (chooser.DoModal() != IDOK) return;
  ImportFiles(chooser.GetPathNames());
}

void CXVBitmapEditorDlg::OnDelete() {
  CBitmapGrid* grid = Grid();
  ROWCOL row = 0, col = 0;
  if (!grid || !grid->GetCurrentCell(&row, &col)) return;
  grid->DeleteBitmapRow(row, col);
  // Works from either column, unlike the Delete key, which deletes nothing in the name column.
  grid->MoveAfterDelete(row, col);
}

const pm::platform::ui::MessageMap* CXVBitmapEditorDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnCommandEntry(IDC_IMPORT, &CXVBitmapEditorDlg::OnImport),
                               OnCommandEntry(IDC_DELETE, &CXVBitmapEditorDlg::OnDelete)}};
  return &map;
}

namespace pm::proppages {

void RunBitmapDictionary() {
  if (!gp_cm) return;
  CXVBitmapEditorDlg dialog(gp_cm, nullptr);
  // g_helpid is global, so it is set just while the modal dialog runs and reset whatever the
  // outcome. The result of DoModal is not needed, because OnOK has already written the list.
  g_helpid = kHelpBitmapDictionary;
  dialog.DoModal();
  g_helpid = kHelpNone;
}

}  // namespace pm::proppages
