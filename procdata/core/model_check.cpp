/*
 * Walks a whole process model read-only and lists each broken rule as a ModelFault: references to
 * missing or free slots, counters that disagree with their tables, damaged diagram trees, arrow
 * ends that meet nothing, values outside their rules. One Checker does one run. Each pass sets the
 * current subject, so a fault carries the identity of the object at hand, and hands the id records
 * it meets to a shared list. That list is searched for records held twice once the passes that
 * fill it are done. The order in Run therefore matters: the activity pass also sizes the table
 * that the box checks write to. DescribeModelFaults turns the list into one message text.
 */
#include "procdata/core/model_check.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/fonts.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_value_rules.h"

namespace pm::procdata {
namespace {

// Texts of the check in the library's string table (procdata.rc).
enum : UINT {
  kTxtModelBreaksRules = 30100,
  // %1 is the number of faults left off the list, not the total.
  kTxtMoreFaults = 30101,
  // Objects.
  kTxtActivity = 30110,
  kTxtArrow = 30111,
  kTxtDiagram = 30112,
  kTxtBoxOfActivity = 30113,
  kTxtBox = 30114,
  kTxtCostOf = 30115,
  kTxtAssociationOf = 30116,
  kTxtCrudOf = 30117,
  kTxtIrunOf = 30118,
  kTxtAttribute = 30119,
  kTxtFont = 30120,
  kTxtModel = 30121,
  kTxtLinkOf = 30122,
  kTxtSegmentOf = 30123,
  kTxtUdpValueOf = 30124,
  kTxtTextBlock = 30125,
  kTxtEntity = 30126,
  kTxtCostCentre = 30127,
  kTxtUdp = 30128,
  kTxtLabelOf = 30129,
  kTxtUnnamedArrow = 30130,
  kTxtRole = 30131,
  kTxtRoleType = 30132,
  kTxtBitmap = 30133,
  kTxtRoleAssociation = 30134,
  kTxtResource = 30135,
  kTxtOrgChartBox = 30136,
  kTxtOrgChartRow = 30137,
  kTxtColour = 30138,
  kTxtDataModel = 30139,
  kTxtArrowOn = 30146,
  kTxtDiagramNamed = 30147,
  kTxtSourceEnd = 30148,
  kTxtSinkEnd = 30149,
  kTxtRuler = 30151,
  kTxtPalette = 30152,
  kTxtAssociation = 30153,
  kTxtCrud = 30154,
  kTxtIrun = 30155,
  // The Number texts take an index alone; HolderName puts the diagram around them through
  // kTxtArrowOn. Their counterparts such as kTxtOrgChartBox take the index and the diagram's name
  // together.
  kTxtLinkNumber = 30156,
  kTxtNetNumber = 30157,
  kTxtOrgChartBoxNumber = 30158,
  kTxtOrgChartRowNumber = 30159,
  kTxtTextBlockNumber = 30186,
  // Tables.
  kTblActivities = 30190,
  kTblArrows = 30191,
  kTblDiagrams = 30192,
  kTblCostCentres = 30193,
  kTblEntities = 30194,
  kTblAttributes = 30195,
  kTblUdps = 30196,
  kTblFonts = 30197,
  kTblAssociations = 30198,
  kTblCruds = 30199,
  kTblIruns = 30200,
  kTblBoxes = 30201,
  kTblLinks = 30202,
  kTblNets = 30203,
  kTblHsegs = 30204,
  kTblVsegs = 30205,
  kTblTextBlocks = 30206,
  kTblOrgChartBoxes = 30207,
  kTblOrgChartRows = 30208,
  // Faults.
  kTxtNamesNoObject = 30140,
  kTxtNamesFreeSlot = 30141,
  kTxtNoSize = 30142,
  kTxtCounter = 30143,
  kTxtNamesWrongClass = 30145,
  kTxtNoDrawing = 30160,
  kTxtBoxNotOnParent = 30161,
  kTxtTwoDecompositions = 30162,
  kTxtNoContext = 30163,
  kTxtTwoContexts = 30164,
  kTxtContextBoxes = 30165,
  kTxtContextOtherActivity = 30166,
  kTxtParentCycle = 30167,
  kTxtShownTwiceOnPage = 30168,
  kTxtShownOnTwoDiagrams = 30169,
  kTxtEndOnNoSide = 30170,
  kTxtEndOffBorder = 30171,
  kTxtBendGoesNowhere = 30172,
  kTxtNodeJoinsNothing = 30173,
  kTxtEndCodeUnknown = 30174,
  kTxtTunnelInMidArrow = 30175,
  kTxtLabelOff = 30176,
  kTxtArrowWithoutLinks = 30177,
  kTxtHeldTwice = 30178,
  kTxtBoxWrongKind = 30179,
  kTxtUnknownKind = 30180,
  kTxtParentIsItself = 30181,
  kTxtCountOutsideSlots = 30182,
  kTxtEntityOfAttribute = 30183,
  kTxtSelfReference = 30184,
  kTxtPaletteSize = 30185,
  kTxtParentChainCycle = 30209,
  kTxtOutsideFrame = 30210,
  kTxtValueOutsideRule = 30211,
  kTxtNoName = 30212,
  kTxtNameTwice = 30213,
};

// The text of a string; %1, %2 ... replaced by the arguments.
std::string Text(UINT id, std::initializer_list<std::string> args = {}) {
  // Looked up once, on the first call, and kept for the later ones.
  static const HINSTANCE module = pm::platform::FindModule("procdata");
  // A number that the string table lacks gives an empty text, so a missing resource leaves a gap
  // in the message but does not stop the check.
  const std::string s = pm::platform::LoadResourceString(module, id).value_or("");
  std::string out;
  out.reserve(s.size() + 32);
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A placeholder is one digit, 1 to 9: "%10" reads as %1 followed by a 0, and a % before
    // anything else is copied as it stands. Arguments go straight to the output and are not
    // scanned again, so an object named "%1" appears with that name.
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(s[i + 1] - '1');
      // "%2" gives n = 1, the second argument. A placeholder beyond the arguments given is dropped
      // from the text.
      if (n < args.size()) out += *(args.begin() + static_cast<std::ptrdiff_t>(n));
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Num(long long v) { return std::to_string(v); }
std::string Str(const char* s) { return s ? s : ""; }
std::string Quoted(const char* s) { return "\"" + Str(s) + "\""; }

// Colour index that names no palette entry, which ColourRef accepts whatever the palette holds.
constexpr BYTE kNoColour = 255;
// A border arrow's end at the left or top may lie up to this coordinate; CheckEnds works out the
// right and bottom limits from the page's cells.
constexpr int kBorderNear = 20;

// A segment end as the end checks see it.
struct End {
  int x, y;
  // kConnBend or kConnNode inside an arrow, otherwise 1 or more for an attached or open end;
  // anything else is a fault.
  int code;
  // Activity whose box the end is attached to, negative for none.
  int actid;
  int link;
  // The net's pnet. Segments of different nets with the same pnet count as one arrow where they
  // meet at a node.
  int group;
  int kind;  // 1 horizontal, 2 vertical
  // Index in its segment table, raised by 1 << 28 for vertical segments so the two tables share no
  // number.
  int seg;
  bool sink;
  BYTE tunnel;
  bool border;
};

// Holds the state of one run over one model. The passes trust nothing they have not tested: an
// index is used for reading a table only after Ref or one of the InUse lookups has accepted it. A
// new pass has to keep to that, as the model given here may be damaged anywhere.
class Checker {
 public:
  // Keeps a reference, so the model must outlive the checker and stay unchanged during Run.
  explicit Checker(const sModel& m) : m_(m) {}
  std::vector<ModelFault> Run();

 private:
  // Objects are named only when at fault: `object` is a text or a
  // callable that makes it.
  static std::string NameOf(const std::string& s) { return s; }
  // A std::string picks the plain overload above; a lambda comes here and is called only when a
  // fault is recorded. Building a name can walk the diagram tree, so passes hand over lambdas
  // where the name is costly and faults are rare.
  template <typename F>
  static std::string NameOf(const F& f) {
    return f();
  }
  // Stamps the fault with the subject set last. A pass that moves on to another object without
  // calling Subject would report its faults under the previous object's identity.
  template <typename N>
  void Fault(int kind, const N& object, std::string text) {
    faults_.push_back({kind, NameOf(object), std::move(text), IdentityOf(subject_), part_});
  }
  // The object whose checks run now, by its id record (null: the model, or
  // an object that has none), and which of its parts (an arrow's end).
  void Subject(const PtUCObjectId* id, int part = 0) {
    subject_ = id;
    part_ = part;
  }
  // The written form is the GUID in braces, a plus sign and the number in hexadecimal: 38 + 1 + 8
  // characters and the end mark, 48 of the 64 bytes. A null or default id gives an empty text.
  static std::string IdentityOf(const PtUCObjectId* id) {
    if (!id || *id == PtUCObjectId()) return {};
    const GUID& g = id->GetGuid();
    char text[64];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}+%08X",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                  static_cast<unsigned>(id->GetNumber()));
    return text;
  }
  // The id of the arrow a net of a page draws.
  static const PtUCObjectId* NetId(const sPage& p, int net) {
    return p.nets && net >= 0 && net < p.netslots ? p.nets[net].qnid : nullptr;
  }
  static const PtUCObjectId* LinkNetId(const sPage& p, int link) {
    return p.links && link >= 0 && link < p.linkslots ? NetId(p, p.links[link].net) : nullptr;
  }

  // ---- Lookups --------------------------------------------------------------
  bool ActInUse(int i) const { return m_.acts && i >= 0 && i < m_.actslots && m_.acts[i].inuse; }
  bool IcomInUse(int i) const {
    return m_.icoms && i >= 0 && i < m_.icomslots && m_.icoms[i].inuse;
  }
  bool DiagInUse(int i) const {
    return m_.dgrs && i >= 0 && i < m_.dgrslots && DiagSlotInUse(m_.dgrs[i]);
  }
  // IsFontIdInvalid answers 0 for a font that may be used, hence the comparison.
  bool FontValid(int i) const { return IsFontIdInvalid(&m_, i) == 0; }
  // The smaller of the two counts, so a colour that passes is covered by both the model's count
  // and the palette's own. CheckTables reports the two when they differ. Without a palette the
  // size is 0 and any colour but kNoColour is a fault.
  int PaletteSize() const {
    if (!m_.pal || !m_.pal->palPalEntry) return 0;
    return std::min<int>(m_.npal, m_.pal->palNumEntries);
  }

  // ---- Names ----------------------------------------------------------------
  std::string ActivityName(int i) const {
    if (!ActInUse(i)) return Text(kTxtActivity, {Num(i)});
    const sActiv& a = m_.acts[i];
    // A referent borrows the name of what it shows: read there, as its
    // own word may be left from another record.
    const char* name = a.name;
    if (a.kind == 2) name = IcomInUse(a.xref) ? m_.icoms[a.xref].name : nullptr;
    if (a.kind == 3)
      name = m_.ents && a.xref >= 0 && a.xref < m_.entslots && SlotInUse(m_.ents[a.xref])
                 ? m_.ents[a.xref].name
                 : nullptr;
    if (!name || !*name) return Text(kTxtActivity, {Num(i)});
    return Text(kTxtActivity, {Quoted(name)});
  }
  // The diagram's number is made from its parents: only when their chain
  // ends (a damaged chain in a circle would never end).
  bool ChainEnds(int i) const {
    if (numbering_.empty()) numbering_.assign(static_cast<std::size_t>(m_.dgrslots), 0);
    char& known = numbering_[static_cast<std::size_t>(i)];
    if (known == 0) {
      int up = i, steps = 0;
      // A chain without a circle takes at most dgrslots steps. With 3 slots, 0 -> 1 -> 2 -> none
      // stops after 3 steps and counts as ending; 0 -> 1 -> 0 goes on to a fourth step and is
      // marked 2. A diagram that is its own parent ends the walk at once.
      while (DiagInUse(up) && m_.dgrs[up].parent != up && steps <= m_.dgrslots) {
        up = m_.dgrs[up].parent;
        ++steps;
      }
      known = steps <= m_.dgrslots ? 1 : 2;
    }
    return known == 1;
  }
  std::string ArrowName(int i) const {
    if (!IcomInUse(i) || !m_.icoms[i].name || !*m_.icoms[i].name) return Text(kTxtArrow, {Num(i)});
    return Text(kTxtArrow, {Quoted(m_.icoms[i].name)});
  }
  // Takes the best name to be had, in this order: number and title, number, title, index. The
  // title falls back to the name of the diagram's activity when that is of kind 0.
  std::string DiagramName(int i) const {
    const sDiagr& d = m_.dgrs[i];
    // Both texts are copied into strings and then freed here, as the caller owns what these two
    // calls return. The casts are there because their parameters are not const.
    char* no = ChainEnds(i) ? mk_dgr_no_str(const_cast<sModel*>(&m_), i, 0) : nullptr;
    std::string number = Str(no);
    if (no) farzfree(no);
    char* title = mk_dgr_name(const_cast<sDiagr*>(&d));
    std::string name = Str(title);
    if (title) farzfree(title);
    if (name.empty() && ActInUse(d.actid) && m_.acts[d.actid].kind == 0 && m_.acts[d.actid].name)
      name = m_.acts[d.actid].name;
    // A number text without any digit does not tell diagrams apart, so it counts as no number.
    const bool numbered = number.find_first_of("0123456789") != std::string::npos;
    if (numbered && !name.empty()) return Text(kTxtDiagramNamed, {number, Quoted(name.c_str())});
    if (numbered) return Text(kTxtDiagram, {number});
    if (!name.empty()) return Text(kTxtDiagram, {Quoted(name.c_str())});
    return Text(kTxtDiagram, {Num(i)});
  }
  std::string BoxName(int d, const sPage& p, int b) const {
    const sDab& box = p.dabs[b];
    if (ActInUse(box.actid))
      return Text(kTxtBoxOfActivity, {ActivityName(box.actid), DiagramName(d)});
    return Text(kTxtBox, {Num(b), DiagramName(d)});
  }
  // The arrow of a net on a page, in words.
  std::string NetArrow(const sPage& p, int net) const {
    if (p.nets && net >= 0 && net < p.netslots && IsSwimLaneLabel(p, p.nets[net]))
      return Text(kTxtNetNumber, {Num(net)});
    if (p.nets && net >= 0 && net < p.netslots && p.nets[net].icom >= 0)
      return ArrowName(p.nets[net].icom);
    return Text(kTxtUnnamedArrow);
  }
  std::string LinkArrow(const sPage& p, int link) const {
    if (p.links && link >= 0 && link < p.linkslots) return NetArrow(p, p.links[link].net);
    return Text(kTxtUnnamedArrow);
  }

  // ---- Reference rules --------------------------------------------------------
  // A reference from `object` to table entry i of the class `what` (a text
  // taking the index): a fault when i is outside the table or names a free
  // slot; -1 does not count as a reference where `may_be_none`.
  template <typename N, typename Record>
  bool Ref(const N& object, const Record* table, int slots, int i, UINT what, bool may_be_none) {
    // True is returned for -1 as well, so a caller that allows none must test for -1 again before
    // it reads table[i].
    if (may_be_none && i == -1) return true;
    if (!table || i < 0 || i >= slots) {
      Fault(kFaultReference, object, Text(kTxtNamesNoObject, {Text(what, {Num(i)})}));
      return false;
    }
    // The slot is read only after the range test above. True from here means that table[i] may be
    // read and holds a live object.
    if (!SlotInUse(table[i])) {
      Fault(kFaultReference, object, Text(kTxtNamesFreeSlot, {Text(what, {Num(i)})}));
      return false;
    }
    return true;
  }
  template <typename N>
  void FontRef(const N& object, int f) {
    if (!FontValid(f))
      Fault(kFaultIndex, object, Text(kTxtNamesNoObject, {Text(kTxtFont, {Num(f)})}));
  }
  template <typename N>
  void ColourRef(const N& object, BYTE c) {
    // Colours are bytes, so there is no lower bound to test.
    if (c != kNoColour && c >= PaletteSize())
      Fault(kFaultIndex, object, Text(kTxtNamesNoObject, {Text(kTxtColour, {Num(c)})}));
  }
  // A rectangle within the page's frame: the sheet the page is drawn on.
  template <typename N>
  void FrameRef(const N& object, const sPage& p, const int* rect) {
    // A page without a frame size sets no limits, so nothing is judged against it.
    if (p.skwdt <= 0 || p.skhgt <= 0) return;
    // The frame starts at the negated offset: skoffx 10 and skwdt 500 allow x from -10 to 490,
    // both ends included. The sums are made in 64 bits so that extreme stored values cannot
    // overflow.
    const long long left = -static_cast<long long>(p.skoffx),
                    top = -static_cast<long long>(p.skoffy);
    const long long right = left + p.skwdt, bottom = top + p.skhgt;
    if (rect[0] < left || rect[1] < top || rect[2] > right || rect[3] > bottom)
      Fault(kFaultBoxSize, object,
            Text(kTxtOutsideFrame, {Num(rect[0]), Num(rect[1]), Num(rect[2]), Num(rect[3]),
                                    Num(right), Num(bottom)}));
  }
  // The counterpart of Ref for the role dictionary's lists, which judge their own indexes. A null
  // list makes any id a fault, except -1 where none is allowed.
  template <typename N, typename List>
  bool DictRef(const N& object, List* list, long id, UINT what, bool may_be_none) {
    if (may_be_none && id == -1) return true;
    if (list && list->IsValidIndex(id)) return true;
    Fault(kFaultReference, object, Text(kTxtNamesNoObject, {Text(what, {Num(id)})}));
    return false;
  }
  // A reference that only an activity (kind 0) may take: no data store,
  // external, referent or junction.
  template <typename N>
  void ActivityOnly(const N& object, int act) {
    // Ref comes first in the condition: the activity's kind is read only once the index is known
    // to be good, and a bad index gives one fault, not two.
    if (Ref(object, m_.acts, m_.actslots, act, kTxtActivity, false) && m_.acts[act].kind != 0)
      Fault(kFaultWrongClass, object, Text(kTxtNamesWrongClass, {ActivityName(act)}));
  }
  // An id record the object holds (its class text, index and diagram).
  void Id(const void* id, UINT what, int n, int d = -1) {
    // Objects without an id record are common and left out; otherwise two nulls would look like
    // one record held twice.
    if (id) ids_.push_back({id, what, n, d});
  }
  // Puts a collected id's holder back into words. d is the diagram for things on a page and -1 for
  // objects of the model itself.
  std::string HolderName(UINT what, int n, int d) const {
    if (what == kTxtActivity) return ActivityName(n);
    if (what == kTxtArrow && d < 0) return ArrowName(n);
    if (d >= 0) return Text(kTxtArrowOn, {Text(what, {Num(n)}), DiagramName(d)});
    return Text(what, {Num(n)});
  }

  // For tables whose slots carry an in-use marker. The stored counter must equal the number of
  // marked slots, since other code relies on it.
  template <typename Record>
  void Counter(UINT table, const Record* records, int slots, int n) {
    // The recount reads as many slots as the model claims, so it runs only when the counts are
    // plausible. A null table is fine as long as its counter is 0.
    if (n < 0 || slots < 0 || n > slots || (!records && n > 0))
      Fault(kFaultTable, Text(kTxtModel), Text(kTxtCountOutsideSlots, {Text(table)}));
    else if (CountSlotsInUse(records, slots) != n)
      Fault(kFaultTable, Text(kTxtModel), Text(kTxtCounter, {Text(table)}));
  }
  template <typename N>
  void Slots(const N& object, UINT table, const void* records, int n, int slots) {
    if (n < 0 || slots < 0 || n > slots || (!records && n > 0))
      Fault(kFaultTable, object, Text(kTxtCountOutsideSlots, {Text(table)}));
  }

  void CheckTables();
  void CheckActivities();
  void CheckIcoms();
  void CheckDataModel();
  void CheckDataUsage();
  void CheckFonts();
  void CheckRoles();
  void CheckDiagrams();
  void CheckDiagramTree();
  void CheckPage(int d, const sPage& p);
  void CheckBoxes(int d, const sPage& p);
  void CheckArrows(int d, const sPage& p);
  void CheckEnds(int d, const sPage& p, std::vector<End>& ends);
  void CheckLabels(int d, const sPage& p);
  void CheckTree(int d, const sPage& p);
  void CheckHeldTwice();
  void CheckModelValues();
  void CheckNames();

  const sModel& m_;
  std::vector<ModelFault> faults_;
  const PtUCObjectId* subject_ = nullptr;
  int part_ = 0;
  // One id record met by a pass, with what is needed to name its holder later. The pointer is
  // compared, not followed.
  struct HeldId {
    const void* id;
    UINT what;
    int n;
    int d;
  };
  std::vector<HeldId> ids_;
  mutable std::vector<char> numbering_;  // per diagram: 1 chain ends, 2 not, 0 unknown
  // Per activity: the main diagram showing its box, -1 none.
  std::vector<int> shown_on_;
};

// Comes first so that wrong counts are listed before the faults that may follow from them. It does
// not stop the later passes, which make their own range tests.
void Checker::CheckTables() {
  Subject(nullptr);
  const auto o = [&] { return Text(kTxtModel); };
  Counter(kTblActivities, m_.acts, m_.actslots, m_.nacts);
  Counter(kTblArrows, m_.icoms, m_.icomslots, m_.nicoms);
  Counter(kTblDiagrams, m_.dgrs, m_.dgrslots, m_.ndgrs);
  Counter(kTblCostCentres, m_.costctrs, m_.costctrslots, m_.ncostctrs);
  Counter(kTblEntities, m_.ents, m_.entslots, m_.nents);
  Counter(kTblAttributes, m_.atts, m_.attslots, m_.natts);
  Counter(kTblUdps, m_.udfs, m_.udfslots, m_.nudfs);
  // For fonts, associations, CRUD and IRUN entries only the range of the counts is judged here.
  Slots(o, kTblFonts, m_.fonts, m_.nfonts, m_.fontslots);
  Slots(o, kTblAssociations, m_.assocs, m_.nassocs, m_.assocslots);
  Slots(o, kTblCruds, m_.cruds, m_.ncruds, m_.crudslots);
  Slots(o, kTblIruns, m_.iruns, m_.nirun, m_.irunslots);
  // Both counts must agree and entries must exist when there are any; a model with npal 0 may do
  // without a palette.
  if (m_.npal < 0 ||
      (m_.npal > 0 && (!m_.pal || !m_.pal->palPalEntry || m_.pal->palNumEntries != m_.npal)))
    Fault(kFaultTable, Text(kTxtModel), Text(kTxtPaletteSize));
}

void Checker::CheckActivities() {
  // Sized here for CheckBoxes, which indexes it by activity; this pass must therefore run before
  // CheckDiagrams. Negative slot counts are taken as 0.
  shown_on_.assign(static_cast<std::size_t>(std::max(m_.actslots, 0)), -1);
  for (int i = 0; m_.acts && i < m_.actslots; ++i) {
    const sActiv& a = m_.acts[i];
    // Collected before the in-use test, so a record still held by a free slot also takes part in
    // the search for double holders.
    if (m_.act_ids) Id(m_.act_ids[i], kTxtActivity, i);
    if (!a.inuse) continue;
    Subject(m_.act_ids ? m_.act_ids[i] : nullptr);
    const auto o = [&] { return ActivityName(i); };
    // Kinds 0 to 9 are accepted.
    if (a.kind > 9) Fault(kFaultTable, o, Text(kTxtUnknownKind));
    for (int c = 0; a.costs && c < a.ncosts; ++c) {
      // A cost record without centre is free for the next cost.
      if (a.costs[c].ccent == -1) continue;
      Ref(Text(kTxtCostOf, {o()}), m_.costctrs, m_.costctrslots, a.costs[c].ccent, kTxtCostCentre,
          false);
      Id(a.costs[c].qnid, kTxtActivity, i);
    }
    for (int u = 0; a.udis && u < a.nudis; ++u) {
      Ref(Text(kTxtUdpValueOf, {o()}), m_.udfs, m_.udfslots, a.udis[u].udf, kTxtUdp, false);
      Id(a.udis[u].qnid, kTxtActivity, i);
      Id(a.udis[u].qnid2, kTxtActivity, i);
    }
    // A referent shows an arrow (kind 2) or an entity (kind 3).
    if (a.kind == 2) Ref(o, m_.icoms, m_.icomslots, a.xref, kTxtArrow, false);
    if (a.kind == 3) Ref(o, m_.ents, m_.entslots, a.xref, kTxtEntity, false);
    // A further showing of a data store or external names its master.
    if (a.kind >= 1 && a.kind <= 4 && a.orig != -1) {
      // Self reference is tested first to give it its own text, as it would pass the other two
      // tests. Otherwise the master must be a live activity of the same kind.
      if (a.orig == i)
        Fault(kFaultReference, o, Text(kTxtSelfReference));
      else if (Ref(o, m_.acts, m_.actslots, a.orig, kTxtActivity, false) &&
               m_.acts[a.orig].kind != a.kind)
        Fault(kFaultWrongClass, o, Text(kTxtNamesWrongClass, {ActivityName(a.orig)}));
    }
    for (int c = 0; c < 3; ++c) ColourRef(o, a.clr[c]);
    if (a.nextra > 0 && a.extra) {
      // Without a role dictionary the list is null and each association the activity names is
      // reported.
      CRDAssociationList* list = m_.role_dict ? m_.role_dict->GetAssociationList() : nullptr;
      for (int e = 0; e < a.nextra; ++e)
        DictRef(o, list, static_cast<long>(a.extra[e]), kTxtRoleAssociation, false);
    }
  }
}

// Besides the arrows this pass collects the id records of UDP definitions, their list values and
// the cost centres, which have no pass of their own for that.
void Checker::CheckIcoms() {
  for (int i = 0; m_.icoms && i < m_.icomslots; ++i) {
    const sIcom& a = m_.icoms[i];
    if (m_.icom_ids) Id(m_.icom_ids[i], kTxtArrow, i);
    if (!a.inuse) continue;
    Subject(m_.icom_ids ? m_.icom_ids[i] : nullptr);
    const auto o = [&] { return ArrowName(i); };
    for (int u = 0; a.udis && u < a.nudis; ++u) {
      Ref(Text(kTxtUdpValueOf, {o()}), m_.udfs, m_.udfslots, a.udis[u].udf, kTxtUdp, false);
      Id(a.udis[u].qnid, kTxtArrow, i);
      Id(a.udis[u].qnid2, kTxtArrow, i);
    }
    for (int c = 0; c < 2; ++c) ColourRef(o, a.clr[c]);
  }
  for (int i = 0; m_.udfs && i < m_.udfslots; ++i) {
    const sUdf& u = m_.udfs[i];
    // A free definition slot is passed over before its list is touched.
    if (!SlotInUse(u)) continue;
    Id(u.qnid, kTxtUdp, i);
    for (int v = 0; u.list && u.list->ids && v < u.list->n; ++v) Id(u.list->ids[v], kTxtUdp, i);
  }
  for (int i = 0; m_.costctrs && i < m_.costctrslots; ++i)
    if (m_.costctrs[i].inuse) Id(m_.costctrs[i].qnid, kTxtCostCentre, i);
}

void Checker::CheckDataModel() {
  for (int i = 0; m_.ents && i < m_.entslots; ++i) {
    const sEnt& e = m_.ents[i];
    if (!SlotInUse(e)) continue;
    Subject(e.qnid);
    Id(e.qnid, kTxtEntity, i);
    Id(e.tvid, kTxtEntity, i);
    // Linked data models have no in-use marker, so the range is all there is to test; -1 means the
    // entity comes from none.
    if (e.tvsrc != -1 && (!m_.extrecs || e.tvsrc < 0 || e.tvsrc >= m_.nextrecs))
      Fault(kFaultReference, Text(kTxtEntity, {Quoted(e.name)}),
            Text(kTxtNamesNoObject, {Text(kTxtDataModel, {Num(e.tvsrc)})}));
  }
  for (int i = 0; m_.atts && i < m_.attslots; ++i) {
    const sEA& r = m_.atts[i];
    if (m_.att_ids) Id(m_.att_ids[i], kTxtAttribute, i);
    if (!SlotInUse(r)) continue;
    Subject(m_.att_ids ? m_.att_ids[i] : nullptr);
    Id(r.tvid, kTxtAttribute, i);
    // An attribute cannot stand without its entity, so -1 is a fault here.
    Ref(Text(kTxtAttribute, {Quoted(r.name)}), m_.ents, m_.entslots, r.ent, kTxtEntity, false);
  }
  for (int i = 0; m_.extrecs && i < m_.nextrecs; ++i) Id(m_.extrecs[i].qnid, kTxtDataModel, i);
}

// Associations, CRUD and IRUN entries each tie an arrow to data. key3 is an entity in a CRUD entry
// but an attribute in an IRUN entry, hence the different tables below.
void Checker::CheckDataUsage() {
  for (int i = 0; m_.assocs && i < m_.assocslots; ++i) {
    const sAssoc& r = m_.assocs[i];
    if (m_.assoc_ids) Id(m_.assoc_ids[i], kTxtAssociation, i);
    if (!SlotInUse(r)) continue;
    Subject(m_.assoc_ids ? m_.assoc_ids[i] : nullptr);
    const auto o = [&] { return Text(kTxtAssociationOf, {ArrowName(r.icom)}); };
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    const bool ent = Ref(o, m_.ents, m_.entslots, r.ent, kTxtEntity, false);
    // The attribute is optional: -1 stands for the entity as a whole.
    const bool att = Ref(o, m_.atts, m_.attslots, r.att, kTxtAttribute, true);
    // Both references must have passed before the two records are compared. The further test for
    // -1 is needed because Ref also returns true for no attribute. An attribute of entity 3 in an
    // association with entity 5 is a fault even though both exist.
    if (ent && att && r.att != -1 && m_.atts[r.att].ent != r.ent)
      Fault(kFaultWrongClass, o,
            Text(kTxtEntityOfAttribute, {Text(kTxtAttribute, {Quoted(m_.atts[r.att].name)}),
                                         Text(kTxtEntity, {Quoted(m_.ents[r.ent].name)})}));
  }
  for (int i = 0; m_.cruds && i < m_.crudslots; ++i) {
    const sCrud& r = m_.cruds[i];
    if (m_.crud_ids) Id(m_.crud_ids[i], kTxtCrud, i);
    if (!SlotInUse(r)) continue;
    Subject(m_.crud_ids ? m_.crud_ids[i] : nullptr);
    const auto o = [&] { return Text(kTxtCrudOf, {ArrowName(r.icom)}); };
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    // The entry must name a real activity; a data store or external is the wrong class here.
    ActivityOnly(o, r.act);
    Ref(o, m_.ents, m_.entslots, r.key3, kTxtEntity, false);
  }
  for (int i = 0; m_.iruns && i < m_.irunslots; ++i) {
    const sIrun& r = m_.iruns[i];
    if (m_.irun_ids) Id(m_.irun_ids[i], kTxtIrun, i);
    if (!SlotInUse(r)) continue;
    Subject(m_.irun_ids ? m_.irun_ids[i] : nullptr);
    const auto o = [&] { return Text(kTxtIrunOf, {ArrowName(r.icom)}); };
    Ref(o, m_.icoms, m_.icomslots, r.icom, kTxtArrow, false);
    ActivityOnly(o, r.act);
    Ref(o, m_.atts, m_.attslots, r.key3, kTxtAttribute, false);
  }
}

void Checker::CheckFonts() {
  Subject(nullptr);
  int count = 0;
  const ModelFontField* fields = ModelFontFields(&count);
  // ModelFontFields gives the model's font members as member pointers, so the fields to check are
  // listed in one place outside this pass.
  for (int i = 0; i < count; ++i) FontRef(Text(kTxtModel), m_.*(fields[i].field));
  for (int i = 0; m_.fonts && i < m_.fontslots; ++i)
    if (m_.fonts[i].inuse) Id(m_.fonts[i].qnid, kTxtFont, i);
  if (m_.pal) {
    Id(m_.pal->qnid, kTxtPalette, 0);
    for (int i = 0; m_.pal->ids && i < m_.pal->palNumEntries; ++i)
      Id(m_.pal->ids[i], kTxtColour, i);
  }
}

// Checks the links between the dictionary's own lists. A model without a dictionary has nothing to
// check here.
void Checker::CheckRoles() {
  Subject(nullptr);
  CRDRoleDictionary* dict = m_.role_dict;
  if (!dict) return;
  CRDBitmapList* bitmaps = dict->GetBitmapList();
  CRDRoleList* roles = dict->GetRoleList();
  CRDRoleTypeList* types = dict->GetRoleTypeList();
  CRDResourceList* resources = dict->GetResourceList();
  CRDAssociationList* assocs = dict->GetAssociationList();
  // Bitmap 0 is the default picture, which every dictionary has once loaded.
  auto bitmap = [&](const auto& o, long id) {
    // 0 and -1 are passed over before the list is asked, so they hold even if the bitmap list
    // itself is bad.
    if (id != 0 && id != -1) DictRef(o, bitmaps, id, kTxtBitmap, false);
  };
  for (long i = 0; i < roles->GetCount(); ++i) {
    // The lists can have gaps below their count, so each index is tested before the item is
    // fetched.
    if (!roles->IsValidIndex(i)) continue;
    const CRDRole* r = roles->GetItemAt(i);
    std::string name;
    r->GetName(name);
    const auto o = [&] { return Text(kTxtRole, {Quoted(name.c_str())}); };
    bitmap(o, r->GetBitmapId());
    DictRef(o, resources, r->GetResourceId(), kTxtResource, true);
  }
  for (long i = 0; i < types->GetCount(); ++i) {
    if (!types->IsValidIndex(i)) continue;
    const CRDRoleType* t = types->GetItemAt(i);
    std::string name;
    t->GetName(name);
    bitmap(Text(kTxtRoleType, {Quoted(name.c_str())}), t->GetBitmapId());
  }
  for (long i = 0; i < assocs->GetCount(); ++i) {
    if (!assocs->IsValidIndex(i)) continue;
    const CRDAssociation* a = assocs->GetItemAt(i);
    const auto o = [&] { return Text(kTxtRoleAssociation, {Num(i)}); };
    // Role, role type and resource may each be -1, as an association need not name all three.
    DictRef(o, roles, a->GetRoleID(), kTxtRole, true);
    DictRef(o, types, a->GetRoleGroupID(), kTxtRoleType, true);
    DictRef(o, resources, a->GetResourceID(), kTxtResource, true);
  }
}

void Checker::CheckBoxes(int d, const sPage& p) {
  const sDiagr& dg = m_.dgrs[d];
  // Main pages are the context and the decompositions with sub 0. Only these count for the rule
  // that an activity is shown on one diagram; other pages may show it again.
  const bool main = dg.sub == 0 && (dg.kind == kDiagContext || dg.kind == kDiagDecomposition);
  CRDBitmapList* bitmaps = m_.role_dict ? m_.role_dict->GetBitmapList() : nullptr;
  // Boxes of this page by activity, for a box shown twice.
  std::vector<std::pair<int, int>> by_activity;
  for (int b = 0; p.dabs && b < p.dabslots; ++b) {
    const sDab& box = p.dabs[b];
    if (!box.inuse) continue;
    Subject(box.qnid);
    Id(box.qnid, kTxtBox, b, d);
    const auto o = [&] { return BoxName(d, p, b); };
    // What follows reads the activity, so a box with a bad one ends here with a single fault.
    if (!Ref(o, m_.acts, m_.actslots, box.actid, kTxtActivity, false)) continue;
    by_activity.emplace_back(box.actid, b);
    const sActiv& a = m_.acts[box.actid];
    // The first ndabs slots hold the page's activities, the others its data
    // stores, externals, referents and junctions.
    if ((b < p.ndabs) != (a.kind == 0)) Fault(kFaultWrongClass, o, Text(kTxtBoxWrongKind));
    // The rectangle is left, top, right, bottom; equal edges count as no size.
    if (box.rect[2] <= box.rect[0] || box.rect[3] <= box.rect[1])
      Fault(kFaultBoxSize, o, Text(kTxtNoSize));
    FrameRef(o, p, box.rect);
    FontRef(o, box.fnt);
    ColourRef(o, box.txtclr);
    ColourRef(o, box.bkclr);
    ColourRef(o, box.titleclr);
    if (box.bmp != 0 && box.bmp != -1) DictRef(o, bitmaps, box.bmp, kTxtBitmap, false);
    if (main && a.kind == 0) {
      int& on = shown_on_[static_cast<std::size_t>(box.actid)];
      // The first diagram found keeps the place, and each later one is reported against it. The
      // same page again is let through, as the sorted list below catches that case.
      if (on >= 0 && on != d)
        Fault(kFaultHeldTwice, ActivityName(box.actid),
              Text(kTxtShownOnTwoDiagrams, {DiagramName(on), DiagramName(d)}));
      else
        on = d;
    }
  }
  // Sorting brings boxes of one activity together: boxes 1 and 4 of activity 7 become (7,1) and
  // (7,4), and box 4 is reported. Three boxes of one activity give two faults.
  std::sort(by_activity.begin(), by_activity.end());
  for (std::size_t i = 1; i < by_activity.size(); ++i)
    if (by_activity[i].first == by_activity[i - 1].first) {
      Subject(p.dabs[by_activity[i].second].qnid);
      Fault(kFaultHeldTwice, BoxName(d, p, by_activity[i].second),
            Text(kTxtShownTwiceOnPage, {DiagramName(d)}));
    }
}

// Judges each end by its code and by the other ends at the same point. It gets both ends of the
// page's segments at once, since a bend or node can be judged only together with what meets it.
void Checker::CheckEnds(int d, const sPage& p, std::vector<End>& ends) {
  // The drawing border in page units, 30 short of the sheet's edge: 200 cells give a sheet of 1000
  // and a border at 970.
  const int xborder = p.xcells * 5 - 30;
  const int yborder = p.ycells * 5 - 30;
  // Ends at one point become neighbours. The segment and kind in the key do not affect the rules;
  // they only keep the order of the faults steady.
  std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
    return std::tie(a.x, a.y, a.seg, a.kind) < std::tie(b.x, b.y, b.seg, b.kind);
  });
  // Takes the first live box of the activity; a second one on the page is reported by CheckBoxes.
  auto box_of = [&](int actid) -> const sDab* {
    for (int b = 0; p.dabs && b < p.dabslots; ++b)
      if (p.dabs[b].inuse && p.dabs[b].actid == actid) return &p.dabs[b];
    return nullptr;
  };
  // The end lies on the box's outline (the router keeps an end's order
  // among the box's arrows in its code, not the side).
  auto on_box = [](const sDab& box, int x, int y) {
    // For a box 10, 10, 60, 40 the point (60, 25) lies on the outline, while (35, 25) is inside
    // and does not count. Corners belong to both sides.
    const int l = box.rect[0], t = box.rect[1], r = box.rect[2], b = box.rect[3];
    return ((x == l || x == r) && y >= t && y <= b) || ((y == t || y == b) && x >= l && x <= r);
  };
  std::size_t first = 0;
  for (std::size_t i = 0; i < ends.size(); ++i) {
    // first stays at the start of the run of ends sharing this point, and last is moved to its
    // end, so partner searches just this run.
    if (i > 0 && (ends[i].x != ends[i - 1].x || ends[i].y != ends[i - 1].y)) first = i;
    std::size_t last = i;
    while (last + 1 < ends.size() && ends[last + 1].x == ends[i].x && ends[last + 1].y == ends[i].y)
      ++last;
    const End& e = ends[i];
    // The part tells the arrow's ends apart: 1 for the source, 2 for the sink.
    Subject(LinkNetId(p, e.link), e.sink ? 2 : 1);
    auto object = [&] {
      return Text(e.sink ? kTxtSinkEnd : kTxtSourceEnd,
                  {Text(kTxtArrowOn, {LinkArrow(p, e.link), DiagramName(d)})});
    };
    auto partner = [&](auto pred) {
      for (std::size_t j = first; j <= last; ++j)
        if (j != i && pred(ends[j])) return true;
      return false;
    };
    if (e.code == kConnBend) {
      // A bend: the next (or previous) segment of the same link starts
      // (ends) here.
      if (!partner([&](const End& o) { return o.link == e.link && o.sink != e.sink; }))
        Fault(kFaultArrowEnd, object(), Text(kTxtBendGoesNowhere));
    } else if (e.code == kConnNode) {
      // A branch or join: another segment of the same arrow meets here.
      if (!partner([&](const End& o) {
            return o.group == e.group && (o.code == kConnNode || o.code == kConnBend);
          }))
        Fault(kFaultArrowEnd, object(), Text(kTxtNodeJoinsNothing));
    } else if (e.code >= 1) {
      // An attached end: on the outline of its box, or at the border.
      if (e.actid >= 0) {
        // An attached end fails in two ways under one text: the activity has no box on this page,
        // or the box is there but its outline does not pass through the point.
        const sDab* box = box_of(e.actid);
        if (!box || !on_box(*box, e.x, e.y)) Fault(kFaultArrowEnd, object(), Text(kTxtEndOnNoSide));
      } else if (e.border) {
        // The program's pages end border arrows on the drawing border, the
        // imported ones on the sheet's edge beyond it; never off the sheet.
        const int v = e.kind == 1 ? e.x : e.y;
        const int far = e.kind == 1 ? xborder : yborder;
        const int edge = far + 30;
        // With far at 970 and edge at 1000, 0 to 20 and 970 to 1000 pass; 21 to 969 lies inside
        // the drawing and anything below 0 or above 1000 off the sheet.
        if ((v > kBorderNear && v < far) || v < 0 || v > edge)
          Fault(kFaultArrowEnd, object(), Text(kTxtEndOffBorder));
      }
      // Otherwise an open stub, which the border arrows make and the user
      // joins later.
    } else {
      // Reached by codes below 1 that are neither bend nor node, which is why those two are tested
      // first.
      Fault(kFaultArrowEnd, object(), Text(kTxtEndCodeUnknown, {Num(e.code)}));
    }
    // A tunnel mark belongs to an arrow's outer end. The test stands apart from the chain above,
    // so one end can give two faults.
    if (e.tunnel && (e.code == kConnBend || e.code == kConnNode))
      Fault(kFaultArrowEnd, object(), Text(kTxtTunnelInMidArrow));
  }
}

