// The list and report views of the list control.
#include <QHeaderView>
#include <QTreeWidget>
#include <QVariant>

#include "platform/qt/qt_listctrl.h"

namespace {
constexpr const char* kViewProperty = "pmListViewType";
}  // namespace

BOOL CListCtrl::SetViewType(DWORD type) {
  auto* view = qobject_cast<QTreeWidget*>(GetWidget());
  if (view == nullptr) return FALSE;
  type &= LVS_TYPEMASK;
  view->setProperty(kViewProperty, static_cast<uint>(type));
  const bool list = type == LVS_LIST;
  view->setHeaderHidden(list || (GetStyle() & LVS_NOCOLUMNHEADER) != 0);
  if (list) {
    // Widths are taken before the loop below hides the columns, since a hidden section reports
    // size 0. On a second switch to LVS_LIST they are hidden already, so GetColumnWidth answers
    // for them.
    QVariantList widths;
    for (int c = 0; c < view->columnCount(); ++c)
      widths.push_back(view->isColumnHidden(c) ? GetColumnWidth(c)
                                               : view->header()->sectionSize(c));
    view->setProperty("pmListViewWidths", widths);
  }
  // Column 0 stays visible in both views; a type other than LVS_LIST brings the rest back.
  for (int c = 1; c < view->columnCount(); ++c) view->setColumnHidden(c, list);
  return TRUE;
}

DWORD CListCtrl::GetViewType() const {
  const auto* view = qobject_cast<const QTreeWidget*>(GetWidget());
  if (view == nullptr) return GetStyle() & LVS_TYPEMASK;
  const QVariant v = view->property(kViewProperty);
  // The type last set wins over the window style, which SetViewType leaves unchanged.
  return v.isValid() ? v.toUInt() : (GetStyle() & LVS_TYPEMASK);
}
