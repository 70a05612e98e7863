#include "platform/qt/qt_commondlg.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/core/codepage.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_gdi_internal.h"
#include "platform/qt/qt_window_internal.h"

namespace pm::platform::ui {

namespace {

DialogDriver& Driver() {
  static DialogDriver driver;
  return driver;
}

ParentResolver& Resolver() {
  static ParentResolver resolver;
  return resolver;
}

QString Q(const std::string& s) { return ToQString(s.data(), static_cast<int>(s.size())); }

std::string FromQ(const QString& s) {
  return pm::cp1252::FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), s.size()));
}

// The extension a name typed without one takes: the chosen type's own
// ("Doc" saved as IDL files is "Doc.idl", not a model "Doc.XV1"), else, for
// a type of several patterns or a wildcard one, the default extension as a
// type of the dialog spells it ("xv1" for "*.xv1" where the caller gave
// "XV1": names keep their case here, and a second file "Ty.XV1" would stand
// beside "Ty.xv1"). `chosen` is 0-based.
QString DefaultSuffixFor(const std::vector<FileFilter>& filters, int chosen,
                         const std::string& ext) {
  auto plainExtension = [](const std::string& pattern) {
    if (pattern.size() <= 2 || pattern.compare(0, 2, "*.") != 0) return std::string();
    const std::string rest = pattern.substr(2);
    return rest.find_first_of("*?") == std::string::npos ? rest : std::string();
  };
  if (chosen >= 0 && chosen < static_cast<int>(filters.size())) {
    const std::vector<std::string>& patterns = filters[static_cast<std::size_t>(chosen)].patterns;
    if (patterns.size() == 1 && !plainExtension(patterns.front()).empty())
      return Q(plainExtension(patterns.front()));
  }
  for (const FileFilter& filter : filters)
    for (const std::string& pattern : filter.patterns)
      if (pm::cp1252::EqualsNoCase(plainExtension(pattern), ext)) return Q(plainExtension(pattern));
  return Q(ext);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Qt takes a filter's patterns from a trailing "(...)": a description that
// already ends with its patterns is used as it is, others get them added.
QString NameFilter(const FileFilter& f) {
  std::string joined;
  for (const std::string& p : f.patterns) joined += (joined.empty() ? "" : " ") + p;
  std::string d = f.description;
  size_t open = d.rfind('(');
  if (!d.empty() && d.back() == ')' && open != std::string::npos) {
    std::string inside = d.substr(open + 1, d.size() - open - 2);
    for (char& c : inside) {
      if (c == ';') c = ' ';
    }
    if (inside == joined) return Q(d.substr(0, open + 1) + inside + ")");
  }
  return Q(d + " (" + joined + ")");
}

int Ask(const std::string& text, const std::string& caption, UINT type) {
  return MessageBox(nullptr, text.c_str(), caption.c_str(), type);
}

// The existence checks of a chosen file by the dialog's flags; false (the
// user has been told) keeps the dialog open.
bool PathAcceptable(const FileDialogRequest& req, const QFileInfo& info, const std::string& path,
                    const std::string& title) {
  if ((req.flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !info.absoluteDir().exists()) {
    Ask(path + "\nPath does not exist.\nCheck the path and try again.", title,
        MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (req.open && (req.flags & OFN_FILEMUSTEXIST) && !info.exists()) {
    Ask(path + "\nFile not found.\nCheck the file name and try again.", title,
        MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (req.open && (req.flags & OFN_CREATEPROMPT) && !info.exists() &&
      Ask(path + "\nThis file does not exist.\nDo you want to create it?", title,
          MB_YESNO | MB_ICONQUESTION) != IDYES) {
    return false;
  }
  if (!req.open && (req.flags & OFN_OVERWRITEPROMPT) && info.exists() &&
      Ask(path + " already exists.\nDo you want to replace it?", title,
          MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
    return false;
  }
  return true;
}

// Tells each file's kind and icon by its name alone. Qt's own provider reads a
// file's first bytes for them; a read of a database file this process holds
// open ends the process's record locks on it (closing any descriptor of a file
// does), and another program's connection then takes the database for unused
// and removes its write-ahead log, so this program's later writes go nowhere.
class NameOnlyIconProvider : public QFileIconProvider {
 public:
  using QFileIconProvider::icon;
  QIcon icon(const QFileInfo& info) const override {
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override {
    if (info.isRoot()) return QStringLiteral("Drive");
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType kind = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    if (!kind.isDefault()) return kind.comment();
    return info.suffix().isEmpty() ? QStringLiteral("File")
                                   : info.suffix().toUpper() + QStringLiteral(" File");
  }
};

// One provider for every file dialog, kept to the end of the process: the
// dialog's file list asks it from a thread of its own, which may outlive the
// dialog.
QFileIconProvider* FileKinds() {
  static QFileIconProvider* const provider = new NameOnlyIconProvider;
  return provider;
}

class FileDialog : public QFileDialog {
 public:
  FileDialog(const FileDialogRequest& r, QWidget* parent)
      : QFileDialog(parent), req_(r), filters_(ParseFileFilter(r.filter)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setIconProvider(FileKinds());
    setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(r.open && (r.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                           : QFileDialog::AnyFile);
    setWindowTitle(r.title.empty() ? (r.open ? "Open" : "Save As") : Q(r.title));
    QStringList names;
    for (const FileFilter& f : filters_) names << NameFilter(f);
    if (!names.isEmpty()) {
      setNameFilters(names);
      int index = std::clamp(r.filterIndex, 1, static_cast<int>(names.size()));
      selectNameFilter(names[index - 1]);
    }
    QString dir = Q(r.initialDir);
    QFileInfo name(Q(r.fileName));
    if (!r.fileName.empty() && name.isAbsolute()) dir = name.absolutePath();
    if (!dir.isEmpty()) setDirectory(dir);
    if (!r.fileName.empty()) selectFile(name.fileName());
    if (!r.defaultExt.empty()) setDefaultSuffix(Q(r.defaultExt));
    if (r.flags & OFN_SHOWHELP) {
      if (auto* buttons = findChild<QDialogButtonBox*>()) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        connect(help, &QPushButton::clicked, this, [this] {
          if (req_.help) req_.help();
        });
      }
    }
    if (r.childTemplate && (r.flags & OFN_ENABLETEMPLATE) && (r.flags & OFN_EXPLORER)) AddChild();
    KeepTypedPath();
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
      if (!req_.typeChange) return;
      int index = static_cast<int>(nameFilters().indexOf(filter)) + 1;
      // The caller changes the name in the field; a folder typed before it
      // stays (choosing the name in the folder shown would name another
      // file there).
      auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      const QString field = name != nullptr ? name->text() : QString();
      const qsizetype slash = field.lastIndexOf('/');
      QString current = slash >= 0 ? field.mid(slash + 1) : field;
      if (field.isEmpty()) {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) current = QFileInfo(files[0]).fileName();
      }
      std::string changed = FromQ(current);
      req_.typeChange(index, changed);
      if (changed == FromQ(current)) return;
      if (slash < 0 || name == nullptr) {
        selectFile(Q(changed));
        return;
      }
      typed_ = field.left(slash + 1) + Q(changed);
      name->setText(typed_);
    });
  }

  const FileDialogResult& Result() const { return result_; }

  void accept() override {
    // A name with a wildcard ("*", "*.txt") lists the files it matches in
    // place of the type's, and nothing is chosen.
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = name != nullptr ? name->text().trimmed() : QString();
    if (name != nullptr) {
      auto* list = findChild<QFileSystemModel*>();
      if (list != nullptr && (typed.contains('*') || typed.contains('?'))) {
        list->setNameFilters(typed.split(';', Qt::SkipEmptyParts));
        name->clear();
        return;
      }
      // A folder typed, whole or in the one shown, is opened. (In a dialog
      // of several files Qt takes each folder on a typed path for a chosen
      // file.)
      const QFileInfo folder(QDir(directory()).absoluteFilePath(typed));
      if (!typed.isEmpty() && !ManyNamesTyped(typed) && folder.isDir()) {
        setDirectory(folder.absoluteFilePath());
        // What the typing selected in the folder left does not count as a choice.
        for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
          if (view->selectionModel() != nullptr) view->selectionModel()->clear();
        name->clear();
        return;
      }
    }
    // The name field says what is chosen: a click in the list writes the
    // names there, and Qt's own selection may still hold folders the typing
    // passed through.
    QStringList files = typed.isEmpty() ? selectedFiles() : NamedFiles(typed);
    if (files.isEmpty()) return;
    if (files.size() == 1 && QFileInfo(files[0]).isDir()) {
      QFileDialog::accept();  // opens the folder
      return;
    }
    std::vector<std::string> paths;
    for (const QString& f : files) {
      QString file = f;
      QFileInfo info(file);
      if (info.suffix().isEmpty() && !req_.defaultExt.empty() && !file.endsWith('.')) {
        file += "." + DefaultSuffixFor(
                          filters_, static_cast<int>(nameFilters().indexOf(selectedNameFilter())),
                          req_.defaultExt);
        info = QFileInfo(file);
      }
      // A name 1252 cannot hold would name another file (its letters
      // become '?'): refused naming it as written, the dialog stays open.
      std::string path;
      if (!FromQStringHeld(file, &path)) {
        RefuseUnheldName(file.toStdString());
        return;
      }
      if (!PathAcceptable(req_, info, path, FromQ(windowTitle()))) return;
      paths.push_back(path);
    }
    if (req_.fileNameOk && !req_.fileNameOk(paths.front())) return;
    result_.ok = true;
    result_.paths = paths;
    result_.path = paths.front();
    result_.filterIndex = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
    result_.readOnly = false;
    QFileDialog::done(QDialog::Accepted);
  }

 private:
  // The files the name field names, each in the folder shown unless given
  // whole: one name, or, in a dialog of several files, several in quotes as
  // a choice of several is written. A one-file dialog takes the field whole,
  // quotes and all: they may be part of the file's name.
  bool ManyNamesTyped(const QString& typed) const {
    return fileMode() == QFileDialog::ExistingFiles && typed.startsWith('"');
  }

  QStringList NamedFiles(const QString& typed) const {
    QStringList names;
    if (!ManyNamesTyped(typed)) {
      names << typed;
    } else {
      const QStringList parts = typed.split('"');
      for (int i = 1; i < parts.size(); i += 2)
        if (!parts[i].trimmed().isEmpty()) names << parts[i];
    }
    QStringList files;
    const QDir shown = directory();
    for (const QString& name : names) files << shown.absoluteFilePath(name);
    return files;
  }

  // Qt writes the names selected in the list into the name field whenever
  // the field lacks the focus, also when the selection came from the typing
  // itself and the dialog only was not the active window as the typed folder
  // got listed (another window in front, a slow machine): a typed path was
  // cut to its bare name, which names the file of that name in the folder
  // shown; so, too, when the focus was in the type list and the name the
  // type gave named a file. A path the user typed stands unless the user
  // chose in the file list (a click or a key there moves the focus to it).
  void KeepTypedPath() {
    auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name == nullptr) return;
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
    connect(name, &QLineEdit::textChanged, this, [this, name](const QString& now) {
      // A choice in the file list replaces what was typed, also for a later
      // change of type.
      if (qobject_cast<QAbstractItemView*>(focusWidget()) != nullptr) {
        typed_ = now;
        return;
      }
      if (now.isEmpty() || now == typed_ || now.contains('/') || !typed_.contains('/')) return;
      name->setText(typed_);
    });
  }

  // The caller's child dialog in a row of its own under the file controls.
  void AddChild() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("childTemplate"));
    auto* box = new QVBoxLayout(area);
    box->setContentsMargins(0, 0, 0, 0);
    QWidget* child = req_.childTemplate(area);
    if (child == nullptr) {
      delete area;
      return;
    }
    box->addWidget(child, 0, Qt::AlignLeft | Qt::AlignTop);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
      grid->addWidget(area, grid->rowCount(), 0, 1, grid->columnCount());
    } else if (layout() != nullptr) {
      layout()->addWidget(area);
    }
  }

  FileDialogRequest req_;
  QString typed_;  // the name field as the user last typed it
  std::vector<FileFilter> filters_;
  FileDialogResult result_;
};

COLORREF ToColorRef(const QColor& c) {
  return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

}  // namespace

DialogDriver SetDialogDriver(DialogDriver driver) {
  DialogDriver old = std::move(Driver());
  Driver() = std::move(driver);
  return old;
}

ParentResolver SetDialogParentResolver(ParentResolver resolver) {
  ParentResolver old = std::move(Resolver());
  Resolver() = std::move(resolver);
  return old;
}

QWidget* DialogParent(HWND owner) { return owner && Resolver() ? Resolver()(owner) : nullptr; }

int RunDialog(QDialog& dialog) {
  DialogDriver driver = Driver();
  if (driver) {
    QPointer<QDialog> d(&dialog);
    QTimer::singleShot(0, &dialog, [d, driver] {
      if (!d) return;
      driver(*d);
      if (d && d->isVisible()) {
        ReportScriptFailure("the dialog driver left \"" + FromQ(d->windowTitle()) +
                            "\" open; it was cancelled");
        d->reject();
      }
    });
  }
  return dialog.exec();
}

void ResetCommonDialogs() {
  Driver() = nullptr;
  Resolver() = nullptr;
  for (int i = 0; i < QColorDialog::customCount(); ++i) QColorDialog::setCustomColor(i, Qt::white);
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilter> out;
  std::vector<std::string> parts = Split(filter, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    FileFilter f;
    f.description = parts[i];
    for (const std::string& p : Split(parts[i + 1], ';')) {
      std::string t = pm::platform::Trim(p, pm::platform::kBlanks);
      if (!t.empty()) f.patterns.push_back(t);
    }
    if (!f.patterns.empty()) out.push_back(std::move(f));
  }
  return out;
}

bool FileNameFromField(const QString& text, std::string* path) {
  if (FromQStringHeld(text, path)) return true;
  RefuseUnheldName(text.toStdString());
  return false;
}

QString FileNameToField(const std::string& path) { return Q(path); }

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  FileDialog dialog(request, DialogParent(request.owner));
  RunDialog(dialog);
  return dialog.Result();
}

