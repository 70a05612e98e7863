#include "modelstudio/dictionaries/spell_check_dialogs.h"

#include "modelstudio/shell/commands.h"
#include "platform/core/services.h"
#include "platform/qt/qt_controls.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/spell.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr XVHelpTopic kOptionTopics[] = {
    {IDC_SPELL_TREE, IDC_SPELL_TREE},
    {IDC_SPELL_DICTIONARIES, IDC_SPELL_DICTIONARIES},
    {IDC_SPELL_ENGINE_OPTIONS, IDC_SPELL_ENGINE_OPTIONS},
    {IDC_SPELL_CHECK_NOW, IDC_SPELL_CHECK_NOW},
    {IDCANCEL, NumberOf(pm::uiresources::kHelpSpellOptions)},
    {IDOK, NumberOf(pm::uiresources::kHelpSpellOptions)},
    {IDHELP, NumberOf(pm::uiresources::kHelpSpellOptions)},
    {0, 0},
};

// The headings of the options tree in their order, each with the
// selection whose fields it holds.
struct Heading {
  pm::uiresources::StringId label;
  SpellSelect select;
};
constexpr Heading kHeadings[] = {
    {kStrModel2, SpellSelect::kModel},
    {kStrDiagrams, SpellSelect::kDiagram},
    {kStrDiagramObjects, SpellSelect::kActivity},
    {kStrArrows, SpellSelect::kArrow},
    {kStrEntity2, SpellSelect::kEntity},
    {kStrAttributes2, SpellSelect::kAttribute},
    {kStrCostCenter, SpellSelect::kCostCentre},
    {kStrUDPDefinition, SpellSelect::kUdp},
    {kStrRoleGroup2, SpellSelect::kRoleType},
    {kStrRole, SpellSelect::kRole},
    {kStrResource, SpellSelect::kResource},
};

// Runs a dialog with its help context, and help context 1 afterwards.
INT_PTR RunWithHelp(CDialog& dialog, pm::platform::HelpId help) {
  g_helpid = help;
  const INT_PTR result = dialog.DoModal();
  g_helpid = kHelpNone;
  return result;
}

}  // namespace

CSpellCheckDlg::CSpellCheckDlg(CWnd* parent, CSpellCheckSelection* selection)
    : CXVBaseDialog(IDD_SPELL_CHECK, parent), m_pSelection(selection) {}

const pm::platform::ui::MessageMap* CSpellCheckDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{CXVBaseDialog::GetMessageMap(),
                              {OnMessageEntry(WM_TIMER, &CSpellCheckDlg::OnTimer)}};
  return &map;
}

BOOL CSpellCheckDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  const sModel* m = m_pSelection ? m_pSelection->GetModel() : nullptr;
  if (m) {
    const char* shown = m->name && *m->name ? m->name : m->project;
    SetDlgItemText(IDC_SPELL_MODEL, shown ? shown : "");
  }
  CenterWindow();
  RECT r{};
  GetWindowRect(&r);
  MoveWindow(r.left, 20, r.right - r.left, r.bottom - r.top);
  SetTimer(kSpellCheckTimerId, kSpellCheckTimerMs);
  return TRUE;
}

LRESULT CSpellCheckDlg::OnTimer(WPARAM id, LPARAM) {
  if (id != kSpellCheckTimerId) return 0;
  KillTimer(kSpellCheckTimerId);
  auto handle = [this](int control) {
    CWnd* w = GetDlgItem(control);
    return w ? w->GetSafeHwnd() : nullptr;
  };
  SpellProgressFields fields;
  fields.dialog = GetSafeHwnd();
  fields.kind = handle(IDC_SPELL_KIND);
  fields.name = handle(IDC_SPELL_NAME);
  fields.property = handle(IDC_SPELL_PROPERTY);
  fields.label = handle(IDC_SPELL_LABEL);
  fields.edit = handle(IDC_SPELL_TEXT);
  if (m_pSelection) m_pSelection->CheckModel(fields);
  EndDialog(IDOK);
  return 0;
}

CSpellCheckOptions::CSpellCheckOptions(CWnd* parent, CSpellCheckSelection* selection)
    : CXVBaseDialog(IDD_SPELL_OPTIONS, parent, kOptionTopics),
      m_pSelection(selection),
      m_pModel(selection ? selection->GetModel() : nullptr),
      m_tree(TRUE, TRUE, TRUE, this) {}

const pm::platform::ui::MessageMap* CSpellCheckOptions::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_SPELL_ENGINE_OPTIONS, &CSpellCheckOptions::OnEngineOptions),
       OnCommandEntry(IDC_SPELL_DICTIONARIES, &CSpellCheckOptions::OnDictionaries),
       OnCommandEntry(IDC_SPELL_LANGUAGE, &CSpellCheckOptions::OnLanguages),
       OnCommandEntry(IDC_SPELL_CHECK_NOW, &CSpellCheckOptions::OnCheckNow)}};
  return &map;
}

