/*
 * Declares one abstract record type and its concrete kinds, which callers hold and serialize
 * through the base without knowing the kind. Default construction gives a blank record to load
 * into, while construction with a name or title also applies the preferences. Sections and tables
 * share a base that keeps their common fields and stores them as one block. Setters only assign
 * values; nothing is written until Serialize runs with a storing archive.
 */
#pragma once
// Format records: how the document, a section, a table and a column of a
// report look. New records take their defaults from the preferences.
#include <memory>

#include "platform/core/archive.h"
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "reports/rptdesigner/core/preferences.h"
#include "rptdesigner_core_export.h"

// Record kinds.
inline constexpr int JXR_FORMAT_DOCUMENT = 1;
// GetKind returns one of these values, so code holding a base pointer can tell the records apart
// without a cast.
inline constexpr int JXR_FORMAT_SECTION = 2;
inline constexpr int JXR_FORMAT_TABLE = 3;
inline constexpr int JXR_FORMAT_COLUMN = 4;

// Scopes of ApplyPreferences ("Apply to the Current Template").
inline constexpr int JXR_SCOPE_ALL = 0;
// The document record answers to scopes 1 to 4.
inline constexpr int JXR_SCOPE_TITLE = 1;
inline constexpr int JXR_SCOPE_HEADER = 2;
inline constexpr int JXR_SCOPE_FOOTER = 3;
inline constexpr int JXR_SCOPE_EXPORT = 4;
// Sections and tables answer to one scope each, while a column record answers to the two that
// follow.
inline constexpr int JXR_SCOPE_SECTIONS = 5;
inline constexpr int JXR_SCOPE_TABLES = 6;
inline constexpr int JXR_SCOPE_COLUMN_HEADERS = 7;
inline constexpr int JXR_SCOPE_COLUMN_CELLS = 8;

// The interface common to all records. A concrete kind must supply everything except Serialize,
// whose base version stores nothing.
class RPTDESIGNER_CORE_API CJXRFormat {
 public:
  // Virtual because Clone hands out records as base pointers, which are deleted through this
  // class.
  virtual ~CJXRFormat();
  // Stores or loads the record as the archive's direction says; errors
  // stick in the archive.
  virtual void Serialize(CArchive& ar);
  // The text that stands for the record in the designer: the bare title for a document, the quoted
  // name and a word for the kind otherwise.
  virtual CString GetLabel() const = 0;
  // Points into the record itself in the kinds below, so it is valid only while the record lives
  // and follows later renaming.
  virtual const CString* GetName() const = 0;
  // A copy of a table or column record; null for the others.
  virtual std::unique_ptr<CJXRFormat> Clone() const = 0;
  // One of the JXR_FORMAT values; constant for each class.
  virtual int GetKind() const = 0;
  // Overwrites the fields the scope covers with the current preferences, losing values set by
  // hand, and ignores scopes the record has no part in.
  virtual void ApplyPreferences(int scope) = 0;
};

// The one record with texts of its own, such as header and footer, besides fonts and colours. It
// also carries the export settings and the output folder.
class RPTDESIGNER_CORE_API CJXRDocFormat : public CJXRFormat {
 public:
  // For reading: empty texts, export settings as built on their own.
  CJXRDocFormat() = default;
  // A new document element: title and definition as given, the rest from
  // the preferences.
  explicit CJXRDocFormat(const CString& title);

  // Reads field 20 only from template files of version 4 and later (the
  // archive's object schema).
  void Serialize(CArchive& ar) override;
  // Label and name are both the title, without the quotes and the kind word the other records add.
  CString GetLabel() const override { return m_sTitle; }
  const CString* GetName() const override { return &m_sTitle; }
  // Callers have to check for null before using the result, as a document record cannot be
  // duplicated this way.
  std::unique_ptr<CJXRFormat> Clone() const override { return nullptr; }
  int GetKind() const override { return JXR_FORMAT_DOCUMENT; }
  void ApplyPreferences(int scope) override;

