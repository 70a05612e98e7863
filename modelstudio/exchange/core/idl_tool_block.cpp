// The model tool block: {KWI followed by lettered lines up to "}". Every
// position the file gives (font index, row numbers, selection places) is
// checked against its table before anything is stored, and every count is
// checked against the bytes the file still holds, so no row writes outside a
// table and no count makes a table grow past what the file can fill.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/status_strings.h"
#include "modelstudio/arrows/core/upkeep_calls.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/idl_tables.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/fonts.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_value_rules.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

// Takes ownership of text and frees what the field held; a null text clears the field. Never pass
// the pointer the field already holds, because it would be freed and then stored again.
void IdlSetText(char*& field, char* text) {
  farzfree(field);
  field = text;
}

// An empty string gives null, the same result as a failed allocation, so a caller can't tell the
// two apart. The copy belongs to the caller, who frees it with farzfree.
char* IdlCopy(const std::string& s) {
  if (s.empty()) return nullptr;
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

// Copies the heap text and then frees it, so the caller has nothing to release. A null text comes
// back as an empty string, which hides the difference between an absent and an empty text.
std::string IdlTake(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

}  // namespace pm::exchange

namespace {

namespace ex = pm::exchange;

// The state is shared with the idl_read functions: an error set there or here ends the loops
// below, and its line number is the one a refusal reports.
ex::IdlReaderState& S() { return ex::IdlReader(); }

// Skips blanks and tabs but not line ends, and consumes the character it returns. A caller that
// just wants to look ahead has to give it back with idl_unget_char.
int SkipWhite(HANDLE f) {
  int c = idl_get_char(f);
  while (c == ' ' || c == '\t') c = idl_get_char(f);
  return c;
}

// Grows a heap table of records to `to` zeroed slots.
template <typename T>
bool Grow(T*& table, int& slots, int to) {
  // A table never shrinks: asking for fewer slots than it has succeeds and changes nothing. The
  // table and its slot count are updated together at the end, so a failed call leaves both as they
  // were.
  if (to <= slots) return true;
  // The product is formed in 64 bits so that it can't wrap before the comparison; a table above 2
  // GB is refused.
  if (static_cast<unsigned long long>(to) * sizeof(T) > 0x7FFFFFFFull) return false;
  const DWORD before = table && slots > 0 ? static_cast<DWORD>(slots) : 0;
  void* grown = farzrecalloc(table, before, static_cast<DWORD>(to), sizeof(T));
  if (!grown) return false;
  table = static_cast<T*>(grown);
  slots = to;
  return true;
}

// Reads one tool block into the model. Run dispatches on the line letter, and Table does the same
// for the rows of a "B" line. The methods report trouble through the shared error state rather
// than by return value, so after reading numbers that serve as positions they test that state
// before using them.
class ToolBlock {
 public:
  ToolBlock(HANDLE file, sModel* m, CsIcomIndex* icoms, CsEntityIndex* ents)
      : f_(file), m_(m), icoms_(icoms), ents_(ents) {}
  void Run();

 private:
  int Int() { return idl_read_int(f_); }
  LONG Long() { return idl_read_long(f_); }
  std::string Name() { return ex::IdlTake(idl_read_name(f_)); }
  std::string Text() { return ex::IdlTake(idl_read_text(f_)); }
  char* NameOrNull() { return idl_read_name(f_); }
  char* TextOrNull() { return idl_read_text(f_); }
  // Revision of the file's layout. Row readers compare it to know which numbers a row holds; a
  // wrong threshold would shift the numbers that follow in the row.
  short Rev() const { return S().tool_revision; }

  // Bytes of the file not yet handed out (the buffered ones included).
  long long BytesLeft() const;
  // A count that the rest of the file can hold, else error 222.
  bool CountFits(long long n);
  // Asks 10379 for a position outside its table and refuses the row (222).
  void Refuse(long read, long expected);
  // The row number, checked against the running counter and the table.
  bool Row(LONG expected, int slots, LONG* row);

  void Font();
  void Currency();
  void Categories();
  void Table();
  void Activity(int i);
  void Arrow(int i);
  void CostCentre(int i);
  void Cost();
  void Definition(int i);
  void Value(bool activities);
  void Entity(int i, LONG expected);
  void Attribute(int i, LONG expected);
  PtUCObjectId* ReadId();
  void BorrowNames();

  // These pointers are borrowed and not freed here. The two indexes may be null and are tested
  // before each use.
  HANDLE f_;
  sModel* m_;
  CsIcomIndex* icoms_;
  CsEntityIndex* ents_;
};

// The file position runs ahead of the parser, because the buffer was already filled from the file.
// With a size of 1000, a position of 600, 12 buffered bytes not yet read and 1 pushed back, the
// result is 12 + 400 + 1 = 413. If the handle or a file call fails, just the buffered bytes count.
long long ToolBlock::BytesLeft() const {
  const ex::IdlReaderState& st = S();
  long long buffered = st.count > st.position ? st.count - st.position : 0;
  if (!f_ || f_ == INVALID_HANDLE_VALUE) return buffered;
  const DWORD size = GetFileSize(f_, nullptr);
  const DWORD at = SetFilePointer(f_, 0, nullptr, FILE_CURRENT);
  if (size == INVALID_FILE_SIZE || at == INVALID_SET_FILE_POINTER) return buffered;
  return buffered + (size > at ? size - at : 0) + st.npushed;
}

// Works on the rule that a row or list member takes at least one byte of input, so a count above
// the bytes left can't be honest. It is a coarse upper limit that stops a huge allocation, not
// proof that the rows are there. Zero fits; a negative count sets the error.
bool ToolBlock::CountFits(long long n) {
  if (n >= 0 && n <= BytesLeft()) return true;
  ex::SetIdlError(ex::kIdlErrRowNumber);
  return false;
}

// The answer to the question is not looked at: the error is set either way, and the block ends.
// Callers must still return at once, since this method does not leave their row for them.
void ToolBlock::Refuse(long read, long expected) {
  const std::string q = LoadMsgStrlululu(kStrTableLineIDDoes, static_cast<ULONG>(read),
                                         static_cast<ULONG>(expected), S().line);
  idl_message_box(q.c_str(), MB_YESNO | MB_ICONQUESTION);
  ex::SetIdlError(ex::kIdlErrRowNumber);
}

// The row may differ from the expected counter and still be accepted, as long as it lies inside
// the table. Use the stored number only when the result is true.
bool ToolBlock::Row(LONG expected, int slots, LONG* row) {
  *row = idl_read_row_number(f_, expected);
  if (S().error) return false;
  // Differing numbers were asked about already; one outside the table is
  // refused whatever the answer.
  if (*row < 0 || *row >= slots) {
    ex::SetIdlError(ex::kIdlErrRowNumber);
    return false;
  }
  return true;
}

void ToolBlock::Run() {
  ex::IdlReaderState& st = S();
  // Stays 1 while the block is read; each way out of this method has to set it back to 0, or the
  // reader would go on as if still inside the braces.
  st.brace_text = 1;
  int c = SkipWhite(f_);
  if (c != '{') {
    // No block stands here, so the character goes back for whoever reads next.
    idl_unget_char(c);
    st.brace_text = 0;
    return;
  }
  for (const char want : {'K', 'W', 'I'}) {
    if (idl_get_char(f_) != want) {
      st.brace_text = 0;
      return;
    }
  }
  while (!st.error) {
    c = SkipWhite(f_);
    if (c == 0 || c == '}') break;  // the end of input ends the block too
    switch (c) {
      case 'F':
        Font();
        break;
      case 'D': {
        // The order of this list is the order of the nine numbers on the line; changing it would
        // assign fonts to the wrong uses.
        int* fonts[] = {&m_->cda_fnt, &m_->cdi_fnt, &m_->dda_fnt, &m_->ddi_fnt, &m_->tb_fnt,
                        &m_->bdu_fnt, &m_->bds_fnt, &m_->nt_fnt,  &m_->rpt_fnt};
        for (int* font : fonts) *font = Int();
        break;
      }
      case 'G':
        m_->dgrt_fnt = Int();
        m_->dgrn_fnt = Int();
        break;
      case 'E':
      case 'S':
      case 'V':
      case 'P':
      case 'O': {
        char* text = TextOrNull();
        char*& field = c == 'E'   ? m_->descr
                       : c == 'S' ? m_->scope
                       : c == 'V' ? m_->viewpoint
                       : c == 'P' ? m_->purpose
                                  : m_->source;
        // The first text that isn't empty wins: once a field has content, a later line with the
        // same letter is still read, to move the input on, and then freed.
        if (!field || !*field)
          ex::IdlSetText(field, text);
        else
          farzfree(text);
        break;
      }
      case 'T':
        if (char* status = NameOrNull()) {
          qn_free_status(m_->status);
          m_->status = qn_resolve_status(status);
        }
        break;
      case 'C':
        Currency();
        break;
      case 'R':
        // The W and B readers choose their layout by this number, so it has to be read before
        // them.
        st.tool_revision = static_cast<short>(Int());
        break;
      case 'W':
        Categories();
        break;
      case 'B':
        Table();
        break;
      case 'M':
        m_->timeframe = Int() != 0 ? 1 : 0;
        break;
      default:
        break;  // skipped one character at a time
    }
  }
  st.brace_text = 0;
  // Runs after the loop even when an error ended it, so activities of kinds 2 and 3 don't keep the
  // null name their row left when their referent was read.
  BorrowNames();
}

// Builds a new record and swaps it in at the end. The old name is copied first because it lives
// inside the record about to be freed, and a failed read or allocation leaves the old currency in
// place.
void ToolBlock::Currency() {
  const int place = Int();
  const std::string symbol = ex::IdlTake(TextOrNull());
  if (S().error) return;
  // The placement and symbol of the file replace the defaults the new model
  // took; its currency name stays. The symbol holds at most 10 characters.
  const std::string name = m_->currency ? m_->currency + kCurrencyNameOffset : "";
  const DWORD size = static_cast<DWORD>(kCurrencyNameOffset + name.size() + 1);
  auto* record = static_cast<char*>(farzmalloc(size));
  if (!record) return;
  // The zero fill ends a symbol shorter than its field, as the copy below adds no terminator.
  std::memset(record, 0, size);
  // The placement is kept in one signed byte, so a number outside -128 to 127 becomes 0 rather
  // than a cut-off value: 300 is stored as 0, not as 44.
  record[0] = static_cast<char>(place >= -128 && place <= 127 ? place : 0);
  std::memcpy(record + kCurrencySymbolOffset, symbol.data(),
              std::min<std::size_t>(symbol.size(), 10));
  std::memcpy(record + kCurrencyNameOffset, name.c_str(), name.size() + 1);
  farzfree(m_->currency);
  m_->currency = record;
}

// Reads the whole line before touching the model, so an error in the middle leaves the font table
// unchanged. With 10 slots, index 10 or 11 grows the table to 12, while index 12 is refused.
void ToolBlock::Font() {
  const int i = Int();
  int v[5];
  for (int& x : v) x = Int();
  int b[8];
  for (int& x : b) x = Int();
  const int points = Int();
  std::string face = Name();
  if (S().error) return;
  // The table grows by two entries at most; a position beyond is refused.
  if (i < 0 || i >= m_->fontslots + 2) {
    Refuse(i, m_->fontslots);
    return;
  }
  if (i >= m_->fontslots && !Grow(m_->fonts, m_->fontslots, m_->fontslots + 2)) return;
  // Take this reference after the growth above, which may move the table.
  sTparms& t = m_->fonts[i];
  LOGFONT& lf = t.logfont;
  lf = LOGFONT{};
  lf.lfHeight = v[0];
  lf.lfWidth = v[1];
  lf.lfEscapement = v[2];
  lf.lfOrientation = v[3];
  lf.lfWeight = v[4];
  lf.lfItalic = static_cast<BYTE>(b[0]);
  lf.lfUnderline = static_cast<BYTE>(b[1]);
  lf.lfStrikeOut = static_cast<BYTE>(b[2]);
  lf.lfCharSet = static_cast<BYTE>(b[3]);
  lf.lfOutPrecision = static_cast<BYTE>(b[4]);
  lf.lfClipPrecision = static_cast<BYTE>(b[5]);
  lf.lfQuality = static_cast<BYTE>(b[6]);
  lf.lfPitchAndFamily = static_cast<BYTE>(b[7]);
  // The face field holds 31 characters and its terminator.
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
  t.ptsize = points;
  // The entry may already be in use, by an earlier line or by the model's defaults. Its identifier
  // and font object are released before being replaced.
  delete t.qnid;
  t.qnid = nullptr;
  if (t.font) DeleteFontObject(t.font);
  t.font = CreateFontIndirect(&lf);
  // Counting just the entries that were free keeps the total right when a second line gives the
  // same index.
  if (!t.inuse) ++m_->nfonts;
  t.inuse = 1;
  // Windows gives these angles in tenths of a degree, so 900 is a font turned by 90 degrees; the
  // last such entry read becomes the rotated font.
  if (v[2] == 900 && v[3] == 900) m_->bds90_fnt = i;
}

// Reads the category count, four bit sets, a flag per category and then the names. Before revision
// 62 the line has no count: 32 categories and one word per set are assumed.
void ToolBlock::Categories() {
  int n = 32;
  if (Rev() >= 62) {
    n = Int();
    if (n == ex::kIdlNoNumber || !CountFits(n)) {
      if (!S().error) ex::SetIdlError(ex::kIdlErrRowNumber);
      return;
    }
    if (n > m_->udpcatslots) {
      // Grow advances the counter it is given, so both tables work on copies. The shared slot
      // count changes once both have grown; otherwise the second call would see the new size and
      // do nothing.
      int names = m_->udpcatslots, ids = m_->udpcatslots;
      if (!Grow(m_->udpcat_names, names, n) || !Grow(m_->udpcat_ids, ids, n + 1)) return;
      m_->udpcatslots = n;
      for (RWBitVec*& set : m_->catsets) {
        // The sets are as long as the category table, so they are rebuilt at the new length with
        // their old bits copied over.
        auto* grown = new RWBitVec(static_cast<std::size_t>(n));
        for (std::size_t b = 0; set && b < set->length(); ++b)
          if (set->testBit(b)) grown->setBit(b);
        delete set;
        set = grown;
      }
    }
  }
  // Rounds up to whole 32-bit words: 32 categories take 1 word, 33 take 2 and none take 0.
  const int words = Rev() >= 62 ? (n > 0 ? (n - 1) / 32 + 1 : 0) : 1;
  for (int k = 0; k < 4 && !S().error; ++k) {
    RWBitVec* set = m_->catsets[k];
    for (int w = 0; w < words; ++w) {
      const DWORD word = idl_read_hex(f_);
      // Bit b of word w stands for category w * 32 + b, so bit 0 of the second word is category
      // 32. A null set still has its words read, to keep the input in step.
      for (int b = 0; b < 32 && set; ++b)
        if (word & (1u << b)) set->setBit(static_cast<std::size_t>(w * 32 + b));
    }
  }
  // All the flags come before the first name, so they have to be held. Flags 1 0 1 are followed by
  // two names, for categories 0 and 2.
  std::vector<int> named(static_cast<std::size_t>(n > 0 ? n : 0));
  for (int& x : named) x = Int();
  for (int c = 0; c < n && !S().error; ++c) {
    if (named[static_cast<std::size_t>(c)] == 0) continue;
    char* name = NameOrNull();
    // A file without a count may name more categories than the model has slots for; such a name is
    // read and dropped.
    if (c < m_->udpcatslots && m_->udpcat_names)
      ex::IdlSetText(m_->udpcat_names[c], name);
    else
      farzfree(name);
  }
}

void ToolBlock::Table() {
  const auto table = static_cast<ex::IdlTable>(Int());
  // Reading rows moves the line number on, so the header's is kept for the errors that concern the
  // header's counts.
  const DWORD header_line = S().line;
  const LONG r = Long();
  const LONG u = Long();
  if (S().error) return;
  if (r < 0 || !CountFits(r)) {
    ex::SetIdlError(ex::kIdlErrRowNumber);
    return;
  }
  // The count of rows in use is at most the table's rows; a refusal names
  // the header's line.
  if (u < 0 || u > r) {
    S().line = header_line;
    ex::SetIdlError(ex::kIdlErrRowNumber);
    return;
  }
  // Tables with slots take the header's size; the others only say how many
  // rows follow.
  auto size = [&](auto*& rows, int& slots, int& used) {
    // Tables keep extra slots when they are larger than the header asks, so the slot count can
    // exceed r afterwards.
    if (slots < r && !Grow(rows, slots, r)) return false;
    used = u;
    return true;
  };
  // Identifier arrays run parallel to their table. They need the slot count from before the table
  // grew, since that count has already moved on and Grow would take the array as large enough.
  auto ids = [&](PtUCObjectId**& words, int before) { Grow(words, before, r); };
  // Grown slots come zeroed, and a zero there would read as a reference to arrow 0. New slots are
  // therefore marked free; those from before the growth keep their contents.
  auto free_marks = [&](auto* rows, int from, int to) {
    for (int i = from; rows && i < to; ++i) rows[i].icom = kFreeDataUsageSlot;
  };
  bool ok = true;
  switch (table) {
    case ex::IdlTable::kActivities: {
      const int before = m_->actslots;
      ok = size(m_->acts, m_->actslots, m_->nacts);
      if (ok) ids(m_->act_ids, before);
      break;
    }
    case ex::IdlTable::kArrows: {
      const int before = m_->icomslots;
      ok = size(m_->icoms, m_->icomslots, m_->nicoms);
      if (ok) ids(m_->icom_ids, before);
      break;
    }
    case ex::IdlTable::kCostCentres:
      ok = size(m_->costctrs, m_->costctrslots, m_->ncostctrs);
      break;
    case ex::IdlTable::kUdpDefinitions:
      ok = size(m_->udfs, m_->udfslots, m_->nudfs);
      break;
    case ex::IdlTable::kEntities:
      ok = size(m_->ents, m_->entslots, m_->nents);
      break;
    case ex::IdlTable::kAttributes: {
      const int before = m_->attslots;
      ok = size(m_->atts, m_->attslots, m_->natts);
      if (ok) ids(m_->att_ids, before);
      break;
    }
    case ex::IdlTable::kAssociations: {
      const int before = m_->assocslots;
      ok = size(m_->assocs, m_->assocslots, m_->nassocs);
      if (ok) {
        free_marks(m_->assocs, before, m_->assocslots);
        ids(m_->assoc_ids, before);
      }
      break;
    }
    case ex::IdlTable::kCrudRows: {
      const int before = m_->crudslots;
      ok = size(m_->cruds, m_->crudslots, m_->ncruds);
      if (ok) {
        free_marks(m_->cruds, before, m_->crudslots);
        ids(m_->crud_ids, before);
      }
      break;
    }
    case ex::IdlTable::kIrunRows: {
      const int before = m_->irunslots;
      ok = size(m_->iruns, m_->irunslots, m_->nirun);
      if (ok) {
        free_marks(m_->iruns, before, m_->irunslots);
        ids(m_->irun_ids, before);
      }
      break;
    }
    // Costs and UDP values have no table here because their rows go into the activity or arrow
    // they name.
    default:
      break;
  }
  if (!ok) {
    ex::SetIdlError(ex::kIdlErrRowNumber);
    return;
  }
  for (LONG expected = 0; expected < r && !S().error; ++expected) {
    LONG row = 0;
    if (table == ex::IdlTable::kCosts || table == ex::IdlTable::kActivityUdpValues ||
        table == ex::IdlTable::kArrowUdpValues) {
      // The header of these tables gives twice the rows that follow (older
      // writers gave the cost rows once): the table ends where no row
      // number stands.
      const int c = SkipWhite(f_);
      // The look-ahead is given back, as it is the first character of the row number or of
      // whatever follows the table. With a header of 8 and 4 rows, the fifth pass finds no number
      // and ends the loop.
      idl_unget_char(c);
      if (!(c >= '0' && c <= '9') && c != '-') break;
    }
    switch (table) {
      case ex::IdlTable::kActivities:
        if (Row(expected, m_->actslots, &row)) Activity(row);
        break;
      case ex::IdlTable::kArrows:
        if (Row(expected, m_->icomslots, &row)) Arrow(row);
        break;
      case ex::IdlTable::kCostCentres:
        if (Row(expected, m_->costctrslots, &row)) CostCentre(row);
        break;
      case ex::IdlTable::kCosts:
        // The row number is read and compared but not used as a position: the activity and cost
        // centre in the row decide where the cost goes.
        idl_read_row_number(f_, expected);
        if (!S().error) Cost();
        break;
      case ex::IdlTable::kUdpDefinitions:
        if (Row(expected, m_->udfslots, &row)) Definition(row);
        break;
      case ex::IdlTable::kActivityUdpValues:
      case ex::IdlTable::kArrowUdpValues:
        idl_read_row_number(f_, expected);
        if (!S().error) Value(table == ex::IdlTable::kActivityUdpValues);
        break;
      case ex::IdlTable::kEntities:
        if (Row(expected, m_->entslots, &row)) Entity(row, expected);
        break;
      case ex::IdlTable::kAttributes:
        if (Row(expected, m_->attslots, &row)) Attribute(row, expected);
        break;
      case ex::IdlTable::kAssociations:
        if (Row(expected, m_->assocslots, &row)) {
          sAssoc& a = m_->assocs[row];
          a.icom = Int();
          a.ent = Int();
          a.att = Int();
        }
        break;
      case ex::IdlTable::kCrudRows:
      case ex::IdlTable::kIrunRows:
        if (Row(expected, table == ex::IdlTable::kCrudRows ? m_->crudslots : m_->irunslots, &row)) {
          // The file gives the type before the flags, while the records hold the flags first.
          // Reading into named values keeps the file's order apart from the record's.
          const int icom = Int(), act = Int(), key = Int();
          const BYTE type = static_cast<BYTE>(Int());
          const BYTE flags = static_cast<BYTE>(Int());
          if (table == ex::IdlTable::kCrudRows) {
            m_->cruds[row] = sCrud{icom, act, key, flags, type};
          } else {
            m_->iruns[row] = sIrun{icom, act, key, flags, type};
          }
        }
        break;
      default:
        return;  // an unknown table has no rows this reader knows
    }
  }
  // The activities in use are as many as the header says: a count of its
  // own would be kept beside the rows, and every count of them be wrong.
  if (table == ex::IdlTable::kActivities && !S().error) {
    int used = 0;
    // Counts all slots, including those past the rows given: a header that says 5 in use fails if
    // 4 rows are flagged, or if an extra slot was already in use.
    for (int i = 0; i < m_->actslots; ++i) used += m_->acts[i].inuse ? 1 : 0;
    if (used != u) {
      S().line = header_line;
      ex::SetIdlError(ex::kIdlErrRowNumber);
    }
  }
}

// The row gives its numbers first and its texts last, with one presence flag per text in the order
// name, definition, author, note, source, status. The slot may hold data from an earlier row, so
// what is replaced is freed on the way.
void ToolBlock::Activity(int i) {
  sActiv& a = m_->acts[i];
  const BYTE flag = static_cast<BYTE>(Int());
  Int();  // UDP value count: table 6 gives the values again
  pm::procdata::FreeIudfs(m_, a.udis, a.nudis);
  int has[6];
  for (int& h : has) h = Int();
  a.aval0 = idl_read_real(f_);
  a.aval1 = idl_read_real(f_);
  // 255 stays as the colour for files up to revision 30, which give none.
  a.clr[0] = a.clr[1] = a.clr[2] = 255;
  if (Rev() > 30)
    for (BYTE& colour : a.clr) colour = static_cast<BYTE>(Int());
  // Kinds 2 and 3 borrow their referent's name; it is not freed here.
  if (a.kind == 2 || a.kind == 3) a.name = nullptr;
  // Fields were added by revision. A row of revision 50 gives kind and referent but no box type,
  // origin or number; one of revision 43 gives none of them and becomes a plain activity with
  // referent -1.
  if (Rev() > 43) {
    a.kind = static_cast<BYTE>(Int());
    a.xref = Int();
  } else {
    a.kind = 0;
    a.xref = -1;
    a.boxtype = 0;
  }
  if (Rev() > 67) {
    a.boxtype = static_cast<BYTE>(Int());
    a.orig = Int();
    a.num = Int();
  }
  // Kinds 2 and 3 take their referent's name once the tables are read; an
  // own name that an earlier row of this slot gave goes now.
  if (a.kind == 2 || a.kind == 3) a.name = static_cast<char*>(farzfree(a.name));
  a.inuse = flag;
  if (!flag) {
    // A free slot keeps nothing (nothing would free it).
    for (char** text : {&a.name, &a.defn, &a.author, &a.source})
      *text = static_cast<char*>(farzfree(*text));
    a.notes = free_notes(a.notes);
    qn_free_status(a.status);
    a.status = nullptr;
    // The identifiers belong to the cost entries and have to go before the array that holds them.
    for (int k = 0; a.costs && k < a.ncosts; ++k) delete a.costs[k].qnid;
    a.costs = static_cast<sAcost*>(farzfree(a.costs));
    a.ncosts = 0;
    // Marks which of the six are read as text rather than as a name. It has to match the readers
    // used for a slot in use, so that the input ends at the next row either way.
    const bool text[6] = {true, true, false, true, true, false};
    for (int k = 0; k < 6; ++k)
      if (has[k]) farzfree(text[k] ? TextOrNull() : NameOrNull());
    return;
  }
  char* name = has[0] ? TextOrNull() : nullptr;
  if (a.kind == 2 || a.kind == 3) {
    farzfree(name);  // borrowed once the tables are read
  } else {
    // Unlike the other texts, an absent name clears the slot's old one; the others stay when their
    // flag is 0.
    ex::IdlSetText(a.name, name);
  }
  if (has[1]) ex::IdlSetText(a.defn, TextOrNull());
  if (has[2]) ex::IdlSetText(a.author, NameOrNull());
  if (has[3]) {
    char* note = TextOrNull();
    if (!a.notes) a.notes = new_notes();
    if (a.notes)
      ex::IdlSetText(a.notes->note, note);
    else
      farzfree(note);
  }
  if (has[4]) ex::IdlSetText(a.source, TextOrNull());
  if (has[5]) {
    char* status = NameOrNull();
    qn_free_status(a.status);
    a.status = status ? qn_resolve_status(status) : nullptr;
  }
}

// Works like an activity row, with four flags: name, definition, author, status. An arrow in use
// is also entered in the name index, so later lookups by name find it.
void ToolBlock::Arrow(int i) {
  sIcom& c = m_->icoms[i];
  const BYTE flag = static_cast<BYTE>(Int());
  Int();  // UDP value count
  pm::procdata::FreeIudfs(m_, c.udis, c.nudis);
  int has[4];
  for (int& h : has) h = Int();
  c.clr[0] = c.clr[1] = 255;
  if (Rev() > 30)
    for (BYTE& colour : c.clr) colour = static_cast<BYTE>(Int());
  if (!flag) {
    // A free slot keeps nothing (nothing would free it).
    for (char** text : {&c.name, &c.defn, &c.author}) *text = static_cast<char*>(farzfree(*text));
    c.notes = free_notes(c.notes);
    qn_free_status(c.status);
    c.status = nullptr;
    for (int k = 0; k < 4; ++k)
      if (has[k]) farzfree(k == 1 ? TextOrNull() : k == 0 ? TextOrNull() : NameOrNull());
    c.inuse = 0;
    return;
  }
  if (has[0]) {
    char* name = TextOrNull();
    // Blanks are cut before the name is stored and looked up, so the index compares the trimmed
    // form.
    idl_trim_trailing_blanks(name);
    ex::IdlSetText(c.name, name);
  }
  if (has[1]) ex::IdlSetText(c.defn, TextOrNull());
  if (has[2]) ex::IdlSetText(c.author, NameOrNull());
  if (has[3]) {
    char* status = NameOrNull();
    qn_free_status(c.status);
    c.status = status ? qn_resolve_status(status) : nullptr;
  }
  c.inuse = flag;
  if (flag && c.name && *c.name && icoms_) {
    LONG at = 0;
    // A result of -1 means the name is not in the index yet, and the position handed back says
    // where to insert it. When two arrows share a name, both stay in the table but the index keeps
    // the first.
    if (icoms_->FindID(c.name, at) == -1) icoms_->AddIdx(at, i);
  }
}

void ToolBlock::CostCentre(int i) {
  sCcent& c = m_->costctrs[i];
  c.inuse = static_cast<BYTE>(Int());
  const int has_name = Int();
  const int has_defn = Int();
  // Both texts are read before the in-use flag is tested, because the input has to move past them
  // for a free slot too.
  char* name = has_name ? NameOrNull() : nullptr;
  char* defn = has_defn ? TextOrNull() : nullptr;
  if (!c.inuse) {
    farzfree(name);
    farzfree(defn);
    c.name = static_cast<char*>(farzfree(c.name));
    c.defn = static_cast<char*>(farzfree(c.defn));
    return;
  }
  if (has_name) ex::IdlSetText(c.name, name);
  if (has_defn) ex::IdlSetText(c.defn, defn);
}

void ToolBlock::Cost() {
  const int flag = Int();
  const int centre = Int();
  const int act = Int();
  double amount = 0.0;
  // Taken before the amount is read, so the error names the line where reading it began.
  const DWORD line = S().line;
  const bool number = idl_read_finite_real(f_, &amount);
  if (S().error) return;
  if (act < 0 || act >= m_->actslots || !m_->acts[act].inuse || centre < 0 ||
      centre >= m_->costctrslots) {
    Refuse(act, m_->actslots);
    return;
  }
  // A cost that is no number (an exponent past the range, a letter) is
  // refused with its line, not stored as a part of it; a number is judged
  // by the rule a script's put and the XML import judge a cost by (one
  // below zero is kept, as the Costs tab keeps it and the writer writes it).
  const pm::procdata::ValueRule* rule =
      pm::procdata::FindValueRule(ZQActivityCost::kClassId, ZQProperty::kCost);
  if (!number || (rule && !pm::procdata::JudgeNumber(*rule, amount).empty())) {
    S().line = line;
    ex::SetIdlError(ex::kIdlErrCost);
    return;
  }
  // The flag byte holds the cost's override flags, 0 for most costs: every
  // row is a cost.
  const int k = set_actcost(m_, act, centre, amount);
  if (k >= 0) m_->acts[act].costs[k].ovflags = static_cast<BYTE>(flag);
}

void ToolBlock::Definition(int i) {
  sUdf& u = m_->udfs[i];
  BYTE type = static_cast<BYTE>(Int());
  // Types past the last one name no storage: such a row is a free slot.
  if (type > XVUdpDataType::kCharacterList) type = 0;
  // A value's storage follows its definition's type and option byte: a slot
  // keeps the definition it was given first.
  if (u.type != 0) {
    Refuse(i, i);
    return;
  }
  if (type != 0) {
    // The number of words follows the model's category slots, not a count in the row: 40 slots
    // take 2 words. A W line that enlarges the slots must therefore come before this table.
    const int n = m_->udpcatslots;
    const int words = n > 0 ? (n - 1) / 32 + 1 : 0;
    std::vector<DWORD> w(static_cast<std::size_t>(words));
    for (DWORD& x : w) x = idl_read_hex(f_);
    delete u.catbits;
    u.catbits = UlongsToBits(w.data(), n);
  }
  const int has_name = Int();
  const int has_list = Int();
  if (Rev() > 56) {
    u.fmt = static_cast<BYTE>(Int());
  } else {
    const bool real = type == XVUdpDataType::kReal || type == XVUdpDataType::kRealList;
    const bool date = type == XVUdpDataType::kDate || type == XVUdpDataType::kDateList;
    // Older files give no format, so it follows from the type: 2 for real numbers, 1 for dates, 0
    // for the rest, lists included in each case.
    u.fmt = real ? 2 : date ? 1 : 0;
  }
  u.type = type;
  char* name = has_name ? NameOrNull() : nullptr;
  if (type == 0)
    farzfree(name);  // a free slot keeps no name
  else if (has_name)
    ex::IdlSetText(u.name, name);
  if (!has_list || type < XVUdpDataType::kTextList || type > XVUdpDataType::kCharacterList) return;
  const int count = Int();
  if (count == ex::kIdlNoNumber || !CountFits(count)) {
    ex::SetIdlError(ex::kIdlErrRowNumber);
    return;
  }
  if (u.list) return Refuse(i, i);  // one value list per definition
  // Size of one member as the list stores it; the switch below has to write the same type, or
  // members would overlap or run past the block.
  const std::size_t width = type == XVUdpDataType::kTextList || type == XVUdpDataType::kCommandList
                                ? sizeof(char*)
                            : type == XVUdpDataType::kIntegerList ? sizeof(LONG)
                            : type == XVUdpDataType::kDateList    ? sizeof(uDate)
                            : type == XVUdpDataType::kRealList    ? sizeof(double)
                                                                  : sizeof(BYTE);
  auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
  if (!list) return;
  list->n = list->nstr = count;
  // The extra byte keeps the request above zero for an empty list.
  list->vals = farzmalloc(static_cast<DWORD>(width * static_cast<std::size_t>(count) + 1));
  list->ids = static_cast<PtUCObjectId**>(
      farzmalloc(static_cast<DWORD>(sizeof(PtUCObjectId*) * static_cast<std::size_t>(count) + 1)));
  // Attached before the members are read, so a list cut short by an error already belongs to the
  // definition.
  u.list = list;
  for (int k = 0; k < count && !S().error; ++k) {
    switch (type) {
      case XVUdpDataType::kTextList:
      case XVUdpDataType::kCommandList:
        static_cast<char**>(list->vals)[k] = NameOrNull();
        break;
      case XVUdpDataType::kIntegerList:
        static_cast<LONG*>(list->vals)[k] = Long();
        break;
      case XVUdpDataType::kDateList:
        idl_read_date(f_, &static_cast<uDate*>(list->vals)[k]);
        break;
      case XVUdpDataType::kRealList:
        static_cast<double*>(list->vals)[k] = idl_read_real(f_);
        break;
      default:
        // Blanks are skipped before each member, so a blank or tab can't be a member itself.
        static_cast<BYTE*>(list->vals)[k] = static_cast<BYTE>(SkipWhite(f_));
        break;
    }
  }
}

// Adds one UDP value to an activity or an arrow. The two hex words mean different things by type,
// so the definition has to be known: the definitions table must be read before this one.
void ToolBlock::Value(bool activities) {
  const int owner = Int();
  const int udf = Int();
  DWORD w0 = idl_read_hex(f_);
  DWORD w1 = idl_read_hex(f_);
  if (S().error) return;
  if (udf == -1) {
    // A value without definition is written as "N 0 -1 '0 0'": the quoted
    // text belongs to the row.
    const int c = SkipWhite(f_);
    idl_unget_char(c);
    if (c == '\'') farzfree(idl_read_name(f_));
    return;
  }
  const int owners = activities ? m_->actslots : m_->icomslots;
  const bool owner_used = owner >= 0 && owner < owners &&
                          (activities ? m_->acts[owner].inuse : m_->icoms[owner].inuse) != 0;
  if (!owner_used || udf < 0 || udf >= m_->udfslots || m_->udfs[udf].type == 0) {
    Refuse(owner, owners);
    return;
  }
  const BYTE type = m_->udfs[udf].type;
  sIudf v{};
  v.udf = udf;
  switch (type) {
    case XVUdpDataType::kText:
    case XVUdpDataType::kCommand:
    case XVUdpDataType::kParagraph: {
      // The word says just whether a text follows. Before revision 40 the low 16 bits alone count,
      // so 0x00050000 means no text there but does mean one in later files.
      const bool set = Rev() < 40 ? (w0 & 0xFFFF) != 0 : w0 != 0;
      if (set) v.val.text = type == XVUdpDataType::kParagraph ? TextOrNull() : NameOrNull();
      break;
    }
    case XVUdpDataType::kDate:
      v.val.date = pm::procdata::UnpackDate(w0);
      break;
    default:
      if (type >= XVUdpDataType::kTextList) {
        if (Rev() < 57) {
          // Older files hold a single choice in the first word. It is recast into the newer form,
          // count in the high half and choice in the low half: 3 becomes 0x00010003, read below as
          // count 1, choice 3.
          w1 = (1u << 16) | (w0 & 0xFFFF);
          w0 = 0;
        }
        short count = static_cast<short>(w1 >> 16);
        short one = static_cast<short>(w1 & 0xFFFF);
        // With several choices allowed, a count of 0 or less is stored as count 0 and choice -1, a
        // count of 1 needs no more input, and from 2 on a list of place and member pairs follows.
        if (Rev() >= 57 && pm::arrows::is_multisel_udf(m_, udf)) {
          if (count < 2) {
            if (count <= 0) {
              count = 0;
              one = static_cast<short>(-1);
            }
          } else {
            const LONG k = Long();
            // The selection must hold as many members as the value word says.
            if (k != count || !CountFits(k)) {
              Refuse(k, count);
              return;
            }
            auto* many = static_cast<WORD*>(farzmalloc(static_cast<DWORD>(sizeof(WORD) * k + 1)));
            for (LONG s = 0; s < k && !S().error; ++s) {
              const LONG place = Long();
              const LONG member = Long();
              // The place decides which element is written, so it is checked before use; the array
              // isn't attached to the value yet and has to be freed here.
              if (place < 0 || place >= k) {
                farzfree(many);
                Refuse(place, s);
                return;
              }
              if (many) many[place] = static_cast<WORD>(member);
            }
            v.val.sel.many = many;
          }
        }
        v.val.sel.one = one;
        v.val.sel.count = count;
      } else {
        // Other types keep their eight bytes as they are, first word first.
        std::memcpy(v.val.raw, &w0, 4);
        std::memcpy(v.val.raw + 4, &w1, 4);
      }
      break;
  }
  if (activities)
    add_audf(m_, owner, &v, 1);
  else
    add_iudf(m_, owner, &v, 1);
}

// Builds the 16 bytes from five numbers of 4, 2, 2, 4 and 4 bytes, lowest byte first: 0x11223344
// as the first gives 44 33 22 11. A sixth number follows them. The caller owns the result, which
// may be null.
PtUCObjectId* ToolBlock::ReadId() {
  BYTE guid[16] = {};
  auto put = [&](int at, DWORD v, int bytes) {
    for (int b = 0; b < bytes; ++b) guid[at + b] = static_cast<BYTE>(v >> (8 * b));
  };
  put(0, static_cast<DWORD>(Long()), 4);
  put(4, static_cast<DWORD>(Long()), 2);
  put(6, static_cast<DWORD>(Long()), 2);
  put(8, static_cast<DWORD>(Long()), 4);
  put(12, static_cast<DWORD>(Long()), 4);
  const DWORD number = static_cast<DWORD>(Long());
  bool zero = number == 0;
  for (BYTE b : guid) zero = zero && b == 0;
  // The writer gives an object without identifier a line of zeros.
  return zero ? nullptr : new PtUCObjectId(guid, number);
}

void ToolBlock::Entity(int i, LONG expected) {
  sEnt& e = m_->ents[i];
  const BYTE flag = static_cast<BYTE>(Int());
  const DWORD old = Rev() < 69 ? static_cast<DWORD>(Long()) : 0;
  Int();  // not used
  int model = Int();
  // The number is read in older files too, to keep the input in step, but its value is dropped for
  // -1.
  if (Rev() < 69) model = -1;
  const int has_name = Int();
  const int has_defn = Rev() > 33 ? Int() : 0;
  PtUCObjectId* id = nullptr;
  if (Rev() < 69) {
    e.xvonly = (old & 0x80000000u) ? 1 : 0;
    e.generated = (old & 0x40000000u) ? 1 : 0;
    const BYTE zero[16] = {};
    // Older files give no identifier, so one is made of zero bytes and the row number: row 5 gets
    // number 5.
    id = new PtUCObjectId(zero, static_cast<DWORD>(i));
  } else {
    // The identifier line repeats the row number, which is compared with the same counter as the
    // row itself.
    idl_read_row_number(f_, expected);
    if (S().error) return;
    id = ReadId();
  }
  char* name = has_name ? NameOrNull() : nullptr;
  char* defn = has_defn ? NameOrNull() : nullptr;
  if (!(flag & kEntityInUse)) {
    // A free slot keeps nothing (nothing would free it).
    delete id;
    farzfree(name);
    farzfree(defn);
    e.name = static_cast<char*>(farzfree(e.name));
    e.defn = static_cast<char*>(farzfree(e.defn));
    delete e.qnid;
    e.qnid = nullptr;
    e.eflags = flag;
    return;
  }
  delete e.qnid;
  // The slot takes over the identifier; in the free-slot branch above it is deleted instead, so it
  // has one owner or none.
  e.qnid = id;
  e.tvsrc = model;
  e.eflags = flag;
  if (has_name) ex::IdlSetText(e.name, name);
  if (has_defn) ex::IdlSetText(e.defn, defn);
  if ((flag & kEntityInUse) && e.name && *e.name && ents_) {
    LONG at = 0;
    // As with arrows, the first entity of a name is the one the index keeps.
    if (ents_->FindID(e.name, at) == -1) ents_->AddIdx(at, i);
  }
}

void ToolBlock::Attribute(int i, LONG expected) {
  sEA& a = m_->atts[i];
  a.eflags = static_cast<BYTE>(Int());
  DWORD old[2] = {0, 0};
  if (Rev() < 69)
    for (DWORD& w : old) w = static_cast<DWORD>(Long());
  a.ent = Int();
  if (Rev() < 69) Int();  // not used
  const int has_name = Int();
  const int has_own = Int();
  const int has_defn = Rev() > 33 ? Int() : 0;
  int has_type = 0;
  PtUCObjectId* id = nullptr;
  if (Rev() < 69) {
    a.xvonly = a.generated = 0;
    // Older files pack two flags and the identifier number into two words. The flags are looked at
    // if either top bit of the second word is set; the low 30 bits are the number. A second word
    // of 0x80000007 gives xvonly 1 and number 7.
    if (old[1] & 0xC0000000u) {
      a.xvonly = ((old[0] | old[1]) & 0x80000000u) ? 1 : 0;
      a.generated = (old[0] & 0x40000000u) ? 1 : 0;
    }
    const BYTE zero[16] = {};
    id = new PtUCObjectId(zero, old[1] & 0x3FFFFFFFu);
  } else {
    has_type = Int();
    idl_read_row_number(f_, expected);
    if (S().error) return;
    id = ReadId();
  }
  // The elements of a braced list are evaluated in order, so the texts are read as the file gives
  // them: parent name, own name, definition, data type.
  char* texts[4] = {has_name ? NameOrNull() : nullptr, has_own ? NameOrNull() : nullptr,
                    has_defn ? NameOrNull() : nullptr,
                    has_type && Rev() > 68 ? NameOrNull() : nullptr};
  if (!(a.eflags & kEntityInUse)) {
    // A free slot keeps nothing (nothing would free it).
    delete id;
    for (char* t : texts) farzfree(t);
    for (char** t : {&a.parentname, &a.name, &a.defn, &a.datatype})
      *t = static_cast<char*>(farzfree(*t));
    if (m_->att_ids && i < m_->attslots) {
      delete m_->att_ids[i];
      m_->att_ids[i] = nullptr;
    }
    return;
  }
  if (m_->att_ids && i < m_->attslots) {
    // Attribute identifiers live in the parallel array, not in the record. The old one goes first,
    // and without an array the new one is deleted, as nothing else would hold it.
    delete m_->att_ids[i];
    m_->att_ids[i] = id;
  } else {
    delete id;
  }
  char** fields[4] = {&a.parentname, &a.name, &a.defn, &a.datatype};
  // A text that is absent leaves the slot's earlier one in place.
  for (int k = 0; k < 4; ++k)
    if (texts[k]) ex::IdlSetText(*fields[k], texts[k]);
}

// Activities that stand for an arrow or an entity show its name.
void ToolBlock::BorrowNames() {
  // The pointer is shared, not copied: an activity of kind 2 with xref 4 points at the very name
  // arrow 4 owns. That is why this waits for all tables, since a later arrow row could free the
  // name. A referent outside its table or not in use leaves the name null.
  for (int i = 0; m_->acts && i < m_->actslots; ++i) {
    sActiv& a = m_->acts[i];
    if (a.kind != 2 && a.kind != 3) continue;
    a.name = nullptr;
    if (!a.inuse) continue;
    if (a.kind == 2 && m_->icoms && a.xref >= 0 && a.xref < m_->icomslots &&
        m_->icoms[a.xref].inuse)
      a.name = m_->icoms[a.xref].name;
    if (a.kind == 3 && m_->ents && a.xref >= 0 && a.xref < m_->entslots &&
        (m_->ents[a.xref].eflags & kEntityInUse))
      a.name = m_->ents[a.xref].name;
  }
}

}  // namespace

void idl_read_tool_block(HANDLE file, sModel* model, CsActivIndex* /*acts*/, CsIcomIndex* icoms,
                         CsEntityIndex* ents) {
  // Without a model nothing is read, so the input stays where it was.
  if (!model) return;
  ToolBlock(file, model, icoms, ents).Run();
}
