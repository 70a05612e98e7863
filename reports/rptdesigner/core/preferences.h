#pragma once
// The designer's user-wide defaults and their file "JXRPreferences.pref".
#include <string>

#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "rptdesigner_core_export.h"

// The export settings of delimited-text output, held by the preferences and
// by every document format.
struct RPTDESIGNER_CORE_API CJXRExportSettings {
  BYTE m_bDuplicates = 1;    // 1 "Duplicates", 0 "No Duplicates"
  int m_nDelimiterKind = 0;  // 0 comma, 1 tab, 2 space, 3 other
  int m_nTextQualifier = 0;  // 0 double quote, 1 single quote, 2 none
  CString m_sDelimiter = ",";
  bool operator==(const CJXRExportSettings&) const = default;
};

class RPTDESIGNER_CORE_API CJXRPreferences {
 public:
  CJXRPreferences();

  // Every field but the export settings to its default.
  void SetDefaults();
  BOOL Load(const std::string& path);
  BOOL Save(const std::string& path);
  // Load, and when that fails the defaults, saved to the path.
  void LoadOrCreate(const std::string& path);

  // The fields in file order (version 1), and their reading; version 0 and
  // lower have no company link, logo path and logo flags. False on a read
  // error (the fields read so far keep their new values).
  void Store(CArchive& ar) const;
  bool Read(CArchive& ar, int version);
  // The whole file's bytes; false on a bad file.
  bool ReadBytes(const void* data, std::size_t size);

  const LOGFONT& GetTitleFont() const { return m_titleFont; }
  void SetTitleFont(const LOGFONT& f) { m_titleFont = f; }
  COLORREF GetTitleColor() const { return m_titleColor; }
  void SetTitleColor(COLORREF c) { m_titleColor = c; }
  const LOGFONT& GetHeaderFont() const { return m_headerFont; }
  void SetHeaderFont(const LOGFONT& f) { m_headerFont = f; }
  COLORREF GetHeaderColor() const { return m_headerColor; }
  void SetHeaderColor(COLORREF c) { m_headerColor = c; }
  int GetHeaderAlignment() const { return m_nHeaderAlignment; }
  void SetHeaderAlignment(int a) { m_nHeaderAlignment = a; }
  const LOGFONT& GetFooterFont() const { return m_footerFont; }
  void SetFooterFont(const LOGFONT& f) { m_footerFont = f; }
  COLORREF GetFooterColor() const { return m_footerColor; }
  void SetFooterColor(COLORREF c) { m_footerColor = c; }
  int GetFooterAlignment() const { return m_nFooterAlignment; }
  void SetFooterAlignment(int a) { m_nFooterAlignment = a; }
  const CJXRExportSettings& GetExportSettings() const { return m_export; }
  void SetExportSettings(const CJXRExportSettings& e) { m_export = e; }
  int GetPreferredExportFormat() const { return m_nPreferredFormat; }
  void SetPreferredExportFormat(int f) { m_nPreferredFormat = f; }
  int GetPictureMode() const { return m_nPictureMode; }
  void SetPictureMode(int m) { m_nPictureMode = m; }
  CString GetAuthorName() const { return m_sAuthor; }
  void SetAuthorName(const CString& s) { m_sAuthor = s; }
  CString GetOrganizationName() const { return m_sOrganization; }
  void SetOrganizationName(const CString& s) { m_sOrganization = s; }
  CString GetCompanyLink() const { return m_sCompanyLink; }
  void SetCompanyLink(const CString& s) { m_sCompanyLink = s; }
  CString GetLogoPath() const { return m_sLogoPath; }
  void SetLogoPath(const CString& s) { m_sLogoPath = s; }
  int GetLogoFlag() const { return m_nLogo; }
  void SetLogoFlag(int f) { m_nLogo = f; }
  int GetInternalLogoFlag() const { return m_nInternalLogo; }
  void SetInternalLogoFlag(int f) { m_nInternalLogo = f; }
  const LOGFONT& GetSectionFont() const { return m_sectionFont; }
  void SetSectionFont(const LOGFONT& f) { m_sectionFont = f; }
  COLORREF GetSectionColor() const { return m_sectionColor; }
  void SetSectionColor(COLORREF c) { m_sectionColor = c; }
  COLORREF GetSectionBkColor() const { return m_sectionBkColor; }
  void SetSectionBkColor(COLORREF c) { m_sectionBkColor = c; }
  int GetSectionAlignment() const { return m_nSectionAlignment; }
  void SetSectionAlignment(int a) { m_nSectionAlignment = a; }
  int GetSectionLayout() const { return m_nSectionLayout; }
  void SetSectionLayout(int l) { m_nSectionLayout = l; }
  const LOGFONT& GetTableFont() const { return m_tableFont; }
  void SetTableFont(const LOGFONT& f) { m_tableFont = f; }
  COLORREF GetTableColor() const { return m_tableColor; }
  void SetTableColor(COLORREF c) { m_tableColor = c; }
  COLORREF GetTableBkColor() const { return m_tableBkColor; }
  void SetTableBkColor(COLORREF c) { m_tableBkColor = c; }
  int GetTableAlignment() const { return m_nTableAlignment; }
  void SetTableAlignment(int a) { m_nTableAlignment = a; }
  const LOGFONT& GetColumnHeaderFont() const { return m_colHeaderFont; }
  void SetColumnHeaderFont(const LOGFONT& f) { m_colHeaderFont = f; }
  COLORREF GetColumnHeaderColor() const { return m_colHeaderColor; }
  void SetColumnHeaderColor(COLORREF c) { m_colHeaderColor = c; }
  COLORREF GetColumnHeaderBkColor() const { return m_colHeaderBkColor; }
  void SetColumnHeaderBkColor(COLORREF c) { m_colHeaderBkColor = c; }
  int GetColumnAlignment() const { return m_nColumnAlignment; }
  void SetColumnAlignment(int a) { m_nColumnAlignment = a; }
  const LOGFONT& GetColumnCellFont() const { return m_cellFont; }
  void SetColumnCellFont(const LOGFONT& f) { m_cellFont = f; }
  COLORREF GetColumnCellColor() const { return m_cellColor; }
  void SetColumnCellColor(COLORREF c) { m_cellColor = c; }
  COLORREF GetColumnCellBkColor() const { return m_cellBkColor; }
  void SetColumnCellBkColor(COLORREF c) { m_cellBkColor = c; }

