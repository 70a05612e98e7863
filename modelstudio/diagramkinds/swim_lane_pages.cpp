/*
 * Two property pages copy a diagram's scale and lane settings from a wrapper into dialog controls
 * and back again. LoadObject fills a page and StoreObject writes it, each through the interfaces
 * that dynamic_cast finds on the one wrapper. On the scale page ValidateObject has to run before
 * StoreObject, because it turns the date texts into dates and replaces zero increments in the
 * members that StoreObject writes. m_nUdpType says whether the number or the date form of the
 * range counts there. The lane page keeps no separate check state: the pictures in tree columns 0
 * and 1 are the state.
 */
#include "modelstudio/diagramkinds/swim_lane_pages.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "modelstudio/arrows/core/swim_lanes.h"
#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/services.h"
#include "platform/core/wintime.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::platform::ui::TreeEvent;
using pm::platform::ui::TreeLayout;
using pm::platform::ui::TreeMetrics;
using pm::platform::ui::TreeNotify;

namespace pm::diagramkinds {
namespace {
// The static inside the function is made on the first call, so the clock can be set or read at any
// point of start-up. An empty function means the system clock.
std::function<uDate()>& Clock() {
  static std::function<uDate()> clock;
  return clock;
}
}  // namespace

// The scale page reads the clock once, in its constructor, so a new clock affects only pages made
// after this call.
void SetScaleClock(std::function<uDate()> clock) { Clock() = std::move(clock); }

// The SYSTEMTIME fields are 16 bits wide; month and day are at most 12 and 31, so narrowing them
// to BYTE loses nothing.
uDate ScaleToday() {
  if (Clock()) return Clock()();
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return uDate{now.wYear, static_cast<BYTE>(now.wMonth), static_cast<BYTE>(now.wDay)};
}

}  // namespace pm::diagramkinds

namespace {

// UDP data types as the model and the ruler report them. The type decides which uUdf member
// carries a range end: ival, date or dval.
constexpr int kInteger = 3;
constexpr int kDate = 6;
constexpr int kReal = 7;

// The text from sht_date_str is released here with farzfree, so it is copied first. A null result
// gives an empty string.
std::string DateText(const uDate& d) {
  char* text = sht_date_str(static_cast<short>(d.year), d.month, d.day, 1);
  std::string out = text ? text : "";
  farzfree(text);
  return out;
}

// A day number lets dates be compared and subtracted like the numeric ranges; DateOfJulian is the
// way back.
DWORD JulianOf(const uDate& d) { return Jday(d.day, d.month, static_cast<short>(d.year)); }

uDate DateOfJulian(DWORD julian) {
  uDate d{};
  Mdy(julian, &d.day, &d.month, &d.year);
  return d;
}

// The text of a date field as a date; false when it is no calendar date.
bool ParseDate(const std::string& text, uDate& out) {
  // out is written only after the check has passed, so on failure the caller keeps the date it
  // had.
  const uDate d = pm::procdata::UnpackDate(parse_date_str(text.c_str()));
  if (!chk_date(d.day, d.month, d.year)) return false;
  out = d;
  return true;
}

// Gives 0 when there is no model, no definition table or the index is outside the slots;
// ShowRangeFields takes 0 as no known type.
int UdpTypeOf(const sModel* m, int udp) {
  if (!m || !m->udfs || udp < 0 || udp >= m->udfslots) return 0;
  return m->udfs[udp].type;
}

}  // namespace

// ---- CSwimRulerPropPage -----------------------------------------------------

CSwimRulerPropPage::CSwimRulerPropPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {
  // A new scale runs from today to two weeks later. The range is kept as day numbers, dates and
  // texts, and all three come from the same day number, so they agree whichever form is shown.
  m_leftDate = pm::diagramkinds::ScaleToday();
  const DWORD today = JulianOf(m_leftDate);
  m_rightDate = DateOfJulian(today + 14);
  m_dLeft = static_cast<double>(today);
  m_dRight = m_dLeft + 14;
  m_strLeftDate = DateText(m_leftDate);
  m_strRightDate = DateText(m_rightDate);
  for (CXVEdit* e :
       {&m_label, &m_left, &m_right, &m_major, &m_minor, &m_leftDateEdit, &m_rightDateEdit}) {
    RegisterControl(e);
  }
}

