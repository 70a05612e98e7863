#pragma once
// What the Links dialog shows of a page: its links (all, or those that do
// not resolve), the properties of one link, the dispositions a link list
// keeps, and the dialog's stored position and choice.
#include <map>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/web/core/html_element.h"

namespace pm::reportnav::web {

class CWebPage;

inline constexpr const char* kLinkDialogPositionKey = "link resolve dialog position";

struct LinkRow {
  CHtmlElement* element;
  // The element's label, the link attribute and its quoted value.
  std::string text;
  bool resolves;
};

struct LinkProperty {
  int id;
  std::string label;
  std::string value;
  bool wrapped;
  bool red;  // the status
};

class CLinkChoices {
 public:
  explicit CLinkChoices(CWebPage& page) : page_(page) {}
  // Every element that carries a link, in document order; with `all`
  // clear only those whose link does not resolve.
  void Fill(bool all);
  const std::vector<LinkRow>& Rows() const { return rows_; }
  int IndexOfElement(const CHtmlElement* element) const;
  // URL, type, text (when the element has one) and, for a link that does
  // not resolve, its status.
  std::vector<LinkProperty> Properties(const CHtmlElement* element) const;
  // The page's folder and file title.
  std::string Caption() const;
  // The HREF of the page's first BASE element, or empty.
  std::string Base() const;

  // Dispositions (none is set by the system's operations).
  void SetDisposition(const CHtmlElement* element, WORD action, const std::string& text);
  bool GetDisposition(const CHtmlElement* element, WORD& action, std::string& text) const;

  // The stored position (left, top) and whether "All" was on (default on).
  static bool ReadPosition(POINT& at, bool& all);
  static void StorePosition(POINT at, bool all);

 private:
  CWebPage& page_;
  std::vector<LinkRow> rows_;
  std::map<const CHtmlElement*, std::pair<WORD, std::string>> dispositions_;
};

}  // namespace pm::reportnav::web
