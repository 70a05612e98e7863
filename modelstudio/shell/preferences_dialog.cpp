/*
 * Moves the user's choices between dialog controls and three stores: the default profile section,
 * globals such as g_metawiz and g_idloutflgs, and the application's settings object. OnInitDialog
 * reads the stores into the members before the base class runs, and OnOK pulls the controls back
 * into the members and writes each store. The dialect combo is outside that exchange and is
 * handled directly in both methods. Nothing is stored on Cancel, since the radio handlers only
 * enable or disable the combo.
 */
#include "modelstudio/shell/preferences_dialog.h"

#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/core/messages.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/startup.h"
#include "uiresources/string_ids.h"

namespace {

// This bit shares g_metawiz with the dialect, which sits in the low four bits as list position
// plus one: 67 is standard IDL with Wizdom (3) remembered.
constexpr int kStandardIdlBit = 64;
// The order is part of the stored format, because the position in the combo plus one goes into
// g_metawiz. Reordering the texts would change the meaning of saved values.
constexpr pm::uiresources::StringId kDialectTexts[] = {
    pm::uiresources::kStrAIOwin, pm::uiresources::kStrMeta,
    pm::uiresources::kStrWizdom};  // AIOwin, Meta, Wizdom

pm::shell::CArdel2Settings* AppSettings() {
  // Gives null when the application object is of another class, so every use of m_pSettings is
  // guarded.
  return dynamic_cast<pm::shell::CArdel2Settings*>(AfxGetApp());
}

// The current window's diagram when it is an organization chart.
const sDiagr* CurrentOrgChart() {
  // dgrid is checked against both ends of the slot range before it indexes dgrs; a non-null result
  // therefore also means that g_cww and its model are set, which OnOK relies on.
  if (!g_cww || !g_cww->dgrs || g_cww->dgrid < 0 || !g_cww->model) return nullptr;
  if (g_cww->dgrid >= g_cww->model->dgrslots) return nullptr;
  const sDiagr& d = g_cww->dgrs[g_cww->dgrid];
  return d.meth == kMethOrgChart ? &d : nullptr;
}

}  // namespace

// Each control's own id as its topic, OK and Cancel the dialog's.
constexpr XVHelpTopic kHelpTopics[] = {
    {CPreferencesDialog::IDC_WINS_ON_LOAD, CPreferencesDialog::IDC_WINS_ON_LOAD},
    {CPreferencesDialog::IDC_DISPLAY_UOW, CPreferencesDialog::IDC_DISPLAY_UOW},
    {CPreferencesDialog::IDC_STANDARD_IDL, CPreferencesDialog::IDC_STANDARD_IDL},
    {CPreferencesDialog::IDC_NONSTANDARD_IDL, CPreferencesDialog::IDC_NONSTANDARD_IDL},
    {CPreferencesDialog::IDC_DIALECT, CPreferencesDialog::IDC_DIALECT},
    {CPreferencesDialog::IDC_AUTO_SPACE, CPreferencesDialog::IDC_AUTO_SPACE},
    {CPreferencesDialog::IDC_COST_DATA, CPreferencesDialog::IDC_COST_DATA},
    {CPreferencesDialog::IDC_UDPS, CPreferencesDialog::IDC_UDPS},
    {CPreferencesDialog::IDC_DATA_USAGE, CPreferencesDialog::IDC_DATA_USAGE},
    {CPreferencesDialog::IDC_USE_COLORS, CPreferencesDialog::IDC_USE_COLORS},
    {CPreferencesDialog::IDC_UDP_MARKER, CPreferencesDialog::IDC_UDP_MARKER},
    {CPreferencesDialog::IDC_JUNCTION_NUMBERS, CPreferencesDialog::IDC_JUNCTION_NUMBERS},
    {CPreferencesDialog::IDC_DELIMITER, CPreferencesDialog::IDC_DELIMITER},
    {IDOK, CPreferencesDialog::IDD},
    {IDCANCEL, CPreferencesDialog::IDD},
    {0, 0}};

// The delimiter is copied into the member, so OnOK can free the global text without touching what
// the user typed.
CPreferencesDialog::CPreferencesDialog(CWnd* parent, pm::shell::CArdel2Settings* settings)
    : CXVBaseDialog(IDD, parent, kHelpTopics),
      m_strDelimiter(gs_OrgBoxDelimiter ? gs_OrgBoxDelimiter : ""),
      m_pSettings(settings ? settings : AppSettings()) {}

const pm::platform::ui::MessageMap* CPreferencesDialog::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_STANDARD_IDL, BN_CLICKED, &CPreferencesDialog::OnStandardIdl),
       OnControlEntry(IDC_NONSTANDARD_IDL, BN_CLICKED, &CPreferencesDialog::OnNonStandardIdl)}};
  return &map;
}

// IDC_DIALECT is left out here, so UpdateData does not carry the combo's selection.
void CPreferencesDialog::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Check(dx, IDC_WINS_ON_LOAD, m_bWinsOnLoad);
  DDX_Check(dx, IDC_DISPLAY_UOW, m_bDisplayUOW);
  DDX_Check(dx, IDC_USE_COLORS, m_bUseColors);
  DDX_Check(dx, IDC_UDP_MARKER, m_bUDPMarker);
  DDX_Check(dx, IDC_JUNCTION_NUMBERS, m_bJunctionNumbers);
  DDX_Text(dx, IDC_DELIMITER, m_strDelimiter);
  // The id names the first button of the radio group; m_nIdl is the position within it, which
  // requires the non-standard button to follow the standard one.
  DDX_Radio(dx, IDC_STANDARD_IDL, m_nIdl);
  DDX_Check(dx, IDC_AUTO_SPACE, m_bAutoSpace);
  DDX_Check(dx, IDC_COST_DATA, m_bCostData);
  DDX_Check(dx, IDC_UDPS, m_bUdps);
  DDX_Check(dx, IDC_DATA_USAGE, m_bDataUsage);
}