// Attaches the control members to the dialog's controls. Until this has run m_udpList has no
// window, which is why ValidateObject and StoreObject test m_hWnd before asking for the selection.
BOOL CSwimRulerPropPage::OnInitDialog() {
  m_udpList.SubclassDlgItem(IDC_UDP, this);
  m_top.SubclassDlgItem(IDC_TOP, this);
  m_bottom.SubclassDlgItem(IDC_BOTTOM, this);
  m_label.SubclassDlgItem(IDC_LABEL, this);
  m_left.SubclassDlgItem(IDC_LEFT, this);
  m_right.SubclassDlgItem(IDC_RIGHT, this);
  m_major.SubclassDlgItem(IDC_MAJOR, this);
  m_minor.SubclassDlgItem(IDC_MINOR, this);
  m_leftDateEdit.SubclassDlgItem(IDC_LEFT_DATE, this);
  m_rightDateEdit.SubclassDlgItem(IDC_RIGHT_DATE, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  // Before a UDP is chosen the number fields show.
  m_leftDateEdit.ShowWindow(SW_HIDE);
  m_rightDateEdit.ShowWindow(SW_HIDE);
  return CXVBasePropertyPage::OnInitDialog();
}

// The number and the date fields are both exchanged, whichever pair is visible. Dates travel as
// plain text here and become uDate values only in ValidateObject.
void CSwimRulerPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_TOP, m_nTop);
  DDX_Check(dx, IDC_BOTTOM, m_nBottom);
  DDX_Text(dx, IDC_LABEL, m_strLabel);
  DDX_Text(dx, IDC_LEFT, m_dLeft);
  DDX_Text(dx, IDC_RIGHT, m_dRight);
  DDX_Text(dx, IDC_MAJOR, m_dMajor);
  DDX_Text(dx, IDC_MINOR, m_dMinor);
  DDX_Text(dx, IDC_LEFT_DATE, m_strLeftDate);
  DDX_Text(dx, IDC_RIGHT_DATE, m_strRightDate);
}

void CSwimRulerPropPage::ShowRangeFields(int udp) {
  const sModel* m = gp_cm;
  if (!m) return;
  const int type = UdpTypeOf(m, udp);
  // An index without a type leaves m_nUdpType alone and shows the number fields.
  if (type != 0) m_nUdpType = type;
  const bool date = type == kDate;
  m_left.ShowWindow(date ? SW_HIDE : SW_SHOW);
  m_right.ShowWindow(date ? SW_HIDE : SW_SHOW);
  m_leftDateEdit.ShowWindow(date ? SW_SHOW : SW_HIDE);
  m_rightDateEdit.ShowWindow(date ? SW_SHOW : SW_HIDE);
  // This goes into both captions through LoadMsgStr1: a single blank for numbers, the text from
  // input_date_str for dates. That text is copied before it is freed.
  std::string format = " ";
  if (date) {
    char* text = input_date_str();
    format = text ? text : "";
    farzfree(text);
  }
  for (auto [id, message] :
       {std::pair{IDC_LEFT_STATIC, kStrLeftMost}, std::pair{IDC_RIGHT_STATIC, kStrRightMost}}) {
    const char* text = LoadMsgStr1(message, format.c_str());
    SetDlgItemText(id, text ? text : "");
  }
}

void CSwimRulerPropPage::OnUdpChosen() {
  const int sel = m_udpList.GetCurSel();
  if (sel >= 0) {
    // The row number is not the definition index, because LoadObject groups the rows by type; the
    // index is kept as the row's item data.
    const int udp = static_cast<int>(m_udpList.GetItemData(sel));
    if (udp >= 0) ShowRangeFields(udp);
  }
  OnDataChanged();
}