// Works in three steps: links, counting how many each net has; nets, using that count; then
// segments, whose ends are gathered for CheckEnds.
void Checker::CheckArrows(int d, const sPage& p) {
  const auto dname = [&] { return DiagramName(d); };
  const bool lanes = PageHasLanes(p);
  std::vector<int> links_of_net(static_cast<std::size_t>(p.nets ? std::max(p.netslots, 0) : 0), 0);
  for (int l = 0; p.links && l < p.linkslots; ++l) {
    const sNlink& link = p.links[l];
    if (!link.inuse) continue;
    Subject(NetId(p, link.net));
    for (PtUCObjectId* id : link.qnids) Id(id, kTxtLinkNumber, l, d);
    const auto o = [&] { return Text(kTxtLinkOf, {LinkArrow(p, l), dname()}); };
    if (!Ref(o, p.nets, p.netslots, link.net, kTxtArrow, false)) continue;
    // The index is good because Ref has just accepted it with no allowance for -1, so the counter
    // array is not overrun.
    ++links_of_net[static_cast<std::size_t>(link.net)];
    // On pages with lanes labref is not judged as an activity, and a lane's own links are exempt
    // as well.
    const bool lane_link = IsSwimLaneLabel(p, p.nets[link.net]) || lanes;
    if ((link.lkflags & 3) != 0 && link.labref != -1 && !lane_link)
      Ref(o, m_.acts, m_.actslots, link.labref, kTxtActivity, false);
  }
  for (int n = 0; p.nets && n < p.netslots; ++n) {
    const sNet& net = p.nets[n];
    if (!net.inuse) continue;
    Subject(net.qnid);
    Id(net.qnid, kTxtNetNumber, n, d);
    const bool lane = IsSwimLaneLabel(p, net);
    const auto o = [&] {
      return Text(kTxtArrowOn, {lane ? Text(kTxtNetNumber, {Num(n)}) : NetArrow(p, n), dname()});
    };
    // A swim lane's word names its lane value or role, not an arrow, and a
    // lane stands alone.
    if (!lane) {
      Ref(o, m_.icoms, m_.icomslots, net.icom, kTxtArrow, true);
      // Unlike icom, pnet may not be -1: each arrow's net has to name a live net of the page,
      // which is the group its ends are matched by.
      Ref(o, p.nets, p.netslots, net.pnet, kTxtNetNumber, false);
    }
    FontRef(o, net.fnt);
    for (int c = 0; c < 3; ++c) ColourRef(o, net.clr[c]);
    if (net.lane_udi) {
      Ref(o, m_.udfs, m_.udfslots, net.lane_udi->udf, kTxtUdp, false);
      Id(net.lane_udi->qnid, kTxtNetNumber, n, d);
      Id(net.lane_udi->qnid2, kTxtNetNumber, n, d);
    }
    // A live net that no link names has nothing drawn for it.
    if (!lane && links_of_net[static_cast<std::size_t>(n)] == 0)
      Fault(kFaultLabel, o, Text(kTxtArrowWithoutLinks));
  }
  std::vector<End> ends;
  ends.reserve(static_cast<std::size_t>(2 * (std::max(p.nhsegs, 0) + std::max(p.nvsegs, 0))));
  // Must be called before lane_seg and group_of, which index the links without a test of their
  // own. The order in the conditions below sees to that.
  auto seg_link = [&](int kind, int i, int lnk) {
    if (p.links && lnk >= 0 && lnk < p.linkslots && p.links[lnk].inuse) return true;
    const auto o = [&] { return Text(kTxtSegmentOf, {Text(kTxtUnnamedArrow), dname()}); };
    // Without a link there is no arrow to identify, so the subject is cleared and the fault names
    // the segment by table and index, such as (H12).
    Subject(nullptr);
    Fault(kFaultReference, o() + " (" + (kind == 1 ? "H" : "V") + Num(i) + ")",
          Text(kTxtNamesNoObject, {Text(kTxtLinkOf, {Num(lnk), dname()})}));
    return false;
  };
  // The separators of swim lanes run across the page from its edge: no
  // arrow ends there.
  auto lane_seg = [&](int lnk) {
    const int net = p.links[lnk].net;
    return p.nets && net >= 0 && net < p.netslots && IsSwimLaneLabel(p, p.nets[net]);
  };
  auto group_of = [&](int lnk) {
    const int net = p.links[lnk].net;
    return p.nets && net >= 0 && net < p.netslots ? p.nets[net].pnet : -1;
  };
  for (int i = 0; p.hsegs && i < p.nhsegs; ++i) {
    const sHseg& s = p.hsegs[i];
    if (!seg_link(1, i, s.lnk) || lane_seg(s.lnk)) continue;
    const int g = group_of(s.lnk);
    // The source end is at x1 and the sink end at x2, whichever way the segment runs.
    ends.push_back({s.x1, s.y, s.src_conn, s.src_actid, s.lnk, g, 1, i, false,
                    static_cast<BYTE>(SrcTunnel(s.labd)), (s.labd & kLabdSrcBorder) != 0});
    ends.push_back({s.x2, s.y, s.snk_conn, s.snk_actid, s.lnk, g, 1, i, true,
                    static_cast<BYTE>(SnkTunnel(s.labd)), (s.labd & kLabdSnkBorder) != 0});
  }
  for (int i = 0; p.vsegs && i < p.nvsegs; ++i) {
    const sVseg& s = p.vsegs[i];
    if (!seg_link(2, i, s.lnk) || lane_seg(s.lnk)) continue;
    const int g = group_of(s.lnk);
    // The offset of 1 << 28 keeps vertical segment 3 apart from horizontal segment 3 and sorts the
    // vertical ones after the horizontal ones at the same point.
    ends.push_back({s.x, s.y1, s.src_conn, s.src_actid, s.lnk, g, 2, i + (1 << 28), false,
                    static_cast<BYTE>(SrcTunnel(s.labd)), (s.labd & kLabdSrcBorder) != 0});
    ends.push_back({s.x, s.y2, s.snk_conn, s.snk_actid, s.lnk, g, 2, i + (1 << 28), true,
                    static_cast<BYTE>(SnkTunnel(s.labd)), (s.labd & kLabdSnkBorder) != 0});
  }
  CheckEnds(d, p, ends);
}

