/*
 * Implements a modal text editor with a tool bar, a multi-line edit that also answers window
 * messages, a modeless find and replace dialog, and an error-report variant of the editor. The
 * text lives in m_strText outside the dialog's run and in one of two edit controls during it;
 * m_pEdit points to the one in use. The find dialog holds no text of the editor. It sends a
 * FINDREPLACE record to the editor's window, and HandleFindReplaceMsg does the searching and
 * replacing. Subclasses change behaviour through virtual handlers, and both kinds of save end in
 * SaveText. The modified flag of the Qt document becomes the dirty flag on OK.
 */
#include "procdata/ui/text_editor.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <cstring>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/codepage.h"
#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/spell.h"
#include "procdata/ui/report_print.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// The ids from IDC_SAVE to IDC_SPELL must stay consecutive: loops run over the range, and id -
// IDC_SAVE is the index into m_toolbar, 0 for Save up to 7 for Spell.
constexpr int IDC_LABEL = 38100, IDC_EDIT_WRAP = 38101, IDC_EDIT_NOWRAP = 38102, IDC_SAVE = 38103,
              IDC_PRINT = 38104, IDC_FIND = 38105, IDC_REPLACE = 38106, IDC_CUT = 38107,
              IDC_COPY = 38108, IDC_PASTE = 38109, IDC_SPELL = 38110;

// The editor's strings are in code page 1252 and Qt's are Unicode. Text crossing between them has
// to pass through this pair, or characters above 127 would be garbled.
QString ToQ(const std::string& s) { return QString::fromStdString(pm::cp1252::ToUtf8(s)); }
std::string FromQ(const QString& s) { return pm::cp1252::FromUtf8(s.toStdString()); }

// Gives null for a null window, for one without a widget and for one whose widget is of another
// class, so callers need a single test.
QPlainTextEdit* EditorOf(const CWnd* w) {
  return w ? qobject_cast<QPlainTextEdit*>(w->GetWidget()) : nullptr;
}

}  // namespace

UINT FindReplaceMessage() {
  // Registered on first use and then kept. The number is known only at run time, so it cannot be a
  // case label, and sender and receiver both fetch it here.
  static const UINT message = RegisterWindowMessage("commdlg_FindReplace");
  return message;
}

// --- CXVMultiEdit ---

void CXVMultiEdit::SetText(const std::string& text) {
  CEdit::SetText(text);
  // Text set by the program does not count as an edit. Code that changes the text on the user's
  // behalf has to call SetModify(TRUE) after this, not before.
  if (auto* e = EditorOf(this)) e->document()->setModified(false);
}

// The flag is kept by the Qt document and not by this class. Without a widget the answer is FALSE.
BOOL CXVMultiEdit::GetModify() const {
  auto* e = EditorOf(this);
  return e && e->document()->isModified();
}

void CXVMultiEdit::SetModify(BOOL modified) {
  if (auto* e = EditorOf(this)) e->document()->setModified(modified != FALSE);
}

void CXVMultiEdit::SetFixedPitchFont() {
  if (auto* e = EditorOf(this)) {
    // The generic fixed font may resolve to a proportional face where the
    // font configuration says so; a monospaced family the build installs
    // comes first.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The first family that is both present and fixed pitch wins. If neither qualifies, the
    // system's generic fixed font stays in use.
    for (const char* family : {"DejaVu Sans Mono", "Liberation Mono"}) {
      if (QFontDatabase::hasFamily(family) && QFontDatabase::isFixedPitch(family)) {
        f.setFamilies({QString::fromLatin1(family)});
        break;
      }
    }
    // The hint and the fixed-pitch request steer Qt's choice of a substitute when the family
    // cannot be matched.
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    e->setFont(f);
  }
}