void CSwimRulerPropPage::LoadObject(XVBaseWrapper* wrapper) {
  // dynamic_cast of a null pointer gives null, so the cast may stand before the test of wrapper.
  auto* ruler = dynamic_cast<XVBaseRulerProp*>(wrapper);
  if (!wrapper || !wrapper->GetBaseModel() || !ruler) return;
  sModel* m = wrapper->GetBaseModel();
  const int udp = ruler->GetUdpId();
  m_udpList.ResetContent();
  const XVModel model(m);
  // One pass per type lists integer UDPs first, then real ones, then dates. UDPs of other types
  // cannot carry a scale and do not appear.
  for (int type : {kInteger, kReal, kDate}) {
    XVUDPDefinitionIter iter(model, type);
    iter.Reset();
    while (iter.Next()) {
      std::string name;
      iter.GetName(name);
      const int row = m_udpList.AddString(name.c_str());
      // A negative row means the name was not added, so there is no row to attach an index to.
      if (row < 0) continue;
      m_udpList.SetItemData(row, static_cast<DWORD_PTR>(iter.GetIndex()));
      if (iter.GetIndex() == udp) {
        m_udpList.SetCurSel(row);
        m_nUdpType = type;
      }
    }
  }
  // A diagram without a scale has no values to read, so the members keep the defaults from the
  // constructor.
  if (udp < 0) return;
  m_nUdpType = ruler->GetRulerUDPType();
  uUdf left{}, right{}, major{}, minor{};
  ruler->GetLeftValue(left);
  ruler->GetRightValue(right);
  ruler->GetMajorInc(major);
  ruler->GetMinorInc(minor);
  // Only the uUdf member that belongs to the type is read. A date scale has dates as its ends but
  // whole numbers as its increments.
  if (m_nUdpType == kReal) {
    m_dLeft = left.dval;
    m_dRight = right.dval;
    m_dMajor = major.dval;
    m_dMinor = minor.dval;
  } else if (m_nUdpType == kDate) {
    m_leftDate = left.date;
    m_rightDate = right.date;
    m_strLeftDate = DateText(m_leftDate);
    m_strRightDate = DateText(m_rightDate);
    // The number form follows the dates, so m_dLeft and m_dRight hold day numbers on a date scale.
    m_dLeft = static_cast<double>(JulianOf(m_leftDate));
    m_dRight = static_cast<double>(JulianOf(m_rightDate));
    m_dMajor = static_cast<double>(major.ival);
    m_dMinor = static_cast<double>(minor.ival);
  } else {
    m_dLeft = static_cast<double>(left.ival);
    m_dRight = static_cast<double>(right.ival);
    m_dMajor = static_cast<double>(major.ival);
    m_dMinor = static_cast<double>(minor.ival);
  }
  // The UDP was selected by the code above and not by the user, so the matching fields are
  // switched in directly instead of through OnUdpChosen.
  ShowRangeFields(udp);
  ruler->GetDisplayFlags(m_nTop, m_nBottom);
  ruler->GetLabelStr(m_strLabel);
}

BOOL CSwimRulerPropPage::ValidateObject(XVBaseWrapper*, CXVPropertySheet*) {
  const int sel = m_udpList.m_hWnd ? m_udpList.GetCurSel() : -1;
  // Without a chosen UDP there is no scale to check. StoreObject takes the same way out and leaves
  // the ruler untouched.
  if (sel < 0) return TRUE;
  double left = m_dLeft, right = m_dRight;
  if (m_nUdpType == kDate) {
    // The parsed dates go into the members because StoreObject writes m_leftDate and m_rightDate,
    // not the texts.
    ParseDate(m_strLeftDate, m_leftDate);
    ParseDate(m_strRightDate, m_rightDate);
    left = static_cast<double>(JulianOf(m_leftDate));
    right = static_cast<double>(JulianOf(m_rightDate));
  }
  // Equal ends leave no range to divide; both default increments below would come out as 0. The
  // focus goes to the left field that is visible for the type.
  if (left == right) {
    AfxMessageBox(pm::uiresources::NumberOf(kStrValuesYouEnteredLeft), MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* field = GetDlgItem(m_nUdpType == kDate ? IDC_LEFT_DATE : IDC_LEFT)) {
      field->SetFocus();
    }
    return FALSE;
  }
  // A zero increment asks for a default: a tenth of the range for the major step and a hundredth
  // for the minor. A real range from 0 to 50 gets 5 and 0.5.
  if (m_dMajor == 0) m_dMajor = (right - left) / 10;
  if (m_dMinor == 0) m_dMinor = (right - left) / 100;
  return TRUE;
}

