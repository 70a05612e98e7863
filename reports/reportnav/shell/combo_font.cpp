/*
 * Gives a combo box the browser's list font and one common height for its edit field and its list
 * items. The font is set first, because the fallback height is measured from the box's font.
 */
#include "reports/reportnav/shell/combo_font.h"

#include <QComboBox>
#include <QStyledItemDelegate>

#include "platform/qt/qt_controls.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav {
namespace {

// List items of one height.
class RowHeightDelegate : public QStyledItemDelegate {
 public:
  RowHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is fixed; the width stays what the base delegate worked out.
    size.setHeight(height_);
    return size;
  }

 private:
  int height_;
};

}  // namespace

int InitComboBoxFont(CComboBox* combo) {
  if (combo == nullptr) return 0;
  BrowserResultsHost& results = ResultsHost();
  if (HFONT font = results.font(0)) combo->SetFont(font, TRUE);
  auto* box = qobject_cast<QComboBox*>(combo->GetWidget());
  int height = results.listItemHeight();
  // For a widget that isn't a QComboBox only the font was set, and the answer is the list height
  // or 0.
  if (box == nullptr) return height > 0 ? height : 0;
  if (height <= 0) height = box->fontMetrics().height() + 6;
  box->setFixedHeight(height);
  // The combo box doesn't own its delegate through this call; the parent given here is what
  // deletes it.
  box->setItemDelegate(new RowHeightDelegate(height, box));
  return height;
}

}  // namespace pm::reportnav
