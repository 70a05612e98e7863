// The simulation export against a recording double of the tool's
// automation object: the calls it receives, in order, with their arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/exchange/core/arena_export.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "procdata/core/orphans.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;
using pm::com::ComPtr;

// Each call as "DISPID: argument|argument|...", longs as numbers, texts as
// they came, booleans as 1 or 0.
std::vector<std::string> g_calls;
// What CheckReady answers: with 0 the export goes on, with 1 it stops without a word.
LONG g_ready = 0;
// One entry per report shown, its captions, file settings, help number and text joined by bars.
std::vector<std::string> g_reports;

// Stands in for the automation object and writes down each method call. It knows no names, so the
// export has to call by fixed dispatch numbers.
class ArenaDouble : public pm::com::Object<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT*) override {
    if (flags != DISPATCH_METHOD) return E_FAIL;
    std::string call = Name(id) + ":";
    // Automation passes arguments last first, so counting down from cArgs restores the order in
    // which the caller gave them.
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& v = params->rgvarg[i];
      if (!(v.vt & VT_BYREF)) return E_INVALIDARG;  // every argument by reference
      switch (v.vt & ~VT_BYREF) {
        case VT_I4:
          call += std::to_string(*v.plVal);
          break;
        case VT_BSTR:
          call += pm::com::BstrToText(*v.pbstrVal);
          break;
        case VT_BOOL:
          call += *v.pboolVal ? "1" : "0";
          break;
        // An unexpected type fails the call before it is recorded, so it shows up as a missing
        // line in g_calls.
        default:
          return E_INVALIDARG;
      }
      // Index 0 is the last argument, which gets no bar after it.
      if (i) call += "|";
    }
    g_calls.push_back(call);
    // Only CheckReady hands back a value; the other calls leave the result untouched.
    if (id == ArenaModelDispatch::kCheckReady && result) {
      result->vt = VT_I4;
      result->lVal = g_ready;
    }
    return S_OK;
  }
  static std::string Name(DISPID id) {
    switch (id) {
      case ArenaModelDispatch::kCheckReady:
        return "CheckReady";
      case ArenaModelDispatch::kBeginModel:
        return "BeginModel";
      case ArenaModelDispatch::kAddProcessModule:
        return "Process";
      case ArenaModelDispatch::kAddResourceMember:
        return "Member";
      case ArenaModelDispatch::kAddCreateModule:
        return "Create";
      case ArenaModelDispatch::kAddDisposeModule:
        return "Dispose";
      case ArenaModelDispatch::kAddBatchModule:
        return "Batch";
      case ArenaModelDispatch::kAddSeparateModule:
        return "Separate";
      case ArenaModelDispatch::kAddDecideModule:
        return "Decide";
      case ArenaModelDispatch::kAddResourceModule:
        return "Resource";
      case ArenaModelDispatch::kConnectModules:
        return "Connect";
      default:
        // A call without a name here still appears in the list, under its number.
        return std::to_string(id);
    }
  }
};

