#pragma once
// The rows of the Web Page dialog's element tree and the rules of its
// edits: which elements are shown, a row's text, what may be deleted and
// where a dragged element may go, and the deletion and the drop themselves.
#include <functional>
#include <string>
#include <vector>

#include "reports/reportnav/web/core/html_element.h"

namespace pm::reportnav::web {

class CWebPage;

// The connector lines of a row of an outline: up from its line to the row
// above, down to a later sibling, down from its icon to its first child,
// and through the row in each ancestor's column whose siblings go on below.
struct TreeRowLines {
  bool up = false;
  bool down = false;
  bool child = false;
  std::vector<char> through;  // by level, below the row's own
};

class CWebPageTreeRows : public CHtmlElementTree {
 public:
  // The page's top elements expanded and shown; null empties the rows.
  void SetPage(CWebPage* page);
  void ShowElement(CHtmlElement* element) override;
  void ShowChildren(CHtmlElement* element);
  void HideElement(CHtmlElement* element) override;
  // Collapses an expanded element or expands a collapsed one.
  void Toggle(CHtmlElement* element);
  // Drops rows of elements no longer listed; shows the listed elements
  // under expanded ones.
  void Resync();
  int IndexOfElement(const CHtmlElement* element) const;
  const std::vector<CHtmlElement*>& Rows() const { return rows_; }

  // The label, the NAME and the display text (cut after 48 characters).
  static std::string RowText(const CHtmlElement& element);
  // Its two parts: the label with the NAME, and the cut display text.
  static std::string RowLabel(const CHtmlElement& element);
  static std::string RowDisplayText(const CHtmlElement& element);
  // The lines of rows of the given indentation levels, in order.
  static std::vector<TreeRowLines> ConnectorLines(const std::vector<int>& levels);
  // Delete is refused for structural elements (HTML, HEAD, BODY...).
  static bool CanDelete(const CHtmlElement& element);
  // A drop target: inside a HEAD exactly when the dragged element is, and
  // not the element itself when moving.
  static bool CanDrop(CHtmlElement& dragged, CHtmlElement& target, bool copying);

  // Deletes the element (its run for a text element); an element that does
  // not own its content leaves its children in its place. Answers the row
  // to select afterwards.
  CHtmlElement* DeleteElement(CHtmlElement* element);
  // Moves (or copies) the element behind the target: first among its
  // children when the target is expanded, else right after it.
  CHtmlElement* Drop(CHtmlElement* dragged, CHtmlElement* target, bool copying);

 private:
  void InsertRow(CHtmlElement* element);
  CWebPage* page_ = nullptr;
  std::vector<CHtmlElement*> rows_;
};

// Find Next of the Find in Web Page dialog: the text ("[any]" or empty:
// none) joins the page's history; the next hit of the kind (0: any) and
// text from the page's search position, as its listed element. Null (the
// search position reset) when there is none.
CHtmlElement* FindNextInPage(CWebPage& page, WORD kind, const std::string& text);

// What OK of the Web Page dialog does once the template question (for a
// page with components and no template) is settled.
enum class PageFinish {
  kClose,      // end with OK
  kStayOpen,   // the Save As dialog was cancelled, or writing failed
  kCancelled,  // the link check was cancelled: end with Cancel, unwritten
};
// An unmodified page closes unasked; a modified one is saved through the
// dialog (proposed path in, chosen path out), ".htm" added to a name
// without a dot, its links checked, then written; the folder is
// remembered as "web-page save folder".
PageFinish FinishPageEdit(
    CWebPage& page,
    const std::function<bool(const std::string& proposed, std::string& chosen)>& saveAs);
// Whether OK asks to make the page a template (it has components and no
// KW_TEMPLATE element).
bool AsksForTemplate(const CWebPage& page);

}  // namespace pm::reportnav::web