// Lets code that has just the window handle work on the control, such as the spelling check,
// through the usual edit messages. Messages not listed go to the base class.
LRESULT CXVMultiEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* e = EditorOf(this);
  switch (message) {
    case EM_GETSEL: {
      int s = 0, t = 0;
      GetSel(s, t);
      // Either pointer may be null when the caller wants only one end of the selection, or just
      // the return value.
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(t);
      // The return value has 16 bits for each end, so an offset of 70000 comes back as 4464. The
      // pointers deliver the full value.
      return MAKELPARAM(static_cast<WORD>(s), static_cast<WORD>(t));
    }
    case EM_SETSEL:
      SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_SCROLLCARET:
      if (e) e->ensureCursorVisible();
      return TRUE;
    case EM_GETMODIFY:
      return GetModify();
    case EM_SETMODIFY:
      SetModify(static_cast<BOOL>(wParam));
      return 0;
    case EM_SETREADONLY:
      CEdit::SetReadOnly(static_cast<BOOL>(wParam));
      return TRUE;
    case WM_CUT:
      if (e) e->cut();
      return 0;
    case WM_COPY:
      if (e) e->copy();
      return 0;
    case WM_PASTE:
      if (e) e->paste();
      return 0;
    case WM_SETTEXT: {
      // As SetText: the modified flag is cleared (the spelling check sets it
      // again when it changed a word).
      SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return TRUE;
    }
    default:
      return CEdit::WindowProc(message, wParam, lParam);
  }
}

// --- The find and replace dialog ---

// A modeless dialog of the toolkit that reports to its editor through the
// find-replace message, as the platform's does.
class XVTextFieldEditorDlg::FindDialogHolder {
 public:
  // The dialog is a child of the editor's widget and owns the controls made here. The holder keeps
  // just pointers to them, and the lambdas below capture the holder, so it has to outlive the
  // dialog.
  FindDialogHolder(XVTextFieldEditorDlg* editor, bool replace, const std::string& initial) {
    dialog_ = new QDialog(editor->GetWidget());
    // Closing also deletes the dialog. dialog_ is a QPointer, so it turns null by itself when that
    // happens.
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    auto* grid = new QGridLayout(dialog_);
    findWhat_ = new QLineEdit(ToQ(initial), dialog_);
    findWhat_->setObjectName(QStringLiteral("findWhat"));
    // Each label's mnemonic takes the keyboard to its field.
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"), dialog_);
    findLabel->setBuddy(findWhat_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findWhat_, 0, 1);
    int row = 1;
    // The replace field exists only in this form. In the find form replaceWith_ stays null, and
    // Notify tests for that.
    if (replace) {
      replaceWith_ = new QLineEdit(dialog_);
      replaceWith_->setObjectName(QStringLiteral("replaceWith"));
      auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"), dialog_);
      replaceLabel->setBuddy(replaceWith_);
      grid->addWidget(replaceLabel, row, 0);
      grid->addWidget(replaceWith_, row++, 1);
    }
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), dialog_);
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), dialog_);
    grid->addWidget(wholeWord_, row++, 0, 1, 2);
    grid->addWidget(matchCase_, row++, 0, 1, 2);
    // Searching is always forward with wrap-around: no up/down choice.
    auto button = [&](const QString& text, const char* name, DWORD flag) {
      auto* b = new QPushButton(text, dialog_);
      // The object names are how DriveFindDialog finds the buttons, so renaming one here needs the
      // same change in its callers.
      b->setObjectName(QString::fromLatin1(name));
      grid->addWidget(b, row++, 2);
      // With the dialog as context object, the connection ends when the dialog is destroyed. Each
      // button differs just by the flag it sends.
      QObject::connect(b, &QPushButton::clicked, dialog_, [this, flag] { Notify(flag); });
      return b;
    };
    button(QStringLiteral("&Find Next"), "find", FR_FINDNEXT);
    if (replace) {
      button(QStringLiteral("&Replace"), "replace", FR_REPLACE);
      button(QStringLiteral("Replace &All"), "replaceall", FR_REPLACEALL);
    }
    cancel_ = new QPushButton(QStringLiteral("Cancel"), dialog_);
    // Named after the numeric value of IDCANCEL.
    cancel_->setObjectName(QStringLiteral("2"));
    grid->addWidget(cancel_, row++, 2);
    QObject::connect(cancel_, &QPushButton::clicked, dialog_, [this] { dialog_->close(); });
    // Doubles as a switch: once it is null, the holder sends nothing more to the editor.
    editorHwnd_ = editor->m_hWnd;
    // The platform's dialog reports its closing once; here that is when it
    // is closed (or, failing that, destroyed with its owner).
    QObject::connect(dialog_, &QDialog::finished, dialog_, [this](int) { Terminated(); });
    // On an ordinary close both signals arrive, first finished and later destroyed; Terminated
    // sees to it that one message goes out.
    QObject::connect(dialog_, &QObject::destroyed, [this] { Terminated(); });
    dialog_->show();
  }
  ~FindDialogHolder() {
    // Null if the dialog has already been closed and deleted, or was destroyed with its owner.
    if (dialog_) {
      // Must come before the delete, which emits destroyed and would otherwise send a message to
      // an editor that is being taken down.
      editorHwnd_ = nullptr;  // the editor is going: no notification
      delete dialog_.data();
    }
  }
  FindDialogHolder(const FindDialogHolder&) = delete;
  FindDialogHolder& operator=(const FindDialogHolder&) = delete;

  QDialog* Dialog() const { return dialog_; }
  // A closed dialog can exist for a moment until Qt carries out the deferred delete, so a non-null
  // pointer alone does not mean it is open.
  bool IsOpen() const { return dialog_ && dialog_->isVisible(); }
  void SetCancelText(const std::string& text) {
    if (cancel_) cancel_->setText(ToQ(text));
  }

 private:
  // Packs the state of the controls into a record on the stack. That works because SendMessage
  // returns only after the editor has handled it; the editor must not keep the pointer.
  void Notify(DWORD flag) {
    FINDREPLACE fr;
    // Marks the search as downward. The dialog offers no direction, and the editor does the
    // wrapping itself.
    fr.Flags = flag | FR_DOWN | FR_HIDEUPDOWN;
    if (matchCase_->isChecked()) fr.Flags |= FR_MATCHCASE;
    if (wholeWord_->isChecked()) fr.Flags |= FR_WHOLEWORD;
    fr.findWhat = FromQ(findWhat_->text());
    if (replaceWith_) fr.replaceWith = FromQ(replaceWith_->text());
    if (editorHwnd_)
      ::SendMessage(editorHwnd_, FindReplaceMessage(), 0, reinterpret_cast<LPARAM>(&fr));
  }
  void Terminated() {
    FINDREPLACE fr;
    fr.Flags = FR_DIALOGTERM;
    // The handle is taken and cleared before sending, so a second signal, even one arriving while
    // the editor handles this message, finds null and sends nothing.
    const HWND editor = editorHwnd_;
    editorHwnd_ = nullptr;
    if (editor) ::SendMessage(editor, FindReplaceMessage(), 0, reinterpret_cast<LPARAM>(&fr));
  }

  QPointer<QDialog> dialog_;
  QLineEdit* findWhat_ = nullptr;
  QLineEdit* replaceWith_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QPushButton* cancel_ = nullptr;
  HWND editorHwnd_ = nullptr;
};