constexpr CLSID kDoubleClass{0x5a1e0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

class ArenaTest : public ::testing::Test {
 protected:
  ArenaTest() {
    pm::procdata::ResetProcData();
    // The hooks are in place before the first model is allocated.
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    g_calls.clear();
    g_reports.clear();
    g_ready = 0;
    new_base_model(1, kMethIdef3, 0);
    m_ = gp_cm;
    d_ = new_api_diag(m_, kDiagContext, 0, kMethIdef3);
    // These pointers lead into the model, so they are taken only once the diagram exists.
    ww_.page = m_->dgrs[d_].page;
    ww_.model = m_;
    ww_.dgrs = &m_->dgrs[d_];
    // The lambda captures nothing and writes to the global list; the dialog it displaces is kept
    // for the destructor to put back.
    previous_ = pm::procdata::SetErrorReportDialog([](const char* text, const char* label,
                                                      const char* title, const char* ext,
                                                      const char* filter, const char* save) {
      g_reports.push_back(std::string(label) + "|" + title + "|" + ext + "|" + filter + "|" + save +
                          "|" + std::to_string(pm::platform::NumberOf(g_helpid)) + "|" + text);
    });
    CoInitialize(nullptr);
  }
  ~ArenaTest() override {
    // Revoked while COM is still initialised, and only if the test registered the class: cookie_
    // stays 0 otherwise.
    if (cookie_) CoRevokeClassObject(cookie_);
    CoUninitialize();
    pm::com::ResetComRuntime();
    pm::procdata::SetErrorReportDialog(previous_);
    pr_free();
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // Still points to a model that the loop above has freed.
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }
  // Puts the double's class under the tool's ProgID, so that the export's own lookup creates it.
  // It is left to each test because one of them needs the tool to be missing.
  void Register() {
    ComPtr<IClassFactory> factory = pm::com::MakeObject<pm::com::ClassFactory<ArenaDouble>>();
    ASSERT_EQ(pm::com::RegisterClassObject(kDoubleClass, ArenaModelDispatch::kProgId, factory.get(),
                                           &cookie_),
              S_OK);
  }
  // Kind 0 is a unit of work; the tests below pass 4 for a referent and 9 for an XOR junction. A
  // null name leaves the activity unnamed.
  int Activity(const char* name, BYTE kind = 0) {
    const int a = new_activ(m_);
    m_->acts[a].kind = kind;
    if (name) m_->acts[a].name = pm::procdata::DupText(name);
    return a;
  }
  // A box of the activity with its top left corner at (l, t), 100 x 50.
  void Box(int act, int l, int t) {
    sPage* p = ww_.page;
    // Growing the array may move it, so the reference to the new box is taken afterwards.
    p->dabs = static_cast<sDab*>(farzrecalloc(p->dabs, p->dabslots, p->dabslots + 1, sizeof(sDab)));
    sDab& b = p->dabs[p->dabslots++];
    b.inuse = 1;
    b.actid = act;
    // The positions expected in the calls fit the box centre times 8 across and times 6 down: a
    // box at (200, 10) has its centre at (250, 35) and gives 2000|210.
    b.rect[0] = l;
    b.rect[1] = t;
    b.rect[2] = l + 100;
    b.rect[3] = t + 50;
    ++p->ndabs;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m_);
    m_->icoms[i].inuse = 1;
    m_->icoms[i].name = pm::procdata::DupText(name);
    return i;
  }
  // A link of one horizontal segment from box activity `from` to `to`,
  // carrying the arrow (-1: none).
  void Link(int from, int to, int arrow) {
    sDiagr* d = &m_->dgrs[d_];
    const int net = new_net(d);
    d->page->nets[net].icom = arrow;
    const int link = new_link(d, net);
    sHseg s{};
    // Each link runs at a height of its own, so no two segments lie on one line.
    s.y = 100 + link;
    s.x1 = 10;
    s.x2 = 20;
    s.lnk = link;
    s.src_conn = 5;
    s.snk_conn = 3;
    s.src_actid = from;
    s.snk_actid = to;
    s.live = 1;
    add_hseg(d, &s);
  }
  // A text UDP definition; answers its index.
  int Udp(const char* name) {
    const int i = m_->udfslots;
    m_->udfs = static_cast<sUdf*>(farzrecalloc(m_->udfs, m_->udfslots, i + 1, sizeof(sUdf)));
    m_->udfs[i].name = pm::procdata::DupText(name);
    m_->udfs[i].type = XVUdpDataType::kText;
    // Both counts become the new size, so the array has no free slots and the next index is simply
    // the slot count.
    m_->udfslots = m_->nudfs = i + 1;
    return i;
  }
  // Takes the array and its count by reference, because activities and arrows both keep their
  // values this way and the array may move as it grows.
  static void Value(sIudf*& udis, int& n, int udf, const char* text) {
    udis = static_cast<sIudf*>(farzrecalloc(udis, n, n + 1, sizeof(sIudf)));
    udis[n].udf = udf;
    udis[n].val.text = pm::procdata::DupText(text);
    ++n;
  }
  void ActValue(int act, int udf, const char* text) {
    Value(m_->acts[act].udis, m_->acts[act].nudis, udf, text);
  }
  // Scripts the OK for the closing message. Answers to earlier questions have to be queued by the
  // test before this call, since they are used in order.
  void Export(ScriptedMessageBox& box, int answers = 1) {
    for (int i = 0; i < answers; ++i) box.Answer(IDOK);
    pm::exchange::ExportArena(&ww_);
  }

  sModel* m_ = nullptr;
  int d_ = -1;
  _sCww ww_{};
  DWORD cookie_ = 0;
  pm::procdata::ErrorReportDialog previous_ = nullptr;
};

// The bars of n empty arguments that follow the last one given.
std::string Empty(int n) { return std::string(static_cast<std::size_t>(n), '|'); }

