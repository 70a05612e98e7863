// The simulation export and the automation driver it sends through.
#include "modelstudio/exchange/core/arena_export.h"

#include <cstdio>
#include <cstring>

#include "base/basicutil/string_functions.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Reads the values as they are stored in the model. It answers until a host is set, and again
// after SetUdpTextHost gets null.
pm::exchange::StoredUdpTexts s_storedTexts;
// Not owned and never null, so the functions that forward to it call through it without a test.
pm::exchange::UdpTextHost* s_udpText = &s_storedTexts;

// The UDP names of the parameters, by module.
constexpr const char* kParameterNames[CArenaBEExp::kParameterCount] = {
    // create 0-7
    "Arena_C_EntityType", "Arena_C_ArrivalType", "Arena_C_Value", "Arena_C_Expression",
    "Arena_C_Units", "Arena_C_EntitiesPerArrival", "Arena_C_MaxArrivals", "Arena_C_FirstCreation",
    // process 8-20 (the last two are read by no module)
    "Arena_P_Type", "Arena_P_Action", "Arena_P_Priority", "Arena_P_DelayType", "Arena_P_Units",
    "Arena_P_Allocation", "Arena_P_Minumum", "Arena_P_Value", "Arena_P_Maximum", "Arena_P_StdDev",
    "Arena_P_Expression", "Arena_P_Resources", "Arena_P_Minimum",
    // decide 21-28, its connections 29
    "Arena_?_Type", "Arena_?_PercentTrue", "Arena_?_ConditionType", "Arena_?_VariableName",
    "Arena_?_AttributeName", "Arena_?_EntityName", "Arena_?_ConditionEvaluator",
    "Arena_?_ConditionValue", "Arena_?A_TrueFalse",
    // batch 30-33
    "Arena_B_Type", "Arena_B_BatchSize", "Arena_B_Rule", "Arena_B_AttributeName",
    // separate 34-37, its connections 38
    "Arena_S_Type", "Arena_S_AllocationRule", "Arena_S_PercentCostToDuplicates",
    "Arena_S_#ofDuplicates", "Arena_SA_SeparateBranch",
    // dispose 39
    "Arena_D_RecordEntityStatistic",
    // resource 40-44
    "Arena_Res_Name", "Arena_Res_Capacity", "Arena_Res_PerUse", "Arena_Res_BusyPerHour",
    "Arena_Res_IdlePerHour",
    // resource group member 45-46
    "Arena_ResGroup_ResName", "Arena_ResGroup_Quantity"};

// Indices into kParameterNames, and so into udfs_. A module's parameters are read as a run from
// its first index: kProcess 8 with kProcessCount 11 covers 8 to 18. Reordering the names means
// changing these values too.
enum Param {
  kCreate = 0,
  kProcess = 8,
  kProcessCount = 11,
  kDecide = 21,
  kDecideBranch = 29,
  kBatch = 30,
  kBatchType = 30,
  kSeparate = 34,
  kSeparateType = 34,
  kSeparateBranch = 38,
  kDispose = 39,
  kResName = 40,
  kResCapacity = 41,
  kResPerUse = 42,
  kResBusy = 43,
  kResIdle = 44,
  kGroupName = 45,
  kGroupQuantity = 46,
};

// A bit borrowed in the model's own aflags[0] while an export runs: set when an activity got its
// module, tested when links are connected, and cleared again at the end.
constexpr BYTE kExportedMark = 0x80;
constexpr int kOpenEnd = 5000;

// A segment end with code 0, a negative code or 5000 hangs on no box; FindLinkEnds skips such
// ends.
bool Attached(int code) { return code > 0 && code != kOpenEnd; }
// Kind 0 is the plain activity box, 2 to 4 are referents and 5 to 9 junctions. A kind outside
// these groups gets no module and no finding.
bool IsReferent(BYTE kind) { return kind >= 2 && kind <= 4; }
bool IsJunction(BYTE kind) { return kind >= 5 && kind <= 9; }

