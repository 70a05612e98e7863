#include "modelstudio/drawing/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "modelstudio/drawing/diagram_printing_window.h"
#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"

namespace pm::drawing {
namespace {

QString Msg(UINT id) {
  const char* s = LoadMsgStr(id);
  QString q = QString::fromStdString(pm::cp1252::ToUtf8(s ? s : ""));
  q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return q;
}
QString Q(const std::string& s) { return QString::fromStdString(pm::cp1252::ToUtf8(s)); }

// The four check pictures 13044-13047, 16 by 11: an empty box, a ticked
// box, a grey ticked box with a down arrow (some rows below chosen) and a
// ticked box with a down arrow (all rows below chosen). As in the tree kit,
// the colour of the top-left pixel is transparent.
QIcon CheckPicture(int state) {
  HBITMAP bitmap = LoadBitmap(_rcInst, MAKEINTRESOURCE(13044 + state));
  if (bitmap == nullptr) return QIcon();
  const QImage image = pm::platform::ui::ImageFromBitmap(bitmap);
  DeleteObject(bitmap);
  if (image.isNull()) return QIcon();
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(pixmap.createMaskFromColor(QColor::fromRgb(image.pixel(0, 0))));
  return QIcon(pixmap);
}

constexpr int kPdfEntry = -1;

// The options' check boxes: id, text, member.
struct CheckSpec {
  int id;
  const char* text;
  BOOL PrintOptions::*member;
};
const CheckSpec kChecks[] = {
    {49300, "&Colors", &PrintOptions::colours},
    {49301, "Leaf /", &PrintOptions::leaf},
    {49302, "Sheet", &PrintOptions::sheet},
    {49303, "&Header", &PrintOptions::header},
    {49304, "&Footer", &PrintOptions::footer},
    {49305, "Include Parent Diagram(s)", &PrintOptions::parents},
    {49306, "Include Diagram Report(s)", &PrintOptions::reports},
    {38210, "UDP &Marker", &PrintOptions::udp},
};

}  // namespace

CPrintDgrs::CPrintDgrs(QWidget* parent, int** list, int mode)
    : QDialog(parent), list_(list), mode_(mode), rows_(mode) {
  if (list_) *list_ = nullptr;
  setWindowTitle(mode == 0 ? QStringLiteral("Print") : Msg(14329));
  auto* layout = new QVBoxLayout(this);

  auto* printer = new QGroupBox(mode == 2 ? Msg(14330) : QStringLiteral("Printer"), this);
  printer->setObjectName(QStringLiteral("1075"));
  auto* pl = new QGridLayout(printer);
  pl->addWidget(new QLabel(QStringLiteral("Name:"), printer), 0, 0);
  printers_ = new QComboBox(printer);
  printers_->setObjectName(QStringLiteral("1139"));
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printers_->addItem(name, 0);
  printers_->addItem(QStringLiteral("PDF file"), kPdfEntry);
  pl->addWidget(printers_, 0, 1);
  auto* properties = new QPushButton(QStringLiteral("&Properties"), printer);
  properties->setObjectName(QStringLiteral("1025"));
  pl->addWidget(properties, 0, 2);
  orientation_ = new QLabel(printer);
  orientation_->setObjectName(QStringLiteral("49311"));
  pl->addWidget(orientation_, 1, 1);
  to_file_ = new QCheckBox(QStringLiteral("Print to fi&le"), printer);
  to_file_->setObjectName(QStringLiteral("1040"));
  pl->addWidget(to_file_, 1, 2);
  file_ = new QLineEdit(printer);
  file_->setObjectName(QStringLiteral("file"));
  file_->setPlaceholderText(QStringLiteral("diagrams.pdf"));
  pl->addWidget(file_, 2, 1, 1, 2);
  auto* copies_label = new QLabel(QStringLiteral("Number of copies:"), printer);
  pl->addWidget(copies_label, 3, 0);
  copies_ = new QSpinBox(printer);
  copies_->setObjectName(QStringLiteral("1154"));
  copies_->setRange(1, 999);
  pl->addWidget(copies_, 3, 1);
  collate_ = new QCheckBox(QStringLiteral("C&ollate"), printer);
  collate_->setObjectName(QStringLiteral("1041"));
  pl->addWidget(collate_, 3, 2);
  layout->addWidget(printer);
  if (mode == 1) printer->hide();
  if (mode != 0) {
    to_file_->hide();
    collate_->hide();
    copies_->hide();
    copies_label->hide();
  }

  auto* label = new QLabel(mode == 0 ? Msg(14326) : Msg(14328), this);
  label->setObjectName(QStringLiteral("49316"));
  layout->addWidget(label);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("49312"));
  tree_->setColumnCount(rows_.Columns());
  QStringList headers;
  for (UINT id : {11040u, 14321u, 14322u, 14323u, 14324u, 14325u})
    if (headers.size() < rows_.Columns()) headers << Msg(id);
  tree_->setHeaderLabels(headers);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setRootIsDecorated(true);
  for (int c = 1; c < rows_.Columns(); ++c) tree_->setColumnWidth(c, 60);
  tree_->setColumnWidth(0, 260);
  tree_->setMinimumSize(560, 220);
  layout->addWidget(tree_);

