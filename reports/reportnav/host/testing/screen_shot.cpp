// reportnav_screen_shot FILE: the X server's whole screen (DISPLAY) into a
// PNG file, for the scripts that drive the started program; a grab from
// outside shows what the server shows, a window that does not paint too.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr && screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")
             ? 0
             : 1;
}
