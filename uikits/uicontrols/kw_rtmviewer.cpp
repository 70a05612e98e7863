/*
 * Turns a result table into on-demand cell text and runs the modal dialog that browses it.
 * ShowTable hands the dialog's handle to the list, whose Qt model caches the row and column counts
 * and formats a cell when asked for its text. The button loads the list of all tables, and a
 * double click there reads a handle from column 0 and shows that table instead. The ownership flag
 * decides which handles the dialog deletes and also marks that the list of tables is on screen.
 */
#include "uikits/uicontrols/kw_rtmviewer.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QTableView>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace pm::uicontrols {
namespace {
std::atomic<long long> g_cellsFormatted{0};
}

long long RtmCellsFormatted() { return g_cellsFormatted.load(); }

std::string RtmCellText(HRTM table, int col, HRTMROW row) {
  ++g_cellsFormatted;
  const int type = rtm_col_type(table, col);
  const RtmValue v = rtm_row_val(col, row);
  char buf[96];
  switch (type) {
    case RTM_COL_SHORT:
      std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v.AsLong()));
      return buf;
    case RTM_COL_LONG:
      std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(v.AsLong()));
      return buf;
    case RTM_COL_STRING:
      return v.AsText() ? v.AsText() : "";
    case RTM_COL_TIME: {
      const RtmTime* t = v.AsTime();
      if (t == nullptr) return "";
      // Fields are printed as stored and without zero padding, so month 3, day 7, year 99, 8
      // hours, 5 minutes and 0 seconds give 3/7/99:8:5:0. Six ints of at most 11 characters, five
      // separators and the terminator need 72 bytes, which fits buf.
      std::snprintf(buf, sizeof buf, "%d/%d/%d:%d:%d:%d", static_cast<int>(t->tm_mon),
                    static_cast<int>(t->tm_mday), static_cast<int>(t->tm_year),
                    static_cast<int>(t->tm_hour), static_cast<int>(t->tm_min),
                    static_cast<int>(t->tm_sec));
      return buf;
    }
    case -1:
      return "[TERMINATOR]";
    default:
      return "";
  }
}

}  // namespace pm::uicontrols

// The table as a model: counts and headings from the table, each cell's
// text only when the view asks for it.
class CKWRtmList::Model : public QAbstractTableModel {
 public:
  void SetTable(HRTM table) {
    beginResetModel();
    table_ = table;
    // Qt counts rows in int, so a larger DWORD count is clamped. Both counts are a snapshot: rows
    // added to the table later appear only after another SetTable.
    rows_ = table ? static_cast<int>(std::min<DWORD>(rtm_get_nrows(table), INT32_MAX)) : 0;
    cols_ = table ? std::max(0, rtm_get_ncols(table)) : 0;
    endResetModel();
  }
  // A valid parent is a cell, and cells of a flat table have no children.
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : cols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return QString::fromLatin1(Text(index.row(), index.column()).c_str());
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    return QString::fromLatin1(Heading(section).c_str());
  }
  std::string Heading(int col) const {
    if (col < 0 || col >= cols_) return {};
    const char* name = rtm_col_name(table_, col);
    return name ? name : "???";
  }
  std::string Text(int row, int col) const {
    // The bounds check comes first, so table_ is not touched when it is 0, because both counts are
    // then 0.
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return {};
    const HRTMROW r = rtm_nth_row(table_, static_cast<DWORD>(row));
    return r ? pm::uicontrols::RtmCellText(table_, col, r) : std::string();
  }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

 private:
  HRTM table_ = 0;
  int rows_ = 0;
  int cols_ = 0;
};

CKWRtmList::CKWRtmList() = default;
CKWRtmList::~CKWRtmList() = default;

