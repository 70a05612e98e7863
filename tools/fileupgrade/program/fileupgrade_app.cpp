#include "tools/fileupgrade/program/fileupgrade_app.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "platform/core/process.h"
#include "procdata/geometry/startup.h"
#include "tools/fileupgrade/earlyreader/early_reader.h"
#include "tools/fileupgrade/program/fileupgrade_dialogs.h"

namespace {

constexpr UINT ID_APP_ABOUT = 57664;
CFileUpgradeApp* g_theApp = nullptr;

void AppWinHelp(pm::platform::HelpId context, UINT command) {
  if (g_theApp) g_theApp->WinHelp(context, command);
}

pm::procdata::DesktopMetrics QtDesktopMetrics() {
  pm::procdata::DesktopMetrics m = pm::procdata::DefaultDesktopMetrics();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    m.work_area = {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  }
  if (QStyle* style = QApplication::style()) {
    m.vscroll_width = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    m.hscroll_height = m.vscroll_width;
    m.caption_height = style->pixelMetric(QStyle::PM_TitleBarHeight);
  }
  return m;
}

}  // namespace

CFileUpgradeApp::CFileUpgradeApp() : CWinApp("fileupgrade") { g_theApp = this; }

CFileUpgradeApp::~CFileUpgradeApp() {
  pm::fileupgrade::SetParagraphDialog(nullptr);
  pm::fileupgrade::SetHelpCall(nullptr);
  if (g_theApp == this) g_theApp = nullptr;
}

const pm::platform::ui::MessageMap* CFileUpgradeApp::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CWinApp::GetMessageMap(),
      {pm::platform::ui::OnCommandEntry(ID_APP_ABOUT, &CFileUpgradeApp::OnAppAbout)}};
  return &map;
}

void CFileUpgradeApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

BOOL CFileUpgradeApp::InitInstance() {
  {
    char path[MAX_PATH * 4] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    core_.program_path = path;
  }
  pm::procdata::SetDesktopMetricsSource(&QtDesktopMetrics);
  pm::fileupgrade::SetHelpCall(&AppWinHelp);
  if (!core_.Start()) return FALSE;
  m_pszHelpFilePath = core_.HelpFile();
  pm::fileupgrade::SetParagraphDialog(&pm::fileupgrade::AskParagraphConversion);
  // Each argument is a file of its own (a blank in a name does not count as a break);
  // without arguments of their own, the line set for the program is one.
  std::vector<std::string> given = m_args;
  if (given.empty() && !m_lpCmdLine.empty()) given.push_back(m_lpCmdLine);
  std::vector<std::string> files;
  // A name the code page cannot hold is refused by name, as a file of
  // another kind is.
  bool refused = RefuseUnheldArguments() != FALSE;
  for (const std::string& argument : given) {
    const std::string checked = core_.CheckArgument(argument);
    if (checked.empty())
      refused = true;
    else
      files.push_back(checked);
  }
  CFileUpgradeDlg dialog(files);
  dialog.DoModal();
  // A refused argument fails the run as a refused file does.
  failed_ = refused || dialog.Failed();
  return TRUE;
}

int CFileUpgradeApp::ExitInstance() {
  core_.Exit();
  pm::procdata::SetDesktopMetricsSource(nullptr);
  const int status = CWinApp::ExitInstance();
  return failed_ ? 1 : status;
}