void Checker::CheckLabels(int d, const sPage& p) {
  // The label of a named arrow hangs on one of its segments: its anchor
  // point lies on a segment of one of the net's links.
  std::vector<char> anchored(static_cast<std::size_t>(p.nets ? std::max(p.netslots, 0) : 0), 0);
  // Gives -1 for a segment whose link or net is bad. It stays silent, as CheckArrows has reported
  // these already.
  auto net_of = [&](int lnk) {
    if (!p.links || lnk < 0 || lnk >= p.linkslots || !p.links[lnk].inuse) return -1;
    const int n = p.links[lnk].net;
    return p.nets && n >= 0 && n < p.netslots ? n : -1;
  };
  for (int i = 0; p.hsegs && i < p.nhsegs; ++i) {
    const sHseg& s = p.hsegs[i];
    const int n = net_of(s.lnk);
    if (n < 0) continue;
    const sNet& net = p.nets[n];
    // A segment may run either way, so the bounds are ordered first: one at y 80 from x 200 to 120
    // holds the anchor (150, 80).
    if (net.zag_ay == s.y && net.zag_ax >= std::min(s.x1, s.x2) &&
        net.zag_ax <= std::max(s.x1, s.x2))
      anchored[static_cast<std::size_t>(n)] = 1;
  }
  for (int i = 0; p.vsegs && i < p.nvsegs; ++i) {
    const sVseg& s = p.vsegs[i];
    const int n = net_of(s.lnk);
    if (n < 0) continue;
    const sNet& net = p.nets[n];
    if (net.zag_ax == s.x && net.zag_ay >= std::min(s.y1, s.y2) &&
        net.zag_ay <= std::max(s.y1, s.y2))
      anchored[static_cast<std::size_t>(n)] = 1;
  }
  for (int n = 0; p.nets && n < p.netslots; ++n) {
    const sNet& net = p.nets[n];
    // Unnamed arrows and lanes carry no arrow label. A named arrow without any segment is reported
    // here too, as nothing can hold its anchor.
    if (!net.inuse || net.icom < 0 || IsSwimLaneLabel(p, net) ||
        anchored[static_cast<std::size_t>(n)])
      continue;
    Subject(net.qnid);
    Fault(kFaultLabel, Text(kTxtLabelOf, {Text(kTxtArrowOn, {NetArrow(p, n), DiagramName(d)})}),
          Text(kTxtLabelOff));
  }
}

