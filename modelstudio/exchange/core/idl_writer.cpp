// The IDL writer. Every fragment goes through the library's exchange text
// output (ltoidl, ltoidliq), which keeps the 78-column count; the stream
// under it writes CR LF line ends and reports failed writes.
#include "modelstudio/exchange/core/idl_writer.h"

#include <cstdarg>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_stream.h"
#include "modelstudio/exchange/core/idl_tables.h"
#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/fonts.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_open.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "procdata/core/warning_message.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

using pm::exchange::IdlTable;
using pm::exchange::IdlTableNumber;

// Export options (g_idloutflgs).
constexpr int kOptCosts = 1;
// The bits combine: 5 writes the cost and data usage tables without the UDP ones. Any non-zero
// value also brings in the activity and arrow tables and, in exchange, shortens the glossary.
constexpr int kOptUdps = 2;
constexpr int kOptDataUsage = 4;

// Numbering style handed to IdlNodeNumber for every diagram. It outlives an export: save_idl_file
// sets it to 1 or 2 for each file, and ResetIdlWriter puts it back to 1.
int s_style = 1;

// --- small text helpers ---

char* NewText(const std::string& s) {
  // One byte more than the text, for the terminator. The result is null when the allocation fails;
  // otherwise the caller owns it and releases it with farzfree, as TakeText and Label do.
  auto* t = static_cast<char*>(farzmalloc(static_cast<DWORD>(s.size() + 1)));
  if (t) std::memcpy(t, s.c_str(), s.size() + 1);
  return t;
}

// Building a std::string from a null pointer is undefined, so optional model texts pass through
// here and come out empty.
std::string Str(const char* s) { return s ? s : ""; }
bool Has(const char* s) { return s && *s; }

// Formats into a fixed buffer first and falls back to a second pass of the exact size. A result of
// 255 characters still fits beside its terminator; 256 characters take the second pass. The
// arguments are not type checked, so they must match the format.
std::string Fmt(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, n);
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  // The first vsnprintf has used up the argument list, so it must be started again before it can
  // be read a second time.
  va_start(args, format);
  std::vsnprintf(big.data(), big.size(), format, args);
  va_end(args);
  // Drops the extra place that held the terminator, so that size() is the length of the text.
  big.resize(static_cast<std::size_t>(n));
  return big;
}

// Takes over an allocated text: the content is copied and the original released, so the caller
// must not use the pointer afterwards. A null pointer yields an empty string.
std::string TakeText(char* t) {
  std::string s = Str(t);
  farzfree(t);
  return s;
}

std::string MessageD(pm::uiresources::StringId id, int d) { return Str(LoadMsgStr1d(id, d)); }

// The writer of one export: the stream and the model.
class Writer {
 public:
  // Both pointers are borrowed. The stream is neither closed nor flushed here, and the model must
  // stay in place until Run returns.
  Writer(std::FILE* f, sModel* m) : f_(f), m_(m) {}
  void Run();

 private:
  // Fragments: bare, between quotes (quoting rules), escaped and quoted,
  // made single-line and quoted.
  void Put(const std::string& s) { ltoidl(f_, s.c_str()); }
  // The caller writes the quotation marks itself. A null text writes nothing, which leaves an
  // empty pair of quotes in the output.
  void Quoted(const char* s) {
    if (s) ltoidliq(f_, s);
  }
  // The allocated escaped copy is handed to fltoidliq and not touched here again.
  void Escaped(const char* s) {
    if (char* e = idl_escape_text(s)) fltoidliq(f_, e);
  }
  void SingleLine(const char* s) {
    if (!Has(s)) return;
    if (char* t = CopyStringStripCRs(s)) fltoidliq(f_, t);
  }
  void Date(const uDate& d) { Put(Fmt("%d/%d/%d ;\n", d.day, d.month, d.year)); }
  // A date counts as set as soon as one of its parts is not zero; an all-zero date means none, and
  // callers then leave out the whole statement.
  static bool DateSet(const uDate& d) { return d.year || d.month || d.day; }
  void Point(const sPage* p, int x, int y, bool clamp);
  // One text row of a table in the tool block. Statuses are written plain; the other texts go
  // through idl_escape_text, so their line ends become <CR> marks and the row stays a single
  // quoted text.
  void TextLine(const char* s, bool plain) {
    Put("       '");
    if (plain)
      Quoted(s);
    else
      Escaped(s);
    Put("'\n");
  }

  const char* ModelStatus() const { return m_->status; }
  std::string ProjectName() const { return Has(m_->project) ? m_->project : Str(m_->name); }
  // Gives null for a negative index, one past the table, a missing table or a free slot, so
  // callers can pass an unchecked reference but must test the result.
  sActiv* Act(int i) const {
    return m_->acts && i >= 0 && i < m_->actslots && m_->acts[i].inuse ? &m_->acts[i] : nullptr;
  }
  sIcom* Icom(int i) const {
    return m_->icoms && i >= 0 && i < m_->icomslots && m_->icoms[i].inuse ? &m_->icoms[i] : nullptr;
  }

  void Header();
  void ModelStatement();
  void ToolBlock();
  void ActivityTable();
  void ArrowTable();
  void CostTables();
  void UdpTables();
  void UdpValueTable(IdlTable table, bool activities);
  void DataUsageTables();
  void BitSet(const RWBitVec* set, int n);
  void Diagrams();
  void DiagramBlock(int index);
  void TextPage(int index);
  void Boxes(const sDiagr& d);
  void ArrowSegments(const sDiagr& d);
  void ArrowSegment(const sDiagr& d, int kind, int index);
  void SourceEnd(const sDiagr& d, int kind, int index);
  void SinkEnd(const sDiagr& d, int src_kind, int src_index, int kind, int index);
  void BoxReference(const sDiagr& d, int kind, int index, bool sink);
  void TunnelReference(const sPage* p, int link);
  void Connections(const sPage* p, int kind, int index, bool sink);
  void Label(const sDiagr& d, int link, const std::vector<std::pair<int, int>>& path);
  void Notes(const sDiagr& d);
  void Glossary();

  std::FILE* f_;
  sModel* m_;
  // A deque, because adding at its end does not move the elements already there: gp_cww and the
  // active workspace hold plain pointers into it while the diagrams are written.
  std::deque<_sCww> spare_;  // workspaces of diagrams that have none
};

// "(x<list separator>y) " with five decimals in the user's number format.
void Writer::Point(const sPage* p, int x, int y, bool clamp) {
  // A missing page or a size of zero or less counts as 1, which avoids a division by zero. On a
  // page 1000 units wide, x = 250 becomes 0.25.
  const float w = p && p->aawdt > 0 ? static_cast<float>(p->aawdt) : 1.0f;
  const float h = p && p->aahgt > 0 ? static_cast<float>(p->aahgt) : 1.0f;
  float fx = static_cast<float>(x) / w;
  float fy = static_cast<float>(y) / h;
  // Clamping keeps points that lie slightly off the page, such as shifted label points, within 0
  // to 1. Notes pass false and may lie outside.
  if (clamp) {
    fx = fx < 0.0f ? 0.0f : (fx > 1.0f ? 1.0f : fx);
    fy = fy < 0.0f ? 0.0f : (fy > 1.0f ? 1.0f : fy);
  }
  const std::string sx = TakeText(double_to_str(5, 6, fx));
  const std::string sy = TakeText(double_to_str(5, 6, fy));
  // The separator comes from the user's settings because the decimal mark may itself be a comma:
  // with a semicolon, 0.25 and 0.5 stay distinct as "(0,25000;0,50000) ". A comma is used when no
  // separator is set.
  Put("(" + sx + (Has(g_intl.slist) ? g_intl.slist : ",") + sy + ") ");
}

void Writer::Run() {
  Header();
  ModelStatement();
  // The glossary and the end still belong to the exported model; the
  // remembered workspace (and with it its model) comes back after them.
  _sCww* const remembered = gp_cww;
  // Diagrams makes one workspace after another the current one, which is why the pointer was saved
  // just before.
  Diagrams();
  Glossary();
  Put("  ENDMODEL ;\n\nENDKIT ;\n");
  // Until this line gp_cww may point into spare_, which is destroyed with the writer. Restoring
  // it, even to null, leaves no pointer to a dead workspace behind.
  gp_cww = remembered;
  if (remembered) pm::exchange::ActivateCww(remembered);
}

