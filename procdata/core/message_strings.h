#pragma once
// Message texts by number from the resource library's string table,
// formatted into four rotating slots of g_buf: a text stays valid until four
// further message calls have been made, and callers never free one.
//
// Templates of two or more arguments begin with an order prefix of one digit
// per argument ("12Page %d - %d"): the k-th digit names the argument passed
// k-th to the format, so translated tables can reorder. The conversions of a
// template are matched to the arguments by this library, never handed to the
// C library's printf, so a template whose conversions do not fit its
// arguments gives odd text but never reads a wrong argument.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata_export.h"
#include "uiresources/string_ids.h"

// The message buffer (8192 bytes) and the resource library module.
PROCDATA_API extern char* g_buf;
PROCDATA_API extern HINSTANCE _rcInst;

inline constexpr int kMsgSlotSize = 1790;
inline constexpr int kMsgTemplateOffset = 7166;
inline constexpr int kMsgTemplateSize = 1022;
inline constexpr int kMsgBufferSize = 8192;

// Advances to the next slot: 0, 1790, 3580, 5370, 0, ...
PROCDATA_API void MsgStrIdx();

PROCDATA_API char* LoadMsgStr(pm::uiresources::StringId id);
PROCDATA_API char* LoadMsgStr1(pm::uiresources::StringId id, const char* s1);
PROCDATA_API char* LoadMsgStr1d(pm::uiresources::StringId id, int d1);
PROCDATA_API char* LoadMsgStrlu(pm::uiresources::StringId id, ULONG lu1);
PROCDATA_API char* LoadMsgStrld(pm::uiresources::StringId id, LONG ld1);
PROCDATA_API char* LoadMsgStr2(pm::uiresources::StringId id, const char* s1, const char* s2);
PROCDATA_API char* LoadMsgStr2d(pm::uiresources::StringId id, int d1, int d2);
PROCDATA_API char* LoadMsgStrsd(pm::uiresources::StringId id, const char* s1, int d2);
PROCDATA_API char* LoadMsgStrslu(pm::uiresources::StringId id, const char* s1, ULONG lu2);
PROCDATA_API char* LoadMsgStrds(pm::uiresources::StringId id, int d1, const char* s2);
PROCDATA_API char* LoadMsgStrldld(pm::uiresources::StringId id, LONG ld1, LONG ld2);
PROCDATA_API char* LoadMsgStrlulu(pm::uiresources::StringId id, ULONG lu1, ULONG lu2);
PROCDATA_API char* LoadMsgStr3(pm::uiresources::StringId id, const char* s1, const char* s2,
                               const char* s3);
PROCDATA_API char* LoadMsgStrlululu(pm::uiresources::StringId id, ULONG lu1, ULONG lu2, ULONG lu3);
PROCDATA_API char* LoadMsgStrsdd(pm::uiresources::StringId id, const char* s1, int d2, int d3);
PROCDATA_API char* LoadMsgStrssd(pm::uiresources::StringId id, const char* s1, const char* s2,
                                 int d3);
PROCDATA_API char* LoadMsgStrsslu(pm::uiresources::StringId id, const char* s1, const char* s2,
                                  ULONG lu3);
PROCDATA_API char* LoadMsgStrdsd(pm::uiresources::StringId id, int d1, const char* s2, int d3);
PROCDATA_API char* LoadMsgStrlulud(pm::uiresources::StringId id, ULONG lu1, ULONG lu2, int d3);
PROCDATA_API char* LoadMsgStr4(pm::uiresources::StringId id, const char* s1, const char* s2,
                               const char* s3, const char* s4);
PROCDATA_API char* LoadMsgStrsssd(pm::uiresources::StringId id, const char* s1, const char* s2,
                                  const char* s3, int d4);
PROCDATA_API char* LoadMsgStrdssd(pm::uiresources::StringId id, int d1, const char* s2,
                                  const char* s3, int d4);
PROCDATA_API char* LoadMsgStr5(pm::uiresources::StringId id, const char* s1, const char* s2,
                               const char* s3, const char* s4, const char* s5);
PROCDATA_API char* LoadMsgStrssdsd(pm::uiresources::StringId id, const char* s1, const char* s2,
                                   int d3, const char* s4, int d5);
// The text of message id whole as a string of its own ("" when there is
// none): it takes no slot, so it outlives any number of message calls.
PROCDATA_API std::string MsgText(pm::uiresources::StringId id);
