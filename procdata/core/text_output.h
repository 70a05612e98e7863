#pragma once
// Text services shared by reports, printing and the text exchange writer:
// one-line forms of multi-line texts, appending to heap texts, the print
// text buffer, the exchange file writer and string search and replace.
// New texts come from the zeroing heap; the caller frees them with farzfree.
#include <cstdio>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

// The print text buffer.
PROCDATA_API extern char* gfp_printbase;
PROCDATA_API extern char* ghp_printbase;
PROCDATA_API extern DWORD g_prmax;
PROCDATA_API extern DWORD g_pridx;
PROCDATA_API extern DWORD g_prbody;
PROCDATA_API extern int g_catmaxflg;
// Non-zero: line breaks are a bare LF; zero: CR LF.
PROCDATA_API extern int g_bFileCR;

inline constexpr DWORD kPrintBufferStart = 0x80000;
inline constexpr DWORD kPrintBufferStep = 0x10000;
inline constexpr int kExchangeLineLength = 78;

PROCDATA_API char* CopyStrCRtoPipe(const char* text);
PROCDATA_API char* CopyStrPipeToCR(const char* text);
PROCDATA_API char* CopyStringStripCRs(const char* text);
// At most size - 1 characters into buffer, always terminated; answers the
// position of the terminator (null for a buffer of no size).
PROCDATA_API char* CopyStrToBufStripCRs(const char* text, char* buffer, int size);
PROCDATA_API char* AppendStr(char* string, const char* text);
PROCDATA_API char* AppendCR(char* string);
PROCDATA_API void tvrstrncpy(char* buffer, int size, const char* text);
PROCDATA_API bool tvrstr_is_empty(const char* text);

PROCDATA_API int pr_init();
PROCDATA_API void pr_append(const char* text);
PROCDATA_API void pr_appendCR();
PROCDATA_API DWORD pr_startbody();
PROCDATA_API void pr_reset();
PROCDATA_API void pr_free();
PROCDATA_API void pr_fputs(std::FILE* stream, const char* text);

// The exchange file: lines of at most 78 characters, CR left out.
PROCDATA_API void ltoidl(std::FILE* stream, const char* text);
PROCDATA_API void ltoidliq(std::FILE* stream, const char* text);
PROCDATA_API char* fltoidl(std::FILE* stream, char* text);
PROCDATA_API char* fltoidliq(std::FILE* stream, char* text);

namespace pm::procdata {
// The column count of the exchange writers back to 0 (each export starts a
// new count).
PROCDATA_API void ResetIdlColumn();
}  // namespace pm::procdata

// Position of the first occurrence of pattern, -1 when there is none, when
// the pattern is empty or longer than the text, or (whole_word) when the
// first occurrence is part of a longer word.
PROCDATA_API int FindStringInString(const std::string& text, const std::string& pattern,
                                    int case_sensitive, int whole_word);
PROCDATA_API void ReplaceStringInString(std::string& text, const std::string& replacement,
                                        int length, int start);
PROCDATA_API void ReplaceAllInstancesOfStringInString(std::string& text,
                                                      const std::string& replacement,
                                                      const std::string& pattern,
                                                      int case_sensitive, int whole_word);
