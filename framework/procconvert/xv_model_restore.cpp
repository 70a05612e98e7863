// The model restore driver: numbering, counting and allocation, the
// model-level fields, the fill of the records and the repairs after it.
#include "framework/procconvert/xv_model_restore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/status_strings.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/gv_walker.h"
#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_count.h"
#include "framework/procconvert/xv_model_dump.h"
#include "framework/procconvert/xv_model_restore_visitor.h"
#include "framework/procconvert/xv_restore_dump.h"
#include "framework/procmeta/mb_abstract_classes.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "uiresources/string_ids.h"

namespace {

// Type codes by which AllocateModel picks the diagrams it renumbers.
constexpr std::int16_t kDiagram = 1000;
constexpr std::int16_t kNodeTree = 1009;
constexpr std::int16_t kDefaultNote = 1340;
constexpr std::int16_t kModelQNId3 = 1341;
constexpr std::int16_t kBranchLogIds = 1342;
constexpr std::int16_t kBranchLogWords = 1343;
// Limit for dgrcnt_a and dgrcnt_b; list entries beyond it are dropped.
constexpr int kModelSlotCount = 12;
// The category arrays and bit sets have at least this many slots, even for a model without
// categories.
constexpr int kMinCategorySlots = 32;
constexpr std::size_t kCurrencySymbolRoom = 10;
// A sequence number of a cost centre, UDP definition or category sizes its
// array only up to here; a record beyond fails at its accessor instead of
// making the allocation as large as the number says.
constexpr long kMaxSequenceSlots = 65536;

// While this is null, RestoreModelStructures fills the records with its own xvModelRestoreVisitor.
pm::pconv::ModelRecordsFill g_fill = nullptr;

// Every object of a depth-first walk from start (owners before ownees).
template <class F>
void Walk(GVObject* start, F&& act) {
  // Traverse has to succeed before GetValue is asked; a null value is skipped, so act can use its
  // argument unchecked.
  GVDepthFirstWalker walker(start, nullptr);
  while (walker.Traverse() == KWTTrue)
    if (GVObject* object = walker.GetValue()) act(object);
}

// The FEO diagrams by decomposition number, each number's in insertion
// order. Keyed by number rather than indexed, so that a large number read
// from the repository makes no large table.
class XVFEODiagramSorter {
 public:
  void Add(long number, MBAbstractDiagram* diagram) { m_xLists[number].push_back(diagram); }
  template <class F>
  void ForEach(F&& act) const {
    // The map yields its keys in ascending order and each vector keeps the order of Add: diagrams
    // added with numbers 3, 1, 3 come out as 1, 3, 3, the earlier 3 first.
    for (const auto& [number, list] : m_xLists)
      for (MBAbstractDiagram* diagram : list) act(diagram);
  }

 private:
  std::map<long, std::vector<MBAbstractDiagram*>> m_xLists;
};

// RestoreModelStructures catches this exception for the fill and the repairs. Code that calls an
// accessor outside it has to expect the exception itself.
[[noreturn]] void Throw(const char* message, long code = 0) {
  throw xvRestoreException(message, code, nullptr);
}

// Slots for records written at sequence numbers: the count, or the highest
// number + 1 when that is larger and not beyond the limit.
int SlotsFor(long count, long highest, long minimum = 0) {
  // With count 3 and highest 7 the result is 8; with highest -1 the count or the minimum stands.
  // The largest number that still widens the array is 65535, which gives 65536 slots.
  long slots = std::max(count, minimum);
  if (highest + 1 > slots && highest < kMaxSequenceSlots) slots = highest + 1;
  return static_cast<int>(slots);
}

// Only an absolute XDG_CACHE_HOME is taken; an empty or relative one falls back to .cache under
// HOME, and without HOME to .cache under the current directory. The folder is named here, not
// created.
std::string CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  std::string base;
  if (cache != nullptr && *cache == '/') {
    base = cache;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : ".") + "/.cache";
  }
  return base + "/processmodeller";
}

}  // namespace

// The setting is process-wide and holds for later restores too; null brings the built-in visitor
// back.
void pm::pconv::SetModelRecordsFill(ModelRecordsFill fill) { g_fill = fill; }

std::string pm::pconv::RestoreDumpPath() { return CacheFolder() + "/Restore.dmp"; }

xvModelRestoreVisitor::~xvModelRestoreVisitor() = default;

// Frees the record unless AdoptModel has handed it over.
xvModelRestore::~xvModelRestore() {
  if (m_pxRecord != nullptr) {
    // Has to run before free_model, because it reads the definition array of the record.
    ReleaseFreeDefinitionSets();
    // InitRoleDict made the record current; a freed one must not stay so.
    if (gp_cm == m_pxRecord) gp_cm = nullptr;
    free_model(m_pxRecord);
  }
}

