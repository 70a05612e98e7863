/*
 * Shows the choices for a web page export in a dialog and keeps them in step with a
 * CWebExportChoices object, which makes the decisions. Data goes both ways: Show writes the
 * choices into the controls, ReadEdits takes the controls back, and handlers that change a choice
 * themselves read first and show afterwards. While Show fills the controls, a flag keeps the
 * change handlers quiet. OK leads to the choices' Confirm, and the dialog closes only if that
 * succeeds; the caller then takes the outcome from Result.
 */
#include "reports/reportnav/web/target/web_page_export_dialog.h"

#include <utility>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "reports/reportnav/controls/directory_picker.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace pm::reportnav::web {
namespace {

// The dialog's help: its template's number in the dialog band of the help file.
constexpr HelpId kWebPageHelpContext = HelpIdOfNumber(0x20000 + IDD_WEB_PAGE_EXPORT);

// A control missing from the template comes back as null, which callers check; the cast itself
// does not check the control's type.
CComboBox* Combo(CDialog& d, int id) { return static_cast<CComboBox*>(d.GetDlgItem(id)); }

// A missing control reads as empty text.
std::string ItemText(CDialog& d, int id) {
  std::string text;
  if (CWnd* w = d.GetDlgItem(id)) text = static_cast<CControlWnd*>(w)->GetText();
  return text;
}

// The proposed path is split so that the chooser opens in its folder with its name filled in. Only
// saving asks before overwriting. On cancel "chosen" is left untouched, and an empty path counts
// as no choice.
bool RunFileDialog(CWnd* owner, const std::string& proposed, const std::string& filter, bool save,
                   std::string& chosen) {
  std::string folder, name;
  SplitPagePath(proposed, folder, name);
  const DWORD flags = OFN_HIDEREADONLY | (save ? OFN_OVERWRITEPROMPT : 0);
  CFileDialog dialog(save ? FALSE : TRUE, "htm", name.c_str(), flags, filter.c_str(), owner);
  dialog.m_ofn.initialDir = folder;
  if (dialog.DoModal() != IDOK) return false;
  chosen = dialog.GetPathName();
  return !chosen.empty();
}

}  // namespace

// The help context pushed here is popped by the destructor, so the two must stay paired. Both
// default choosers capture this object as their owner window; replacements can be set before the
// dialog runs.
CNewWebPageDlg::CNewWebPageDlg(CWebTarget& target, print::CPrintJob* job, CWnd* parent)
    : CDialog(IDD_WEB_PAGE_EXPORT, parent), choices_(target, job) {
  print::PrintFrame().pushHelpContext(kWebPageHelpContext);
  fileDialog_ = [this](const std::string& proposed, const std::string& filter, bool save,
                       std::string& chosen) {
    return RunFileDialog(this, proposed, filter, save, chosen);
  };
  folderPicker_ = [this](const std::string& start) {
    return controls::PickFolder(this, start.c_str());
  };
}

CNewWebPageDlg::~CNewWebPageDlg() { print::PrintFrame().popHelpContext(); }

// The table is static: built on the first call and shared by all dialogs of this class. It holds
// member pointers, not objects, and starts with the base class's map. OK is not listed because it
// arrives through the OnOK override.
const pm::platform::ui::MessageMap* CNewWebPageDlg::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(IDC_WEB_TITLE, EN_CHANGE, &CNewWebPageDlg::OnTextChanged),
       OnControlEntry(IDC_WEB_DESCRIPTION, EN_CHANGE, &CNewWebPageDlg::OnTextChanged),
       OnControlEntry(IDC_WEB_SITE, CBN_EDITCHANGE, &CNewWebPageDlg::OnTextChanged),
       OnControlEntry(IDC_WEB_FOLDER, EN_CHANGE, &CNewWebPageDlg::OnFolderChanged),
       OnControlEntry(IDC_WEB_FOLDER, EN_KILLFOCUS, &CNewWebPageDlg::OnFolderLeft),
       OnControlEntry(IDC_WEB_FILE, CBN_EDITCHANGE, &CNewWebPageDlg::OnFileEdited),
       OnControlEntry(IDC_WEB_FILE, CBN_SELCHANGE, &CNewWebPageDlg::OnFileSelected),
       OnControlEntry(IDC_WEB_TEMPLATE, CBN_SELCHANGE, &CNewWebPageDlg::OnTemplateSelected),
       OnControlEntry(IDC_WEB_FOLDER_BROWSE, BN_CLICKED, &CNewWebPageDlg::OnFolderBrowse),
       OnControlEntry(IDC_WEB_FILE_BROWSE, BN_CLICKED, &CNewWebPageDlg::OnFileBrowse),
       OnControlEntry(IDC_WEB_TEMPLATE_BROWSE, BN_CLICKED, &CNewWebPageDlg::OnTemplateBrowse),
       OnControlEntry(IDC_WEB_SITE_BROWSE, BN_CLICKED, &CNewWebPageDlg::OnSiteBrowse)}};
  return &map;
}