std::string ChooseFolder(HWND owner, const std::string& title, const std::string& start) {
  QFileDialog dialog(DialogParent(owner), Q(title));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setIconProvider(FileKinds());
  dialog.setFileMode(QFileDialog::Directory);
  if (!start.empty()) dialog.setDirectory(Q(start));
  if (RunDialog(dialog) != QDialog::Accepted) return std::string();
  QStringList dirs = dialog.selectedFiles();
  if (dirs.isEmpty()) return std::string();
  // A folder the code page cannot name is refused by name, as no folder.
  std::string folder;
  if (!FromQStringHeld(QDir::toNativeSeparators(dirs[0]), &folder)) {
    RefuseUnheldName(folder);
    return std::string();
  }
  return folder;
}

bool ChooseColorDialog(ColorRequest& request) {
  QColorDialog dialog(DialogParent(request.owner));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  const int n = std::min(16, QColorDialog::customCount());
  for (int i = 0; i < n; ++i) QColorDialog::setCustomColor(i, ToQColor(request.custom[i]));
  if (request.flags & CC_RGBINIT) dialog.setCurrentColor(ToQColor(request.color));
  const bool ok = RunDialog(dialog) == QDialog::Accepted;
  for (int i = 0; i < n; ++i) request.custom[i] = ToColorRef(QColorDialog::customColor(i));
  if (ok) request.color = ToColorRef(dialog.currentColor());
  return ok;
}