void Writer::Header() {
  Put("KIT ;\n  IDL VERSION 1.2.8 ;\n");
  if (s_style == 2) Put("  WARNING 'NON-STANDARD IDL, More than 9 Boxes per diagram.' ;\n");
  // Only the first context diagram in use counts. The search ends there even if its activity has
  // no name, and then no title is written.
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    const sDiagr& d = m_->dgrs[i];
    if (!DiagSlotInUse(d) || d.kind != kDiagContext) continue;
    if (const sActiv* a = Act(d.actid); a && Has(a->name)) {
      Put("  TITLE '");
      SingleLine(a->name);
      Put("' ;\n");
    }
    break;
  }
  if (Has(m_->author)) {
    Put("  AUTHOR '");
    Quoted(m_->author);
    Put("' ;\n");
  }
  if (DateSet(m_->created)) {
    Put("  CREATION DATE ");
    Date(m_->created);
  }
  if (Has(m_->name)) {
    Put("  PROJECT NAME '");
    Quoted(ProjectName().c_str());
    Put("' ;\n");
  }
}

void Writer::ModelStatement() {
  Put("\n  MODEL '");
  Quoted(m_->name);
  Put("'\n");
  // The tool block stands inside the MODEL statement, between the quoted name and the semicolon
  // that ends it.
  ToolBlock();
  Put(" ;\n");
  if (Has(m_->author)) {
    Put("    AUTHOR '");
    Quoted(m_->author);
    Put("' ;\n");
  }
  if (Has(m_->name)) {
    Put("    PROJECT NAME '");
    Quoted(ProjectName().c_str());
    Put("' ;\n");
  }
  Put("\n");
}

void Writer::ToolBlock() {
  Put("    {KWI\n");
  // Fonts keep their slot number, so free slots leave gaps in the numbering. The D and G rows and
  // the {KWI I ...} marks in boxes, labels and notes refer to these same numbers.
  for (int i = 0; m_->fonts && i < m_->fontslots; ++i) {
    const sTparms& t = m_->fonts[i];
    if (!t.inuse) continue;
    const LOGFONT& lf = t.logfont;
    Put(Fmt("    F %d %d %d %d %d %d\n", i, static_cast<int>(lf.lfHeight),
            static_cast<int>(lf.lfWidth), static_cast<int>(lf.lfEscapement),
            static_cast<int>(lf.lfOrientation), static_cast<int>(lf.lfWeight)));
    Put(Fmt("      %d %d %d %d %d %d %d %d\n", lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
            lf.lfCharSet, lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
            lf.lfPitchAndFamily));
    Put(Fmt("      %d '", t.ptsize));
    // The length is bounded by the array, since a face name that fills it completely would have no
    // terminator to stop at.
    Quoted(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName)).c_str());
    Put("'\n");
  }
  Put(Fmt("    D %d %d %d %d %d %d %d %d %d\n", m_->cda_fnt, m_->cdi_fnt, m_->dda_fnt, m_->ddi_fnt,
          m_->tb_fnt, m_->bdu_fnt, m_->bds_fnt, m_->nt_fnt, m_->rpt_fnt));
  Put(Fmt("    G %d %d\n", m_->dgrt_fnt, m_->dgrn_fnt));
  const std::pair<const char*, const char*> texts[] = {{"    E '", m_->descr},
                                                       {"    S '", m_->scope},
                                                       {"    V '", m_->viewpoint},
                                                       {"    P '", m_->purpose},
                                                       {"    O '", m_->source}};
  // Each optional text has its own letter, so a missing one is simply left out and no placeholder
  // is needed.
  for (const auto& [head, text] : texts) {
    if (!Has(text)) continue;
    Put(head);
    Escaped(text);
    Put("'\n");
  }
  if (Has(ModelStatus())) {
    Put("    T '");
    Quoted(ModelStatus());
    Put("'\n");
  }
  // The currency field is a byte array: the placement is in its first byte and the symbol starts
  // at kCurrencySymbolOffset. At most 10 characters are read, and a missing terminator does no
  // harm.
  const std::string symbol = m_->currency
                                 ? std::string(m_->currency + kCurrencySymbolOffset,
                                               strnlen(m_->currency + kCurrencySymbolOffset, 10))
                                 : std::string();
  // The byte is read as signed, so a stored 255 is written as -1.
  const int place = m_->currency ? static_cast<signed char>(m_->currency[0]) : 0;
  if (m_->currency && (symbol != DefaultCurrencySymbol() || place != DefaultCurrencyPlace())) {
    // A currency other than the one a new model takes: its placement and
    // symbol, so that the model read back keeps them (an empty symbol too).
    Put(Fmt("    C %d '", place));
    Escaped(symbol.c_str());
    Put("'\n");
  }
  Put(Fmt("    R %d\n", static_cast<int>(g_datarev)));
  // Glossary makes the opposite choice on the same flags: what these two tables carry is left out
  // there, and without options the glossary carries the details itself.
  if (g_idloutflgs) {
    ActivityTable();
    ArrowTable();
  }
  if (g_idloutflgs & kOptCosts) CostTables();
  if (g_idloutflgs & kOptUdps) UdpTables();
  if (g_idloutflgs & kOptDataUsage) DataUsageTables();
  // This row holds the brace that closes the {KWI block opened at the top, so further tables must
  // be written before it.
  Put(m_->timeframe ? "    M 1  }\n" : "    M 0  }\n");
}

// The header row gives the table number, the slots and the records in use. Each slot then gets its
// rows, free ones included, so that a position in the file equals the slot index that other tables
// use as a reference.
void Writer::ActivityTable() {
  if (m_->nacts <= 0 || !m_->acts) return;
  Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kActivities), m_->actslots, m_->nacts));
  for (int i = 0; i < m_->actslots; ++i) {
    const sActiv& a = m_->acts[i];
    // A free slot still takes two rows, the same number of numeric rows as a record in use, but no
    // text rows.
    if (!a.inuse) {
      Put(Fmt("      %d 0 0 0 0 0 0 0 0 0.0 0.0\n", i));
      Put("      255 255 255 0 -1 0 0 0\n");
      continue;
    }
    // The model's status stands in for a missing one. The flag and the text row below both use
    // this resolved value, so they cannot disagree.
    const char* status = Has(a.status) ? a.status : ModelStatus();
    const bool note = a.notes && Has(a.notes->note);
    // A record without a name of its own (a further occurrence of a data
    // store, say, which shows its master's) says so in its name flag and
    // writes no name, so that the reader gives it none.
    Put(Fmt("      %d %d %d %d %d %d %d %d %d %lf %lf\n", i, a.inuse, a.nudis, Has(a.name) ? 1 : 0,
            Has(a.defn), Has(a.author), note, Has(a.source), Has(status), a.aval0, a.aval1));
    Put(Fmt("      %d %d %d %d %d %d %d %d\n", a.clr[0], a.clr[1], a.clr[2], a.kind, a.xref,
            a.boxtype, a.orig, a.num));
    // The text rows follow in the order of their flags in the first row. Flags 1 0 1 0 0 1 mean
    // that exactly three texts come next: name, author and status. Changing a condition here means
    // changing its flag as well.
    if (Has(a.name)) TextLine(a.name, false);
    if (Has(a.defn)) TextLine(a.defn, false);
    if (Has(a.author)) TextLine(a.author, false);
    if (note) TextLine(a.notes->note, false);
    if (Has(a.source)) TextLine(a.source, false);
    if (Has(status)) TextLine(status, true);
  }
}

