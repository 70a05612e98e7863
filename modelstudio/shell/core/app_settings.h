#pragma once
// The main program's settings and its profile helpers: the presentation and
// printing members, the library globals read and written in the default
// section, the localised frame texts, and the default-section and INI-style
// profile calls the whole program uses. Qt-free: the window application
// object derives from this and hands it its profile.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/wintypes.h"

namespace pm::shell {

// The orientation fields of the diagram and report printer settings; empty
// when the platform gave no printer settings.
struct PrinterOrientations {
  std::optional<short> diagram;
  std::optional<short> report;
};

class CArdel2Settings {
 public:
  CArdel2Settings() = default;
  virtual ~CArdel2Settings() = default;

  // The profile the helpers read and write, and the default section's name
  // (string 10000, "Ardel").
  void SetSettingsProfile(const pm::platform::AppProfile* profile) { profile_ = profile; }
  std::string m_strDefaultSection;

  BOOL WriteDefaultSectProfileInt(LPCSTR key, int value) const;
  BOOL WriteDefaultSectProfileString(LPCSTR key, LPCSTR value) const;
  UINT GetDefaultSectProfileInt(LPCSTR key, int defaultValue) const;
  std::string GetDefaultSectProfileString(LPCSTR key, LPCSTR defaultValue) const;

  // The file "modelstudio.ini" (any case) stands for the default section,
  // any other text is the section itself.
  BOOL WriteIniString(LPCSTR key, LPCSTR value, LPCSTR file) const;
  BOOL WriteIniInt(LPCSTR key, int value, LPCSTR file) const;
  int GetIniString(LPCSTR key, LPCSTR defaultValue, char* buffer, int size, LPCSTR file) const;
  UINT GetIniInt(LPCSTR key, int defaultValue, LPCSTR file) const;

  BOOL GetDisplayUOWProp() const { return m_bDisplayUOWProp; }
  BOOL GetShowUDPMarker() const { return m_bShowUDPMarker; }
  BOOL GetShowJunctionNumbers() const { return m_bShowJunctionNumbers; }
  // The print options, which drawing reads and the print dialog changes.
  BOOL GetPrintColors() const { return m_bPrintColors; }
  void SetPrintColors(BOOL on) { m_bPrintColors = on; }
  BOOL GetPrintPing() const { return m_bPrintPing; }
  void SetPrintPing(BOOL on) { m_bPrintPing = on; }
  BOOL GetPrintParent() const { return m_bPrintParent; }
  void SetPrintParent(BOOL on) { m_bPrintParent = on; }
  BOOL GetDlgObjectRpt() const { return m_bDlgObjectRpt; }
  void SetDlgObjectRpt(BOOL on) { m_bDlgObjectRpt = on; }
  BOOL GetPrintSheet() const { return m_bPrintSheet; }
  void SetPrintSheet(BOOL on) { m_bPrintSheet = on; }
  BOOL GetPrintUDPMarker() const { return m_bPrintUDPMarker; }
  void SetPrintUDPMarker(BOOL on) { m_bPrintUDPMarker = on; }

  // Start-up reading of the settings (NGInit2 runs inside, as its third step).
  void LoadSettings();
  // The 33 values SaveSettings writes, in its order.
  std::vector<std::pair<std::string, int>> SettingsToSave() const;
  void SaveSettings() const;
  void SaveAndFreeAtExit();

  BOOL m_bShowStartup = 1;
  BOOL m_bExplorer = 1;
  BOOL m_bStatusBar = 1;
  BOOL m_bPrintColors = 0;
  BOOL m_bPrintParent = 0;
  BOOL m_bPrintPing = 1;
  BOOL m_bDlgObjectRpt = 0;
  BOOL m_bPrintSheet = 0;
  BOOL m_bUseModelColors = 1;
  BOOL m_bDisplayUOWProp = 0;
  BOOL m_bShowUDPMarker = 1;
  BOOL m_bPrintUDPMarker = 1;
  BOOL m_bShowJunctionNumbers = 1;
  BYTE m_nArrowWidth = 1;

  HBITMAP m_ahThreeItemBitmaps[3] = {};
  HBITMAP m_ahActBitmaps[7] = {};
  HBITMAP m_bmpRepositoryMapIcon = nullptr;
  HBITMAP m_bmpRepositoryMapFolderIcon = nullptr;

  // The printer orientations that LoadSettings applied.
  PrinterOrientations m_printers;

 protected:
  // What the shut-down frees before NGUnInit1 that lives in the window part
  // (the Softel controls, the status texts): nothing here.
  virtual void FreeWindowResources() {}

 private:
  std::string Section(LPCSTR file) const;
  const pm::platform::AppProfile* profile_ = nullptr;
};

// The platform's default printer settings (orientation field of each).
using DefaultPrinterQuery = PrinterOrientations (*)();
DefaultPrinterQuery SetDefaultPrinterQuery(DefaultPrinterQuery query);
// The orientation fields of the printer settings the query made: LoadSettings
// gives them the orientations it read, SaveSettings writes what they hold
// then (the print set-up may have changed them). The diagram and the report
// printers each install one over the one installed before, whose half they
// keep.
class PrinterOrientationHost {
 public:
  virtual ~PrinterOrientationHost() = default;
  virtual void apply(const PrinterOrientations& orientations) = 0;
  // Empty: nothing to tell, what LoadSettings applied is written.
  virtual std::optional<PrinterOrientations> current() = 0;
};
// No printer settings: nothing is set, and what LoadSettings applied is written.
class NoPrinterOrientations : public PrinterOrientationHost {
 public:
  void apply(const PrinterOrientations&) override {}
  std::optional<PrinterOrientations> current() override { return std::nullopt; }
};
// One printer's half of the orientations over the host installed before it
// (chain), which keeps the other half; while that one has nothing to tell,
// what LoadSettings applied stands for it.
class ChainedPrinterOrientations : public PrinterOrientationHost {
 public:
  void apply(const PrinterOrientations& orientations) final;
  std::optional<PrinterOrientations> current() final;
  // The printer installed again over itself keeps the host it had.
  void chain(PrinterOrientationHost& next) {
    if (&next != this) next_ = &next;
  }

 protected:
  // The own printer takes its field of what LoadSettings read, and puts the
  // field it holds now into `orientations`.
  virtual void applyOwn(const PrinterOrientations& orientations) = 0;
  virtual void currentOwn(PrinterOrientations& orientations) = 0;

 private:
  NoPrinterOrientations none_;
  PrinterOrientationHost* next_ = &none_;
  PrinterOrientations applied_;
};
// The caller keeps the host; null puts NoPrinterOrientations back. Answers
// the host it replaces.
PrinterOrientationHost& SetPrinterOrientationHost(PrinterOrientationHost* host);
PrinterOrientationHost& CurrentPrinterOrientationHost();
// The DDE output texts of the reports: loaded at start-up and freed at exit.
using ReportTextsHook = void (*)();
void SetReportDdeTextHooks(ReportTextsHook load, ReportTextsHook free);

// The hooks get_default_sect_profile_string / write_default_sect_profile_string
// and get_app_arrow_width answer through this object (null: library defaults),
// and drawing reads and changes its display and print options there (null:
// drawing has no settings).
void SetHookSettings(const CArdel2Settings* settings);
const CArdel2Settings* HookSettings();
std::string HookGetDefaultSectProfileString(const char* name, const char* defaultValue);
int HookWriteDefaultSectProfileString(const char* name, const char* value);
unsigned char HookGetAppArrowWidth();

// Puts the call tables and the hook object back (tests).
void ResetSettingsState();

}  // namespace pm::shell