BOOL CSwimRulerPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* ruler = dynamic_cast<XVBaseRulerProp*>(wrapper);
  if (!wrapper || !wrapper->GetBaseModel() || !ruler) return FALSE;
  const int sel = m_udpList.m_hWnd ? m_udpList.GetCurSel() : -1;
  if (sel < 0) return TRUE;
  const int udp = static_cast<int>(m_udpList.GetItemData(sel));
  if (udp < 0) return FALSE;
  // A negative UDP id means the diagram has no ruler yet. It must be created before the setters
  // below have something to write to.
  if (ruler->GetUdpId() < 0 && !ruler->CreateRuler()) return FALSE;
  ruler->SetUdpId(udp);
  // Asked after SetUdpId, and then used to pick the uUdf members in the same way as LoadObject
  // reads them.
  const int type = ruler->GetRulerUDPType();
  uUdf left{}, right{}, major{}, minor{};
  if (type == kReal) {
    left.dval = m_dLeft;
    right.dval = m_dRight;
    major.dval = m_dMajor;
    minor.dval = m_dMinor;
  } else if (type == kDate) {
    left.date = m_leftDate;
    right.date = m_rightDate;
    // Date increments are whole numbers, cut towards zero: the default major step of a 14 day
    // range, 1.4, is stored as 1.
    major.ival = static_cast<LONG>(std::trunc(m_dMajor));
    minor.ival = static_cast<LONG>(std::trunc(m_dMinor));
  } else {
    left.ival = static_cast<LONG>(std::trunc(m_dLeft));
    right.ival = static_cast<LONG>(std::trunc(m_dRight));
    major.ival = static_cast<LONG>(std::trunc(m_dMajor));
    minor.ival = static_cast<LONG>(std::trunc(m_dMinor));
  }
  ruler->SetLeftValue(left);
  ruler->SetRightValue(right);
  ruler->SetMajorInc(major);
  ruler->SetMinorInc(minor);
  ruler->SetDisplayFlags(m_nTop, m_nBottom);
  ruler->SetLabelStr(m_strLabel);
  return TRUE;
}

// The map is built on the first call and shared by all pages of this class; the base class's map
// is its parent.
const pm::platform::ui::MessageMap* CSwimRulerPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_TOP, &CSwimRulerPropPage::OnFlagClicked),
       OnCommandEntry(IDC_BOTTOM, &CSwimRulerPropPage::OnFlagClicked),
       OnControlEntry(IDC_UDP, CBN_SELCHANGE, &CSwimRulerPropPage::OnUdpChosen)}};
  return &map;
}

// ---- CSwimSelectionPropPage -------------------------------------------------

CSwimSelectionPropPage::CSwimSelectionPropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {
  // The handler holds a plain pointer to the page. The tree is a member of the page, so it does
  // not outlive what the handler points to.
  m_tree.onEvent = [this](const TreeEvent& e) { return OnTreeEvent(e); };
}

// The page owns both bitmaps and uses the same two handles for all cells. They are null if
// OnInitDialog never ran.
CSwimSelectionPropPage::~CSwimSelectionPropPage() {
  if (m_hChecked) DeleteObject(m_hChecked);
  if (m_hUnchecked) DeleteObject(m_hUnchecked);
}