bool ChooseFontDialog(FontRequest& request) {
  QFontDialog dialog(DialogParent(request.owner));
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  const LOGFONT in = request.font;
  if (request.flags & CF_INITTOLOGFONTSTRUCT) dialog.setCurrentFont(FontFromLogFont(in));
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const QFont f = dialog.currentFont();
  LOGFONT& out = request.font;
  const double px = f.pixelSize() > 0 ? f.pixelSize() : f.pointSizeF() * 96.0 / 72.0;
  out.lfHeight = -static_cast<LONG>(std::lround(px));
  out.lfWidth = 0;
  out.lfWeight = f.weight();
  out.lfItalic = f.italic() ? 1 : 0;
  out.lfUnderline = f.underline() ? 1 : 0;
  out.lfStrikeOut = f.strikeOut() ? 1 : 0;
  // A face that stands in for the one given keeps the given name.
  std::string face = FromQ(f.family());
  if (in.lfFaceName[0] != 0 && MapFaceName(in.lfFaceName) == f.family()) face = in.lfFaceName;
  std::memset(out.lfFaceName, 0, sizeof out.lfFaceName);
  std::strncpy(out.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  request.pointSize = static_cast<int>(std::lround(px * 72.0 / 96.0 * 10.0));
  return true;
}

std::unique_ptr<QPrinter> MakePrinter(const PrinterSettings& s) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!s.printerName.empty()) printer->setPrinterName(Q(s.printerName));
  printer->setPageSize(QPageSize(QSizeF(s.paperWidthMm, s.paperHeightMm), QPageSize::Millimeter));
  printer->setPageOrientation(s.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setPageMargins(
      QMarginsF(s.marginLeftMm, s.marginTopMm, s.marginRightMm, s.marginBottomMm),
      QPageLayout::Millimeter);
  printer->setCopyCount(std::max(1, s.copies));
  if (s.fromPage > 0 && s.toPage >= s.fromPage) {
    printer->setPrintRange(QPrinter::PageRange);
    printer->setFromTo(s.fromPage, s.toPage);
  }
  return printer;
}

