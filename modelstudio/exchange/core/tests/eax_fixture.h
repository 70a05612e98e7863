/*
 * Turns calls into the raw bytes of an exchange file, runs the import on them and makes the
 * outcome comparable as text. A test composes an EaxFile, prepares m_ with helpers such as Ent and
 * Att, and passes the file to EaxTest::Import, which writes it to disk and calls read_eax_file.
 * When the import presents its differences report, ShownReport keeps the text for Body and returns
 * s_answer, so the answer has to be set before the import. The merge options are globals and the
 * report is held in statics, so the EaxTest constructor sets them afresh for each test.
 */
#pragma once
// Entity/attribute exchange files written by hand from the file's layout,
// models built through the library, and a dump of the six tables an import
// may change (to compare a model before and after a roll back).
#include <functional>
#include <sstream>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/tests/xvx_fixture.h"
#include "procdata/core/text_output.h"

namespace pm::test {

// The version given at the start decides how later texts are written, so it is fixed for the whole
// file. The two counts in the header are written as given and are not compared with the records
// added afterwards.
class EaxFile {
 public:
  // The header takes 17 bytes: the word filled up with zeros to 7, the version in 2, and two
  // counts of 4 each. The word may have at most 7 characters, because the fill length is an
  // unsigned difference.
  EaxFile(const char* word, short version, std::uint32_t ents = 0, std::uint32_t atts = 0)
      : version_(version) {
    bytes_.append(word, std::strlen(word));
    bytes_.append(7 - std::strlen(word), '\0');
    Byte(static_cast<BYTE>(version & 0xFF));
    Byte(static_cast<BYTE>((version >> 8) & 0xFF));
    Word(ents);
    Word(atts);
  }
  void Byte(BYTE b) { bytes_ += static_cast<char>(b); }
  // Writes the lowest byte first: 0x01020304 becomes 04 03 02 01.
  void Word(std::uint32_t w) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<BYTE>(w >> (8 * i)));
  }
  void Id(const PtUCObjectId& id) {
    BYTE b[PtUCId::kByteSize];
    id.ToBytes(b);
    bytes_.append(reinterpret_cast<const char*>(b), sizeof b);
  }
  // Counted text (no terminator from version 1 on); null writes length 0.
  void Text(const char* s) {
    // Up to version 0 the terminator is counted and written too, so "ab" has length 3 there and 2
    // from version 1 on.
    const std::size_t n = !s ? 0 : std::strlen(s) + (version_ <= 0 ? 1 : 0);
    // The length takes two bytes up to version 58 and four from 59. The short form keeps only the
    // low 16 bits.
    if (version_ <= 58) {
      Byte(static_cast<BYTE>(n & 0xFF));
      Byte(static_cast<BYTE>((n >> 8) & 0xFF));
    } else {
      Word(static_cast<std::uint32_t>(n));
    }
    if (s) bytes_.append(s, n);
  }
  // Unlike entities and attributes, this record has no leading kind byte.
  void DataModel(const PtUCObjectId& id, const char* name) {
    Id(id);
    Text(name);
  }
  void Entity(const PtUCObjectId& id, const char* name, const char* defn = nullptr) {
    Byte(0);
    Id(id);
    Text(name);
    Text(defn);
  }
  void Attribute(const PtUCObjectId& owner, const PtUCObjectId& id, const char* prefix,
                 const char* name, const char* defn = nullptr, const char* extra = nullptr) {
    // The texts come before the two ids in the file, although the owner and id are the first
    // parameters.
    Byte(1);
    Text(prefix);
    Text(name);
    Text(defn);
    Text(extra);
    Id(owner);
    Id(id);
  }
  // The layouts of version 0 and below.
  void OldEntity(std::uint32_t number, const char* name, const char* defn = nullptr) {
    // Here a word of 1 or 0 says in advance whether a text follows. A missing text writes nothing
    // later on, not even a length of 0.
    Byte(0);
    Word(name ? 1 : 0);
    Word(defn ? 1 : 0);
    Word(number);
    Word(0);
    Word(0);
    if (name) Text(name);
    if (defn) Text(defn);
  }
  void OldAttribute(std::uint32_t owner, std::uint32_t number, const char* prefix,
                    const char* name) {
    // Attributes start with 2 in this layout and with 1 in the newer one.
    Byte(2);
    Word(prefix ? 1 : 0);
    Word(name ? 1 : 0);
    Word(0);
    Word(0);
    Word(owner);
    Word(number);
    Word(0);
    Word(0);
    if (prefix) Text(prefix);
    if (name) Text(name);
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  short version_;
  std::string bytes_;
};