TEST_F(ArenaTest, ChainOfUnitsOfWorkGivesProcessesMembersAndConnections) {
  Register();
  const int a = Activity("Cut"), b = Activity("Bend"), c = Activity("Weld");
  Box(a, 0, 0);
  Box(b, 200, 10);
  Box(c, 400, 20);
  Link(a, b, Arrow("Sheet"));
  Link(b, c, Arrow("Part"));
  const int qty = Udp("Arena_ResGroup_Quantity");
  // Arrow 1 is "Part", the second one made, which leads into Weld.
  Value(m_->icoms[1].udis, m_->icoms[1].nudis, qty, "2");
  ScopedService<ScriptedMessageBox> box;
  Export(*box);
  // A process gets a resource member when a named arrow enters it, so Cut, the start, has none.
  // The quantity on "Part" arrives as the fifth argument of Weld's member. Connections come last,
  // when both of their ends exist.
  const std::vector<std::string> expected = {
      "CheckReady:",
      "BeginModel:",
      "Process:400|150|Cut" + Empty(11),
      "Process:2000|210|Bend" + Empty(11),
      "Member:Bend|||||||",
      "Process:3600|270|Weld" + Empty(11),
      "Member:Weld||||2|||",
      "Connect:Cut|Bend|0",
      "Connect:Bend|Weld|0",
  };
  EXPECT_EQ(g_calls, expected);
  ASSERT_EQ(box->Calls().size(), 1u) << "no report, no question";
  EXPECT_EQ(box->Calls()[0].text, "Arena export complete.");
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(ArenaTest, UnnamedXorJunctionIsDecideNamedByItsNumber) {
  Register();
  const int a = Activity("Inspect");
  const int j = Activity(nullptr, 9);
  // Gives the unnamed junction the name J3 in the module and in its connections.
  m_->acts[j].num = 3;
  const int ok = Activity("Ship"), bad = Activity("Scrap");
  Box(a, 0, 0);
  Box(j, 200, 0);
  Box(ok, 400, 0);
  Box(bad, 400, 100);
  Link(a, j, -1);
  Link(j, ok, Arrow("TRUE"));
  Link(j, bad, Arrow("no"));
  ScopedService<ScriptedMessageBox> box;
  Export(*box);
  // The Decide module follows all the processes, although its junction was made before two of
  // them. The last argument of a connection is 1 for the branch whose arrow reads "TRUE" and 0 for
  // "no" or no arrow.
  const std::vector<std::string> expected = {
      "CheckReady:",
      "BeginModel:",
      "Process:400|150|Inspect" + Empty(11),
      "Process:3600|150|Ship" + Empty(11),
      "Member:Ship|||||||",
      "Process:3600|750|Scrap" + Empty(11),
      "Member:Scrap|||||||",
      "Decide:2000|150|J3" + Empty(8),
      "Connect:Inspect|J3|0",
      "Connect:J3|Ship|1",
      "Connect:J3|Scrap|0",
  };
  EXPECT_EQ(g_calls, expected);
}

TEST_F(ArenaTest, UnitWithTwoOutputsAndSeparateTypeIsSeparateWithOriginalBranch) {
  Register();
  const int type = Udp("Arena_S_Type");
  const int split = Activity("Split"), x = Activity("X"), y = Activity("Y");
  // Without this value, a unit with two outputs would be a finding of the check and give no
  // module.
  ActValue(split, type, "Duplicate");
  Box(split, 0, 0);
  Box(x, 200, 0);
  Box(y, 200, 100);
  Link(split, x, Arrow("original"));
  Link(split, y, Arrow("copy"));
  ScopedService<ScriptedMessageBox> box;
  Export(*box);
  // The arrow named "original" marks the branch with 1; the other branch gets 0.
  const std::vector<std::string> expected = {
      "CheckReady:",
      "BeginModel:",
      "Separate:400|150|Split|Duplicate|||",
      "Process:2000|150|X" + Empty(11),
      "Member:X|||||||",
      "Process:2000|750|Y" + Empty(11),
      "Member:Y|||||||",
      "Connect:Split|X|1",
      "Connect:Split|Y|0",
  };
  EXPECT_EQ(g_calls, expected);
}

TEST_F(ArenaTest, ReferentsCreateAndDisposeOnlyWithStatistic) {
  Register();
  const int stat = Udp("Arena_D_RecordEntityStatistic");
  const int in = Activity("Orders", 4), work = Activity("Pack"), out = Activity("Done", 4),
            lost = Activity("Lost", 4);
  // Only Done gets the statistic, so Lost gives no Dispose module.
  ActValue(out, stat, "Yes");
  Box(in, 0, 0);
  Box(work, 200, 0);
  Box(out, 400, 0);
  Box(lost, 400, 100);
  Link(in, work, -1);
  Link(work, out, -1);
  Link(work, lost, -1);  // a second output of Pack: a finding of the check
  ScopedService<ScriptedMessageBox> box;
  // Queued before Export adds its OK, because the question comes before the closing message.
  box->Answer(IDYES);  // export anyway
  Export(*box);
  // No Connect line at all, since all three links start or end at Pack, which was left out.
  const std::vector<std::string> expected = {
      "CheckReady:",
      "BeginModel:",
      "Create:400|150|Orders" + Empty(9),
      "Dispose:3600|150|Done|Yes",
  };
  EXPECT_EQ(g_calls, expected) << "Pack has two outputs and no separate type: no process";
  // The check's report, then the export's own finding on Lost, shown after
  // the export and released.
  ASSERT_EQ(g_reports.size(), 2u);
  // Seven is the length of "|14459|", so the comparison covers everything up to the report's text.
  EXPECT_EQ(g_reports[0].substr(0, g_reports[0].find("|14459|") + 7),
            "Arena Export Report|Arena Export Report Preview|TXT|Arena Export Report "
            "(*.TXT)|*.TXT||Generate Arena Export Report|14459|");
  EXPECT_NE(g_reports[0].find("Activity:\r\nPack\r\n   has more than 1 output."),
            std::string::npos);
  EXPECT_NE(g_reports[1].find("Referent:\r\nLost\r\n   has more than 1 output."),
            std::string::npos);
  EXPECT_EQ(gfp_printbase, nullptr);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "Do you want to export anyway?");
  EXPECT_EQ(box->Calls()[1].text, "Arena export complete.");
}