// Built like the activity table, with two numeric rows for each slot and then the texts that the
// flags announce. Free slots are written too, so arrow numbers used elsewhere remain valid.
void Writer::ArrowTable() {
  if (m_->nicoms <= 0 || !m_->icoms) return;
  Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kArrows), m_->icomslots, m_->nicoms));
  for (int i = 0; i < m_->icomslots; ++i) {
    const sIcom& c = m_->icoms[i];
    if (!c.inuse) {
      Put(Fmt("      %d 0 0 0 0 0 0\n", i));
      Put("      255 255\n");
      continue;
    }
    const char* status = Has(c.status) ? c.status : ModelStatus();
    Put(Fmt("      %d %d %d %d %d %d %d\n", i, c.inuse, c.nudis, Has(c.name), Has(c.defn),
            Has(c.author), Has(status)));
    Put(Fmt("      %d %d\n", c.clr[0], c.clr[1]));
    if (Has(c.name)) TextLine(c.name, false);
    if (Has(c.defn)) TextLine(c.defn, false);
    if (Has(c.author)) TextLine(c.author, false);
    if (Has(status)) TextLine(status, true);
  }
}

void Writer::CostTables() {
  if (m_->ncostctrs > 0 && m_->costctrs) {
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kCostCentres), m_->costctrslots,
            m_->ncostctrs));
    for (int i = 0; i < m_->costctrslots; ++i) {
      const sCcent& c = m_->costctrs[i];
      if (!c.inuse) {
        Put(Fmt("      %d 0 0 0\n", i));
        continue;
      }
      Put(Fmt("      %d %d %d %d\n", i, c.inuse, Has(c.name), Has(c.defn)));
      if (Has(c.name)) TextLine(c.name, false);
      if (Has(c.defn)) TextLine(c.defn, false);
    }
  }
  // Costs are written as one table for each activity that has any. The activity's index is
  // repeated in every row, since the header does not name the owner.
  for (int i = 0; m_->acts && i < m_->actslots; ++i) {
    const sActiv& a = m_->acts[i];
    if (!a.inuse || a.ncosts <= 0 || !a.costs) continue;
    // The header gives twice the number of costs: an activity with three of them has the header
    // counts 6 6, followed by rows 0 to 2.
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kCosts), 2 * a.ncosts, 2 * a.ncosts));
    for (int k = 0; k < a.ncosts; ++k) {
      const sAcost& c = a.costs[k];
      Put(Fmt("      %d %d %d %d %lf\n", k, c.ovflags, c.ccent, i, c.cost));
    }
  }
}

// A bit set over n categories, word by word, four words to a line.
void Writer::BitSet(const RWBitVec* set, int n) {
  // Rounds up to whole 32-bit words: 32 categories take one word, 33 take two, and none leaves
  // just the line end.
  const int words = (n + 31) / 32;
  std::vector<std::uint32_t> w = set ? set->ToWords() : std::vector<std::uint32_t>{};
  for (int i = 0; i < words; ++i) {
    // The set may be missing or shorter than the category table. Words it does not have are
    // written as 0, so the number of words depends on n alone.
    Put(Fmt("   %x", i < static_cast<int>(w.size()) ? w[i] : 0u));
    if ((i + 1) % 4 == 0) Put("\n");
  }
  Put("\n");
}

void Writer::UdpTables() {
  // A negative slot count is treated as zero, so the loops and bit sets below write no entries for
  // it.
  const int n = m_->udpcatslots > 0 ? m_->udpcatslots : 0;
  Put(Fmt("    W %d\n", n));
  for (RWBitVec* set : m_->catsets) BitSet(set, n);
  Put("      ");
  // First a 1 or 0 for each category, 32 to a line, then the names of those marked 1. The reader
  // needs the marks to know which category a name belongs to.
  for (int c = 0; c < n; ++c) {
    Put(Fmt(" %d", m_->udpcat_names && Has(m_->udpcat_names[c]) ? 1 : 0));
    if ((c + 1) % 32 == 0) Put("\n");
  }
  Put("\n");
  for (int c = 0; m_->udpcat_names && c < n; ++c)
    if (Has(m_->udpcat_names[c])) TextLine(m_->udpcat_names[c], false);

  if (m_->nudfs > 0 && m_->udfs) {
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kUdpDefinitions), m_->udfslots,
            m_->nudfs));
    for (int i = 0; i < m_->udfslots; ++i) {
      const sUdf& u = m_->udfs[i];
      // Type 0 marks a free definition. A type beyond the last known one is written the same way,
      // because the code below could not tell what its list holds.
      if (u.type == 0 || u.type > XVUdpDataType::kCharacterList) {
        Put(Fmt("      %d 0 0 0 0\n", i));
        continue;
      }
      Put(Fmt("      %d %d ", i, u.type));
      BitSet(u.catbits, n);
      // This relies on the order of the type constants: the list types come last, from kTextList
      // up to kCharacterList. The same test is used for the values in UdpValueTable.
      const bool list_type = u.type >= XVUdpDataType::kTextList;
      const bool has_list = list_type && u.list && u.list->n > 0;
      Put(Fmt("      %d %d\n", Has(u.name), has_list ? 1 : 0));
      Put(Fmt("          %d\n", u.fmt));
      if (Has(u.name)) TextLine(u.name, false);
      if (!has_list) continue;
      Put(Fmt("       %d\n", u.list->n));
      for (int k = 0; k < u.list->n; ++k) {
        // The list is an untyped pointer, so the definition's type alone decides how its elements
        // are read. A new list type needs its own case, or it would be read as single bytes by the
        // default.
        switch (u.type) {
          case XVUdpDataType::kTextList:
          case XVUdpDataType::kCommandList:
            TextLine(static_cast<char**>(u.list->vals)[k], false);
            break;
          case XVUdpDataType::kIntegerList:
            Put(Fmt("       %ld\n", static_cast<long>(static_cast<LONG*>(u.list->vals)[k])));
            break;
          case XVUdpDataType::kDateList: {
            const uDate& dt = static_cast<uDate*>(u.list->vals)[k];
            Put(Fmt("       %d/%d/%d\n", dt.day, dt.month, dt.year));
            break;
          }
          case XVUdpDataType::kRealList:
            Put(Fmt("       %lf\n", static_cast<double*>(u.list->vals)[k]));
            break;
          default:
            Put(Fmt("       %c\n", static_cast<BYTE*>(u.list->vals)[k]));
            break;
        }
      }
    }
  }
  // The value tables come after the definitions, since each value names its definition by slot
  // index.
  UdpValueTable(IdlTable::kActivityUdpValues, true);
  UdpValueTable(IdlTable::kArrowUdpValues, false);
}

void Writer::UdpValueTable(IdlTable table, bool activities) {
  const int owners = activities ? m_->actslots : m_->icomslots;
  for (int o = 0; o < owners; ++o) {
    const sIudf* values = nullptr;
    int count = 0;
    if (activities) {
      if (!m_->acts || !m_->acts[o].inuse) continue;
      values = m_->acts[o].udis;
      count = m_->acts[o].nudis;
    } else {
      if (!m_->icoms || !m_->icoms[o].inuse) continue;
      values = m_->icoms[o].udis;
      count = m_->icoms[o].nudis;
    }
    // An owner without values gets no table at all. The others have one table each, with the
    // owner's index repeated in its rows.
    if (!values || count <= 0) continue;
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(table), 2 * count, 2 * count));
    for (int k = 0; k < count; ++k) {
      const sIudf& v = values[k];
      // A value may refer to a definition that is out of range or no longer in use. It is then
      // written as a placeholder row, which keeps the row numbers continuous.
      const sUdf* u = m_->udfs && v.udf >= 0 && v.udf < m_->udfslots ? &m_->udfs[v.udf] : nullptr;
      if (!u || u->type == 0) {
        Put(Fmt("      %d 0 -1 '0 0'\n", k));
        continue;
      }
      // A value travels as two 32-bit words in hexadecimal; what they mean depends on the type of
      // its definition.
      std::uint32_t w[2] = {0, 0};
      const bool list_type = u->type >= XVUdpDataType::kTextList;
      const bool text_type = u->type == XVUdpDataType::kText ||
                             u->type == XVUdpDataType::kParagraph ||
                             u->type == XVUdpDataType::kCommand;
      // A reader reads a value's text, or its selection, only after a first
      // word that is not 0.
      if (text_type && Has(v.val.text)) w[0] = 1;
      if (list_type) {
        // The selected index goes into the low half and the number of selections into the high
        // half: index 3 with a count of 2 gives 20003. The casts to 16 bits keep a negative index
        // from spreading its sign over the count.
        w[1] = static_cast<std::uint16_t>(v.val.sel.one) |
               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(v.val.sel.count)) << 16);
      } else if (u->type == XVUdpDataType::kInteger) {
        w[0] = static_cast<std::uint32_t>(v.val.ival);
      } else if (u->type == XVUdpDataType::kCharacter) {
        w[0] = v.val.cval;
      } else if (u->type == XVUdpDataType::kDate) {
        w[0] = pm::procdata::PackDate(v.val.date);
      } else if (u->type == XVUdpDataType::kReal) {
        // The eight bytes of the number are split over both words unchanged, so no digits are lost
        // in a decimal text. On a little-endian machine 1.0 is written as 0 3ff00000.
        std::memcpy(w, v.val.raw, 8);
      }
      Put(Fmt("      %d %d %d %x %x\n", k, o, v.udf, w[0], w[1]));
      if (text_type && Has(v.val.text)) TextLine(v.val.text, false);
      // A single selection is already held in the word above. The longer list is written only when
      // the definition has the 0x80 bit and more than one entry is selected.
      if (list_type && (u->fmt & 0x80) && v.val.sel.count > 1 && v.val.sel.many) {
        Put(Fmt("    %5d\n", v.val.sel.count));
        for (int s = 0; s < v.val.sel.count; ++s) Put(Fmt("      %5d %5d\n", s, v.val.sel.many[s]));
      }
    }
  }
}