  auto* options = new QHBoxLayout;
  for (size_t i = 0; i < std::size(kChecks); ++i) {
    checks_[i] = new QCheckBox(QString::fromUtf8(kChecks[i].text), this);
    checks_[i]->setObjectName(QString::number(kChecks[i].id));
    options->addWidget(checks_[i]);
    if (mode != 0 && (kChecks[i].id == 49305 || kChecks[i].id == 49306)) checks_[i]->hide();
  }
  layout->addLayout(options);
  auto* jobs = new QHBoxLayout;
  const char* job_texts[3] = {"Single", "Per Diagram", "Per Printer Page"};
  for (int j = 0; j < 3; ++j) {
    jobs_[j] = new QRadioButton(QString::fromUtf8(job_texts[j]), this);
    jobs_[j]->setObjectName(QString::number(49307 + j));
    jobs->addWidget(jobs_[j]);
    if (mode != 0) jobs_[j]->hide();
  }
  layout->addLayout(jobs);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CPrintDgrs::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CPrintDgrs::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [] { WinHelp(_hWndFrame, "", 1 /* HELP_CONTEXT */, g_helpid == 14329 ? 14329 : 493); });

  // Options from the application object and the job mode.
  const PrintOptions& o = rows_.Options();
  for (size_t i = 0; i < std::size(kChecks); ++i) checks_[i]->setChecked(o.*(kChecks[i].member));
  jobs_[std::clamp(o.job, 0, 2)]->setChecked(true);

  // The printer of the diagram printer's blocks, else the first.
  ChoosePrinter(0);
  connect(printers_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CPrintDgrs::ChoosePrinter);
  connect(properties, &QPushButton::clicked, this, [this] {
    pm::platform::ui::PrinterSettings s;
    s.printerName = printers_->currentData().toInt() == kPdfEntry
                        ? std::string()
                        : printers_->currentText().toStdString();
    s.landscape = landscape_;
    if (pm::platform::ui::PageSetupDialog(nullptr, s)) {
      landscape_ = s.landscape;
      RefreshPrinter();
    }
  });
  for (QCheckBox* c : checks_)
    connect(c, &QCheckBox::toggled, this, [this] {
      ReadOptions();
      rows_.RecomputeAll();
      Refresh();
    });

  rows_.Fill();
  Refresh();
  if (rows_.CurrentRow() >= 0) tree_->scrollToItem(items_[rows_.CurrentRow()]);
  connect(tree_, &QTreeWidget::itemClicked, this, &CPrintDgrs::OnCellClicked);
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] {
    std::vector<int> sel;
    for (QTreeWidgetItem* it : tree_->selectedItems()) sel.push_back(RowOf(it));
    rows_.SetSelection(sel);
  });
  auto expansion = [this](QTreeWidgetItem* it, bool on) {
    const int r = RowOf(it);
    if (r >= 0) rows_.Rows()[r].expanded = on;
  };
  connect(tree_, &QTreeWidget::itemExpanded, this,
          [=](QTreeWidgetItem* it) { expansion(it, true); });
  connect(tree_, &QTreeWidget::itemCollapsed, this,
          [=](QTreeWidgetItem* it) { expansion(it, false); });
}

