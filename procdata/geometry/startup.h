#pragma once
// Start-up and shut-down of the process model library, its settings in the
// registry, the settings singleton, the text form of a logical font and the
// per-user application-data folder.
//
// Settings live under HKEY_CURRENT_USER\software\Halvane\NVZQr7\Norvex
// Quorba\Ardel; every access opens (creating when missing) and closes the
// keys it needs.
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

// Binds the resource library, installs the heap as basicutil's allocator,
// makes the message buffer and the default font texts. 0 (after the message
// "Unable to load UIRESOURCES.DLL.") when the resource library is missing.
PROCDATA_API int NGInit1();
// Name tables, screen and colours, international settings, the settings
// values. Always 1.
PROCDATA_API int NGInit2();
PROCDATA_API void NGUnInit1();
PROCDATA_API void NGUnInit2();
// Non-zero when the settings singleton exists (it is made here).
PROCDATA_API int InitAppSettings();
PROCDATA_API void TerminateAppSettings();

// The stored 32-bit value; the default when the keys can't be reached, the
// value is missing or is not four bytes long.
PROCDATA_API int GetDefaultSectProfileInt(const char* name, int default_value);
// The stored text; the default (null: empty) on any failure.
PROCDATA_API std::string GetDefaultSectProfileString(const char* name, const char* default_value);
// 1 on success. A null name deletes the whole section, a null text the value.
PROCDATA_API int WriteDefaultSectProfileString(const char* name, const char* text);
PROCDATA_API int WriteDefaultSectProfileInt(const char* name, int value);
// The same for another section of the application's settings.
PROCDATA_API int GetAppSectProfileInt(const char* section, const char* name, int default_value);
PROCDATA_API int WriteAppSectProfileInt(const char* section, const char* name, int value);
// The whole stored text (default: empty); a null text removes the value.
PROCDATA_API std::string GetAppSectProfileString(const char* section, const char* name,
                                                 const char* default_value);
PROCDATA_API int WriteAppSectProfileString(const char* section, const char* name, const char* text);

// "%d" x 13 and the face name, as a new heap text (farzfree).
PROCDATA_API char* LogfontToStr(const LOGFONT* font);
// Reads the thirteen integers and the face name back: 1 and the record
// filled (face name cut to 31 characters) when all were read, else 0 and the
// record untouched. The face name is the rest of the text, blanks included.
PROCDATA_API int StrToLogfont(const char* text, LOGFONT* font);

// <application data>/Halvane/<subfolder>/7.0 (a host path), each folder made
// when missing.
// 1 and the folder in path; on failure the platform's error text in a
// "System Error" box, path empty and 0.
PROCDATA_API BYTE GetZQAppDataDirPath(std::string& path, const char* subfolder);

// The settings singleton of the library.
class PROCDATA_API CArdelAppSettings {
 public:
  static CArdelAppSettings* GetInstance();
  static void Initialize();
  static void Terminate();

  const char* GetFileOpenPath() const { return m_pszFileOpenPath; }
  void SetFileOpenPath(const char* path);
  BYTE GetArrowWidth() const { return m_nArrowWidth; }
  void SetArrowWidth(BYTE width) { m_nArrowWidth = width; }
  HCURSOR GetWaitCursor() const { return m_hWaitCursor; }
  HCURSOR GetBusyCursor() const { return m_hBusyCursor; }

  virtual ~CArdelAppSettings();
  CArdelAppSettings(const CArdelAppSettings&) = delete;
  CArdelAppSettings& operator=(const CArdelAppSettings&) = delete;

  static CArdelAppSettings* m_pxInstance;

 private:
  CArdelAppSettings();
  static std::unique_ptr<CArdelAppSettings>& Holder();

  HCURSOR m_hWaitCursor = nullptr;
  HCURSOR m_hBusyCursor = nullptr;
  char* m_pszFileOpenPath = nullptr;
  BYTE m_nArrowWidth = 1;
};

namespace pm::procdata {

// Where NGInit1 gets the resource library's handle: GetRC_Handle of
// uiresources; tests put in one that answers null.
using ResourceLibraryBinder = HINSTANCE (*)();
PROCDATA_API ResourceLibraryBinder SetResourceLibraryBinder(ResourceLibraryBinder binder);

// The desktop figures NGInit2 takes the usable screen size and the system
// colours from. The window layer puts in the real ones.
struct DesktopMetrics {
  RECT work_area;
  int vscroll_width;   // width of a vertical scroll bar
  int hscroll_height;  // height of a horizontal scroll bar
  int menu_height;
  int caption_height;
  COLORREF window_color;
  COLORREF window_text_color;
};
using DesktopMetricsSource = DesktopMetrics (*)();
PROCDATA_API DesktopMetricsSource SetDesktopMetricsSource(DesktopMetricsSource source);
PROCDATA_API DesktopMetrics DefaultDesktopMetrics();
// The figures of the installed source.
PROCDATA_API DesktopMetrics CurrentDesktopMetrics();

}  // namespace pm::procdata