PrinterSettings SettingsOf(const QPrinter& printer) {
  PrinterSettings s;
  s.printerName = FromQ(printer.printerName());
  const QPageLayout layout = printer.pageLayout();
  s.landscape = layout.orientation() == QPageLayout::Landscape;
  const QSizeF size = layout.pageSize().size(QPageSize::Millimeter);
  s.paperWidthMm = static_cast<int>(std::lround(size.width()));
  s.paperHeightMm = static_cast<int>(std::lround(size.height()));
  const QMarginsF m = layout.margins(QPageLayout::Millimeter);
  s.marginLeftMm = static_cast<int>(std::lround(m.left()));
  s.marginTopMm = static_cast<int>(std::lround(m.top()));
  s.marginRightMm = static_cast<int>(std::lround(m.right()));
  s.marginBottomMm = static_cast<int>(std::lround(m.bottom()));
  s.copies = printer.copyCount();
  if (printer.printRange() == QPrinter::PageRange) {
    s.fromPage = printer.fromPage();
    s.toPage = printer.toPage();
  }
  return s;
}

PrinterSettings DefaultPrinterSettings() {
  // The print system is asked once per turn of the event loop (the start
  // asks for the diagram and for the report printer in one go), and once
  // only: without a default printer no QPrinter is made, since making one
  // asks twice more, and each asking of an absent print server is a failed
  // connection. The settings without a printer are those such a printer
  // has: A4, portrait, 10 pt margins, one copy.
  static std::optional<PrinterSettings> asked;
  if (asked) return *asked;
  PrinterSettings settings;
  if (const QPrinterInfo info = QPrinterInfo::defaultPrinter(); info.isNull()) {
    settings.marginLeftMm = settings.marginTopMm = settings.marginRightMm =
        settings.marginBottomMm = 4;
  } else {
    QPrinter printer(info, QPrinter::HighResolution);
    settings = SettingsOf(printer);
  }
  if (QCoreApplication::instance() != nullptr) {
    asked = settings;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { asked.reset(); });
  }
  return settings;
}