  const CString& GetTitle() const { return m_sTitle; }
  void SetTitle(const CString& s) { m_sTitle = s; }
  const LOGFONT& GetTitleFont() const { return m_titleFont; }
  void SetTitleFont(const LOGFONT& f) { m_titleFont = f; }
  COLORREF GetTitleColor() const { return m_titleColor; }
  void SetTitleColor(COLORREF c) { m_titleColor = c; }
  const CString& GetHeader() const { return m_sHeader; }
  void SetHeader(const CString& s) { m_sHeader = s; }
  const LOGFONT& GetHeaderFont() const { return m_headerFont; }
  void SetHeaderFont(const LOGFONT& f) { m_headerFont = f; }
  COLORREF GetHeaderColor() const { return m_headerColor; }
  void SetHeaderColor(COLORREF c) { m_headerColor = c; }
  int GetHeaderAlignment() const { return m_nHeaderAlignment; }
  void SetHeaderAlignment(int a) { m_nHeaderAlignment = a; }
  const CString& GetFooter() const { return m_sFooter; }
  void SetFooter(const CString& s) { m_sFooter = s; }
  const LOGFONT& GetFooterFont() const { return m_footerFont; }
  void SetFooterFont(const LOGFONT& f) { m_footerFont = f; }
  COLORREF GetFooterColor() const { return m_footerColor; }
  void SetFooterColor(COLORREF c) { m_footerColor = c; }
  int GetFooterAlignment() const { return m_nFooterAlignment; }
  void SetFooterAlignment(int a) { m_nFooterAlignment = a; }
  // Starts out equal to the title but is a separate field, so a later SetTitle does not change it.
  const CString& GetDefinition() const { return m_sDefinition; }
  void SetDefinition(const CString& s) { m_sDefinition = s; }
  const CJXRExportSettings& GetExportSettings() const { return m_export; }
  // Replaces all export settings at once; to change one of them, copy the present settings, alter
  // the copy and pass it back.
  void SetExportSettings(const CJXRExportSettings& e) { m_export = e; }
  const CString& GetOutputFolder() const { return m_sOutputFolder; }
  // An explicit folder clears the default-folder flag.
  void SetOutputFolder(const CString& s) {
    // The folder and the flag change together here. SetDefaultOutputFolder touches the flag alone,
    // so the folder text survives switching back to the default.
    m_sOutputFolder = s;
    m_bDefaultFolder = 0;
  }
  BOOL IsDefaultOutputFolder() const { return m_bDefaultFolder; }
  // Reduces any nonzero value to 1, since the flag is kept in a byte and a value such as 256 would
  // otherwise be cut to 0.
  void SetDefaultOutputFolder(BOOL b) { m_bDefaultFolder = b != 0 ? 1 : 0; }
  int GetPictureReports() const { return m_nPictureReports; }
  void SetPictureReports(int n) { m_nPictureReports = n; }
  // Is 0 after loading a file with a schema below 4, the same value a new record starts with.
  int GetMaxColumnWidth() const { return m_nMaxColumnWidth; }
  void SetMaxColumnWidth(int n) { m_nMaxColumnWidth = n; }

 private:
  CString m_sTitle;
  // The braces zero the structure, so a record that has not been loaded or given preferences holds
  // no random font data.
  LOGFONT m_titleFont{};
  COLORREF m_titleColor = 0;
  CString m_sHeader;
  LOGFONT m_headerFont{};
  COLORREF m_headerColor = 0;
  int m_nHeaderAlignment = 0;
  CString m_sFooter;
  LOGFONT m_footerFont{};
  COLORREF m_footerColor = 0;
  int m_nFooterAlignment = 0;
  CString m_sDefinition;
  // Keeps its own defaults in a record made for reading; the title constructor replaces them with
  // the preferred settings.
  CJXRExportSettings m_export;
  CString m_sOutputFolder;
  // Starts as 1, so a new document uses the default folder until SetOutputFolder is called.
  BYTE m_bDefaultFolder = 1;
  int m_nPictureReports = 0;
  int m_nMaxColumnWidth = 0;
};

// What a section and a table record share: a name, a font, the text and
// background colours and the name's alignment, in this file order.
class RPTDESIGNER_CORE_API CJXRBlockFormat : public CJXRFormat {
 public:
  const CString* GetName() const override { return &m_sName; }
  void SetName(const CString& s) { m_sName = s; }
  const LOGFONT& GetFont() const { return m_font; }
  void SetFont(const LOGFONT& f) { m_font = f; }
  COLORREF GetColor() const { return m_color; }
  void SetColor(COLORREF c) { m_color = c; }
  COLORREF GetBkColor() const { return m_bkColor; }
  void SetBkColor(COLORREF c) { m_bkColor = c; }
  int GetAlignment() const { return m_nAlignment; }
  void SetAlignment(int a) { m_nAlignment = a; }

