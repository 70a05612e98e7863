#pragma once
// The delimited import and export wizard of dictionaries: the sheet that
// carries the delimiter grid below its pages and passes the pages' choices
// to it, the first page (dictionary kind and delimiters), the import's
// retry page and a spare closing page. The column pages between them are
// in wizard_pages.h.
#include <string>

#include "modelstudio/exchange/dictionary_grids.h"
#include "modelstudio/exchange/wizard_pages.h"
#include "platform/qt/qt_grid.h"

class CImpExportPropertySheet : public CPropertySheet, public ImpExportSheetOps {
 public:
  static constexpr int kGridId = 53205;
  static constexpr DWORD kGridStyle = 0x50B10000;

  CImpExportPropertySheet(UINT captionId, CDelimiterGrid* grid, int exportWizard,
                          CWnd* parent = nullptr, UINT selectPage = 0);
  CImpExportPropertySheet(LPCSTR caption, CDelimiterGrid* grid, int exportWizard,
                          CWnd* parent = nullptr, UINT selectPage = 0);
  ~CImpExportPropertySheet() override;

  // The pages' view of the sheet.
  BOOL IsExportWizard() const override { return m_bExport; }
  int GetObjectKind() const override { return GetGridDictionaryKind(); }
  void SetItemText(int id, const char* text) override { SetSheetItemText(id, text); }
  void SetFirstRowHeaders(BOOL headers) override { SetGridFirstRowNames(headers); }
  void HideColumn(int property, BOOL hide) override { MarkGridColumn(property, hide); }
  int RunStep() override;

  void HideGrid();
  void SetGridFieldDelimiter(const std::string& text);
  void SetGridSubFieldDelimiter(const std::string& text);
  void GetGridFieldDelimiter(std::string& text) const;
  void GetGridSubFieldDelimiter(std::string& text) const;
  void SetGridTextQualifier(char c);
  void SetGridFirstRowNames(BOOL on);
  void SetGridDictionaryKind(int kind);
  int GetGridDictionaryKind() const;
  void MarkGridColumn(int code, BOOL hide);
  int RunGrid();
  int CountInsertedRows() const;
  int CountUpdatedRows() const;
  // What an import stored: the records inserted and overridden, and with
  // `columns` a line for each column of the file it took nothing from.
  std::string ImportResultText(bool columns) const;
  // That text in a box.
  void SayImportResult() const;
  void SetGridOverrideExisting(BOOL on);
  void SetGridRetryMode(BOOL on);
  void SetGridRecordDelimiter(char c);

  void EnableSheetItem(int id, BOOL enable);
  void SetSheetItemText(int id, const char* text);
  void RestoreNextCaption();
  void MoveButtonsToBottom();

  CDelimiterGrid* GetGrid() const { return m_pGrid; }
  CGXGridWnd* GetGridWindow() const { return m_gridWnd.get(); }

 protected:
  BOOL OnInitDialog() override;

 private:
  int m_bExport;
  CDelimiterGrid* m_pGrid;
  // Cancel, Finish, Back, Next, Help still to be moved.
  int m_bMove[5] = {1, 1, 1, 1, 1};
  std::string m_strNextCaption;
  bool m_bNextSaved = false;
  std::unique_ptr<CGXGridWnd> m_gridWnd;
};

class CImportDelimiterPPage : public BaseImportWizardPPage {
 public:
  static constexpr UINT IDD = 532;
  enum : int {
    IDC_FIELD_TAB = 53200,
    IDC_FIELD_COMMA = 53201,
    IDC_FIELD_OTHER = 53202,
    IDC_FIELD_EDIT = 53203,
    IDC_QUALIFIER = 53204,
    IDC_SUB_NEWLINE = 53207,
    IDC_SUB_TAB = 53208,
    IDC_SUB_COMMA = 53209,
    IDC_SUB_OTHER = 53210,
    IDC_SUB_EDIT = 53211,
    IDC_DICTIONARY = 53300,
  };

  explicit CImportDelimiterPPage(int kind = -1);
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  void OnSelChangeDictionary();
  void OnFieldTab();
  void OnFieldComma();
  void OnFieldOther();
  void OnSubNewLine();
  void OnSubTab();
  void OnSubComma();
  void OnSubOther();
  void OnFieldEditChange();
  void OnSubEditChange();
  void OnFieldEditKillFocus();
  void OnSubEditKillFocus();
  void OnQualifierKillFocus();

  CButton m_fieldTab, m_fieldComma, m_fieldOther;
  CEdit m_fieldEdit, m_qualifier;
  CButton m_subNewLine, m_subTab, m_subComma, m_subOther;
  CEdit m_subEdit;
  CComboBox m_dictionary;
  std::string m_strQualifier = "\"";
  std::string m_strFieldOther;
  std::string m_strSubOther;
  int m_nKind;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CImpExportPropertySheet* Sheet() const;
  bool m_bInEdit = false;
};

class CImportRetryPPage : public BaseImportWizardPPage {
 public:
  static constexpr UINT IDD = 537;
  static constexpr int IDC_RETRY = 53700;
  static constexpr int IDC_GENERATE = 53701;
  static constexpr int IDC_OVERRIDE = 53702;
  static constexpr int IDC_COUNT = 53703;

  CImportRetryPPage();
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;
  void OnRetryClicked();
  void OnOverrideClicked();

  CButton m_retry, m_generate, m_override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CImpExportPropertySheet* Sheet() const;
  void ShowCount();
};

class CImportFinal : public BaseImportWizardPPage {
 public:
  static constexpr UINT IDD = 538;
  CImportFinal();
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

 private:
  CImpExportPropertySheet* Sheet() const;
};