// Ownership passes to the caller, who must release the record. Afterwards GetXVModel throws and
// the destructor frees nothing; a second call returns null.
sModel* xvModelRestore::AdoptModel() {
  sModel* record = m_pxRecord;
  m_pxRecord = nullptr;
  return record;
}

// Keeps the low 16 bits of the stored number: 65537 gives 1, and 40000 comes out as -25536 because
// short is signed. Without a framework model the answer is 0.
short xvModelRestore::GetRevisionNumber() const {
  if (m_pxModel == nullptr) return 0;
  GVSPropertyAccessorT<long> revision(0);
  m_pxModel->GetProperty(ZQProperty::kDataRevision, revision);
  return static_cast<short>(static_cast<unsigned long>(revision.GetValue()) & 0xFFFFu);
}

// Does nothing unless the dump flag is on and there are both a file name and a model. An existing
// file is overwritten, and a file that cannot be opened is passed over without an error.
void xvModelRestore::DumpModel(const char* fileName) const {
  if (qn_get_dump_flag() == 0 || fileName == nullptr || *fileName == '\0' || m_pxModel == nullptr)
    return;
  std::ofstream stream(fileName, std::ios::out | std::ios::trunc);
  if (!stream.good()) return;
  pm::pconv::ShowModel(m_pxModel, stream);
  stream.close();
}

// --- accessors --------------------------------------------------------------------

sModel* xvModelRestore::GetXVModel() const {
  // The record accessors go through here, so a call before AllocateModel or after AdoptModel ends
  // in this exception instead of a null dereference.
  if (m_pxRecord == nullptr) Throw("R4: sModel", 1);
  return m_pxRecord;
}

namespace {

template <class T>
T* Record(T* array, int slots, unsigned index, const char* message) {
  // The test for slots <= 0 must stay ahead of the cast, since a negative count made unsigned
  // would be a huge bound. A negative index from a caller arrives as a large unsigned number and
  // is refused: -1 becomes 4294967295.
  if (array == nullptr || slots <= 0 || index >= static_cast<unsigned>(slots)) Throw(message);
  return &array[index];
}

}  // namespace

// The bound is actslots, not nacts, so the spare slots kept for clones are within reach as well.
sActiv* xvModelRestore::GetXVActivity(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->acts, m->actslots, index, "R5: sActiv");
}

sIcom* xvModelRestore::GetXVICOM(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->icoms, m->icomslots, index, "R6: sIcom");
}

sDiagr* xvModelRestore::GetXVDiagram(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->dgrs, m->dgrslots, index, "R7: sDiagr");
}

sTparms* xvModelRestore::GetXVTparm(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->fonts, m->fontslots, index, "R8: sTparm");
}

sCcent* xvModelRestore::GetXVCostCenter(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->costctrs, m->costctrslots, index, "R9: sCcent");
}

sAssoc* xvModelRestore::GetXVAssociation(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->assocs, m->assocslots, index, "R10: sAssoc");
}

sIrun* xvModelRestore::GetXVIRUN(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->iruns, m->irunslots, index, "R11: sIrun");
}

// This array has no separate slot count: nextrecs is its bound. With nextrecs at 0 the array is
// not allocated, and Record refuses every index.
sTVSource* xvModelRestore::GetXVTVModel(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->extrecs, m->nextrecs, index, "R12: sTVSource");
}

sEnt* xvModelRestore::GetXVEntity(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->ents, m->entslots, index, "R13: sEnt");
}

sEA* xvModelRestore::GetXVAttribute(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->atts, m->attslots, index, "R14: sEA");
}

sUdf* xvModelRestore::GetXVUserDefinedProperty(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->udfs, m->udfslots, index, "R15: sUdf");
}

sColr* xvModelRestore::GetXVPalette(unsigned index) const {
  sModel* m = GetXVModel();
  // The model holds one palette record: index 0 is the only one there is.
  if (m->pal == nullptr || index >= static_cast<unsigned>(std::max(m->npal, 0)) || index != 0)
    Throw("R16: sColr");
  return m->pal;
}

sCrud* xvModelRestore::GetXVCRUD(unsigned index) const {
  sModel* m = GetXVModel();
  return Record(m->cruds, m->crudslots, index, "R17: sCrud");
}

long xvModelRestore::GetActivityCount() const { return GetXVModel()->nacts; }