// The 16 bytes of a repository identifier as the numbers of the entity
// and attribute rows, and its serial number; zeros without one.
std::string IdLine(int pos, const PtUCObjectId* id) {
  if (!id) return Fmt("      %d 0 0 0 0 0 0\n", pos);
  BYTE b[PtUCId::kByteSize];
  id->ToBytes(b);
  // Puts four bytes together with the lowest first, whatever the alignment of the array: 01 02 00
  // 00 gives 513. The 16 bytes are split into groups of 4, 2, 2, 4 and 4.
  auto i32 = [&](int at) {
    return static_cast<long>(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
        static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24));
  };
  auto u16 = [&](int at) { return static_cast<int>(b[at] | b[at + 1] << 8); };
  return Fmt("      %d %ld %d %d %ld %ld %ld\n", pos, i32(0), u16(4), u16(6), i32(8), i32(12),
             static_cast<long>(id->GetNumber()));
}

void Writer::DataUsageTables() {
  // This call must stay ahead of everything below, so that the counts and rows are read only once
  // it has finished with them.
  pack_crud_irun(m_);
  if (m_->nents > 0 && m_->ents) {
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kEntities), m_->entslots, m_->nents));
    for (int i = 0; i < m_->entslots; ++i) {
      const sEnt& e = m_->ents[i];
      // A free slot writes both of its rows, the record row and the identifier row, as a used one
      // does.
      if (!(e.eflags & kEntityInUse)) {
        Put(Fmt("      %d 0 0 0 0 0\n", i));
        Put(Fmt("      %d 0 0 0 0 0 0\n", i));
        continue;
      }
      Put(Fmt("      %d %d 0 %d %d %d\n", i, e.eflags, e.tvsrc, Has(e.name), Has(e.defn)));
      Put(IdLine(i, e.qnid));
      if (Has(e.name)) TextLine(e.name, false);
      if (Has(e.defn)) TextLine(e.defn, false);
    }
  }
  if (m_->natts > 0 && m_->atts) {
    Put(Fmt("    B %d %d %d\n", IdlTableNumber(IdlTable::kAttributes), m_->attslots, m_->natts));
    for (int i = 0; i < m_->attslots; ++i) {
      const sEA& a = m_->atts[i];
      if (!(a.eflags & kEntityInUse)) {
        Put(Fmt("      %d 0 0 0 0 0 0\n", i));
        Put(Fmt("      %d 0 0 0 0 0 0\n", i));
        continue;
      }
      Put(Fmt("      %d %d %d %d %d %d %d\n", i, a.eflags, a.ent, Has(a.parentname), Has(a.name),
              Has(a.defn), Has(a.datatype)));
      // The identifiers are kept in an array parallel to the attributes. The array or a single
      // entry may be missing, and IdLine then writes zeros.
      const PtUCObjectId* id = m_->att_ids ? m_->att_ids[i] : nullptr;
      Put(IdLine(i, id));
      if (Has(a.parentname)) TextLine(a.parentname, false);
      if (Has(a.name)) TextLine(a.name, false);
      if (Has(a.defn)) TextLine(a.defn, false);
      if (Has(a.datatype)) TextLine(a.datatype, false);
    }
  }
  if (m_->nassocs > 0 && m_->assocs) {
    Put(Fmt("    B %d %ld %ld\n", IdlTableNumber(IdlTable::kAssociations),
            static_cast<long>(m_->nassocs), static_cast<long>(m_->nassocs)));
    // This table is walked by its count and not by a slot number, so the header gives the same
    // figure twice. Rows marked free inside that range are still written, with -1.
    for (int i = 0; i < m_->nassocs; ++i) {
      const sAssoc& a = m_->assocs[i];
      if (a.icom == kFreeDataUsageSlot)
        Put(Fmt("      %ld -1 0 0\n", static_cast<long>(i)));
      else
        Put(Fmt("      %ld %d %d %d\n", static_cast<long>(i), a.icom, a.ent, a.att));
    }
  }
  // One generic lambda serves both row types, which have the members used here in common. A change
  // to the row format therefore applies to both tables.
  auto usage = [&](IdlTable table, int n, auto* rows) {
    if (n <= 0 || !rows) return;
    Put(Fmt("    B %d %ld %ld\n", IdlTableNumber(table), static_cast<long>(n),
            static_cast<long>(n)));
    for (int i = 0; i < n; ++i) {
      const auto& r = rows[i];
      // For rows in use, the masks below drop flag bits that stay out of the file: an arrtype of
      // 0x83 is written as 3 and a cflags of 0x15 as 5.
      if (r.icom == kFreeDataUsageSlot)
        Put(Fmt("      %ld -1 0 0 0 0\n", static_cast<long>(i)));
      else
        Put(Fmt("      %ld %d %d %d %d %d\n", static_cast<long>(i), r.icom, r.act, r.key3,
                r.arrtype & 0x7F, r.cflags & 0x0F));
    }
  };
  usage(IdlTable::kCrudRows, m_->ncruds, m_->cruds);
  usage(IdlTable::kIrunRows, m_->nirun, m_->iruns);
}

void Writer::Diagrams() {
  if (g_cww) pm::exchange::ClearCww();
  int cursor = 0;
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i) {
    sDiagr& d = m_->dgrs[i];
    // Only context and decomposition diagrams that use IDEF0 and have a page are exported. Any
    // others are passed over silently.
    if (!DiagSlotInUse(d) || (d.kind != kDiagContext && d.kind != kDiagDecomposition)) continue;
    if (d.meth != kMethIdef0 || !d.page) continue;
    cursor = toggle_cursor(cursor);
    _sCww* ww = d.ww;
    if (!ww) {
      // A diagram that never had a window: a workspace for this export.
      ww = &spare_.emplace_back();
      ww->page = d.page;
      ww->model = m_;
      ww->dgrs = m_->dgrs;
      ww->dgrid = i;
    }
    // The workspace has to be current before any arrow is written: Connections looks up source
    // ends with calls that take no page argument.
    gp_cww = ww;
    pm::exchange::ActivateCww(ww);
    // Must come before DiagramBlock, because SourceEnd and SinkEnd write the letter and number
    // found in the segments. Context diagrams print no such codes and skip the step.
    if (d.kind == kDiagDecomposition) pm::exchange::SetBorderIcomCodes(ww);
    DiagramBlock(i);
    if (Has(d.text)) TextPage(i);
    pm::exchange::ClearCww();
  }
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

// --- diagrams ---

