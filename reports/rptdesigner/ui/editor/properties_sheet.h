#pragma once
// The modeless "Properties" sheet of the template editor: the property
// tree page, then the element pages of the selected element's kind.
#include <memory>

#include "platform/qt/qt_propsheet.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/ui/editor/tree_page.h"
#include "reports/rptdesigner/ui/element_pages.h"
#include "reports/rptdesigner/ui/export_pages.h"
#include "reports/rptdesigner/ui/page_parts.h"

inline constexpr UINT IDS_JXR_PROPERTIES = 32850;

class CJXRPropertiesSheet : public CPropertySheet,
                            public CJXRPropertySheet,
                            public pm::rptdesigner::ui::CJXRShownElement {
 public:
  explicit CJXRPropertiesSheet(CWnd* owner);
  ~CJXRPropertiesSheet() override;

  // Makes the window (once) or shows it again.
  void OpenWindow();
  // Closes the window as its close box does; the object stays.
  void CloseWindow();

  // CJXRPropertySheet
  BOOL HasWindow() const override;
  void ShowElement(int index, const CIdPath* path) override;
  void DropNode(const CIdPath* path) override;
  // CJXRShownElement
  int GetCurrentIndex() const override { return m_nIndex; }
  // OK, Cancel, Escape and the close box only close the window.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  const CIdPath* GetCurrentPath() const { return m_pPath; }
  int GetCurrentKind() const { return m_nKind; }
  BOOL IsSameElement() const { return m_bSameElement; }
  // Keeps the path the list showed last (freed with the next one).
  void KeepPath(CIdPath* path) { m_kept.reset(path); }
  CJXRTreePage& TreePage() { return m_treePage; }

 protected:
  void OnClose() override;

 private:
  void Refresh();
  void RebuildPages();
  void DropElementPages();

  int m_nIndex = -1;
  const CIdPath* m_pPath = nullptr;
  int m_nKind = JXR_KIND_NONE;
  BOOL m_bSameElement = FALSE;
  CWnd* m_pOwner = nullptr;
  CJXRTreePage m_treePage;
  std::unique_ptr<CJXRDocTitle> m_title;
  std::unique_ptr<CJXRDocHeader> m_header;
  std::unique_ptr<CJXRDocFooter> m_footer;
  std::unique_ptr<CJXRDocDefinition> m_definition;
  std::unique_ptr<CJXRDocExportProp> m_export;
  std::unique_ptr<CJXRSection> m_section;
  std::unique_ptr<CJXRTable> m_table;
  std::unique_ptr<CJXRColumnHeader> m_columnHeader;
  std::unique_ptr<CJXRColumnCell> m_columnCell;
  std::unique_ptr<CIdPath> m_kept;
  class CloseFilter;
  std::unique_ptr<CloseFilter> m_closeFilter;
};
