#pragma once
// The export pages: the element page (212) chooses the template's output
// type, shows the file a run generates, picks the output folder and edits
// the TEXT and HTML settings of the document record; the preference page
// (213) edits the preferred type and the default settings.
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"
#include "reports/rptdesigner/core/formats.h"
#include "reports/rptdesigner/ui/preference_pages.h"

namespace pm::rptdesigner::ui {
inline constexpr UINT IDD_JXR_DOC_EXPORT_PREF = 213;
inline constexpr int IDC_EXPORT_TYPE = 1105;
inline constexpr int IDC_DUPLICATES = 1106;
inline constexpr int IDC_NO_DUPLICATES = 1107;
inline constexpr int IDC_COMMA = 1108;
inline constexpr int IDC_TAB = 1109;
inline constexpr int IDC_SPACE = 1110;
inline constexpr int IDC_OTHER_TEXT = 1111;
inline constexpr int IDC_GENERATED_FILE = 1112;
inline constexpr int IDC_OUTPUT_FOLDER = 1117;
inline constexpr int IDC_OTHER = 1116;
inline constexpr int IDC_QUALIFIER = 1118;
inline constexpr int IDC_PICTURE_POPUP = 1123;
inline constexpr int IDC_PICTURE_LINKS = 1124;
inline constexpr int IDC_PREF_PICTURE_POPUP = 1121;
inline constexpr int IDC_PREF_PICTURE_LINKS = 1122;
inline constexpr int IDC_COLUMN_WIDTH = 1130;

// The TEXT settings' controls of both pages over a working export record.
class CJXRTextExportControls {
 public:
  void Bind(CDataExchange* dx);
  // The qualifier list, and the duplicates buttons from the working flag.
  void Refresh();
  // A click or change of one of its controls; TRUE when it was one, with
  // `written` set when the working record changed.
  BOOL OnCommand(UINT id, WORD code, bool& written);
  // Chooses the delimiter as a user's click does.
  void ChooseDelimiter(int button);
  // The working delimiter chosen again, as the element page shows it.
  void SelectWorkingDelimiter(const std::function<void(int button)>& click);
  void Show(BOOL show, CDialog& page);

  CJXRExportSettings m_settings;
  CButton m_duplicates, m_noDuplicates, m_comma, m_tab, m_space, m_other;
  CComboBox m_qualifier;
  CEdit m_otherText;
};
}  // namespace pm::rptdesigner::ui

class CJXRDocExportProp : public CPropertyPage {
 public:
  CJXRDocExportProp();
  void SetFormat(CJXRFormat* format);
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Refresh();
  void ShowGroups(int type);
  void UpdateFileName();
  void Write();
  CJXRDocFormat* m_pFormat = nullptr;
  int m_nPictureMode = 0;
  pm::rptdesigner::ui::CJXRTextExportControls m_text;
  CComboBox m_types;
  CEdit m_file;
  CEdit m_width;
};

class CJXRDocExportPropPref : public CPropertyPage, public pm::rptdesigner::ui::CJXRPreferencePage {
 public:
  CJXRDocExportPropPref();
  BOOL OnSetActive() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void StorePreferences() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int m_bLoaded = 0;
  int m_nPreferred = 1;
  int m_nPictureMode = 0;
  pm::rptdesigner::ui::CJXRTextExportControls m_text;
  CComboBox m_types;
};
