// reportbrowser: the Data Browser on its own, over the repository layer
// connected to a SQLite repository file or a PostgreSQL data source named
// on the command line: every repository call of the browser is the layer's.
//
//   reportbrowser [--flags N] [--data FOLDER] [--name TEXT]
//                 (--sqlite FILE | --postgres DATASOURCE [--user NAME] [--master SCHEMA])
//
// A PostgreSQL password is asked in a dialog; it is never read from the
// command line, shown or logged. The browser's data files live in
// FOLDER, by default "reportbrowser" under the user's data folder.
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/printing.h"
#include "platform/qt/qt_app.h"
#include "reports/reportnav/host/layer_connection.h"
#include "reports/reportnav/print/pdf_printer.h"
#include "reports/reportnav/reportnav.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/utilities.h"
#ifdef PM_WEB_TEST_HOST
#include "reports/reportnav/shell/core/browser_app.h"
#endif

using namespace pm::reportnav;

namespace {

// The product's hosts pass 0x10.
constexpr DWORD kDefaultFlags = 0x10;

bool g_closing = false;

int Session(KWBRSESSION* record) {
  if (record == nullptr) {
    // The frame closes: the browser's state goes once the frame's own
    // handler has returned.
    if (!g_closing) {
      g_closing = true;
      QTimer::singleShot(0, [] {
        KwBrowseClearDll();
        QApplication::quit();
      });
    }
    return 1;
  }
  record->session = host::LayerSession();
  record->connection = nullptr;
  return record->session != 0 ? 1 : 0;
}

void Message(const char* text) {
  if (text != nullptr && *text != '\0') std::fprintf(stderr, "%s\n", text);
}

// Event 2 hands the folder tree table: the browser frees it.
int Hook(int, LONG_PTR, LONG_PTR, LONG_PTR) { return 0; }

class HostApp : public CWinApp {
 public:
  HostApp() : CWinApp("reportbrowser") {}
  BOOL PreTranslateMessage(MSG* msg) override {
    if (KwBrowseFilterMsg(msg) != 0) return TRUE;
    return CWinApp::PreTranslateMessage(msg);
  }
};

// A data folder that lacks one of the installed default data files (the
// export styles) gets a copy, so a first web page export finds its styles.
void InstallDefaultDataFiles(const std::string& data) {
  for (const std::string& failed : CopyDefaultDataFiles(data))
    std::fprintf(stderr, "reportbrowser: cannot copy %s into %s\n", failed.c_str(), data.c_str());
}

int Usage() {
  std::fprintf(stderr,
               "usage: reportbrowser [--flags N] [--data FOLDER] [--name TEXT]\n"
               "                     (--sqlite FILE | --postgres DATASOURCE [--user NAME]"
               " [--master SCHEMA])\n");
  return 2;
}

// The root's name when the command line gives one.
std::string g_name;

}  // namespace

int main(int argc, char** argv) {
  host::LayerConnection connection;
  DWORD flags = kDefaultFlags;
  std::string data;
  bool named = false;
  bool haveSource = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--sqlite" && more) {
      connection.backend = host::LayerBackend::kSQLite;
      connection.dataSource = argv[++i];
      haveSource = true;
    } else if (arg == "--postgres" && more) {
      connection.backend = host::LayerBackend::kPostgreSQL;
      connection.dataSource = argv[++i];
      haveSource = true;
    } else if (arg == "--user" && more) {
      connection.user = argv[++i];
    } else if (arg == "--flags" && more) {
      flags = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 0));
    } else if (arg == "--data" && more) {
      data = argv[++i];
    } else if (arg == "--name" && more) {
      g_name = argv[++i];
      named = true;
    } else if (arg == "--master" && more) {
      connection.master = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!haveSource) return Usage();

  HostApp app;
  if (!app.InitApplication(argc, argv)) return 1;
  if (connection.backend == host::LayerBackend::kPostgreSQL) {
    bool ok = false;
    const QString password = QInputDialog::getText(
        nullptr, "Repository Login",
        QString("Password of %1 on %2:")
            .arg(QString::fromStdString(connection.user.empty() ? std::string("the default user")
                                                                : connection.user),
                 QString::fromStdString(connection.dataSource)),
        QLineEdit::Password, QString(), &ok);
    if (!ok) return 1;
    connection.password = password.toStdString();
  }
  std::string why;
  const bool connected = host::ConnectLayer(connection, &why);
  if (!connected) {
    std::fprintf(stderr, "reportbrowser: %s\n", why.c_str());
    return 1;
  }
  if (named) host::InstallGivenRepositoryName(g_name);

  if (data.empty()) {
    data =
        (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/reportbrowser")
            .toStdString();
  }
  QDir().mkpath(QString::fromStdString(data));
  InstallDefaultDataFiles(data);
  // Without a system printer the default printer is a PDF file in the data folder.
  if (pm::platform::PrinterDefaults printer;
      !pm::platform::CurrentPrintingService()->GetDefaults(printer)) {
    pm::platform::InstallService(std::shared_ptr<pm::platform::PrintingService>(
        std::make_shared<pm::reportnav::print::PdfPrinter>(data + "/print.pdf")));
  }

  KwBrowseInitDll("");
#ifdef PM_WEB_TEST_HOST
  // The test host keeps web publishing, which the library's hosts never reach.
  KeepWebPublishingForTests(true);
#endif
  if (KwBrowse(nullptr, &Session, &Message, &Hook, 0, flags, data.c_str()) != 1) {
    std::fprintf(stderr, "reportbrowser: the browser did not open\n");
    KwBrowseClearDll();
    host::DisconnectLayer();
    return 1;
  }
  QTimer idle;
  QObject::connect(&idle, &QTimer::timeout, [] { KwBrowseProcessIdle(); });
  idle.start(100);
  const int code = QApplication::exec();
  idle.stop();
  if (!g_closing) KwBrowseClearDll();
  host::DisconnectLayer();
  return code;
}