// Checks the boxes and rows of a node tree or organisation chart, which take the place of ordinary
// boxes and arrows on such a page.
void Checker::CheckTree(int d, const sPage& p) {
  const sNtree* t = p.ntree;
  if (!t) return;
  const auto dname = [&] { return DiagramName(d); };
  Slots(dname, kTblOrgChartBoxes, t->boxes, t->nboxes, t->boxslots);
  Slots(dname, kTblOrgChartRows, t->rows, t->nrows, t->rowslots);
  CRDAssociationList* assocs = m_.role_dict ? m_.role_dict->GetAssociationList() : nullptr;
  // rrgref names a role association only in organisation charts, so in other trees it is left
  // unjudged.
  const bool org = m_.dgrs[d].meth == kMethOrgChart;
  for (int b = 0; t->boxes && b < std::min(t->nboxes, t->boxslots); ++b) {
    const sNbox& box = t->boxes[b];
    Subject(box.qnid);
    Id(box.qnid, kTxtOrgChartBoxNumber, b, d);
    const auto o = [&] { return Text(kTxtOrgChartBox, {Num(b), dname()}); };
    if (org && box.rrgref != -1) DictRef(o, assocs, box.rrgref, kTxtRoleAssociation, false);
    // -1 marks a root. A box naming itself or a box outside the tree is reported and passed over,
    // so the walk below starts from a sound parent.
    if (box.parent != -1 && (box.parent < 0 || box.parent >= t->nboxes || box.parent == b)) {
      Fault(kFaultReference, o,
            Text(kTxtNamesNoObject, {Text(kTxtOrgChartBox, {Num(box.parent), dname()})}));
      continue;
    }
    // The chain of parents ends at a root: one that comes back to the box
    // would draw it below itself without end.
    int up = box.parent, steps = 0;
    const int boxes = std::min(t->nboxes, t->boxslots);
    // The step limit ends walks that run into a circle not holding b. With parents 0 -> 1 -> 2 ->
    // 1, box 0 runs to the limit and is not blamed; boxes 1 and 2 come back to themselves and are.
    while (up >= 0 && up < boxes && up != b && steps <= boxes) {
      up = t->boxes[up].parent;
      ++steps;
    }
    // up equals b only when the walk returned to where it began.
    if (up == b) Fault(kFaultCycle, o, Text(kTxtParentChainCycle));
  }
  for (int r = 0; t->rows && r < std::min(t->nrows, t->rowslots); ++r) {
    const sNrow& row = t->rows[r];
    Subject(row.qnid);
    Id(row.qnid, kTxtOrgChartRowNumber, r, d);
    // A row is a run of neighbouring boxes: firstbox 4 with 3 boxes needs 7, so with 6 in the tree
    // the fault names box 6, the last one wanted. The sum is made in 64 bits. An empty row needs
    // no box to exist.
    if (row.nrowboxes < 0 || row.firstbox < 0 ||
        (row.nrowboxes > 0 && static_cast<long long>(row.firstbox) + row.nrowboxes > t->nboxes))
      Fault(kFaultReference, Text(kTxtOrgChartRow, {Num(r), dname()}),
            Text(kTxtNamesNoObject,
                 {Text(kTxtOrgChartBox,
                       {Num(static_cast<long long>(row.firstbox) + row.nrowboxes - 1), dname()})}));
  }
}