BOOL CSwimSelectionPropPage::OnInitDialog() {
  m_tree.SubclassDlgItem(IDC_TREE, this);
  m_selectAll.SubclassDlgItem(IDC_SELECT_ALL, this);
  m_clearAll.SubclassDlgItem(IDC_CLEAR_ALL, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  // These handles are more than pictures: GetCellState recognises a state by comparing handles, so
  // they must be loaded before any cell is set and must not be replaced while the tree is in use.
  m_hChecked = LoadBitmap(_rcInst, MAKEINTRESOURCE(13045));
  m_hUnchecked = LoadBitmap(_rcInst, MAKEINTRESOURCE(13044));
  m_tree.SetColumns(3);
  m_tree.SetColumnHeader(0, MsgText(kStrDisplaySwimLane), 50);
  m_tree.SetColumnHeader(1, MsgText(kStrDisplayBitmap), 50);
  m_tree.SetColumnHeader(2, MsgText(kStrSwimLanes), -1);
  m_tree.SetMultiSelect(true);
  if (TreeLayout* layout = m_tree.Layout()) {
    TreeMetrics metrics = layout->Metrics();
    metrics.buttons = false;  // a flat list: no expand buttons or lines
    layout->SetMetrics(metrics);
  }
  return CXVBasePropertyPage::OnInitDialog();
}

BOOL CSwimSelectionPropPage::OnSetActive() {
  const BOOL result = CXVBasePropertyPage::OnSetActive();
  // Later activations rebuild the list, so the candidates follow the lane type and source that the
  // wrapper holds by then. The marks are rebuilt from the wrapper's lane list too.
  if (!m_bFirstActivation && GetSheet()) LoadObject(GetSheet()->GetWrapper());
  m_bFirstActivation = FALSE;
  return result;
}

// There are no fields to exchange; StoreObject reads the tree's cells itself.
void CSwimSelectionPropPage::DoDataExchange(CDataExchange*) {}

int CSwimSelectionPropPage::GetCellState(int item, int column) const {
  const HBITMAP picture = m_tree.GetCellPicture(item, column);
  // The null test matters before the bitmaps are loaded: an empty cell and m_hChecked would both
  // be null and the cell would count as checked.
  if (picture != nullptr && picture == m_hChecked) return 1;
  if (picture != nullptr && picture == m_hUnchecked) return 0;
  return -1;
}

void CSwimSelectionPropPage::SetCellState(int item, int column, bool checked) {
  m_tree.SetCellPicture(item, column, checked ? m_hChecked : m_hUnchecked);
}

// Clearing a lane also clears its bitmap, and setting a bitmap also sets its lane. Setting a lane
// or clearing a bitmap changes that one cell only.
void CSwimSelectionPropPage::SetConsistent(int item, int column, bool checked) {
  SetCellState(item, column, checked);
  if (column == 0 && !checked) SetCellState(item, 1, false);
  if (column == 1 && checked) SetCellState(item, 0, true);
}

void CSwimSelectionPropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* lanes = dynamic_cast<CSwimLaneDgmWrapper*>(wrapper);
  auto* type = dynamic_cast<XVBaseSwimLaneTypeProp*>(wrapper);
  if (!lanes || !type) return;
  // Lane type 1 gets a bitmap column of no width. Its cells still exist, and StoreObject still
  // reads them.
  m_tree.SetColumnWidth(1, type->GetLaneType() == 1 ? 0 : 50);
  auto* list = dynamic_cast<XVBaseSwimLaneListProp*>(wrapper);
  if (!list) return;
  // Drawing stays off while the rows are filled and marked, so each way out below has to turn it
  // on again.
  m_tree.SetRedraw(false);
  list->FillLaneCandidates(&m_tree, type->GetLaneType(), type->GetLaneSourceId());
  const int count = m_tree.GetCount();
  if (count <= 0) {
    m_selectAll.ShowWindow(SW_HIDE);
    m_clearAll.ShowWindow(SW_HIDE);
    m_tree.SetRedraw(true);
    return;
  }
  std::vector<sSwimDispOption> current;
  list->GetLaneList(current);
  // Each cell gets the unchecked picture first; a cell without a picture would report -1 instead
  // of 0.
  for (int i = 0; i < count; ++i) {
    SetCellState(i, 0, false);
    SetCellState(i, 1, false);
  }
  // Lanes are matched to rows by key, not by position. A negative key, or one that no candidate
  // has, marks nothing.
  for (const sSwimDispOption& lane : current) {
    if (lane.key < 0) continue;
    for (int i = 0; i < count; ++i) {
      if (m_tree.GetItemData(i) != lane.key) continue;
      SetCellState(i, 0, true);
      if (lane.bitmap) SetCellState(i, 1, true);
      break;
    }
  }
  m_tree.SetRedraw(true);
}

void CSwimSelectionPropPage::SetAll(bool checked) {
  const int count = m_tree.GetCount();
  if (count <= 0) return;
  // Both columns get the same value, so the rule that SetConsistent keeps holds here without
  // calling it.
  for (int i = 0; i < count; ++i) {
    SetCellState(i, 0, checked);
    SetCellState(i, 1, checked);
  }
  OnDataChanged();
}

void CSwimSelectionPropPage::OnSelectAll() { SetAll(true); }
void CSwimSelectionPropPage::OnClearAll() { SetAll(false); }