// Takes over a heap text: it is copied and then freed, so the caller must not use the pointer
// again. Null gives an empty string.
std::string Take(char* text) {
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

// Answers a fresh copy that the caller must free, or null. val.text is read only after the UDP's
// type is known to be one of the three text types; an entry whose text is null is passed over and
// the search goes on.
char* UdpValueText(const sIudf* udis, int n, const sModel* m, int udf) {
  if (!m || !m->udfs || udf < 0 || udf >= m->udfslots) return nullptr;
  const BYTE type = m->udfs[udf].type;
  if (type != XVUdpDataType::kText && type != XVUdpDataType::kParagraph &&
      type != XVUdpDataType::kCommand)
    return nullptr;
  for (int i = 0; udis && i < n; ++i)
    if (udis[i].udf == udf && udis[i].val.text) return pm::procdata::DupText(udis[i].val.text);
  return nullptr;
}

void ClearMarks(sModel* m) {
  for (int i = 0; m->acts && i < m->actslots; ++i) m->acts[i].aflags[0] &= ~kExportedMark;
}

}  // namespace

// --- ArenaModelDispatch ---

HRESULT ArenaModelDispatch::CreateDispatch(const char* progId) {
  // Emptied first, so a failed creation does not leave an earlier object behind for later calls.
  object_.Reset();
  return pm::com::CreateInstanceByProgId(progId, CLSCTX_ALL, IID_IDispatch, object_.put_void());
}

// Invokes a method with the longs first, then the strings, then the flag, each by reference.
// Answers the result as a long, or -1 when there is no object, the call fails, or it gives back
// nothing that converts to a long.
LONG ArenaModelDispatch::Call(DISPID id, const std::vector<LONG>& longs,
                              const std::vector<std::string>& strings, const bool* flag) {
  if (!object_) return -1;
  // The variants need writable addresses, so they point into local copies; anything the server
  // writes back there is dropped.
  std::vector<LONG> values = longs;
  std::vector<BSTR> texts;
  texts.reserve(strings.size());
  for (const std::string& s : strings) texts.push_back(pm::com::TextToBstr(s));
  VARIANT_BOOL boolean = flag && *flag ? VARIANT_TRUE : VARIANT_FALSE;
  // Arguments go in reverse order.
  std::vector<VARIANT> args;
  // DISPPARAMS takes positional arguments last first. For longs {x, y}, strings {a, b} and a flag,
  // args becomes flag, b, a, y, x, and the server sees x, y, a, b, flag.
  if (flag) {
    VARIANT v{};
    v.vt = VT_BYREF | VT_BOOL;
    v.pboolVal = &boolean;
    args.push_back(v);
  }
  for (std::size_t i = texts.size(); i-- > 0;) {
    VARIANT v{};
    v.vt = VT_BYREF | VT_BSTR;
    // Points at the vector's element, so neither texts nor values may grow or go out of scope
    // before Invoke returns.
    v.pbstrVal = &texts[i];
    args.push_back(v);
  }
  for (std::size_t i = values.size(); i-- > 0;) {
    VARIANT v{};
    v.vt = VT_BYREF | VT_I4;
    v.plVal = &values[i];
    args.push_back(v);
  }
  DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO info{};
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                     &result, &info, nullptr);
  pm::com::ClearExcepInfo(&info);
  // Freed only after Invoke. Since the strings went by reference, this releases whatever each slot
  // holds now, even a string the server put in its place.
  for (BSTR t : texts) SysFreeString(t);
  LONG answer = -1;
  if (SUCCEEDED(hr)) {
    VARIANT as_long;
    VariantInit(&as_long);
    // VT_EMPTY is ruled out first because it would convert to 0 without an error, and
    // ExportDiagram takes 0 from CheckReady as leave to go on.
    if (result.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&as_long, &result, 0, VT_I4)))
      answer = as_long.lVal;
    VariantClear(&as_long);
  }
  VariantClear(&result);
  return answer;
}

LONG ArenaModelDispatch::CheckReady() { return Call(kCheckReady, {}, {}, nullptr); }
void ArenaModelDispatch::BeginModel() { Call(kBeginModel, {}, {}, nullptr); }
void ArenaModelDispatch::AddCreateModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddCreateModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddProcessModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddProcessModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddResourceMember(const std::vector<std::string>& s) {
  Call(kAddResourceMember, {}, s, nullptr);
}
void ArenaModelDispatch::AddDecideModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddDecideModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddBatchModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddBatchModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddSeparateModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddSeparateModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddDisposeModule(LONG x, LONG y, const std::vector<std::string>& s) {
  Call(kAddDisposeModule, {x, y}, s, nullptr);
}
void ArenaModelDispatch::AddResourceModule(LONG n, LONG m, const std::vector<std::string>& s) {
  Call(kAddResourceModule, {n, m}, s, nullptr);
}
// The ends are given by name, so they must be the very names under which the modules were added;
// both come from GetObjectName.
void ArenaModelDispatch::ConnectModules(const std::string& from, const std::string& to, bool flag) {
  Call(kConnectModules, {}, {from, to}, &flag);
}

