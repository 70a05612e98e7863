// The control-code language of column headings: the codes at the start of
// a heading set the column's heading flags, its parameter number, its
// linked column and keyword, and declare edit operations ("^").
#include <cstdlib>
#include <cstring>

#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::report {
namespace {

// Reads a heading from the left as a run of one-character codes, some followed by digits or
// bracketed text, up to the first character that is no code; the title starts there.
// CReport::ParseColumnHeading runs the loop and passes each "^" to ParseEditDeclaration, which
// with build set creates items through EditOperations() and otherwise only steps over the text.
// Both advance the same read pointer and share one EditState per heading. The title, control-code
// and reference methods reuse the parser without build. A faulty code is shown to the user and
// makes the parser return null.
template <class... Args>
void ShowError(UINT id, Args... args) {
  auto* message = new CMessage(id, kMessageError, kStyleOk, args...);
  message->Log();
  message->Display();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads decimal digits at p; false without any.
bool ReadNumber(const char*& p, long& value) {
  if (!IsDigit(*p)) return false;
  value = 0;
  while (IsDigit(*p)) {
    // Further digits are consumed but no longer added once nine significant ones are in, which
    // keeps a 32-bit long from overflowing: 12345678901 reads as 123456789.
    if (value < 100000000L) value = value * 10 + (*p - '0');
    ++p;
  }
  return true;
}

// "<text>" at p; shows 6027 or 6028 and answers false when it is not there.
bool ReadBracketed(const char*& p, const char* heading, std::string& out) {
  if (*p != '<') {
    ShowError(kStrMissingOpenAngle, heading);
    return false;
  }
  const char* end = std::strchr(p + 1, '>');
  if (end == nullptr) {
    ShowError(kStrMissingCloseAngle, heading);
    return false;
  }
  // p moves only on success. For "<ab>c" out becomes "ab" and p stands on "c"; "<>" is accepted
  // and gives an empty text.
  out.assign(p + 1, end);
  p = end + 1;
  return true;
}

// Lives for one ParseColumnHeading call. The first "^" of a heading picks the operation, and later
// ones in that heading add to the same operation: their kind and number must still be well formed
// but are not looked up.
struct EditState {
  void* operation = nullptr;
  bool looked = false;  // the heading's first "^" looked its operation up
};

// One "^" declaration starting after the "^"; false when it is in error.
bool ParseEditDeclaration(CReport* report, const char*& p, const char* heading, LONG column,
                          bool build, EditState& state) {
  EditOperationHost& operations = EditOperations();
  WORD kind = 0;
  switch (*p) {
    case 'u':
      kind = 1;
      break;
    case 'i':
      kind = 2;
      break;
    case 'd':
      kind = 3;
      break;
    default:
      ShowError(kStrInvalidEditOperation, static_cast<int>(*p), heading);
      return false;
  }
  ++p;
  std::string letters;
  // Qualifier letters stand before the number but their bracketed texts come after it, in letter
  // order, so the letters are collected here and worked off further down. "uc5.2<A>Name" gives
  // kind 1, letters "c", operation 5, sequence 2 and constant "A", and leaves p at "Name".
  while (*p != '\0' && !IsDigit(*p)) {
    // Sixteen letters are accepted; a seventeenth is left at p, where ReadNumber finds no digit
    // and the declaration fails.
    if (letters.size() == 16) break;
    letters += *p++;
  }
  long number = 0;
  if (!ReadNumber(p, number)) {
    // A qualifier run without a number (or too long): the declaration is
    // invalid; reported like a missing operation number.
    ShowError(kStrMissingEditOperationId, heading);
    return false;
  }
  if (build) {
    if (!state.looked) {
      state.looked = true;
      // The number is cut to 16 bits before the test, so 65536 is refused like 0.
      if (static_cast<WORD>(number) == 0) {
        ShowError(kStrMissingEditOperationId, heading);
        return false;
      }
      state.operation = operations.editOperation(report, static_cast<WORD>(number), kind);
    }
    if (state.operation == nullptr) return true;  // nothing more of it is read
  }
  const bool constant = letters.find_first_of("cn") != std::string::npos;
  long sequence = 0;
  // -1 means no parameter was given. ".2.7" sets sequence 2 and parameter 7, ".2." leaves -1 and
  // so sets nothing, while an explicit 0 is set.
  long parameter = -1;
  bool haveItem = false;
  if (*p == '.') {
    ++p;
    if (!ReadNumber(p, sequence) || sequence == 0) return true;  // next code follows
    haveItem = true;
    if (*p == '.') {
      ++p;
      ReadNumber(p, parameter);
    }
  }
  void* item = nullptr;
  if (build && haveItem) {
    // An item with a constant takes its value from the heading text and not from the column, so it
    // is made with column -1.
    item = operations.editItem(state.operation, static_cast<int>(sequence), constant ? -1 : column);
    if (item == nullptr) return true;  // the duplicate was reported; the declaration ends
    if (parameter >= 0) operations.setItemParameter(item, static_cast<WORD>(parameter));
  }
  // item stays null when only the title is wanted. The bracketed texts must be read even then, or
  // p would stop inside the declaration and the title would start too early.
  for (char letter : letters) {
    std::string text;
    switch (letter) {
      case 'c':
      case 'n':
      case 'e':
      case 'o':
      case 'r':
      case 'x':
        if (!haveItem) {
          if (build) {
            ShowError(kStrQualifierWithoutSequence, heading);
            return false;
          }
          // Read for the title only: skip its text like building would.
        }
        if (letter == 'c' || letter == 'n') {
          if (!ReadBracketed(p, heading, text)) return false;
          if (item != nullptr) {
            if (letter == 'c') {
              operations.setItemConstant(item, text, 2);
            } else {
              // Passing the text through strtol normalises it to a plain decimal number: "12ab" is
              // stored as "12", and a text without leading digits as "0".
              operations.setItemConstant(item,
                                         std::to_string(std::strtol(text.c_str(), nullptr, 10)), 1);
            }
            operations.addItemOptions(item, 0x02);
          }
        } else if (item != nullptr) {
          // The bits for "r" include the one for "e", so "r" alone sets both.
          operations.addItemOptions(item, letter == 'e'   ? 0x20
                                          : letter == 'o' ? 0x08
                                          : letter == 'r' ? 0x60
                                                          : 0x80);
        }
        break;
      case 'q':
        if (!haveItem && build) {
          ShowError(kStrQueryBeforeItemSequence, heading);
          return false;
        }
        if (!ReadBracketed(p, heading, text)) return false;
        if (item != nullptr) {
          operations.setItemQuery(item, text);
          operations.addItemOptions(item, 0x30);
        }
        break;
      case 's':
        // Procedure and title belong to the operation and not to an item, so "s" and "t" need no
        // sequence number.
        if (!ReadBracketed(p, heading, text)) return false;
        if (build) operations.setProcedure(state.operation, text);
        break;
      case 't':
        if (!ReadBracketed(p, heading, text)) return false;
        if (build) operations.setTitle(state.operation, text);
        break;
      default: {
        const char one[2] = {letter, '\0'};
        ShowError(kStrIllegalQualifier, one, heading);
        return false;
      }
    }
  }
  // One more bracketed text after those of the qualifiers is the item's default, as in "u5.2<A>".
  // Without a sequence number the "<" is left in place for the caller's loop.
  if (haveItem && *p == '<') {
    std::string text;
    if (!ReadBracketed(p, heading, text)) return false;
    if (item != nullptr) {
      operations.setItemDefault(item, text);
      operations.addItemOptions(item, 0x04);
    }
  }
  return true;
}

}  // namespace

// Every output pointer may be null. flags, number and keyword are cleared first, but linked is
// written only by an "@" with a number, so callers must preset it. The result points into text and
// lives no longer than it does: "!+#3Name" returns "Name" with number 3.
const char* CReport::ParseColumnHeading(const char* text, LONG column, WORD* flags, WORD* number,
                                        LONG* linked, BOOL build, std::string* keyword) {
  if (flags != nullptr) *flags = 0;
  if (number != nullptr) *number = 0;
  if (keyword != nullptr) keyword->clear();
  if (text == nullptr) return nullptr;
  const char* p = text;
  WORD bits = 0;
  EditState edit;
  for (;;) {
    const char c = *p;
    bool stop = false;
    switch (c) {
      case '!':
        bits |= kHeadExclamation;
        ++p;
        break;
      case '+':
        bits |= kHeadWrap;
        ++p;
        break;
      case '-':
        bits |= kHeadMinus;
        ++p;
        break;
      case ':':
        bits |= kHeadColon;
        ++p;
        break;
      case '?':
        bits |= kHeadMarkup;
        ++p;
        break;
      case '[':
        bits |= kHeadOpenBracket;
        ++p;
        break;
      case ']':
        bits |= kHeadCloseBracket;
        ++p;
        break;
      case '|':
        bits |= kHeadBar;
        ++p;
        break;
      case '~':
        bits |= kHeadHidden;
        ++p;
        break;
      // Braces are stepped over and leave no flag, so they vanish from the title without other
      // effect.
      case '{':
      case '}':
        ++p;
        break;
      case '#': {
        bits |= kHeadParameter;
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
          bits |= kHeadRelative;
          negative = *p == '-';
          ++p;
        }
        long value = 0;
        ReadNumber(p, value);
        // A negative number is kept in 16 bits, so -2 is stored as 65534; kHeadRelative tells
        // readers to cast it back to a signed value.
        if (number != nullptr) *number = static_cast<WORD>(negative ? -value : value);
        break;
      }
      case '@': {
        ++p;
        if (*p == '+' || *p == '-' || IsDigit(*p)) {
          bool negative = false;
          if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
          }
          long value = 0;
          ReadNumber(p, value);
          // The number is an offset from this column even without a sign: in column 3, "@2" links
          // to column 5 and "@-1" to column 2.
          if (linked != nullptr) *linked = column + (negative ? -value : value);
        }
        break;
      }
      case '`': {
        ++p;
        std::string word;
        if (!ReadBracketed(p, text, word)) {
          // The codes read before the fault still reach the caller, although the null result says
          // that there is no title.
          if (flags != nullptr) *flags = bits;
          return nullptr;
        }
        if (keyword != nullptr) *keyword = word;
        break;
      }
      case '^':
        ++p;
        if (!ParseEditDeclaration(this, p, text, column, build != FALSE, edit)) {
          if (flags != nullptr) *flags = bits;
          return nullptr;
        }
        break;
      // The terminating null also ends here, so a heading made of codes alone gives an empty title
      // and not null.
      default:
        stop = true;
        break;
    }
    if (stop) break;
  }
  if (flags != nullptr) *flags = bits;
  return p;
}