// --- XVTextFieldEditorDlg ---

XVTextFieldEditorDlg::XVTextFieldEditorDlg(CWnd* parent, const std::string& text,
                                           const std::string& label, const std::string& title,
                                           int noWrap, int readOnly)
    : CXVDBaseDialog(IDD_TEXT_FIELD_EDITOR, parent, nullptr, FALSE),
      m_strText(text),
      m_strTitle(title),
      m_strLabel(label),
      m_bNoWrap(noWrap),
      m_bReadOnly(readOnly) {}

// Defined here and not in the header because destroying m_pFindDialog needs the complete
// FindDialogHolder, which is declared just above.
XVTextFieldEditorDlg::~XVTextFieldEditorDlg() = default;

const pm::platform::ui::MessageMap* XVTextFieldEditorDlg::GetMessageMap() const {
  using namespace pm::platform::ui;
  using D = XVTextFieldEditorDlg;
  // Built once and shared by all instances. It chains to the base class's map, and both edit areas
  // are listed since either can be the one in use. Too little memory and the text limit lead to
  // the same handler.
  static const MessageMap map{
      CXVDBaseDialog::GetMessageMap(),
      {OnCommandEntry(IDC_SAVE, &D::OnSaveButton), OnCommandEntry(IDC_PRINT, &D::OnPrintButton),
       OnCommandEntry(IDC_FIND, &D::OnFindButton), OnCommandEntry(IDC_REPLACE, &D::OnReplaceButton),
       OnCommandEntry(IDC_CUT, &D::OnCutButton), OnCommandEntry(IDC_COPY, &D::OnCopyButton),
       OnCommandEntry(IDC_PASTE, &D::OnPasteButton),
       OnCommandEntry(IDC_SPELL, &D::OnSpellCheckButton),
       OnControlEntry(IDC_EDIT_WRAP, EN_CHANGE, &D::OnEditChange),
       OnControlEntry(IDC_EDIT_NOWRAP, EN_CHANGE, &D::OnEditChange),
       OnControlEntry(IDC_EDIT_WRAP, EN_ERRSPACE, &D::OnEditErrSpace),
       OnControlEntry(IDC_EDIT_NOWRAP, EN_ERRSPACE, &D::OnEditErrSpace),
       OnControlEntry(IDC_EDIT_WRAP, EN_MAXTEXT, &D::OnEditErrSpace),
       OnControlEntry(IDC_EDIT_NOWRAP, EN_MAXTEXT, &D::OnEditErrSpace)}};
  return &map;
}