// Checks what hangs on the page itself, then its contents. The subject is set back to the page
// more than once because the loops between change it.
void Checker::CheckPage(int d, const sPage& p) {
  Subject(p.qnid);
  const auto dname = [&] { return DiagramName(d); };
  Id(p.qnid, kTxtDiagram, d);
  for (PtUCObjectId* id : p.qnids) Id(id, kTxtDiagram, d);
  // The page's font fields by member pointer; a new font field of sPage has to be added here to be
  // checked.
  for (int sPage::*field : {&sPage::bds_fnt, &sPage::bdu_fnt, &sPage::box_fnt, &sPage::lab_fnt,
                            &sPage::note_fnt, &sPage::dgrt_fnt, &sPage::dgrn_fnt})
    FontRef(dname, p.*field);
  if (p.ruler) {
    FontRef(Text(kTxtRuler, {dname()}), p.ruler->GetUnitFont());
    FontRef(Text(kTxtRuler, {dname()}), p.ruler->GetLabelFont());
  }
  Slots(dname, kTblBoxes, p.dabs, p.ndabs, p.dabslots);
  Slots(dname, kTblLinks, p.links, p.nlinks, p.linkslots);
  Slots(dname, kTblNets, p.nets, p.nnets, p.netslots);
  Slots(dname, kTblHsegs, p.hsegs, p.nhsegs, p.hsegslots);
  Slots(dname, kTblVsegs, p.vsegs, p.nvsegs, p.vsegslots);
  Slots(dname, kTblTextBlocks, p.notes, p.notesused, p.noteslots);
  for (int i = 0; p.notes && i < p.noteslots; ++i) {
    const sTxt& t = p.notes[i];
    if (!SlotInUse(t)) continue;
    Subject(t.qnid);
    Id(t.qnid, kTxtTextBlockNumber, i, d);
    const auto o = [&] { return Text(kTxtTextBlock, {Num(i), dname()}); };
    FontRef(o, t.fnt);
    ColourRef(o, t.clr);
  }
  // lane_udf changes meaning with lanes_by_udf: a UDP definition for 1, a role type for 2. Other
  // values leave it unread.
  if (p.lanes_by_udf == 1)
    Ref(dname, m_.udfs, m_.udfslots, p.lane_udf, kTxtUdp, false);
  else if (p.lanes_by_udf == 2 && m_.role_dict)  // -1: the roles of every type
    DictRef(dname, m_.role_dict->GetRoleTypeList(), p.lane_udf, kTxtRoleType, true);
  Subject(p.qnid);
  // Node trees keep their content in the tree, so the box, arrow and label checks are left out for
  // them.
  if (m_.dgrs[d].kind == kDiagNodeTree) {
    CheckTree(d, p);
    return;
  }
  CheckBoxes(d, p);
  Subject(p.qnid);
  CheckArrows(d, p);
  CheckLabels(d, p);
}