QWidget* CKWRtmList::MakeWidget(const std::string&, QWidget* parent) {
  auto* view = new QTableView(parent);
  model_ = new Model;
  // The view owns the model through the Qt parent link; model_ is only a borrowed pointer.
  model_->setParent(view);
  view->setModel(model_);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(18);
  view->horizontalHeader()->setDefaultSectionSize(100);
  view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  view->setWordWrap(false);
  QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                   [this](const QModelIndex&) { Notify(KW_NM_DBLCLK); });
  return view;
}

void CKWRtmList::ShowTable(HRTM table) {
  // Before MakeWidget has run there is no model, and the call is dropped, not remembered.
  if (model_) model_->SetTable(table);
}

int CKWRtmList::GetItemCount() const { return model_ ? model_->rows() : 0; }
int CKWRtmList::GetColumnCount() const { return model_ ? model_->cols() : 0; }
std::string CKWRtmList::GetColumnText(int col) const {
  return model_ ? model_->Heading(col) : std::string();
}
std::string CKWRtmList::GetItemText(int row, int col) const {
  return model_ ? model_->Text(row, col) : std::string();
}

int CKWRtmList::GetFirstSelected() const {
  auto* view = qobject_cast<QTableView*>(GetWidget());
  if (view == nullptr || view->selectionModel() == nullptr) return -1;
  const QModelIndexList rows = view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

void CKWRtmList::Select(int row) {
  if (auto* view = qobject_cast<QTableView*>(GetWidget())) view->selectRow(row);
}

void CKWRtmList::DoubleClick(int row) {
  // The row must be selected before the notification, because the dialog's handler takes the line
  // from the selection.
  Select(row);
  Notify(KW_NM_DBLCLK);
}

CKWRtmDlg::CKWRtmDlg(CWnd* parent) : CDialog(IDD_KW_RTM_VIEWER, parent) {}

CKWRtmDlg::~CKWRtmDlg() {
  if (m_bOwnsTable && m_hTable != 0) rtm_delete(m_hTable);
}

const pm::platform::ui::MessageMap* CKWRtmDlg::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {
          OnCommandEntry(IDC_KW_TOP_RTM, &CKWRtmDlg::OnTopRtm),
          OnControlEntry(IDC_KW_RTM_LIST, KW_NM_DBLCLK, &CKWRtmDlg::OnListDblClk),
      }};
  return &map;
}

BOOL CKWRtmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(IDC_KW_RTM_LIST, this);
  // Comes after the list is attached to its control, since the list needs its model to take the
  // table.
  ShowTable();
  return TRUE;
}

void CKWRtmDlg::ShowTable() { m_list.ShowTable(m_hTable); }

void CKWRtmDlg::OnTopRtm() {
  // Only an owned list of tables is freed here; a borrowed table stays alive. The model still
  // holds the old handle until ShowTable below replaces it.
  if (m_bOwnsTable && m_hTable != 0) rtm_delete(m_hTable);
  m_hTable = rtm_rtm_list();
  m_bOwnsTable = TRUE;
  ShowTable();
}

void CKWRtmDlg::OnListDblClk() {
  // Owning the table means the list of tables is shown; in an ordinary table a double click does
  // nothing.
  if (!m_bOwnsTable) return;
  const int line = m_list.GetFirstSelected();
  if (line < 0) return;
  const std::string text = m_list.GetItemText(line, 0);
  const unsigned long handle = std::strtoul(text.c_str(), nullptr, 10);
  // Text that is not a number parses as 0 and is ignored. The list's own handle is refused too,
  // since it is deleted just below and would then be shown.
  if (handle == 0 || handle > 0xFFFFFFFFul || handle == m_hTable) return;
  rtm_delete(m_hTable);
  m_hTable = static_cast<HRTM>(handle);
  // The chosen table belongs to someone else, so neither the destructor nor OnTopRtm may delete
  // it.
  m_bOwnsTable = FALSE;
  ShowTable();
}

void KWShowRtm(int table) {
  CKWRtmDlg dialog(nullptr);
  dialog.m_hTable = static_cast<HRTM>(table);
  dialog.m_bOwnsTable = FALSE;
  dialog.DoModal();
}