namespace {
// Runs a print dialog over a printer made from the settings; on OK the
// settings, the printer and a context over it go back as asked.
bool RunPrinterDialog(QPrintDialog& dialog, std::unique_ptr<QPrinter> p, PrinterSettings& settings,
                      std::unique_ptr<QPrinter>* printer, HDC* dc) {
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  settings = SettingsOf(*p);
  if (printer) {
    // The context draws on the printer, so it is made only when the caller keeps it.
    if (dc) *dc = CreatePrinterDC(p.get());
    *printer = std::move(p);
  } else if (dc) {
    *dc = nullptr;
  }
  return true;
}
}  // namespace

bool PrintDialog(HWND owner, PrinterSettings& settings, std::unique_ptr<QPrinter>* printer, HDC* dc,
                 int minPage, int maxPage) {
  std::unique_ptr<QPrinter> p = MakePrinter(settings);
  QPrintDialog dialog(p.get(), DialogParent(owner));
  dialog.setMinMax(std::max(1, minPage), std::max(std::max(1, minPage), maxPage));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, maxPage > minPage);
  return RunPrinterDialog(dialog, std::move(p), settings, printer, dc);
}

bool PrintSetupDialog(HWND owner, PrinterSettings& settings, std::unique_ptr<QPrinter>* printer,
                      HDC* dc) {
  PrinterSettings all = settings;
  all.fromPage = all.toPage = 0;
  std::unique_ptr<QPrinter> p = MakePrinter(all);
  QPrintDialog dialog(p.get(), DialogParent(owner));
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                    QAbstractPrintDialog::PrintShowPageSize);
  return RunPrinterDialog(dialog, std::move(p), settings, printer, dc);
}