LRESULT XVTextFieldEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == FindReplaceMessage()) return HandleFindReplaceMsg(wParam, lParam);
  // Focus given to the dialog is passed on to the text. The button handlers rely on this when they
  // call SetFocus() to bring the user back to typing.
  if (message == WM_SETFOCUS) {
    if (m_pEdit) m_pEdit->SetFocus();
    return 0;
  }
  return CXVDBaseDialog::WindowProc(message, wParam, lParam);
}

INT_PTR XVTextFieldEditorDlg::DoModal() {
  // The dialog template is looked up in the library's own module for as long as the dialog runs.
  pm::platform::ScopedResourceHandle templates(pm::procdata::ui::DialogModule());
  const INT_PTR result = CXVDBaseDialog::DoModal();
  // The find dialog must not outlive the run. After this FindDialog() returns null, and the final
  // text is to be read from m_strText.
  m_pFindDialog.reset();
  m_pEdit = nullptr;
  return result;
}

QDialog* XVTextFieldEditorDlg::FindDialog() const {
  return m_pFindDialog ? m_pFindDialog->Dialog() : nullptr;
}

char* XVTextFieldEditorDlg::GetEditFieldText() const {
  // One byte more than the text for the terminator, so 20 characters take 21 bytes. The caller
  // owns the block and releases it with farzfree; null means that the allocation failed.
  auto* copy = static_cast<char*>(farzmalloc(static_cast<DWORD>(m_strText.size() + 1)));
  if (!copy) return nullptr;
  std::memcpy(copy, m_strText.c_str(), m_strText.size() + 1);
  return copy;
}

void XVTextFieldEditorDlg::DoDataExchange(CDataExchange* dx) {
  // m_strText is exchanged with the visible edit alone. This choice has to agree with the one made
  // for m_pEdit in OnInitDialog.
  DDX_Text(dx, m_bNoWrap ? IDC_EDIT_NOWRAP : IDC_EDIT_WRAP, m_strText);
}

BOOL XVTextFieldEditorDlg::OnInitDialog() {
  // The two edit areas become this library's multi-line edits, and the
  // tool-bar buttons get their pictures.
  for (int k = 0; k < 2; ++k) {
    m_edits[k] = std::make_unique<CXVMultiEdit>();
    // Index 0 is the wrapping edit and index 1 the other; the rest of this method depends on that
    // order.
    m_edits[k]->SubclassDlgItem(k == 0 ? IDC_EDIT_WRAP : IDC_EDIT_NOWRAP, this);
  }
  // Each tool-bar button's text names its up, down, focus and disabled
  // pictures ("SAVE": "SAVEU", "SAVED", "SAVEF", "SAVEX") in the resource library.
  {
    // The pictures come from another module than the dialog template, so the resource handle is
    // switched for this block only.
    pm::platform::ScopedResourceHandle pictures(_rcInst);
    for (int id = IDC_SAVE; id <= IDC_SPELL; ++id) {
      const std::string name = GetDlgItemText(id);
      auto& button = m_toolbar[id - IDC_SAVE];
      button = std::make_unique<CBitmapButton>();
      // A button that cannot be attached is passed over, and the remaining ones still get their
      // pictures.
      if (!button->SubclassDlgItem(static_cast<UINT>(id), this)) continue;
      button->LoadBitmaps((name + "U").c_str(), (name + "D").c_str(), (name + "F").c_str(),
                          (name + "X").c_str());
    }
  }
  // Selects the control that the other methods work on. They test it for null because DoModal sets
  // it back when the dialog has ended.
  m_pEdit = m_edits[m_bNoWrap ? 1 : 0].get();
  CXVDBaseDialog::OnInitDialog();
  m_edits[m_bNoWrap ? 1 : 0]->ShowWindow(SW_SHOW);
  m_edits[m_bNoWrap ? 0 : 1]->ShowWindow(SW_HIDE);
  if (m_bReadOnly) {
    m_pEdit->SetReadOnly(TRUE);
    // Find, Copy, Save and Print stay usable, as they leave the text as it is.
    for (int id : {IDC_REPLACE, IDC_SPELL, IDC_CUT, IDC_PASTE})
      if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
  }
  // The reference size for OnSize, which moves controls by the difference from it.
  GetWindowRect(&m_rcInitial);
  if (!m_strTitle.empty()) SetWindowText(m_strTitle.c_str());
  SetDlgItemText(IDC_LABEL, m_strLabel.c_str());
  m_pEdit->SetFocus();
  // FALSE tells the dialog manager that the focus has already been set; TRUE would move it to the
  // first control.
  return FALSE;
}