// First settles the context diagram, then judges each diagram's activity, parent and chain. It
// looks at the links between diagrams; what is drawn on the pages is left to CheckPage, apart from
// the context's single box.
void Checker::CheckDiagramTree() {
  Subject(nullptr);
  // Each main decomposition: its activity, the parent that shows the
  // activity's box, no second decomposition of the activity, and a chain of
  // parents that reaches the context diagram.
  int context = -1, contexts = 0;
  // Per activity the first main decomposition met, -1 for none yet.
  std::vector<int> decomposition(static_cast<std::size_t>(std::max(m_.actslots, 0)), -1);
  for (int i = 0; m_.dgrs && i < m_.dgrslots; ++i) {
    const sDiagr& d = m_.dgrs[i];
    if (!DiagSlotInUse(d) || d.meth == kMethSwimLane || d.sub != 0) continue;
    if (d.kind == kDiagContext) {
      // With several contexts the first one is checked further and the number is reported once.
      if (context < 0) context = i;
      ++contexts;
    }
  }
  if (contexts > 1) Fault(kFaultContextDiagram, Text(kTxtModel), Text(kTxtTwoContexts));
  if (context >= 0) {
    const sDiagr& c = m_.dgrs[context];
    // The context of a function or data flow model shows the top activity
    // in its one box.
    if ((c.meth == kMethIdef0 || c.meth == kMethDfd) && c.page) {
      const sPage& p = *c.page;
      int boxes = 0, box = -1;
      for (int b = 0; p.dabs && b < p.dabslots; ++b)
        if (p.dabs[b].inuse) ++boxes, box = b;
      // The second test relies on there being exactly one box, as box then holds its slot.
      if (boxes != 1)
        Fault(kFaultContextDiagram, DiagramName(context), Text(kTxtContextBoxes, {Num(boxes)}));
      else if (p.dabs[box].actid != c.actid || !ActInUse(c.actid))
        Fault(kFaultContextDiagram, DiagramName(context),
              Text(kTxtContextOtherActivity, {ActivityName(p.dabs[box].actid)}));
    }
  }
  for (int i = 0; m_.dgrs && i < m_.dgrslots; ++i) {
    const sDiagr& d = m_.dgrs[i];
    if (!DiagSlotInUse(d) || d.kind < 0) continue;
    Subject(d.page ? d.page->qnid : nullptr);
    const auto o = [&] { return DiagramName(i); };
    // Kind and methodology steer the tests that follow, so a diagram with an unknown one is left
    // after this fault.
    if (d.kind > kDiagNodeTree || d.meth > kMethOrgChart) {
      Fault(kFaultTable, o, Text(kTxtUnknownKind));
      continue;
    }
    if (!d.page) Fault(kFaultDecomposition, o, Text(kTxtNoDrawing));
    // Lanes and node trees stand outside the decomposition tree: their parents are not judged. A
    // node tree has to name its top activity, except an organisation chart, which is built from
    // roles.
    if (d.meth == kMethSwimLane || d.kind == kDiagNodeTree) {
      if (d.kind == kDiagNodeTree && d.meth != kMethOrgChart)
        Ref(o, m_.acts, m_.actslots, d.actid, kTxtActivity, false);
      continue;
    }
    if (d.kind != kDiagDecomposition) continue;
    // A decomposition (or an FEO or further IDEF3 page of one activity).
    if (!Ref(o, m_.acts, m_.actslots, d.actid, kTxtActivity, false)) continue;
    // Tested before the walk up, to give this simplest circle a text of its own.
    if (d.parent == i) {
      Fault(kFaultDecomposition, o, Text(kTxtParentIsItself));
      continue;
    }
    if (!Ref(o, m_.dgrs, m_.dgrslots, d.parent, kTxtDiagram, false)) continue;
    // Pages with sub other than 0 need a live activity and parent, but the rules below are for the
    // main decomposition.
    if (d.sub != 0) continue;
    // One decomposition per activity; only IDEF3 pages come several to one
    // activity (its scenarios).
    int& first = decomposition[static_cast<std::size_t>(d.actid)];
    // Two diagrams of one activity pass only if both are IDEF3; one IDEF3 and one of another
    // methodology are still a fault.
    if (first < 0)
      first = i;
    else if (d.meth != kMethIdef3 || m_.dgrs[first].meth != kMethIdef3)
      Fault(kFaultHeldTwice, ActivityName(d.actid),
            Text(kTxtTwoDecompositions, {DiagramName(first), o()}));
    const sDiagr& parent = m_.dgrs[d.parent];
    // A negative result means that the parent has no box for the activity, so the decomposition
    // could not be reached from it.
    if (get_dab_of_actid(&parent, d.actid) < 0)
      Fault(kFaultDecomposition, o,
            Text(kTxtBoxNotOnParent, {ActivityName(d.actid), DiagramName(d.parent)}));
    // The chain of parents ends at the context.
    int up = i, steps = 0;
    // Stops at the first diagram that is not a decomposition, normally the context. Diagrams that
    // merely lead into a circle run past the limit too, so they are reported along with its
    // members.
    while (DiagInUse(up) && m_.dgrs[up].kind == kDiagDecomposition && steps <= m_.dgrslots) {
      up = m_.dgrs[up].parent;
      ++steps;
    }
    if (steps > m_.dgrslots) Fault(kFaultDecomposition, o, Text(kTxtParentCycle));
  }
  bool any_decomposition = false;
  // Swim lane diagrams do not call for a context, so a model made of them alone is accepted
  // without one.
  for (int i = 0; m_.dgrs && i < m_.dgrslots && !any_decomposition; ++i)
    any_decomposition = DiagSlotInUse(m_.dgrs[i]) && m_.dgrs[i].kind == kDiagDecomposition &&
                        m_.dgrs[i].meth != kMethSwimLane;
  if (contexts == 0 && any_decomposition)
    Fault(kFaultContextDiagram, Text(kTxtModel), Text(kTxtNoContext));
}