// One segment of either orientation, read through one shape.
struct Seg {
  int kind = 0;
  int index = -1;
  // For a horizontal segment fixed is its y, and start and end are x values; for a vertical one it
  // is the other way round. A line at y = 40 from x = 10 to 90 has fixed 40, start 10 and end 90.
  int fixed = 0, start = 0, end = 0, aux = 0, lnk = -1;
  int src_conn = 0, snk_conn = 0, src_actid = -1, snk_actid = -1;
  BYTE code = 0, num = 0, labd = 0;
  int StartX() const { return kind == kSegH ? start : fixed; }
  int StartY() const { return kind == kSegH ? fixed : start; }
  int EndX() const { return kind == kSegH ? end : fixed; }
  int EndY() const { return kind == kSegH ? fixed : end; }
};

template <typename S>
Seg MakeSeg(int kind, int index, const S& s, int fixed, int start, int end) {
  Seg g;
  g.kind = kind;
  g.index = index;
  g.fixed = fixed;
  g.start = start;
  g.end = end;
  g.aux = s.aux;
  g.lnk = s.lnk;
  g.src_conn = s.src_conn;
  g.snk_conn = s.snk_conn;
  g.src_actid = s.src_actid;
  g.snk_actid = s.snk_actid;
  g.code = s.auxb[0];
  g.num = s.auxb[1];
  g.labd = s.labd;
  return g;
}

// An index out of range gives an empty segment with index, link and activities at -1, so callers
// can use the result without a check of their own. The page itself must not be null.
Seg GetSeg(const sPage* p, int kind, int index) {
  if (kind == kSegH && index >= 0 && index < p->nhsegs) {
    const sHseg& s = p->hsegs[index];
    return MakeSeg(kind, index, s, s.y, s.x1, s.x2);
  }
  if (kind == kSegV && index >= 0 && index < p->nvsegs) {
    const sVseg& s = p->vsegs[index];
    return MakeSeg(kind, index, s, s.x, s.y1, s.y2);
  }
  return Seg{};
}

char IcomLetter(BYTE code) {
  switch (code) {
    case 3:
      return 'I';
    case 4:
      return 'C';
    case 5:
      return 'O';
    case 6:
      return 'M';
    default:
      return '?';
  }
}

// The box number of the first box showing the activity (from 0 on a
// context diagram, from 1 otherwise), -1 when none does.
int BoxNumberOf(const sDiagr& d, int act) {
  // The number comes from the slot and not from a count of boxes in use, so a free slot leaves a
  // gap. Boxes numbers in the same way, which makes arrow references and BOX statements agree.
  const sPage* p = d.page;
  for (int i = 0; p->dabs && i < p->dabslots; ++i)
    if (p->dabs[i].inuse && p->dabs[i].actid == act) return d.kind == kDiagContext ? i : i + 1;
  return -1;
}

void Writer::DiagramBlock(int index) {
  const sDiagr& d = m_->dgrs[index];
  const std::string node = TakeText(pm::exchange::IdlNodeNumber(m_, index, s_style));
  Put(d.sub ? "    DIAGRAM FEO " : "    DIAGRAM GRAPHIC ");
  Put(node + " ;\n");
  const sActiv* parent = Act(d.actid);
  if (parent && Has(parent->author)) {
    Put("      AUTHOR '");
    Quoted(parent->author);
    Put("' ;\n");
  }
  if (DateSet(d.created)) {
    Put("      CREATION DATE ");
    Date(d.created);
  }
  // A revision date entered by the user takes precedence over the recorded one.
  if (DateSet(d.userrevised) || DateSet(d.revised)) {
    Put("      REVISION DATE ");
    Date(DateSet(d.userrevised) ? d.userrevised : d.revised);
  }
  Put("      TITLE '");
  // An FEO diagram uses its own title if it has one. Otherwise the name of its activity is taken,
  // made single-line, and a message text with the activity's number serves as the last resort.
  if (d.sub && Has(d.title))
    Quoted(d.title);
  else if (parent && Has(parent->name))
    SingleLine(parent->name);
  else
    Quoted(MessageD(kStrActivity, d.actid).c_str());
  Put("' ;\n");
  if (Has(d.cnumber)) {
    const std::string c = d.cnumber;
    // Only the part up to the first blank is written as the number itself; the rest goes into a
    // {KWI} note with its leading blank. "AB12 draft" becomes AB12 {KWI ' draft' }. Without a
    // blank, substr returns the whole text.
    const std::size_t blank = c.find(' ');
    Put("      C-NUMBER " + c.substr(0, blank));
    if (blank != std::string::npos) {
      Put(" {KWI '");
      Quoted(c.substr(blank).c_str());
      Put("' }");
    }
    Put(" ;\n");
  }
  if (Has(d.usedat)) {
    Put("      USED AT '");
    Escaped(d.usedat);
    Put("' ;\n");
  }
  if (Has(d.pageno)) {
    Put("      PAGE NUMBER '");
    Quoted(d.pageno);
    Put("' ;\n");
  }
  const char* status = d.status;
  // The status is looked up in steps: the diagram's own, then for a decomposition that of its
  // activity, then the model's. It is written without quotes, unlike the statuses elsewhere.
  if (!Has(status) && d.kind == kDiagDecomposition && parent) status = parent->status;
  if (!Has(status)) status = ModelStatus();
  if (Has(status)) Put("      STATUS " + std::string(status) + " ;\n");
  Put("\n");
  Boxes(d);
  ArrowSegments(d);
  Notes(d);
  Put("    ENDDIAGRAM ;\n\n");
}

void Writer::TextPage(int index) {
  const sDiagr& d = m_->dgrs[index];
  // The text of a diagram becomes a diagram of its own, numbered like the graphic one with a T
  // added: A21 gives A21T.
  Put("    DIAGRAM TEXT " + TakeText(pm::exchange::IdlNodeNumber(m_, index, s_style)));
  Put(Fmt("T {KWI I %d } ;\n", d.page->dgrn_fnt));
  Put(Fmt("      MESSAGE ; \n'{KWI I %d }", d.page->dgrt_fnt));
  Escaped(d.text);
  Put("' ;\n      ENDMESSAGE ;\n\n    ENDDIAGRAM ;\n\n");
}

void Writer::Boxes(const sDiagr& d) {
  const sPage* p = d.page;
  for (int i = 0; p->dabs && i < p->dabslots; ++i) {
    const sDab& b = p->dabs[i];
    if (!b.inuse) continue;
    Put(Fmt("      BOX %d ;\n", d.kind == kDiagContext ? i : i + 1));
    Put(Fmt("        NAME '{KWI I %d %d %d %d}", b.fnt, b.txtclr, b.bkclr, b.titleclr));
    const sActiv* a = Act(b.actid);
    if (a && Has(a->name))
      Escaped(a->name);
    else
      Put(MessageD(kStrActivity, b.actid));
    Put("' ;\n        BOX COORDINATES ");
    // Two opposite corners: the left edge with rect[3], then the right edge with rect[1].
    // BoxReference takes rect[3] as the side where M arrows enter.
    Point(p, b.rect[0], b.rect[3], true);
    Point(p, b.rect[2], b.rect[1], true);
    // The first diagram in use that decomposes the activity (not an FEO
    // diagram) in IDEF0, DFD or IDEF3.
    for (int k = 0; m_->dgrs && k < m_->dgrslots; ++k) {
      const sDiagr& c = m_->dgrs[k];
      if (!DiagSlotInUse(c) || c.kind != kDiagDecomposition || c.sub || c.actid != b.actid)
        continue;
      if (c.meth != kMethIdef0 && c.meth != kMethDfd && c.meth != kMethIdef3) continue;
      // The leading semicolon ends the coordinates statement, and the one written after the loop
      // ends this reference. Without a decomposition, that last semicolon ends the coordinates
      // instead.
      Put(";\n        DETAIL REFERENCE N " + TakeText(pm::exchange::IdlNodeNumber(m_, k, s_style)));
      break;
    }
    Put(" ;\n      ENDBOX ;\n\n");
  }
}

void Writer::ArrowSegments(const sDiagr& d) {
  sPage* p = d.page;
  int kind = 0;
  int prev = -1;
  // Every source segment once, in the four passes of bget_next_source; a
  // bound on the passes keeps a damaged page from looping.
  const long bound = 4L * (p->nhsegs + p->nvsegs) + 4;
  for (long step = 0; step < bound; ++step) {
    int next_kind = 0;
    // The search resumes from the segment found last, given by orientation and index. Both must be
    // carried over together, since the same index can exist in either orientation.
    const int seg = bget_next_source(p, kind, prev, &next_kind);
    if (seg < 0) break;
    kind = next_kind;
    prev = seg;
    ArrowSegment(d, kind, seg);
  }
}