void XVTextFieldEditorDlg::OnOK() {
  // Read before the base class closes the dialog, while the control can still be asked. Cancel
  // does not come through here, so it leaves the flag alone.
  m_bDirty = m_pEdit && m_pEdit->GetModify() ? 1 : 0;
  CXVDBaseDialog::OnOK();
}

void XVTextFieldEditorDlg::OnSize(UINT type, int cx, int cy) {
  RECT now{};
  GetWindowRect(&now);
  // At 199 pixels or less in either direction nothing is moved, so controls are not pushed over
  // each other. m_rcInitial keeps the last accepted size: going from 500 to 150 and then to 600
  // moves the controls by 100.
  if (now.right - now.left <= 199 || now.bottom - now.top <= 199) return;
  CXVDBaseDialog::OnSize(type, cx, cy);
  // The first accepted size message only clears the flag, with no move of the controls.
  if (m_bFirstSize) {
    m_bFirstSize = 0;
    return;
  }
  // With TRUE the controls follow the bottom edge as well as the right one; the tool bar below
  // passes FALSE.
  for (int id : {IDOK, IDCANCEL, IDHELP}) RightAlignControl(id, now, m_rcInitial, TRUE);
  for (int id = IDC_SAVE; id <= IDC_SPELL; ++id) RightAlignControl(id, now, m_rcInitial, FALSE);
  for (int id : {IDC_EDIT_WRAP, IDC_EDIT_NOWRAP}) {
    StretchWidth(id, now, m_rcInitial);
    StretchHeight(id, now, m_rcInitial);
  }
  // The next message has to measure from this size. Without the update each resize would add the
  // earlier differences again.
  m_rcInitial = now;
}

// Shared by both kinds of save. `setting` names the entry that remembers the folder, and the
// caller has prepared the dialog's title, filter and starting folder.
void XVTextFieldEditorDlg::SaveText(CXVBaseFileDialog& dialog, const char* setting) {
  SetFocus();
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  // CREATE_ALWAYS empties an existing file; the question about overwriting is left to the dialog's
  // flags.
  HANDLE file = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  // One more byte than the length passed on, and zeroed, so the text ends properly even if the
  // message fills all 256.
  char reason[257] = {};
  if (file == INVALID_HANDLE_VALUE || file == nullptr) {
    GetErrorMsgFromOS(GetLastError(), reason, 256);
    pm::platform::WarningBox(LoadMsgStr2(kStrUnableOpenFileOperating, path.c_str(), reason));
    return;
  }
  // Takes the current text into the member too, so after a save GetEditFieldText returns what was
  // written even if the dialog is then cancelled.
  if (m_pEdit) m_strText = m_pEdit->GetText();
  // A failed write is reported, and the method then carries on, as the handle still has to be
  // closed below.
  if (!WriteStringNoByteCountToFile(file, m_strText.c_str())) {
    GetErrorMsgFromOS(GetLastError(), reason, 256);
    pm::platform::WarningBox(LoadMsgStr2(kStrUnableWriteFileOperating, path.c_str(), reason));
  }
  // The folder of the chosen file, without its last separator.
  const size_t nameAt = path.size() - dialog.GetFileName().size();
  // A path that is just a name gives 0, and subtracting 1 from that unsigned value would wrap
  // around.
  if (nameAt > 0) {
    const std::string folder = path.substr(0, nameAt - 1);
    write_default_sect_profile_string(setting, folder.c_str());
  }
  CloseHandle(file);
}