inline std::string IdText(const PtUCObjectId* id) {
  if (!id) return "-";
  BYTE b[PtUCId::kByteSize];
  id->ToBytes(b);
  std::ostringstream out;
  // The cast makes the stream print a number, since a BYTE would come out as a character.
  for (BYTE c : b) out << std::hex << static_cast<int>(c) << ':';
  return out.str();
}
// The quotes keep an empty text apart from a missing one: '' against null.
inline std::string S(const char* s) { return s ? std::string("'") + s + "'" : "null"; }

// Every field of the six tables an import may change.
inline std::string DumpTables(const sModel* m) {
  std::ostringstream o;
  o << "tv " << m->nextrecs << '/' << m->extrecs_on << '\n';
  for (int i = 0; m->extrecs && i < m->nextrecs; ++i)
    o << IdText(m->extrecs[i].qnid) << S(m->extrecs[i].name) << '\n';
  o << "ents " << m->entslots << '/' << m->nents << '\n';
  // The loops run over all slots and not just the number in use, so that a leftover in a freed
  // slot or a grown table also shows as a difference.
  for (int i = 0; m->ents && i < m->entslots; ++i) {
    const sEnt& e = m->ents[i];
    o << IdText(e.tvid) << IdText(e.qnid) << S(e.name) << S(e.defn) << e.tvsrc << ','
      << int(e.eflags) << int(e.xvonly) << int(e.generated) << '\n';
  }
  o << "atts " << m->attslots << '/' << m->natts << '\n';
  for (int i = 0; m->atts && i < m->attslots; ++i) {
    const sEA& a = m->atts[i];
    o << IdText(a.tvid) << S(a.parentname) << S(a.name) << S(a.defn) << S(a.datatype) << a.ent
      << ',' << int(a.eflags) << int(a.xvonly) << int(a.generated) << " repo "
      << IdText(m->att_ids ? m->att_ids[i] : nullptr) << '\n';
  }
  o << "assocs " << m->assocslots << '/' << m->nassocs << '\n';
  for (int i = 0; m->assocs && i < m->assocslots; ++i)
    o << m->assocs[i].icom << ',' << m->assocs[i].ent << ',' << m->assocs[i].att << '\n';
  o << "cruds " << m->crudslots << '/' << m->ncruds << '\n';
  for (int i = 0; m->cruds && i < m->crudslots; ++i)
    o << m->cruds[i].icom << ',' << m->cruds[i].key3 << '\n';
  o << "iruns " << m->irunslots << '/' << m->nirun << '\n';
  for (int i = 0; m->iruns && i < m->irunslots; ++i)
    o << m->iruns[i].icom << ',' << m->iruns[i].key3 << '\n';
  return o.str();
}

class EaxTest : public XvxTest {
 protected:
  EaxTest() {
    pm::exchange::ResetEax();
    pm::dictionaries::ResetDataUsageTables();
    g_mrgasnew = g_mrgxvonly = g_upd_by_name = 0;
    s_report.clear();
    s_answer = IDOK;
    s_shown = 0;
    pm::exchange::SetEaxHost(&shownReport_);
  }
  ~EaxTest() override;

 public:
  // The case tables' lambdas build their models through these.
  using XvxTest::DataModel;
  using XvxTest::m_;
  using XvxTest::Text;