void Writer::ArrowSegment(const sDiagr& d, int kind, int index) {
  sPage* p = d.page;
  const Seg src = GetSeg(p, kind, index);
  // Links are counted from 0 in the page and from 1 in the file. JOIN and BRANCH references add
  // the same 1.
  Put(Fmt("      ARROWSEG %d ;\n", src.lnk + 1));
  Put("        SOURCE ");
  // The path first, since the source's ICOM label point stands by it.
  std::vector<std::pair<int, int>> path{{kind, index}};
  const long bound = static_cast<long>(p->nhsegs) + p->nvsegs;
  for (long step = 0; step < bound; ++step) {
    int k = 0;
    const int n = bget_next_seg(p, path.back().first, path.back().second, &k);
    // The path ends when no segment follows or when the search returns the segment it started
    // from. The bound above ends the walk if segments form a ring.
    if (n < 0 || (k == path.back().first && n == path.back().second)) break;
    path.emplace_back(k, n);
  }
  SourceEnd(d, kind, index);
  Put("        PATH ");
  // Start of the source, the starts of the later segments, end of the sink.
  int lx = src.StartX(), ly = src.StartY();
  // On a source at the border, a non-zero aux replaces the start along the direction of the
  // segment: x for a horizontal one, y for a vertical one.
  if ((src.labd & kLabdSrcBorder) && src.aux != 0) (src.kind == kSegH ? lx : ly) = src.aux;
  Point(p, lx, ly, true);
  // Each later segment starts where the one before it ends, so these starts are the corners. A run
  // from (10,40) to (90,40) and on to (90,70) writes those three points. A start equal to the
  // point written last is skipped.
  for (std::size_t i = 1; i < path.size(); ++i) {
    const Seg s = GetSeg(p, path[i].first, path[i].second);
    if (s.StartX() == lx && s.StartY() == ly) continue;
    lx = s.StartX();
    ly = s.StartY();
    Point(p, lx, ly, true);
  }
  const Seg snk = GetSeg(p, path.back().first, path.back().second);
  int ex = snk.EndX(), ey = snk.EndY();
  // A segment has a single aux for both ends. When it touches the source border the value belongs
  // to the start, as used above, and must not move the end too.
  if (snk.aux != 0) {
    if (snk.kind == kSegH && (snk.labd & kLabdSnkBorder) && !(snk.labd & kLabdSrcBorder))
      ex = snk.aux;
    if (snk.kind == kSegV && snk.snk_conn == kConnOpen && !(snk.labd & kLabdBorders)) ey = snk.aux;
  }
  Point(p, ex, ey, true);
  Put(";\n");
  Label(d, src.lnk, path);
  Put("        SINK ");
  // Both ends of the path are passed on, because a call arrow is recognised by its first segment
  // as well as by its last. For a path of one segment they are the same.
  SinkEnd(d, kind, index, snk.kind, snk.index);
  Put("      ENDSEG ;\n\n");
}

void Writer::SourceEnd(const sDiagr& d, int kind, int index) {
  const sPage* p = d.page;
  const Seg s = GetSeg(p, kind, index);
  // The two tunnel bits shifted down to a number: 0 is no tunnel, 1 a plain TUNNEL, 2 adds an
  // empty {KWI Q} and 3 puts a reference inside it. SinkEnd does the same with its own bits, which
  // lie higher.
  const int style = (s.labd & kLabdSrcTunnel) >> 1;
  if (style) Put("TUNNEL ");
  if (style >= 2) {
    Put(" {KWI Q");
    if (style == 3) TunnelReference(p, s.lnk);
    Put("}");
  }
  if (s.labd & kLabdSrcBorder) {
    Put("BORDER ");
    // The letter and number of a border arrow are written only on a decomposition that is not an
    // FEO diagram, and only if the end is not tunnelled.
    if (d.kind == kDiagDecomposition && !d.sub && style == 0) {
      Put(Fmt("%c%d ", IcomLetter(s.code), s.num));
      int x = s.StartX(), y = s.StartY();
      if (s.aux != 0) (s.kind == kSegH ? x : y) = s.aux;
      switch (s.code) {
        case 3:
          x -= 15, y += 5;
          break;
        case 4:
          x -= 10, y -= 3;
          break;
        case 6:
          x -= 10, y += 13;
          break;
        default:
          break;  // no label point of its own: the path's first point
      }
      Point(p, x, y, true);
    }
    Put(";\n");
  } else if (s.src_actid >= 0) {
    Put("BOX ");
    BoxReference(d, kind, index, false);
  } else if (s.src_conn == kConnNode) {
    Connections(p, kind, index, false);
  } else {
    Put("TUNNEL {KWI Q} BORDER;\n");
  }
}

void Writer::SinkEnd(const sDiagr& d, int src_kind, int src_index, int kind, int index) {
  const sPage* p = d.page;
  const Seg s = GetSeg(p, kind, index);
  const int style = (s.labd & kLabdSnkTunnel) >> 3;
  if (style) Put("TUNNEL ");
  if (style >= 2) {
    Put(" {KWI Q");
    if (style == 3) TunnelReference(p, s.lnk);
    Put("}");
  }
  // The last segment is vertical, leaves a box and ends open, connected to nothing. It counts as a
  // call only if the path's first segment is also vertical and starts at a box.
  const bool call_end =
      kind == kSegV && s.snk_actid < 0 && s.src_actid >= 0 && s.snk_conn == kConnOpen;
  if (call_end) {
    const Seg src = GetSeg(p, src_kind, src_index);
    if (src_kind == kSegV && src.src_actid >= 0)
      Put("CALL ;\n");
    else
      Put("BORDER ;\n");
  } else if (kind == kSegH && (s.labd & kLabdSnkBorder)) {
    Put("BORDER ");
    if (d.kind == kDiagDecomposition && !d.sub && style == 0) {
      Put(Fmt("%c%d ", IcomLetter(s.code), s.num));
      Point(p, s.EndX() + 3, s.EndY() + 5, true);
    }
    Put(";\n");
  } else if (s.snk_actid >= 0) {
    Put("BOX ");
    BoxReference(d, kind, index, true);
  } else if (s.snk_conn == kConnNode) {
    Connections(p, kind, index, true);
  } else {
    Put("TUNNEL {KWI Q} BORDER;\n");
  }
}

// "%d%c%d ;\n": box number, side letter and the ordinal among the segments
// of the same orientation at the same box end and side line before it.
void Writer::BoxReference(const sDiagr& d, int kind, int index, bool sink) {
  const sPage* p = d.page;
  const Seg s = GetSeg(p, kind, index);
  const int act = sink ? s.snk_actid : s.src_actid;
  // The coordinate at which the segment meets the box, used below to tell apart arrows on
  // different sides of the same activity.
  const int side = sink ? s.end : s.start;
  char letter = 'O';
  if (kind == kSegH) {
    letter = sink ? 'I' : 'O';
  } else if (!sink) {
    letter = 'M';
  } else {
    // A vertical arrow entering a box is a control unless it ends exactly on the edge rect[3],
    // where it is a mechanism. The first box showing the activity decides.
    letter = 'C';
    for (int i = 0; p->dabs && i < p->dabslots; ++i)
      if (p->dabs[i].inuse && p->dabs[i].actid == act) {
        if (s.end == p->dabs[i].rect[3]) letter = 'M';
        break;
      }
  }
  int ordinal = 1;
  const int n = kind == kSegH ? p->nhsegs : p->nvsegs;
  for (int i = 0; i < n; ++i) {
    const Seg o = GetSeg(p, kind, i);
    // Stopping here relies on the segments being sorted by their fixed coordinate. With inputs to
    // one box at y = 20, 35 and 50, the third counts the two before it and gets ordinal 3, for
    // example "2I3".
    if (o.fixed >= s.fixed) break;
    if ((sink ? o.snk_actid : o.src_actid) == act && (sink ? o.end : o.start) == side) ++ordinal;
  }
  Put(Fmt("%d%c%d ;\n", BoxNumberOf(d, act), letter, ordinal));
}