BOOL CSwimSelectionPropPage::OnTreeEvent(const TreeEvent& e) {
  if (e.code == TreeNotify::kCellClick) {
    int column = -1;
    const int item = m_tree.HitTestCell(e.pt, &column);
    OnCellClick(item, column);
  } else if (e.code == TreeNotify::kSelChange) {
    OnSelectionChange();
  }
  return FALSE;
}

void CSwimSelectionPropPage::OnCellClick(int item, int column) {
  if (item < 0) return;
  // Noted for clicks in other columns as well, because OnSelectionChange uses it to tell a click
  // on a check cell from an ordinary selection.
  m_nLastColumn = column;
  if (column != 0 && column != 1) return;
  // A cell that is not checked, including one without a picture, becomes checked.
  const bool checked = GetCellState(item, column) != 1;
  SetConsistent(item, column, checked);
  // A click inside a multiple selection sets the cell of every selected item.
  const std::vector<int> selected = m_tree.GetSelectedItems();
  // The selected rows all take the new state of the clicked cell and are not toggled one by one:
  // with states 1, 0, 0 a click on the first row leaves all three at 0.
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), item) != selected.end()) {
    for (int other : selected) SetConsistent(other, column, checked);
  }
  OnDataChanged();
}

// Keeps a multiple selection alive when a check cell inside it is clicked. With rows 2, 3 and 4
// remembered and the last click in column 0, a change to row 3 alone finds the focus among the
// remembered rows and selects 2, 3 and 4 again. Other changes become the new remembered selection.
void CSwimSelectionPropPage::OnSelectionChange() {
  const std::vector<int> selected = m_tree.GetSelectedItems();
  const int focus = m_tree.GetSelection();
  const bool inRemembered =
      std::find(m_remembered.begin(), m_remembered.end(), focus) != m_remembered.end();
  if (!selected.empty() && (m_nLastColumn == 0 || m_nLastColumn == 1) && inRemembered) {
    m_tree.ClearSelectedItems();
    for (int item : m_remembered) m_tree.SelectItem(item, true);
    return;
  }
  m_remembered = selected;
}

// Lanes that stay keep their present order, and newly checked candidates follow in tree order.
// With current keys 5, 2 and tree rows 2, 3, 5 all checked, the stored order is 5, 2, 3.
BOOL CSwimSelectionPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* list = dynamic_cast<XVBaseSwimLaneListProp*>(wrapper);
  if (!list) return FALSE;
  std::vector<sSwimDispOption> current;
  list->GetLaneList(current);
  std::vector<sSwimDispOption> lanes;
  // If the tree never got a window, the user cannot have changed it; SetLaneList then receives an
  // empty list and a changed value of 0.
  const int changed = m_tree.m_hWnd != nullptr ? 1 : 0;
  if (changed) {
    const int count = m_tree.GetCount();
    std::vector<bool> placed(static_cast<std::size_t>(std::max(count, 0)), false);
    for (const sSwimDispOption& lane : current) {
      for (int i = 0; i < count; ++i) {
        // Skipping placed rows keeps a key that occurs twice in the current list from using the
        // same row twice.
        if (placed[i] || m_tree.GetItemData(i) != lane.key) continue;
        if (GetCellState(i, 0) == 1) {
          lanes.push_back({lane.key, GetCellState(i, 1) == 1 ? 1 : 0});
          placed[i] = true;
        }
        // The first free row with the key settles the matter. If it is unchecked, the lane is
        // dropped.
        break;
      }
    }
    // What is checked but not yet placed is a new lane.
    for (int i = 0; i < count; ++i) {
      if (placed[i] || GetCellState(i, 0) != 1) continue;
      lanes.push_back({m_tree.GetItemData(i), GetCellState(i, 1) == 1 ? 1 : 0});
    }
  }
  return list->SetLaneList(lanes, changed);
}

const pm::platform::ui::MessageMap* CSwimSelectionPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Only the two buttons are listed here; the tree's events reach the page through onEvent.
  static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                              {OnCommandEntry(IDC_SELECT_ALL, &CSwimSelectionPropPage::OnSelectAll),
                               OnCommandEntry(IDC_CLEAR_ALL, &CSwimSelectionPropPage::OnClearAll)}};
  return &map;
}