  // An entity slot (in use) with the id (null: none) and name in data model tv.
  int Ent(const char* name, const PtUCObjectId* id, int tv = -1, BYTE generated = 0,
          BYTE xvonly = 0) {
    const int i = Slot(m_->ents, m_->entslots);
    // The reference is taken only after Slot has returned, because Slot may move the table.
    sEnt& e = m_->ents[i];
    e.eflags = kEntityInUse;
    e.tvsrc = tv;
    e.generated = generated;
    e.xvonly = xvonly;
    // The model gets its own copy of the id, made with new, and Empty releases it with delete.
    e.tvid = id ? new PtUCObjectId(*id) : nullptr;
    Text(e.name, name);
    ++m_->nents;
    return i;
  }
  int Att(int ent, const char* prefix, const char* name, const PtUCObjectId* id, BYTE generated = 0,
          const PtUCObjectId* repo = nullptr) {
    // The old size is kept to notice growth. att_ids must then grow to the same number of slots,
    // or the index i would lie outside it.
    const int old = m_->attslots;
    const int i = Slot(m_->atts, m_->attslots);
    if (m_->attslots != old) {
      m_->att_ids = static_cast<PtUCObjectId**>(
          farzrecalloc(m_->att_ids, m_->att_ids ? old : 0, m_->attslots, sizeof(PtUCObjectId*)));
    }
    sEA& a = m_->atts[i];
    a.eflags = kEntityInUse;
    a.ent = ent;
    a.generated = generated;
    a.tvid = id ? new PtUCObjectId(*id) : nullptr;
    Text(a.parentname, prefix);
    Text(a.name, name);
    if (repo) m_->att_ids[i] = new PtUCObjectId(*repo);
    ++m_->natts;
    return i;
  }
  // No entities or attributes.
  void Empty() {
    // What the slots own goes before the tables themselves: ids with delete, texts with farzfree.
    // The sizes end at 0, so the next Ent or Att grows a new table and starts at slot 0.
    for (int i = 0; m_->ents && i < m_->entslots; ++i) {
      delete m_->ents[i].tvid;
      delete m_->ents[i].qnid;
      farzfree(m_->ents[i].name);
      farzfree(m_->ents[i].defn);
    }
    for (int i = 0; m_->atts && i < m_->attslots; ++i) {
      delete m_->atts[i].tvid;
      farzfree(m_->atts[i].parentname);
      farzfree(m_->atts[i].name);
      farzfree(m_->atts[i].defn);
      farzfree(m_->atts[i].datatype);
      if (m_->att_ids) release_qnid(&m_->att_ids[i]);
    }
    m_->ents = static_cast<sEnt*>(farzfree(m_->ents));
    m_->atts = static_cast<sEA*>(farzfree(m_->atts));
    m_->att_ids = static_cast<PtUCObjectId**>(farzfree(m_->att_ids));
    m_->entslots = m_->nents = m_->attslots = m_->natts = 0;
  }

  // This table has no separate slot count, so nextrecs is both its size and the limit of the loop.
  void NoDataModels() {
    for (int i = 0; m_->extrecs && i < m_->nextrecs; ++i) {
      delete m_->extrecs[i].qnid;
      farzfree(m_->extrecs[i].name);
      farzfree(m_->extrecs[i].dispname);
    }
    m_->extrecs = static_cast<sTVSource*>(farzfree(m_->extrecs));
    m_->nextrecs = m_->extrecs_on = 0;
  }

  int Import(const EaxFile& file, const char* name = "in.eax") {
    const std::string path = Write(name, file.Bytes());
    return read_eax_file(m_, path.c_str());
  }

  // The report without its heading.
  static std::string Body() {
    // The heading is cut only if the report starts with it; any other text is returned whole, so
    // that a failing comparison shows it.
    const std::string head = LoadMsgStr(pm::uiresources::kStrTevroIMPORTDIFFERENCESREPORT);
    return s_report.compare(0, head.size(), head) == 0 ? s_report.substr(head.size()) : s_report;
  }

  // These are static because ShownReport has no pointer to the fixture and can reach only its
  // static members.
  static inline std::string s_report;
  static inline int s_answer = IDOK;
  static inline int s_shown = 0;

  // The differences report kept and counted, answered with s_answer.
  struct ShownReport : pm::exchange::NoEaxDialogs {
    int verifyReport(const char* text) override {
      s_report = text;
      ++s_shown;
      return s_answer;
    }
  } shownReport_;

 private:
  template <typename T>
  static int Slot(T*& table, int& slots) {
    // Takes the first slot not in use, or adds four and returns the first of them: with 4 full
    // slots the table grows to 8 and the result is 4. The other three must read as free on the
    // next call.
    for (int i = 0; table && i < slots; ++i)
      if (!(table[i].eflags & kEntityInUse)) return i;
    table = static_cast<T*>(farzrecalloc(table, table ? slots : 0, slots + 4, sizeof(T)));
    slots += 4;
    return slots - 4;
  }
};

// Puts the merge options back to 0, so that tests of other fixtures in the same program do not
// inherit them.
inline EaxTest::~EaxTest() {
  g_mrgasnew = g_mrgxvonly = g_upd_by_name = 0;
  pm::exchange::ResetEax();
  pm::dictionaries::ResetDataUsageTables();
}

// Gives the messages in the order shown, so that a test can compare the whole sequence at once.
inline std::vector<std::string> BoxTexts(const platform::ScriptedMessageBox& box) {
  std::vector<std::string> texts;
  for (const auto& c : box.Calls()) texts.push_back(c.text);
  return texts;
}

}  // namespace pm::test
