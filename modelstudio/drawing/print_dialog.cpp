/*
 * Builds and runs the modal print dialog on top of a row model, rows_, which holds the diagrams,
 * the options and the selection. Clicks, option changes and printer changes go into the model
 * first, and Refresh then copies its rows back into the tree. items_ runs parallel to the model's
 * rows, so one index means the same row in both. Accepting closes an open cell edit, reads the
 * options, settles the output file and sets the diagram printer before the selection list goes to
 * the caller.
 */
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
#include <type_traits>

#include "modelstudio/drawing/diagram_printing_window.h"
#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::drawing {
namespace {

ReportFieldsCall g_reportFields = nullptr;

// Message text is 1252 bytes with Windows line ends; Qt gets Unicode with plain newlines. A
// message that cannot be loaded gives an empty string.
QString Msg(pm::uiresources::StringId id) {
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

// Item data that marks the PDF entry in the printer list. Installed printers carry 0, so the entry
// is recognised without comparing its text or position.
constexpr int kPdfEntry = -1;
constexpr UINT kTemplate = 493;
constexpr int kFields = 49310;

// The options' check boxes: id, text, member.
struct CheckSpec {
  int id;
  const char* text;
  BOOL PrintOptions::*member;
};
// The order fixes the indexes of checks_: the constructor addresses entry 5 (parents) and entry 6
// (reports) by number. checks_ has 8 slots, so a new entry needs a larger array there too.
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

void SetReportFieldsCall(ReportFieldsCall call) { g_reportFields = call; }

// Template 493's controls; OK and Cancel (also Enter) end the dialog.
class PrintTemplate : public CDialog {
 public:
  explicit PrintTemplate(QDialog* owner) : CDialog(kTemplate), owner_(owner) { module_ = _rcInst; }
  bool Build(QWidget* parent) { return CreateFromTemplate(parent, true) != FALSE; }
  QWidget* Item(int id) const {
    CWnd* w = GetDlgItem(id);
    return w ? w->GetWidget() : nullptr;
  }
  // Neither handler calls the base class. Closing is left to the owning dialog, whose accept can
  // return early and keep the dialog open.
  void OnOK() override { owner_->accept(); }
  void OnCancel() override { owner_->reject(); }

 private:
  QDialog* owner_;
};

// The order of the steps matters: the widgets are made, the options are shown in them, the printer
// is measured, the rows are filled, and only then are the tree's signals connected. The caller's
// list is cleared at the start, so it is null unless accept fills it.
CPrintDgrs::CPrintDgrs(QWidget* parent, int** list, int mode)
    : QDialog(parent), list_(list), mode_(mode), rows_(mode) {
  if (list_) *list_ = nullptr;
  // The controls of template 493 in a child of the dialog; the tree, the
  // copies number and the PDF file are the dialog's own widgets in their
  // places.
  host_ = std::make_unique<PrintTemplate>(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* area = nullptr;
  if (host_->Build(this)) {
    area = host_->GetWidget();
  } else {
    // Without the template the stand-ins below keep the dialog working.
    host_.reset();
    area = new QWidget(this);
  }
  layout->addWidget(area);
  auto item = [this, area](int id, auto* standIn) {
    using W = std::remove_pointer_t<decltype(standIn)>;
    W* w = host_ ? qobject_cast<W*>(host_->Item(id)) : nullptr;
    if (w) {
      delete standIn;
    } else {
      w = standIn;
      w->setParent(area);
    }
    w->setObjectName(QString::number(id));
    return w;
  };
  // Lays one of the dialog's own widgets over a template control and hides that control. The
  // hidden control can still be found by its id, which ChoosePrinter relies on for 1101.
  auto place = [this, area](QWidget* w, int id) {
    QWidget* slot = host_ ? host_->Item(id) : nullptr;
    w->setParent(slot ? slot->parentWidget() : area);
    if (slot) {
      w->setGeometry(slot->geometry());
      slot->hide();
    }
  };
  setWindowTitle(mode == 0 ? QStringLiteral("Print") : Msg(kStrDiagramSelectionScaling));

  auto* printer = item(1075, new QGroupBox);
  if (mode == 2) printer->setTitle(Msg(kStrPrinterUsedPageSize));
  printers_ = item(1139, new QComboBox);
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printers_->addItem(name, 0);
  printers_->addItem(QStringLiteral("PDF file"), kPdfEntry);
  auto* properties = item(1025, new QPushButton(QStringLiteral("&Properties")));
  orientation_ = item(49311, new QLabel);
  to_file_ = item(1040, new QCheckBox(QStringLiteral("Print to fi&le")));
  collate_ = item(1041, new QCheckBox(QStringLiteral("C&ollate")));
  file_ = new QLineEdit;
  place(file_, 1101);
  file_->setObjectName(QStringLiteral("file"));
  file_->setPlaceholderText(QStringLiteral("diagrams.pdf"));
  copies_ = new QSpinBox;
  place(copies_, 1154);
  copies_->setObjectName(QStringLiteral("1154"));
  copies_->setRange(1, 999);
  auto* label = item(49316, new QLabel);
  label->setText(mode == 0 ? Msg(kStrPrintJob) : Msg(kStrSelectDiagramsReportScale));

  tree_ = new QTreeWidget;
  place(tree_, 49312);
  tree_->setObjectName(QStringLiteral("49312"));
  if (!host_) tree_->setMinimumSize(560, 220);
  tree_->setColumnCount(rows_.Columns());
  QStringList headers;
  // Headings are taken until the model's column count is reached, so with 3 columns only the first
  // three are used.
  for (pm::uiresources::StringId id :
       {kStrDiagrams, kStrPrintScale, kStrScale, kStrPrintFit, kStrHorizPages, kStrVertPages})
    if (headers.size() < rows_.Columns()) headers << Msg(id);
  tree_->setHeaderLabels(headers);
  tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree_->setRootIsDecorated(true);
  for (int c = 1; c < rows_.Columns(); ++c) tree_->setColumnWidth(c, 60);
  tree_->setColumnWidth(0, 260);

  for (size_t i = 0; i < std::size(kChecks); ++i)
    checks_[i] = item(kChecks[i].id, new QCheckBox(QString::fromUtf8(kChecks[i].text)));
  const char* job_texts[3] = {"Single", "Per Diagram", "Per Printer Page"};
  for (int j = 0; j < 3; ++j)
    jobs_[j] = item(49307 + j, new QRadioButton(QString::fromUtf8(job_texts[j])));
  fields_ = item(kFields, new QPushButton(QStringLiteral("Fields...")));
  auto* help = item(57670, new QPushButton(QStringLiteral("&Help")));
  if (!host_) {
    // The stand-ins in rows; OK and Cancel of their own.
    auto* rowsLayout = new QVBoxLayout(area);
    for (QWidget* w : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      rowsLayout->addWidget(w);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, area);
    rowsLayout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPrintDgrs::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPrintDgrs::reject);
  } else {
    setFixedSize(area->minimumSize());
  }

  // The print range is not offered; the report modes offer no job, copies
  // or file, and mode 1 no printer.
  for (int id : {1089, 1152, 1090, 1153, 1072, 1056, 1057, 1058})
    if (QWidget* w = host_ ? host_->Item(id) : nullptr) w->hide();
  if (mode != 0) {
    for (QWidget* w : {static_cast<QWidget*>(checks_[5]), static_cast<QWidget*>(checks_[6]),
                       static_cast<QWidget*>(jobs_[0]), static_cast<QWidget*>(jobs_[1]),
                       static_cast<QWidget*>(jobs_[2]), static_cast<QWidget*>(to_file_),
                       static_cast<QWidget*>(collate_), static_cast<QWidget*>(copies_)})
      w->hide();
    if (QWidget* w = host_ ? host_->Item(1092) : nullptr) w->hide();
  }
  if (mode == 1) {
    file_->hide();
    for (int id :
         {49311, 851, 1075, 1093, 1094, 1098, 1139, 1101, 1025, 1097, 1095, 1096, 1099, 1100})
      if (QWidget* w = host_ ? host_->Item(id) : nullptr) w->hide();
    orientation_->hide();
    printers_->hide();
    properties->hide();
    printer->hide();
  }

  connect(help, &QPushButton::clicked, this, [] {
    WinHelp(_hWndFrame, "", 1 /* HELP_CONTEXT */,
            g_helpid == kHelpDiagramSelectionScaling ? kHelpDiagramSelectionScaling : kHelpPrint);
  });
  // "Fields..." chooses the fields of the diagram reports, so it is usable
  // only while they are included.
  connect(checks_[6], &QCheckBox::toggled, fields_, &QPushButton::setEnabled);
  connect(fields_, &QPushButton::clicked, this, [] {
    if (g_reportFields) g_reportFields();
  });
  // Options from the application object and the job mode.
  const PrintOptions& o = rows_.Options();
  for (size_t i = 0; i < std::size(kChecks); ++i) checks_[i]->setChecked(o.*(kChecks[i].member));
  // A job number out of range takes the nearest button: 5 selects the third, -1 the first.
  jobs_[std::clamp(o.job, 0, 2)]->setChecked(true);
  // toggled fires only when a tick changes, so a box that was clear from the start would leave the
  // button enabled without this line.
  fields_->setEnabled(checks_[6]->isChecked());

  // The printer of the diagram printer's blocks, else the first.
  ChoosePrinter(0);
  // Connected after the list is filled, so adding the entries did not call ChoosePrinter. The
  // direct call above does the work for the first entry.
  connect(printers_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &CPrintDgrs::ChoosePrinter);
  // The printer stays the same here; the call is repeated to swap the file edit and the printer's
  // place label.
  connect(to_file_, &QCheckBox::toggled, this,
          [this] { ChoosePrinter(printers_->currentIndex()); });
  connect(properties, &QPushButton::clicked, this, [this] {
    pm::platform::ui::PrinterSettings s;
    s.printerName = printers_->currentData().toInt() == kPdfEntry
                        ? std::string()
                        : printers_->currentText().toStdString();
    s.landscape = landscape_;
    // Only the orientation is taken back from the page setup, and a cancel leaves it as it was.
    // Turning the page changes its printable width and height, so the printer is measured again.
    if (pm::platform::ui::PageSetupDialog(nullptr, s)) {
      landscape_ = s.landscape;
      RefreshPrinter();
    }
  });
  // Connected after the ticks were set from the options. Connected earlier, the first tick would
  // have run ReadOptions and copied boxes not yet set over the model's options.
  for (QCheckBox* c : checks_)
    connect(c, &QCheckBox::toggled, this, [this] {
      // The ticks must reach the model before it recomputes, or it would work from the old
      // options.
      ReadOptions();
      rows_.RecomputeAll();
      Refresh();
    });

  rows_.Fill();
  Refresh();
  if (rows_.CurrentRow() >= 0) tree_->scrollToItem(items_[rows_.CurrentRow()]);
  // The tree's signals are connected after the first Refresh, so that building and selecting the
  // items does not write back into the model.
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

// Finds the row by comparing pointers, and gives -1 for an item that is not in items_, which
// callers must check before indexing.
int CPrintDgrs::RowOf(QTreeWidgetItem* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == item) return static_cast<int>(i);
  return -1;
}

// Copies the check boxes and the job button into the model's options. When no job button is
// checked, the previous job stays.
void CPrintDgrs::ReadOptions() {
  PrintOptions& o = rows_.Options();
  for (size_t i = 0; i < std::size(kChecks); ++i) o.*(kChecks[i].member) = checks_[i]->isChecked();
  for (int j = 0; j < 3; ++j)
    if (jobs_[j]->isChecked()) o.job = j;
}

// Shows the details of the entry at index and measures the printer. It does not move the combo
// box, while RefreshPrinter reads the current entry, so index has to be the current one. An index
// outside the list, such as the -1 of an empty combo box, is ignored.
void CPrintDgrs::ChoosePrinter(int index) {
  if (index < 0 || index >= printers_->count()) return;
  const bool pdf = printers_->itemData(index).toInt() == kPdfEntry;
  // The printer's type, comment and place under its name; the place of
  // the PDF entry and of a print to file is the file edit.
  const bool file = mode_ != 1 && (pdf || to_file_->isChecked());
  file_->setVisible(file);
  // With the template, exactly one of the file edit and the place label shows in modes 0 and 2,
  // and neither in mode 1.
  if (QWidget* where = host_ ? host_->Item(1101) : nullptr) where->setVisible(mode_ != 1 && !file);
  const QPrinterInfo info =
      pdf ? QPrinterInfo() : QPrinterInfo::printerInfo(printers_->itemText(index));
  auto label = [this](int id, const QString& text) {
    if (auto* l = host_ ? qobject_cast<QLabel*>(host_->Item(id)) : nullptr) l->setText(text);
  };
  label(1098, pdf ? QStringLiteral("PDF file") : info.makeAndModel());
  label(1100, pdf ? QString() : info.description());
  label(1101, pdf ? QString() : info.location());
  RefreshPrinter();
}

// Opens a short-lived printer context to read the page size and resolution, then has the model
// recompute with them. When no context can be made, the model gets default metrics and the
// orientation label says so.
void CPrintDgrs::RefreshPrinter() {
  orientation_->setText(Msg(landscape_ ? kStrLandscape : kStrPortrait));
  // The metrics of the printer chosen, read from a context made for them.
  const bool pdf = printers_->currentData().toInt() == kPdfEntry;
  // The PDF context is given a file in the temporary directory, so measuring does not touch the
  // file the user names.
  const std::string port =
      pdf ? (QDir::tempPath() + QStringLiteral("/pm-print-metrics.pdf")).toStdString()
          : std::string();
  PMDEVMODE dm{};
  dm.dmOrientation = landscape_ ? 2 : 1;
  dm.dmCopies = 1;
  HGLOBAL names =
      pm::procdata::ui::MakeDevNames("", pdf ? "" : printers_->currentText().toStdString(), port);
  HDC dc = pm::procdata::ui::PrinterContextFor(names, &dm);
  // The names block serves only to open the context, and is freed whether or not that worked.
  farzfree(names);
  PrinterMetrics m;
  if (dc) {
    // HORZRES and VERTRES give the printable area in dots: 4800 dots at 600 per inch make 8
    // inches.
    m.width = GetDeviceCaps(dc, HORZRES);
    m.height = GetDeviceCaps(dc, VERTRES);
    m.dpi_x = GetDeviceCaps(dc, LOGPIXELSX);
    m.dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
  } else {
    orientation_->setText(Msg(kStrUnknown));
  }
  rows_.SetMetrics(m);
  rows_.RecomputeAll();
  // During construction the tree has no items yet; the constructor calls Refresh itself once the
  // rows are filled.
  if (!items_.empty()) Refresh();
}

// Copies the model's rows into the tree. The items are rebuilt only when the number of rows has
// changed; otherwise they are updated in place, which keeps the expansion and the scroll position.
void CPrintDgrs::Refresh() {
  // Loaded on the first call, when the application that pixmaps need is running, and shared by
  // later dialogs.
  static const QIcon checks[4] = {CheckPicture(0), CheckPicture(1), CheckPicture(2),
                                  CheckPicture(3)};
  const auto& rows = rows_.Rows();
  if (items_.size() != rows.size()) {
    tree_->clear();
    items_.clear();
    // parents[n] is the latest item at level n, so a parent row must come before its children. For
    // levels 0, 1, 2, 1 the fourth row hangs under parents[0]; the resize to 1 then drops the two
    // deeper entries before the row is added at level 1.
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
    // Columns 3 to 5 exist only in the wider table.
    if (rows_.Columns() > 3) {
      item->setIcon(3, checks[std::clamp(r.check3, 0, 3)]);
      item->setText(4, Q(r.across));
      item->setText(5, Q(r.down));
    }
    item->setSelected(r.selected);
  }
}

// Columns 1 and 3 hold check pictures and toggle at once, while 2, 4 and 5 hold numbers and open
// an edit. A click in column 0 changes nothing beyond the tree's own selection.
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
  // An edit still open elsewhere is dropped without being stored; only CommitEdit stores one.
  AbandonEdit();
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  QTreeWidgetItem* item = items_[row];
  tree_->scrollToItem(item);
  edit_ = new QSpinBox(tree_);
  edit_->setObjectName(QStringLiteral("49313"));
  edit_->setRange(1, column == 2 ? 3000 : 500);
  // Text that is no number converts to 0 and is raised to 1: a cell reading 75 opens at 75, an
  // empty one at 1.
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

// Stores the open edit in the model. A direction of 1 or -1 then opens the same column in the row
// NextRow gives, and 0 only stores, as accept needs.
void CPrintDgrs::CommitEdit(int direction) {
  if (!edit_) return;
  // The text is read instead of value(), which would give a number even for an emptied field.
  const std::string text = edit_->text().toStdString();
  if (!rows_.CommitEdit(edit_row_, edit_column_, text)) return;  // empty: the edit stays
  // Kept in locals because AbandonEdit resets both members to -1. The edit must close before
  // Refresh, which may delete the item it sits on.
  const int row = edit_row_, column = edit_column_;
  AbandonEdit();
  Refresh();
  if (direction != 0) {
    const int next = rows_.NextRow(row, direction);
    rows_.SetSelection({next});
    // Clearing sends an empty selection to the model through itemSelectionChanged; selecting the
    // next item puts that row back.
    tree_->clearSelection();
    if (next < static_cast<int>(items_.size())) items_[next]->setSelected(true);
    EditCell(next, column);
  }
}

// Closes the edit without storing it, and does nothing when none is open. The tree took the spin
// box over in setItemWidget, so it is not deleted here.
void CPrintDgrs::AbandonEdit() {
  if (!edit_) return;
  QSpinBox* e = edit_;
  // Cleared before the widget is removed, so that events arriving meanwhile no longer count as the
  // edit's own in eventFilter.
  edit_ = nullptr;
  e->removeEventFilter(this);
  if (auto* line = e->findChild<QLineEdit*>()) line->removeEventFilter(this);
  if (edit_row_ >= 0 && edit_row_ < static_cast<int>(items_.size()))
    tree_->removeItemWidget(items_[edit_row_], edit_column_);
  edit_row_ = edit_column_ = -1;
  tree_->setFocus();
}

bool CPrintDgrs::eventFilter(QObject* watched, QEvent* event) {
  // The parent test takes in the line edit inside the spin box, where the keys arrive first.
  const bool ours = edit_ && (watched == edit_ || watched->parent() == edit_);
  if (ours && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    if (event->type() == QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true stops the key here. Passed on, Enter could accept the whole dialog and Escape
    // could close it, when both are meant for the cell.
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

// The early returns come before the printer is set and the list is made, so a refused or cancelled
// file name leaves both as they were and the dialog open.
void CPrintDgrs::accept() {
  if (edit_) CommitEdit(0);
  ReadOptions();
  if (mode_ != 1) {
    // The printer chosen becomes the diagram printer; a PDF file or print
    // to file prints to the file named.
    const bool pdf = printers_->currentData().toInt() == kPdfEntry;
    std::string port;
    if ((pdf || to_file_->isChecked()) && file_->text().trimmed().isEmpty()) {
      // No file named: the user chooses it once for the whole job, whatever
      // its kind; a cancel keeps this dialog open.
      pm::platform::ui::FileDialogRequest request;
      request.open = false;
      request.title = "Print to File";
      request.defaultExt = "pdf";
      request.fileName = "diagrams.pdf";
      request.flags = OFN_OVERWRITEPROMPT;
      request.filter = "PDF Files (*.pdf)|*.pdf||";
      const pm::platform::ui::FileDialogResult chosen = pm::platform::ui::RunFileDialog(request);
      if (!chosen.ok || chosen.path.empty()) return;
      file_->setText(pm::platform::ui::FileNameToField(chosen.path));
    }
    if (pdf || to_file_->isChecked()) {
      // The name typed or chosen is 1252 text as every file name kept; one
      // 1252 cannot hold is refused and the dialog stays open.
      if (!pm::platform::ui::FileNameFromField(file_->text(), &port)) return;
      if (port.empty()) port = "diagrams.pdf";
      // The length is tested first because size() - 4 would wrap round for a shorter name: "ab"
      // becomes "ab.pdf", and "plan.pdf" stays as it is.
      if (port.size() < 4 || port.substr(port.size() - 4) != ".pdf") port += ".pdf";
    }
    PMDEVMODE dm{};
    dm.dmOrientation = landscape_ ? 2 : 1;
    dm.dmCopies = static_cast<short>(copies_->value());
    SetDiagramPrinter("", pdf ? "" : printers_->currentText().toStdString(), port, &dm);
  }
  // The list is a heap block that changes hands here: the caller must free it, or it is freed at
  // once when no list was asked for.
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

bool CPrintDgrs::PrintsToFile() const { return mode_ != 1 && to_file_->isChecked(); }

// A cancel writes the outputs too: the list is null and toFile false.
bool RunPrintDialog(HWND parent, int** list, int mode, bool* toFile) {
  CPrintDgrs dialog(pm::platform::ui::DialogParent(parent), list, mode);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (toFile) *toFile = ok && dialog.PrintsToFile();
  return ok;
}

}  // namespace pm::drawing