BOOL CNewWebPageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Control and bitmap: folder, exported page, template, web site.
  constexpr std::pair<int, UINT> kPictures[4] = {
      {1180, 6271}, {1184, 6267}, {1185, 6272}, {1186, 6273}};
  for (int i = 0; i < 4; ++i) {
    pictures_[i].m_bTransparent = TRUE;
    // A bitmap is loaded only for a picture whose control was found and attached.
    if (pictures_[i].SubclassDlgItem(kPictures[i].first, this))
      pictures_[i].SetBitmap(kPictures[i].second);
  }
  // The choices have to be opened before the lists are filled, since the entries come from them.
  // List positions match positions in these vectors, which is what lets a selection index be
  // passed straight back.
  choices_.Open();
  if (CComboBox* files = Combo(*this, IDC_WEB_FILE)) {
    for (const ChoiceEntry& e : choices_.files) files->AddString(e.text.c_str());
  }
  if (CComboBox* sites = Combo(*this, IDC_WEB_SITE)) {
    for (const ChoiceEntry& e : choices_.sites) sites->AddString(e.text.c_str());
  }
  Show();
  return TRUE;
}

// Counting from the combo's present size makes repeated calls harmless: with 2 entries shown and 3
// known, only index 2 is added. This relies on existing entries keeping their order.
void CNewWebPageDlg::ShowTemplates() {
  CComboBox* combo = Combo(*this, IDC_WEB_TEMPLATE);
  if (combo == nullptr) return;
  // Entries are only ever added: append the new ones.
  for (int i = combo->GetCount(); i < static_cast<int>(choices_.templates.size()); ++i)
    combo->AddString(choices_.templates[static_cast<size_t>(i)].text.c_str());
  combo->SetCurSel(choices_.templateSelection);
}

void CNewWebPageDlg::Show() {
  // Setting a control's text can raise its change notification. Without the flag, setting the
  // title would run ReadEdits while the folder box still held its old text, and that would
  // overwrite the new folder in the choices.
  showing_ = true;
  SetDlgItemText(IDC_WEB_TITLE, choices_.title.c_str());
  SetDlgItemText(IDC_WEB_FOLDER, choices_.folder.c_str());
  if (CComboBox* files = Combo(*this, IDC_WEB_FILE)) {
    if (choices_.fileSelection >= 0 && files->GetCurSel() != choices_.fileSelection)
      files->SetCurSel(choices_.fileSelection);
    // Runs after the selection, because selecting an entry puts that entry's text in the box while
    // the choice may hold another name.
    if (files->GetText() != choices_.file) files->SetText(choices_.file);
  }
  ShowTemplates();
  if (CComboBox* sites = Combo(*this, IDC_WEB_SITE)) {
    if (choices_.siteSelection >= 0)
      sites->SetCurSel(choices_.siteSelection);
    else
      sites->SetText(choices_.siteName);
  }
  SetDlgItemText(IDC_WEB_DESCRIPTION, choices_.description.c_str());
  showing_ = false;
  // Done once at the end, when the controls agree with the choices again, in place of the updates
  // held back above.
  UpdateOk();
}

