// The information window of a review and its edit dialog.
#include "repository/repochanges/object_info.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "repository/repochanges/change_bitmaps.h"
#include "repository/repochanges/change_support.h"
#include "repository/repochanges/find_sheet.h"
#include "repository/repochanges/update_app.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repochanges/update_script_list.h"

using namespace pm::repochanges;

namespace {

// A record's cell, with 0 for a null record, so that a missing record and an empty cell look alike
// to the callers.
DWORD Cell(Record r, int column) { return r != nullptr ? Layer().getProp(r, column) : 0; }

// The pointer in the box: moves go to the box, clicks to the window as
// line and x. While the box holds the mouse its events may come to the
// list window itself, in that window's coordinates.
class BoxMouse : public QObject {
 public:
  // The view becomes the QObject parent, so Qt deletes the filter together with the view and
  // nobody else has to.
  BoxMouse(CObjectInfoDlg* dialog, QAbstractItemView* view)
      : QObject(view), m_pDialog(dialog), m_pView(view) {}
  // Installed on both the view and its viewport. Returning false lets Qt go on with the event;
  // true swallows it, which happens for clicks that were handled here.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress) return false;
    CObjectInfoBox& box = m_pDialog->Box();
    const bool captured = box.HasCapture();
    // Without capture the viewport gets the pointer events itself, so those arriving at the list
    // window are left alone.
    if (watched == m_pView && !captured) return false;
    // An event the box's own window left unhandled reaches the list
    // window too: each is taken once.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Address, type, screen position and time together identify one delivery. The address alone
    // wouldn't do, since a later event can reuse it.
    const Seen seen{event, type, mouse->globalPosition().toPoint(), mouse->timestamp()};
    if (seen == m_last) return false;
    m_last = seen;
    QPoint p = mouse->position().toPoint();
    // The line lookup and the hover tests expect viewport coordinates, which differ from the
    // view's own by its frame.
    if (watched == m_pView) p = m_pView->viewport()->mapFrom(m_pView, p);
    if (type == QEvent::MouseMove) {
      box.MouseMove(POINT{p.x(), p.y()});
      return false;
    }
    if (mouse->button() != Qt::LeftButton) return false;
    const QModelIndex index = m_pView->indexAt(p);
    // A click below the last line is swallowed while the box holds the mouse and passed on
    // otherwise.
    if (!index.isValid()) return captured;
    // The capture goes first, because ClickLine may open a modal dialog or rebuild the lines that
    // the hover state points into.
    box.ReleaseHover();
    m_pDialog->ClickLine(index.row(), p.x());
    return true;
  }

 private:
  struct Seen {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    QPoint global;
    quint64 time = 0;
    bool operator==(const Seen&) const = default;
  };
  CObjectInfoDlg* m_pDialog;
  QAbstractItemView* m_pView;
  Seen m_last;
};

}  // namespace

// Formats a time as date, blank, time. Year 124, month 0, day 5, 13:07 gives "Jan 5 2024  1:07
// PM", with two blanks because the hour is padded to two places. AddObjectInfo splits the text
// again by this layout, so a change here must be matched there.
std::string pm::repochanges::VersionTime(const RtmTime& t) {
  static const char* const kMonths[12] = {"Jan",  "Feb", "March", "April", "May", "June",
                                          "July", "Aug", "Sept",  "Oct",   "Nov", "Dec"};
  // A month outside 0 to 11 falls back to the first name, which keeps the index within the table.
  const int month = t.tm_mon < 0 || t.tm_mon > 11 ? 0 : t.tm_mon;
  char date[64];
  std::snprintf(date, sizeof date, "%s %d %d", kMonths[month], static_cast<int>(t.tm_mday),
                static_cast<int>(t.tm_year + 1900));
  // Hours 0 and 12 both leave remainder 0 and are shown as 12; 13 becomes 1.
  int hour = static_cast<int>(t.tm_hour) % 12;
  if (hour == 0) hour = 12;
  char time[32];
  std::snprintf(time, sizeof time, "%2d:%.2d %s", hour, static_cast<int>(t.tm_min),
                t.tm_hour < 12 ? "AM" : "PM");
  return std::string(date) + " " + time;
}

// --- window ------------------------------------------------------------------

CObjectInfoDlg::CObjectInfoDlg(CUpdateFrame* frame, CUpdateScript* left, CUpdateScript* right)
    : m_pFrame(frame), m_pLeft(left), m_pRight(right) {
  // Widths until the window lays itself out.
  m_w0 = 80;
  m_w1 = 300;
  m_w1p = m_w2 = 150;
  // Pushed for as long as the window is open; OnCancel takes it off again.
  if (frame != nullptr) frame->m_helpContexts.push_back(kHelpInfo);
}

CObjectInfoDlg::~CObjectInfoDlg() = default;