// Takes the next spare slot and raises nacts; the array is not enlarged, so pointers got earlier
// from GetXVActivity stay valid. When the room set aside by AllocateModel is used up, it throws
// with code 5.
long xvModelRestore::NewActivity() {
  sModel* m = m_pxRecord;
  if (m == nullptr || m->acts == nullptr || m->nacts < 0 || m->nacts >= m->actslots)
    Throw("R18: sActiv(allocation)", 5);
  const int index = m->nacts++;
  sActiv& a = m->acts[index];
  // The whole record is reset first, so the assignments below must follow it.
  a = sActiv{};
  a.inuse = 1;
  a.aval0 = 0.0;
  a.aval1 = 1.0;
  // These are the model's default activity colours, so LoadModel must have read them before an
  // activity is made.
  a.clr[0] = m->actclr[0];
  a.clr[1] = m->actclr[1];
  a.clr[2] = m->actclr[2];
  // For orig, -1 means that the record repeats no other, which is what xvActivityIter tests; the 0
  // left by the reset would point at record 0.
  a.orig = a.num = a.xref = -1;
  if (m->act_ids != nullptr) m->act_ids[index] = nullptr;
  return index;
}

// The clone gets its kind, its box type and a link back through orig; its other fields stay as
// NewActivity set them. ResolveDuplicateActivityReferences passes only indices below the activity
// count at its start, so there orig names an original and not another clone.
long xvModelRestore::CloneActivity(long index) {
  const sActiv* original = GetXVActivity(static_cast<unsigned>(index));
  const BYTE kind = original->kind;
  const BYTE boxType = original->boxtype;
  const long clone = NewActivity();
  sActiv* made = GetXVActivity(static_cast<unsigned>(clone));
  made->kind = kind;
  made->boxtype = boxType;
  made->orig = static_cast<int>(index);
  return clone;
}

// --- the restore -----------------------------------------------------------------

const std::vector<GVObject*>& xvModelRestore::CoreObjects() {
  // The walk is made once and its result kept, with the flag as the sign that it was done. Objects
  // added to the framework model later are missing from the list until RestoreFromCore clears it.
  if (!m_bCoreWalked && m_pxModel != nullptr) {
    Walk(m_pxModel, [this](GVObject* object) { m_xCoreObjects.push_back(object); });
    m_bCoreWalked = true;
  }
  return m_xCoreObjects;
}

// The order of the steps matters: indices are set before the records that refer to them are
// filled, the arrays exist before LoadModel and the fill write to them, and the model-level
// defaults are read before new activities copy them. After a failed fill the record stays with
// this object, and the destructor frees it.
KWTBoolean xvModelRestore::RestoreFromCore() {
  // A list left from an earlier run may hold objects that the framework model has since lost.
  m_xCoreObjects.clear();
  m_bCoreWalked = false;
  ReindexCoreModel();
  AllocateModel();
  // AllocateModel reports failure only by leaving the record null, as it does without a framework
  // model or without memory.
  if (m_pxRecord == nullptr) return KWTFalse;
  LoadModel();
  const KWTBoolean done = RestoreModelStructures();
  // This is reached after a reported failure too, since RestoreModelStructures turns its exception
  // into a return value. Running it here means that a record given away by AdoptModel holds no
  // sets that free_model would pass over.
  ReleaseFreeDefinitionSets();
  return done;
}

// Clears the index where the object has one to clear, then lets the object set its own. Objects
// that are not MBBaseObject are passed over. The counting pass later replaces the index of
// activities, diagrams and those cost centres and UDP definitions that have a sequence number.
void xvModelRestore::ReindexCoreModel() {
  if (m_pxModel == nullptr) return;
  ForEachCore([](GVObject* object) {
    auto* process = dynamic_cast<MBBaseObject*>(object);
    if (process == nullptr) return;
    if (auto* mixin = dynamic_cast<MBIndexMixin*>(process)) mixin->ResetIndex();
    process->SetIndexInSelf();
  });
}