// --- CArenaBEExp ---

CArenaBEExp::CArenaBEExp(sModel* model) : model_(model) {
  // S_FALSE, for a thread already initialised, counts as success too and needs its own
  // CoUninitialize. A failed call must not be balanced, hence the flag.
  comInitialized_ = SUCCEEDED(CoInitialize(nullptr));
  MapUdpNames();
}

CArenaBEExp::~CArenaBEExp() {
  if (comInitialized_) CoUninitialize();
}

// Finds each parameter's UDP slot by exact, case-sensitive name; the first match wins and -1 means
// the model has none. This runs once in the constructor, so an exporter does not notice UDPs added
// or renamed later.
void CArenaBEExp::MapUdpNames() {
  for (int p = 0; p < parameters_; ++p) {
    udfs_[p] = -1;
    for (int i = 0; model_ && model_->udfs && i < model_->udfslots; ++i) {
      const char* name = model_->udfs[i].name;
      if (name && std::strcmp(name, kParameterNames[p]) == 0) {
        udfs_[p] = i;
        break;
      }
    }
  }
}

// An id out of range answers 0, the same as a plain activity, so ExportDiagram checks the range
// before it trusts the answer.
BYTE CArenaBEExp::Kind(int act) const {
  return model_->acts && act >= 0 && act < model_->actslots ? model_->acts[act].kind : 0;
}

// A referent with a valid orig is replaced by that activity, in one step only; everything else
// stands for itself. If referent 30 has orig 12, name, parameters and mark are all taken from 12,
// and links drawn to 30 connect to 12's module.
int CArenaBEExp::StandsFor(int act) const {
  if (!model_->acts || act < 0 || act >= model_->actslots) return act;
  const sActiv& a = model_->acts[act];
  if (IsReferent(a.kind) && a.orig >= 0 && a.orig < model_->actslots) return a.orig;
  return act;
}

// The name under which an object is exported, never empty as long as the fallback message has
// text. Kind 2 takes it from the arrow in xref and kind 3 from the entity, when xref is valid;
// others use their own name. An unnamed junction gets a prefix and its number.
std::string CArenaBEExp::GetObjectName(int act) const {
  std::string name;
  if (model_->acts && act >= 0 && act < model_->actslots) {
    const sActiv& a = model_->acts[act];
    const char* text = a.name;
    if (a.kind == 2 && model_->icoms && a.xref >= 0 && a.xref < model_->icomslots)
      text = model_->icoms[a.xref].name;
    else if (a.kind == 3 && model_->ents && a.xref >= 0 && a.xref < model_->entslots)
      text = model_->ents[a.xref].name;
    if (text && *text) {
      name = Take(CopyStringStripCRs(text));
    } else if (IsJunction(a.kind)) {
      name = std::string(LoadMsgStr(kStrJ)) + std::to_string(a.num);
    }
  }
  // Also catches a name that was nothing but carriage returns.
  if (name.empty()) name = LoadMsgStr1d(kStrUntitledObject, act);
  return name;
}

// Counts segment ends by the id stored on the page, so callers pass the box's own actid and not
// what StandsFor answers. A segment from a box back to itself adds one to both counts.
void CArenaBEExp::CountLinks(const sPage* page, int act, int& in, int& out) const {
  in = out = 0;
  for (int i = 0; page->hsegs && i < page->nhsegs; ++i) {
    in += page->hsegs[i].snk_actid == act;
    out += page->hsegs[i].src_actid == act;
  }
  for (int i = 0; page->vsegs && i < page->nvsegs; ++i) {
    in += page->vsegs[i].snk_actid == act;
    out += page->vsegs[i].src_actid == act;
  }
}