// The order matters: the controls are attached first, then the stored position and widths are
// read, then gaps in the widths are filled, and last OnSize lays everything out and builds the
// lines.
BOOL CObjectInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_heading.SubclassDlgItem(9006, this);
  m_heading.SetBitmapModule(ChangesModule());
  m_heading.SetTrackLinePattern(pm::repochanges::PatternBrush());
  m_heading.SetScrollOffset(0);
  m_box.SubclassDlgItem(3057, this);
  // If the box isn't backed by an item view, the window still shows its lines but has no hover,
  // click or scroll coupling.
  if (auto* view = qobject_cast<QAbstractItemView*>(m_box.GetWidget())) {
    auto* mouse = new BoxMouse(this, view);
    // Moves without a button reach the list window, which holds the mouse
    // while a link or value is under it, only when it tracks them too.
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(mouse);
    view->installEventFilter(mouse);
    // The heading's columns move with the lines.
    QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, view,
                     [this](int value) { m_heading.SetScrollOffset(value); });
  }
  // The heading asks this callback for the area of the lines when it needs one for its drag line;
  // the window passed in is the attached box, hence the cast.
  m_heading.AttachList(&m_box, [](CWnd* box, RECT* area) -> BOOL {
    return static_cast<CObjectInfoBox*>(box)->HeadingGeometry(area);
  });
  // Eight numbers as OnCancel writes them: left, top, right, bottom, then the widths m_w0, m_w1,
  // m_w1p and m_w2.
  const std::vector<long> n = SplitNumbers(UpdateApp().GetSetting("object info position"));
  // Zero marks a width as not set; whatever is still zero or less after reading the setting gets a
  // default below.
  m_w0 = m_w1 = m_w1p = m_w2 = 0;
  RECT r{};
  // With fewer than four numbers the setting is ignored altogether. Widths are taken one by one as
  // far as the list reaches, even when the position itself isn't usable.
  if (n.size() >= 4) {
    if (UsablePosition(UpdateApp().GetSetting("object info position"), ScreenWidth(),
                       ScreenHeight(), &r))
      MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (n.size() > 4) m_w0 = static_cast<int>(n[4]);
    if (n.size() > 5) m_w1 = static_cast<int>(n[5]);
    if (n.size() > 6) m_w1p = static_cast<int>(n[6]);
    if (n.size() > 7) m_w2 = static_cast<int>(n[7]);
  }
  RECT window{};
  GetClientRect(&window);
  // The defaults build on each other, so their order counts. With a client width of 500 and m_w0
  // at 100, m_w1 becomes 400, m_w1p 200 and m_w2 200.
  if (m_w0 <= 0) m_w0 = TextWidth(ChangeString(kIdsOperations)) + UpdateApp().m_nMargin;
  if (m_w1 <= 0) m_w1 = std::max(10, static_cast<int>(window.right) - m_w0);
  if (m_w1p <= 0) m_w1p = m_w1 / 2;
  if (m_w2 <= 0) m_w2 = m_w1p;
  // Column 0 "Property", then the name and picture of each list's view.
  m_heading.SetColumn(0, ChangeString(kIdsProperty).c_str());
  CUpdateScript* lists[2] = {m_pLeft, m_pRight};
  for (int side = 0; side < (IsParallel() ? 2 : 1); ++side) {
    // Without a frame or a view for the list, the column gets an empty heading and no picture.
    CScriptView* view = m_pFrame != nullptr ? m_pFrame->ViewOf(lists[side]) : nullptr;
    m_heading.SetColumn(side + 1, view != nullptr ? view->HeadingText().c_str() : "");
    m_heading.MutableLayout().SetColumnBitmap(side + 1,
                                              view != nullptr ? view->HeadingBitmap() : 0);
  }
  PlaceHeadingColumns();
  // Called directly so that the layout and the first build happen even if the window wasn't
  // resized above.
  OnSize(0, window.right, window.bottom);
  return TRUE;
}

void CObjectInfoDlg::OnHeadingResized(int column, int width, void* dialog) {
  // The context pointer is cast unchecked, so it has to be the dialog itself.
  static_cast<CObjectInfoDlg*>(dialog)->SetColumnWidth(column, width);
}

// Pushes the current widths to the heading and their sum to the box as its scroll range. Each
// column is set without repainting, and one Invalidate then covers them all.
void CObjectInfoDlg::PlaceHeadingColumns() {
  const int columns = IsParallel() ? 3 : 2;
  for (int c = 0; c < columns; ++c) m_heading.SetColumnWidth(c, Width(c), FALSE);
  if (m_heading.GetSafeHwnd() != nullptr) m_heading.Invalidate(TRUE);
  if (m_box.GetSafeHwnd() != nullptr) {
    int total = 0;
    for (int c = 0; c < columns; ++c) total += Width(c);
    m_box.SetHorizontalExtent(total);
  }
}

void CObjectInfoDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can come before OnInitDialog has attached the box; there is nothing to lay out
  // then.
  if (m_box.GetSafeHwnd() == nullptr) return;
  const int headingHeight = m_heading.GetSafeHwnd() != nullptr ? m_heading.CalcHeight(FALSE) : 0;
  if (m_heading.GetSafeHwnd() != nullptr) m_heading.MoveWindow(0, 0, cx, headingHeight);
  // The last value column takes what the others leave.
  if (IsParallel())
    m_w2 = std::max(10, cx - m_w0 - m_w1p);
  else
    m_w1 = std::max(10, cx - m_w0);
  // The widths are now final: in a parallel window 600 wide with m_w0 100 and m_w1p 250, m_w2 was
  // set to 250. The last column never goes below 10, so in a narrow window the columns can exceed
  // the client width.
  PlaceHeadingColumns();
  // The box reaches one pixel past the left, right and bottom edges of the client area.
  m_box.MoveWindow(-1, headingHeight, cx + 2, cy - headingHeight + 1);
  // Text is wrapped to the column widths, so a new size needs new lines.
  BuildLines();
}

// The first value column has two stored widths, one for a single list and one for two lists side
// by side, so each mode keeps its own.
int CObjectInfoDlg::Width(int column) const {
  if (column == 0) return m_w0;
  if (column == 1) return IsParallel() ? m_w1p : m_w1;
  return m_w2;
}

// Answers false and changes nothing for a negative width or an unknown column. Otherwise the
// headings are placed before the lines are rebuilt, since wrapping uses the new width.
bool CObjectInfoDlg::SetColumnWidth(int column, int width) {
  if (width < 0 || column < 0 || column > 2) return false;
  if (column == 0)
    m_w0 = width;
  else if (column == 1)
    (IsParallel() ? m_w1p : m_w1) = width;
  else
    m_w2 = width;
  PlaceHeadingColumns();
  BuildLines();
  return true;
}

int CObjectInfoDlg::SideOf(CUpdateScript* list) const {
  if (list == m_pLeft) return 0;
  // The null test keeps a null list from matching a right side that is itself null.
  if (list != nullptr && list == m_pRight) return 1;
  return -1;
}

// Empties both sides and all that indexes into them. Property ids start again at 1, because
// AddInfoRow uses 0 for "not found yet".
void CObjectInfoDlg::Clear() {
  m_shown[0] = m_shown[1] = nullptr;
  m_side[0].clear();
  m_side[1].clear();
  m_links.clear();
  m_lines.clear();
  m_nShownRow = -1;
  m_nNextProperty = 1;
  // The hover state holds indexes into the vectors just emptied, so it must not outlive them.
  m_box.ReleaseHover();
  if (m_box.GetSafeHwnd() != nullptr) m_box.ResetContent();
}

