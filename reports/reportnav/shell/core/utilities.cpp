/*
 * Helpers shared by the browser's windows, mostly independent of each other. The data file
 * routines form one chain: a name is built from a base or the repository object name, joined to
 * the data folder, and the file is fetched from the defaults folder if it is lacking. The font
 * routines first parse a text description and then create the font from it. The text routines
 * rewrite strings in place, and the finder prepares its skip table once for repeated searches.
 */
#include "reports/reportnav/shell/core/utilities.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/core/dynlib.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav {
namespace {

// The folder is worked out once, on first use: a library at /opt/pm/lib/libreportnav.so gives
// /opt/pm/share/reportnav. If the library's file is not found the setting stays empty, which turns
// the copying of defaults off until SetDataDefaultsFolder is called.
std::string& DefaultsFolderSetting() {
  // Never destroyed: the library's unloading still builds data file paths.
  static std::string* folder = [] {
    auto* made = new std::string;
    const std::string library = pm::platform::LibraryFile("reportnav");
    if (!library.empty())
      *made = (std::filesystem::path(library).parent_path().parent_path() / "share" / "reportnav")
                  .string();
    return made;
  }();
  return *folder;
}

}  // namespace

// Only a null base falls back to the object name; an empty base gives the bare extension. The cut
// applies to the object name alone: SALESDATA, nine characters, becomes SALESDA~, while eight
// characters stay whole.
void BuildDataFileName(std::string& out, const char* base, const char* extension) {
  if (base != nullptr) {
    out = base;
  } else {
    out = BrowserApp().ObjectName();
    if (out.empty()) out = kNoSessionName;
    if (out.size() > 8) out = out.substr(0, 7) + "~";
  }
  if (extension != nullptr) out += extension;
}

void SetDataDefaultsFolder(const std::string& folder) { DefaultsFolderSetting() = folder; }
std::string DataDefaultsFolder() { return DefaultsFolderSetting(); }

std::vector<std::string> CopyDefaultDataFiles(const std::string& dataFolder) {
  std::vector<std::string> failed;
  const std::string defaults = DataDefaultsFolder();
  if (defaults.empty() || dataFolder.empty()) return failed;
  std::error_code ec;
  // With the error code passed, a defaults folder that cannot be opened gives an empty loop rather
  // than an exception. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(defaults, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    const std::filesystem::path copy = std::filesystem::path(dataFolder) / entry.path().filename();
    if (std::filesystem::exists(copy, ec)) continue;
    // The failure list holds the source paths, not the intended targets.
    if (!std::filesystem::copy_file(entry.path(), copy, ec))
      failed.push_back(entry.path().string());
  }
  return failed;
}

void BuildDataFilePath(const char* extension, std::string& path, const char* base) {
  std::string name;
  BuildDataFileName(name, base, extension);
  std::string folder = BrowserApp().GetDataFolder();
  // The path is complete before any of the early returns below, so the caller gets one even when
  // neither folder has the file.
  path = folder;
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  path += name;
  if (pm::platform::FileExists(path)) return;
  std::string defaults = DataDefaultsFolder();
  if (defaults.empty()) return;
  if (defaults.back() != '/') defaults += '/';
  const std::string source = defaults + name;
  if (!pm::platform::FileExists(source)) return;
  // TRUE makes CopyFile fail rather than overwrite a file that has appeared since the check above.
  if (!CopyFile(source.c_str(), path.c_str(), TRUE)) {
    // The error code is read before the caption is loaded, as further calls could replace it.
    const std::string text = ErrorText(GetLastError());
    MessageBox(nullptr, text.c_str(), LoadBrowserString(kStrCaption).c_str(),
               MB_OK | MB_ICONINFORMATION);
  }
}

void GetLogFilterTableName(std::string& out) {
  RefreshSession();
  out = "$$$f^" + BrowserApp().ObjectName();
}

// Arial^120^Bold gives the face Arial, size 120 and kFontBold. The outputs are written only after
// the size has been accepted, so a refused text leaves them as they were.
BOOL ParseFontSpec(const char* spec, std::string& face, int& size, int& flags) {
  if (spec == nullptr) return FALSE;
  const char* caret = std::strchr(spec, '^');
  if (caret == nullptr) return FALSE;
  const int parsed = std::atoi(caret + 1);
  if (parsed == 0) return FALSE;
  face.assign(spec, static_cast<size_t>(caret - spec));
  size = parsed;
  flags = 0;
  // Style words are compared with the loaded strings exactly, including case; unknown words are
  // ignored.
  const std::string bold = LoadBrowserString(kStrBold);
  const std::string italic = LoadBrowserString(kStrItalic);
  const std::string underline = LoadBrowserString(kStrUnderline);
  const char* word = std::strchr(caret + 1, '^');
  while (word != nullptr) {
    ++word;
    const char* end = std::strchr(word, '^');
    const std::string w =
        end != nullptr ? std::string(word, static_cast<size_t>(end - word)) : std::string(word);
    if (!w.empty()) {
      if (w == bold)
        flags |= kFontBold;
      else if (w == italic)
        flags |= kFontItalic;
      else if (w == underline)
        flags |= kFontUnderline;
    }
    word = end;
  }
  return TRUE;
}