// Makes its passes over the model before it allocates: the first counts, the second replaces the
// diagram numbers given while counting, and the third numbers the boxes with the help of the box
// total. Only then are the arrays made, because their sizes come from the counts.
void xvModelRestore::AllocateModel() {
  if (m_pxModel == nullptr) return;
  // Counting (and the first numbers).
  xvModelCountVisitor counts;
  ForEachCore([&counts](GVObject* object) { object->AcceptVisitor(&counts); });
  // Diagrams: ordinary ones in walk order, then the FEO diagrams by
  // decomposition number (a missing or negative one counts as 0).
  {
    // Ordinary diagrams are numbered during the walk, but FEO diagrams are only collected, as
    // their first number is not known until it ends. A walk that meets A, FEO 5, B, FEO 2 gives A
    // 0, B 1, FEO 2 number 2 and FEO 5 number 3.
    long next = 0;
    XVFEODiagramSorter sorter;
    ForEachCore([&next, &sorter](GVObject* object) {
      if (object->IsType(kDiagram, GVItem::inherit) != KWTTrue &&
          object->IsType(kNodeTree, GVItem::inherit) != KWTTrue)
        return;
      auto* diagram = dynamic_cast<MBAbstractDiagram*>(object);
      if (diagram == nullptr) return;
      long feo = 0;
      pm::pmeta::ReadInteger(diagram, ZQProperty::kFEOFlag, feo);
      if (feo == 0) {
        diagram->SetIndex(next++);
        return;
      }
      long number = 0;
      pm::pmeta::ReadInteger(diagram, ZQProperty::kDecompositionNumber, number);
      sorter.Add(std::max(number, 0L), diagram);
    });
    sorter.ForEach([&next](MBAbstractDiagram* diagram) { diagram->SetIndex(next++); });
  }
  // Boxes: those of IDEF activities from the front, the others from the back.
  {
    // The total is passed in because numbering from the back has to know where the back is.
    xvBoxReindexVisitor boxes(counts.GetBoxCount());
    ForEachCore([&boxes](GVObject* object) { object->AcceptVisitor(&boxes); });
  }
  // The record and its arrays, each once at its final size.
  auto* m = static_cast<sModel*>(AllocateMemory(sizeof(sModel)));
  if (m == nullptr) return;
  // Stored at once, so that the destructor frees the record whatever happens in the allocations
  // that follow.
  m_pxRecord = m;
  InitRoleDict(m, counts.GetBitmapCount(), counts.GetRoleTypeCount(), counts.GetRoleCount(),
               counts.GetResourceCount(), counts.GetRRGAssociationCount());
  // Gives AllocateBuffer a copy of the slot count, so nothing the call does to its argument can
  // reach the count kept in the record. Each id array is sized after the array it runs beside,
  // from that array's slot count.
  auto ids = [this](int slots) {
    int n = slots;
    return static_cast<PtUCObjectId**>(AllocateBuffer(n, sizeof(PtUCObjectId*)));
  };
  // nacts covers the activities of the model alone; NewActivity later raises it into the extra
  // room that actslots has.
  m->nacts = static_cast<int>(counts.GetActivityCount());
  m->actslots = static_cast<int>(counts.GetActivityCount() + counts.GetDuplicableBoxCount());
  m->acts = static_cast<sActiv*>(AllocateBuffer(m->actslots, sizeof(sActiv)));
  m->act_ids = ids(m->actslots);
  m->nicoms = m->icomslots = static_cast<int>(counts.GetArrowCount());
  m->icoms = static_cast<sIcom*>(AllocateBuffer(m->icomslots, sizeof(sIcom)));
  m->icom_ids = ids(m->icomslots);
  m->ndgrs = m->dgrslots = static_cast<int>(counts.GetDiagramCount());
  m->dgrs = static_cast<sDiagr*>(AllocateBuffer(m->dgrslots, sizeof(sDiagr)));
  m->nfonts = m->fontslots = static_cast<int>(counts.GetFontCount());
  m->fonts = static_cast<sTparms*>(AllocateBuffer(m->fontslots, sizeof(sTparms)));
  // Cost centres and UDP definitions are written at their sequence
  // numbers, so a free slot below a used one is room too.
  m->ncostctrs = m->costctrslots =
      SlotsFor(counts.GetCostCenterCount(), counts.GetHighestCostCenterIndex());
  m->costctrs = static_cast<sCcent*>(AllocateBuffer(m->costctrslots, sizeof(sCcent)));
  m->extrecs_on = m->nextrecs = static_cast<int>(counts.GetTVModelCount());
  if (m->nextrecs != 0)
    m->extrecs = static_cast<sTVSource*>(AllocateBuffer(m->nextrecs, sizeof(sTVSource)));
  m->nents = m->entslots = static_cast<int>(counts.GetEntityCount());
  m->ents = static_cast<sEnt*>(AllocateBuffer(m->entslots, sizeof(sEnt)));
  m->natts = m->attslots = static_cast<int>(counts.GetAttributeCount());
  m->atts = static_cast<sEA*>(AllocateBuffer(m->attslots, sizeof(sEA)));
  m->att_ids = ids(m->attslots);
  // One size serves the names, the ids and the bit sets below, so a category number that fits the
  // name array also has a bit in each set.
  m->udpcatslots = SlotsFor(counts.GetUDPCategoryCount(), counts.GetHighestUDPCategoryNumber(),
                            kMinCategorySlots);
  m->udpcat_names = static_cast<char**>(AllocateBuffer(m->udpcatslots, sizeof(char*)));
  m->udpcat_ids = ids(m->udpcatslots);
  const auto bits = static_cast<std::size_t>(m->udpcatslots);
  for (RWBitVec*& set : m->catsets) set = new RWBitVec(bits);
  m->nudfs = m->udfslots =
      SlotsFor(counts.GetUDPDefinitionCount(), counts.GetHighestUDPDefinitionIndex());
  m->udfs = static_cast<sUdf*>(AllocateBuffer(m->udfslots, sizeof(sUdf)));
  // Every definition slot gets a set, used or not, because the fill has not yet decided which
  // slots hold a definition. ReleaseFreeDefinitionSets deletes those of the slots left free.
  for (int i = 0; m->udfs != nullptr && i < m->udfslots; ++i)
    m->udfs[i].catbits = new RWBitVec(bits);
  m->npal = static_cast<int>(counts.GetColorCount());
  m->nassocs = m->assocslots = static_cast<int>(counts.GetAssociationCount());
  m->assocs = static_cast<sAssoc*>(AllocateBuffer(m->assocslots, sizeof(sAssoc)));
  m->assoc_ids = ids(m->assocslots);
  m->ncruds = m->crudslots = static_cast<int>(counts.GetCRUDCount());
  m->cruds = static_cast<sCrud*>(AllocateBuffer(m->crudslots, sizeof(sCrud)));
  m->crud_ids = ids(m->crudslots);
  m->nirun = m->irunslots = static_cast<int>(counts.GetIRUNCount());
  m->iruns = static_cast<sIrun*>(AllocateBuffer(m->irunslots, sizeof(sIrun)));
  m->irun_ids = ids(m->irunslots);
  // Slots beyond the counted records, if the arrays have any, are marked free through icom. With
  // as many slots as records these three loops do nothing.
  for (int i = m->nassocs; m->assocs != nullptr && i < m->assocslots; ++i)
    m->assocs[i].icom = kFreeDataUsageSlot;
  for (int i = m->ncruds; m->cruds != nullptr && i < m->crudslots; ++i)
    m->cruds[i].icom = kFreeDataUsageSlot;
  for (int i = m->nirun; m->iruns != nullptr && i < m->irunslots; ++i)
    m->iruns[i].icom = kFreeDataUsageSlot;
  // Dictionary settings; an empty entry stays null.
  GVVPropertyAccessorT<KWTString> settings;
  if (m_pxModel->GetProperty(ZQProperty::kDictSettingStringsRef, settings) == KWTTrue) {
    const auto& entries = settings.GetValueList().items();
    m->nstrtab = static_cast<int>(entries.size());
    if (m->nstrtab != 0) {
      m->strtab = static_cast<char**>(AllocateBuffer(m->nstrtab, sizeof(char*)));
      int at = 0;
      for (const KWTString& entry : entries) {
        if (m->strtab != nullptr && entry.length() > 0) {
          // The copy does not write a terminator; the extra byte has to come zeroed from
          // AllocateMemory.
          auto* copy = static_cast<char*>(AllocateMemory(entry.length() + 1));
          if (copy != nullptr) std::memcpy(copy, entry.data(), entry.length());
          m->strtab[at] = copy;
        }
        // Moves on for an empty entry too, so each string keeps its list position: "a", "", "b"
        // fill slots 0 and 2.
        ++at;
      }
    }
  }
}

