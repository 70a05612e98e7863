#pragma once
// The splash window of the start-up and the "About Ardel" box.
#include <memory>
#include <string>

#include "platform/core/services.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_frame.h"

class CSplashWnd {
 public:
  static void AllowSplash(bool allow);
  // Makes the one splash window (bitmap 23086, timer 1 of 30000 ms) when
  // allowed and none exists; without the bitmap no splash exists.
  static void ShowSplash(CWnd* parent);
  // Takes a key or mouse press while a splash shows: hides it, TRUE.
  static BOOL FilterAppMessage(const MSG* msg);
  static void HideSplash();
  // The splash shows now.
  static bool Showing();
  // Set when the splash's timer fired (the splash then hid itself).
  static bool TimerFired();
  // The splash's window, for tests; null when none.
  static CSplashWindow* Window();
  // Drops the splash and the switches (tests).
  static void Reset();
};

// The version block of the about box: message 16658 with version, build and
// repository level, then the notice lines.
std::string AboutText();

class CSplashAbout : public CDialog {
 public:
  CSplashAbout();
  BOOL OnInitDialog() override;
  void OnOK() override { EndDialog(IDOK); }
  void OnCancel() override { EndDialog(IDOK); }
  // The web link's rectangle in the picture (client coordinates).
  static bool InLink(int x, int y);
};