 private:
  LOGFONT m_titleFont{};
  COLORREF m_titleColor = 0;
  LOGFONT m_headerFont{};
  COLORREF m_headerColor = 0;
  int m_nHeaderAlignment = 0;
  LOGFONT m_footerFont{};
  COLORREF m_footerColor = 0;
  int m_nFooterAlignment = 0;
  CJXRExportSettings m_export;
  int m_nPreferredFormat = 0;
  int m_nPictureMode = 0;
  CString m_sAuthor;
  CString m_sOrganization;
  CString m_sCompanyLink;
  CString m_sLogoPath;
  int m_nLogo = 0;
  int m_nInternalLogo = 0;
  LOGFONT m_sectionFont{};
  COLORREF m_sectionColor = 0;
  COLORREF m_sectionBkColor = 0;
  int m_nSectionAlignment = 0;
  int m_nSectionLayout = 0;
  LOGFONT m_tableFont{};
  COLORREF m_tableColor = 0;
  COLORREF m_tableBkColor = 0;
  int m_nTableAlignment = 0;
  LOGFONT m_colHeaderFont{};
  COLORREF m_colHeaderColor = 0;
  COLORREF m_colHeaderBkColor = 0;
  int m_nColumnAlignment = 0;
  LOGFONT m_cellFont{};
  COLORREF m_cellColor = 0;
  COLORREF m_cellBkColor = 0;
};

RPTDESIGNER_CORE_API CJXRPreferences* GetJXRPreferences();

namespace pm::rptdesigner {
// A default font record of the given size and weight, its other fields
// from the designer's string table.
RPTDESIGNER_CORE_API LOGFONT DefaultFont(int size, int weight);
// The company link of new preferences.
inline constexpr const char* kDefaultCompanyLink = "http://www.example.com/";
void ResetPreferences();
}  // namespace pm::rptdesigner
