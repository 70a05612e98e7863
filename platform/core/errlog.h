#pragma once
// The error log of data errors met while stored models are loaded.
//
// INIT_ERROR_LOG (name) starts a log: a text file of its own for that name,
// emptied and headed with the name and the time. LOG_ERROR (number,
// category, format, ...) appends one line to the current log (starting the
// log "Error Log" when none is started): time, number, category and the
// formatted text. Texts are 1252 bytes and are written as UTF-8; line breaks
// inside a text become blanks, so each entry is one line.
//
// Files live in $XDG_CONFIG_HOME/processmodeller/errorlogs (or
// ~/.config/... without it), or in the folder given to SetErrorLogFolder.
// The file name is made from the log name with every character other than
// letters, digits, blank, '.', '-' and '_' turned into '_', plus a hash of
// the whole name, so a name can never reach outside the folder.
//
// Both calls always return and never fail the caller: a log that cannot be
// written is skipped, and the last error and errno are left as they were. A
// format with a conversion that printf cannot take safely (%n, positional or
// unknown conversions, a lone '%') is written as it stands instead of being
// formatted; a formatted text is cut at 64 KiB.
#include <string>

#include "platform_core_export.h"

PLATFORM_CORE_API void INIT_ERROR_LOG(const char* name);
PLATFORM_CORE_API void LOG_ERROR(int number, int category, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

namespace pm::platform {

// Where logs go; an empty folder restores the default.
PLATFORM_CORE_API void SetErrorLogFolder(const std::string& folder);
PLATFORM_CORE_API std::string ErrorLogFolder();

// The file of the current log; empty before a log is started.
PLATFORM_CORE_API std::string ErrorLogPath();

// Forgets the current log and the folder given (for tests).
PLATFORM_CORE_API void ResetErrorLog();

}  // namespace pm::platform
