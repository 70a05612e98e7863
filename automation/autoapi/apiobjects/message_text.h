#pragma once
// Texts of the module's string table and the bounded printf-style formatting
// of a message with its arguments.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "autoapi_export.h"

namespace Ulmec {

// One argument of a message: a narrow text or a 32-bit number.
struct MessageArg {
  MessageArg(const char* s) : isText(true), text(s ? s : "") {}    // NOLINT: printf-like
  MessageArg(std::string s) : isText(true), text(std::move(s)) {}  // NOLINT
  MessageArg(std::string_view s) : isText(true), text(s) {}        // NOLINT
  MessageArg(long n) : number(n) {}                                // NOLINT
  MessageArg(int n) : number(n) {}                                 // NOLINT
  MessageArg(unsigned long n) : number(static_cast<long>(n)) {}    // NOLINT
  bool isText = false;
  std::string text;
  long number = 0;
};
using MessageArgs = std::vector<MessageArg>;

// Longest formatted message, and longest text read from the string table.
inline constexpr std::size_t kMaxMessageChars = 2047;
inline constexpr std::size_t kMaxStringChars = 512;

// The ids of the module's string table (autoapi.rc) loaded by their number,
// named after their texts.
inline constexpr unsigned kStrVersionFormat = 101;      // "Ulmec Version %d.%d (%s)"
inline constexpr unsigned kStrQuorbaName = 2126;        // "Quorba"
inline constexpr unsigned kStrQuorbaVersionKey = 2128;  // "SOFTWARE\\Halvane\\Norvex Quorba\\4.1"
inline constexpr unsigned kStrVersionValue = 2129;      // "Version"
inline constexpr unsigned kStrQuorbaVersion = 2130;     // "Version 4.1 Build SP3"
inline constexpr unsigned kStrDataType = 2131;          // "Data Type"
inline constexpr unsigned kStrIdef0 = 2132;             // "IDEF0"
inline constexpr unsigned kStrDfd = 2133;               // "DFD"
inline constexpr unsigned kStrIdef3 = 2134;             // "IDEF3"
inline constexpr unsigned kStrId = 2135;                // "ID"
// "The transaction can not be committed: the model would break its own rules. ..."
inline constexpr unsigned kStrModelBreaksRules = 2139;
// String `id` of the module's string table (at most kMaxStringChars); empty
// when missing.
AUTOAPI_API std::string LoadModuleString(unsigned id);

// Formats as printf does for the conversions the messages use (%s, %d, %i,
// %u, %x, %X, %c with optional flags, width, precision and an l or h
// length; %% is a percent sign). Only `format` is read for conversions: the
// arguments are copied as they are. A missing argument is "" or 0; a
// conversion that is none of these (%n among them) is copied literally. The
// result is cut to maxChars.
AUTOAPI_API std::string FormatMessageText(std::string_view format, const MessageArgs& args,
                                          std::size_t maxChars = kMaxMessageChars);

}  // namespace Ulmec
