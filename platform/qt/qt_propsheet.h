#pragma once
// Property sheets and their pages on a QDialog: pages are dialogs from
// templates made the first time they are shown; tabs (or, in the wizard
// form, Back / Next / Finish) move between them. Leaving a page asks it
// (OnKillActive, which validates its values); entering it tells it
// (OnSetActive). OK and Apply apply every page made so far, Cancel resets
// them. The sheet's buttons are controls of the sheet with the platform's
// ids, so a driver presses them as a user would.
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/qt_dialog.h"
#include "platform_ui_export.h"

class QDialog;
class QStackedWidget;
class CPropertySheet;
namespace pm::platform::ui {
class SheetTabBar;
}

// Wizard buttons (SetWizardButtons).
inline constexpr DWORD PSWIZB_BACK = 0x1;
inline constexpr DWORD PSWIZB_NEXT = 0x2;
inline constexpr DWORD PSWIZB_FINISH = 0x4;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x8;
// Buttons of PressButton.
inline constexpr int PSBTN_BACK = 0;
inline constexpr int PSBTN_NEXT = 1;
inline constexpr int PSBTN_FINISH = 2;
inline constexpr int PSBTN_OK = 3;
inline constexpr int PSBTN_APPLYNOW = 4;
inline constexpr int PSBTN_CANCEL = 5;
// Ids of the sheet's buttons and DoModal's answer of a finished wizard.
inline constexpr int ID_APPLY_NOW = 0x3021;
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;
// The sheet's tab control.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;

// The tab control of a sheet (item AFX_IDC_TAB_CONTROL): the tabs of the
// pages in rows that wrap at the width of the page area, each row as high as
// GetRowHeight. The sheet gives it room for the rows it has when it is made;
// rows added later need room made by GrowTabArea of the sheet.
class PLATFORM_UI_API CSheetTabCtrl : public CControlWnd {
 public:
  int GetRowCount() const;
  int GetRowHeight() const;
  int GetItemCount() const;
  int GetCurSel() const;
  std::string GetItemText(int index) const;
  // Changes a tab's text (the page's caption as the tab shows it).
  BOOL SetItemText(int index, const std::string& text);
  // The tab's rectangle in the control's client coordinates.
  BOOL GetItemRect(int index, RECT* rect) const;

 protected:
  QWidget* MakeWidget(const std::string& text, QWidget* parent) override;

 private:
  friend class CPropertySheet;
  pm::platform::ui::SheetTabBar* Bar() const;
};

class PLATFORM_UI_API CPropertyPage : public CDialog {
 public:
  explicit CPropertyPage(UINT templateId, UINT captionId = 0);
  ~CPropertyPage() override;

  // Entering the page: the values are shown again (the first time
  // OnInitDialog did it). TRUE.
  virtual BOOL OnSetActive();
  // Leaving the page: takes and validates its values; FALSE keeps it.
  virtual BOOL OnKillActive();
  // OK or Apply: OnOK; FALSE keeps the sheet open.
  virtual BOOL OnApply();
  // Cancel: OnCancel.
  virtual void OnReset();
  // Asked before Cancel; FALSE keeps the sheet open.
  virtual BOOL OnQueryCancel();
  // Wizard: 0 goes to the neighbouring page, -1 stays, another value is the
  // template number of the page to go to.
  virtual LRESULT OnWizardBack();
  virtual LRESULT OnWizardNext();
  // Wizard: FALSE keeps the wizard open.
  virtual BOOL OnWizardFinish();

  // The page's own buttons are the sheet's: nothing happens here.
  void OnOK() override;
  void OnCancel() override;

  // Enables the sheet's Apply button.
  void SetModified(BOOL changed = TRUE);
  BOOL IsModified() const { return modified_; }
  // The tab's text: the string of the caption number, else the template's caption.
  std::string GetCaption() const;
  CPropertySheet* GetSheet() const { return sheet_; }

