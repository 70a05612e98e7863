/*
 * Runs tabbed property sheets and wizards on a QDialog. Build makes the dialog, the tab bar, a
 * stacked page area and the buttons, then activates the first page; a page's window is created
 * when it is first activated. Tab clicks and arrow keys reach SetActivePage through the bar's
 * `chosen` callback, and buttons reach PressButton through OnCommand; both ask the active page
 * before they leave it. Sheet and pages hold plain pointers to each other, which their destructors
 * clear. The bar's texts and the sheet's pages share one index, so they have to be added and
 * removed together.
 */
#include "platform/qt/qt_propsheet.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window_internal.h"

using pm::platform::ui::ToQString;

namespace pm::platform::ui {

// The tabs of a sheet in rows: each row is filled from the left until the
// next tab would pass the wrap width; the rows stack from the top.
class SheetTabBar : public QWidget {
 public:
  explicit SheetTabBar(QWidget* parent) : QWidget(parent) {
    // The bar takes focus by the Tab key, not by a click; the arrow keys then change the page.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  std::vector<QString> texts;
  int current = -1;
  int wrapWidth = 0;
  std::function<void(int)> chosen;

  int RowHeight() const { return fontMetrics().height() + 10; }
  // Until Build sets the wrap width the tabs wrap at the widget's present width, taken as at least
  // 1.
  int Width() const { return wrapWidth > 0 ? wrapWidth : std::max(width(), 1); }
  // The mnemonic marks are not drawn as characters, so they are left out of the measured width.
  int TabWidth(const QString& text) const {
    QString shown = text;
    shown.remove('&');
    return fontMetrics().horizontalAdvance(shown) + 24;
  }
  // The tabs' rectangles, row by row.
  std::vector<QRect> Places() const {
    std::vector<QRect> out;
    int x = 0, row = 0;
    for (const QString& t : texts) {
      const int w = std::min(TabWidth(t), Width());
      // With a wrap width of 200, tabs of 90, 80 and 60 start at 0 and 90, and the third, which
      // would end at 230, opens row 1. The test for x > 0 keeps a tab as wide as the whole row
      // from leaving an empty row before it.
      if (x > 0 && x + w > Width()) {
        x = 0;
        ++row;
      }
      out.emplace_back(x, row * RowHeight(), w, RowHeight());
      x += w;
    }
    return out;
  }
  int Rows() const {
    const std::vector<QRect> p = Places();
    // The last tab is in the last row, so its top gives the count: a top of 52 with rows of 26
    // means three rows. A bar without tabs still counts one row and keeps its height.
    return p.empty() ? 1 : p.back().top() / RowHeight() + 1;
  }
  void Changed() {
    updateGeometry();
    update();
  }

 protected:
  QSize sizeHint() const override { return {Width(), Rows() * RowHeight()}; }
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    const std::vector<QRect> places = Places();
    for (std::size_t i = 0; i < places.size(); ++i) {
      QStyleOptionTab opt;
      opt.initFrom(this);
      opt.shape = QTabBar::RoundedNorth;
      opt.rect = places[i];
      opt.text = texts[i];
      // initFrom copies the bar's own focus into the state; it is taken off here so that just the
      // current tab shows it.
      opt.state &= ~QStyle::State_HasFocus;
      if (static_cast<int>(i) == current) {
        opt.state |= QStyle::State_Selected;
        if (hasFocus()) opt.state |= QStyle::State_HasFocus;
      }
      painter.drawControl(QStyle::CE_TabBarTab, opt);
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    const std::vector<QRect> places = Places();
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (places[i].contains(event->position().toPoint())) {
        if (chosen) chosen(static_cast<int>(i));
        return;
      }
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int n = static_cast<int>(texts.size());
    if (n > 0 && chosen && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
      // Wraps round at both ends. Adding n - 1 steps back without a negative remainder: with three
      // tabs and tab 0 current, Left gives (0 + 2) % 3 = 2.
      chosen((current + (event->key() == Qt::Key_Right ? 1 : n - 1)) % n);
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

}  // namespace pm::platform::ui

using pm::platform::ui::SheetTabBar;

// --- CSheetTabCtrl ---

QWidget* CSheetTabCtrl::MakeWidget(const std::string&, QWidget* parent) {
  return new SheetTabBar(parent);
}
// Null until the control's widget exists; the getters below then answer 0, -1 or empty.
SheetTabBar* CSheetTabCtrl::Bar() const { return dynamic_cast<SheetTabBar*>(GetWidget()); }
int CSheetTabCtrl::GetRowCount() const { return Bar() != nullptr ? Bar()->Rows() : 0; }
int CSheetTabCtrl::GetRowHeight() const { return Bar() != nullptr ? Bar()->RowHeight() : 0; }
int CSheetTabCtrl::GetItemCount() const {
  return Bar() != nullptr ? static_cast<int>(Bar()->texts.size()) : 0;
}
std::string CSheetTabCtrl::GetItemText(int index) const {
  if (Bar() == nullptr || index < 0 || index >= GetItemCount()) return {};
  return pm::platform::ui::FromQString(Bar()->texts[static_cast<std::size_t>(index)]);
}
BOOL CSheetTabCtrl::SetItemText(int index, const std::string& text) {
  if (Bar() == nullptr || index < 0 || index >= GetItemCount()) return FALSE;
  Bar()->texts[static_cast<std::size_t>(index)] = pm::platform::ui::ToQString(text);
  // A longer text can push tabs into a further row, while the height fixed by Build stays as it
  // is.
  Bar()->updateGeometry();
  Bar()->update();
  return TRUE;
}
int CSheetTabCtrl::GetCurSel() const { return Bar() != nullptr ? Bar()->current : -1; }
BOOL CSheetTabCtrl::GetItemRect(int index, RECT* rect) const {
  if (Bar() == nullptr || rect == nullptr) return FALSE;
  const std::vector<QRect> places = Bar()->Places();
  if (index < 0 || index >= static_cast<int>(places.size())) return FALSE;
  // QRect's right and bottom are the last pixels inside, RECT's lie one past them: a tab at 0 of
  // width 90 has right() 89 and is reported as 90.
  const QRect& r = places[static_cast<std::size_t>(index)];
  *rect = RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  return TRUE;
}

namespace {

// The QDialog of a sheet: Escape and the close box press Cancel; only
// EndDialog closes it.
class SheetDialog : public QDialog {
 public:
  using QDialog::QDialog;
  CPropertySheet* owner = nullptr;
  bool ending = false;
  void accept() override {}
  // Cancelling goes through the sheet because the active page may refuse it and the pages made so
  // far have to be reset first.
  void reject() override {
    if (owner != nullptr) owner->PressButton(PSBTN_CANCEL);
  }
  // While the sheet owns the dialog, a plain done() is ignored, as it would close the window
  // without asking any page. Once the owner is gone the dialog closes normally.
  void done(int result) override {
    if (ending || owner == nullptr) QDialog::done(result);
  }
  // Calls the base class directly, past the guard in done; `ending` covers calls that come back
  // into done meanwhile.
  void End(int result) {
    ending = true;
    QDialog::done(result);
    ending = false;
  }
  // F1 anywhere in the sheet asks the sheet for help (WM_HELP).
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_F1 && owner != nullptr) {
      owner->SendMessage(WM_HELP, 0, 0);
      return;
    }
    QDialog::keyPressEvent(event);
  }
};

// Both an id of 0 and a string that cannot be loaded give the fallback.
std::string StringOr(UINT id, const std::string& fallback) {
  if (id == 0) return fallback;
  return pm::platform::LoadResourceString(nullptr, id).value_or(fallback);
}

}  // namespace

// --- CPropertyPage ---

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), captionId_(captionId) {}
CPropertyPage::~CPropertyPage() {
  // A page that goes before its sheet leaves it.
  if (sheet_ != nullptr) sheet_->ForgetPage(this);
}

BOOL CPropertyPage::CreatePage(QWidget* parentWidget) {
  if (!CreateFromTemplate(parentWidget, true)) return FALSE;
  // Set before the activation that follows in SetActivePage: OnInitDialog below has the first
  // chance to show the values, so that OnSetActive must not do it a second time.
  firstActive_ = true;
  modified_ = FALSE;
  OnInitDialog();
  return TRUE;
}

BOOL CPropertyPage::OnSetActive() {
  if (firstActive_) {
    firstActive_ = false;
  } else {
    UpdateData(FALSE);
  }
  return TRUE;
}
// Values that fail validation make UpdateData answer FALSE, which keeps the page active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
BOOL CPropertyPage::OnApply() {
  OnOK();
  modified_ = FALSE;
  return TRUE;
}
void CPropertyPage::OnReset() { OnCancel(); }
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// Passing FALSE clears the page's own flag but does not disable Apply; PressButton does that after
// all the made pages have applied.
void CPropertyPage::SetModified(BOOL changed) {
  modified_ = changed;
  if (sheet_ != nullptr && changed) {
    if (CWnd* apply = sheet_->GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
  }
}

// Works before the page has a window: the template is then loaded just for its caption, which is
// how Build can label tabs of pages not made yet.
std::string CPropertyPage::GetCaption() const {
  std::string fromTemplate;
  if (Template()) {
    fromTemplate = Template()->caption;
  } else if (auto t = pm::platform::LoadDialogTemplate(module_, MAKEINTRESOURCE(templateId_))) {
    fromTemplate = t->caption;
  }
  // A template caption such as "#105" stands for string 105 of the page's module, and becomes
  // empty if that string is missing. A lone "#" is kept as text.
  if (fromTemplate.size() > 1 && fromTemplate[0] == '#') {
    const UINT n = static_cast<UINT>(std::strtoul(fromTemplate.c_str() + 1, nullptr, 10));
    fromTemplate = pm::platform::LoadResourceString(module_, n).value_or(std::string());
  }
  return StringOr(captionId_, fromTemplate);
}

// --- CPropertySheet ---

CPropertySheet::CPropertySheet(LPCSTR caption, CWnd* parent, UINT selectPage)
    : caption_(caption ? caption : ""), parent_(parent), selectPage_(selectPage) {}
CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : caption_(StringOr(captionId, "")), parent_(parent), selectPage_(selectPage) {}
CPropertySheet::~CPropertySheet() {
  // The dialog may still get events after the sheet object is gone; without an owner it no longer
  // calls into it.
  if (auto* d = dynamic_cast<SheetDialog*>(GetWidget())) d->owner = nullptr;
  // Pages can outlive the sheet. With the pointer cleared, their destructors do not call
  // ForgetPage on a destroyed sheet.
  for (CPropertyPage* page : pages_) page->sheet_ = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
  // Null and a page already in the sheet are ignored, so that an index names one page.
  if (page == nullptr || GetPageIndex(page) >= 0) return;
  page->sheet_ = this;
  pages_.push_back(page);
  // On a sheet already made, the new page gets its tab at once, but its window only when it is
  // first activated.
  if (tabs_ != nullptr) {
    tabs_->Bar()->texts.push_back(ToQString(page->GetCaption()));
    tabs_->Bar()->Changed();
  }
}

void CPropertySheet::ForgetPage(CPropertyPage* page) {
  const int index = GetPageIndex(page);
  if (index < 0) return;
  pages_.erase(pages_.begin() + index);
  if (tabs_ != nullptr) {
    auto& texts = tabs_->Bar()->texts;
    texts.erase(texts.begin() + index);
    if (tabs_->Bar()->current >= static_cast<int>(texts.size())) tabs_->Bar()->current = -1;
    tabs_->Bar()->Changed();
  }
  // Keeps the same page active although the list has shifted: with page 2 active, forgetting page
  // 0 makes it page 1. If the active page itself goes, none is active and PressButton answers
  // FALSE until another is activated.
  if (active_ == index) {
    active_ = -1;
  } else if (active_ > index) {
    --active_;
  }
}

// An index outside the list gives null, so GetActivePage is null while the active index is -1.
CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}
int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i] == page) return static_cast<int>(i);
  }
  return -1;
}