void Writer::TunnelReference(const sPage* p, int link) {
  // A link that cannot be resolved writes nothing, and the caller's {KWI Q} stays empty.
  if (!p->links || link < 0 || link >= p->linkslots) return;
  const sNlink& l = p->links[link];
  const int kind = l.lkflags & 0x03;
  const int ref = l.labref;
  if (kind == 1) {
    Put("10'");
    const sActiv* a = Act(ref);
    if (a && Has(a->name))
      Escaped(a->name);
    else
      Put(MessageD(kStrActivity, ref));
    Put("'");
    return;
  }
  const sActiv* r = kind == 2 ? Act(ref) : nullptr;
  if (!r) return;
  // The two digits are the kind of link and the kind of record it refers to: 22 names an arrow, 23
  // an entity, and 24 the record's own name. For the first two, xref is the index into the other
  // table.
  if (r->kind == 2) {
    Put("22'");
    const sIcom* c = Icom(r->xref);
    if (c && Has(c->name))
      Escaped(c->name);
    else
      Put(MessageD(kStrUnnamedArrow, r->num));
    Put("'");
  } else if (r->kind == 3) {
    Put("23'");
    if (m_->ents && r->xref >= 0 && r->xref < m_->entslots) Escaped(m_->ents[r->xref].name);
    Put("'");
  } else if (r->kind == 4) {
    Put("24'");
    if (Has(r->name))
      Escaped(r->name);
    else
      Put(MessageD(kStrActivity, r->num));
    Put("'");
  }
}

// The links of up to three segments of the same arrow that meet the end:
// at a source end those ending there, at a sink end those starting there,
// the end's own orientation asked first.
void Writer::Connections(const sPage* p, int kind, int index, bool sink) {
  const Seg s = GetSeg(p, kind, index);
  const int x = sink ? s.EndX() : s.StartX();
  const int y = sink ? s.EndY() : s.StartY();
  const int group = pm::procdata::LinkGroup(p, s.lnk);
  sPage* page = const_cast<sPage*>(p);
  std::vector<int> links;
  const int order[2] = {kind, kind == kSegH ? kSegV : kSegH};
  for (int k : order) {
    // Each call continues after the index found last, and -1 starts a new search. The limit of
    // three holds for both orientations together, as the list is shared.
    for (int i = -1; links.size() < 3;) {
      if (sink)
        i = k == kSegH ? get_hconn(page, x, y, i, group) : get_vconn(page, x, y, i, group);
      else
        i = k == kSegH ? get_hfrontconn(x, y, i, group) : get_vfrontconn(x, y, i, group);
      if (i < 0) break;
      links.push_back(GetSeg(p, k, i).lnk);
    }
  }
  if (links.empty()) {
    Put("TUNNEL {KWI Q} BORDER;\n");
  } else if (links.size() == 1) {
    // An end that meets one segment is part of that segment's fork or merge, so a sink says JOIN
    // and a source BRANCH. With several the words change places: a sink meeting links 4 and 6
    // splits into them and writes "BRANCH 5 7 ;".
    Put(Fmt(sink ? "JOIN %d ;\n" : "BRANCH %d ;\n", links[0] + 1));
  } else {
    Put(sink ? "BRANCH " : "JOIN ");
    for (int l : links) Put(Fmt("%d ", l + 1));
    Put(";\n");
  }
}

void Writer::Label(const sDiagr& d, int link, const std::vector<std::pair<int, int>>& path) {
  const sPage* p = d.page;
  if (!p->links || link < 0 || link >= p->linkslots) return;
  const int net = p->links[link].net;
  if (!p->nets || net < 0 || net >= p->netslots) return;
  const sNet& n = p->nets[net];
  const sIcom* arrow = Icom(n.icom);
  if (!arrow) return;
  bool labelled = false;
  // One flagged segment anywhere on the path is enough for the full label with its position.
  // Without any, only the name is written, so that the arrow is still identified.
  for (const auto& [k, i] : path) labelled = labelled || (GetSeg(p, k, i).labd & kLabdLabel);
  if (!labelled) {
    Put("        LABEL '");
    Quoted(arrow->name);
    Put("' ;\n");
    return;
  }
  if (!Has(arrow->name)) return;
  Put(Fmt("        LABEL '{KWI I %d %d %d }", n.fnt, n.clr[0], n.clr[1]));
  const RECT r{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2], n.lab_rect[3]};
  int line = 0;
  char* wrapped = wrap_label_text(n.fnt, &r, arrow->name, &line);
  // The wrapped text already contains <CR> marks. Escaping it here would turn them into literal
  // text, so it is written as it is; a null result writes nothing.
  Quoted(wrapped);
  farzfree(wrapped);
  Put("' ;\n        LABEL COORDINATES ");
  // The y is moved down from the top of the label rectangle by the line height that the wrap
  // returned.
  Point(p, n.lab_rect[0], n.lab_rect[1] + line, true);
  Put(";\n");
  if (n.netflags & 0x01) {
    // The squiggle's start (at the label) first, then its end on the arrow,
    // as the reader takes them.
    Put("        SQUIGGLE COORDINATES ");
    Point(p, n.zag_tx, n.zag_ty, true);
    Point(p, n.zag_ax, n.zag_ay, true);
    Put(";\n");
  }
}

void Writer::Notes(const sDiagr& d) {
  const sPage* p = d.page;
  for (int i = 0; p->notes && i < p->noteslots; ++i) {
    const sTxt& t = p->notes[i];
    if (!t.inuse || !t.text) continue;
    // Two marker values stand for the model's viewpoint and purpose, so such a note gets the
    // model's present text. If that text is null the note is still written, with empty quotes.
    const char* text = t.text == kNoteViewpoint ? m_->viewpoint
                       : t.text == kNotePurpose ? m_->purpose
                                                : t.text;
    Put(Fmt("      NOTE MODEL %d ;\n", i + 1));
    Put("        NOTE COORDINATES ");
    Point(p, t.rect[0], t.rect[1] + text_line_height(t.fnt), false);
    Put(Fmt(";\n        NOTE TEXT '{KWI I %d %d}", t.fnt, t.clr));
    Escaped(text);
    Put("' ;\n      ENDNOTE ;\n\n");
  }
}

void Writer::Glossary() {
  // With no options set there is no activity table, so this block carries the activities with all
  // their details. Otherwise only the arrows' terms and definitions follow.
  if (!g_idloutflgs) {
    Put("    DIAGRAM GLOSSARY A0G {KWI A \n");
    for (int i = 0; m_->acts && i < m_->actslots; ++i) {
      const sActiv& a = m_->acts[i];
      if (!a.inuse || a.kind != 0 || !Has(a.name)) continue;
      Put("      TERM '");
      SingleLine(a.name);
      Put("'\n      '");
      Escaped(a.defn);
      Put("'\n");
      if (a.notes && Has(a.notes->note)) {
        Put("      N '");
        Escaped(a.notes->note);
        Put("'\n");
      }
      if (Has(a.author)) {
        Put("      A '");
        Quoted(a.author);
        Put("'\n");
      }
      if (Has(a.source)) {
        Put("      U '");
        Escaped(a.source);
        Put("'\n");
      }
      if (const char* st = Has(a.status) ? a.status : ModelStatus(); Has(st)) {
        Put("      S '");
        Quoted(st);
        Put("'\n");
      }
      Put("      C " + Fmt("%d %d %d\n", a.clr[0], a.clr[1], a.clr[2]));
      // A value of zero is left out, and %lf writes the others with six decimals, so 2.5 appears
      // as 2.500000.
      if (a.aval0 != 0.0) Put("      D " + Fmt("%lf", a.aval0) + "\n");
      if (a.aval1 != 0.0) Put("      F " + Fmt("%lf", a.aval1) + "\n");
    }
    Put("     ENDGLOSS } ;\n     GLOSSARY ;\n");
  } else {
    Put("    DIAGRAM GLOSSARY A0G ;\n     GLOSSARY ;\n");
  }
  for (int i = 0; m_->icoms && i < m_->icomslots; ++i) {
    const sIcom& c = m_->icoms[i];
    if (!c.inuse || !Has(c.name)) continue;
    Put("      TERM '");
    SingleLine(c.name);
    Put("'\n      '");
    Escaped(c.defn);
    Put("'");
    if (g_idloutflgs) {
      Put(" ;\n");
      continue;
    }
    bool first = true;
    // The first item written opens the {KWI block, whichever one it is.
    auto item = [&](const std::string& head) {
      Put((first ? "\n      {KWI " : "\n      ") + head);
      first = false;
    };
    if (c.notes && Has(c.notes->note)) {
      item("N '");
      Escaped(c.notes->note);
      Put("'");
    }
    if (Has(c.author)) {
      item("A '");
      Quoted(c.author);
      Put("'");
    }
    if (const char* st = Has(c.status) ? c.status : ModelStatus(); Has(st)) {
      item("S '");
      Quoted(st);
      Put("'");
    }
    // This item has no condition, so the block is certain to be open when the closing brace is
    // written next.
    item(Fmt("C %d %d\n", c.clr[0], c.clr[1]));
    Put(" } ;\n");
  }
  Put("     ENDGLOSS ;\n    ENDDIAGRAM ;\n");
}