BOOL CreateFontFromSpec(HFONT* font, const char* spec, HDC dc) {
  std::string face;
  int size = 0;
  int flags = 0;
  // Parsing comes before the old font is deleted, so that an invalid description leaves the
  // caller's font usable.
  if (font == nullptr || !ParseFontSpec(spec, face, size, flags)) return FALSE;
  if (*font != nullptr) {
    DeleteObject(*font);
    *font = nullptr;
  }
  int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : 0;
  // Without a context, or when it reports no resolution, 96 dots per inch are assumed.
  if (dpi <= 0) dpi = 96;
  LOGFONT lf{};
  // Tenths of a point to pixels: 720 of them make an inch, and adding 360 rounds to the nearest.
  // Size 80 at 96 dpi gives (7680 + 360) / 720 = 11. The minus sign asks for character height
  // instead of cell height.
  lf.lfHeight = -((size * dpi + 360) / 720);
  lf.lfWeight = (flags & kFontBold) ? FW_BOLD : 400;
  lf.lfItalic = (flags & kFontItalic) ? 1 : 0;
  lf.lfUnderline = (flags & kFontUnderline) ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  // The zeroed structure supplies the terminator when a long face name is cut.
  std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  *font = CreateFontIndirect(&lf);
  return TRUE;
}

void AppendTextSegment(std::string& out, const char* source, int& start, int end) {
  if (source != nullptr && end > start)
    out.append(source + start, static_cast<size_t>(end - start));
  // The start moves even when nothing was appended, so a scanning caller always continues from
  // end.
  start = end;
}

void QuoteCsvValue(std::string& text, DWORD flags) {
  if (flags == 0) return;
  // Decided on the text as it came in: a line feed that is escaped or blanked below still brings
  // the quotes.
  const bool quote = ((flags & kCsvQuoteComma) && text.find(',') != std::string::npos) ||
                     ((flags & kCsvQuoteQuote) && text.find('"') != std::string::npos) ||
                     ((flags & kCsvQuoteLineFeed) && text.find('\n') != std::string::npos);
  std::string out;
  out.reserve(text.size() + 8);
  if (quote) out += '"';
  const size_t n = text.size();
  bool previousQuoteKept = false;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    const bool wasQuote = previousQuoteKept;
    previousQuoteKept = false;
    // For a line feed the first matching flag wins: kCsvCrLf, kCsvKeepLineFeeds,
    // kCsvEscapeLineEnds, then the treatment of control characters.
    if (c == '\n') {
      if (flags & kCsvCrLf) {
        if (i == 0 || text[i - 1] != '\r') out += '\r';
        out += '\n';
        continue;
      }
      if (flags & kCsvKeepLineFeeds) {
        out += '\n';
        continue;
      }
    }
    if (c == '\r' || c == '\n') {
      if (flags & kCsvEscapeLineEnds) {
        out += "\\n";
        continue;
      }
    }
    // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
    // where char is signed.
    if (static_cast<unsigned char>(c) < 32) {
      if (flags & (kCsvBlankControls | kCsvKeepLineFeeds)) {
        // Dropping the carriage return makes a CR LF pair a single blank under kCsvBlankControls
        // alone.
        if (c != '\r') out += ' ';
      } else {
        out += c;
      }
      continue;
    }
    if (c == '"') {
      if ((flags & kCsvStripQuotes) && (i == 0 || i + 1 == n)) continue;
      // With kCsvQuoteQuote, say "hi" becomes "say ""hi""". This test comes before undoubling, so
      // doubling wins when both flags are set.
      if (flags & kCsvQuoteQuote) {
        out += "\"\"";
        continue;
      }
      // Only a quote directly after a kept one is dropped; the flag is then clear again, so four
      // quotes in a row become two.
      if ((flags & kCsvUndoubleQuotes) && wasQuote) continue;
      previousQuoteKept = true;
      out += c;
      continue;
    }
    out += c;
  }
  if (quote) out += '"';
  text = std::move(out);
}

void ConvertToCrLf(std::string& text) {
  if (text.find('\n') == std::string::npos) return;
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size(); ++i) {
    // The check looks at the source text, so existing CR LF pairs stay as they are and a second
    // conversion changes nothing.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  text = std::move(out);
}