void CSpellCheckOptions::FillTree(XVCkTree* tree) {
  m_fields.clear();
  if (!m_pSelection) return;
  std::vector<int> headings;
  for (const Heading& h : kHeadings) {
    const int heading = tree->AddItem(-1, MsgText(h.label), -1, 0);
    headings.push_back(heading);
    const SpellSelectDef& def = SpellSelectDefOf(h.select);
    std::string& select = m_pSelection->Select(h.select);
    for (int i = 0; i < def.length; ++i) {
      m_fields.push_back({&select, static_cast<size_t>(i)});
      tree->AddItem(heading, MsgText(def.labels[i]), static_cast<LONG>(m_fields.size() - 1), 0);
    }
    // The text UDPs of the model under the activity and arrow fields.
    const bool activity = h.select == SpellSelect::kActivity;
    if (m_pModel && (activity || h.select == SpellSelect::kArrow)) {
      std::string& udp =
          m_pSelection->UdpSelect(activity ? SpellUdpSelect::kActivity : SpellUdpSelect::kArrow);
      for (int u = 0; u < m_pModel->nudfs; ++u) {
        const sUdf& d = m_pModel->udfs[u];
        if (d.type != XVUdpDataType::kText && d.type != XVUdpDataType::kParagraph) continue;
        m_fields.push_back({&udp, static_cast<size_t>(u)});
        tree->AddItem(heading, d.name ? d.name : "", static_cast<LONG>(m_fields.size() - 1), 0);
      }
    }
  }
  for (int item = 0; item < tree->GetCount(); ++item) {
    const LONG data = tree->GetItemData(item);
    if (data < 0) {
      tree->SetCheckState(item, 2);
      continue;
    }
    const Field& f = m_fields[static_cast<size_t>(data)];
    const bool yes = f.position < f.select->size() && (*f.select)[f.position] == 'y';
    tree->SetCheckState(item, yes ? 1 : 0);
  }
}

BOOL CSpellCheckOptions::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  m_tree.Attach(this, IDC_SPELL_TREE);
  if (!m_pModel) {
    if (CWnd* check = GetDlgItem(IDC_SPELL_CHECK_NOW)) check->EnableWindow(FALSE);
  }
  for (int item = 0; item < m_tree.GetCount(); ++item) {
    if (m_tree.GetItemLevel(item) != 0) continue;
    m_tree.Expand(item, m_tree.GetCheckState(item) == 2);
  }
  return TRUE;
}

void CSpellCheckOptions::OnOK() {
  for (int item = 0; item < m_tree.GetCount(); ++item) {
    const LONG data = m_tree.GetItemData(item);
    if (data < 0 || static_cast<size_t>(data) >= m_fields.size()) continue;
    const Field& f = m_fields[static_cast<size_t>(data)];
    if (f.select->size() <= f.position) f.select->resize(f.position + 1, 'n');
    (*f.select)[f.position] = m_tree.GetCheckState(item) != 0 ? 'y' : 'n';
  }
  CXVBaseDialog::OnOK();
}

void CSpellCheckOptions::OnEngineOptions() { SSCE_OptionsDlg(GetSafeHwnd()); }
void CSpellCheckOptions::OnDictionaries() { SSCE_EditLexDlg(GetSafeHwnd()); }

void CSpellCheckOptions::OnLanguages() {
  CSpellLanguagesDlg dialog(nullptr);
  dialog.DoModal();
}

void CSpellCheckOptions::OnCheckNow() {
  m_bCheckNow = TRUE;
  OnOK();
}

CSpellLanguagesDlg::CSpellLanguagesDlg(CWnd* parent) : CXVBaseDialog(IDD_SPELL_LANGUAGES, parent) {}

BOOL CSpellLanguagesDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_LANGUAGE_LIST));
  if (!list) return TRUE;
  char path[260] = {};
  SSCE_GetMainLexPath(path, sizeof path);
  if (path[0]) {
    for (const std::string& name : SpellLanguagesInFolder(path)) list->AddString(name.c_str());
  }
  char files[255] = {};
  SSCE_GetMainLexFiles(files, sizeof files);
  const std::string current = SpellLanguageOfLexFiles(files);
  if (!current.empty()) {
    const int at = list->FindStringExact(-1, current.c_str());
    if (at >= 0) list->SetCurSel(at);
  }
  return TRUE;
}

void CSpellLanguagesDlg::OnOK() {
  auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_LANGUAGE_LIST));
  const int at = list ? list->GetCurSel() : -1;
  if (at < 0) return;  // nothing chosen: the dialog stays open
  std::string name;
  list->GetText(at, name);
  for (const SpellLanguage& l : SpellLanguages()) {
    if (name == l.name) {
      SSCE_SetMainLexFiles(SpellLexFilesOf(l.code).c_str());
      break;
    }
  }
  CXVBaseDialog::OnOK();
}

void RunModelSpellCheck() {
  if (!g_cww || !g_cww->model) return;
  CSpellCheckSelection selection(g_cww->model);
  CSpellCheckDlg dialog(CWnd::FromHandle(_hWndFrame), &selection);
  RunWithHelp(dialog, pm::uiresources::kHelpSpellCheck);
}

void RunSpellCheckOptions() {
  CSpellCheckSelection selection(g_cww ? g_cww->model : nullptr);
  CSpellCheckOptions options(CWnd::FromHandle(_hWndFrame), &selection);
  if (RunWithHelp(options, pm::uiresources::kHelpSpellOptions) != IDOK || !options.m_bCheckNow)
    return;
  CSpellCheckDlg dialog(CWnd::FromHandle(_hWndFrame), &selection);
  RunWithHelp(dialog, pm::uiresources::kHelpSpellCheck);
}