 protected:
  // Protected, as this class is only a base: it implements neither the label, the kind nor the
  // preferences.
  CJXRBlockFormat() = default;
  explicit CJXRBlockFormat(const CString& name) : m_sName(name) {}
  // Handles the shared fields in either direction. A derived Serialize calls it first and then
  // adds its own fields.
  void SerializeBlock(CArchive& ar);
  // "'name' " and the word of the string given.
  CString LabelWith(UINT word) const;
  // Assigns the four look values in one go, for use by the ApplyPreferences of the derived
  // classes.
  void SetBlock(const LOGFONT& font, COLORREF color, COLORREF bkColor, int alignment);

 private:
  CString m_sName;
  LOGFONT m_font{};
  COLORREF m_color = 0;
  COLORREF m_bkColor = 0;
  int m_nAlignment = 0;
};

// The record of a section: the shared block plus a layout value, which is stored last.
class RPTDESIGNER_CORE_API CJXRRepFormat : public CJXRBlockFormat {
 public:
  // Leaves the fields empty or zero without consulting the preferences, as fits a record about to
  // be loaded.
  CJXRRepFormat() = default;
  explicit CJXRRepFormat(const CString& name);

  void Serialize(CArchive& ar) override;
  CString GetLabel() const override;
  // Sections are not copied through this interface, so the result is null, as for a document.
  std::unique_ptr<CJXRFormat> Clone() const override { return nullptr; }
  int GetKind() const override { return JXR_FORMAT_SECTION; }
  void ApplyPreferences(int scope) override;

  int GetLayout() const { return m_nLayout; }
  void SetLayout(int l) { m_nLayout = l; }

 private:
  // Comes from the preferences in a named record and from the file in a loaded one.
  int m_nLayout = 0;
};

// The record of a table. It adds no fields to the shared block; only its label, kind, scope and
// Clone set it apart from a section.
class RPTDESIGNER_CORE_API CJXRTabFormat : public CJXRBlockFormat {
 public:
  CJXRTabFormat() = default;
  explicit CJXRTabFormat(const CString& name);

  // The shared block is the whole stored record, so a field added to this class would need its own
  // step here.
  void Serialize(CArchive& ar) override { SerializeBlock(ar); }
  CString GetLabel() const override;
  std::unique_ptr<CJXRFormat> Clone() const override;
  int GetKind() const override { return JXR_FORMAT_TABLE; }
  void ApplyPreferences(int scope) override;
};

// Stands outside the shared block because a column has two looks, one for its header and one for
// its cells.
class RPTDESIGNER_CORE_API CJXRColFormat : public CJXRFormat {
 public:
  CJXRColFormat() = default;
  explicit CJXRColFormat(const CString& name);

  void Serialize(CArchive& ar) override;
  CString GetLabel() const override;
  const CString* GetName() const override { return &m_sName; }
  // Makes an independent copy, so later changes to either record leave the other alone.
  std::unique_ptr<CJXRFormat> Clone() const override;
  int GetKind() const override { return JXR_FORMAT_COLUMN; }
  void ApplyPreferences(int scope) override;

  void SetName(const CString& s) { m_sName = s; }
  const LOGFONT& GetHeaderFont() const { return m_headerFont; }
  void SetHeaderFont(const LOGFONT& f) { m_headerFont = f; }
  COLORREF GetHeaderColor() const { return m_headerColor; }
  void SetHeaderColor(COLORREF c) { m_headerColor = c; }
  COLORREF GetHeaderBkColor() const { return m_headerBkColor; }
  void SetHeaderBkColor(COLORREF c) { m_headerBkColor = c; }
  int GetAlignment() const { return m_nAlignment; }
  void SetAlignment(int a) { m_nAlignment = a; }
  const LOGFONT& GetCellFont() const { return m_cellFont; }
  void SetCellFont(const LOGFONT& f) { m_cellFont = f; }
  COLORREF GetCellColor() const { return m_cellColor; }
  void SetCellColor(COLORREF c) { m_cellColor = c; }
  COLORREF GetCellBkColor() const { return m_cellBkColor; }
  void SetCellBkColor(COLORREF c) { m_cellBkColor = c; }

 private:
  CString m_sName;
  LOGFONT m_headerFont{};
  COLORREF m_headerColor = 0;
  COLORREF m_headerBkColor = 0;
  // A single alignment for the column; the column header scope sets it, the cell scope does not.
  int m_nAlignment = 0;
  LOGFONT m_cellFont{};
  COLORREF m_cellColor = 0;
  COLORREF m_cellBkColor = 0;
};