// A negative row means the first selected one. The list must not be null. The same row isn't
// rebuilt, so callers that need a fresh display reset m_nShownRow first.
void CObjectInfoDlg::ShowInfoForRow(CUpdateScript* list, int row) {
  if (row >= 0 && row == m_nShownRow) return;
  Clear();
  bool added = AddObjectInfo(list, row);
  // For a negative row the partner uses the row that the first call worked out and left in
  // m_nShownRow. The call stands left of the ||, so it runs even when the first list has already
  // added rows.
  if (list->Partner() != nullptr && SideOf(list->Partner()) >= 0)
    added = AddObjectInfo(list->Partner(), row >= 0 ? row : m_nShownRow) || added;
  if (added) BuildLines();
}

void CObjectInfoDlg::Reselect(CUpdateScript* list, Record record) {
  if (list == nullptr || list->RowCount() == 0) return;
  int row = list->RowOf(record);
  // A record no longer in the list falls back to the first row, which exists because an empty list
  // was turned away above.
  if (row < 0) row = 0;
  list->SelectAlone(row);
  // Keeps ShowInfoForRow from returning early when the same row number now stands for other
  // content.
  m_nShownRow = -1;
  ShowInfoForRow(list, row);
}

// Adds one record's rows in a fixed order: object, popup properties, id, version data, parents,
// children. False means nothing was added, and m_nShownRow is then left as it was.
bool CObjectInfoDlg::AddObjectInfo(CUpdateScript* list, int row) {
  if (list == nullptr) return false;
  if (row < 0) {
    const std::vector<int> selected = list->SelectedRows();
    if (selected.empty()) return false;
    row = selected.front();
  }
  Record r = list->RowRecord(row);
  // Cell accepts a null record, so this can stand before the null test below.
  const DWORD object = Cell(r, kObject);
  if (r == nullptr || object == 0) return false;
  LayerHost& layer = Layer();
  AddInfoRow(list, row, ChangeString(kIdsObject), kInfoWraps, 2, 0,
             layer.designation(object, 2048, 1), nullptr);
  if (const HRTM popup = layer.popupInfo(r)) {
    // A missing column is marked -1. Without both "property" and "value" the loop doesn't run;
    // "editable" may be absent, and the rows are then read-only.
    const int p = rtm_col_exists(popup, "property") ? rtm_col_index(popup, "property") : -1;
    const int v = rtm_col_exists(popup, "value") ? rtm_col_index(popup, "value") : -1;
    const int e = rtm_col_exists(popup, "editable") ? rtm_col_index(popup, "editable") : -1;
    for (DWORD i = 0; p >= 0 && v >= 0 && i < rtm_get_nrows(popup); ++i) {
      const HRTMROW line = rtm_nth_row(popup, i);
      const char* label = rtm_row_val(p, line).AsText();
      const char* value = rtm_row_val(v, line).AsText();
      int flags = kInfoWraps;
      if (e >= 0 && !rtm_is_null(e, line)) {
        const long editable = rtm_row_val(e, line).AsLong();
        // 0 or null is read-only, 1 can be edited, and 2 or more also counts as already edited,
        // which DrawItem paints red.
        if (editable != 0) flags |= kInfoEditable;
        if (editable > 1) flags |= kInfoEdited;
      }
      AddInfoRow(list, row, label ? label : "", flags, 2, 0, value ? value : "", nullptr);
    }
    // Freed after the loop, since label and value point to text of the table while AddInfoRow is
    // copying it.
    rtm_delete(popup);
  }
  if (const DWORD id = layer.objectId(object); id != 0)
    AddInfoRow(list, row, ChangeString(kIdsId), 0, 1, static_cast<long>(id), "", nullptr);
  {
    const HRTM info = layer.query(UpdateApp().m_nRepository, "Object Version Get Info", object);
    if (info != 0) {
      // A query can succeed with no rows; the table still has to be deleted below.
      if (rtm_get_nrows(info) > 0) {
        const HRTMROW first = rtm_nth_row(info, 0);
        auto text = [&](const char* column) -> std::string {
          // A missing column or a null text reads as empty, so a version row can appear without a
          // user name.
          if (!rtm_col_exists(info, column)) return {};
          const char* t = rtm_row_val(rtm_col_index(info, column), first).AsText();
          return t != nullptr ? t : "";
        };
        auto version = [&](const char* timeColumn, const char* byColumn, UINT label, UINT pattern) {
          if (!rtm_col_exists(info, timeColumn)) return;
          const RtmTime* t = rtm_row_val(rtm_col_index(info, timeColumn), first).AsTime();
          // A year field of 0 is treated as no time at all, and no row is added.
          if (t == nullptr || t->tm_year == 0) return;
          const std::string when = VersionTime(*t);
          // The search runs backwards from the last minute digit, which skips the blank before AM
          // or PM and finds the one before the hour. "Jan 5 2024 11:07 PM" splits into "Jan 5
          // 2024" and "11:07 PM".
          const size_t blank = when.rfind(' ', when.size() - 4);
          // "%s %s by %s": the date, the time, the user.
          std::string value = ChangeString(pattern);
          const std::string parts[3] = {when.substr(0, blank), when.substr(blank + 1),
                                        text(byColumn)};
          // Each part replaces the first placeholder still in the text, so the order of the array
          // is the order of the pattern. A pattern with fewer placeholders drops the remaining
          // parts.
          for (const std::string& part : parts) {
            const size_t at = value.find("%s");
            if (at == std::string::npos) break;
            value.replace(at, 2, part);
          }
          AddInfoRow(list, row, ChangeString(label), 0, 2, 0, value, nullptr);
        };
        version("Created", "Created By", kIdsCreated, kIdsCreatedBy);
        version("Updated", "Updated By", kIdsUpdated, kIdsUpdatedBy);
        const std::string description = text("Description");
        if (!description.empty())
          AddInfoRow(list, row, ChangeString(kIdsDescription), kInfoWraps, 2, 0, description,
                     nullptr);
      }
      rtm_delete(info);
    }
  }
  auto links = [&](int column, UINT label, bool parents) {
    // The cell is tested first, so records without parents or children cost no further layer
    // calls.
    if (Cell(r, column) == 0) return;
    // The walk ends at the first null answer; the bound stops it if the layer never gives one.
    for (int n = 0; n < 4096; ++n) {
      Record other = parents ? layer.parentRecord(list->Displays(), r, n)
                             : layer.childRecord(list->Displays(), r, n);
      if (other == nullptr) break;
      const std::string text = "{\\u" + KindText(static_cast<int>(Cell(other, kOperation))) + " " +
                               layer.designation(Cell(other, kObject), 256, 0) + "\\}";
      // Passing the other record makes this a link row: ClickLine follows it to that record.
      AddInfoRow(list, row, ChangeString(label), kInfoWraps, 2, 0, text, other);
    }
  };
  links(kParents, kIdsParents, true);
  links(4, kIdsChildren, false);
  // Set last, after every early return, because ShowInfoForRow reads it for the partner list.
  m_nShownRow = row;
  return true;
}