QDialog* CPropertySheet::Dialog() const { return qobject_cast<QDialog*>(GetWidget()); }

CButton* CPropertySheet::Button(int id) const { return dynamic_cast<CButton*>(GetDlgItem(id)); }

BOOL CPropertySheet::Build(QWidget* parentWidget) {
  if (pages_.empty()) return FALSE;
  auto* dialog = new SheetDialog(parentWidget);
  dialog->owner = this;
  dialog->setWindowTitle(ToQString(caption_));
  // The dialog is deleted here because no window took it over.
  if (!Attach(dialog)) {
    delete dialog;
    return FALSE;
  }
  // Reset before any page code runs. A page's OnInitDialog may call EndDialog, and DoModal reads
  // this flag afterwards to decide whether to run the dialog at all.
  ended_ = false;
  active_ = -1;
  auto* layout = new QVBoxLayout(dialog);
  tabCtrl_ = std::make_unique<CSheetTabCtrl>();
  tabCtrl_->Create("", 0x10000000 /* WS_VISIBLE */, RECT{0, 0, 0, 0}, this, AFX_IDC_TAB_CONTROL);
  tabs_ = tabCtrl_.get();
  SheetTabBar* bar = tabs_->Bar();
  for (CPropertyPage* page : pages_) bar->texts.push_back(ToQString(page->GetCaption()));
  // A wizard hides the bar but still fills it, so the index handling is the same in both forms.
  bar->setVisible(!wizard_);
  stack_ = new QStackedWidget(dialog);
  layout->addWidget(bar);
  layout->addWidget(stack_, 1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  layout->addLayout(row);
  buttons_.clear();
  struct Spec {
    int id;
    const char* text;
  };
  const std::vector<Spec> specs =
      wizard_ ? std::vector<Spec>{{ID_WIZBACK, "< &Back"},
                                  {ID_WIZNEXT, "&Next >"},
                                  {ID_WIZFINISH, "Finish"},
                                  {IDCANCEL, "Cancel"}}
              : std::vector<Spec>{{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {ID_APPLY_NOW, "&Apply"}};
  std::vector<Spec> all = specs;
  // Relies on Apply being the last entry of the tabbed form's list; Help is therefore appended
  // after this.
  if (noApply_ && !wizard_) all.pop_back();
  if (helpButton_) all.push_back({IDHELP, "Help"});
  for (const Spec& s : all) {
    pm::platform::DialogControl c;
    c.id = static_cast<DWORD>(s.id);
    c.window_class = "Button";
    c.text = s.text;
    // OK, or Next in a wizard, is the default button.
    c.style = WS_TABSTOP | (s.id == IDOK || s.id == ID_WIZNEXT ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    auto button = MakeControlFor(c, dialog);
    row->addWidget(button->GetWidget());
    buttons_.push_back(std::move(button));
  }
  // Apply stays disabled until a page calls SetModified(TRUE).
  if (CButton* apply = wizard_ ? nullptr : Button(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
  // The bar does not move its own selection: SetActivePage does it after the old page has agreed,
  // so a refused change leaves the old tab marked.
  bar->chosen = [this](int index) {
    if (index != active_) SetActivePage(index);
  };
  // Each build starts with Back and Next and without Finish. Flags set before it are dropped, so
  // pages set theirs from their initialisation or activation on.
  wizardButtons_ = PSWIZB_BACK | PSWIZB_NEXT;
  finishWithNext_ = false;
  // The page area fits the largest page, as the pages made later need it
  // once the sheet's layout is frozen.
  {
    // Width and height are taken separately: pages of 200 x 300 and 250 x 100 give an area of 250
    // x 300.
    int w = 0, h = 0;
    for (const CPropertyPage* page : pages_) {
      const SIZE size = page ? page->TemplateClientSize() : SIZE{0, 0};
      w = std::max(w, static_cast<int>(size.cx));
      h = std::max(h, static_cast<int>(size.cy));
    }
    stack_->setMinimumSize(w, h);
  }
  // A start index past the last page falls back to the first page.
  const int first = selectPage_ < pages_.size() ? static_cast<int>(selectPage_) : 0;
  // The buttons first, so that the first page's activation sets them last.
  UpdateButtons();
  // No page is active yet, so none can refuse; this fails when the first page's window cannot be
  // made.
  if (!SetActivePage(first)) {
    DestroyWindow();
    return FALSE;
  }
  // The tabs wrap at the width of the page area, in as many rows as they
  // need now; later rows need GrowTabArea.
  int pageWidth = stack_->sizeHint().width();
  // The page just made may be wider than the area's size hint.
  if (CPropertyPage* page = GetActivePage()) {
    pageWidth = std::max(pageWidth, page->GetWidget()->width());
  }
  bar->wrapWidth = std::max(pageWidth, 120);
  // Two rows of 26 pixels fix the bar at 52. Having a fixed height, it does not follow later
  // changes of the row count.
  bar->setFixedHeight(bar->Rows() * bar->RowHeight());
  // The sheet has the size it opens at when it is initialised: one that
  // centres itself there was placed for the toolkit's default size and
  // grew from that place, onto the screen's bottom edge.
  dialog->adjustSize();
  OnInitDialog();
  return TRUE;
}

BOOL CPropertySheet::OnInitDialog() { return TRUE; }

void CPropertySheet::SetSelectedPage(UINT index) {
  selectPage_ = index;
  // Before the sheet is made the index is just remembered for Build; afterwards the active page
  // can refuse the move.
  if (m_hWnd != nullptr) SetActivePage(static_cast<int>(index));
}

void CPropertySheet::ShowFinishWithNext() {
  finishWithNext_ = true;
  if (!wizard_ || m_hWnd == nullptr) return;
  // Only what is shown changes; the pages keep what they enabled.
  if (CButton* next = Button(ID_WIZNEXT)) next->ShowWindow(SW_SHOW);
  if (CButton* done = Button(ID_WIZFINISH)) {
    done->ShowWindow(SW_SHOW);
    done->EnableWindow((wizardButtons_ & PSWIZB_DISABLEDFINISH) == 0);
  }
}

// The pages and buttons move down only while the sheet still has its layout, so call this before
// FreezeLayout. A distance of 0 or less does nothing.
void CPropertySheet::GrowTabArea(int distance) {
  QDialog* dialog = Dialog();
  if (tabs_ == nullptr || dialog == nullptr || distance <= 0) return;
  SheetTabBar* bar = tabs_->Bar();
  const QSize before = dialog->size();
  bar->setFixedHeight(bar->height() + distance);
  if (QLayout* layout = dialog->layout()) layout->activate();
  // The layout was activated first so that the minimum height already includes the taller bar. The
  // old height is the one saved above: 400 with a distance of 26 gives 426, or the minimum height
  // if that is larger.
  dialog->resize(before.width(), std::max(before.height() + distance, dialog->minimumHeight()));
  if (QLayout* layout = dialog->layout()) layout->activate();
}

// All checks come before the switch: a bad index, a page that refuses to be left or a page that
// cannot be made leaves the old page active. Asking for the active page again succeeds without
// validating it.
BOOL CPropertySheet::SetActivePage(int index) {
  CPropertyPage* next = GetPage(index);
  if (next == nullptr || stack_ == nullptr) return FALSE;
  if (index == active_) return TRUE;
  if (CPropertyPage* current = GetActivePage()) {
    if (!current->OnKillActive()) return FALSE;
  }
  // The page is made and put on the stack at its first visit and reused afterwards. A page never
  // visited has no window, which PressButton uses to pass it over.
  if (next->m_hWnd == nullptr) {
    if (!next->CreatePage(stack_)) return FALSE;
    stack_->addWidget(next->GetWidget());
  }
  // Index, stack and tab are updated before OnSetActive, so a page that asks for the active page
  // or sets the wizard buttons there finds itself active.
  active_ = index;
  stack_->setCurrentWidget(next->GetWidget());
  if (tabs_ != nullptr) {
    tabs_->Bar()->current = index;
    tabs_->Bar()->update();
  }
  next->OnSetActive();
  return TRUE;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  wizardButtons_ = flags;
  UpdateButtons();
}

// Finish normally takes the place of Next. Back with PSWIZB_FINISH (5) hides Next and enables
// Finish; Back with PSWIZB_DISABLEDFINISH (9) shows Finish disabled. After ShowFinishWithNext both
// are visible, and Back with Next (3) leaves Finish enabled too, since just the disabling flag
// counts then.
void CPropertySheet::UpdateButtons() {
  if (!wizard_ || m_hWnd == nullptr) return;
  const bool finish = (wizardButtons_ & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
  if (CButton* back = Button(ID_WIZBACK)) back->EnableWindow((wizardButtons_ & PSWIZB_BACK) != 0);
  if (CButton* next = Button(ID_WIZNEXT)) {
    next->ShowWindow(finish && !finishWithNext_ ? SW_HIDE : SW_SHOW);
    next->EnableWindow((wizardButtons_ & PSWIZB_NEXT) != 0);
  }
  if (CButton* done = Button(ID_WIZFINISH)) {
    done->ShowWindow(finish || finishWithNext_ ? SW_SHOW : SW_HIDE);
    done->EnableWindow(finishWithNext_ ? (wizardButtons_ & PSWIZB_DISABLEDFINISH) == 0
                                       : (wizardButtons_ & PSWIZB_FINISH) != 0);
  }
}

void CPropertySheet::SetTitle(LPCSTR title) {
  caption_ = title ? title : "";
  if (QWidget* w = GetWidget()) w->setWindowTitle(ToQString(caption_));
}

INT_PTR CPropertySheet::DoModal() {
  QWidget* parentWidget = parent_ != nullptr ? parent_->GetWidget() : nullptr;
  if (parentWidget == nullptr) parentWidget = pm::platform::ui::DialogParent(nullptr);
  // A sheet that already has a window is not run a second time.
  if (m_hWnd != nullptr) return -1;
  // A page may end the sheet while it is made (from its initialisation).
  m_nModalResult = -1;
  if (!Build(parentWidget)) return -1;
  modal_ = true;
  // If a page ended the sheet during Build, the dialog is not run and the result given to
  // EndDialog is kept.
  if (auto* d = dynamic_cast<SheetDialog*>(GetWidget()); d != nullptr && !ended_) {
    pm::platform::ui::RunDialog(*d);
    // The dialog stopped running without EndDialog, which counts as Cancel.
    if (!ended_) m_nModalResult = IDCANCEL;
  }
  modal_ = false;
  DestroyWindow();
  // The window is gone, so the pointers into it are cleared. AddPage and ForgetPage then touch
  // only the page list, and the next run builds everything anew.
  tabs_ = nullptr;
  tabCtrl_.reset();
  stack_ = nullptr;
  active_ = -1;
  return m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* parent) {
  if (m_hWnd != nullptr) return FALSE;
  parent_ = parent;
  if (!Build(parent != nullptr ? parent->GetWidget() : nullptr)) return FALSE;
  modal_ = false;
  GetWidget()->show();
  return TRUE;
}

void CPropertySheet::EndDialog(int result) {
  // Result and flag are stored before the dialog ends, as DoModal reads both once RunDialog
  // returns.
  m_nModalResult = result;
  ended_ = true;
  if (auto* d = dynamic_cast<SheetDialog*>(GetWidget())) d->End(result);
}

// TRUE means the press was taken, not that it succeeded: a page that refuses to be left or to
// apply still gives TRUE.
BOOL CPropertySheet::PressButton(int button) {
  CPropertyPage* page = GetActivePage();
  if (page == nullptr) return FALSE;
  // isHidden looks at the button itself, so a sheet that has not been shown yet can already be
  // driven.
  const auto usable = [this](int id) {
    CButton* b = Button(id);
    return b != nullptr && b->IsWindowEnabled() && !b->GetWidget()->isHidden();
  };
  const auto move = [this](LRESULT answer, int neighbour) {
    if (answer == -1) return;
    int target = neighbour;
    if (answer != 0) {
      // A template number that no page has leaves -1, which SetActivePage turns down, so the
      // wizard stays where it is. If several pages share the template, the last one is taken.
      target = -1;
      for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->GetTemplateId() == static_cast<UINT>(answer)) target = static_cast<int>(i);
      }
    }
    SetActivePage(target);
  };
  switch (button) {
    case PSBTN_BACK:
      if (!wizard_ || !usable(ID_WIZBACK)) return FALSE;
      move(page->OnWizardBack(), active_ - 1);
      return TRUE;
    case PSBTN_NEXT:
      if (!wizard_ || !usable(ID_WIZNEXT)) return FALSE;
      // On the last page the neighbour lies past the end: with three pages and page 2 active,
      // index 3 has no page and nothing moves.
      move(page->OnWizardNext(), active_ + 1);
      return TRUE;
    case PSBTN_FINISH:
      if (!wizard_ || !usable(ID_WIZFINISH)) return FALSE;
      // Only the active page is validated here; the pages left earlier were asked when they were
      // left. OnWizardFinish is not called if the values are refused.
      if (page->OnKillActive() && page->OnWizardFinish()) EndDialog(ID_WIZFINISH);
      return TRUE;
    case PSBTN_OK:
    case PSBTN_APPLYNOW: {
      if (wizard_) return FALSE;
      if (button == PSBTN_APPLYNOW && !usable(ID_APPLY_NOW)) return FALSE;
      if (!page->OnKillActive()) return TRUE;
      // By index: a page's apply may add pages to the sheet.
      for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Stops at the first page that refuses. Pages before it have applied by then, the sheet
        // stays open and Apply keeps its state.
        if (pages_[i]->m_hWnd != nullptr && !pages_[i]->OnApply()) return TRUE;
      }
      if (CButton* apply = Button(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
      if (button == PSBTN_OK) EndDialog(IDOK);
      return TRUE;
    }
    case PSBTN_CANCEL:
      // Only the active page can stop a cancel, and its values are not validated. After that the
      // made pages are reset before the dialog ends.
      if (!page->OnQueryCancel()) return TRUE;
      for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->m_hWnd != nullptr) pages_[i]->OnReset();
      }
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// The base class gets the command first; what it handles never reaches the button table. The low
// word holds the id of the button.
BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  switch (LOWORD(wParam)) {
    case IDOK:
      return PressButton(PSBTN_OK);
    case IDCANCEL:
      return PressButton(PSBTN_CANCEL);
    case ID_APPLY_NOW:
      return PressButton(PSBTN_APPLYNOW);
    case ID_WIZBACK:
      return PressButton(PSBTN_BACK);
    case ID_WIZNEXT:
      return PressButton(PSBTN_NEXT);
    case ID_WIZFINISH:
      return PressButton(PSBTN_FINISH);
    default:
      return FALSE;
  }
}

void CPropertySheet::OnClose() { PressButton(PSBTN_CANCEL); }

RECT CPropertySheet::GetPageAreaRect() const {
  if (stack_ == nullptr) return RECT{};
  const QRect g = stack_->geometry();
  // Uses width and height because RECT's far edges are exclusive: an area at 10 of width 300 ends
  // at 310.
  return RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CPropertySheet::FreezeLayout() {
  QDialog* dialog = Dialog();
  if (dialog == nullptr || dialog->layout() == nullptr) return;
  // A window not shown yet lays its children out only when asked: place
  // them for the size the layout wants, then keep those places.
  const QSize size = dialog->sizeHint().expandedTo(dialog->minimumSizeHint());
  dialog->resize(size);
  dialog->layout()->setGeometry(QRect(QPoint(0, 0), size));
  std::vector<std::pair<QWidget*, QRect>> places;
  // Direct children are enough: what lies deeper is placed relative to them and moves with them.
  for (QWidget* w : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    places.emplace_back(w, w->geometry());
  // Deleting the layout leaves the widgets alive; their saved places are set again once nothing
  // can rearrange them.
  delete dialog->layout();
  for (auto& place : places) place.first->setGeometry(place.second);
  // The layout's minimum size would otherwise still limit the dialog.
  dialog->setMinimumSize(0, 0);
  dialog->resize(size);
}
