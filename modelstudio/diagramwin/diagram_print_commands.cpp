/*
 * Runs Print Setup and Print for diagrams and puts a recorded picture on the clipboard. Both
 * commands raise g_inadialog and set g_helpid around their dialog, then put the counter back and
 * clear the help id. Setup stores its choices through SetDiagramPrinter, and Print draws on the
 * context that DiagramPrinterContext supplies. The small classes at the end pass host calls on to
 * these functions.
 */
#include "modelstudio/diagramwin/diagram_print_commands.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

#include "modelstudio/diagramwin/core/diagram_metafiles.h"
#include "modelstudio/diagramwin/core/report_callbacks.h"
#include "modelstudio/dictionaries/core/shared_names.h"
#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "modelstudio/drawing/print_dialog.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/codepage.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/ui/report_print.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"

using namespace pm::uiresources;

namespace {

// The diagram printer's printer name and orientation, read from its blocks.
pm::platform::ui::PrinterSettings DiagramPrinterSettings() {
  pm::platform::ui::PrinterSettings s;
  std::string driver, port;
  // Only the printer name is kept here; driver and port are needed just to make the call.
  pm::procdata::ui::ReadPrinterNames(gh_devnames, driver, s.printerName, port);
  if (const auto* dm = static_cast<const PMDEVMODE*>(gh_devmode))
    s.landscape = dm->dmOrientation == 2;
  return s;
}

std::string DiagramPrinterPort() {
  std::string driver, device, port;
  pm::procdata::ui::ReadPrinterNames(gh_devnames, driver, device, port);
  return port;
}

// The picture goes on the clipboard as SVG (its size from the extents in
// hundredths of a millimetre) and as an image for programs without SVG.
int PutPictureOnClipboard(HWND, METAFILEPICT* pict) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The result is 0 on success, 1 when there is no clipboard, picture or SVG context, and 2 when
  // the written file cannot be opened. On failure the metafile is neither deleted nor cleared, so
  // it stays with the caller.
  if (!clipboard || !pict || !pict->hMF) return 1;
  // Converts to pixels at 96 per inch, 2540 hundredths of a millimetre being one inch: an extent
  // of 5080 gives 192. Integer division would turn an extent of 10 into 0, so the size is at least
  // 1.
  const int w = static_cast<int>(std::max<LONG>(1, pict->xExt * 96 / 2540));
  const int h = static_cast<int>(std::max<LONG>(1, pict->yExt * 96 / 2540));
  // The process id in the name keeps two running copies of the program from writing the same file.
  const QString path =
      QDir::tempPath() + QStringLiteral("/pm-clip-%1.svg").arg(QCoreApplication::applicationPid());
  HDC svg = pm::platform::ui::CreateSvgDC(pm::cp1252::FromUtf8(path.toStdString()), w, h);
  if (!svg) return 1;
  SetMapMode(svg, MM_ANISOTROPIC);
  SetViewportExtEx(svg, w, h, nullptr);
  PlayMetaFile(svg, pict->hMF);
  // The context is closed before the file is read back, so that the recording is finished by then.
  DeleteDC(svg);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 2;
  const QByteArray bytes = file.readAll();
  file.close();
  QFile::remove(path);
  auto* data = new QMimeData;  // the clipboard takes it over
  data->setData(QStringLiteral("image/svg+xml"), bytes);
  QSvgRenderer renderer(bytes);
  QImage image(w, h, QImage::Format_ARGB32);
  // A new QImage holds uninitialised pixels, and parts the SVG leaves unpainted show this white.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  // Painting ends before the image is handed over.
  painter.end();
  data->setImageData(image);
  clipboard->setMimeData(data);
  DeleteMetaFile(pict->hMF);  // the clipboard holds its own copy
  // Cleared so that the caller does not use or delete the handle again.
  pict->hMF = nullptr;
  return 0;
}

}  // namespace

void print_setup_command(HWND) {
  pm::platform::ui::PrinterSettings s = DiagramPrinterSettings();
  g_helpid = kHelpPrintSetup;
  ++g_inadialog;
  // Cancelling skips the block and leaves the diagram printer as it was.
  if (pm::platform::ui::PageSetupDialog(_hWndFrame, s)) {
    PMDEVMODE dm{};
    dm.dmOrientation = s.landscape ? 2 : 1;
    dm.dmPaperWidthMm = static_cast<short>(s.paperWidthMm);
    dm.dmPaperHeightMm = static_cast<short>(s.paperHeightMm);
    dm.dmCopies = static_cast<short>(std::max(1, s.copies));
    pm::drawing::SetDiagramPrinter("", s.printerName, DiagramPrinterPort(), &dm);
  }
  // The counter never drops below zero, even if it was reset while the dialog ran.
  g_inadialog = std::max(0, g_inadialog - 1);
  g_helpid = kHelpNone;
}

void print_diagrams_command(HWND window) {
  if (g_prjobmode > 2) g_prjobmode = 1;
  const pm::platform::HelpId kept_help = g_helpid;
  g_helpid = kHelpPrint;
  // The saved value is put back rather than counted down, so changes made inside the dialog cannot
  // leave the counter wrong.
  const int counter = g_inadialog;
  ++g_inadialog;
  int* list = nullptr;
  bool printToFile = false;
  const bool ok = pm::drawing::RunPrintDialog(window, &list, 0, &printToFile);
  g_helpid = kept_help;
  if (ok) {
    // Restored before printing, so the print itself does not count as running inside a dialog.
    g_inadialog = counter;
    // Print to file as the dialog's box says; the PDF printer is a printer.
    const int to_file = printToFile ? 1 : 0;
    HDC dc = pm::drawing::DiagramPrinterContext();
    print_diagrams(window, dc, 0, to_file, list);
    if (dc) DeleteDC(dc);
  }
  // The dialog may hand back a list even when it was not accepted, so it is freed on both paths.
  if (list) farzfree(list);
  g_inadialog = counter;
  g_helpid = kHelpNone;
}

namespace pm::diagramwin {

bool RunDiagramSelectionDialog(int mode, int** list) {
  return pm::drawing::RunPrintDialog(_hWndFrame, list, mode);
}

bool WindowReportDiagrams::runSelectionDialog(int mode, int** list) {
  return RunDiagramSelectionDialog(mode, list);
}
char* WindowReportDiagrams::actDisplayName(sModel* model, int activity) {
  return get_act_display_name(model, activity);
}

int ClipboardMetafiles::putOnClipboard(HWND window, METAFILEPICT* picture) {
  return PutPictureOnClipboard(window, picture);
}

}  // namespace pm::diagramwin