TEST_F(ArenaTest, ReferentCreateAndDisposeAroundOneProcess) {
  Register();
  const int stat = Udp("Arena_D_RecordEntityStatistic");
  const int in = Activity("Orders", 4), work = Activity("Pack"), out = Activity("Done", 4);
  ActValue(out, stat, "Yes");
  Box(in, 0, 0);
  Box(work, 200, 0);
  Box(out, 400, 0);
  Link(in, work, -1);
  Link(work, out, -1);
  ScopedService<ScriptedMessageBox> box;
  Export(*box);
  // The same three objects with one output each: nothing is found, Pack becomes a process, and
  // both links are kept.
  const std::vector<std::string> expected = {
      "CheckReady:",
      "BeginModel:",
      "Process:2000|150|Pack" + Empty(11),
      "Create:400|150|Orders" + Empty(9),
      "Dispose:3600|150|Done|Yes",
      "Connect:Orders|Pack|0",
      "Connect:Pack|Done|0",
  };
  EXPECT_EQ(g_calls, expected);
}

TEST_F(ArenaTest, FindingsAskAndNoEndsTheExport) {
  Register();
  const int a = Activity("Hub");
  Box(a, 0, 0);
  // Three outputs from one unit of work are enough for a finding; that the boxes lie on top of
  // each other does not matter.
  for (const char* n : {"P", "Q", "R"}) {
    const int t = Activity(n);
    Box(t, 200, 0);
    Link(a, t, -1);
  }
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDNO);
  // Called directly, since after No there is no closing message to answer.
  pm::exchange::ExportArena(&ww_);
  // Not even CheckReady was called: the diagram is checked before the tool is touched.
  EXPECT_TRUE(g_calls.empty());
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_NE(g_reports[0].find("|14459|Invalid objects found in this diagram:"), std::string::npos);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].type & MB_ICONMASK, MB_ICONQUESTION);
}

TEST_F(ArenaTest, MissingToolShowsDispatchErrorAndNotReadyIsSilent) {
  const int a = Activity("Only");
  Box(a, 0, 0);
  {
    ScopedService<ScriptedMessageBox> box;
    Export(*box);
    ASSERT_EQ(box->Calls().size(), 1u);
    // The code COM gives when a ProgID is not registered, shown because Register has not run yet.
    EXPECT_EQ(box->Calls()[0].text, "Dispatch Error 800401f3");
  }
  Register();
  g_ready = 1;
  ScopedService<ScriptedMessageBox> box;
  pm::exchange::ExportArena(&ww_);
  // A tool that is not ready gets no BeginModel, so nothing is started that would need an end.
  EXPECT_EQ(g_calls, std::vector<std::string>{"CheckReady:"});
  EXPECT_TRUE(box->Calls().empty());
}

}  // namespace
}  // namespace pm::test