bool PageSetupDialog(HWND owner, PrinterSettings& settings) {
  std::unique_ptr<QPrinter> p = MakePrinter(settings);
  QPageSetupDialog dialog(p.get(), DialogParent(owner));
  if (RunDialog(dialog) != QDialog::Accepted) return false;
  const std::string name = settings.printerName;
  const int copies = settings.copies, from = settings.fromPage, to = settings.toPage;
  settings = SettingsOf(*p);
  settings.printerName = name;
  settings.copies = copies;
  settings.fromPage = from;
  settings.toPage = to;
  return true;
}

}  // namespace pm::platform::ui

// --- CFileDialog ---

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                         LPCSTR filter, CWnd* parent) {
  parent_ = parent;
  m_ofn.open = openFileDialog != FALSE;
  m_ofn.owner = parent ? parent->GetSafeHwnd() : nullptr;
  m_ofn.defaultExt = defaultExt ? defaultExt : "";
  m_ofn.fileName = fileName ? fileName : "";
  m_ofn.filter = filter ? filter : "";
  m_ofn.flags = flags;
}

void CFileDialog::SetTemplate(UINT templateId, HINSTANCE module) {
  templateId_ = templateId;
  templateName_.clear();
  module_ = module;
}

INT_PTR CFileDialog::DoModal() {
  if ((m_ofn.flags & OFN_ENABLETEMPLATE) && !(m_ofn.flags & OFN_EXPLORER) && templateId_ != 0 &&
      m_hWnd == nullptr) {
    // The old style: the template is the whole dialog.
    oldStyle_ = true;
    typed_.clear();
    const INT_PTR answer = CDialog::DoModal();
    oldStyle_ = false;
    if (answer != IDOK) {
      m_path.clear();
      return IDCANCEL;
    }
    return IDOK;
  }
  pm::platform::ui::FileDialogRequest request = m_ofn;
  request.fileNameOk = [this](const std::string& path) {
    m_path = path;
    return OnFileNameOK() == FALSE;
  };
  if (request.flags & OFN_SHOWHELP) {
    request.help = [this] { OnCommand(MAKEWPARAM(ID_HELP, BN_CLICKED), 0); };
  }
  if (templateId_ != 0 && m_hWnd == nullptr) {
    request.childTemplate = [this](QWidget* area) -> QWidget* {
      if (!CreateFromTemplate(area, true)) return nullptr;
      OnInitDialog();
      return GetWidget();
    };
  }
  const pm::platform::ui::FileDialogResult result = pm::platform::ui::RunFileDialog(request);
  // The child went with the file dialog's widgets.
  if (m_hWnd != nullptr) DestroyWindow();
  if (!result.ok) {
    m_path.clear();
    return IDCANCEL;
  }
  m_path = result.path;
  m_ofn.filterIndex = result.filterIndex;
  return IDOK;
}

