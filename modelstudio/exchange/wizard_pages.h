#pragma once
// The columns to import
// (533) and the split into shown and hidden columns for the export (534).
// The pages reach the wizard sheet through ImpExportSheetOps, the sheet's
// operations they use, which the sheet sets on each page it adds; the
// wizard buttons and the end are those of the property sheet itself.
#include "platform/qt/qt_checklistbox.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_propsheet.h"

// The operations of the wizard sheet (CImpExportPropertySheet) the pages use.
class ImpExportSheetOps {
 public:
  virtual ~ImpExportSheetOps() = default;
  virtual BOOL IsExportWizard() const = 0;
  // The object kind chosen on the wizard's first page, -1 when none.
  virtual int GetObjectKind() const = 0;
  // The text of a control of the sheet (12324: the Next button).
  virtual void SetItemText(int id, const char* text) = 0;
  virtual void SetFirstRowHeaders(BOOL headers) = 0;
  // Hides (hide set) or shows the preview column of a property; 10000
  // stands for every UDP column, -1 for no property.
  virtual void HideColumn(int property, BOOL hide) = 0;
  // The transfer: negative stays on the page, 0 ends the wizard, positive
  // goes on to the next page.
  virtual int RunStep() = 0;
};

// The column id of all user-defined properties together.
inline constexpr int kAllUdpColumns = 10000;

class BaseImportWizardPPage : public CPropertyPage {
 public:
  // Counts the page in g_inadialog while it exists.
  explicit BaseImportWizardPPage(UINT templateId);
  ~BaseImportWizardPPage() override;
  void SetWizardSheet(ImpExportSheetOps* sheet) { m_pSheet = sheet; }

 protected:
  ImpExportSheetOps* m_pSheet = nullptr;
};

class CColumnNameImportPPAge;

// The column list: every click and key reaches the page after the list.
class CColCheckListBox : public CCheckListBox {
 public:
  explicit CColCheckListBox(CColumnNameImportPPAge* page) : m_pPage(page) {}

 protected:
  void AfterUserInput(UINT message, WPARAM wParam) override;

 private:
  CColumnNameImportPPAge* m_pPage;
};

class CColumnNameImportPPAge : public BaseImportWizardPPage {
 public:
  static constexpr UINT IDD = 533;
  static constexpr int IDC_COLUMNS = 53301;
  static constexpr int IDC_FIRST_ROW = 53206;

  CColumnNameImportPPAge();
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardNext() override;
  // The selected column's check mark and preview column (name columns stay
  // checked).
  void OnSelChangeList();
  void OnFirstRowClicked();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CColCheckListBox m_list{this};
  CButton m_firstRow;
  int m_nObjectKind = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};

class CExportColumnNamePPage : public BaseImportWizardPPage {
 public:
  static constexpr UINT IDD = 534;
  static constexpr int IDC_HIDDEN = 53400;
  static constexpr int IDC_SHOWN = 53401;
  static constexpr int IDC_REMOVE = 53402;
  static constexpr int IDC_ADD = 53403;

  CExportColumnNamePPage();
  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
  void OnAdd();
  void OnRemove();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CListBox m_shown;
  CListBox m_hidden;
  int m_nObjectKind = -1;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