void Checker::CheckDiagrams() {
  CheckDiagramTree();
  for (int d = 0; m_.dgrs && d < m_.dgrslots; ++d) {
    const sDiagr& dg = m_.dgrs[d];
    // Diagrams passed over here for an unknown kind or a missing page have had their fault in
    // CheckDiagramTree.
    if (!DiagSlotInUse(dg) || dg.kind < 0 || dg.kind > kDiagNodeTree || !dg.page) continue;
    CheckPage(d, *dg.page);
  }
}

// Must run after the passes that call Id, up to and including CheckDiagrams; a record collected
// later would be missed. It looks for one record with two holders, not for two records with equal
// ids.
void Checker::CheckHeldTwice() {
  Subject(nullptr);
  // An id record held by two objects would be freed twice.
  std::vector<std::size_t> order(ids_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indexes are sorted, not the entries. std::less is used because it orders pointers to unrelated
  // objects, which the plain < does not promise.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::less<const void*>()(ids_[a].id, ids_[b].id);
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    // Equal pointers are neighbours now, so comparing pairs is enough; a record with three holders
    // gives two faults.
    if (ids_[order[i]].id != ids_[order[i - 1]].id) continue;
    const HeldId& a = ids_[order[i - 1]];
    const HeldId& b = ids_[order[i]];
    Fault(kFaultHeldTwice, HolderName(b.what, b.n, b.d),
          Text(kTxtHeldTwice, {HolderName(a.what, a.n, a.d)}));
  }
}