void CPreferencesDialog::EnableDialect(BOOL enable) {
  if (CWnd* combo = GetDlgItem(IDC_DIALECT)) combo->EnableWindow(enable);
}

void CPreferencesDialog::OnStandardIdl() { EnableDialect(FALSE); }
void CPreferencesDialog::OnNonStandardIdl() { EnableDialect(TRUE); }

BOOL CPreferencesDialog::OnInitDialog() {
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIALECT));
  if (combo) {
    for (pm::uiresources::StringId id : kDialectTexts) combo->AddString(LoadMsgStr(id));
  }
  // Any non-zero stored value becomes 1, the checked state of a box.
  m_bWinsOnLoad = GetDefaultSectProfileInt("winsonload", 0) ? 1 : 0;
  m_bDisplayUOW = m_pSettings && m_pSettings->GetDisplayUOWProp() ? 1 : 0;
  m_bCostData = (g_idloutflgs & 1) ? 1 : 0;
  m_bUdps = (g_idloutflgs & 2) ? 1 : 0;
  m_bDataUsage = (g_idloutflgs & 4) ? 1 : 0;
  m_bAutoSpace = GetDefaultSectProfileInt("idlsort", 0) ? 1 : 0;
  // The dialect stays selected while standard IDL is chosen.
  if (combo) combo->SetCurSel((g_metawiz & 0x0F) - 1);
  // The selection above is the low four bits less one: 66 gives 2 - 1 = 1, Meta, and a value with
  // no dialect gives -1, no selection.
  const bool standard = g_metawiz >= kStandardIdlBit;
  m_nIdl = standard ? 0 : 1;
  EnableDialect(standard ? FALSE : TRUE);
  if (m_pSettings) {
    m_bUseColors = m_pSettings->m_bUseModelColors ? 1 : 0;
    m_bUDPMarker = m_pSettings->GetShowUDPMarker() ? 1 : 0;
    m_bJunctionNumbers = m_pSettings->m_bShowJunctionNumbers ? 1 : 0;
  }
  // Called last because the base initialisation is what copies the members to the controls; values
  // set after it would not appear.
  return CXVBaseDialog::OnInitDialog();
}

void CPreferencesDialog::OnOK() {
  // A failed exchange leaves the dialog open with nothing stored yet.
  if (!UpdateData(TRUE)) return;
  WriteDefaultSectProfileInt("winsonload", m_bWinsOnLoad);
  if (m_pSettings) m_pSettings->m_bDisplayUOWProp = m_bDisplayUOW;
  // The value is built anew from the three boxes: cost data and data usage without UDPs give 1 + 4
  // = 5.
  g_idloutflgs = (m_bCostData ? 1 : 0) + (m_bUdps ? 2 : 0) + (m_bDataUsage ? 4 : 0);
  WriteDefaultSectProfileInt("idlsort", m_bAutoSpace);
  if (m_nIdl == 0) {
    // Only the bit is added, so the dialect survives for the next opening: 2 becomes 66.
    g_metawiz |= kStandardIdlBit;
  } else {
    const auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_DIALECT));
    // Assigning the plain number also clears the standard bit: selection 2 gives 3. No selection
    // gives -1 + 1 = 0, which reopens with nothing selected.
    g_metawiz = (combo ? combo->GetCurSel() : -1) + 1;
  }
  if (m_pSettings) {
    m_pSettings->m_bUseModelColors = m_bUseColors;
    m_pSettings->m_bShowUDPMarker = m_bUDPMarker;
    m_pSettings->m_bShowJunctionNumbers = m_bJunctionNumbers;
  }
  const std::string current = gs_OrgBoxDelimiter ? gs_OrgBoxDelimiter : "";
  if (m_strDelimiter != current) {
    // An empty delimiter is never stored; it turns into a single space.
    if (m_strDelimiter.empty()) m_strDelimiter.assign(1, ' ');
    // The copy is made before the old text is freed, so when duplication fails the global still
    // points at valid text.
    if (char* copy = pm::procdata::DupText(m_strDelimiter.c_str())) {
      farzfree(gs_OrgBoxDelimiter);
      gs_OrgBoxDelimiter = copy;
    }
    // The quotes are part of the written value: a lone space is stored as three characters.
    WriteDefaultSectProfileString("OrgBoxDelimiter", ("'" + m_strDelimiter + "'").c_str());
    // Only a changed delimiter gets here. The chart is marked dirty and laid out again before its
    // window is invalidated, so the repaint shows the new layout.
    if (const sDiagr* chart = CurrentOrgChart()) {
      dirty_dgr_graphic(g_cww->model, g_cww->dgrid);
      pm::shell::CurrentNodeTreeLayoutHost().layoutNodeTree(g_cww);
      if (chart->hwnd) pm::shell::CurrentMainWindowHost().invalidateWindow(chart->hwnd, true);
    }
  }
  EndDialog(IDOK);
}

namespace pm::shell {

INT_PTR RunPreferencesDialog(CWnd* parent) {
  CPreferencesDialog dialog(parent);
  return dialog.DoModal();
}

}  // namespace pm::shell
