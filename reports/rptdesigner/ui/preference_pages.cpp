/*
 * Runs the pages that edit the designer's default looks, author data and logo, and the sheet that
 * holds them. Seven font pages share one class template, and a constant kind record gives each its
 * controls, sample text and the functions that load from and store to the preferences. A page
 * copies the preferences into working values when it is first shown and writes them back in
 * StorePreferences. The sheet calls that for its pages on OK and then saves the preferences. The
 * apply button stores earlier, so that the open template can take the values over.
 */
#include "reports/rptdesigner/ui/preference_pages.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "reports/rptdesigner/core/designer_strings.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/ui/preferences_sheet.h"

namespace pm::rptdesigner::ui {

CJXRPreferencePage::~CJXRPreferencePage() = default;

// Stores first and applies second, because ApplyPreferences is given only a scope and the edited
// values must be in the preferences by then. Returns FALSE, with nothing stored or applied, when
// the user declines.
BOOL ApplyToCurrentTemplate(CPropertyPage& page, CJXRPreferencePage& self, int scope) {
  if (AfxMessageBox(kApplyQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  // Null when the page is shown by some other kind of sheet. Then only the page itself can be
  // stored, even if the box for all pages is checked.
  auto* sheet = dynamic_cast<CJXRPreferencesSheet*>(page.GetSheet());
  CJXRTemplate* t = GetJXRTemplate();
  if (page.IsDlgButtonChecked(IDC_APPLY_ALL) == BST_CHECKED) {
    if (sheet != nullptr) {
      // StoreAll also saves the preferences, while the two branches that store a single page only
      // update them in memory.
      sheet->StoreAll();
    } else {
      self.StorePreferences();
    }
    t->ApplyPreferences(JXR_SCOPE_ALL);
  } else {
    self.StorePreferences();
    t->ApplyPreferences(scope);
  }
  // The records changed: the template has to be saved again.
  if (t->GetElementCount() > 0) t->SetSaved(0);
  return TRUE;
}

// --- The font preference pages' kinds -------------------------------------------------

namespace {

using P = CJXRPreferences;
using V = CJXRLookValues;

}  // namespace

// A zero id in a kind means that the dialog has no such control. This one has neither an alignment
// nor a layout list, so load and store leave those values alone. Its sample text is a string
// resource, which is why the literal text is null.
const CJXRLookKind kTitlePrefKind{IDD_JXR_DOC_TITLE_PREF,
                                  kDocumentFontIds,
                                  1020,
                                  PreviewBackground::White,
                                  0,
                                  false,
                                  0,
                                  32829,
                                  nullptr,
                                  JXR_SCOPE_TITLE,
                                  false,
                                  [](const P& p, V& v) {
                                    v.font = p.GetTitleFont();
                                    v.foreground = p.GetTitleColor();
                                  },
                                  [](const V& v, P& p) {
                                    p.SetTitleFont(v.font);
                                    p.SetTitleColor(v.foreground);
                                  }};

// Adds an alignment list to what the title page has. The sample id is 0, so the preview shows the
// literal text instead.
const CJXRLookKind kHeaderPrefKind{IDD_JXR_DOC_HEADER_PREF,
                                   kDocumentFontIds,
                                   1047,
                                   PreviewBackground::White,
                                   1023,
                                   false,
                                   0,
                                   0,
                                   "Sample Header Text",
                                   JXR_SCOPE_HEADER,
                                   false,
                                   [](const P& p, V& v) {
                                     v.font = p.GetHeaderFont();
                                     v.foreground = p.GetHeaderColor();
                                     v.alignment = p.GetHeaderAlignment();
                                   },
                                   [](const V& v, P& p) {
                                     p.SetHeaderFont(v.font);
                                     p.SetHeaderColor(v.foreground);
                                     p.SetHeaderAlignment(v.alignment);
                                   }};

// Works like the header kind, but with its own control ids, scope and accessors. Load and store
// have to name the same set of values; one that is loaded but not stored would lose the user's
// edit.
const CJXRLookKind kFooterPrefKind{IDD_JXR_DOC_FOOTER_PREF,
                                   kDocumentFontIds,
                                   1050,
                                   PreviewBackground::White,
                                   1051,
                                   false,
                                   0,
                                   0,
                                   "Sample Footer Text",
                                   JXR_SCOPE_FOOTER,
                                   false,
                                   [](const P& p, V& v) {
                                     v.font = p.GetFooterFont();
                                     v.foreground = p.GetFooterColor();
                                     v.alignment = p.GetFooterAlignment();
                                   },
                                   [](const V& v, P& p) {
                                     p.SetFooterFont(v.font);
                                     p.SetFooterColor(v.foreground);
                                     p.SetFooterAlignment(v.alignment);
                                   }};

// The only kind with a layout list, and one of the two that mark the open template modified on a
// font or colour change. Its preview is painted on the edited background colour, so the background
// is loaded and stored as well.
const CJXRLookKind kSectionPrefKind{IDD_JXR_SECTION_PREF,
                                    kBlockFontIds,
                                    1054,
                                    PreviewBackground::Own,
                                    1055,
                                    false,
                                    1060,
                                    32863,
                                    nullptr,
                                    JXR_SCOPE_SECTIONS,
                                    true,
                                    [](const P& p, V& v) {
                                      v.font = p.GetSectionFont();
                                      v.foreground = p.GetSectionColor();
                                      v.background = p.GetSectionBkColor();
                                      v.alignment = p.GetSectionAlignment();
                                      v.layout = p.GetSectionLayout();
                                    },
                                    [](const V& v, P& p) {
                                      p.SetSectionFont(v.font);
                                      p.SetSectionColor(v.foreground);
                                      p.SetSectionBkColor(v.background);
                                      p.SetSectionAlignment(v.alignment);
                                      p.SetSectionLayout(v.layout);
                                    }};

// Id 1060 is the alignment list here and the layout list in the section kind. The two belong to
// different dialogs, so the numbers do not clash.
const CJXRLookKind kTablePrefKind{IDD_JXR_TABLE_PREF,
                                  kBlockFontIds,
                                  1059,
                                  PreviewBackground::Own,
                                  1060,
                                  false,
                                  0,
                                  32866,
                                  nullptr,
                                  JXR_SCOPE_TABLES,
                                  true,
                                  [](const P& p, V& v) {
                                    v.font = p.GetTableFont();
                                    v.foreground = p.GetTableColor();
                                    v.background = p.GetTableBkColor();
                                    v.alignment = p.GetTableAlignment();
                                  },
                                  [](const V& v, P& p) {
                                    p.SetTableFont(v.font);
                                    p.SetTableColor(v.foreground);
                                    p.SetTableBkColor(v.background);
                                    p.SetTableAlignment(v.alignment);
                                  }};

// The true after the alignment list's id adds the fourth choice, "Default", which has the value 3.
// The font controls have ids of their own, unlike the shared ones of the kinds above.
const CJXRLookKind kColumnHeaderPrefKind{IDD_JXR_COLUMN_HEADER_PREF,
                                         kColumnHeaderFontIds,
                                         1064,
                                         PreviewBackground::Own,
                                         1068,
                                         true,
                                         0,
                                         0,
                                         "Sample Text",
                                         JXR_SCOPE_COLUMN_HEADERS,
                                         false,
                                         [](const P& p, V& v) {
                                           v.font = p.GetColumnHeaderFont();
                                           v.foreground = p.GetColumnHeaderColor();
                                           v.background = p.GetColumnHeaderBkColor();
                                           v.alignment = p.GetColumnAlignment();
                                         },
                                         [](const V& v, P& p) {
                                           p.SetColumnHeaderFont(v.font);
                                           p.SetColumnHeaderColor(v.foreground);
                                           p.SetColumnHeaderBkColor(v.background);
                                           p.SetColumnAlignment(v.alignment);
                                         }};

// Cells have no alignment list, and the store function writes only the font and the two colours.
// The column alignment set on the column header page therefore stays untouched when this page is
// stored.
const CJXRLookKind kColumnCellPrefKind{IDD_JXR_COLUMN_CELL_PREF,
                                       kColumnCellFontIds,
                                       1072,
                                       PreviewBackground::Own,
                                       0,
                                       false,
                                       0,
                                       0,
                                       "Sample Text",
                                       JXR_SCOPE_COLUMN_CELLS,
                                       false,
                                       [](const P& p, V& v) {
                                         v.font = p.GetColumnCellFont();
                                         v.foreground = p.GetColumnCellColor();
                                         v.background = p.GetColumnCellBkColor();
                                       },
                                       [](const V& v, P& p) {
                                         p.SetColumnCellFont(v.font);
                                         p.SetColumnCellColor(v.foreground);
                                         p.SetColumnCellBkColor(v.background);
                                       }};

}  // namespace pm::rptdesigner::ui

using namespace pm::rptdesigner::ui;

// --- Font preference pages -------------------------------------------------------------

template <const CJXRLookKind& Kind>
CJXRLookPref<Kind>::CJXRLookPref()
    : CPropertyPage(Kind.dialog), m_group(Kind.ids, Kind.preview, Kind.background, false) {
  module_ = pm::rptdesigner::DesignerModule();
  // The group is a member of the page, so the captured pointer lives as long as the callback. The
  // font and both colours are copied whatever the change was, which makes the argument unnecessary
  // and keeps m_values complete for StorePreferences.
  m_group.changed = [this](CJXRFontGroup::Change) {
    m_values.font = m_group.m_font;
    m_values.foreground = m_group.m_foreground;
    m_values.background = m_group.m_background;
    // Only font and colour changes come through here. A new alignment or layout is handled in
    // OnCommand and does not mark the template.
    if (Kind.marksTemplate) MarkTemplateModified();
    m_group.UpdateButtons(m_values.foreground, m_values.background);
  };
}

template <const CJXRLookKind& Kind>
void CJXRLookPref<Kind>::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  m_group.Bind(dx);
  // The ids are tested because a control is bound only if the kind's dialog has it. A list left
  // unbound must not be used later, so Refresh and OnCommand make the same tests.
  if (Kind.alignmentList != 0) DDX_Control(dx, Kind.alignmentList, m_alignments);
  if (Kind.layoutList != 0) DDX_Control(dx, Kind.layoutList, m_layouts);
}

template <const CJXRLookKind& Kind>
void CJXRLookPref<Kind>::Refresh() {
  // The group shows its own copies, so they have to be filled from m_values before its Refresh
  // runs.
  m_group.m_font = m_values.font;
  m_group.m_foreground = m_values.foreground;
  m_group.m_background = m_values.background;
  m_group.Refresh();
  if (Kind.alignmentList != 0) FillAlignments(m_alignments, m_values.alignment, Kind.withDefault);
  if (Kind.layoutList != 0) FillChoices(m_layouts, {"Tabular", "Hierarchical"}, m_values.layout);
  // A resource string takes precedence over the literal. A kind with a sample id of 0 must
  // therefore bring a sample text.
  m_group.m_preview.SetText(Kind.sampleId != 0 ? pm::rptdesigner::LoadDesignerString(Kind.sampleId)
                                               : CString(Kind.sampleText));
  m_group.UpdateButtons(m_values.foreground, m_values.background);
}

template <const CJXRLookKind& Kind>
BOOL CJXRLookPref<Kind>::OnSetActive() {
  CPropertyPage::OnSetActive();
  // Loads only on the first showing. Coming back from another tab keeps the edits, which a second
  // load would replace with the stored preferences.
  if (m_bLoaded == 0) {
    m_bLoaded = 1;
    Kind.load(*GetJXRPreferences(), m_values);
    Refresh();
  }
  return TRUE;
}

// A page that was never shown has not loaded its values, and storing them would overwrite good
// preferences. If only the title page was opened, the other font pages leave their settings as
// they are.
template <const CJXRLookKind& Kind>
void CJXRLookPref<Kind>::StorePreferences() {
  if (m_bLoaded != 0) Kind.store(m_values, *GetJXRPreferences());
}

template <const CJXRLookKind& Kind>
BOOL CJXRLookPref<Kind>::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // The test for zero keeps a kind without this list from matching a notification whose id is 0.
  if (Kind.alignmentList != 0 && id == Kind.alignmentList && code == CBN_SELCHANGE) {
    const int at = m_alignments.GetCurSel();
    // The value is the item data given by FillChoices, so "Center" yields 2. Without a selection
    // the old value stays.
    if (at != CB_ERR) m_values.alignment = static_cast<int>(m_alignments.GetItemData(at));
    return TRUE;
  }
  if (Kind.layoutList != 0 && id == Kind.layoutList && code == CBN_SELCHANGE) {
    const int at = m_layouts.GetCurSel();
    if (at != CB_ERR) m_values.layout = static_cast<int>(m_layouts.GetItemData(at));
    return TRUE;
  }
  if (id == IDC_APPLY_TO_TEMPLATE && code == BN_CLICKED) {
    ApplyToCurrentTemplate(*this, *this, Kind.scope);
    return TRUE;
  }
  // The preview is an edit control, but its text is only a sample. Typing in it is treated as
  // handled and changes no preference.
  if (id == Kind.preview && code == EN_CHANGE) return TRUE;
  // The group is asked only once its preview has a window, since its handlers read from the bound
  // controls.
  if (m_group.HasWindow() && m_group.OnCommand(id, code)) return TRUE;
  return CPropertyPage::OnCommand(wParam, lParam);
}