// One entry per id text; its two words from the word list, 0 where the
// list is short.
void xvModelRestore::RestoreBranchLog() {
  sModel* m = m_pxRecord;
  GVVPropertyAccessorT<KWTString> ids;
  // Without the id list no log is made, even if words are stored.
  if (m_pxModel->GetProperty(kBranchLogIds, ids) != KWTTrue) return;
  GVVPropertyAccessorT<long> stored;
  std::vector<long> words;
  if (m_pxModel->GetProperty(kBranchLogWords, stored) == KWTTrue)
    for (long word : stored.GetValueList().items()) words.push_back(word);
  std::vector<KWTString> texts;
  for (const KWTString& text : ids.GetValueList().items()) texts.push_back(text);
  // An entry without an id is stored as an empty text, which the stored
  // list does not keep; the words (two an entry) still count every entry,
  // and the entries beyond the ids that came back are those without one.
  int n = static_cast<int>(std::max(texts.size(), words.size() / 2));
  if (n == 0) return;
  auto* log = static_cast<sBrlog*>(AllocateBuffer(n, sizeof(sBrlog)));
  if (log == nullptr) return;
  auto word = [&words](std::size_t at) {
    return at < words.size() ? static_cast<int>(words[at]) : 0;
  };
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
    log[i].qnid = i < texts.size() ? OriginIdFromText(texts[i]) : nullptr;
    log[i].word1 = word(2 * i);
    log[i].word2 = word(2 * i + 1);
  }
  // Array and count are set together at the end, so an early return leaves the record's log fields
  // untouched.
  m->brlog = log;
  m->nbrlog = n;
}