std::string CFileDialog::GetFileName() const {
  const size_t slash = m_path.find_last_of("/\\");
  return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

std::string CFileDialog::GetFileExt() const {
  const std::string name = GetFileName();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

BOOL CFileDialog::OnFileNameOK() { return FALSE; }

// --- The old-style open dialog ---

using pm::platform::ui::FromQ;
using pm::platform::ui::PathAcceptable;
using pm::platform::ui::Q;
using pm::platform::ui::Split;

namespace {
constexpr int kOldName = 1152, kOldFiles = 1120, kOldFolders = 1121, kOldFolderText = 1088,
              kOldTypes = 1136, kOldDrives = 1137, kOldReadOnly = 1040;
}  // namespace

const pm::platform::ui::MessageMap* CFileDialog::GetMessageMap() const {
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CDialog::GetMessageMap(),
      {OnControlEntry(kOldFiles, LBN_SELCHANGE, &CFileDialog::OnOldFileChosen),
       OnControlEntry(kOldFiles, LBN_DBLCLK, &CFileDialog::OnOldFileOpened),
       OnControlEntry(kOldFolders, LBN_DBLCLK, &CFileDialog::OnOldFolderOpened),
       OnControlEntry(kOldTypes, CBN_SELCHANGE, &CFileDialog::OnOldTypeChosen)}};
  return &map;
}

BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!oldStyle_) return TRUE;
  if (!m_ofn.title.empty()) SetWindowText(m_ofn.title.c_str());
  QFileInfo name(Q(m_ofn.fileName));
  QString folder = Q(m_ofn.initialDir);
  if (!m_ofn.fileName.empty() && name.isAbsolute()) folder = name.absolutePath();
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::currentPath();
  folder_ = FromQ(QDir(folder).absolutePath());
  if (auto* types = dynamic_cast<CComboBox*>(GetDlgItem(kOldTypes))) {
    for (const auto& f : pm::platform::ui::ParseFileFilter(m_ofn.filter))
      types->AddString(f.description.c_str());
    if (types->GetCount() > 0)
      types->SetCurSel(std::clamp(m_ofn.filterIndex, 1, types->GetCount()) - 1);
  }
  if (auto* drives = dynamic_cast<CComboBox*>(GetDlgItem(kOldDrives))) {
    drives->AddString("/");
    drives->SetCurSel(0);
  }
  if (m_ofn.flags & OFN_HIDEREADONLY) {
    if (CWnd* readOnly = GetDlgItem(kOldReadOnly)) readOnly->ShowWindow(SW_HIDE);
  }
  FillOldStyle();
  SetDlgItemText(kOldName,
                 m_ofn.fileName.empty() ? OldPatterns().c_str() : FromQ(name.fileName()).c_str());
  return TRUE;
}

// The typed wildcards, else those of the chosen type, joined by ';'.
std::string CFileDialog::OldPatterns() const {
  std::vector<std::string> patterns = typed_;
  if (patterns.empty()) {
    const auto filters = pm::platform::ui::ParseFileFilter(m_ofn.filter);
    const auto* types = dynamic_cast<const CComboBox*>(GetDlgItem(kOldTypes));
    const int index = types ? types->GetCurSel() : -1;
    if (index >= 0 && index < static_cast<int>(filters.size()))
      patterns = filters[static_cast<size_t>(index)].patterns;
  }
  std::string joined;
  for (const std::string& p : patterns) joined += (joined.empty() ? "" : ";") + p;
  return joined.empty() ? std::string("*") : joined;
}