// With clear set, this starts afresh and calls itself once for the partner. That inner call passes
// false, so it neither wipes the first side nor recurses, and it does the one BuildLines for both
// sides.
void CObjectInfoDlg::AddStatistics(CUpdateScript* list, bool clear) {
  if (list == nullptr) return;
  if (clear) Clear();
  const struct {
    UINT label;
    int value;
  } counts[] = {{kIdsOperations, list->m_nOperations}, {kIdsTopLevel, list->m_nTopLevel},
                {kIdsVisible, list->m_nVisible},       {kIdsCreates, list->m_nCreates},
                {kIdsDeletes, list->m_nDeletes},       {kIdsUpdates, list->m_nUpdates},
                {kIdsGraphical, list->m_nGraphical},   {kIdsCancelled, list->m_nCancelled},
                {kIdsConflicts, list->m_nConflicts}};
  for (const auto& c : counts)
    AddInfoRow(list, -1, ChangeString(c.label), 0, 1, c.value, "", nullptr);
  if (clear && list->Partner() != nullptr && SideOf(list->Partner()) >= 0)
    AddStatistics(list->Partner(), false);
  else
    BuildLines();
}

// Stores one row on its list's side; rows of a list shown on neither side are dropped. Nothing
// appears until BuildLines runs.
void CObjectInfoDlg::AddInfoRow(CUpdateScript* list, int row, const std::string& label, int flags,
                                int type, long number, const std::string& text, Record link) {
  const int side = SideOf(list);
  if (side < 0) return;
  // Remembered for ClickLine, which writes an edited value back to this record.
  m_shown[side] = list->RowRecord(row);
  if (side == 1) flags &= ~kInfoEditable;  // only the left side is edited
  CInfoRow info;
  info.item = row;
  info.property = label;
  // Rows with the same label share an id, looked up on this side first and then on the other.
  // BuildLines pairs left and right by that id: if "Parents" got 4 on the left, the right side's
  // "Parents" rows get 4 too.
  int id = 0;
  for (const CInfoRow& other : m_side[side])
    if (other.property == label) id = other.propertyId;
  if (id == 0)
    for (const CInfoRow& other : m_side[1 - side])
      if (other.property == label) id = other.propertyId;
  if (id == 0) id = m_nNextProperty++;
  info.propertyId = id;
  info.flags = flags | (link != nullptr ? kInfoLink : 0);
  info.type = type;
  // Types 0 and 1 carry a number and the others a text, whose line ends are brought to the form
  // the edit control and the wrapping work with.
  if (type == 0 || type == 1)
    info.intValue = number;
  else
    info.stringValue = ToCrLf(text);
  if (link != nullptr) {
    // The row keeps an index and not a pointer, since the vector may move its elements when it
    // grows. The position fields stay unset until CutPieces measures the text.
    m_links.push_back({list, link, -1, 0, 0, 0});
    info.link = static_cast<int>(m_links.size()) - 1;
  }
  m_side[side].push_back(std::move(info));
}