int FormatLongDateTime(char* buffer, size_t size, const RtmTime& time) {
  static const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  if (buffer == nullptr || size == 0) return 0;
  buffer[0] = '\0';
  // Infinite times are handled before the fields are checked, as they are written without using
  // weekday or month.
  if (const int infinity = RtmTimeInfinity(time); infinity != 0) {
    // As the server writes them.
    const int n = std::snprintf(buffer, size, "%s", infinity > 0 ? "infinity" : "-infinity");
    return static_cast<size_t>(n) >= size ? static_cast<int>(size - 1) : n;
  }
  // These two fields index the name tables; out of range they give an empty buffer and 0.
  if (time.tm_wday < 0 || time.tm_wday > 6 || time.tm_mon < 0 || time.tm_mon > 11) return 0;
  const int n = std::snprintf(buffer, size, "%s, %s %d, %d %02d:%02d:%02d", kDays[time.tm_wday],
                              kMonths[time.tm_mon], static_cast<int>(time.tm_mday),
                              static_cast<int>(time.tm_year) + 1900, static_cast<int>(time.tm_hour),
                              static_cast<int>(time.tm_min), static_cast<int>(time.tm_sec));
  if (n < 0) return 0;
  // snprintf returns the length it wanted to write, which can exceed what fitted.
  return static_cast<size_t>(n) >= size ? static_cast<int>(size - 1) : n;
}

int LongDateTimeWidth(HDC dc) {
  RtmTime sample;
  // Wednesday and September are the longest names and the day has two digits, so the sample is 38
  // characters, as long as such a text gets with a four-digit year.
  sample.tm_year = 98;
  sample.tm_mon = 8;
  sample.tm_mday = 23;
  sample.tm_wday = 3;
  sample.tm_yday = 265;
  char buffer[128];
  const int n = FormatLongDateTime(buffer, sizeof buffer, sample);
  if (dc == nullptr) return n;
  SIZE extent{};
  // Without a context or a measurement the answer counts characters, not pixels.
  if (!GetTextExtentPoint32(dc, buffer, n, &extent)) return n;
  return extent.cx;
}

void ParameterNameFromClassId(WORD id, std::string& out) {
  std::string name = Repository().decode(Browser().session.session, "Class", id);
  for (char& c : name)
    if (c == ' ') c = '_';
  out = "%" + name + "_Id";
}

// Reverses ParameterNameFromClassId: %Credit_Card_Id loses its first character, whatever it is,
// and the part from the last underscore, and Credit Card is looked up.
WORD ClassIdFromParameterName(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  std::string text(name + 1);
  const size_t last = text.rfind('_');
  if (last != std::string::npos) text.resize(last);
  for (char& c : text)
    if (c == '_') c = ' ';
  return Repository().encode(Browser().session.session, "Class", text.c_str());
}

int SetCurrentResultColumnWidth(int displayed, int width) {
  return FrameHost().setResultColumnWidth(displayed, width);
}

int GetResultGridExtent(HWND, RECT* out) {
  if (out == nullptr) return 1;
  const SIZE extent = FrameHost().resultGridExtent();
  *out = RECT{0, 0, extent.cx, extent.cy};
  return 1;
}

CTextFinder::CTextFinder(const char* pattern) {
  if (pattern == nullptr || *pattern == '\0') return;
  pattern_ = pattern;
  for (char& c : pattern_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  length_ = static_cast<int>(pattern_.size());
  window_.assign(static_cast<size_t>(length_), '\0');
  const int skip = length_ + 1 > 255 ? 255 : length_ + 1;
  // A character not in the pattern lets the window jump past it, by length + 1. Entries are bytes,
  // hence the limit of 255; a shorter jump costs time but misses no match.
  std::memset(skip_, skip, sizeof skip_);
  for (int i = 0; i < length_; ++i) {
    const unsigned char c = static_cast<unsigned char>(pattern_[static_cast<size_t>(i)]);
    // The distance that brings this pattern character under the one just after the window. Later
    // positions overwrite earlier ones, so the rightmost and shortest wins: for tab, T is 3, A is
    // 2 and B is 1.
    const int value = length_ - i > 255 ? 255 : length_ - i;
    skip_[c] = static_cast<unsigned char>(value);
    skip_[static_cast<unsigned char>(std::tolower(c))] = static_cast<unsigned char>(value);
  }
}

// Searching a table for tab compares "a t" first; the next character, a, gives a jump of 2 and the
// match at 2. The window buffer is a member, so one finder must not run two searches at once.
int CTextFinder::Find(const char* text) {
  if (length_ == 0 || text == nullptr) return -1;
  const int n = static_cast<int>(std::strlen(text));
  if (n < length_) return -1;
  int position = 0;
  for (;;) {
    for (int i = 0; i < length_; ++i)
      window_[static_cast<size_t>(i)] =
          static_cast<char>(std::toupper(static_cast<unsigned char>(text[position + i])));
    if (window_ == pattern_) return position;
    if (position >= n - length_) return -1;
    const int next = position + skip_[static_cast<unsigned char>(text[position + length_])];
    // Beyond this position the window would read past the end of the text.
    if (next > n - length_) return -1;
    position = next;
  }
}

}  // namespace pm::reportnav