// The members are defined in this source file, so other files cannot instantiate them. Each kind
// needs its line here; a new kind without one fails at link time as soon as its page is used.
template class CJXRLookPref<kTitlePrefKind>;
template class CJXRLookPref<kHeaderPrefKind>;
template class CJXRLookPref<kFooterPrefKind>;
template class CJXRLookPref<kSectionPrefKind>;
template class CJXRLookPref<kTablePrefKind>;
template class CJXRLookPref<kColumnHeaderPrefKind>;
template class CJXRLookPref<kColumnCellPrefKind>;

// --- General ------------------------------------------------------------------------------

using pm::rptdesigner::LogoImageKind;
using pm::rptdesigner::LogoPreview;

CJXRGeneralPref::CJXRGeneralPref() : CPropertyPage(IDD_JXR_GENERAL_PREF) {
  module_ = pm::rptdesigner::DesignerModule();
}

CJXRGeneralPref::~CJXRGeneralPref() = default;

void CJXRGeneralPref::DoDataExchange(CDataExchange* dx) {
  CPropertyPage::DoDataExchange(dx);
  DDX_Control(dx, IDC_ORGANIZATION, m_organizationEdit);
  DDX_Control(dx, IDC_AUTHOR, m_authorEdit);
  DDX_Control(dx, IDC_COMPANY_LINK, m_linkEdit);
  DDX_Control(dx, IDC_LOGO_PATH, m_pathEdit);
  DDX_Control(dx, IDC_LOGO_PREVIEW, m_preview);
}