// The template is left out: its box shows a label such as "[default]", while the choices hold the
// path, which changes through selection or browsing.
void CNewWebPageDlg::ReadEdits() {
  choices_.title = ItemText(*this, IDC_WEB_TITLE);
  choices_.folder = ItemText(*this, IDC_WEB_FOLDER);
  choices_.file = ItemText(*this, IDC_WEB_FILE);
  choices_.siteName = ItemText(*this, IDC_WEB_SITE);
  choices_.description = ItemText(*this, IDC_WEB_DESCRIPTION);
}

// Reads the controls first, so the state of OK reflects what is in the boxes now.
void CNewWebPageDlg::UpdateOk() {
  ReadEdits();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(choices_.OkEnabled() ? TRUE : FALSE);
}

void CNewWebPageDlg::OnTextChanged() {
  if (!showing_) UpdateOk();
}

// Typing only marks the folder as edited; the existing page is reloaded when the focus leaves the
// box, not at every key.
void CNewWebPageDlg::OnFolderChanged() {
  if (showing_) return;
  choices_.folderEdited = true;
  UpdateOk();
}

// Passing through the box without a change does nothing, and clearing the mark prevents a second
// reload for the same edit.
void CNewWebPageDlg::OnFolderLeft() {
  if (!choices_.folderEdited) return;
  ReadEdits();
  choices_.ReloadExistingPage();
  choices_.folderEdited = false;
}

void CNewWebPageDlg::OnFileEdited() {
  if (showing_) return;
  choices_.fileEdited = true;
  UpdateOk();
}

// The boxes are read before the entry is applied; in the other order, the old text would overwrite
// what the entry brought.
void CNewWebPageDlg::OnFileSelected() {
  CComboBox* files = Combo(*this, IDC_WEB_FILE);
  if (files == nullptr) return;
  ReadEdits();
  choices_.ApplyFileEntry(files->GetCurSel());
  Show();
}

void CNewWebPageDlg::OnTemplateSelected() {
  if (CComboBox* combo = Combo(*this, IDC_WEB_TEMPLATE))
    choices_.SelectTemplate(combo->GetCurSel());
}

void CNewWebPageDlg::OnFolderBrowse() {
  ReadEdits();
  // An empty result means that no folder was picked or no picker is set, and the choices stay as
  // they are.
  const std::string folder = folderPicker_ ? folderPicker_(choices_.folder) : std::string();
  if (folder.empty()) return;
  choices_.folder = folder;
  choices_.ReloadExistingPage();
  Show();
}

void CNewWebPageDlg::OnFileBrowse() {
  ReadEdits();
  std::string chosen;
  const std::string filter = LoadBrowserString(kStrWebPageFilter);
  // Asks for an existing file, not a save, starting from the page path made of the current folder
  // and file.
  if (!fileDialog_ || !fileDialog_(choices_.PagePath(), filter, false, chosen)) return;
  choices_.UseChosenFile(chosen);
  Show();
}

void CNewWebPageDlg::OnTemplateBrowse() {
  ReadEdits();
  if (!choices_.ChooseTemplate(fileDialog_)) {
    EndDialog(IDCANCEL);
    return;
  }
  Show();
}

void CNewWebPageDlg::OnOK() {
  ReadEdits();
  // A typed file name is looked up only now, before the check and Confirm, so both work with the
  // page it names. The mark is cleared so that a second OK does not reload without a new edit.
  if (choices_.fileEdited) {
    choices_.ReloadExistingPage();
    choices_.fileEdited = false;
  }
  if (!choices_.OkEnabled()) return;
  const bool done = choices_.Confirm();
  // The file name may have taken its extension.
  SetDlgItemText(IDC_WEB_FILE, choices_.file.c_str());
  // When Confirm fails, for example on a read-only file, the dialog stays open with the user's
  // entries.
  if (done) EndDialog(IDOK);
}

// Meaningful after OK, once Confirm has settled the file name: a typed "figures" is returned as
// "figures.htm".
WebExportChoice CNewWebPageDlg::Result() const {
  WebExportChoice result;
  result.title = choices_.title;
  result.folder = choices_.folder;
  result.file = choices_.file;
  result.templatePath = choices_.templatePath;
  return result;
}

}  // namespace pm::reportnav::web
