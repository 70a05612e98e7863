#pragma once
// "Web Page": one page as a tree of its elements, with Delete, Links, View
// and the save on OK; and "Web Page Template", the name and description of
// the page's template element.
#include <functional>
#include <utility>
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/web/components/core/component_choices.h"
#include "reports/reportnav/web/dialogs/core/page_tree.h"

namespace pm::reportnav::web {

inline constexpr UINT IDD_WEB_PAGE_EDIT = 6272;
inline constexpr int IDC_PAGE_TITLE = 1209;
inline constexpr int IDC_PAGE_TREE = 1181;
inline constexpr int IDC_PAGE_FIND = 1207;
inline constexpr int IDC_PAGE_LINKS = 1208;
inline constexpr int IDC_PAGE_VIEW = 1216;
inline constexpr int IDC_PAGE_SAVE = 1217;
inline constexpr UINT WM_WEBPAGE_DELETEELEMENT = 0x0400 + 12000;

inline constexpr UINT IDD_WEB_TEMPLATE = 6280;
inline constexpr int IDC_TEMPLATE_NAME = 1182;
inline constexpr int IDC_TEMPLATE_HISTORY = 1222;
inline constexpr int IDC_TEMPLATE_DESCRIPTION = 1221;

// The element tree's list: Delete asks the dialog to delete the selected
// element; the arrows move the selection. A row cut off at the right edge
// shows whole in a tip over it.
class CWebPageTreeList : public controls::CListBoxWithTips {
 public:
  ~CWebPageTreeList() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  // Rows are drawn: indentation with dotted connector lines, the expand
  // glyph (bitmap 2083 open, 2082 closed), the element's icon, its label
  // (bold for a component) and its text in grey; the row is the height of
  // bitmap 6277 and 4 pixels.
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
  // The element of a row (the dialog's rows).
  std::function<CHtmlElement*(int row)> elementAt;
  // The connector lines of the rows, in order (set with the rows).
  void SetLines(std::vector<TreeRowLines> lines) { lines_ = std::move(lines); }
  // Within the row: the expand glyph's box (empty without one), where the
  // label starts, and the label's box (the label and its NAME; the text
  // for a row without a label), in the row's coordinates.
  RECT MarkRect(int row) const;
  int LabelLeft(int row) const;
  RECT LabelRect(int row) const;
  // Drop feedback: the row whose bottom edge shows an inverted bar (-1:
  // none).
  void SetDropRow(int row);
  int DropRow() const { return dropRow_; }
  // The selected row's element as it is drawn (the page searches on from it).
  std::function<void(CHtmlElement* element)> onSelectedDrawn;
  // A right click on a row (the row, the screen point).
  std::function<void(int row, POINT screen)> onContextMenu;
  // A left press (or double click) on a row's expand mark.
  std::function<void(int row)> onToggle;
  // A drag of a row's element starts: the row and its rectangle across the
  // list (screen coordinates), the key flags; false when the row's element
  // may not be dragged.
  std::function<bool(int row, const RECT& screen, UINT keys)> onDragStart;
  // Whether the row's element may be dragged (its tag is not fixed).
  std::function<bool(int row)> canDrag;

  void OnLButtonDown(UINT flags, POINT point) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;

 private:
  LRESULT OnKeyDown(WPARAM key, LPARAM);
  HBITMAP Bitmap(UINT id);
  void Measure();
  int RowAt(POINT point) const;
  POINT ToScreen(POINT point) const;
  // The widths of a row's label and text in their fonts.
  void Extents(HDC dc, const CHtmlElement& e, int& label, int& text) const;
  // The dotted lines and the drop bar: the browser's pattern brush
  // inverted over the row.
  void Invert(HDC dc, int left, int top, int right, int bottom);
  std::vector<std::pair<UINT, HBITMAP>> bitmaps_;
  std::vector<TreeRowLines> lines_;
  HBRUSH pattern_ = nullptr;
  int rowHeight_ = 20, glyphWidth_ = 9, glyphHeight_ = 9, iconWidth_ = 16;
  int dropRow_ = -1;
  // A press on a label arms a drag of its row; 6 pixels start it.
  int armed_ = -1;
  POINT pressAt_{};
  bool dragging_ = false;
};

class CWebPageEditDlg : public CDialog {
 public:
  CWebPageEditDlg(CWebPage& page, CHtmlElement* select, CWnd* parent = nullptr);
  ~CWebPageEditDlg() override;
  BOOL OnInitDialog() override;
  void OnDestroy() override;
  // The element being dragged from the tree (null outside a drag).
  CHtmlElement* DraggedElement() const { return dragged_; }
  void OnOK() override;
  // Buttons follow the right edge, the tree grows with the dialog.
  void OnSize(UINT type, int cx, int cy) override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CWebPageTreeRows& Tree() { return rows_; }
  CWebPageTreeList& TreeList() { return tree_; }
  CHtmlElement* SelectedElement();
  // A command of a row's context menu on the element: 6304 Delete, 6306
  // Edit HTML, 6308 the template or Report Component dialog.
  void RunCommand(pm::reportnav::CommandId command, CHtmlElement* element);
  // The Save As dialog of OK (tests put their own in).
  void SetSaveDialog(std::function<bool(const std::string&, std::string&)> dialog) {
    saveAs_ = std::move(dialog);
  }

 private:
  void ShowRows(CHtmlElement* select);
  void ContextMenu(int row, POINT screen);
  void EditHtml(CHtmlElement* element);
  void EditComponent(CHtmlElement* element);
  LRESULT OnDeleteElement(WPARAM, LPARAM);
  LRESULT OnShowFound(WPARAM, LPARAM);
  void OnFind();
  void OnLinks();
  void OnView();
  void OnSave() {}

  CWebPage& page_;
  CHtmlElement* select_;
  CWebPageTreeRows rows_;
  CWebPageTreeList tree_;
  std::function<bool(const std::string&, std::string&)> saveAs_;
  // The tree as the broker's client "Web-Page Tree": each row on screen
  // that may take the dragged element is offered as a drop zone.
  void RegisterDrops();
  BOOL OfferDropRows(controls::CDragDropClient& client);
  void MarkDropRow(int row, bool on);
  CHtmlElement* dragged_ = nullptr;
  bool registered_ = false;
  // The dialog's right edge less OK's, and its bottom less the tree's, as
  // the dialog opened; -1 before.
  int rightGap_ = -1, bottomGap_ = -1;
};

class CTemplateDlg : public CDialog {
 public:
  explicit CTemplateDlg(CHtmlElement* element, CWnd* parent = nullptr)
      : CDialog(IDD_WEB_TEMPLATE, parent), choices_(element) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  CTemplateChoices& Choices() { return choices_; }

 private:
  void OnTyped();
  CTemplateChoices choices_;
  bool showing_ = false;
};

// Edit > Web Page... of the browser frame: a page chosen, edited, dropped.
void EditWebPageFromFile(CWnd* owner);

}  // namespace pm::reportnav::web