// The same label shows either text or a picture. The picture is dropped and the alignment goes
// back to the top left, because ShowImage centres its content.
void CJXRGeneralPref::ShowPreviewText(const char* text) {
  if (auto* l = qobject_cast<QLabel*>(m_preview.GetWidget())) {
    l->setPixmap(QPixmap());
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  m_preview.SetText(text);
  // Records what the preview shows: the text itself here, "internal" for the built-in logo or
  // "file" for a picture from disk.
  m_sPreviewState = text;
}

namespace {
void ShowImage(CStatic& preview, const QImage& image) {
  auto* l = qobject_cast<QLabel*>(preview.GetWidget());
  if (l == nullptr) return;
  l->setText(QString());
  l->setAlignment(Qt::AlignCenter);
  // Comes last because a QLabel holds either text or a pixmap, and the later call replaces the
  // earlier content.
  l->setPixmap(QPixmap::fromImage(image));
}
}  // namespace

// The resource is read as a complete BMP file and decoded by Qt. If it is missing or cannot be
// decoded, the preview says so in words and its state becomes that text instead of "internal".
void CJXRGeneralPref::ShowInternalLogo() {
  const auto bytes = pm::platform::LoadBitmapFile(pm::rptdesigner::DesignerModule(),
                                                  MAKEINTRESOURCE(IDB_JXR_LOGO));
  QImage image;
  if (bytes.empty() || !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "BMP")) {
    ShowPreviewText(kPreviewUnavailable);
    return;
  }
  ShowImage(m_preview, image);
  m_sPreviewState = "internal";
}

