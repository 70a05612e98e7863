// Records of the delimited-text import, as any file may give them, written
// into the dictionary grid of every kind: a record is applied or refused,
// never more than one new row per applied new name, and the grid exports
// afterwards without reading outside its rows.
//
// Input: the first byte picks the dictionary kind (1-13), then records
// separated by 0x1d, each of fields separated by 0x1f in the order of
// Field below; values lists split at 0x1e; UDP entries are "title=text".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/dictionaries/bench/dictionary_bench_model.h"
#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/dictionary_core.h"
#include "modelstudio/dictionaries/dictionary_row_source.h"
#include "modelstudio/dictionaries/udp_dictionary_core.h"
#include "modelstudio/gridcells/core/udp_definition_iter.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/name_lists.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/udp.h"

namespace {

// Rows of any kind: names and definitions in a vector.
class Rows : public XVBaseNameListIter {
 public:
  // Borrowed, and to be set before the first Advance, which reads through it.
  std::vector<std::string>* names = nullptr;

 protected:
  void Advance() override {
    if (next_ >= names->size()) return;
    // The id handed on is the vector index, which is what AnyWrapper::SetObjectId expects.
    SetCurrent((*names)[next_].c_str(), static_cast<DWORD>(next_));
    ++next_;
  }
  void ResetImplementation() override { next_ = 0; }