void CFileDialog::FillOldStyle() {
  SetDlgItemText(kOldFolderText, folder_.c_str());
  const QDir dir(Q(folder_));
  if (auto* files = dynamic_cast<CListBox*>(GetDlgItem(kOldFiles))) {
    files->ResetContent();
    const QStringList patterns = Q(OldPatterns()).split(';', Qt::SkipEmptyParts);
    for (const QString& f : dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase))
      files->AddString(FromQ(f).c_str());
  }
  if (auto* folders = dynamic_cast<CListBox*>(GetDlgItem(kOldFolders))) {
    folders->ResetContent();
    for (const QString& f :
         dir.entryList(QDir::Dirs | QDir::NoDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
      if (f == ".." && dir.isRoot()) continue;
      folders->AddString(FromQ(f).c_str());
    }
  }
}

void CFileDialog::OnOldFileChosen() {
  auto* files = dynamic_cast<CListBox*>(GetDlgItem(kOldFiles));
  std::string name;
  if (files && files->GetCurSel() >= 0 && files->GetText(files->GetCurSel(), name) >= 0)
    SetDlgItemText(kOldName, name.c_str());
}

void CFileDialog::OnOldFileOpened() {
  OnOldFileChosen();
  OnOK();
}

void CFileDialog::OnOldFolderOpened() {
  auto* folders = dynamic_cast<CListBox*>(GetDlgItem(kOldFolders));
  std::string name;
  if (!folders || folders->GetCurSel() < 0 || folders->GetText(folders->GetCurSel(), name) < 0)
    return;
  folder_ = FromQ(QDir(QDir(Q(folder_)).filePath(Q(name))).absolutePath());
  FillOldStyle();
}

void CFileDialog::OnOldTypeChosen() {
  typed_.clear();
  FillOldStyle();
  SetDlgItemText(kOldName, OldPatterns().c_str());
}

void CFileDialog::OnOK() {
  if (!oldStyle_) {
    CDialog::OnOK();
    return;
  }
  const std::string typed = pm::platform::Trim(GetDlgItemText(kOldName), pm::platform::kBlanks);
  if (typed.empty()) return;
  if (typed.find_first_of("*?") != std::string::npos) {
    // Wildcards list the files they match.
    typed_.clear();
    for (const std::string& p : Split(typed, ';'))
      if (!pm::platform::Trim(p, pm::platform::kBlanks).empty())
        typed_.push_back(pm::platform::Trim(p, pm::platform::kBlanks));
    FillOldStyle();
    return;
  }
  QFileInfo info(QDir(Q(folder_)).filePath(Q(typed)));
  if (info.isDir()) {
    folder_ = FromQ(info.absoluteFilePath());
    FillOldStyle();
    SetDlgItemText(kOldName, OldPatterns().c_str());
    return;
  }
  QString file = info.absoluteFilePath();
  if (info.suffix().isEmpty() && !m_ofn.defaultExt.empty() && !file.endsWith('.')) {
    // The old-style dialog appends the default extension whatever the type
    // (spelled as a type of the dialog spells it).
    file += "." + pm::platform::ui::DefaultSuffixFor(
                      pm::platform::ui::ParseFileFilter(m_ofn.filter), -1, m_ofn.defaultExt);
    info = QFileInfo(file);
  }
  const std::string path = FromQ(file);
  if (!PathAcceptable(m_ofn, info, path, GetWindowText())) return;
  m_path = path;
  if (OnFileNameOK()) return;
  if (const auto* types = dynamic_cast<const CComboBox*>(GetDlgItem(kOldTypes)))
    m_ofn.filterIndex = types->GetCurSel() + 1;
  EndDialog(IDOK);
}