CPrintDgrs::~CPrintDgrs() = default;

int CPrintDgrs::RowOf(QTreeWidgetItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int>(i);
  return -1;
}

void CPrintDgrs::ReadOptions() {
  PrintOptions& o = rows_.Options();
  for (size_t i = 0; i < std::size(kChecks); ++i) o.*(kChecks[i].member) = checks_[i]->isChecked();
  for (int j = 0; j < 3; ++j)
    if (jobs_[j]->isChecked()) o.job = j;
}

void CPrintDgrs::ChoosePrinter(int index) {
  if (index < 0 || index >= printers_->count()) return;
  const bool pdf = printers_->itemData(index).toInt() == kPdfEntry;
  file_->setEnabled(pdf || to_file_->isChecked());
  RefreshPrinter();
}

void CPrintDgrs::RefreshPrinter() {
  orientation_->setText(Msg(landscape_ ? 10361 : 10360));
  // The metrics of the printer chosen, read from a context made for them.
  const bool pdf = printers_->currentData().toInt() == kPdfEntry;
  const std::string port =
      pdf ? (QDir::tempPath() + QStringLiteral("/pm-print-metrics.pdf")).toStdString()
          : std::string();
  PMDEVMODE dm{};
  dm.dmOrientation = landscape_ ? 2 : 1;
  dm.dmCopies = 1;
  HGLOBAL names =
      pm::procdata::ui::MakeDevNames("", pdf ? "" : printers_->currentText().toStdString(), port);
  HDC dc = pm::procdata::ui::PrinterContextFor(names, &dm);
  farzfree(names);
  PrinterMetrics m;
  if (dc) {
    m.width = GetDeviceCaps(dc, HORZRES);
    m.height = GetDeviceCaps(dc, VERTRES);
    m.dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    m.dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
  } else {
    orientation_->setText(Msg(10362));
  }
  rows_.SetMetrics(m);
  rows_.RecomputeAll();
  if (!items_.empty()) Refresh();
}

void CPrintDgrs::Refresh() {
  static const QIcon checks[4] = {CheckPicture(0), CheckPicture(1), CheckPicture(2),
                                  CheckPicture(3)};
  const auto& rows = rows_.Rows();
  if (items_.size() != rows.size()) {
    tree_->clear();
    items_.clear();
    std::vector<QTreeWidgetItem*> parents;
    for (const PrintRow& r : rows) {
      QTreeWidgetItem* item =
          r.level == 0 || parents.empty()
              ? new QTreeWidgetItem(tree_)
              : new QTreeWidgetItem(parents[std::min<size_t>(r.level - 1, parents.size() - 1)]);
      parents.resize(static_cast<size_t>(r.level));
      parents.push_back(item);
      items_.push_back(item);
    }
    tree_->expandAll();
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const PrintRow& r = rows[i];
    QTreeWidgetItem* item = items_[i];
    item->setText(0, Q(r.text));
    item->setIcon(1, checks[std::clamp(r.check1, 0, 3)]);
    item->setText(2, Q(r.scale));
    if (rows_.Columns() > 3) {
      item->setIcon(3, checks[std::clamp(r.check3, 0, 3)]);
      item->setText(4, Q(r.across));
      item->setText(5, Q(r.down));
    }
    item->setSelected(r.selected);
  }
}