// Returns 0 only when the file is not of a known picture kind; the user is told and the old
// preview stays. A file of a known kind returns 1 even if it cannot be loaded, so OnChangeLogo
// still takes its path while the preview shows the unavailable text.
int CJXRGeneralPref::ShowPictureFile(const CString& path) {
  const LogoImageKind kind = pm::rptdesigner::LogoImageKindOf(path);
  if (kind == LogoImageKind::None) {
    AfxMessageBox(kNotAnImage, MB_OK);
    return 0;
  }
  // Naming the format makes Qt use that reader instead of working the format out by itself. The
  // kind None has already returned above, so GIF is what remains.
  const char* format = kind == LogoImageKind::Jpeg  ? "JPEG"
                       : kind == LogoImageKind::Bmp ? "BMP"
                                                    : "GIF";
  QImage image;
  if (!image.load(QString::fromLocal8Bit(pm::platform::ResolvePath(path).c_str()), format)) {
    ShowPreviewText(kPreviewUnavailable);
    return 1;
  }
  ShowImage(m_preview, image);
  m_sPreviewState = "file";
  return 1;
}

void CJXRGeneralPref::ShowPreview(LogoPreview what) {
  switch (what) {
    case LogoPreview::Internal:
      ShowInternalLogo();
      break;
    case LogoPreview::File:
      // The result is not needed here, because the path is already the current one. The message
      // for a file that is not a picture can still appear, also while the page is loading.
      ShowPictureFile(m_logo.path);
      break;
    case LogoPreview::Unavailable:
      ShowPreviewText(kPreviewUnavailable);
      break;
  }
}