// The node number of an FEO diagram from its word (A21F3, A-1 ...).
std::string FeoNumber(const std::string& w) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Steps back over the digits at the end, so the character before i shows which form the word
  // has.
  std::size_t i = w.size();
  while (i > 0 && digit(w[i - 1])) --i;
  if (i > 0 && w[i - 1] == '-') return "A" + w.substr(i - 1) + "F";
  if (i > 0 && (w[i - 1] == 'F' || w[i - 1] == 'f')) {
    // The word already has an F with a number behind it. Going back over the digits before the F,
    // and a minus sign if there is one, turns "A21F3" into "21F3", and the A is put back in front.
    std::size_t j = i - 1;
    while (j > 0 && digit(w[j - 1])) --j;
    const std::size_t from = j > 0 && w[j - 1] == '-' ? j - 1 : j;
    std::string r = w.substr(from);
    const std::size_t last = r.find_last_of("fF");
    if (last != std::string::npos) r[last] = 'F';
    return "A" + r;
  }
  // Just a number without an F: "A21" gives "21" and then "A21F". Whatever stood before the digits
  // is replaced by A, and a word that ends in no digits gives "AF".
  std::string r = w.substr(i);
  if (!r.empty() && r.back() == 'f') r.back() = 'F';
  if (r.empty() || r.back() != 'F') r += 'F';
  return "A" + r;
}

// Counts the boxes in use on each diagram, whatever its method, and returns the highest count.
// save_idl_file asks the user before it exports a model where this exceeds 9.
int MostBoxes(const sModel* m) {
  int most = 0;
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page || (d.kind != kDiagContext && d.kind != kDiagDecomposition))
      continue;
    int n = 0;
    for (int b = 0; d.page->dabs && b < d.page->dabslots; ++b) n += d.page->dabs[b].inuse ? 1 : 0;
    if (n > most) most = n;
  }
  return most;
}

}  // namespace

// Turns line ends into <CR> marks and puts a backslash before a real '<', so the two cannot be
// confused on reading: "a", CR LF, "<b" becomes "a<CR>\<b". An empty text gives an allocated empty
// one, null gives null.
char* idl_escape_text(const char* text) {
  if (!text) return nullptr;
  // Built in a growing string: nothing is ever cut.
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p == '\r') {
      if (p[1] != '\n') AfxMessageBox(LoadMsgStr(kStrCRNoFollowingLF), MB_OK | MB_ICONEXCLAMATION);
      out += "<CR>";
      if (p[1]) ++p;  // the LF, or the character after a lone CR
    } else if (*p == '<') {
      out += "\\<";
    } else {
      out += *p;
    }
  }
  return NewText(out);
}

char* idl_diagram_number() {
  // The fallback is allocated as well, so the caller releases the result in the same way in both
  // cases.
  if (!g_cww || !g_cww->model) return NewText("A");
  return pm::exchange::IdlNodeNumber(g_cww->model, g_cww->dgrid, s_style);
}

// Exports the model in gp_cm with the numbering style and column count as they stand.
// save_idl_file sets all three before it calls this.
void write_idl_model(std::FILE* stream) {
  if (!stream || !gp_cm) return;
  Writer(stream, gp_cm).Run();
}

// Returns 1 when the file is written, but also when the model is not an IDEF0 one or the user
// declines; in those cases the user has been told or asked. 0 stands for bad arguments or a failed
// export.
int save_idl_file(sModel* model, const char* path) {
  if (!model || !path || !*path) return 0;
  const sDiagr* context = nullptr;
  for (int i = 0; model->dgrs && i < model->dgrslots && !context; ++i) {
    const sDiagr& d = model->dgrs[i];
    if (DiagSlotInUse(d) && d.kind == kDiagContext && !d.sub) context = &d;
  }
  if (!context || context->meth != kMethIdef0) {
    AfxMessageBox(LoadMsgStr(kStrOnlyIDEF0DiagramsMay), MB_OK);
    return 1;
  }
  int style = 1;
  // Nine boxes still fit the standard numbering; from ten on the user must agree to style 2, which
  // also adds the warning to the file header.
  if (MostBoxes(model) > 9) {
    if (AfxMessageBox(LoadMsgStr(kStrDiagramSModelMore), MB_YESNO | MB_ICONQUESTION) != IDYES)
      return 1;
    style = 2;
  }
  s_style = style;
  if (!fix_orphans(model, static_cast<WORD>(g_datarev), 0)) {
    WarnMessage(kStrIDLFileCreated);
    return 0;
  }
  std::string temp = path;
  // Changes only the last character, so "model.idl" is written as "model.idT" in the same
  // directory until it is complete.
  temp.back() = 'T';
  // write_idl_model takes no model and reads this global, which remains set after the export.
  gp_cm = model;
  pm::exchange::CrLfFile file;
  // The messages name the file the user chose; the temporary one is ours.
  if (!file.Open(temp)) {
    AfxMessageBox(LoadMsgStr1(kStrUnableOpenFileModelSaved, path), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // Must run before anything is written, since font slot numbers appear throughout the file.
  pack_fonts(model);
  // The column count is kept outside the writer, so without this a new file would begin with the
  // count left by the one before.
  pm::procdata::ResetIdlColumn();
  write_idl_model(file.Stream());
  // A failed write (a full disk) removes the partial temporary file and
  // keeps the old target; a failed rename keeps the whole temporary file
  // (RenameTempFile has said why and named it).
  if (!file.Close()) {
    DeleteFile(temp.c_str());
    AfxMessageBox(LoadMsgStr1(kStrUnableWriteExportAborted, path), MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  // The target is replaced only after Close has confirmed that everything was written.
  if (!RenameTempFile(temp.c_str(), path)) {
    WarnMessage(kStrIDLFileCreated);
    return 0;
  }
  return 1;
}

namespace pm::exchange {

// Every path returns an allocated text that the caller must release. An invalid index gives "A"
// and not null.
char* IdlNodeNumber(const sModel* model, int index, int style) {
  if (!model || !model->dgrs || index < 0 || index >= model->dgrslots) return NewText("A");
  const sDiagr& d = model->dgrs[index];
  // Only an FEO diagram with a number of its own takes this path; one without a number is handled
  // like an ordinary diagram.
  if (d.sub && (d.kind == kDiagContext || d.kind == kDiagDecomposition) && Has(d.dgrno))
    return NewText(FeoNumber(d.dgrno));
  // A flow's number is whole already (its prefix and dots included): it is
  // written as the model numbers the page.
  if (d.meth == kMethIdef3 && d.kind == kDiagDecomposition)
    return mk_idef3_diagrno(const_cast<sModel*>(model), index);
  return mk_actno(0, d.kind, 1, style, 1, "A", d.dgrno);
}

int IdlNumberingStyle() { return s_style; }

// Puts the module's state back to its defaults, so that nothing set for one export affects the
// next.
void ResetIdlWriter() {
  s_style = 1;
  SetCrLfWriteFault(-1);
  SetExchangeWindowHost(nullptr);
}

}  // namespace pm::exchange