void CPrintDgrs::OnCellClicked(QTreeWidgetItem* item, int column) {
  const int row = RowOf(item);
  if (row < 0) return;
  if (column == 1 || column == 3) {
    rows_.ClickCheck(row, column);
    Refresh();
  } else if (column == 2 || column == 4 || column == 5) {
    EditCell(row, column);
  }
}

void CPrintDgrs::EditCell(int row, int column) {
  AbandonEdit();
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  QTreeWidgetItem* item = items_[row];
  tree_->scrollToItem(item);
  edit_ = new QSpinBox(tree_);
  edit_->setObjectName(QStringLiteral("49313"));
  edit_->setRange(1, column == 2 ? 3000 : 500);
  edit_->setValue(std::max(1, item->text(column).toInt()));
  edit_->installEventFilter(this);
  // Keys reach the spin's line edit first: watch it too.
  if (auto* line = edit_->findChild<QLineEdit*>()) line->installEventFilter(this);
  tree_->setItemWidget(item, column, edit_);
  edit_row_ = row;
  edit_column_ = column;
  edit_->selectAll();
  edit_->setFocus();
}

void CPrintDgrs::CommitEdit(int direction) {
  if (!edit_) return;
  const std::string text = edit_->text().toStdString();
  if (!rows_.CommitEdit(edit_row_, edit_column_, text)) return;  // empty: the edit stays
  const int row = edit_row_, column = edit_column_;
  AbandonEdit();
  Refresh();
  if (direction != 0) {
    const int next = rows_.NextRow(row, direction);
    rows_.SetSelection({next});
    tree_->clearSelection();
    if (next < static_cast<int>(items_.size())) items_[next]->setSelected(true);
    EditCell(next, column);
  }
}

void CPrintDgrs::AbandonEdit() {
  if (!edit_) return;
  QSpinBox* e = edit_;
  edit_ = nullptr;
  e->removeEventFilter(this);
  if (auto* line = e->findChild<QLineEdit*>()) line->removeEventFilter(this);
  if (edit_row_ >= 0 && edit_row_ < static_cast<int>(items_.size()))
    tree_->removeItemWidget(items_[edit_row_], edit_column_);
  edit_row_ = edit_column_ = -1;
  tree_->setFocus();
}

bool CPrintDgrs::eventFilter(QObject* watched, QEvent* event) {
  const bool ours = edit_ && (watched == edit_ || watched->parent() == edit_);
  if (ours && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    if (event->type() == QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Tab:
        CommitEdit(1);
        return true;
      case Qt::Key_Backtab:
        CommitEdit(-1);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Down:
        CommitEdit(1);
        return true;
      case Qt::Key_Up:
        CommitEdit(-1);
        return true;
      case Qt::Key_Escape:
        AbandonEdit();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CPrintDgrs::accept() {
  if (edit_) CommitEdit(0);
  ReadOptions();
  if (mode_ != 1) {
    // The printer chosen becomes the diagram printer; a PDF file or print
    // to file prints to the file named.
    const bool pdf = printers_->currentData().toInt() == kPdfEntry;
    std::string port;
    if (pdf || to_file_->isChecked()) {
      port = file_->text().toStdString();
      if (port.empty()) port = "diagrams.pdf";
      if (port.size() < 4 || port.substr(port.size() - 4) != ".pdf") port += ".pdf";
    }
    PMDEVMODE dm{};
    dm.dmOrientation = landscape_ ? 2 : 1;
    dm.dmCopies = static_cast<short>(copies_->value());
    SetDiagramPrinter("", pdf ? "" : printers_->currentText().toStdString(), port, &dm);
  }
  int* list = rows_.Accept();
  if (list_)
    *list_ = list;
  else
    farzfree(list);
  QDialog::accept();
}

void CPrintDgrs::reject() {
  AbandonEdit();
  QDialog::reject();
}

bool RunPrintDialog(HWND parent, int** list, int mode) {
  CPrintDgrs dialog(pm::platform::ui::DialogParent(parent), list, mode);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace pm::drawing