void Checker::CheckModelValues() {
  // The model's own values, by the table of value rules that the put of a
  // script and the import judge them by.
  Subject(nullptr);
  const auto judge = [&](long property, int member, double value) {
    const ValueRule* rule = FindValueRule(::ZQModel::kClassId, property, member);
    // A value without a rule is not judged.
    if (!rule) return;
    std::string why = JudgeNumber(*rule, value);
    // The index is looked at only when the number itself has passed and the rule names a table.
    if (why.empty() && rule->table != ValueTable::kNone)
      why = JudgeIndex(*rule, &m_, static_cast<long>(value));
    if (why.empty()) return;
    std::string where = Str(::ZQBase::GetPropertyName(property));
    // Whole values have no member; for the others the member's name tells width from height.
    if (member >= 0) where += " " + ValueMemberName(*rule);
    Fault(kFaultValue, Text(kTxtModel),
          Text(kTxtValueOutsideRule, {where, Num(static_cast<long long>(value)), why}));
  };
  judge(ZQProperty::kDimension, 0, m_.skwdt);
  judge(ZQProperty::kDimension, 1, m_.skhgt);
  judge(ZQProperty::kActiveAreaDimension, 0, m_.aawdt);
  judge(ZQProperty::kActiveAreaDimension, 1, m_.aahgt);
  judge(ZQProperty::kCostDecimalPlaces, kWholeValue, m_.costdps);
  for (int i = 0; i < 12; ++i) {
    // The two lists share one rule for all their elements, so the fault adds the element's index,
    // 0 to 11.
    const auto element = [&](long property, int value) {
      const ValueRule* rule = FindValueRule(::ZQModel::kClassId, property, kEachElement);
      if (!rule) return;
      std::string why = JudgeNumber(*rule, value);
      if (why.empty()) why = JudgeIndex(*rule, &m_, value);
      if (why.empty()) return;
      Fault(kFaultIndex, Text(kTxtModel),
            Text(kTxtValueOutsideRule,
                 {Str(::ZQBase::GetPropertyName(property)) + " " + Num(i), Num(value), why}));
    };
    element(ZQProperty::kShapeIdList, m_.dgrcnt_a[i]);
    element(ZQProperty::kBitmapRefList, m_.dgrcnt_b[i]);
  }
}

void Checker::CheckNames() {
  // The names the model finds its cost centres and entities by: given, and
  // each once.
  const auto names = [&](auto* records, int slots, auto id_of, UINT what) {
    // Name and slot of each named record. Records without a name get their own fault and stay out,
    // so that two of them are not reported as a shared name as well.
    std::vector<std::pair<std::string, int>> seen;
    for (int i = 0; records && i < slots; ++i) {
      const auto& r = records[i];
      if (!SlotInUse(r)) continue;
      Subject(id_of(r));
      const std::string name = Str(r.name);
      if (name.empty()) {
        Fault(kFaultValue, Text(what, {Num(i)}), Text(kTxtNoName));
        continue;
      }
      seen.emplace_back(name, i);
    }
    // Pairs sort by name, then slot, so the higher slot is the one at fault: with slots 2 and 5
    // both named Labour, 5 is reported and its text points to 2. The comparison is exact, with
    // upper and lower case distinct.
    std::sort(seen.begin(), seen.end());
    for (std::size_t k = 1; k < seen.size(); ++k)
      if (seen[k].first == seen[k - 1].first) {
        Subject(id_of(records[seen[k].second]));
        Fault(kFaultHeldTwice, Text(what, {Quoted(seen[k].first.c_str())}),
              Text(kTxtNameTwice, {Text(what, {Num(seen[k - 1].second)})}));
      }
  };
  names(
      m_.costctrs, m_.costctrslots, [](const sCcent& c) { return c.qnid; }, kTxtCostCentre);
  names(
      m_.ents, m_.entslots, [](const sEnt& e) { return e.qnid; }, kTxtEntity);
  Subject(nullptr);
}

// The sequence carries two needs: CheckActivities before CheckDiagrams, for shown_on_, and
// CheckHeldTwice after the passes that collect ids. A new pass that calls Id belongs before
// CheckHeldTwice.
std::vector<ModelFault> Checker::Run() {
  CheckTables();
  CheckActivities();
  CheckIcoms();
  CheckDataModel();
  CheckDataUsage();
  CheckFonts();
  CheckRoles();
  CheckDiagrams();
  CheckHeldTwice();
  CheckModelValues();
  CheckNames();
  // Moves the list out, so a Checker is good for one run.
  return std::move(faults_);
}

}  // namespace

// An empty result means that no rule was found broken. The model is only examined here; nothing is
// repaired.
std::vector<ModelFault> CheckModel(const sModel& model) { return Checker(model).Run(); }

// Gives an empty text for no faults. Otherwise a heading, one line per fault up to max_listed, and
// a last line for the rest: 25 faults with a limit of 20 give 20 lines and a count of 5.
std::string DescribeModelFaults(const std::vector<ModelFault>& faults, std::size_t max_listed) {
  if (faults.empty()) return {};
  std::string s = Text(kTxtModelBreaksRules);
  for (std::size_t i = 0; i < faults.size() && i < max_listed; ++i)
    s += "\n" + faults[i].object + ": " + faults[i].text;
  // The subtraction is unsigned, so it has to stay behind this test.
  if (faults.size() > max_listed)
    s += "\n" + Text(kTxtMoreFaults, {Num(static_cast<long long>(faults.size() - max_listed))});
  return s;
}

}  // namespace pm::procdata