// Appends the lines for one left and right pair. At least one of the two must be given, and both
// have to point into the m_side vectors, because their indexes come from pointer subtraction.
void CObjectInfoDlg::CutPieces(const CInfoRow* left, const CInfoRow* right) {
  const int before = static_cast<int>(m_lines.size());
  auto leftIndex = [&](const CInfoRow* r) {
    return r == nullptr ? -1 : static_cast<int>(r - m_side[0].data());
  };
  auto rightIndex = [&](const CInfoRow* r) {
    return r == nullptr ? -1 : static_cast<int>(r - m_side[1].data());
  };
  const CInfoRow* kind = left != nullptr ? left : right;
  // The kind comes from the left row if there is one. Numbers take a single line, where start 0
  // and length -1 stand for the whole value.
  if (kind->type != 2) {
    m_lines.push_back({leftIndex(left), rightIndex(right), 0, -1, 0, -1});
  } else {
    // The texts cut into pieces that fit their columns, side by side.
    const int margin = UpdateApp().m_nMargin;
    auto pieces = [&](const CInfoRow* r, int width) {
      std::vector<std::pair<int, int>> out;
      if (r == nullptr) return out;
      const std::string& t = r->stringValue;
      // Length -1 again means the rest of the text: a row that doesn't wrap, or a column with no
      // room, gets one piece.
      if ((r->flags & kInfoWraps) == 0 || width <= 0) {
        out.emplace_back(0, -1);
        return out;
      }
      // Greedy wrapping by words. If "alpha beta" fits and "alpha beta gamma" doesn't, the pieces
      // are (0, 10) and (11, 5). Blanks and line ends before a piece are skipped, so blank lines
      // in the text take no line.
      size_t i = 0;
      while (i < t.size()) {
        while (i < t.size() && (t[i] == '\r' || t[i] == '\n' || t[i] == ' ')) ++i;
        if (i >= t.size()) break;
        const size_t start = i;
        size_t end = i;
        bool first = true;
        while (end < t.size()) {
          size_t word = end;
          while (word < t.size() && t[word] == ' ') ++word;
          size_t stop = word;
          while (stop < t.size() && t[stop] != ' ' && t[stop] != '\r' && t[stop] != '\n') ++stop;
          // The first word is taken even if it is wider than the column; otherwise the piece would
          // be empty and the outer loop would never advance.
          if (!first && TextWidth(t.substr(start, stop - start)) >= width) break;
          end = stop;
          first = false;
          // A line end in the text closes the piece, even when more would fit.
          if (stop >= t.size() || t[stop] == '\r' || t[stop] == '\n') break;
        }
        out.emplace_back(static_cast<int>(start), static_cast<int>(end - start));
        i = end;
      }
      // An empty text still gets one piece, so its property keeps a line.
      if (out.empty()) out.emplace_back(0, 0);
      return out;
    };
    const auto l = pieces(left, Width(1) - 2 * margin);
    const auto r = pieces(right, Width(2) - 2 * margin);
    // Runs to the longer side: three pieces beside one give three lines, the last two of them
    // filled on one side only.
    for (size_t i = 0; i < std::max(l.size(), r.size()); ++i) {
      CInfoLine line;
      if (i < l.size()) {
        line.left = leftIndex(left);
        line.startLeft = l[i].first;
        line.lengthLeft = l[i].second;
      }
      if (i < r.size()) {
        line.right = rightIndex(right);
        line.startRight = r[i].first;
        line.lengthRight = r[i].second;
      }
      m_lines.push_back(line);
    }
  }
  // A link's lines, and where its underlined text stands: right of its
  // value column's left edge and margin, as wide as its widest piece.
  const int margin = UpdateApp().m_nMargin;
  for (int side = 0; side < 2; ++side) {
    const CInfoRow* row = side == 0 ? left : right;
    if (row == nullptr || row->link < 0) continue;
    CInfoLink& link = m_links[static_cast<size_t>(row->link)];
    // BuildLines resets firstLine to -1 before cutting, so a value below 0 means the link hasn't
    // been placed in this build.
    if (link.firstLine < 0) link.firstLine = before;
    link.lines = static_cast<int>(m_lines.size()) - link.firstLine;
    // The 2 matches the inset DrawItem gives its value cells; if the two differ, the clickable
    // area slides off the text.
    const int column = side == 0 ? m_w0 + 2 : m_w0 + Width(1) + 2;
    // A memory device context is enough, as the text is measured and not shown.
    HDC dc = CreateCompatibleDC(nullptr);
    for (size_t i = static_cast<size_t>(before); i < m_lines.size(); ++i) {
      const CInfoLine& l = m_lines[i];
      if ((side == 0 ? l.left : l.right) < 0) continue;
      const int start = side == 0 ? l.startLeft : l.startRight;
      const int length = side == 0 ? l.lengthLeft : l.lengthRight;
      RECT r{};
      DrawRichText(dc, row->stringValue, nullptr, 0, start, length < 0 ? 0 : length, &r);
      // Keeps the widest piece, so one rectangle covers all lines of a wrapped link. The x is
      // counted without scrolling; MouseMove takes the offset off.
      if (r.right - r.left > link.width) {
        link.width = r.right - r.left;
        link.x = column + margin + r.left;
      }
    }
    if (dc != nullptr) DeleteDC(dc);
  }
}

// Rebuilds m_lines and the box from the stored rows. Called after anything that changes rows or
// widths, since piece positions depend on both.
void CObjectInfoDlg::BuildLines() {
  ++m_nBuilds;
  m_lines.clear();
  // The held value or link refers to the old lines and would point at the wrong place after the
  // rebuild.
  m_box.ReleaseHover();
  // Keeps each link's list and record and clears its measurements, which CutPieces fills in again.
  for (CInfoLink& link : m_links) link = {link.list, link.record, -1, 0, 0, 0};
  const std::vector<CInfoRow>& left = m_side[0];
  const std::vector<CInfoRow>& right = m_side[1];
  std::vector<char> rightUsed(right.size(), 0);
  for (size_t i = 0; i < left.size();) {
    const int id = left[i].propertyId;
    size_t r = 0;
    while (r < right.size() && right[r].propertyId != id) ++r;
    size_t l = i;
    // The group: the rows of one property on each side, one pair per line.
    while (true) {
      // Rows pair up by position within the property. With two "Parents" rows on the left and
      // three on the right, the third pair has a null left row. The group ends when neither side
      // has a row left.
      const CInfoRow* lp = l < left.size() && left[l].propertyId == id ? &left[l] : nullptr;
      const CInfoRow* rp = r < right.size() && right[r].propertyId == id ? &right[r] : nullptr;
      if (lp == nullptr && rp == nullptr) break;
      CutPieces(lp, rp);
      if (rp != nullptr) rightUsed[r] = 1;
      if (lp != nullptr) ++l;
      if (rp != nullptr) ++r;
    }
    // The first round always takes left[i], so l has moved on and the loop ends.
    i = l;
  }
  // Properties that only the right side has follow after all the left ones, in the right side's
  // order.
  for (size_t r = 0; r < right.size(); ++r) {
    if (rightUsed[r]) continue;
    const bool leftHas = std::any_of(left.begin(), left.end(), [&](const CInfoRow& x) {
      return x.propertyId == right[r].propertyId;
    });
    if (!leftHas) CutPieces(nullptr, &right[r]);
  }
  // The lines are complete even without a box window; filling the control is the only part
  // skipped.
  if (m_box.GetSafeHwnd() == nullptr) return;
  m_box.ResetContent();
  for (size_t i = 0; i < m_lines.size(); ++i) {
    // m_lines must be finished before the first item goes in, because an item's height depends on
    // the line after it. The item data carries the line index that DrawItem reads.
    const int item = m_box.AddString(LineText(static_cast<int>(i), 0).c_str());
    m_box.SetItemData(item, i);
  }
  m_box.Invalidate();
}

