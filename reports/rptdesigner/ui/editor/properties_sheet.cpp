/*
 * Drives the modeless Properties sheet by swapping its element pages to suit the kind of the
 * selected element. ShowElement records the index, kind and path, has the pages rebuilt only when
 * the kind differs from the last one, and then Refresh hands the element's format to the pages
 * that exist. The tree page is a member and stays at index 0, while the element pages come and go
 * behind it. Closing hides the window and resets the kind, so the next element with a real kind
 * builds fresh pages.
 */
#include "reports/rptdesigner/ui/editor/properties_sheet.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>

#include "platform/core/messages.h"
#include "platform/core/services.h"

// The close box and Escape only hide the sheet: the window and its pages
// stay for the next "Properties".
class CJXRPropertiesSheet::CloseFilter : public QObject {
 public:
  explicit CloseFilter(CJXRPropertiesSheet* sheet) : sheet_(sheet) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // Ignoring the event and returning true keeps it from the dialog, whose own handling would
      // close it.
      event->ignore();
      sheet_->CloseWindow();
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      sheet_->CloseWindow();
      return true;
    }
    return false;
  }

 private:
  CJXRPropertiesSheet* sheet_;
};

CJXRPropertiesSheet::CJXRPropertiesSheet(CWnd* owner)
    : CPropertySheet(IDS_JXR_PROPERTIES, owner), m_pOwner(owner) {
  SetNoApplyButton(TRUE);
  // The tree page goes in first, so page 0 is the tree and the element pages start at 1;
  // SetActivePage(0) relies on this.
  AddPage(&m_treePage);
}

// The pages leave the sheet while its window still stands; the window goes
// with the base.
CJXRPropertiesSheet::~CJXRPropertiesSheet() { DropElementPages(); }

// A hidden sheet counts as having no window, although its handle still exists.
BOOL CJXRPropertiesSheet::HasWindow() const {
  return m_hWnd != nullptr && IsWindowVisible() ? TRUE : FALSE;
}

void CJXRPropertiesSheet::OpenWindow() {
  if (m_hWnd == nullptr) {
    Create(m_pOwner);
    // A modeless sheet has no buttons: its pages write every change at once.
    for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
    }
    if (QDialog* dialog = Dialog()) {
      // Qt does not own an event filter, so the sheet holds it for as long as the dialog may call
      // it.
      m_closeFilter = std::make_unique<CloseFilter>(this);
      dialog->installEventFilter(m_closeFilter.get());
    }
  } else {
    ShowWindow(SW_SHOW);
  }
  if (GetActiveIndex() < 0) SetActivePage(0);
}

void CJXRPropertiesSheet::CloseWindow() {
  // With the kind back at JXR_KIND_NONE, showing even the same element again differs from the
  // previous kind and rebuilds the pages.
  m_nIndex = -1;
  m_nKind = JXR_KIND_NONE;
  m_bSameElement = FALSE;
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

void CJXRPropertiesSheet::OnClose() { CloseWindow(); }

BOOL CJXRPropertiesSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == IDOK || id == IDCANCEL) {
    // The pages wrote every change at once: nothing to commit or undo.
    CloseWindow();
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}

void CJXRPropertiesSheet::ShowElement(int index, const CIdPath* path) {
  // Only the index is compared, so two nodes inside one element count as the same element. The
  // test must come before m_nIndex is overwritten.
  m_bSameElement = index == m_nIndex ? TRUE : FALSE;
  const int kind = CJXRLayoutManager::Instance().GetElementKind(index, path);
  const int previous = m_nKind;
  m_nIndex = index;
  m_nKind = kind;
  m_pPath = path;
  if (kind != previous) RebuildPages();
  Refresh();
}

void CJXRPropertiesSheet::Refresh() {
  m_treePage.ShowElement(m_nIndex, m_pPath);
  CJXRFormat* format = CJXRLayoutManager::Instance().GetFormat(m_nIndex, m_pPath);
  switch (m_nKind) {
    case JXR_KIND_DOCUMENT:
      if (m_title) m_title->SetFormat(format);
      if (m_header) m_header->SetFormat(format);
      if (m_footer) m_footer->SetFormat(format);
      if (m_definition) m_definition->SetFormat(format);
      if (m_export) m_export->SetFormat(format);
      break;
    case JXR_KIND_SECTION:
      if (m_section) m_section->SetFormat(format);
      break;
    case JXR_KIND_TABLE:
      if (m_table) m_table->SetFormat(format);
      break;
    case JXR_KIND_COLUMN:
      if (m_columnHeader) m_columnHeader->SetFormat(format);
      if (m_columnCell) m_columnCell->SetFormat(format);
      break;
    default:
      break;
  }
}

void CJXRPropertiesSheet::DropElementPages() {
  // From the last page down; each page leaves the sheet as it goes.
  m_columnCell.reset();
  m_columnHeader.reset();
  m_table.reset();
  m_section.reset();
  m_export.reset();
  m_definition.reset();
  m_footer.reset();
  m_header.reset();
  m_title.reset();
}

void CJXRPropertiesSheet::RebuildPages() {
  // Read before the element pages go, since dropping them can change the active page.
  const int active = GetActiveIndex();
  DropElementPages();
  switch (m_nKind) {
    case JXR_KIND_DOCUMENT:
    case JXR_KIND_DOC_NODE:
    case JXR_KIND_DOC_LEAF:
      m_title = std::make_unique<CJXRDocTitle>();
      m_header = std::make_unique<CJXRDocHeader>();
      m_footer = std::make_unique<CJXRDocFooter>();
      m_definition = std::make_unique<CJXRDocDefinition>();
      m_export = std::make_unique<CJXRDocExportProp>();
      for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{
               m_title.get(), m_header.get(), m_footer.get(), m_definition.get(), m_export.get()}) {
        AddPage(p);
      }
      break;
    case JXR_KIND_SECTION:
      m_section = std::make_unique<CJXRSection>();
      AddPage(m_section.get());
      break;
    case JXR_KIND_TABLE:
      m_table = std::make_unique<CJXRTable>();
      AddPage(m_table.get());
      break;
    case JXR_KIND_COLUMN:
      m_columnHeader = std::make_unique<CJXRColumnHeader>();
      m_columnCell = std::make_unique<CJXRColumnCell>();
      AddPage(m_columnHeader.get());
      AddPage(m_columnCell.get());
      break;
    default:
      break;
  }
  if (m_hWnd == nullptr) return;
  // Page 1 is the first element page: someone on the section page who selects a table lands on the
  // table page. Otherwise the tree page is chosen, but only if no page is active.
  if (active == 1 && GetPageCount() > 1) {
    SetActivePage(1);
  } else if (GetActiveIndex() < 0) {
    SetActivePage(0);
  }
}

void CJXRPropertiesSheet::DropNode(const CIdPath* path) { m_treePage.DropNode(path); }
