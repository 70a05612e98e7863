/*
 * Turns a help call into the path of an HTML page and hands that path to an opener. Show asks
 * PageFor for the page, which cleans the file name with HelpBase and returns a path only when that
 * file exists. The call list takes each record last, with its answer set, so failed calls are kept
 * too, while the opened list grows only when the opener reports success.
 */
#include "platform/qt/qt_help.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace pm::platform::ui {

namespace {

// The base name of "PATH\NAME.HLP>window": only letters, digits, '_' and
// '-' are kept, so the name can never leave the help folder.
std::string HelpBase(const std::string& file) {
  // The window part goes first, so a slash or dot behind '>' is not taken for the path's.
  // "C:\APP\MAIN.HLP>wnd" becomes "C:\APP\MAIN.HLP", then "MAIN.HLP", then "MAIN".
  std::string name = file.substr(0, file.find('>'));
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  // May end up empty, as ".." does; PageFor then looks in the root folder only.
  std::string safe;
  for (char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
        c == '-') {
      safe += c;
    }
  }
  return safe;
}

bool IsFile(const std::filesystem::path& p) {
  // With an error code, a path that cannot be queried counts as no file instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

QtHelp::QtHelp(std::string folder, Opener opener)
    : folder_(std::move(folder)), opener_(std::move(opener)) {
  // Calling an empty std::function would throw, so Show relies on one being set here.
  if (!opener_) {
    opener_ = [](const std::string& path) {
      return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
  }
}

std::string QtHelp::PageFor(const HelpCall& call) const {
  if (folder_.empty()) return std::string();
  std::string page;
  if (call.command == HELP_CONTEXT) {
    page = std::to_string(static_cast<unsigned long long>(call.data)) + ".html";
  } else if (call.command == HELP_CONTENTS || call.command == HELP_FINDER ||
             call.command == 0x0105) {  // HELP_PARTIALKEY: the index, where the user searches
    page = "index.html";
  } else {
    return std::string();
  }
  const std::filesystem::path root(folder_);
  const std::string base = HelpBase(call.file);
  if (!base.empty() && IsFile(root / base / page)) return (root / base / page).string();
  if (IsFile(root / page)) return (root / page).string();
  return std::string();
}

BOOL QtHelp::Show(const HelpCall& call) {
  HelpRecord record;
  static_cast<HelpCall&>(record) = call;
  if (call.command == HELP_QUIT) {
    record.answer = TRUE;  // pages are shown by the browser; nothing to close
  } else {
    std::string page = PageFor(call);
    if (!page.empty() && opener_(page)) {
      opened_.push_back(page);
      record.answer = TRUE;
    } else {
      AfxMessageBox(kNoHelpText, MB_OK | MB_ICONINFORMATION);
      record.answer = FALSE;
    }
  }
  calls_.push_back(record);
  return record.answer;
}

}  // namespace pm::platform::ui