// The first box is the reverse of its flag: logo 0 means that "no logo" is checked. Both boxes are
// set from m_logo, so after a click they show what the toggle decided and not what the button did
// by itself.
void CJXRGeneralPref::SetChecks() {
  CheckDlgButton(IDC_NO_LOGO, m_logo.logo == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_USE_INTERNAL, m_logo.internal != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CJXRGeneralPref::Load() {
  // Set before the edits are filled, so change notifications from filling them are already
  // accepted in OnCommand. They do no harm, as the members hold the same texts by then.
  m_bLoaded = 1;
  const CJXRPreferences& p = *GetJXRPreferences();
  m_sAuthor = p.GetAuthorName();
  m_sOrganization = p.GetOrganizationName();
  m_logo.link = p.GetCompanyLink();
  m_logo.path = p.GetLogoPath();
  m_authorEdit.SetText(m_sAuthor);
  m_organizationEdit.SetText(m_sOrganization);
  m_linkEdit.SetText(m_logo.link);
  m_pathEdit.SetText(m_logo.path);
  m_logo.logo = p.GetLogoFlag();
  m_logo.internal = p.GetInternalLogoFlag();
  // Loaded takes no arguments and goes by the fields of m_logo, so the path and both flags have to
  // be read first.
  ShowPreview(m_logo.Loaded());
  SetChecks();
}

BOOL CJXRGeneralPref::OnSetActive() {
  CPropertyPage::OnSetActive();
  if (m_bLoaded == 0) Load();
  return TRUE;
}

void CJXRGeneralPref::StorePreferences() {
  // Without a load the working texts are not those of the preferences, and storing them would
  // replace the user's author, organization and logo settings.
  if (m_bLoaded == 0) return;
  CJXRPreferences& p = *GetJXRPreferences();
  p.SetAuthorName(m_sAuthor);
  p.SetOrganizationName(m_sOrganization);
  p.SetLogoPath(m_logo.path);
  p.SetCompanyLink(m_logo.link);
  p.SetLogoFlag(m_logo.logo);
  p.SetInternalLogoFlag(m_logo.internal);
}

void CJXRGeneralPref::OnChangeLogo() {
  pm::platform::ui::FileDialogRequest request;
  request.open = true;
  request.owner = m_hWnd;
  request.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  request.filter =
      "Jpeg (*.jpeg;*.jpg)|*.jpeg; *.jpg|Bitmap (*.bmp)|*.bmp|Gif (*.gif)|*.gif|All Files "
      "(*.*)|*.*||";
  // The dialog opens in the folder of the path now shown, so a logo can be swapped for another one
  // beside it.
  request.initialDir = pm::rptdesigner::GetFolderOfPath(m_pathEdit.GetText());
  const pm::platform::ui::FileDialogResult chosen = pm::platform::ui::RunFileDialog(request);
  // The picture is checked and previewed before its path is taken. A cancelled dialog or a file
  // that is not a picture leaves m_logo and the path edit as they were.
  if (chosen.ok && ShowPictureFile(chosen.path) == 1) {
    m_logo.PictureChosen(chosen.path);
    m_pathEdit.SetText(m_logo.path);
  }
  SetChecks();
}

BOOL CJXRGeneralPref::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  // Changes that arrive before Load has run are not copied, since they do not come from the user's
  // editing of loaded values. The path edit has no line of its own here; m_logo.path follows the
  // file dialog and the toggles below.
  if (m_bLoaded != 0 && code == EN_CHANGE) {
    if (id == IDC_AUTHOR) m_sAuthor = m_authorEdit.GetText();
    if (id == IDC_ORGANIZATION) m_sOrganization = m_organizationEdit.GetText();
    if (id == IDC_COMPANY_LINK) m_logo.link = m_linkEdit.GetText();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_CHANGE_LOGO) {
    OnChangeLogo();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_NO_LOGO) {
    // The toggle has to come first: it changes the logo flag that the next lines read, and returns
    // what the preview should show. With the flag at 0 afterwards, the link, the path and the
    // change button are disabled and the "no logo" box is checked.
    ShowPreview(m_logo.ToggleNoLogo());
    const BOOL on = m_logo.logo != 0 ? TRUE : FALSE;
    m_linkEdit.EnableWindow(on);
    m_pathEdit.EnableWindow(on);
    GetDlgItem(IDC_CHANGE_LOGO)->EnableWindow(on);
    SetChecks();
    return TRUE;
  }
  if (code == BN_CLICKED && id == IDC_USE_INTERNAL) {
    // The toggle may replace the link and the path, so on true both edits are filled again from
    // m_logo. On false only the check boxes need to be brought up to date.
    if (m_logo.ToggleInternal(pm::rptdesigner::kDefaultCompanyLink)) {
      ShowInternalLogo();
      m_linkEdit.SetText(m_logo.link);
      m_pathEdit.SetText(m_logo.path);
    }
    SetChecks();
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// --- Sheet --------------------------------------------------------------------------------

CJXRPreferencesSheet::CJXRPreferencesSheet(UINT captionId, CWnd* owner, UINT firstPage)
    : CPropertySheet(pm::rptdesigner::LoadDesignerString(captionId).c_str(), owner, firstPage) {
  AddPages();
}

CJXRPreferencesSheet::CJXRPreferencesSheet(LPCSTR caption, CWnd* owner, UINT firstPage)
    : CPropertySheet(caption, owner, firstPage) {
  AddPages();
}

CJXRPreferencesSheet::~CJXRPreferencesSheet() = default;

// Called by both constructors. The pages are members of the sheet, so the pointers added here stay
// valid as long as it does. Their order gives the index that firstPage selects: 0 is the title
// page, 7 the export page and 8 the general one. Inserting a page in the middle shifts the numbers
// that callers pass.
void CJXRPreferencesSheet::AddPages() {
  SetNoApplyButton(TRUE);
  AddPage(&m_title);
  AddPage(&m_header);
  AddPage(&m_footer);
  AddPage(&m_section);
  AddPage(&m_table);
  AddPage(&m_columnHeader);
  AddPage(&m_columnCell);
  AddPage(&m_export);
  AddPage(&m_general);
}

BOOL CJXRPreferencesSheet::StoreAll() {
  // Has to list the same pages as AddPages. A page added only there would be shown and could be
  // edited, but neither OK nor applying all pages would store its values.
  CJXRPreferencePage* pages[] = {&m_title,        &m_header,     &m_footer, &m_section, &m_table,
                                 &m_columnHeader, &m_columnCell, &m_export, &m_general};
  for (CJXRPreferencePage* p : pages) p->StorePreferences();
  // Saves once, after all pages have written their part, so the file gets the complete set. The
  // caller receives the result of the save.
  return GetJXRPreferences()->Save(m_sPath);
}

BOOL CJXRPreferencesSheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The pages must be stored before EndDialog closes the sheet. Returning TRUE keeps the base
  // class from handling the same click again; other commands, Cancel among them, go on to it and
  // store nothing here.
  if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
    StoreAll();
    EndDialog(IDOK);
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}