void XVTextFieldEditorDlg::OnSaveButton() {
  CXVBaseFileDialog dialog(FALSE, FALSE, LoadMsgStr(kStrTXT), nullptr,
                           OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           LoadMsgStr(kStrTextFilesTxtTxtAll), this);
  // The editor's own title also serves as the title of the file dialog; if it is empty the dialog
  // keeps its default.
  if (!m_strTitle.empty()) dialog.m_ofn.title = m_strTitle;
  dialog.m_ofn.initialDir = get_default_sect_profile_string("textpath", "");
  SaveText(dialog, "textpath");
}

void XVTextFieldEditorDlg::OnPrintButton() {
  SetFocus();
  // A missing edit control is treated like empty text, which ends in the same message.
  const std::string text = m_pEdit ? m_pEdit->GetText() : std::string();
  if (text.empty()) {
    pm::platform::WarningBox(LoadMsgStr(kStrNothingPrint));
    return;
  }
  if (pr_init() != 0) return;  // no buffer: nothing to print
  PrintWrapString(text.c_str(), 0);
  PrintString(0, nullptr, m_hWnd, 0);
  // Releases what pr_init set up, so it belongs on each path after a successful pr_init.
  pr_free();
}

// Hooks for subclasses, reached from the edit's notifications through OnEditErrSpace and
// OnEditChange. The plain editor ignores both events.
void XVTextFieldEditorDlg::OnErrorInEditCtrl() {}
void XVTextFieldEditorDlg::OnChangeInEditCtrl() {}
void XVTextFieldEditorDlg::OnEditChange() { OnChangeInEditCtrl(); }
void XVTextFieldEditorDlg::OnEditErrSpace() { OnErrorInEditCtrl(); }

void XVTextFieldEditorDlg::OnCutButton() {
  // The message goes through CXVMultiEdit::WindowProc to the Qt widget, which works on the current
  // selection.
  if (m_pEdit) m_pEdit->SendMessage(WM_CUT);
  SetFocus();
}
void XVTextFieldEditorDlg::OnCopyButton() {
  if (m_pEdit) m_pEdit->SendMessage(WM_COPY);
  SetFocus();
}
void XVTextFieldEditorDlg::OnPasteButton() {
  if (m_pEdit) m_pEdit->SendMessage(WM_PASTE);
  SetFocus();
}
void XVTextFieldEditorDlg::OnSpellCheckButton() {
  // The check receives handles, not objects. It reads and replaces the text with window messages,
  // and its result shows in the control's modified flag.
  if (m_pEdit) SpellCheckCEdit(m_hWnd, m_pEdit->m_hWnd);
  SetFocus();
}

void XVTextFieldEditorDlg::OnFindButton() { OpenFindDialog(false); }
void XVTextFieldEditorDlg::OnReplaceButton() { OpenFindDialog(true); }

void XVTextFieldEditorDlg::OpenFindDialog(bool replace) {
  // An open dialog is brought to the front as it is, even if the other kind was asked for.
  if (m_pFindDialog && m_pFindDialog->IsOpen()) {
    m_pFindDialog->Dialog()->activateWindow();
    m_pFindDialog->Dialog()->raise();
    return;
  }
  SetFocus();
  std::string initial;
  if (m_pEdit) {
    int start = 0, end = 0;
    m_pEdit->GetSel(start, end);
    // Selected text becomes the initial search text. GetSel counts CR LF as two characters, as
    // GetText does, so the offsets fit the string directly.
    if (start < end)
      initial =
          m_pEdit->GetText().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
  }
  // Removes a holder left from an earlier search before the new one is built, so two never exist
  // together.
  m_pFindDialog.reset();
  m_pFindDialog = std::make_unique<FindDialogHolder>(this, replace, initial);
  // Both buttons stay off until the dialog reports its end, which keeps a second one from being
  // opened.
  for (int id : {IDC_FIND, IDC_REPLACE})
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
}