// Copies the model-level properties into the record by numeric property code. Both the record and
// the framework model must exist, as neither is checked here. The tables pair a code with the
// address of its field, so a further field of the same type takes one more row.
void xvModelRestore::LoadModel() {
  sModel* m = m_pxRecord;
  MBModel* f = m_pxModel;
  RestoreQN(f, m->qnid2);
  RestoreDate(f, 827, m->created);
  RestoreDate(f, 966, m->userrevised);
  RestoreDate(f, 949, m->revised);
  const struct {
    std::int16_t code;
    char** field;
  } texts[] = {{147, &m->name},      {810, &m->xvxpath},  {914, &m->project},   {840, &m->descr},
               {924, &m->scope},     {943, &m->source},   {970, &m->viewpoint}, {915, &m->purpose},
               {796, &m->author},    {894, &m->note},     {947, &m->status},    {797, &m->initials},
               {912, &m->actprefix}, {958, &m->timeunits}};
  for (const auto& t : texts) {
    RestoreLPSTR(f, t.code, *t.field);
    // The text just read is replaced by what qn_resolve_status returns for it, so this must follow
    // the read of that row; a null status is left alone.
    if (t.field == &m->status && m->status != nullptr) m->status = qn_resolve_status(m->status);
  }
  RestoreCostUnits();
  RestoreLPSTR(f, kDefaultNote, m->defnote);
  RestoreQNOriginIdStr(f, kModelQNId3, m->qnid3);
  RestoreBranchLog();
  RestoreInt(f, 885, m->nextuow);
  RestoreInt(f, 886, m->nextdstore);
  RestoreInt(f, 887, m->nextext);
  RestoreInt(f, 888, m->nextnum);
  static constexpr std::int16_t kFlagCodes[] = {890, 889, 891, 892, 1140, 1205, 1206, 1207};
  // The position in the list picks the bit: PutBit gets 1 for the first code and 8 for the last,
  // so reordering the codes would change what the flags mean.
  for (int i = 0; i < 8; ++i) PutBit(f, kFlagCodes[i], m->mflags, i + 1);
  RestoreInt(f, 922, m->ctxno);
  RestorePointCoords(f, 903, m->skoffx, m->skoffy);
  RestorePointCoords(f, 846, m->skwdt, m->skhgt);
  RestorePointCoords(f, 786, m->aawdt, m->aahgt);
  const struct {
    std::int16_t code;
    BYTE* field;
  } colors[] = {{951, &m->txtclr},    {954, &m->actclr[0]},  {807, &m->actclr[1]},
                {844, &m->actclr[2]}, {793, &m->icomclr[0]}, {791, &m->icomclr[1]},
                {1221, &m->clrx[0]},  {1261, &m->clrx[1]},   {1262, &m->clrx[2]}};
  for (const auto& c : colors) RestoreColor(f, c.code, *c.field);
  RestoreByte(f, 933, m->diaprefixflg);
  RestoreByte(f, 930, m->actprefixflg);
  RestoreByte(f, 934, m->icomflg);
  RestoreByte(f, 932, m->showarrnames);
  static constexpr std::int16_t kNumberingCodes[] = {929, 973, 974, 975, 976};
  // Here the bit argument runs from 0 to 4, not from 1 as for mflags.
  for (int i = 0; i < 5; ++i) PutBit(f, kNumberingCodes[i], m->showactnums, i);
  const struct {
    std::int16_t code;
    BYTE* field;
  } switches[] = {{928, &m->showactcosts}, {939, &m->showtunnel}, {931, &m->icombreak},
                  {936, &m->idefkit},      {938, &m->ideftitle},  {824, &m->costdps},
                  {869, &m->freqdps},      {855, &m->durdps},     {880, &m->lngdate},
                  {957, &m->timeframe}};
  for (const auto& s : switches) RestoreByte(f, s.code, *s.field);
  LONG revision = 0, build = 0;
  RestoreLong(f, 1196, revision);
  RestoreLong(f, 1314, build);
  // The revision fills the low 16 bits and the build the high 16: revision 3 and build 2 give
  // 0x00020003. The masks keep an oversized revision from spilling into the build half.
  m->ver = (static_cast<DWORD>(revision) & 0xFFFFu) | ((static_cast<DWORD>(build) & 0xFFFFu) << 16);
  RestoreByte(f, 918, m->magic);
  RestoreByte(f, 902, m->oprref);
  RestoreByte(f, 882, m->meth);
  RestoreInt(f, 787, m->actnumconv);
  RestoreInt(f, 843, m->dianumconv);
  BYTE* display[] = {&m->dispcolors, &m->boxshadows, &m->ping,         &m->squiggles,
                     &m->movable,    &m->growable,   &m->acttextinbox, &m->autoadj};
  // The codes are consecutive, 1184 for dispcolors up to 1191 for autoadj, so the order of the
  // display array must match them.
  for (int i = 0; i < 8; ++i) RestoreByte(f, static_cast<std::int16_t>(1184 + i), *display[i]);
  const struct {
    std::int16_t code;
    BYTE* field;
  } look[] = {{1194, &m->hiblock},  {1197, &m->sortarrows}, {1198, &m->enforcerules},
              {1226, &m->pgflags},  {1227, &m->pgshow},     {1271, &m->pgflags4},
              {1275, &m->tvsrctype}};
  for (const auto& l : look) RestoreByte(f, l.code, *l.field);
  RestoreDouble(f, 1249, m->rval);
  const struct {
    std::int16_t code;
    int* field;
  } fonts[] = {{820, &m->cda_fnt}, {821, &m->cdi_fnt},  {831, &m->dda_fnt},  {832, &m->ddi_fnt},
               {805, &m->bdu_fnt}, {804, &m->bds_fnt},  {893, &m->nt_fnt},   {952, &m->tb_fnt},
               {917, &m->rpt_fnt}, {841, &m->dgrt_fnt}, {845, &m->dgrn_fnt}, {803, &m->bds90_fnt},
               {1260, &m->sw_fnt}};
  // These fields receive indices, so the framework objects must be numbered before LoadModel runs.
  for (const auto& font : fonts) RestoreReferenceIndex(f, font.code, *font.field);
  // Codes 1305 to 1310 fill hdrfoot[0] to hdrfoot[5].
  for (int i = 0; i < 6; ++i) RestoreByte(f, static_cast<std::int16_t>(1305 + i), m->hdrfoot[i]);
}

