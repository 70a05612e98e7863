#pragma once
// The program's display and print options as drawing reads them: the UDP
// and junction-number marks on screen, and the print options that the
// diagram print dialog shows and changes, with the header and footer bits
// kept in the profile ("prborder"). The program hands its settings over at
// start-up; until then, and in tools without settings, there are none and
// each reader takes its own default.
#include "platform/core/wintypes.h"

namespace pm::drawing {

class DrawingSettings {
 public:
  virtual ~DrawingSettings() = default;
  virtual BOOL GetShowUDPMarker() const = 0;
  virtual BOOL GetShowJunctionNumbers() const = 0;
  virtual BOOL GetPrintColors() const = 0;
  virtual void SetPrintColors(BOOL on) = 0;
  virtual BOOL GetPrintPing() const = 0;
  virtual void SetPrintPing(BOOL on) = 0;
  virtual BOOL GetPrintParent() const = 0;
  virtual void SetPrintParent(BOOL on) = 0;
  virtual BOOL GetDlgObjectRpt() const = 0;
  virtual void SetDlgObjectRpt(BOOL on) = 0;
  virtual BOOL GetPrintSheet() const = 0;
  virtual void SetPrintSheet(BOOL on) = 0;
  virtual BOOL GetPrintUDPMarker() const = 0;
  virtual void SetPrintUDPMarker(BOOL on) = 0;
  // The header (1) and footer (2) bits of printed pages, as the profile
  // holds them (3 when it holds none).
  virtual int GetPrintBorder() const = 0;
  virtual void SetPrintBorder(int bits) = 0;
};

// Settings held in memory, with the program's defaults (tests, tools).
class StoredDrawingSettings : public DrawingSettings {
 public:
  BOOL GetShowUDPMarker() const override { return showUdpMarker; }
  BOOL GetShowJunctionNumbers() const override { return showJunctionNumbers; }
  BOOL GetPrintColors() const override { return printColors; }
  void SetPrintColors(BOOL on) override { printColors = on; }
  BOOL GetPrintPing() const override { return printPing; }
  void SetPrintPing(BOOL on) override { printPing = on; }
  BOOL GetPrintParent() const override { return printParent; }
  void SetPrintParent(BOOL on) override { printParent = on; }
  BOOL GetDlgObjectRpt() const override { return objectReports; }
  void SetDlgObjectRpt(BOOL on) override { objectReports = on; }
  BOOL GetPrintSheet() const override { return printSheet; }
  void SetPrintSheet(BOOL on) override { printSheet = on; }
  BOOL GetPrintUDPMarker() const override { return printUdpMarker; }
  void SetPrintUDPMarker(BOOL on) override { printUdpMarker = on; }
  int GetPrintBorder() const override { return printBorder; }
  void SetPrintBorder(int bits) override { printBorder = bits; }

  BOOL showUdpMarker = 1;
  BOOL showJunctionNumbers = 1;
  BOOL printColors = 0;
  BOOL printPing = 1;
  BOOL printParent = 0;
  BOOL objectReports = 0;
  BOOL printSheet = 0;
  BOOL printUdpMarker = 1;
  int printBorder = 3;
};

// The caller keeps the settings; null: none.
void SetDrawingSettings(DrawingSettings* settings);
DrawingSettings* CurrentDrawingSettings();

}  // namespace pm::drawing