 private:
  std::size_t next_ = 0;
};

// Offers the name, definition, id and modify interfaces and no others, so a strategy that casts to
// another property gets null and its null path is run. The setters accept a value and drop it,
// which keeps the fixture's three names the same from one input to the next.
class AnyWrapper : public XVBaseWrapper,
                   public XVBaseNameProp,
                   public XVBaseDefinitionProp,
                   public XVBaseObjectIdProp,
                   public XVBaseModifyObjectProp {
 public:
  explicit AnyWrapper(std::vector<std::string>* names) : names_(names) {}
  void UpdateDisplay() override {}
  int GetObjectId() override { return at_; }
  BOOL SetObjectId(int id) override {
    // A refused id leaves the earlier position, so at_ is either -1 or a valid index, as GetName
    // needs.
    if (id < 0 || id >= static_cast<int>(names_->size())) return FALSE;
    at_ = id;
    return TRUE;
  }
  void GetName(std::string& n) override { n = at_ >= 0 ? (*names_)[at_] : ""; }
  BOOL SetName(std::string) override { return TRUE; }
  void GetDefinition(std::string& t) override { t = "d"; }
  BOOL SetDefinition(std::string) override { return TRUE; }
  BOOL CreateObject() override { return FALSE; }
  BOOL ConfirmDelete(BOOL) override { return TRUE; }
  BOOL CanDelete() override { return TRUE; }
  BOOL DeleteObject() override { return FALSE; }
  int GetObjectCount() override { return static_cast<int>(names_->size()); }

 private:
  std::vector<std::string>* names_;
  int at_ = -1;
};

std::vector<std::string> Split(const std::string& text, char separator) {
  // Starting with one empty field means n separators give n + 1 fields: empty text gives one empty
  // field, and two separators in a row give an empty field between them.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == separator)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Fields go by position, so the index of each line below is part of the input format.
CAllInOneData RecordOf(const std::string& text) {
  const std::vector<std::string> f = Split(text, '\x1f');
  // A short record is allowed: fields past its end read as empty.
  auto at = [&f](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  CAllInOneData r;
  // The lowest bit of the first byte decides: '1' (0x31) gives 1, '0' (0x30) gives 0.
  r.m_nUpdateExisting = at(0).empty() ? 0 : static_cast<unsigned char>(at(0)[0]) & 1;
  r.m_strName = at(1);
  r.m_strDefinition = at(2);
  r.m_strAuthor = at(3);
  r.m_strSource = at(4);
  r.m_strUowObjects = at(5);
  r.m_strUowFacts = at(6);
  r.m_strUowDescription = at(7);
  r.m_strUowConstraints = at(8);
  r.m_Status.SetFromText(at(9));
  r.m_strNote = at(10);
  r.m_strUdpDataType = at(11);
  r.m_strSettings = at(12);
  r.m_strEntity = at(13);
  r.m_strRoleGroup = at(14);
  r.m_strAssociations = at(15);
  // Tested first because Split turns empty text into one empty value, which would differ from
  // having no values.
  if (!at(16).empty()) r.m_Values = Split(at(16), '\x1e');
  r.m_JunctionType.SetFromText(at(17));
  r.m_ExchangeFlag.SetFromText(at(18));
  r.m_Importance.SetFromText(at(19));
  r.m_strKind12 = at(20);
  r.m_strKeyword = at(21);
  for (std::size_t i = 22; i < f.size(); ++i) {
    // Only the first '=' splits, so "Due=a=b" stores "a=b" under "Due". An entry without '=' is
    // skipped, and a repeated title keeps its last text.
    const std::size_t eq = f[i].find('=');
    if (eq != std::string::npos) r.m_UdpValues[f[i].substr(0, eq)] = f[i].substr(eq + 1);
  }
  return r;
}

struct Fixture {
  Fixture() : m(3, "Row ") {
    // Both installs come before the first insert_udf, so the list calls and columns are in place
    // when the definitions are added. The three titles, Tools, Due and Count, give records a text
    // list, a date and an integer to aim at.
    pm::dictionaries::InstallUdpListCalls();
    pm::dictionaries::InstallUdpColumns();
    sUdfList* members = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
    const int tools =
        insert_udf(-1, "Tools", XVUdpDataType::kTextList, 0x80, nullptr, members, nullptr);
    for (const char* t : {"a", "b"}) {
      // The members go into the list the model holds in the new slot, reached by the index
      // insert_udf returned.
      int member = -1, position = -1;
      put_udf_list_member(m.model->udfs[tools].list, XVUdpDataType::kTextList,
                          pm::procdata::DupText(t), &member, &position, 0x80);
    }
    insert_udf(-1, "Due", XVUdpDataType::kDate, 0, nullptr, nullptr, nullptr);
    insert_udf(-1, "Count", XVUdpDataType::kInteger, 0, nullptr, nullptr, nullptr);
  }
  DictionaryBenchModel m;
  std::vector<std::string> names{"Alpha", "beta", "Gamma"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first call and kept for the life of the process, so what a run changes in the
  // model is still there for the next.
  static Fixture* fixture = new Fixture();
  // One byte is needed for the kind; the upper limit bounds the number of records and so how far
  // the grid can grow.
  if (size < 1 || size > 8192) return 0;
  // Byte 0 gives kind 1, 12 gives 13, and 13 wraps round to 1.
  const int kind = 1 + data[0] % 13;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  sModel* model = fixture->m.model;
  std::unique_ptr<XVBaseNameListIter> names;
  std::unique_ptr<XVBaseWrapper> wrapper;
  // Kinds 1 and 3 run on the real iterators and wrappers over the model; the other kinds share the
  // simple ones above.
  if (kind == 1) {
    names = std::make_unique<XVAllActivitiesListIter>(model);
    wrapper = std::make_unique<ActivityDTWrapper>(model);
  } else if (kind == 3) {
    names = std::make_unique<CUDPListIter>(model);
    wrapper = std::make_unique<UDPDTWrapper>(model);
  } else {
    auto rows = std::make_unique<Rows>();
    rows->names = &fixture->names;
    names = std::move(rows);
    wrapper = std::make_unique<AnyWrapper>(&fixture->names);
  }
  // Works through raw pointers to the iterator and the wrapper, which are declared earlier and so
  // destroyed later.
  XVWrapperDictionaryIter source(model, names.get(), wrapper.get());
  std::unique_ptr<CDictionaryCore> core =
      kind == 3 ? std::make_unique<CUDPDictionaryCore>(&source, kind, nullptr)
                : std::make_unique<CDictionaryCore>(&source, kind, nullptr);
  core->Initialize();
  core->LoadDictionary();
  for (const std::string& record : Split(text, '\x1d')) {
    const ROWCOL before = core->GetRowCount();
    const BOOL applied = core->ApplyImportRecord(RecordOf(record));
    const ROWCOL after = core->GetRowCount();
    // An unchanged count is fine whether the record was applied (an existing name) or refused. One
    // more row is fine only if it was applied; a larger jump or a lost row stops the run.
    if (after != before && !(applied && after == before + 1)) __builtin_trap();
  }
  core->Reset();
  int exported = 0;
  while (++*core) {
    if (!core->GetCurrentRecord()) __builtin_trap();
    ++exported;
  }
  // At least one row must remain unexported: three exported records need a row count of four or
  // more.
  if (exported >= static_cast<int>(core->GetRowCount())) __builtin_trap();
  core.reset();
  return 0;
}