// A link may consist of several segments, with its source on one and its sink on another, so both
// lists are searched for the first attached end of each sort. False when either end is open or has
// no activity.
bool CArenaBEExp::FindLinkEnds(const sPage* page, int link, int& from, int& to) const {
  from = to = -1;
  bool has_from = false, has_to = false;
  auto look = [&](const auto* segs, int n) {
    for (int i = 0; segs && i < n; ++i) {
      const auto& s = segs[i];
      if (!s.live || s.lnk != link) continue;
      if (!has_from && Attached(s.src_conn)) {
        has_from = true;
        from = s.src_actid;
      }
      if (!has_to && Attached(s.snk_conn)) {
        has_to = true;
        to = s.snk_actid;
      }
    }
  };
  look(page->hsegs, page->nhsegs);
  look(page->vsegs, page->nvsegs);
  return has_from && has_to && from >= 0 && to >= 0;
}

// Empty for a parameter the model has no UDP for as well as for a missing value; use HasValue
// where the difference matters.
std::string CArenaBEExp::ActivityText(int act, int param) const {
  if (udfs_[param] < 0) return {};
  return Take(pm::exchange::ActivityUdpText(model_, act, udfs_[param]));
}

// Falls back to the arrow's name when it has no text for the UDP, so an arrow simply named "True"
// can mark a branch. ArrowParam has no such fallback.
std::string CArenaBEExp::ArrowText(int icom, int param) const {
  if (!model_->icoms || icom < 0 || icom >= model_->icomslots) return {};
  char* text = udfs_[param] >= 0 ? pm::exchange::ArrowUdpText(model_, icom, udfs_[param]) : nullptr;
  if (!text) return model_->icoms[icom].name ? model_->icoms[icom].name : "";
  return Take(text);
}

std::string CArenaBEExp::ArrowParam(int icom, int param) const {
  if (udfs_[param] < 0) return {};
  return Take(pm::exchange::ArrowUdpText(model_, icom, udfs_[param]));
}

// Tests whether an entry for the UDP exists, not whether it has text: an entry with an empty text
// still counts. The choice between batch and separate rests on this.
bool CArenaBEExp::HasValue(int act, int param) const {
  const int udf = udfs_[param];
  if (udf < 0 || !model_->acts || act < 0 || act >= model_->actslots) return false;
  const sActiv& a = model_->acts[act];
  for (int i = 0; a.udis && i < a.nudis; ++i)
    if (a.udis[i].udf == udf) return true;
  return false;
}

// Missing values stay in the list as empty strings, so each parameter keeps its position in the
// module's argument list.
std::vector<std::string> CArenaBEExp::Params(int act, int first, int count) const {
  std::vector<std::string> s;
  for (int i = 0; i < count; ++i) s.push_back(ActivityText(act, first + i));
  return s;
}

// The first finding of a run starts the global print text and its heading, later ones append.
// findings_ must therefore be false at the start of a run, and ShowFindings must follow once it is
// true.
void CArenaBEExp::AddFinding(pm::uiresources::StringId message, const std::string& name) {
  if (!findings_) {
    findings_ = true;
    pr_init();
    pr_append(LoadMsgStr(kStrInvalidObjectsFoundDiagram));
    pr_append("\r\n\r\n");
  }
  pr_append(name.empty() ? LoadMsgStr(message) : LoadMsgStr1(message, name.c_str()));
  pr_append("\r\n\r\n");
}

namespace {

// Shows the print text in the report dialog and releases it.
void ShowFindings() {
  // Copied before pr_free, which releases the print text.
  const std::string text = gfp_printbase ? gfp_printbase : "";
  pr_free();
  // The report dialog gets its own help topic; the caller's is put back afterwards.
  const pm::platform::HelpId saved = g_helpid;
  g_helpid = pm::uiresources::kHelpArenaExportReport;
  const std::string label = LoadMsgStr(kStrArenaExportReport);
  const std::string title = LoadMsgStr(kStrArenaExportReportPreview);
  const std::string filter = LoadMsgStr(kStrArenaExportReportTXT);
  const std::string save = LoadMsgStr(kStrGenerateArenaExportReport);
  pm::procdata::ShowErrorReport(text.c_str(), label.c_str(), title.c_str(), "TXT", filter.c_str(),
                                save.c_str());
  g_helpid = saved;
}

}  // namespace