const char* CReport::GetColumnTitle(LONG column) const {
  const char* heading = GetColumnHeading(column);
  if (heading == nullptr) return "";
  // Casting const away is acceptable because parsing with build FALSE changes nothing in the
  // report. Faults in the heading are still shown to the user, and the title is then empty.
  const char* title = const_cast<CReport*>(this)->ParseColumnHeading(
      heading, column, nullptr, nullptr, nullptr, FALSE, nullptr);
  return title != nullptr ? title : "";
}

BOOL CReport::GetColumnControlCodes(const char* text, LONG column, std::string& codes) {
  codes.clear();
  const char* end = ParseColumnHeading(text, column, nullptr, nullptr, nullptr, FALSE, nullptr);
  // Fails with codes left empty when the heading is null or faulty, has no codes at all, or has
  // more than 1000 characters of them; exactly 1000 still pass.
  if (end == nullptr || end == text || end - text > 1000) return FALSE;
  codes.assign(text, end);
  return TRUE;
}

// Searches the other columns for one whose "@" links to this column. Only string columns can be
// referred to; for others, or when none links here, the default info comes back.
COLUMN_REF_INFO CReport::ComputeColumnRefInfo(LONG column) {
  COLUMN_REF_INFO info;
  if (rowSet_ == nullptr || GetColumnType(column) != RTM_COL_STRING) return info;
  const LONG count = static_cast<LONG>(GetColumnCount());
  for (LONG j = 0; j < count; ++j) {
    if (j == column) continue;
    WORD flags = 0;
    WORD number = 0;
    // Preset because the parser leaves it alone without an "@" number; -1 matches no real column.
    LONG linked = -1;
    if (ParseColumnHeading(GetColumnHeading(j), j, &flags, &number, &linked, FALSE, nullptr) ==
        nullptr)
      continue;
    if (linked != column) continue;
    info.referringColumn = j;
    if (flags & kHeadRelative) {
      info.parameterNumber = 0;
      // The signed cast undoes the 16-bit storage: "#-1" in column 4 arrives as 65535, becomes -1
      // and gives column 3. A plain "#3" instead gives number 3 and parameter column -1.
      info.parameterColumn = j + static_cast<SHORT>(number);
    } else {
      info.parameterNumber = number;
      info.parameterColumn = -1;
    }
    // The lowest referring column wins; later ones are not looked at.
    break;
  }
  return info;
}

BOOL CReport::GetColumnRefInfo(LONG column, WORD& number, LONG& parameterColumn,
                               LONG& referring) const {
  // Answers from the stored columnRefs_ without parsing. Out of range the outputs stay untouched;
  // in range they are filled even when the answer is FALSE.
  if (column < 0 || static_cast<size_t>(column) >= columnRefs_.size()) return FALSE;
  const COLUMN_REF_INFO& info = columnRefs_[column];
  number = info.parameterNumber;
  parameterColumn = info.parameterColumn;
  referring = info.referringColumn;
  return info.referringColumn >= 0;
}

}  // namespace pm::reportnav::report
