#include "tools/fileupgrade/program/fileupgrade_dialogs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>

#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

namespace {

// The texts of these templates are paragraphs: static texts wrap at words
// inside their rectangles, as do the long texts of radio buttons and check
// boxes (broken into lines that fit beside the indicator).
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
  QString out, line;
  for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
    const QString candidate = line.isEmpty() ? word : line + ' ' + word;
    if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width) {
      out += (out.isEmpty() ? "" : "\n") + line;
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.isEmpty()) out += (out.isEmpty() ? "" : "\n") + line;
  return out;
}

void WrapTexts(CDialog& dialog) {
  for (CControlWnd* control : dialog.Controls()) {
    QWidget* w = control ? control->GetWidget() : nullptr;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      label->setWordWrap(true);
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                            w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
                            4;
      button->setText(WrapToWidth(button->text(), button->fontMetrics(), w->width() - indicator));
    }
  }
}
constexpr size_t kOpenBufferCharacters = 30000;
}  // namespace

CParagraphConversionDlg::CParagraphConversionDlg(CWnd* parent)
    : CDialog(IDD_PARAGRAPH_CONVERSION, parent) {}

BOOL CParagraphConversionDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  WrapTexts(*this);
  return result;
}

BOOL CAboutDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  WrapTexts(*this);
  return result;
}

BOOL CFileUpgradeDlg::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  WrapTexts(*this);
  return result;
}

void CParagraphConversionDlg::SetChoice(int choice) {
  if (choice >= 0 && choice <= 2) m_nChoice = choice;
}

void CParagraphConversionDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Radio(dx, IDC_PARA_DOUBLE, m_nChoice);
  DDX_Check(dx, IDC_PARA_REMEMBER, m_nRemember);
}

CFileUpgradeDlg::CFileUpgradeDlg(std::string argument, CWnd* parent)
    : CFileUpgradeDlg(argument.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{std::move(argument)},
                      parent) {}

CFileUpgradeDlg::CFileUpgradeDlg(std::vector<std::string> arguments, CWnd* parent)
    : CDialog(IDD_FILE_UPGRADE, parent), arguments_(std::move(arguments)) {}

const pm::platform::ui::MessageMap* CFileUpgradeDlg::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {pm::platform::ui::OnCommandEntry(IDOK, &CFileUpgradeDlg::OnContinue),
       pm::platform::ui::OnCommandEntry(IDC_UPGRADE_ABOUT, &CFileUpgradeDlg::OnAbout)}};
  return &map;
}

void CFileUpgradeDlg::OnContinue() {
  if (!pm::fileupgrade::OnContinue(arguments_, pm::fileupgrade::PlatformRunDialogs()))
    failed_ = true;
  EndDialog(IDOK);
}

void CFileUpgradeDlg::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}

namespace pm::fileupgrade {

RunDialogs PlatformRunDialogs() {
  RunDialogs d;
  d.open = [](const std::string& initial_dir, std::vector<std::string>& files, DWORD& error) {
    pm::platform::ui::FileDialogRequest r;
    r.open = true;
    r.defaultExt = "XV1";
    r.initialDir = initial_dir;
    r.flags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    r.filter = LoadMsgStr(pm::uiresources::kStrArdelModelsXv1Xv1);
    r.filterIndex = 1;
    const pm::platform::ui::FileDialogResult result = pm::platform::ui::RunFileDialog(r);
    error = 0;
    if (!result.ok) return IDCANCEL;
    files = result.paths.empty() ? std::vector<std::string>{result.path} : result.paths;
    // The platform's selection buffer holds 30000 characters.
    size_t total = 0;
    for (const std::string& f : files) total += f.size() + 1;
    if (total > kOpenBufferCharacters) {
      files.clear();
      error = 0x3003;
      return IDCANCEL;
    }
    return IDOK;
  };
  d.save = [](const std::string& initial_dir, const std::string& file_name, std::string& chosen,
              DWORD& error) {
    pm::platform::ui::FileDialogRequest r;
    r.open = false;
    r.defaultExt = "XV1";
    r.fileName = file_name;
    r.initialDir = initial_dir;
    r.flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_PATHMUSTEXIST;
    r.filter = LoadMsgStr(pm::uiresources::kStrModelsXv1Xv1IDEF0);
    r.filterIndex = 1;
    const pm::platform::ui::FileDialogResult result = pm::platform::ui::RunFileDialog(r);
    error = 0;
    if (!result.ok) return IDCANCEL;
    chosen = result.path;
    return IDOK;
  };
  return d;
}

int AskParagraphConversion(int preset, int* choice, int* remember) {
  CParagraphConversionDlg dialog;
  dialog.SetChoice(preset);
  const INT_PTR answer = dialog.DoModal();
  *choice = dialog.m_nChoice;
  *remember = dialog.m_nRemember;
  return answer == IDOK ? IDOK : IDCANCEL;
}

}  // namespace pm::fileupgrade