// Answers true when nothing was found, or when there is no page or model to check. Plain
// activities are checked in a first pass and the other kinds in a second, so the report lists them
// in that order.
bool CArenaBEExp::CheckDiagram(_sCww* ww) {
  const sPage* page = ww ? ww->page : nullptr;
  if (!page || !model_) return true;
  const int activity = g_activid, icom = g_icomid;
  findings_ = false;
  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    const sDab& box = page->dabs[i];
    if (!box.inuse) continue;
    if (box.actid < 0) {
      AddFinding(kStrActivityIDError, {});
      continue;
    }
    if (Kind(box.actid) != 0) continue;
    int in = 0, out = 0;
    CountLinks(page, box.actid, in, out);
    // Two outputs are accepted only with a separate type value, since ExportDiagram then makes a
    // separate module of the activity. Three or more are reported either way.
    if (out >= 2 && !(out == 2 && HasValue(box.actid, kSeparateType)))
      AddFinding(kStrActivityMoreThan1, GetObjectName(box.actid));
  }
  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    const sDab& box = page->dabs[i];
    if (!box.inuse || box.actid < 0) continue;
    const BYTE kind = Kind(box.actid);
    if (kind == 0) continue;
    // The finding names the original, but the links are counted at the box on this page.
    const int act = StandsFor(box.actid);
    int in = 0, out = 0;
    CountLinks(page, box.actid, in, out);
    if (IsReferent(kind)) {
      if (in + out != 1) AddFinding(kStrReferentTooManyConnections, GetObjectName(act));
    } else if (kind >= 5 && kind <= 7) {
      // One output and at least one input maps to a batch, at most one input and two outputs to a
      // separate. With 0 in and 1 out, 1 in and 0 out, or no links, the junction needs a batch or
      // separate type value, else it is reported.
      const bool batch = out == 1 && in >= 1;
      const bool separate = in <= 1 && out >= 2;
      if (out >= 3)
        AddFinding(kStrJunctionTooManyOutputs, GetObjectName(act));
      else if (!batch && !separate && in <= 1 && out <= 1 && !HasValue(act, kSeparateType) &&
               !HasValue(act, kBatchType))
        AddFinding(kStrJunctionCantMapped, GetObjectName(act));
    } else if (kind == 8 || kind == 9) {
      if (out >= 3) AddFinding(kStrJunctionTooManyOutputs, GetObjectName(act));
    }
  }
  g_activid = activity;
  g_icomid = icom;
  if (!findings_) return true;
  ShowFindings();
  findings_ = false;
  return false;
}