LRESULT XVTextFieldEditorDlg::HandleFindReplaceMsg(WPARAM, LPARAM lParam) {
  const auto* fr = reinterpret_cast<const FINDREPLACE*>(lParam);
  if (!fr) return 0;
  // Handled before the focus and edit checks, because it may arrive while the windows are being
  // taken down.
  if (fr->Flags & FR_DIALOGTERM) {
    if (CWnd* b = GetDlgItem(IDC_FIND)) b->EnableWindow(TRUE);
    // A read-only editor had Replace disabled from the start, so closing the find dialog must not
    // enable it.
    if (!m_bReadOnly)
      if (CWnd* b = GetDlgItem(IDC_REPLACE)) b->EnableWindow(TRUE);
    // The holder goes later: this runs while its dialog is being destroyed.
    return 1;
  }
  SetFocus();
  if (!m_pEdit) return 0;
  const std::string& w = fr->findWhat;
  const int matchCase = (fr->Flags & FR_MATCHCASE) ? 1 : 0;
  const int wholeWord = (fr->Flags & FR_WHOLEWORD) ? 1 : 0;
  // The result counts from `from`, not from the start of the text, and is negative on a miss.
  // Callers add the offset back, and `from` must not exceed the length or substr throws.
  auto find = [&](const std::string& t, int from) {
    return FindStringInString(t.substr(static_cast<size_t>(from)), w, matchCase, wholeWord);
  };
  // Has to run after SetText, which clears the modified flag. The dialog's button changes to
  // "Close" because leaving it no longer undoes anything.
  auto markChanged = [&] {
    m_pEdit->SetFocus();
    m_pEdit->SetModify(TRUE);
    if (m_pFindDialog) m_pFindDialog->SetCancelText(LoadMsgStr(kStrClose));
  };
  bool notFound = false;
  if (fr->Flags & FR_FINDNEXT) {
    if (w.empty()) return 0;
    int start = 0, end = 0;
    m_pEdit->GetSel(start, end);
    const std::string t = m_pEdit->GetText();
    if (t.empty()) return 0;
    // Nothing follows a caret at the end of the text, so the search goes straight to the top.
    if (end >= static_cast<int>(t.size())) end = 0;
    // In "alpha beta", CR LF, "gamma beta" with the first "beta" selected, end is 10. The rest
    // yields 8, so the new selection is 18 to 22.
    int p = find(t, end);
    // A second pass is needed only if the first began after offset 0. It covers the text again
    // from the top, and end becomes 0 so that p + end is right in either case.
    if (p < 0 && end > 0) {
      p = find(t, 0);
      end = 0;
    }
    if (p >= 0) {
      m_pEdit->SetSel(p + end, p + end + static_cast<int>(w.size()));
      m_pEdit->SetFocus();
    } else {
      notFound = true;
    }
  } else if (fr->Flags & FR_REPLACEALL) {
    std::string t = m_pEdit->GetText();
    if (w.empty() || t.empty()) return 0;
    // Searching first keeps a miss from calling SetText, which would clear the modified flag of
    // text the user has already changed.
    if (find(t, 0) >= 0) {
      ReplaceAllInstancesOfStringInString(t, fr->replaceWith, w, matchCase, wholeWord);
      m_pEdit->SetText(t);
      markChanged();
    } else {
      notFound = true;
    }
  } else if (fr->Flags & FR_REPLACE) {
    std::string t = m_pEdit->GetText();
    if (w.empty() || t.empty()) return 0;
    int start = 0, end = 0;
    m_pEdit->GetSel(start, end);
    const int len = static_cast<int>(t.size());
    if (end == 0) end = start;
    if (end >= len) start = 0;
    if (start > len) start = 0;
    // Starts at the beginning of the selection, not at its end, so a match that Find Next has just
    // selected is the one replaced.
    int p = find(t, start);
    if (p < 0 && start > 0) {
      p = find(t, 0);
      start = 0;
    }
    if (p >= 0) {
      // In "cat dog cat dog" with the caret at 5, p is 3 and the word at 8 is replaced.
      ReplaceStringInString(t, fr->replaceWith, static_cast<int>(w.size()), start + p);
      m_pEdit->SetText(t);
      // Searches the new text from the top, so the first remaining occurrence is selected, not the
      // next one after the replacement. If none remains, nothing is selected here.
      const int q = FindStringInString(t, w, matchCase, wholeWord);
      if (q >= 0) m_pEdit->SetSel(q, q + static_cast<int>(w.size()));
      markChanged();
    } else {
      notFound = true;
    }
  }
  // Reached by all three commands. An empty search text or an empty editor has returned earlier,
  // without a message.
  if (notFound) pm::platform::WarningBox(LoadMsgStr1(kStrCannotFindString, w.c_str()));
  return 0;
}

