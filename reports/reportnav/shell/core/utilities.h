#pragma once
// The browser's shared routines: data file names and paths, font
// specifications ("face^size^Bold^Italic^Underline", size in tenths of a
// point), quoting for delimited text, line ends, long dates, repository
// class parameter names and a case-insensitive substring finder.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav {

// Data file extensions of the shell.
inline constexpr const char* kViewsExtension = ".eqo";
inline constexpr const char* kProfilesExtension = ".xvp";
inline constexpr const char* kFolderScriptExtension = ".efs";
inline constexpr const char* kArchiveExtension = ".ebo";
inline constexpr const char* kPrintProfilesTable = "$$$kwbrowse print profiles$$$";

// The base name (or the repository object name, "tevro" when empty, cut to
// seven characters and '~' when longer than eight) and the extension.
void BuildDataFileName(std::string& out, const char* base, const char* extension);
// The data folder, a separator and the file name. When no such file
// exists but the installed defaults folder holds one of that name, it is
// copied there (never overwriting); a failed copy shows the system's text.
void BuildDataFilePath(const char* extension, std::string& path, const char* base = nullptr);
// Where the library's installed default data files lie (by default the
// "share/reportnav" folder beside the library's folder).
void SetDataDefaultsFolder(const std::string& folder);
std::string DataDefaultsFolder();
// Copies each file of the defaults folder that the data folder lacks into
// it (a file already there, perhaps edited, is kept); the files that could
// not be copied.
std::vector<std::string> CopyDefaultDataFiles(const std::string& dataFolder);

// "$$$f^" and the repository object name (asking the session call-back first).
void GetLogFilterTableName(std::string& out);

// Style flags of font specifications.
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr int kFontUnderline = 4;
// 1 with the face, the size in tenths of a point and the style flags; 0
// when there is no '^' or the size is 0.
BOOL ParseFontSpec(const char* spec, std::string& face, int& size, int& flags);
// Replaces *font by the font the text describes for the context (the
// screen when null); 0 and *font untouched for an invalid description.
BOOL CreateFontFromSpec(HFONT* font, const char* spec, HDC dc);

// Flag bits of QuoteCsvValue.
inline constexpr DWORD kCsvBlankControls = 0x001;
inline constexpr DWORD kCsvKeepLineFeeds = 0x002;
inline constexpr DWORD kCsvCrLf = 0x004;
inline constexpr DWORD kCsvQuoteComma = 0x008;
inline constexpr DWORD kCsvQuoteQuote = 0x010;
inline constexpr DWORD kCsvQuoteLineFeed = 0x020;
inline constexpr DWORD kCsvEscapeLineEnds = 0x040;
inline constexpr DWORD kCsvStripQuotes = 0x080;
inline constexpr DWORD kCsvUndoubleQuotes = 0x100;
void QuoteCsvValue(std::string& text, DWORD flags);
// Appends source[start, end) to out and moves start to end.
void AppendTextSegment(std::string& out, const char* source, int& start, int end);
// Every line feed not preceded by a carriage return becomes CR LF.
void ConvertToCrLf(std::string& text);

// The long date and time ("Wednesday, September 23, 1998 00:00:00");
// answers the characters written (cut to size - 1).
int FormatLongDateTime(char* buffer, size_t size, const RtmTime& time);
// The width of the long date and time of 23 September 1998 with the
// context; its length without one.
int LongDateTimeWidth(HDC dc);

// '%', the class name with blanks as '_', and "_Id".
void ParameterNameFromClassId(WORD id, std::string& out);
// The class of such a name (the text between the first character and the
// last '_', '_' read as blanks); 0 when the repository lacks it.
WORD ClassIdFromParameterName(const char* name);

// The heading bar's call-backs of the result views: the current result's
// displayed column takes the width (1, or 0 without a current result); the
// rectangle 0, 0 and the visible extent of the result grid's content (1).
int SetCurrentResultColumnWidth(int displayed, int width);
int GetResultGridExtent(HWND list, RECT* out);

// A case-insensitive substring search with a skip table.
class CTextFinder {
 public:
  explicit CTextFinder(const char* pattern);
  // The index of the first match in text, -1 when none.
  int Find(const char* text);

 private:
  std::string pattern_;
  std::string window_;
  int length_ = 0;
  unsigned char skip_[256] = {};
};

}  // namespace pm::reportnav
