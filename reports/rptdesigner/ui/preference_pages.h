#pragma once
// The preference pages and the Preferences sheet "Yembra Preferences". A
// preference page loads its working values from the preferences record the
// first time it is shown (later activations keep the user's edits) and
// writes them back only when stored; a page never shown stores nothing.
// "Apply to the Current Template" stores the page (or, with "Apply All
// Preferences", every page and the preferences file) and resets the open
// template's records from the preferences.
#include <memory>
#include <string>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/ui/page_parts.h"

namespace pm::rptdesigner::ui {
inline constexpr UINT IDD_JXR_COLUMN_CELL_PREF = 201;
inline constexpr UINT IDD_JXR_DOC_FOOTER_PREF = 202;
inline constexpr UINT IDD_JXR_DOC_HEADER_PREF = 203;
inline constexpr UINT IDD_JXR_DOC_TITLE_PREF = 204;
inline constexpr UINT IDD_JXR_SECTION_PREF = 205;
inline constexpr UINT IDD_JXR_TABLE_PREF = 206;
inline constexpr UINT IDD_JXR_COLUMN_HEADER_PREF = 208;
inline constexpr UINT IDD_JXR_GENERAL_PREF = 219;
inline constexpr UINT IDS_PREFERENCES_CAPTION = 32855;
inline constexpr UINT IDB_JXR_LOGO = 217;
inline constexpr int IDC_APPLY_TO_TEMPLATE = 1080;
inline constexpr int IDC_APPLY_ALL = 1126;
inline constexpr int IDC_AUTHOR = 1128;
inline constexpr int IDC_ORGANIZATION = 1129;
inline constexpr int IDC_COMPANY_LINK = 1136;
inline constexpr int IDC_LOGO_PREVIEW = 1137;
inline constexpr int IDC_CHANGE_LOGO = 1138;
inline constexpr int IDC_LOGO_PATH = 1139;
inline constexpr int IDC_NO_LOGO = 1140;
inline constexpr int IDC_USE_INTERNAL = 1141;

inline constexpr const char* kApplyQuestion =
    "Do you want to apply these settings to the current report template?";
inline constexpr const char* kNotAnImage = "Not a vaild image format!";
inline constexpr const char* kPreviewUnavailable = "Picture Preview Unavailable";

// What the Preferences sheet asks of each of its pages.
class CJXRPreferencePage {
 public:
  virtual ~CJXRPreferencePage();
  // Copies the working values into the preferences record (memory only)
  // when the page was loaded; else nothing.
  virtual void StorePreferences() = 0;
};

// "Apply to the Current Template" of a page: asks, then stores and resets
// the template with the page's scope, or with "Apply All Preferences"
// checked stores every page, saves the file and resets with scope 0.
// FALSE when the user answered No.
BOOL ApplyToCurrentTemplate(CPropertyPage& page, CJXRPreferencePage& self, int scope);

// The working values of a font preference page.
struct CJXRLookValues {
  LOGFONT font{};
  COLORREF foreground = 0;
  COLORREF background = 0xFFFFFF;
  int alignment = 0;
  int layout = 0;
};

// What distinguishes the font preference pages: dialog, controls, sample,
// scope, whether font and colour changes mark the template unsaved, and the
// preferences' values they edit.
struct CJXRLookKind {
  UINT dialog;
  CJXRFontIds ids;
  int preview;
  PreviewBackground background;
  int alignmentList;  // 0: none
  bool withDefault;
  int layoutList;  // 0: none
  UINT sampleId;   // 0: sampleText
  const char* sampleText;
  int scope;
  bool marksTemplate;
  void (*load)(const CJXRPreferences&, CJXRLookValues&);
  void (*store)(const CJXRLookValues&, CJXRPreferences&);
};
extern const CJXRLookKind kTitlePrefKind, kHeaderPrefKind, kFooterPrefKind, kSectionPrefKind,
    kTablePrefKind, kColumnHeaderPrefKind, kColumnCellPrefKind;

}  // namespace pm::rptdesigner::ui

// A font preference page of the kind given.
template <const pm::rptdesigner::ui::CJXRLookKind& Kind>
class CJXRLookPref : public CPropertyPage, public pm::rptdesigner::ui::CJXRPreferencePage {
 public:
  CJXRLookPref();
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void StorePreferences() override;
  BOOL IsLoaded() const { return m_bLoaded; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  int m_bLoaded = 0;
  pm::rptdesigner::ui::CJXRLookValues m_values;
  pm::rptdesigner::ui::CJXRFontGroup m_group;
  CComboBox m_alignments;
  CComboBox m_layouts;
};
using CJXRDocTitlePref = CJXRLookPref<pm::rptdesigner::ui::kTitlePrefKind>;
using CJXRDocHeaderPref = CJXRLookPref<pm::rptdesigner::ui::kHeaderPrefKind>;
using CJXRDocFooterPref = CJXRLookPref<pm::rptdesigner::ui::kFooterPrefKind>;
using CJXRSectionPref = CJXRLookPref<pm::rptdesigner::ui::kSectionPrefKind>;
using CJXRTablePref = CJXRLookPref<pm::rptdesigner::ui::kTablePrefKind>;
using CJXRColumnHeaderPref = CJXRLookPref<pm::rptdesigner::ui::kColumnHeaderPrefKind>;
using CJXRColumnCellPref = CJXRLookPref<pm::rptdesigner::ui::kColumnCellPrefKind>;

// The "General" page (219): author, organization and the logo of the HTML
// output.
class CJXRGeneralPref : public CPropertyPage, public pm::rptdesigner::ui::CJXRPreferencePage {
 public:
  CJXRGeneralPref();
  ~CJXRGeneralPref() override;
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void StorePreferences() override;

  // Shows the picture file in the preview: 0 (after the message) when its
  // extension is not a picture's, else 1 (the unavailable text when it
  // cannot be decoded).
  int ShowPictureFile(const CString& path);
  // What the preview shows now: "internal", "file" or its text.
  std::string PreviewState() const { return m_sPreviewState; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Load();
  void ShowPreview(pm::rptdesigner::LogoPreview what);
  void ShowInternalLogo();
  void ShowPreviewText(const char* text);
  void SetChecks();
  void OnChangeLogo();

  CEdit m_organizationEdit, m_authorEdit, m_linkEdit, m_pathEdit;
  CStatic m_preview;
  int m_bLoaded = 0;
  CString m_sOrganization, m_sAuthor;
  pm::rptdesigner::CJXRLogoChoice m_logo;
  std::string m_sPreviewState;
};