// Builds one block with the placement in byte 0, then the symbol and the name at their fixed
// offsets. With neither placement nor name stored, the defaults apply, though a stored symbol
// still replaces the default one. With a placement alone the name becomes empty; with a name alone
// the default placement is kept.
KWTBoolean xvModelRestore::RestoreCostUnits() {
  sModel* m = m_pxRecord;
  LONG placement = m_nDefaultPlacement;
  KWTString name = m_xDefaultName;
  // A model stored with a currency setting of its own has its placement
  // (or its unit's name) stored; an empty symbol is then stored as no
  // value, and stays empty rather than becoming the displayer's default.
  const bool placed = RestoreLong(m_pxModel, ZQProperty::kCurrencyPlacement, placement) == KWTTrue;
  const bool named = RestoreKWTString(m_pxModel, ZQProperty::kCostUnit, name) == KWTTrue;
  const bool own = placed || named;
  // An empty name is stored as no value either.
  if (placed && !named) name = KWTString();
  KWTString symbol = own ? KWTString() : m_xDefaultSymbol;
  RestoreKWTString(m_pxModel, ZQProperty::kCurrencySymbol, symbol);
  // The size follows the length of the name; the spare bytes at the end leave room for its
  // terminator.
  auto* currency = static_cast<char*>(AllocateMemory(name.length() + kCurrencyNameOffset + 2));
  // Running out of memory is not reported as a failure: currency keeps the value it had.
  if (currency == nullptr) return KWTTrue;
  // Only the low byte of the placement is kept.
  currency[0] = static_cast<char>(static_cast<BYTE>(static_cast<DWORD>(placement) & 0xFFu));
  // The symbol area holds 10 characters and the zero: a longer symbol is
  // cut, as the model root's creation cuts it.
  std::memcpy(currency + kCurrencySymbolOffset, symbol.data(),
              std::min(symbol.length(), kCurrencySymbolRoom));
  if (name.length() > 0) std::memcpy(currency + kCurrencyNameOffset, name.data(), name.length());
  m->currency = currency;
  return KWTTrue;
}

// Fills the records, then runs the repairs that need all of them in place. An xvRestoreException
// from any of these steps is reported and becomes KWTFalse; exceptions of other types pass through
// to the caller.
KWTBoolean xvModelRestore::RestoreModelStructures() {
  try {
    // A fill that has been set replaces the visitor walk, but the repairs below run either way.
    if (g_fill != nullptr) {
      g_fill(*this, m_pxModel);
    } else {
      xvModelRestoreVisitor visitor(this);
      ForEachCore([&visitor](GVObject* object) { object->AcceptVisitor(&visitor); });
    }
    // Has to come before ResolveLinkEnds, which copies the activity index out of the boxes: a link
    // to a second box must find the clone there, not the original. The names are borrowed after
    // this step because a new clone has little more than its orig to go by.
    ResolveDuplicateActivityReferences();
    borrow_referent_names(GetXVModel());
    ResolveLinkEnds();
    RestoreShapesAndBitmaps();
  } catch (const xvRestoreException& error) {
    ReportFailure(error);
    return KWTFalse;
  }
  return KWTTrue;
}

void xvModelRestore::RestoreShapesAndBitmaps() {
  sModel* m = GetXVModel();
  GVVPropertyAccessorT<long> shapes;
  if (m_pxModel->GetProperty(ZQProperty::kShapeIdList, shapes) == KWTTrue) {
    int at = 0;
    for (long value : shapes.GetValueList().items()) {
      // A shorter list leaves the remaining slots as they were.
      if (at >= kModelSlotCount) break;
      m->dgrcnt_a[at++] = static_cast<int>(value);
    }
  }
  GVVRefAccessor bitmaps;
  if (m_pxModel->GetProperty(ZQProperty::kBitmapRefList, bitmaps) == KWTTrue) {
    int at = 0;
    for (GVObject* target : bitmaps.GetValueList().items()) {
      if (at >= kModelSlotCount) break;
      // An entry that is no bitmap has no index: its slot is left.
      if (auto* bitmap = dynamic_cast<MBBitmap*>(target))
        m->dgrcnt_b[at] = static_cast<int>(bitmap->GetIndex());
      // Counts an entry that is no bitmap as well, so the entries after it keep their positions.
      ++at;
    }
  }
}