// --- CErrorReportDlg ---

CErrorReportDlg::CErrorReportDlg(CWnd* parent, const std::string& text, const std::string& label,
                                 const std::string& title, const std::string& defaultExt,
                                 const std::string& filter, const std::string& saveTitle)
    : XVTextFieldEditorDlg(parent, text, label, title, 1, 0),
      m_strDefExt(defaultExt),
      m_strFilter(filter),
      m_strSaveTitle(saveTitle) {}

// The base class has to run first: it attaches the controls and sets m_pEdit, which the font
// change needs.
BOOL CErrorReportDlg::OnInitDialog() {
  XVTextFieldEditorDlg::OnInitDialog();
  if (CWnd* ok = GetDlgItem(IDOK)) ok->ShowWindow(SW_HIDE);
  // With OK hidden this button is the way out, and its id stays IDCANCEL, so the result of the
  // dialog does not change.
  SetDlgItemText(IDCANCEL, LoadMsgStr(kStrClose));
  if (m_pEdit) m_pEdit->SetFixedPitchFont();
  return FALSE;
}

void CErrorReportDlg::OnCancel() { EndDialog(IDCANCEL); }

// Called when the control reports that it is out of space or that its limit is reached. The
// message comes first, since the dialog ends right after it.
void CErrorReportDlg::OnErrorInEditCtrl() {
  pm::platform::WarningBox(LoadMsgStr(kStrEditorOutMemory));
  EndDialog(IDCANCEL);
}

void XVTextFieldEditorDlg::SaveReport(const std::string& defaultExt, const std::string& filter,
                                      const std::string& saveTitle) {
  // The starting folder is the one kept from the last report, or the user's documents folder if
  // none is stored. If that cannot be found either, it stays empty.
  std::string folder = get_default_sect_profile_string("reportpath", "");
  if (folder.empty()) {
    char documents[MAX_PATH] = {};
    if (SUCCEEDED(
            SHGetFolderPath(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, documents)))
      folder = documents;
  } else if (folder.size() > 259) {
    // 259 is MAX_PATH less the terminator, so a longer stored value is cut to what a path buffer
    // can hold.
    folder.resize(259);
  }
  CXVFileSaveDialog dialog(
      defaultExt.c_str(), nullptr,
      OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_SHOWHELP, filter.c_str(),
      nullptr, 0, pm::uiresources::StringId{}, this);
  // Filter numbers start at 1, so this preselects the first pair of the filter string.
  dialog.m_ofn.filterIndex = 1;
  dialog.m_ofn.title = saveTitle;
  dialog.m_ofn.initialDir = folder;
  SaveText(dialog, "reportpath");
}

void CErrorReportDlg::OnSaveButton() { SaveReport(m_strDefExt, m_strFilter, m_strSaveTitle); }

namespace pm::procdata::ui {

// Works the open find dialog as a user would: it fills the fields, sets the boxes and clicks. It
// returns false if no dialog is open or the named button is not there, such as "replace" in the
// find form.
bool DriveFindDialog(XVTextFieldEditorDlg& editor, const std::string& findWhat,
                     const std::string& replaceWith, DWORD options, const std::string& button) {
  QDialog* d = editor.FindDialog();
  if (!d) return false;
  auto* what = d->findChild<QLineEdit*>(QStringLiteral("findWhat"));
  auto* with = d->findChild<QLineEdit*>(QStringLiteral("replaceWith"));
  if (what) what->setText(ToQ(findWhat));
  // The find form has no such field, and the text is then ignored.
  if (with) with->setText(ToQ(replaceWith));
  for (auto* box : d->findChildren<QCheckBox*>()) {
    // The boxes have no object names, so they are told apart by their label: "Match &case"
    // contains "case" and the whole-word label does not. Both are set on every call, so a flag
    // left out clears its box.
    if (box->text().contains(QStringLiteral("case")))
      box->setChecked(options & FR_MATCHCASE);
    else
      box->setChecked(options & FR_WHOLEWORD);
  }
  auto* b = d->findChild<QPushButton*>(QString::fromStdString(button == "close" ? "2" : button));
  if (!b) return false;
  // The click is handled before it returns, including the search and any message box, so the
  // caller can look at the editor straight away.
  b->click();
  return true;
}

}  // namespace pm::procdata::ui