// Sends the diagram in a fixed order: resources, plain activities, then referents and junctions,
// and the links last, because a link is sent only when both of its ends already have a module.
void CArenaBEExp::ExportDiagram(_sCww* ww) {
  const sPage* page = ww ? ww->page : nullptr;
  if (!page || !model_) return;
  // Findings do not stop the export by themselves; the user may go on, and what cannot be mapped
  // is left out.
  if (!CheckDiagram(ww) &&
      AfxMessageBox(LoadMsgStr(kStrDoYouWantExport), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  ArenaModelDispatch d;
  const HRESULT hr = d.CreateDispatch();
  if (FAILED(hr)) {
    char text[64];
    std::snprintf(text, sizeof text, "Dispatch Error %x", static_cast<unsigned>(hr));
    AfxMessageBox(text, MB_OK);
    return;
  }
  // Leaves before BeginModel and before any mark is set, so there is nothing to undo here.
  if (d.CheckReady() != 0) return;
  const int activity = g_activid, icom = g_icomid;
  d.BeginModel();
  findings_ = false;

  for (int i = 0; model_->acts && i < model_->actslots; ++i) {
    // Done for every slot, before the tests that skip some, so that no mark left in the model can
    // make a link look connectable.
    model_->acts[i].aflags[0] &= ~kExportedMark;
    if (!SlotInUse(model_->acts[i]) || !HasValue(i, kResName)) continue;
    // The strings go by position, with busy and idle cost before the cost per use, unlike the
    // order of the parameter indices. resource_ gives each resource its own first number.
    d.AddResourceModule(
        resource_++, -100,
        {ActivityText(i, kResName), "", ActivityText(i, kResCapacity), "",
         ActivityText(i, kResBusy), ActivityText(i, kResIdle), ActivityText(i, kResPerUse)});
  }

  // Sums of opposite edges, so the box's midpoint times 8 across and times 6 down. A rect of 100,
  // 50, 200, 100 gives x = 300 * 4 = 1200 and y = 150 * 3 = 450.
  auto position = [](const sDab& box) {
    return std::pair<LONG, LONG>((box.rect[0] + box.rect[2]) * 4, (box.rect[1] + box.rect[3]) * 3);
  };
  // Puts the object's name in front of its parameters; ConnectModules later refers to the module
  // by this name.
  auto named = [this](int act, std::vector<std::string> params) {
    params.insert(params.begin(), GetObjectName(act));
    return params;
  };
  auto mark = [this](int act) { model_->acts[act].aflags[0] |= kExportedMark; };
  // The box gives the position and act the parameters; for a referent's box the two can belong to
  // different activities.
  auto separate = [&](const sDab& box, int act) {
    const auto [x, y] = position(box);
    d.AddSeparateModule(x, y, named(act, Params(act, kSeparate, 4)));
    mark(act);
  };
  auto batch = [&](const sDab& box, int act) {
    const auto [x, y] = position(box);
    d.AddBatchModule(x, y, named(act, Params(act, kBatch, 4)));
    mark(act);
  };

  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    const sDab& box = page->dabs[i];
    // The upper bound matters as well, since mark writes to acts[act] without a test of its own.
    if (!box.inuse || box.actid < 0 || box.actid >= model_->actslots) continue;
    const int act = box.actid;
    if (Kind(act) != 0) continue;
    int in = 0, out = 0;
    CountLinks(page, act, in, out);
    // Fewer than two outputs make a process, exactly two with a separate type value a separate.
    // Other activities get no module, stay unmarked, and so lose their links.
    if (out < 2) {
      const auto [x, y] = position(box);
      const std::string name = GetObjectName(act);
      d.AddProcessModule(x, y, named(act, Params(act, kProcess, kProcessCount)));
      mark(act);
      // Sends one member for each live segment that ends at this activity, following segment, link
      // and net to the arrow. The process name comes first to tie the member to the module added
      // just before.
      auto members = [&](const auto* segs, int n) {
        for (int s = 0; segs && s < n; ++s) {
          const auto& seg = segs[s];
          if (!seg.live || seg.snk_actid != act) continue;
          if (!page->links || seg.lnk < 0 || seg.lnk >= page->linkslots) continue;
          const int net = page->links[seg.lnk].net;
          if (!page->nets || net < 0 || net >= page->netslots) continue;
          const int arrow = page->nets[net].icom;
          if (!model_->icoms || arrow < 0 || arrow >= model_->icomslots ||
              !model_->icoms[arrow].inuse)
            continue;
          d.AddResourceMember({name, "", ArrowParam(arrow, kGroupName), "",
                               ArrowParam(arrow, kGroupQuantity), "", "", ""});
        }
      };
      members(page->hsegs, page->nhsegs);
      members(page->vsegs, page->nvsegs);
    } else if (out == 2 && HasValue(act, kSeparateType)) {
      separate(box, act);
    }
  }

  for (int i = 0; page->dabs && i < page->dabslots; ++i) {
    const sDab& box = page->dabs[i];
    if (!box.inuse || box.actid < 0 || box.actid >= model_->actslots) continue;
    const BYTE kind = Kind(box.actid);
    if (kind == 0) continue;
    const int act = StandsFor(box.actid);
    if (act < 0) continue;
    int in = 0, out = 0;
    CountLinks(page, box.actid, in, out);
    const auto [x, y] = position(box);
    if (IsReferent(kind)) {
      // A referent must have exactly one link: an incoming one makes it a dispose module, an
      // outgoing one a create module.
      if (in + out != 1) {
        AddFinding(kStrReferentTooManyConnections, GetObjectName(act));
      } else if (in == 1) {
        const std::string statistic = ActivityText(act, kDispose);
        // Without this text no dispose module is made. The object is reported and stays unmarked,
        // so its link is left out too.
        if (statistic.empty()) {
          AddFinding(kStrReferentMoreThan1, GetObjectName(act));
        } else {
          d.AddDisposeModule(x, y, named(act, {statistic}));
          mark(act);
        }
      } else {
        std::vector<std::string> p = Params(act, kCreate, 8);
        // The create module takes a blank between arrival type and value. With the name in front
        // the list is name, entity type, arrival type, "", value and so on, ten strings in all.
        p.insert(p.begin() + 2, "");
        d.AddCreateModule(x, y, named(act, p));
        mark(act);
      }
    } else if (kind >= 5 && kind <= 7 && out < 3) {
      // The order of the tests decides: 1 in and 1 out is already a batch here, whatever values it
      // has. 1 in and 2 out is a separate. Only what is left, such as 0 in and 1 out, goes by its
      // stored values, with separate before batch.
      if (out == 1 && in >= 1)
        batch(box, act);
      else if (in <= 1 && out >= 2)
        separate(box, act);
      else if (in <= 1 && out <= 1) {
        if (HasValue(act, kSeparateType))
          separate(box, act);
        else if (HasValue(act, kBatchType))
          batch(box, act);
      }
    } else if ((kind == 8 || kind == 9) && out < 3) {
      d.AddDecideModule(x, y, named(act, Params(act, kDecide, 8)));
      mark(act);
    }
  }

  auto marked = [this](int act) {
    return model_->acts && act >= 0 && act < model_->actslots &&
           (model_->acts[act].aflags[0] & kExportedMark);
  };
  for (int l = 0; page->links && l < page->linkslots; ++l) {
    if (!page->links[l].inuse) continue;
    int from = -1, to = -1;
    if (!FindLinkEnds(page, l, from, to)) continue;
    // Must come before the mark test, because marks are set on the originals and not on their
    // referents.
    from = StandsFor(from);
    to = StandsFor(to);
    if (!marked(from) || !marked(to)) continue;
    const int net = page->links[l].net;
    // With no valid net the arrow is -1, ArrowText answers an empty string and the flag stays
    // false.
    const int arrow = page->nets && net >= 0 && net < page->netslots ? page->nets[net].icom : -1;
    const BYTE kind = Kind(from);
    bool flag = false;
    // The flag tells the two branches of a module apart: true for the arrow whose text is
    // "Original" after kinds 5 to 7 or a separating activity, and "True" after kinds 8 and 9. Any
    // other text, and any other source, sends false.
    if ((kind == 0 && HasValue(from, kSeparateType)) || (kind >= 5 && kind <= 7))
      flag = bstrcmpi(ArrowText(arrow, kSeparateBranch).c_str(), "Original") == 0;
    else if (kind == 8 || kind == 9)
      flag = bstrcmpi(ArrowText(arrow, kDecideBranch).c_str(), "True") == 0;
    d.ConnectModules(GetObjectName(from), GetObjectName(to), flag);
  }

  // Only after the last link, which still needs the marks; without this they would stay behind in
  // the model.
  ClearMarks(model_);
  g_activid = activity;
  g_icomid = icom;
  // The server is let go before the dialogs below wait for the user, and before the exporter's
  // destructor uninitialises COM.
  d.ReleaseDispatch();
  // Objects the export could not map were added to the print text: they are
  // shown here and released, so that the next report starts clean.
  if (findings_) {
    ShowFindings();
    findings_ = false;
  }
  AfxMessageBox(LoadMsgStr(kStrArenaExportComplete), MB_OK | MB_ICONEXCLAMATION);
}

namespace pm::exchange {

// The host is not owned and must stay alive until another one, or null, is set.
void SetUdpTextHost(UdpTextHost* host) { s_udpText = host ? host : &s_storedTexts; }
UdpTextHost& CurrentUdpTextHost() { return *s_udpText; }

// The answer is a heap text that the caller must free, or null. The exporter passes it to Take, so
// a host must allocate it with the heap farzfree releases.
char* ActivityUdpText(sModel* model, int activity, int udf) {
  return s_udpText->activityUdpText(model, activity, udf);
}

char* ArrowUdpText(sModel* model, int icom, int udf) {
  return s_udpText->arrowUdpText(model, icom, udf);
}

// Answers a copy of the stored text; null for an id out of range, a UDP that is not of a text
// type, or no value.
char* StoredUdpTexts::activityUdpText(sModel* model, int activity, int udf) {
  if (!model || !model->acts || activity < 0 || activity >= model->actslots) return nullptr;
  const sActiv& a = model->acts[activity];
  return UdpValueText(a.udis, a.nudis, model, udf);
}

char* StoredUdpTexts::arrowUdpText(sModel* model, int icom, int udf) {
  if (!model || !model->icoms || icom < 0 || icom >= model->icomslots) return nullptr;
  const sIcom& c = model->icoms[icom];
  return UdpValueText(c.udis, c.nudis, model, udf);
}

// Makes a new exporter each time, so the UDP names are looked up afresh in the window's model.
// Without a window or model nothing happens.
void ExportArena(_sCww* ww) {
  if (!ww || !ww->model) return;
  CArenaBEExp exporter(ww->model);
  exporter.ExportDiagram(ww);
}

}  // namespace pm::exchange
