#pragma once
// The IDL scanner: the character and token layer under the IDL parser and
// the model tool-block reader. One reader state per process serves one
// parse at a time; the parser resets it at the start (ResetIdlReader).
// Texts answered are new heap texts (farzfree). End of input reads as the
// character 0; a read that meets it inside a comment, a quoted text, a tag,
// a version word or a date ends there with error 105. No token grows past
// its limit (words, version and date parts 79 characters, integers 78,
// reals 57, coordinate pairs 298).
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/intl.h"
#include "uiresources/string_ids.h"

namespace pm::exchange {

inline constexpr int kIdlBufferSize = 1024;
inline constexpr int kIdlPushBack = 8;
inline constexpr int kIdlMaxPoints = 50;
inline constexpr int kIdlKeywordCount = 96;
inline constexpr int kIdlNoNumber = 2147483647;

// Error codes of the scanner.
inline constexpr int kIdlErrPushBack = 99;
inline constexpr int kIdlErrKeyword = 101;
inline constexpr int kIdlErrVersion = 102;
inline constexpr int kIdlErrSemicolon = 103;
inline constexpr int kIdlErrStatementEnd = 104;
inline constexpr int kIdlErrInputEnd = 105;
inline constexpr int kIdlErrSlash = 107;
inline constexpr int kIdlErrYear = 109;
inline constexpr int kIdlErrCoordinate = 110;
inline constexpr int kIdlErrSyntax = 112;
inline constexpr int kIdlErrName2 = 113;
inline constexpr int kIdlErrText2 = 114;
inline constexpr int kIdlErrCoordinatesFull = 120;
inline constexpr int kIdlErrRowNumber = 222;

struct IdlTunnelTag {
  int flag = 0;
  int kind = 0;  // 0, 1 or 2
  char style = 0;
  char* text = nullptr;  // owned
};

struct IdlReaderState {
  unsigned char buffer[kIdlBufferSize] = {};
  DWORD position = kIdlBufferSize;
  DWORD count = kIdlBufferSize;
  char pushed[kIdlPushBack] = {};
  int npushed = 0;
  DWORD line = 1;
  int error = 0;
  int in_string = 0;
  int brace_text = 0;
  int font = -1;
  BYTE colour_a = 255, colour_b = 255, colour_c = 255;
  short tool_revision = 0;
  IdlTunnelTag tunnel;
  int xs[kIdlMaxPoints] = {};
  int ys[kIdlMaxPoints] = {};
  int npoints = 0;
  // Whether a point of the last coordinates read lay outside 0..1.
  bool outside_unit = false;
  // The dialect hooks: text conversion, name reader, text reader.
  char* (*convert)(const char* text) = nullptr;
  char* (*read_name)(HANDLE file) = nullptr;
  char* (*read_text)(HANDLE file) = nullptr;
};

// The one reader state.
IdlReaderState& IdlReader();
// A fresh state: buffer emptied, nothing pushed back, line 1, no error,
// flags 0, tool revision 0, tunnel tag cleared, no points, and the dialect
// hooks of the setting g_metawiz.
void ResetIdlReader();
// The dialect of g_metawiz (1 to 3), 0 when none is chosen.
int IdlDialect();
// Sets the error code unless one is set already (the first one counts).
void SetIdlError(int code);
// The text of keyword n (1 to 96), "" outside.
const char* IdlKeywordText(int n);

}  // namespace pm::exchange

// Character layer.
BYTE idl_read_byte(HANDLE file, int reset);
void idl_unget_char(int c);
int idl_get_char(HANDLE file);

// Token readers.
int idl_read_keyword(HANDLE file, int expected);
void idl_check_version(HANDLE file, const char* expected);
void idl_expect_semicolon(HANDLE file);
void idl_skip_statement(HANDLE file);
int idl_read_int(HANDLE file);
LONG idl_read_long(HANDLE file);
DWORD idl_read_hex(HANDLE file);
double idl_read_real(HANDLE file);
// A real number token (digits, sign, point, exponent) into *value: false
// for a token that is no finite number.
bool idl_read_finite_real(HANDLE file, double* value);
char* idl_read_word(HANDLE file);
char* idl_read_name(HANDLE file);
char* idl_read_text(HANDLE file);
char* idl_read_model_name(HANDLE file);
char* idl_read_name_dialect2(HANDLE file);
char* idl_read_text_dialect2(HANDLE file);
void idl_read_inline_tag(HANDLE file);
void idl_read_date(HANDLE file, uDate* date);
char* idl_read_reference(HANDLE file);
// Reads the points of a coordinates list into the state's point list;
// clamp not 0 keeps each point on the active area and snaps it to the grid,
// kIdlClampOnly keeps it on the area without snapping.
inline constexpr int kIdlClampOnly = 2;
void idl_read_coordinates(HANDLE file, int clamp);
LONG idl_read_row_number(HANDLE file, LONG expected);
void idl_syntax_error(int keyword);

// Text helpers.
char* idl_trim_line_breaks(char* text);
int idl_has_line_break(const char* text);
char* idl_remove_line_breaks(const char* text);
char* idl_collapse_white(const char* text);
void idl_trim_trailing_blanks(char* text);
bool idl_point_on_segment(int x1, int y1, int x2, int y2, int x, int y);

// Placement helpers of the parser.
void idl_measure_text(int font, RECT* rect, const char* text, int flags, int mode);
char* idl_make_label(sDiagr* diagram, RECT* rect, char* text, int x, int y);
void idl_snap_label_anchor(int index);
void idl_add_text_block(sDiagr* diagram, const char* text, int x, int y, const char* replacement,
                        int font);

// Message helpers: the box runs with no current model or workspace, so
// nothing repaints the half-built model.
int idl_message_box(const char* text, UINT flags);
int idl_message_id(pm::uiresources::StringId id, UINT flags);