// The text one side shows on a line, empty when the line or that side's row doesn't exist.
std::string CObjectInfoDlg::LineText(int line, int side) const {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return {};
  const CInfoLine& l = m_lines[static_cast<size_t>(line)];
  const int index = side == 0 ? l.left : l.right;
  if (index < 0) return {};
  const CInfoRow& row = m_side[side][static_cast<size_t>(index)];
  if (row.type != 2) return std::to_string(row.intValue);
  const int start = side == 0 ? l.startLeft : l.startRight;
  const int length = side == 0 ? l.lengthLeft : l.lengthRight;
  // substr throws when the start lies past the end, so such a piece reads as empty.
  if (start >= static_cast<int>(row.stringValue.size())) return {};
  return length < 0
             ? row.stringValue.substr(static_cast<size_t>(start))
             : row.stringValue.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

// A link is tried first and ends the click; otherwise an editable value opens the edit dialog.
// Clicks on a label or a read-only value do nothing.
void CObjectInfoDlg::ClickLine(int line, int x) {
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return;
  const CInfoLine& l = m_lines[static_cast<size_t>(line)];
  // A link under the click leads to its record.
  for (int side = 0; side < 2; ++side) {
    const int index = side == 0 ? l.left : l.right;
    if (index < 0) continue;
    const CInfoRow& row = m_side[side][static_cast<size_t>(index)];
    const int start = side == 0 ? m_w0 : m_w0 + m_w1p;
    const int end = side == 0 ? start + Width(1) : start + m_w2;
    if (row.link < 0 || x < start || x >= end) continue;
    // Copied, not referenced: ShowInfoForRow below clears m_links while the list and record are
    // still needed.
    const CInfoLink link = m_links[static_cast<size_t>(row.link)];
    CUpdateScript* list = link.list;
    int target = list->RowOf(link.record);
    // A record without a row in the list is inserted, so that there is a row to select.
    if (target < 0) target = list->InsertRecord(link.record);
    m_nShownRow = -2;  // the selected row is shown afresh
    list->SelectAlone(target);
    if (list->m_onScrollTo) list->m_onScrollTo(target);
    ShowInfoForRow(list, target);
    // The rebuild has replaced m_lines, so the reference l must not be used past this point.
    return;
  }
  if (x < m_w0) return;
  const int side = IsParallel() && x >= m_w0 + m_w1p ? 1 : 0;
  const int index = side == 0 ? l.left : l.right;
  if (index < 0) return;
  CInfoRow& row = m_side[side][static_cast<size_t>(index)];
  if ((row.flags & kInfoEditable) == 0) return;
  // The other side's text is added below a dashed line: "A" beside "B" opens as "A", the dashes,
  // then "B". Whatever the box holds on OK becomes the value.
  std::string text = row.stringValue;
  const int otherIndex = side == 0 ? l.right : l.left;
  if (otherIndex >= 0) {
    const std::string& other = m_side[1 - side][static_cast<size_t>(otherIndex)].stringValue;
    if (!other.empty()) text += "\r\n-----------\r\n" + other;
  }
  // Makes the library's resources current while the dialog is created from its template and run.
  const pm::platform::ScopedResourceHandle resources(ChangesModule());
  CEditDlg edit(this, row.property, text);
  if (edit.DoModal() != IDOK) return;
  row.stringValue = edit.m_strText;
  row.flags |= kInfoEdited;
  // The layer is updated along with the stored row, so the new text also holds when the record is
  // shown again.
  if (m_shown[side] != nullptr) Layer().setEditedText(m_shown[side], edit.m_strText);
  BuildLines();
}

// Closing works in a strict order: position and widths are read while the window exists, then the
// help context goes, then the window, and the frame is told last. No member is used after that
// call.
void CObjectInfoDlg::OnCancel() {
  m_box.ReleaseHover();
  RECT r{};
  GetWindowRect(&r);
  UpdateApp().WriteSetting("object info position", JoinNumbers({r.left, r.top, r.right, r.bottom,
                                                                m_w0, m_w1, m_w1p, m_w2}));
  // Popped only if it is on top, so a context pushed later by another window isn't removed by
  // mistake.
  if (m_pFrame != nullptr && !m_pFrame->m_helpContexts.empty() &&
      m_pFrame->m_helpContexts.back() == kHelpInfo)
    m_pFrame->m_helpContexts.pop_back();
  CUpdateFrame* frame = m_pFrame;
  m_pFrame = nullptr;
  DestroyWindow();
  if (frame != nullptr) frame->InfoWindowClosed(this);
}

// --- box ---------------------------------------------------------------------

int CObjectInfoBox::ScrollOffset() const {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  return view != nullptr ? view->horizontalScrollBar()->value() : 0;
}

int CObjectInfoBox::LineAt(POINT p) const {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  if (view == nullptr) return -1;
  const QModelIndex index = view->indexAt(QPoint(p.x, p.y));
  return index.isValid() ? index.row() : -1;
}

// The area the lines cover, for the heading's drag line. Widths of 100, 200 and 200 scrolled by 50
// give a right edge of 450; three lines of 20 in a box 200 high give a bottom of 60.
bool CObjectInfoBox::HeadingGeometry(RECT* area) const {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  if (view == nullptr || area == nullptr) return false;
  int width = m_pDialog->Width(0) + m_pDialog->Width(1);
  if (m_pDialog->IsParallel()) width += m_pDialog->Width(2);
  int height = 0;
  const int count = static_cast<int>(m_pDialog->m_lines.size());
  const int client = view->viewport()->height();
  for (int line = GetTopIndex(); line >= 0 && line < count && height < client; ++line)
    height += LineHeight(line);
  *area = RECT{0, 0, width - ScrollOffset(), std::min(height, client)};
  return true;
}

// Both the view and its viewport get the cursor, as either can be the widget under the pointer.
// The capture lets the box notice the pointer leaving the link or value.
void CObjectInfoBox::Take(bool link) {
  auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
  if (view == nullptr) return;
  const QCursor cursor(link ? Qt::PointingHandCursor : Qt::IBeamCursor);
  view->setCursor(cursor);
  view->viewport()->setCursor(cursor);
  if (::GetCapture() != m_hWnd) SetCapture();
}

// Can be called at any time: the indexes are reset even when nothing is held. HasCapture is asked
// before that reset, and the cursor is restored only if the mouse was held.
void CObjectInfoBox::ReleaseHover() {
  const bool held = HasCapture();
  m_nLink = m_nEditRow = m_nOtherRow = -1;
  if (!held) return;
  if (GetSafeHwnd() != nullptr && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (auto* view = qobject_cast<QAbstractItemView*>(GetWidget())) {
    view->unsetCursor();
    view->viewport()->unsetCursor();
  }
}

// First checks whether the link or value held so far is still under the pointer, then looks for a
// new one, links before editable values. Positions come in viewport coordinates; the scroll offset
// turns x into a column position.
void CObjectInfoBox::MouseMove(POINT p) {
  const auto& lines = m_pDialog->m_lines;
  const int line = LineAt(p);
  const int offset = ScrollOffset();
  // What holds the mouse lets it go when the pointer leaves it.
  if (m_nLink >= 0) {
    if (p.x >= m_linkRect.left && p.x < m_linkRect.right && p.y >= m_linkRect.top &&
        p.y < m_linkRect.bottom)
      return;
    // No return here: the code goes on to the search below, so moving straight from one link to
    // the next takes a single move.
    ReleaseHover();
  } else if (m_nEditRow >= 0) {
    const CInfoLine* l = line >= 0 ? &lines[static_cast<size_t>(line)] : nullptr;
    const int x = p.x + offset;
    const int w0 = m_pDialog->m_w0;
    const int side = m_pDialog->IsParallel() && x >= w0 + m_pDialog->m_w1p ? 1 : 0;
    // Compares rows and not lines, so moving between the wrapped lines of one value keeps the
    // hold.
    if (l != nullptr && x >= w0 && side == m_nEditSide &&
        (side == 0 ? l->left : l->right) == m_nEditRow)
      return;
    ReleaseHover();
  }
  if (line < 0) return;
  // A link's text on one of its lines.
  for (size_t i = 0; i < m_pDialog->m_links.size(); ++i) {
    const CInfoLink& link = m_pDialog->m_links[i];
    if (link.firstLine < 0 || line < link.firstLine || line >= link.firstLine + link.lines ||
        link.width <= 0)
      continue;
    const int left = link.x - offset;
    if (p.x < left || p.x >= left + link.width) continue;
    auto* view = qobject_cast<QAbstractItemView*>(GetWidget());
    const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    if (model == nullptr) return;
    const QRect first = view->visualRect(model->index(link.firstLine, 0));
    const QRect last = view->visualRect(model->index(link.firstLine + link.lines - 1, 0));
    m_nLink = static_cast<int>(i);
    // QRect's bottom is the last pixel inside, while a RECT's bottom lies one past it, hence the
    // 1.
    m_linkRect = RECT{left, first.top(), left + link.width, last.bottom() + 1};
    Take(true);
    return;
  }
  // An editable value right of the labels.
  const int x = p.x + offset;
  const int w0 = m_pDialog->m_w0;
  if (x < w0) return;
  const int side = m_pDialog->IsParallel() && x >= w0 + m_pDialog->m_w1p ? 1 : 0;
  const CInfoLine& l = lines[static_cast<size_t>(line)];
  const int index = side == 0 ? l.left : l.right;
  if (index < 0) return;
  const CInfoRow& row = m_pDialog->m_side[side][static_cast<size_t>(index)];
  if ((row.flags & kInfoEditable) == 0) return;
  m_nEditSide = side;
  m_nEditRow = index;
  // The counterpart is noted only if it has text; otherwise it stays at -1.
  const int other = side == 0 ? l.right : l.left;
  m_nOtherRow =
      other >= 0 && !m_pDialog->m_side[1 - side][static_cast<size_t>(other)].stringValue.empty()
          ? other
          : -1;
  Take(false);
}

// Lines of the same row pair are pieces of one wrapped text and stand close together; the last
// piece gets the full row pitch. A text in three pieces measures text height twice, then the
// pitch.
int CObjectInfoBox::LineHeight(int line) const {
  const auto& lines = m_pDialog->m_lines;
  CQNUpdateApp& app = UpdateApp();
  if (line + 1 < static_cast<int>(lines.size())) {
    const CInfoLine& a = lines[static_cast<size_t>(line)];
    const CInfoLine& b = lines[static_cast<size_t>(line + 1)];
    if (a.left == b.left && a.right == b.right) return app.m_nTextHeight;
  }
  return app.m_nRowPitch;
}

void CObjectInfoBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = static_cast<UINT>(LineHeight(static_cast<int>(item->itemID)));
}

// Paints one line from m_lines: background, label, grid, then the values. The index comes from the
// item data set in BuildLines and is checked, since the box may still hold items while the lines
// are replaced.
void CObjectInfoBox::DrawItem(DRAWITEMSTRUCT* item) {
  const int line = static_cast<int>(item->itemData);
  const auto& lines = m_pDialog->m_lines;
  if (item->hDC == nullptr || line < 0 || line >= static_cast<int>(lines.size())) return;
  HDC dc = item->hDC;
  const RECT rc = item->rcItem;
  HBRUSH back = CreateSolidBrush(kWindowColour);
  FillRect(dc, &rc, back);
  DeleteObject(back);
  CQNUpdateApp& app = UpdateApp();
  const CInfoLine& l = lines[static_cast<size_t>(line)];
  const CInfoRow* left = l.left >= 0 ? &m_pDialog->m_side[0][static_cast<size_t>(l.left)] : nullptr;
  const CInfoRow* right =
      l.right >= 0 ? &m_pDialog->m_side[1][static_cast<size_t>(l.right)] : nullptr;
  const std::string label = left != nullptr    ? left->property
                            : right != nullptr ? right->property
                                               : "";
  SetBkMode(dc, TRANSPARENT);
  // The label is drawn once per property: not on further pieces of a wrapped text, nor on a line
  // whose predecessor has the same label, such as the second of several parents.
  bool first = line == 0;
  if (!first) {
    const CInfoLine& p = lines[static_cast<size_t>(line - 1)];
    const CInfoRow* pl = p.left >= 0 ? &m_pDialog->m_side[0][static_cast<size_t>(p.left)] : nullptr;
    const CInfoRow* pr =
        p.right >= 0 ? &m_pDialog->m_side[1][static_cast<size_t>(p.right)] : nullptr;
    const std::string previous = pl != nullptr ? pl->property : pr != nullptr ? pr->property : "";
    first = !((p.left == l.left && p.right == l.right) || previous == label);
  }
  const int w0 = m_pDialog->m_w0;
  if (first) {
    SetTextColor(dc, kWindowText);
    RECT labelRect{rc.left, rc.top, rc.left + w0, rc.bottom};
    DrawRichText(dc, label, &labelRect, app.m_nMargin);
  }
  const int columns[3] = {w0, m_pDialog->Width(1),
                          m_pDialog->IsParallel() ? m_pDialog->Width(2) : 0};
  int x = rc.left;
  HPEN pen = CreatePen(PS_SOLID, 1, kButtonFace);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The end of a row is recognised by its height, so the horizontal rules depend on the row pitch
  // differing from the text height.
  const bool groupEnds = LineHeight(line) != app.m_nTextHeight;
  for (int c = 0; c < 3; ++c) {
    // In a single list the third column has width 0 and is skipped.
    if (columns[c] <= 0) continue;
    if (groupEnds) {
      MoveToEx(dc, x, rc.bottom - 1, nullptr);
      LineTo(dc, x + columns[c], rc.bottom - 1);
    }
    MoveToEx(dc, x + columns[c] - 1, rc.top, nullptr);
    LineTo(dc, x + columns[c] - 1, rc.bottom);
    x += columns[c];
  }
  // GDI can't properly delete a pen that is still selected, so the old one goes back first.
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  for (int side = 0; side < 2; ++side) {
    const CInfoRow* row = side == 0 ? left : right;
    if (row == nullptr || (side == 1 && !m_pDialog->IsParallel())) continue;
    const int start = side == 0 ? rc.left + w0 + 2 : rc.left + w0 + columns[1] + 2;
    // Two pixels are left free on either side of the cell, which keeps the text off the grid
    // lines.
    RECT cell{start, rc.top, start + columns[side + 1] - 4, rc.bottom};
    SetTextColor(dc, (row->flags & kInfoEdited) != 0 ? kRed : kWindowText);
    DrawRichText(dc, m_pDialog->LineText(line, side), &cell, app.m_nMargin);
  }
  // The heading's drag line runs on over the lines.
  const int drag = m_pDialog->m_heading.TrackLineX();
  if (drag >= 0)
    pm::reportnav::controls::CHeadingBar::DrawTrackLine(dc, rc.left + drag + ScrollOffset(), rc.top,
                                                        rc.bottom, pm::repochanges::PatternBrush());
}

// --- edit dialog -------------------------------------------------------------

CEditDlg::CEditDlg(CWnd* parent, std::string caption, std::string text)
    : CDialog(6088, parent), m_strCaption(std::move(caption)), m_strText(std::move(text)) {}

BOOL CEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strCaption.c_str());
  if (CWnd* edit = GetDlgItem(1059)) {
    edit->SetFont(UpdateApp().FixedFont());
    edit->SetWindowText(m_strText.c_str());
  }
  // Disabled after the text is set, because a change notice from the edit control enables OK in
  // OnCommand. It stays off until the user changes something.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
  RECT client{}, ok{}, edit{};
  GetClientRect(&client);
  if (CWnd* b = GetDlgItem(IDOK)) {
    b->GetWindowRect(&ok);
    ScreenToClient(&ok);
    // Measured from the client's right edge to the left edge of OK. With 400 and 320 the gap is
    // 80, and at a width of 500 OnSize puts the button at 420.
    m_nRightGap = client.right - ok.left;
  }
  if (CWnd* e = GetDlgItem(1059)) {
    e->GetWindowRect(&edit);
    ScreenToClient(&edit);
    m_nBottomGap = client.bottom - edit.bottom;
  }
  RECT r{};
  // The gaps above are taken at the template's size, before this move changes the window.
  if (UsablePosition(UpdateApp().GetSetting("script property editor position"), ScreenWidth(),
                     ScreenHeight(), &r))
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
  m_bInitialised = true;
  return TRUE;
}

void CEditDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Before OnInitDialog has measured the gaps there is nothing to place the controls by.
  if (!m_bInitialised) return;
  // Both buttons share the left edge given by the gap; their top and size stay as they are.
  for (int id : {IDOK, IDCANCEL}) {
    CWnd* b = GetDlgItem(id);
    if (b == nullptr) continue;
    RECT r{};
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    b->MoveWindow(cx - m_nRightGap, r.top, r.right - r.left, r.bottom - r.top);
  }
  if (CWnd* e = GetDlgItem(1059)) {
    RECT r{};
    e->GetWindowRect(&r);
    ScreenToClient(&r);
    // Leaves 8 pixels between the edit box and the buttons: 500 wide, gap 80 and left 10 give 402.
    const int width = cx - m_nRightGap - 8 - r.left;
    const int height = cy - m_nBottomGap - r.top;
    // In a window too small for the box it keeps its last size and doesn't get a negative one.
    if (width > 3 && height > 3) e->MoveWindow(r.left, r.top, width, height);
  }
}

BOOL CEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1059 && HIWORD(wParam) == EN_CHANGE) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Called on both ways out, so the window reopens where it was left even after Cancel.
void CEditDlg::SavePosition() {
  RECT r{};
  GetWindowRect(&r);
  UpdateApp().WriteSetting("script property editor position",
                           JoinNumbers({r.left, r.top, r.right, r.bottom}));
}

void CEditDlg::OnOK() {
  // The text is fetched while the control still exists; ClickLine reads m_strText after DoModal
  // returns.
  if (CWnd* edit = GetDlgItem(1059)) m_strText = edit->GetWindowText();
  SavePosition();
  EndDialog(IDOK);
}

// m_strText isn't touched, and ClickLine ignores it for any result other than IDOK.
void CEditDlg::OnCancel() {
  SavePosition();
  EndDialog(IDCANCEL);
}
