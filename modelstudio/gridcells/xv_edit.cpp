/*
 * Watches the notifications that edit controls get back from their own changes. One edit passes
 * each change on to its property page; the other compares each new text with the number rules and
 * restores the last accepted text when it fails.
 */
#include "modelstudio/gridcells/xv_edit.h"

#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/core/window_scroll.h"
#include "procdata/core/intl.h"

#include <algorithm>

BOOL CXVEdit::OnReflectedCommand(WORD code) {
  if (code != EN_CHANGE) return FALSE;
  CWnd* parent = GetParent();
  // The program's own page is tried first, so a page matching both types gets OnDataChanged alone.
  if (auto* page = dynamic_cast<CXVBasePropertyPage*>(parent)) {
    page->OnDataChanged();
  } else if (auto* platformPage = dynamic_cast<CPropertyPage*>(parent)) {
    platformPage->SetModified(TRUE);
  }
  return FALSE;
}

CXVNumEdit::CXVNumEdit(BOOL decimalMode, int allowNegative)
    : m_bDecimal(decimalMode), m_nAllowNegative(allowNegative) {}

BOOL CXVNumEdit::IsNumberText(const std::string& whole) const {
  const std::string text = whole.substr(0, 59);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && text[i] == '-' && m_nAllowNegative == 1) ++i;
  const char thousand = g_intl.sthousand != nullptr ? g_intl.sthousand[0] : ',';
  const char decimal = g_intl.sdecimal != nullptr ? g_intl.sdecimal[0] : '.';
  bool decimalSeen = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    // An empty separator setting yields '\0', which must match nothing. In decimal mode "1,234.5"
    // passes with the default separators and "1.2.3" fails at the second point.
    if (m_bDecimal && c == thousand && c != '\0') continue;
    if (m_bDecimal && c == decimal && c != '\0' && !decimalSeen) {
      decimalSeen = true;
      continue;
    }
    return FALSE;
  }
  // Empty text, or a lone minus where allowed, passes too, so a number can be typed from its first
  // character.
  return TRUE;
}

BOOL CXVNumEdit::OnReflectedCommand(WORD code) {
  if (code != EN_UPDATE || m_bUndoing) return FALSE;
  const std::string now = GetText();
  if (IsNumberText(now)) {
    m_strAccepted = now;
    return FALSE;
  }
  // Takes back the change just made, as the edit's undo does.
  int start = 0, end = 0;
  GetSel(start, end);
  // SetText can raise EN_UPDATE again; the flag keeps that from re-entering this check.
  m_bUndoing = true;
  SetText(m_strAccepted);
  m_bUndoing = false;
  // The caret goes back by the length just taken away: "12" turned into "1x2" has it at 2, and 2 -
  // (3 - 2) puts it at 1.
  const int back = std::max(0, start - static_cast<int>(now.size() - m_strAccepted.size()));
  SetSel(back, back);
  return TRUE;
}