 private:
  friend class CPropertySheet;
  BOOL CreatePage(QWidget* parentWidget);
  UINT captionId_ = 0;
  CPropertySheet* sheet_ = nullptr;
  bool firstActive_ = true;
  BOOL modified_ = FALSE;
};

class PLATFORM_UI_API CPropertySheet : public CWnd {
 public:
  explicit CPropertySheet(LPCSTR caption = nullptr, CWnd* parent = nullptr, UINT selectPage = 0);
  explicit CPropertySheet(UINT captionId, CWnd* parent = nullptr, UINT selectPage = 0);
  ~CPropertySheet() override;

  // The sheet does not own its pages.
  void AddPage(CPropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  CPropertyPage* GetPage(int index) const;
  int GetPageIndex(const CPropertyPage* page) const;
  CPropertyPage* GetActivePage() const { return GetPage(active_); }
  int GetActiveIndex() const { return active_; }
  // Leaves the active page (which may refuse) and enters the other.
  BOOL SetActivePage(int index);
  BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
  // The page the sheet opens on (the constructor's index until set); a
  // sheet that is made already goes to it.
  void SetSelectedPage(UINT index);

  void SetWizardMode() { wizard_ = true; }
  // Before the sheet is made: a Help button (IDHELP) beside the others.
  void SetHelpButton(BOOL shown) { helpButton_ = shown != FALSE; }
  // Before the sheet is made: no Apply button (the header's no-apply flag).
  void SetNoApplyButton(BOOL hidden) { noApply_ = hidden != FALSE; }
  BOOL HasNoApplyButton() const { return noApply_; }
  // Wizard: Next and Finish are shown together (Finish enabled unless
  // PSWIZB_DISABLEDFINISH), instead of Finish in the place of Next.
  void ShowFinishWithNext();
  // Makes the tab area `distance` pixels taller: the tab control and the
  // sheet grow, the pages and the buttons move down.
  void GrowTabArea(int distance);
  CSheetTabCtrl* GetTabControl() const { return tabs_; }
  BOOL IsWizard() const { return wizard_; }
  void SetWizardButtons(DWORD flags);
  void SetTitle(LPCSTR title);

  // IDOK, IDCANCEL or ID_WIZFINISH; -1 without pages or when a page's
  // template is missing.
  virtual INT_PTR DoModal();
  // Modeless: makes and shows the sheet.
  BOOL Create(CWnd* parent = nullptr);
  // What the button does when the user presses it; FALSE when the button
  // is not there or is disabled.
  BOOL PressButton(int button);
  void EndDialog(int result);
  QDialog* Dialog() const;

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int m_nModalResult = -1;

 protected:
  void OnClose() override;
  // The sheet is made and its first page shown; before it runs. TRUE.
  virtual BOOL OnInitDialog();

 private:
  friend class CPropertyPage;
  void ForgetPage(CPropertyPage* page);
  BOOL Build(QWidget* parentWidget);
  void UpdateButtons();
  CButton* Button(int id) const;
  std::string caption_;
  CWnd* parent_ = nullptr;
  UINT selectPage_ = 0;
  std::vector<CPropertyPage*> pages_;
  std::vector<std::unique_ptr<CControlWnd>> buttons_;
  CSheetTabCtrl* tabs_ = nullptr;
  std::unique_ptr<CSheetTabCtrl> tabCtrl_;
  QStackedWidget* stack_ = nullptr;
  int active_ = -1;
  bool wizard_ = false;
  bool ended_ = false;
  bool modal_ = false;
  bool helpButton_ = false;
  bool noApply_ = false;
  bool finishWithNext_ = false;
  DWORD wizardButtons_ = PSWIZB_BACK | PSWIZB_NEXT;

 public:
  // From OnInitDialog on: the pages, the tabs and the buttons keep the
  // places the sheet gave them and no longer follow its size, so that the
  // sheet can be enlarged and its buttons and further children placed by
  // MoveWindow, as on the platform.
  void FreezeLayout();
  // The area the pages are shown in, in the sheet's client coordinates
  // (empty before the sheet's window exists).
  RECT GetPageAreaRect() const;
};