// Gives each further box that shows the same activity on one diagram a record of its own. If
// activity 4 has two boxes on diagram 0 and one on diagram 1, the first box keeps 4, the second
// gets a clone, and the box on diagram 1 keeps 4 again, since the last diagram noted is 0.
void xvModelRestore::ResolveDuplicateActivityReferences() {
  sModel* m = GetXVModel();
  // The diagram that last showed each activity: a second box of the same
  // diagram gets a clone. Nothing is cleared from one diagram to the next.
  std::vector<int> shownOn(static_cast<std::size_t>(std::max(m->nacts, 0)), -1);
  const int diagrams = std::min(m->ndgrs, m->dgrslots);
  for (int d = 0; m->dgrs != nullptr && d < diagrams; ++d) {
    sPage* page = m->dgrs[d].page;
    if (page == nullptr || page->dabs == nullptr) continue;
    // The boxes of IDEF activities come first and are passed over.
    for (int b = std::max(page->ndabs, 0); b < page->dabslots; ++b) {
      // A reference, so that the assignment of the clone's index below changes the box itself.
      int& activity = page->dabs[b].actid;
      // A box with a negative index shows no activity and needs no record.
      if (activity < 0) continue;
      // An index from the framework model that names no record.
      if (static_cast<std::size_t>(activity) >= shownOn.size()) Throw("R5: sActiv");
      // The table keeps its first size while CloneActivity raises nacts. That is enough, because a
      // box that has been given a clone is not visited again.
      int& last = shownOn[static_cast<std::size_t>(activity)];
      if (last != d)
        last = d;
      else
        activity = static_cast<int>(CloneActivity(activity));
    }
  }
}

namespace {

// A segment end's box position on the page becomes that box's activity;
// a position outside the page's boxes names no box.
void ResolveEnd(const sPage& page, int& end) {
  // A negative end is attached to no box and stays as it is.
  if (end < 0) return;
  if (page.dabs == nullptr || end >= page.dabslots) Throw("R7: sDiagr");
  // With 17 as the activity of box 2, an end of 2 becomes 17. The value is replaced in place, so
  // this may run just once for a segment: a second pass would take 17 for a box position.
  end = page.dabs[end].actid;
}

// A template because horizontal and vertical segments are separate arrays that share the two end
// fields. The smaller of count and slots bounds the loop, so a count beyond the array reads
// nothing past it.
template <class Segment>
void ResolveEnds(const sPage& page, Segment* segments, int count, int slots) {
  for (int i = 0; segments != nullptr && i < std::min(count, slots); ++i) {
    ResolveEnd(page, segments[i].src_actid);
    ResolveEnd(page, segments[i].snk_actid);
  }
}

}  // namespace

// Until this has run, the segment ends hold box positions on their page, and code that expects
// activity indices must wait for it.
void xvModelRestore::ResolveLinkEnds() {
  sModel* m = GetXVModel();
  const int diagrams = std::min(m->ndgrs, m->dgrslots);
  for (int d = 0; m->dgrs != nullptr && d < diagrams; ++d) {
    const sPage* page = m->dgrs[d].page;
    if (page == nullptr) continue;
    ResolveEnds(*page, page->hsegs, page->nhsegs, page->hsegslots);
    ResolveEnds(*page, page->vsegs, page->nvsegs, page->vsegslots);
  }
}

// May run more than once on a record: the pointer is set to null after the delete, and deleting
// null does nothing. It must not run before the fill, when slots that are about to be used may
// still have type kNone and would lose their sets.
void xvModelRestore::ReleaseFreeDefinitionSets() {
  sModel* m = m_pxRecord;
  if (m == nullptr || m->udfs == nullptr) return;
  // free_model releases the set of a definition slot in use only.
  for (int i = 0; i < m->udfslots; ++i) {
    sUdf& u = m->udfs[i];
    if (u.type != XVUdpDataType::kNone) continue;
    delete u.catbits;
    u.catbits = nullptr;
  }
}

// The message box comes first and does not depend on the dump flag. The dump file is written only
// when the flag is on and the exception names an object, since that object is what gets dumped.
void xvModelRestore::ReportFailure(const xvRestoreException& error) const {
  MessageBox(nullptr, error.GetMessage().data(), LoadMsgStr(pm::uiresources::kStrRestoreError),
             MB_OK);
  if (qn_get_dump_flag() == 0 || error.GetObject() == nullptr) return;
  pm::pconv::WriteRestoreDump(error.GetObject(), pm::pconv::RestoreDumpPath());
}
