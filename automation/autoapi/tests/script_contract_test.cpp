// What a script is promised, tried over everything the server says it has:
// the classes and the parents that take them are read from the server's
// own description of its types (a metadata session), and for each the
// bare add, the add with each value the server asks for, each removal and
// each reference property put to every kind of value that names nothing
// or the wrong thing. Every case is driven late-bound, by program id and
// member names, on each sample model, and must end one of two ways:
//  - refused: the call or the commit fails with an error, and the file
//    saved afterwards is field for field the file before;
//  - done: the commit keeps what was asked, the model check finds nothing
//    in the saved file, the model library reads it back and the program's
//    drawing draws every page of it.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/enumvariant.h"
#include "platform/core/codepage.h"
#include "platform/core/dynlib.h"
#include "platform/core/file_paths.h"
#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/services.h"
#include "platform/gdi/gdi_contexts.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_value_rules.h"
#include "procdata/testing/model_fields.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
const char* const kNullIdText = "{00000000-0000-0000-0000-000000000000}+00000000";
const char* const kUnknownIdText = "{0BADC0DE-5EED-4E11-9A55-00000000BEEF}+00000007";

Variant Text(std::string_view s) { return Variant(s); }

// What a late-bound call gave: the code a script sees, the value and the
// error description.
struct Result {
  HRESULT hr = E_FAIL;
  Variant value;
  std::string error;
  IDispatch* object() const { return value.vt == VT_DISPATCH ? value.pdispVal : nullptr; }
  // A call that answers S_OK with FALSE did not do what it was asked.
  bool Refused() const {
    return FAILED(hr) || (value.vt == VT_BOOL && value.boolVal == VARIANT_FALSE);
  }
};

Result Finish(HRESULT hr, Variant value, EXCEPINFO& info) {
  Result r;
  r.hr = hr;
  r.value = std::move(value);
  r.error = TakeError().description;
  if (hr == DISP_E_EXCEPTION) {
    r.hr = info.scode;
    if (info.bstrDescription) r.error = pm::com::BstrToText(info.bstrDescription);
  }
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  return r;
}

Result Call(IDispatch* o, std::string_view name, std::vector<Variant> args = {}) {
  if (!o) return {};
  Variant out;
  EXCEPINFO info{};
  const HRESULT hr = pm::com::InvokeByName(o, name, kGet, std::move(args), &out, &info);
  return Finish(hr, std::move(out), info);
}

// A property put; the last argument is the new value.
Result Put(IDispatch* o, std::string_view name, std::vector<Variant> args) {
  if (!o) return {};
  Bstr wide(name);
  LPOLESTR names[] = {wide.get()};
  DISPID id = DISPID_UNKNOWN;
  Result r;
  r.hr = o->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  if (FAILED(r.hr)) return r;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), &named, static_cast<UINT>(reversed.size()), 1};
  EXCEPINFO info{};
  const HRESULT hr =
      o->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, &info, nullptr);
  return Finish(hr, Variant(), info);
}

std::string TextOf(const Result& r) {
  return r.value.vt == VT_BSTR ? pm::com::BstrToText(r.value.bstrVal) : std::string();
}

std::vector<Variant> Each(IDispatch* collection) {
  std::vector<Variant> out;
  Result e = Call(collection, "_NewEnum");
  if (e.value.vt != VT_UNKNOWN && e.value.vt != VT_DISPATCH) return out;
  ComPtr<IEnumVARIANT> walk;
  e.value.punkVal->QueryInterface(IID_IEnumVARIANT, walk.put_void());
  if (!walk) return out;
  for (;;) {
    Variant v;
    ULONG n = 0;
    if (walk->Next(1, &v, &n) != S_OK) break;
    out.push_back(std::move(v));
  }
  return out;
}

std::string Name(IDispatch* object) { return TextOf(Call(object, "Name")); }
std::string IdOf(IDispatch* object) { return TextOf(Call(object, "ObjectId")); }
std::string ClassOf(IDispatch* object) { return TextOf(Call(object, "ClassName")); }

Result Property(IDispatch* object, const std::string& name) {
  return Call(Call(object, "Properties").object(), "Item", {Text(name)});
}

// --- The server's description of its types ------------------------------------------

struct TypeInfo {
  std::vector<std::string> children;              // classes it takes as children
  std::map<std::string, std::string> properties;  // property -> data type
  std::vector<std::string> References() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : properties)
      if (type == "DT_ref") out.push_back(name);
    return out;
  }
};
using Types = std::map<std::string, TypeInfo>;

// --- Reading and drawing the saved file with the program's own code -----------------

int ToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); }

// Every page of the model drawn whole onto a recording context, as a
// window that opens it draws it.
void DrawEveryPage(sModel* m) {
  using namespace pm::platform::gdi;
  HDC reference = CreateMeasuringDC();
  HDC recording = CreateRecordingDC(reference);
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || !d.page) continue;
    _sCww ww{};
    ww.page = d.page;
    ww.model = m;
    ww.dgrs = m->dgrs;
    ww.dgrid = i;
    ww.zoom = ww.sclnum = ww.sclden = 1;
    ww.visleft = ToInt(-static_cast<long long>(d.page->skoffx));
    ww.vistop = ToInt(-static_cast<long long>(d.page->skoffy));
    ww.visright = ToInt(static_cast<long long>(ww.visleft) + d.page->skwdt);
    ww.visbottom = ToInt(static_cast<long long>(ww.vistop) + d.page->skhgt);
    ww.firstrow = ww.firstcol = 0;
    ww.lastrow = d.page->ycells - 1;
    ww.lastcol = d.page->xcells - 1;
    _sCww* const kept = d.ww;
    d.ww = &ww;
    g_cww = &ww;
    if (d.kind != kDiagNodeTree) {
      sort_hsegs(&d);
      sort_vsegs(&d);
    }
    PrintAt at(recording);
    at.SetPrintArea(m, 100, ww.visleft, ww.vistop, d.page->skwdt, d.page->skhgt,
                    d.page->zoom > 0 ? d.page->zoom : 100);
    draw_diagram(&at, 0);
    ClearRecording(recording);
    d.ww = kept;
    g_cww = nullptr;
  }
  DeleteDC(recording);
  DeleteDC(reference);
}

// The saved file as the program has it: read, checked and drawn. Empty
// when all is well, else what went wrong.
std::string ProgramOpens(const std::string& path) {
  // What the program would show while it reads or draws is what it finds.
  auto boxes = std::make_shared<pm::platform::ScriptedMessageBox>();
  for (int i = 0; i < 100; ++i) boxes->Answer(IDOK);
  pm::platform::ScopedService<pm::platform::MessageBoxService> shown(boxes);
  const auto told = [&] {
    std::string out;
    for (const auto& call : boxes->Calls()) out += (out.empty() ? "" : "; ") + call.text;
    return out;
  };
  std::string file = path;
  sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
  if (!m) return "the model library does not read the file " + told();
  sModel* const current = gp_cm;
  gp_cm = m;
  std::string out = pm::procdata::DescribeModelFaults(pm::procdata::CheckModel(*m));
  DrawEveryPage(m);
  free_model(m);
  gp_cm = current;
  return out + told();
}

// --- The fixture -------------------------------------------------------------------------

class ContractCases;

class ScriptContractTest : public ProviderTest {
  friend class ContractCases;

 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallEntry("DllRegisterServer"), S_OK) << pm::platform::LastLoadError();
    // No box may be shown in a script's process: one would be a failure of
    // the scripted double.
    previousBoxes_ = pm::platform::InstallService(
        std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
    pm::drawing::InstallDrawingHooks();
    ASSERT_EQ(pm::com::CreateInstanceByProgId("Quorba.Ulmec", CLSCTX_INPROC_SERVER, IID_IDispatch,
                                              app_.put_void()),
              S_OK);
    units_ = Call(app_.get(), "PersistenceUnits").value;
    sessions_ = Call(app_.get(), "Sessions").value;
  }
  void TearDown() override {
    session_ = unit_ = other_ = otherSession_ = units_ = sessions_ = Variant();
    app_.Reset();
    pm::platform::InstallService(previousBoxes_);
    EXPECT_TRUE(boxes_->Calls().empty()) << "a box was shown: " << boxes_->Calls().front().text;
    SetErrorInfo(0, nullptr);
    ProviderTest::TearDown();
    EXPECT_EQ(CallEntry("DllUnregisterServer"), S_OK);
    CoUninitialize();
    pm::com::ResetComRuntime();
    pm::platform::ResetDynamicLibraries();
    EXPECT_EQ(pm::com::LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(pm::com::LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(pm::com::LiveArrayCount(), 0) << "SAFEARRAYs still allocated";
  }
  static HRESULT CallEntry(const char* entry) {
    HMODULE lib = LoadLibrary("autoapi");
    if (!lib) return CO_E_DLLNOTFOUND;
    auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
    HRESULT hr = fn ? fn() : CO_E_ERRORINDLL;
    FreeLibrary(lib);
    return hr;
  }

  // The samples as the build's samples target writes them, into the
  // test's folder.
  static std::filesystem::path WriteSamples() {
    char self[4096] = {};
    EXPECT_GT(GetModuleFileName(nullptr, self, sizeof self), 0u);
    std::string program(self);
    program = program.substr(0, program.rfind('/') + 1) + "make_samples";
    const std::filesystem::path dir = pm::test::TempDir() / "samples";
    DWORD exitCode = 99;
    EXPECT_EQ(pm::platform::SpawnProgram(program, {dir.string()}, true, &exitCode), ERROR_SUCCESS)
        << program;
    EXPECT_EQ(exitCode, 0u);
    return dir;
  }

  // The types, read through a metadata session (level 1, no unit).
  Types ReadTypes() {
    Types types;
    Variant meta = Call(sessions_.pdispVal, "Add").value;
    Variant none;
    none.vt = VT_DISPATCH;
    none.pdispVal = nullptr;
    Result opened = Call(meta.pdispVal, "Open", {none, Variant(LONG{1})});
    EXPECT_EQ(opened.hr, S_OK) << opened.error;
    Variant objects = Call(meta.pdispVal, "ModelObjects").value;
    Variant root = Call(objects.pdispVal, "Root").value;
    std::vector<Variant> walk{root};
    std::set<std::string> seen;
    while (!walk.empty()) {
      Variant type = walk.back();
      walk.pop_back();
      const std::string name = Name(type.pdispVal);
      if (!seen.insert(name).second) continue;
      TypeInfo& info = types[name];
      Variant children =
          Call(objects.pdispVal, "Collect", {type, Text("Model Object"), Variant(LONG{1})}).value;
      for (Variant& child : Each(children.pdispVal)) {
        info.children.push_back(Name(child.pdispVal));
        walk.push_back(child);
      }
      Variant props =
          Call(objects.pdispVal, "Collect", {type, Text("Model Property"), Variant(LONG{1})}).value;
      for (Variant& p : Each(props.pdispVal)) {
        // The data type, as a script reads it: the meta property of class
        // "Data Type", as text (value type 11, ULVT_BSTR).
        std::string dataType;
        for (Variant& meta : Each(Call(p.pdispVal, "Properties").object()))
          if (TextOf(Call(meta.pdispVal, "ClassName")) == "Data Type") {
            Variant missing;
            missing.vt = VT_ERROR;
            missing.scode = DISP_E_PARAMNOTFOUND;
            dataType = TextOf(Call(meta.pdispVal, "Value", {missing, Variant(LONG{11})}));
            break;
          }
        info.properties[Name(p.pdispVal)] = dataType;
      }
    }
    Call(meta.pdispVal, "Close");
    Call(sessions_.pdispVal, "Remove", {meta});
    return types;
  }

  // The working copy opened as a unit, with a session on it.
  void Open(const std::string& path) {
    Result unit = Call(units_.pdispVal, "Add", {Text("tevro://" + path)});
    ASSERT_EQ(unit.hr, S_OK) << unit.error;
    unit_ = unit.value;
    session_ = Call(sessions_.pdispVal, "Add").value;
    Result opened = Call(session_.pdispVal, "Open", {unit_});
    ASSERT_EQ(opened.hr, S_OK) << opened.error;
    objects_ = Call(session_.pdispVal, "ModelObjects").value;
  }
  void Save() {
    Call(session_.pdispVal, "Close");
    Call(sessions_.pdispVal, "Remove", {session_});
    Result saved = Call(unit_.pdispVal, "Save");
    EXPECT_EQ(saved.hr, S_OK) << saved.error;
    EXPECT_FALSE(saved.Refused()) << saved.error;
    Call(units_.pdispVal, "Remove", {unit_, Variant(false)});
    session_ = unit_ = objects_ = Variant();
  }
  // Closes the unit without saving it.
  void Discard() {
    Call(session_.pdispVal, "Close");
    Call(sessions_.pdispVal, "Remove", {session_});
    Call(units_.pdispVal, "Remove", {unit_, Variant(false)});
    session_ = unit_ = objects_ = Variant();
  }
  // Every object of the session's model, in walk order.
  std::vector<Variant> All() {
    Variant root = Call(objects_.pdispVal, "Root").value;
    return Each(Call(objects_.pdispVal, "Collect", {root, Variant(), Variant(LONG{-1})}).object());
  }
  std::vector<Variant> OfClass(const std::string& className) {
    Variant root = Call(objects_.pdispVal, "Root").value;
    return Each(Call(objects_.pdispVal, "Collect", {root, Text(className)}).object());
  }
  Variant Begin() { return Call(session_.pdispVal, "BeginTransaction").value; }
  Result Commit(const Variant& tx) { return Call(session_.pdispVal, "CommitTransaction", {tx}); }
  Result Rollback(const Variant& tx) {
    return Call(session_.pdispVal, "RollbackTransaction", {tx});
  }

  ComPtr<IDispatch> app_;
  Variant units_, sessions_, unit_, session_, objects_, other_, otherSession_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_ =
      std::make_shared<pm::platform::ScriptedMessageBox>();
};

// One case of the contract: its last call, and after a commit the check
// that the model holds what was asked ("" when it does).
struct Outcome {
  Result call;
  std::function<std::string()> done = nullptr;
  std::string problem;  // what the case found wrong on its own
  bool setUp = false;   // the case changed the model before its call
};

// How a case ended: refused (by the call or the commit) with that error.
struct Ended {
  bool refused = false;
  std::string error;
};

struct Tally {
  int refusedCalls = 0, refusedCommits = 0, done = 0;
  std::vector<std::string> failures;
  void Fail(const std::string& what, const std::string& why) {
    failures.push_back(what + ": " + why);
  }
};

class Contract {
 public:
  Contract(ScriptContractTest* fixture, std::string sample, const std::string& other,
           const std::filesystem::path& dir, Tally& tally);
  const std::string& OtherId() const { return otherId_; }
  const std::string& Before() const { return before_; }
  Ended Run(const std::string& what, const std::function<Outcome(ScriptContractTest&)>& action);

 private:
  ScriptContractTest* t_;
  std::string sample_;
  std::filesystem::path dir_;
  Tally& tally_;
  std::string working_, before_, otherId_;
  pm::testing::ModelFields fields_;
};

// Reaches the fixture's members for the cases.
class ContractCases {
 public:
  static std::vector<Variant> OfClass(ScriptContractTest& t, const std::string& c) {
    return t.OfClass(c);
  }
  static std::vector<Variant> All(ScriptContractTest& t) { return t.All(); }
  static IDispatch* Objects(ScriptContractTest& t) { return t.objects_.pdispVal; }
  static Types ReadTypes(ScriptContractTest& t) { return t.ReadTypes(); }
  static std::filesystem::path WriteSamples() { return ScriptContractTest::WriteSamples(); }
  static void Open(ScriptContractTest& t, const std::string& path) { t.Open(path); }
  static void Save(ScriptContractTest& t) { t.Save(); }
  static void Discard(ScriptContractTest& t) { t.Discard(); }
  static Variant Begin(ScriptContractTest& t) { return t.Begin(); }
  static Result Commit(ScriptContractTest& t, const Variant& tx) { return t.Commit(tx); }
  static Result Rollback(ScriptContractTest& t, const Variant& tx) { return t.Rollback(tx); }
  static Variant Root(ScriptContractTest& t) { return Call(t.objects_.pdispVal, "Root").value; }
};

Contract::Contract(ScriptContractTest* fixture, std::string sample, const std::string& other,
                   const std::filesystem::path& dir, Tally& tally)
    : t_(fixture), sample_(std::move(sample)), dir_(dir), tally_(tally) {
  working_ = (dir_ / ("working-" + sample_)).string();
  before_ = (dir_ / ("before-" + sample_)).string();
  // The file before every case: the sample saved once through the classes
  // (so that every object carries its id in the file).
  std::filesystem::copy_file(dir_ / sample_, before_,
                             std::filesystem::copy_options::overwrite_existing);
  ContractCases::Open(*t_, before_);
  Variant tx = ContractCases::Begin(*t_);
  EXPECT_EQ(ContractCases::Commit(*t_, tx).hr, S_OK);
  ContractCases::Save(*t_);
  std::string error;
  fields_ = pm::testing::ReadModelFields(before_, &error);
  EXPECT_FALSE(fields_.empty()) << error;
  EXPECT_EQ(ProgramOpens(before_), "") << sample_ << " as saved before any case";
  // An object of another model, for the puts that must not take it.
  ContractCases::Open(*t_, (dir_ / other).string());
  otherId_ = IdOf(ContractCases::All(*t_).front().pdispVal);
  ContractCases::Discard(*t_);
}

Ended Contract::Run(const std::string& what,
                    const std::function<Outcome(ScriptContractTest&)>& action) {
  SCOPED_TRACE(sample_ + ": " + what);
  if (std::getenv("PM_CONTRACT_VERBOSE"))
    std::fprintf(stderr, "case %s: %s\n", sample_.c_str(), what.c_str());
  Ended ended;
  std::filesystem::copy_file(before_, working_, std::filesystem::copy_options::overwrite_existing);
  ContractCases::Open(*t_, working_);
  Variant tx = ContractCases::Begin(*t_);
  Outcome outcome = action(*t_);
  const std::string where = sample_ + ": " + what;
  if (!outcome.problem.empty()) tally_.Fail(where, outcome.problem);
  if (outcome.call.Refused()) {
    ++tally_.refusedCalls;
    ended = {true, outcome.call.error};
    if (outcome.call.error.empty()) tally_.Fail(where, "refused without an error");
    // What a refused call left pending, a commit would write; a case that
    // changed the model first takes it back.
    Result closed =
        outcome.setUp ? ContractCases::Rollback(*t_, tx) : ContractCases::Commit(*t_, tx);
    if (closed.Refused()) tally_.Fail(where, "closing the transaction: " + closed.error);
  } else {
    Result committed = ContractCases::Commit(*t_, tx);
    if (committed.Refused()) {
      ++tally_.refusedCommits;
      ended = {true, committed.error};
      if (committed.error.empty()) tally_.Fail(where, "the commit refused without an error");
      Result back = ContractCases::Rollback(*t_, tx);
      if (back.Refused())
        tally_.Fail(where, "the refused commit left nothing to roll back: " + back.error);
    } else {
      ++tally_.done;
      if (outcome.done)
        if (const std::string missing = outcome.done(); !missing.empty())
          tally_.Fail(where, "answered done, but " + missing);
    }
  }
  ContractCases::Save(*t_);
  if (ended.refused) {
    std::string error;
    const auto after = pm::testing::ReadModelFields(working_, &error);
    std::string lines;
    for (const std::string& line : pm::testing::FieldDifferences(
             fields_, after,
             {{R"(model\.(revised|filename))", "the save names and dates the file"}}))
      lines += "\n    " + line;
    if (!lines.empty())
      tally_.Fail(where, "refused (" + ended.error + "), yet the file changed:" + lines);
  } else if (const std::string opened = ProgramOpens(working_); !opened.empty()) {
    tally_.Fail(where, "answered done, but the program finds: " + opened);
  }
  return ended;
}

// The values a script would give a property the server asks for: a text,
// a small number, or each object of the model in turn for a reference.
std::vector<Variant> Candidates(ScriptContractTest& t, const std::string& dataType,
                                const std::string& self) {
  if (dataType == "DT_ref") {
    std::vector<Variant> out;
    for (Variant& o : ContractCases::All(t))
      if (IdOf(o.pdispVal) != self) out.push_back(Text(IdOf(o.pdispVal)));
    return out;
  }
  if (dataType == "DT_LPSTR" || dataType == "DT_LPNewStr" || dataType == "DT_CString" ||
      dataType == "DT_NewCString")
    return {Text("Added by script")};
  return {Variant(LONG{1}), Variant(LONG{4}), Variant(LONG{2}), Variant(LONG{3})};
}

// The property a refused commit says is missing on the object, or "".
std::string MissingProperty(const std::string& error, const std::string& id) {
  const std::string head = "Value is missing for ";
  const std::size_t at = error.find(head);
  if (at == std::string::npos || id.empty() || error.find("(" + id + ")") == std::string::npos)
    return {};
  const std::size_t end = error.find(' ', at + head.size());
  return error.substr(at + head.size(), end - at - head.size());
}

// The contract over one sample (the other gives the foreign object); the
// parent and child pairs that the sample has a parent object for.
void RunContract(ScriptContractTest& fixture, const std::string& sample, const std::string& other,
                 bool everyPair) {
  ScriptContractTest* const self = &fixture;
  const std::filesystem::path dir = ContractCases::WriteSamples();
  const Types types = ContractCases::ReadTypes(fixture);
  ASSERT_GE(types.size(), 30u) << "the server describes its types";
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto& [parent, info] : types)
    for (const std::string& child : info.children) pairs.insert({parent, child});
  ASSERT_GE(pairs.size(), 30u);
  std::set<std::pair<std::string, std::string>> pairsTried;
  std::set<std::string> removalsTried, referencesTried;

  Tally tally;
  {
    Contract contract(self, sample, other, dir, tally);
    // The objects of the sample by class, in walk order.
    ContractCases::Open(fixture, contract.Before());
    std::map<std::string, std::vector<std::string>> idsByClass;
    idsByClass["ZQModel"].push_back(IdOf(ContractCases::Root(fixture).pdispVal));
    for (Variant& o : ContractCases::All(fixture))
      idsByClass[ClassOf(o.pdispVal)].push_back(IdOf(o.pdispVal));
    ContractCases::Discard(fixture);
    const auto byId = [](ScriptContractTest& t, const std::string& id) {
      return Call(ContractCases::Objects(t), "Item", {Text(id)});
    };

    // Adds: bare, then with each value the server asks for in turn.
    for (const auto& [parentClass, childClass] : pairs) {
      auto parents = idsByClass.find(parentClass);
      if (parents == idsByClass.end() || parents->second.empty()) continue;
      pairsTried.insert({parentClass, childClass});
      const std::string parentId = parents->second.front();
      const TypeInfo& childType = types.at(childClass);
      std::vector<std::string> asked;
      for (int round = 0; round < 6; ++round) {
        std::string addedId, values;
        for (const std::string& a : asked) values += (values.empty() ? " with " : ", ") + a;
        const Ended ended = contract.Run(
            "add " + childClass + " under " + parentClass + (asked.empty() ? " bare" : values),
            [&](ScriptContractTest& t) {
              Outcome o;
              Result parent = byId(t, parentId);
              Variant children = Call(ContractCases::Objects(t), "Collect",
                                      {parent.value, Variant(), Variant(LONG{1})})
                                     .value;
              o.call = Call(children.pdispVal, "Add", {Text(childClass)});
              if (o.call.Refused()) return o;
              Variant added = o.call.value;
              addedId = IdOf(added.pdispVal);
              for (const std::string& name : asked) {
                const Result p = Property(added.pdispVal, name);
                Result put;
                for (Variant& v : Candidates(t, childType.properties.at(name), addedId))
                  if (!(put = Put(p.object(), "Value", {v})).Refused()) break;
                if (put.Refused()) {
                  o.call = put;
                  o.setUp = true;
                  return o;
                }
              }
              o.done = [&t, addedId, childClass] {
                Result made = Call(ContractCases::Objects(t), "Item", {Text(addedId)});
                if (made.Refused()) return std::string("the added object is not there");
                if (ClassOf(made.object()) != childClass)
                  return "the added object is a " + ClassOf(made.object());
                return std::string();
              };
              return o;
            });
        const std::string next = MissingProperty(ended.error, addedId);
        if (next.empty() || std::count(asked.begin(), asked.end(), next) ||
            !childType.properties.count(next))
          break;
        asked.push_back(next);
      }
    }

    // Removals: the first and the last object of each class, the model and
    // its palette among them (the first of a tree's kind is often what the
    // others hang on, the last what nothing needs).
    for (const auto& [className, ids] : idsByClass)
      for (std::size_t k = 0; k < std::min<std::size_t>(ids.size(), 2); ++k) {
        const std::string id = k == 0 ? ids.front() : ids.back();
        removalsTried.insert(className);
        contract.Run((k == 0 ? "remove the first " : "remove the last ") + className,
                     [&](ScriptContractTest& t) {
                       Outcome o;
                       o.call = Call(ContractCases::Objects(t), "Remove", {byId(t, id).value});
                       // A refusal names the object it refuses to remove, not one below it.
                       if (o.call.Refused() && o.call.error.find(id) == std::string::npos)
                         o.problem = "the refusal does not name " + id + ": " + o.call.error;
                       o.done = [&t, id] {
                         return Call(ContractCases::Objects(t), "Item", {Text(id)}).Refused()
                                    ? std::string()
                                    : std::string("the removed object is still there");
                       };
                       return o;
                     });
      }

    // References: each reference property of one object of each class, put
    // to what names no object or the wrong one.
    struct Form {
      std::string what;
      std::function<Variant(ScriptContractTest&, const std::string&, bool&)> value;
      bool isNull;
    };
    const auto text = [](std::string s) {
      return [s](ScriptContractTest&, const std::string&, bool&) { return Text(s); };
    };
    const std::string otherId = contract.OtherId();
    const std::string rootId = idsByClass["ZQModel"].front();
    const std::vector<Form> forms = {
        {"an unknown id", text(kUnknownIdText), false},
        {"the empty text", text(""), true},
        {"the text 0", text("0"), true},
        {"the number 0",
         [](ScriptContractTest&, const std::string&, bool&) { return Variant(LONG{0}); }, true},
        {"the null id", text(kNullIdText), true},
        {"the number 7",
         [](ScriptContractTest&, const std::string&, bool&) { return Variant(LONG{7}); }, false},
        {"the model (a wrong class)", text(rootId), false},
        {"another model's object", text(otherId), false},
        {"an object removed in the transaction",
         [](ScriptContractTest& t, const std::string& self, bool& setUp) {
           // The last object of the model whose removal is taken.
           std::vector<Variant> all = ContractCases::All(t);
           for (auto it = all.rbegin(); it != all.rend(); ++it) {
             const std::string id = IdOf(it->pdispVal);
             if (id == self) continue;
             if (!Call(ContractCases::Objects(t), "Remove", {*it}).Refused()) {
               setUp = true;
               return Text(id);
             }
           }
           return Text(kUnknownIdText);
         },
         false},
    };
    for (const auto& [className, ids] : idsByClass) {
      auto type = types.find(className);
      if (type == types.end()) continue;
      for (const std::string& property : type->second.References()) {
        referencesTried.insert(className + "." + property);
        for (const Form& form : forms) {
          const std::string id = ids.front();
          contract.Run(
              className + "." + property + " put to " + form.what, [&](ScriptContractTest& t) {
                Outcome o;
                const Variant value = form.value(t, id, o.setUp);
                Result object = byId(t, id);
                o.call = Put(Property(object.object(), property).object(), "Value", {value});
                const bool isNull = form.isNull;
                const std::string given =
                    value.vt == VT_BSTR ? pm::com::BstrToText(value.bstrVal) : "";
                o.done = [&t, id, property, isNull, given] {
                  Result now = Property(
                      Call(ContractCases::Objects(t), "Item", {Text(id)}).object(), property);
                  const std::string kept = TextOf(Call(now.object(), "Value"));
                  const bool keptNull = kept.empty() || kept == "0" || kept == kNullIdText;
                  if (isNull ? keptNull : kept == given) return std::string();
                  return "the property holds '" + kept + "'";
                };
                return o;
              });
        }
      }
    }
  }
  if (everyPair) {
    for (const auto& pair : pairs) {
      EXPECT_TRUE(pairsTried.count(pair))
          << pair.second << " under " << pair.first << ": the sample has no such parent";
    }
  }
  std::string failures;
  for (const std::string& f : tally.failures) failures += "\n" + f;
  EXPECT_TRUE(tally.failures.empty())
      << tally.failures.size() << " cases broke the contract:" << failures;
  EXPECT_GT(tally.done, 0);
  EXPECT_GT(tally.refusedCalls + tally.refusedCommits, 0);
  std::printf(
      "contract on %s: %zu of %zu parent pairs, %zu removals, %zu references; %d done, %d calls "
      "refused, %d commits refused\n",
      sample.c_str(), pairsTried.size(), pairs.size(), removalsTried.size(), referencesTried.size(),
      tally.done, tally.refusedCalls, tally.refusedCommits);
}

TEST_F(ScriptContractTest, OnTheSampleEveryCaseIsRefusedWholeOrDoneWhole) {
  RunContract(*this, "sample-model.xv1", "rich-sample-model.xv1", false);
}

// The rich sample has an object of every class that takes children: every
// parent and child pair the server describes is tried on it.
TEST_F(ScriptContractTest, OnTheRichSampleEveryPairAndCaseIsRefusedWholeOrDoneWhole) {
  RunContract(*this, "rich-sample-model.xv1", "sample-model.xv1", true);
}

// --- The calls of the issue one by one -------------------------------------------------

// The calls a script writer tries first, each on a fresh copy of a sample
// saved once through the classes, with what the refusal says and what the
// saved file keeps.
class ScriptCallsTest : public ScriptContractTest {
 protected:
  void SetUp() override {
    ScriptContractTest::SetUp();
    dir_ = WriteSamples();
  }
  // A copy of the sample saved once through the classes, opened.
  void OpenCopy(const std::string& sample) {
    path_ = (dir_ / ("copy-" + sample)).string();
    std::filesystem::copy_file(dir_ / sample, path_,
                               std::filesystem::copy_options::overwrite_existing);
    Open(path_);
    EXPECT_EQ(Commit(Begin()).hr, S_OK);
    Save();
    std::string error;
    before_ = pm::testing::ReadModelFields(path_, &error);
    ASSERT_FALSE(before_.empty()) << error;
    Open(path_);
  }
  // The differences of the saved file from the file before.
  std::string Changes() {
    std::string error, lines;
    const auto after = pm::testing::ReadModelFields(path_, &error);
    for (const std::string& line : pm::testing::FieldDifferences(
             before_, after,
             {{R"(model\.(revised|filename))", "the save names and dates the file"}}))
      lines += "\n  " + line;
    return lines;
  }
  Result Named(const std::string& name, const std::string& className) {
    return Call(objects_.pdispVal, "Item", {Text(name), Text(className)});
  }
  Variant Context() {
    for (Variant& d : OfClass("ZQDiagram"))
      if (TextOf(Call(Property(d.pdispVal, "ZQParentDiagramRef").object(), "Value")) ==
          IdOf(d.pdispVal))
        return d;
    return {};
  }
  Variant Under(IDispatch* parent, const std::string& className) {
    Variant children =
        Call(objects_.pdispVal, "Collect", {Variant(parent), Text(className), Variant(LONG{1})})
            .value;
    std::vector<Variant> all = Each(children.pdispVal);
    return all.empty() ? Variant() : all.front();
  }
  Result PutValue(IDispatch* object, const std::string& property, const Variant& value) {
    Result p = Property(object, property);
    return Put(p.object(), "Value", {value});
  }
  std::string ValueOf(IDispatch* object, const std::string& property) {
    Result p = Property(object, property);
    return TextOf(Call(p.object(), "Value"));
  }
  std::filesystem::path dir_;
  std::string path_;
  pm::testing::ModelFields before_;
};

// The model itself and its palette are kept: each removal is refused naming
// the object asked for, and the saved file is the file before.
TEST_F(ScriptCallsTest, TheModelAndItsPaletteAreKeptAndTheRefusalNamesThem) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Variant root = Call(objects_.pdispVal, "Root").value;
  const std::string rootId = IdOf(root.pdispVal);
  Result model = Call(objects_.pdispVal, "Remove", {root});
  EXPECT_EQ(model.hr, ULMEC_TEVRO_REMOVE_TYPE) << model.error;
  EXPECT_NE(model.error.find("(ZQModel) with id " + rootId), std::string::npos) << model.error;
  Variant palette = OfClass("ZQPalette").front();
  const std::string paletteId = IdOf(palette.pdispVal);
  Result removed = Call(objects_.pdispVal, "Remove", {palette});
  EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << removed.error;
  EXPECT_NE(removed.error.find("(ZQPalette) with id " + paletteId), std::string::npos)
      << removed.error;
  EXPECT_EQ(OfClass("ZQColor").size(), OfClass("ZQColor").size());
  EXPECT_FALSE(Call(objects_.pdispVal, "Item", {Text(paletteId)}).Refused())
      << "the palette is still walked";
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// Removing the box of the top activity from the context page would leave
// the pages below it orphans, and the commit's repairs would ask whether to
// delete them: the commit is refused with that question, nothing is asked
// and no page goes; the transaction is rolled back.
TEST_F(ScriptCallsTest, ACommitThatWouldAskIsRefusedWithTheQuestionAndNoPageGoes) {
  OpenCopy("rich-sample-model.xv1");
  const std::size_t pages = OfClass("ZQDiagram").size();
  Variant tx = Begin();
  Variant context = Context();
  ASSERT_EQ(context.vt, VT_DISPATCH);
  Variant box = Under(context.pdispVal, "ZQBox");
  ASSERT_EQ(box.vt, VT_DISPATCH);
  Result removed = Call(objects_.pdispVal, "Remove", {box});
  if (!removed.Refused()) {
    Result committed = Commit(tx);
    EXPECT_NE(committed.error.find("\"Do you want to delete the orphan diagrams now?\""),
              std::string::npos)
        << committed.error;
    EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
    EXPECT_NE(committed.error.find("Nothing was changed"), std::string::npos) << committed.error;
    Result back = Rollback(tx);
    EXPECT_EQ(back.hr, S_OK) << back.error;
    EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
  } else {
    EXPECT_FALSE(removed.error.empty());
    EXPECT_EQ(Commit(tx).hr, S_OK);
  }
  EXPECT_EQ(OfClass("ZQDiagram").size(), pages);
  Save();
  EXPECT_EQ(Changes(), "");
}

// A refused commit below the model's top (a cost added to an activity with
// no cost centre) names the object and the activity it was added under,
// changes nothing and leaves the transaction open: a rename made in it is
// not saved, and a rollback answers TRUE.
TEST_F(ScriptCallsTest, ARefusedCommitNamesObjectAndParentAndLeavesTheTransactionOpen) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result pick = Named("Pick goods", "ZQActivity");
  ASSERT_EQ(pick.hr, S_OK) << pick.error;
  const std::string pickId = IdOf(pick.object());
  ASSERT_EQ(PutValue(pick.object(), "Name", Text("Renamed")).hr, S_OK);
  Variant costs =
      Call(objects_.pdispVal, "Collect", {pick.value, Variant(), Variant(LONG{1})}).value;
  Result cost = Call(costs.pdispVal, "Add", {Text("ZQActivityCost")});
  ASSERT_EQ(cost.hr, S_OK) << cost.error;
  const std::string costId = IdOf(cost.object());
  Result committed = Commit(tx);
  EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
  EXPECT_NE(committed.error.find(costId), std::string::npos) << committed.error;
  EXPECT_NE(committed.error.find("Renamed(ZQActivity) with id " + pickId), std::string::npos)
      << committed.error;
  EXPECT_NE(committed.error.find("the transaction is still open"), std::string::npos);
  // Still open: the cost can be mended and the commit goes through, or
  // the whole transaction rolled back.
  Result back = Rollback(tx);
  EXPECT_EQ(back.hr, S_OK) << back.error;
  EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
  EXPECT_EQ(TextOf(Call(Named("Pick goods", "ZQActivity").object(), "Name")), "Pick goods");
  Save();
  EXPECT_EQ(Changes(), "");
}

// A change made after a refused commit is either stored or refused aloud:
// the refused transaction is still open, so a second Begin says so rather
// than nesting in it, a rename made then commits only with the rest, and
// Close, Save and the session's removal refuse while it is open. Once the
// refused change is mended the commit keeps the rename and the file holds it.
TEST_F(ScriptCallsTest, ARenameAfterARefusedCommitIsStoredOrACallSaysItIsNot) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result pick = Named("Pick goods", "ZQActivity");
  ASSERT_EQ(pick.hr, S_OK) << pick.error;
  Variant costs =
      Call(objects_.pdispVal, "Collect", {pick.value, Variant(), Variant(LONG{1})}).value;
  Result cost = Call(costs.pdispVal, "Add", {Text("ZQActivityCost")});
  ASSERT_EQ(cost.hr, S_OK) << cost.error;
  ASSERT_EQ(Commit(tx).hr, ULMEC_TEVRO_TRANSACTION_ERROR) << "a cost without its cost centre";

  Result again = Call(session_.pdispVal, "BeginTransaction");
  EXPECT_EQ(again.hr, ULMEC_E_SS_TRANSACTION) << again.error;
  EXPECT_NE(again.error.find("the transaction whose commit was refused is still open"),
            std::string::npos)
      << again.error;
  Result check = Named("Check order", "ZQActivity");
  ASSERT_EQ(check.hr, S_OK) << check.error;
  ASSERT_EQ(PutValue(check.object(), "Name", Text("Checked order")).hr, S_OK);
  Result committed = Commit(tx);
  EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << "the refused cost is still in it";

  const std::string uncommitted = "The session has an uncommited transaction.";
  Result closed = Call(session_.pdispVal, "Close");
  EXPECT_EQ(closed.hr, ULMEC_TEVRO_UNCOMM_TRANSACTION) << closed.error;
  EXPECT_NE(closed.error.find(uncommitted), std::string::npos) << closed.error;
  EXPECT_EQ(Call(session_.pdispVal, "IsOpen").value.boolVal, VARIANT_TRUE);
  Result saved = Call(unit_.pdispVal, "Save");
  EXPECT_EQ(saved.hr, ULMEC_TEVRO_UNCOMM_TRANSACTION) << saved.error;
  EXPECT_NE(saved.error.find(uncommitted), std::string::npos) << saved.error;
  // The session's removal closes it first, and the close's refusal stops it.
  Result removed = Call(sessions_.pdispVal, "Remove", {session_});
  EXPECT_EQ(removed.hr, ULMEC_E_CALLFAILED) << removed.error;
  EXPECT_NE(removed.error.find(uncommitted), std::string::npos) << removed.error;
  Result savedToo = Call(units_.pdispVal, "Remove", {unit_});
  EXPECT_EQ(savedToo.hr, ULMEC_TEVRO_UNCOMM_TRANSACTION) << "a removal that saves first";
  EXPECT_EQ(Changes(), "") << "nothing was written";

  // Mended: the cost goes, and the commit keeps the rename.
  ASSERT_EQ(Call(objects_.pdispVal, "Remove", {cost.value}).hr, S_OK);
  committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  EXPECT_EQ(committed.value.boolVal, VARIANT_TRUE);
  Save();
  const std::string changes = Changes();
  EXPECT_NE(changes.find(".name: \"Check order\" -> \"Checked order\""), std::string::npos)
      << changes;
}

// A locator with a character code page 1252 lacks would name another file
// (the character becomes '?'): Save and Add refuse it with the name as
// written, as the program's dialogs do, and no '?' file is written or read.
TEST_F(ScriptCallsTest, ALocatorOutsideTheCodePageIsRefusedAsWritten) {
  OpenCopy("sample-model.xv1");
  Call(session_.pdispVal, "Close");
  Call(sessions_.pdispVal, "Remove", {session_});
  session_ = objects_ = Variant();
  // Another model under the name the letters would turn into.
  const std::filesystem::path other = dir_ / "?mega.xv1";
  std::filesystem::copy_file(dir_ / "rich-sample-model.xv1", other);
  const auto otherBytes = [&] {
    std::ifstream in(other, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kept = otherBytes();
  const std::u16string folder = pm::cp1252::ToUtf16(dir_.string());
  // The call's error as the script reads it, every character as written.
  const auto refusal = [](IDispatch* o, const char* member, const std::u16string& locator,
                          HRESULT* code) {
    Variant arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = Bstr(std::u16string_view(locator)).Detach();
    Variant out;
    EXCEPINFO info{};
    HRESULT hr = pm::com::InvokeByName(o, member, kGet, {arg}, &out, &info);
    std::u16string text(pm::com::BstrView(info.bstrDescription));
    if (hr == DISP_E_EXCEPTION) hr = info.scode;
    *code = hr;
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
    TakeError();
    return text;
  };
  for (const std::u16string& locator :
       {folder + u"/\u03A9mega.xv1", u"tevro://" + folder + u"/\u03A9mega.xv1"}) {
    SCOPED_TRACE(pm::cp1252::FromUtf16(locator));
    const std::u16string because = u"\n" + pm::cp1252::ToUtf16(pm::platform::UnheldNameReason());
    HRESULT code = S_OK;
    std::u16string told = refusal(unit_.pdispVal, "Save", locator, &code);
    EXPECT_EQ(code, ULMEC_E_INVALIDARG);
    EXPECT_EQ(told, u"Persistence Unit Component ! " + locator + because);
    told = refusal(units_.pdispVal, "Add", locator, &code);
    EXPECT_EQ(code, ULMEC_E_INVALIDARG);
    EXPECT_EQ(told, u"Persistence Units Component ! " + locator + because);
  }
  EXPECT_EQ(Call(units_.pdispVal, "Count").value.lVal, 1) << "no unit was added";
  EXPECT_EQ(otherBytes(), kept) << "the other model's file is not written";
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("mega.xv1"),
              entry.path() == other ? 1u : std::string::npos)
        << entry.path();
  Discard();
}

// A reference that must name an object refuses each null form with the
// property and the value; any other number does not count as an object id; an object of
// another class is refused with its id; a reference that may be empty
// takes the null form and the commit keeps it.
TEST_F(ScriptCallsTest, NullFormsNumbersAndWrongClassesAreRefusedNamingPropertyAndValue) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  struct Target {
    std::string className, property;
  };
  const Target targets[] = {{"ZQBox", "ZQActivityRef"},
                            {"ZQActivityCost", "ZQCostCenterRef"},
                            {"ZQAssociation", "ZQEntityRef"},
                            {"ZQCRUD", "ZQActivityRef"},
                            {"ZQIRUN", "ZQActivityRef"}};
  const std::string rootId = IdOf(Call(objects_.pdispVal, "Root").object());
  for (const Target& target : targets) {
    SCOPED_TRACE(target.className);
    std::vector<Variant> all = OfClass(target.className);
    ASSERT_FALSE(all.empty());
    IDispatch* object = all.front().pdispVal;
    const std::string kept = ValueOf(object, target.property);
    const std::vector<std::pair<Variant, std::string>> nulls = {
        {Text(""), "''"},
        {Text("0"), "'0'"},
        {Variant(LONG{0}), "'0'"},
        {Text(kNullIdText), std::string("'") + kNullIdText + "'"}};
    for (const auto& [value, shown] : nulls) {
      Result put = PutValue(object, target.property, value);
      EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << shown;
      EXPECT_NE(put.error.find(target.property + " property of "), std::string::npos) << put.error;
      EXPECT_NE(put.error.find("(the value " + shown + ")"), std::string::npos) << put.error;
    }
    Result seven = PutValue(object, target.property, Variant(LONG{7}));
    EXPECT_EQ(seven.hr, ULMEC_TEVRO_NOCONVERSION);
    EXPECT_NE(seven.error.find("7 is not an object id"), std::string::npos) << seven.error;
    Result wrong = PutValue(object, target.property, Text(rootId));
    EXPECT_EQ(wrong.hr, ULMEC_TEVRO_NOCONVERSION);
    EXPECT_NE(wrong.error.find("Object with id " + rootId + " is of ZQModel class"),
              std::string::npos)
        << wrong.error;
    EXPECT_EQ(ValueOf(object, target.property), kept) << "nothing was put";
  }
  // A reference its class lets name no object takes a null form, and the
  // commit keeps it: the first such reference of the model that names one.
  std::string objectId, property;
  for (Variant& o : All()) {
    Result props = Call(o.pdispVal, "Properties");
    for (Variant& p : Each(props.object())) {
      const std::string name = TextOf(Call(p.pdispVal, "ClassName"));
      if (name.find("Ref") == std::string::npos) continue;
      const std::string value = TextOf(Call(p.pdispVal, "Value"));
      if (value.empty() || value == kNullIdText || value[0] != '{') continue;
      if (Put(p.pdispVal, "Value", {Text("")}).Refused()) continue;
      objectId = IdOf(o.pdispVal);
      property = name;
      break;
    }
    if (!objectId.empty()) break;
  }
  ASSERT_FALSE(objectId.empty()) << "no reference of the sample may be emptied";
  SCOPED_TRACE(property);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  const std::string now =
      ValueOf(Call(objects_.pdispVal, "Item", {Text(objectId)}).object(), property);
  EXPECT_TRUE(now.empty() || now == kNullIdText) << now;
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
}

// Two sessions on one unit: while the first has a transaction open, the
// second's Begin is refused naming it, so neither commits nor rolls back
// what the other did; once the first commits, the second may begin.
TEST_F(ScriptCallsTest, ASecondSessionCannotBeginWhileTheFirstHasATransaction) {
  OpenCopy("sample-model.xv1");
  Variant first = Begin();
  Variant second = Call(sessions_.pdispVal, "Add").value;
  ASSERT_EQ(Call(second.pdispVal, "Open", {unit_}).hr, S_OK);
  Result refused = Call(second.pdispVal, "BeginTransaction");
  EXPECT_EQ(refused.hr, ULMEC_E_SS_TRANSACTION);
  const std::string firstId = TextOf(Call(session_.pdispVal, "SessionId"));
  EXPECT_NE(refused.error.find("has a transaction open on the same persistence unit"),
            std::string::npos)
      << refused.error;
  Result added = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(added.hr, S_OK);
  // The second session has no transaction: it can neither change the model
  // nor end the first's.
  Variant secondObjects = Call(second.pdispVal, "ModelObjects").value;
  EXPECT_TRUE(Call(secondObjects.pdispVal, "Add", {Text("ZQActivity")}).Refused());
  EXPECT_TRUE(Call(second.pdispVal, "CommitTransaction", {first}).Refused());
  EXPECT_TRUE(Call(second.pdispVal, "RollbackTransaction", {first}).Refused());
  ASSERT_EQ(Commit(first).hr, S_OK);
  Variant next = Call(second.pdispVal, "BeginTransaction").value;
  EXPECT_EQ(Call(second.pdispVal, "CommitTransaction", {next}).hr, S_OK);
  Call(second.pdispVal, "Close");
  Call(sessions_.pdispVal, "Remove", {second});
  Save();
}

// An entity attribute that an association uses is guarded like the other
// dictionary entries: its removal is refused naming the user.
TEST_F(ScriptCallsTest, AnAttributeInUseIsRefusedNamingTheAssociation) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result attribute = Named("Order number", "ZQTevroAttribute");
  ASSERT_EQ(attribute.hr, S_OK) << attribute.error;
  Result removed = Call(objects_.pdispVal, "Remove", {attribute.value});
  EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE);
  EXPECT_NE(removed.error.find("can not be removed while "), std::string::npos) << removed.error;
  EXPECT_NE(removed.error.find("(ZQAssociation)"), std::string::npos) << removed.error;
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// An arrow that a referent shows lends it its name: its removal is refused
// naming the referent, rather than leaving the referent a freed name.
TEST_F(ScriptCallsTest, AnArrowAReferentShowsIsRefusedNamingTheReferent) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  std::string arrowId;
  for (Variant& r : OfClass("ZQReferent")) {
    arrowId = ValueOf(r.pdispVal, "ZQArrowRef");
    if (!arrowId.empty() && arrowId != kNullIdText) break;
  }
  ASSERT_FALSE(arrowId.empty()) << "the rich sample has an arrow referent";
  Result removed = Call(objects_.pdispVal, "Remove", {Text(arrowId)});
  EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << removed.error;
  EXPECT_NE(removed.error.find("(ZQArrow) with id " + arrowId + " can not be removed while "),
            std::string::npos)
      << removed.error;
  EXPECT_NE(removed.error.find("(ZQReferent)"), std::string::npos) << removed.error;
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// A box added with only its activity gets the editor's size for a new box
// of its page, and the file opens with every page drawn.
TEST_F(ScriptCallsTest, ABoxGivenOnlyItsActivityGetsTheEditorsSize) {
  OpenCopy("sample-model.xv1");
  Variant tx = Begin();
  Variant page;
  for (Variant& d : OfClass("ZQDiagram"))
    if (d.pdispVal != Context().pdispVal && IdOf(d.pdispVal) != IdOf(Context().pdispVal) &&
        Under(d.pdispVal, "ZQBox").vt == VT_DISPATCH) {
      page = d;
      break;
    }
  ASSERT_EQ(page.vt, VT_DISPATCH);
  Result activity = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(activity.hr, S_OK);
  ASSERT_EQ(PutValue(activity.object(), "Name", Text("Boxed by script")).hr, S_OK);
  Variant boxes = Call(objects_.pdispVal, "Collect", {page, Variant(), Variant(LONG{1})}).value;
  Result box = Call(boxes.pdispVal, "Add", {Text("ZQBox")});
  ASSERT_EQ(box.hr, S_OK) << box.error;
  const std::string boxId = IdOf(box.object());
  ASSERT_EQ(PutValue(box.object(), "ZQActivityRef", Text(IdOf(activity.object()))).hr, S_OK);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  Result coordinates =
      Property(Call(objects_.pdispVal, "Item", {Text(boxId)}).object(), "ZQBoxCoordinates");
  const std::string rect = TextOf(Call(coordinates.object(), "FormatAsString"));
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(rect.c_str(), "(%d, %d, %d, %d)", &l, &t, &r, &b), 4) << rect;
  EXPECT_GE(r - l, 60) << rect;
  EXPECT_GE(b - t, 40) << rect;
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
}

// The context page holds the top activity's one box: a second one, given
// only its activity, is refused by the commit and the file stays as it was.
TEST_F(ScriptCallsTest, ASecondBoxOnTheContextPageIsRefused) {
  OpenCopy("sample-model.xv1");
  Variant tx = Begin();
  Result activity = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(activity.hr, S_OK);
  ASSERT_EQ(PutValue(activity.object(), "Name", Text("A second top")).hr, S_OK);
  Variant boxes =
      Call(objects_.pdispVal, "Collect", {Context(), Variant(), Variant(LONG{1})}).value;
  Result box = Call(boxes.pdispVal, "Add", {Text("ZQBox")});
  ASSERT_EQ(box.hr, S_OK) << box.error;
  ASSERT_EQ(PutValue(box.object(), "ZQActivityRef", Text(IdOf(activity.object()))).hr, S_OK);
  Result committed = Commit(tx);
  EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
  EXPECT_NE(committed.error.find("Nothing was changed"), std::string::npos) << committed.error;
  EXPECT_FALSE(Rollback(tx).Refused());
  Save();
  EXPECT_EQ(Changes(), "");
}

// A text with a zero character inside would be cut there: it is refused
// whole, naming the property.
TEST_F(ScriptCallsTest, ATextWithAZeroCharacterIsRefusedWhole) {
  OpenCopy("sample-model.xv1");
  Variant tx = Begin();
  Variant activity = OfClass("ZQActivity").back();
  const std::string name = TextOf(Call(activity.pdispVal, "Name"));
  Result put = PutValue(activity.pdispVal, "Name", Text(std::string("Cut") + '\0' + "here"));
  EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION);
  EXPECT_NE(put.error.find("Name property of"), std::string::npos) << put.error;
  EXPECT_NE(put.error.find("zero character"), std::string::npos) << put.error;
  EXPECT_EQ(TextOf(Call(activity.pdispVal, "Name")), name);
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// A new box on a page given an activity the page shows already, an
// activity of another page or the page's own activity would be rewired by
// the commit (a nameless activity made in its place): each commit is
// refused naming the box, the page and the activity, and the saved file is
// the file before.
TEST_F(ScriptCallsTest, ABoxForAnActivityShownElsewhereIsRefusedAtTheCommit) {
  struct Case {
    const char* activity;
    const char* why;
  };
  const Case cases[] = {{"Find stock", "which the diagram shows already"},
                        {"Check order", "which diagram "},
                        {"Pick goods", "which the diagram decomposes"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.activity);
    OpenCopy("rich-sample-model.xv1");
    Variant tx = Begin();
    Result activity = Named(c.activity, "ZQActivity");
    ASSERT_EQ(activity.hr, S_OK) << activity.error;
    const std::string activityId = IdOf(activity.object());
    Result page = Named("Pick goods", "ZQDiagram");
    ASSERT_EQ(page.hr, S_OK) << page.error;
    Variant boxes =
        Call(objects_.pdispVal, "Collect", {page.value, Variant(), Variant(LONG{1})}).value;
    Result box = Call(boxes.pdispVal, "Add", {Text("ZQBox")});
    ASSERT_EQ(box.hr, S_OK) << box.error;
    const std::string boxId = IdOf(box.object());
    ASSERT_EQ(PutValue(box.object(), "ZQActivityRef", Text(activityId)).hr, S_OK);
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
    EXPECT_NE(committed.error.find("box " + boxId + " on diagram "), std::string::npos)
        << committed.error;
    EXPECT_NE(committed.error.find(std::string(c.activity) + " (" + activityId + "), " + c.why),
              std::string::npos)
        << committed.error;
    EXPECT_NE(committed.error.find("Nothing was changed"), std::string::npos) << committed.error;
    EXPECT_FALSE(Rollback(tx).Refused());
    Save();
    EXPECT_EQ(Changes(), "");
  }
}

// A new box for an activity added in the same transaction is what a page
// is given: the commit keeps the box showing that activity, and the model
// check finds nothing.
TEST_F(ScriptCallsTest, ABoxForANewActivityIsKeptShowingIt) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result pick = Named("Pick goods", "ZQActivity");
  ASSERT_EQ(pick.hr, S_OK) << pick.error;
  Result activity = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
  ASSERT_EQ(activity.hr, S_OK) << activity.error;
  ASSERT_EQ(PutValue(activity.object(), "Name", Text("Pack goods")).hr, S_OK);
  const std::string activityId = IdOf(activity.object());
  Result page = Named("Pick goods", "ZQDiagram");
  ASSERT_EQ(page.hr, S_OK) << page.error;
  Variant boxes =
      Call(objects_.pdispVal, "Collect", {page.value, Variant(), Variant(LONG{1})}).value;
  Result box = Call(boxes.pdispVal, "Add", {Text("ZQBox")});
  ASSERT_EQ(box.hr, S_OK) << box.error;
  const std::string boxId = IdOf(box.object());
  ASSERT_EQ(PutValue(box.object(), "ZQActivityRef", Text(activityId)).hr, S_OK);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  Result kept = Call(objects_.pdispVal, "Item", {Text(boxId)});
  ASSERT_EQ(kept.hr, S_OK) << kept.error;
  EXPECT_EQ(ValueOf(kept.object(), "ZQActivityRef"), activityId);
  EXPECT_EQ(TextOf(Call(Named("Pack goods", "ZQActivity").object(), "ObjectId")), activityId);
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
}

// An add given the id of an object the model has is refused naming the id
// and its holder: one id is one object's.
TEST_F(ScriptCallsTest, AnAddWithAnIdInUseIsRefusedNamingIt) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result check = Named("Check order", "ZQActivity");
  ASSERT_EQ(check.hr, S_OK) << check.error;
  const std::string id = IdOf(check.object());
  Result added = Call(objects_.pdispVal, "Add", {Text("ZQActivity"), Text(id)});
  EXPECT_TRUE(added.Refused());
  EXPECT_EQ(added.hr, ULMEC_TEVRO_CLASS1) << added.error;
  EXPECT_NE(added.error.find("Id " + id + " is in use by Check order(ZQActivity)"),
            std::string::npos)
      << added.error;
  ASSERT_EQ(Commit(tx).hr, S_OK);
  EXPECT_EQ(TextOf(Call(Named("Check order", "ZQActivity").object(), "ObjectId")), id);
  Save();
  EXPECT_EQ(Changes(), "");
}

// A page keeps its borders: the removal is refused naming the border, and
// the page has all of them after the commit.
TEST_F(ScriptCallsTest, ABorderRemovalIsRefusedAndThePageKeepsItsBorders) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result page = Named("Pick goods", "ZQDiagram");
  ASSERT_EQ(page.hr, S_OK) << page.error;
  const auto borders = [&] {
    return Each(Call(objects_.pdispVal, "Collect", {page.value, Text("ZQBorder")}).object());
  };
  const std::vector<Variant> before = borders();
  ASSERT_FALSE(before.empty());
  const std::string borderId = IdOf(before.front().pdispVal);
  Result removed = Call(objects_.pdispVal, "Remove", {before.front()});
  EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << removed.error;
  EXPECT_NE(removed.error.find("(ZQBorder) with id " + borderId), std::string::npos)
      << removed.error;
  ASSERT_EQ(Commit(tx).hr, S_OK);
  std::vector<std::string> ids;
  for (const Variant& b : borders()) ids.push_back(IdOf(b.pdispVal));
  EXPECT_EQ(ids.size(), before.size());
  EXPECT_NE(std::find(ids.begin(), ids.end(), borderId), ids.end()) << "the border is kept";
  Save();
  EXPECT_EQ(Changes(), "");
}

// Values a property can not keep are refused at the put, naming the
// property and the value, never coerced to another: an empty name, a word
// or a NaN for a number, an infinity, a whole number out of its range or
// with an exponent, a text put on a value of a number definition. A text
// that starts with a number is read as that number.
TEST_F(ScriptCallsTest, ValuesAPropertyCanNotKeepAreRefusedNamingPropertyAndValue) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result receive = Named("Receive order", "ZQActivity");
  ASSERT_EQ(receive.hr, S_OK) << receive.error;
  const std::vector<Variant> udps =
      Each(Call(objects_.pdispVal, "Collect", {receive.value, Text("ZQUDPValue")}).object());
  const std::vector<Variant> costs =
      Each(Call(objects_.pdispVal, "Collect", {receive.value, Text("ZQActivityCost")}).object());
  ASSERT_GE(udps.size(), 8u);
  ASSERT_FALSE(costs.empty());
  IDispatch* cost = costs.front().pdispVal;
  IDispatch* integer = udps[2].pdispVal;
  IDispatch* real = udps[6].pdispVal;
  IDispatch* list = udps[7].pdispVal;
  // Any value as its text, whatever its type.
  const auto shown = [&](IDispatch* object, const char* property) {
    Result value = Call(Property(object, property).object(), "Value");
    Variant text;
    if (FAILED(VariantChangeType(&text, &value.value, 0, VT_BSTR))) return std::string("?");
    return pm::com::BstrToText(text.bstrVal);
  };
  ASSERT_NE(shown(integer, "ZQIntUDPValue"), "?");
  ASSERT_NE(shown(real, "ZQFloatUDPValue"), "?");
  struct Case {
    IDispatch* object;
    const char* property;
    Variant value;
    const char* shown;
  };
  const Case cases[] = {
      {receive.object(), "Name", Text(""), "''"},
      {cost, "ZQCost", Text("lots"), "lots"},
      {cost, "ZQCost", Text("nan"), "nan"},
      {real, "ZQFloatUDPValue", Text("nan"), "nan"},
      {real, "ZQFloatUDPValue", Text("inf"), "inf"},
      {real, "ZQFloatUDPValue", Variant(std::numeric_limits<double>::infinity()), ""},
      {integer, "ZQIntUDPValue", Text("not a number"), "not a number"},
      {integer, "ZQIntUDPValue", Variant(1e30), ""},
      {integer, "ZQIntUDPValue", Text("1e30"), "1e30"},
      {integer, "ZQIntUDPValue", Text("99999999999"), "99999999999"},
      {cost, "ZQCost", Text("1e999"), "1e999"},
      {list, "ZQSequenceUDPValue", Variant(LONG{70000}), "70000"},
      {integer, "ZQStringUDPValue", Text("text on an int"), "text on an int"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " = " + c.shown);
    const std::string kept = shown(c.object, c.property);
    Result put = PutValue(c.object, c.property, c.value);
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    EXPECT_NE(put.error.find(std::string(c.property) + " property of "), std::string::npos)
        << put.error;
    EXPECT_NE(put.error.find(std::string("can not take the value ") + c.shown), std::string::npos)
        << put.error;
    EXPECT_EQ(shown(c.object, c.property), kept) << "nothing was put";
  }
  // What the properties keep is still taken.
  EXPECT_EQ(PutValue(cost, "ZQCost", Text(" 12.5 ")).hr, S_OK);
  EXPECT_EQ(PutValue(integer, "ZQIntUDPValue", Text(" 42 ")).hr, S_OK);
  EXPECT_EQ(PutValue(list, "ZQSequenceUDPValue", Variant(LONG{1})).hr, S_OK);
  EXPECT_EQ(shown(integer, "ZQIntUDPValue"), "42");
  EXPECT_FALSE(Rollback(tx).Refused());
  Save();
  EXPECT_EQ(Changes(), "");
}

// A text put to a number is taken only when it is a number whole: blanks
// around it, a sign, and for a fraction a decimal point and an exponent.
// "42 pieces", "7x" and the like are refused naming the property and the
// value, in a value, a member of a rectangle and a list, and leave the
// file as it was; the numbers are kept as given.
TEST_F(ScriptCallsTest, ATextPutToANumberIsTakenOnlyWhenItIsANumberWhole) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Result receive = Named("Receive order", "ZQActivity");
  ASSERT_EQ(receive.hr, S_OK) << receive.error;
  const std::vector<Variant> udps =
      Each(Call(objects_.pdispVal, "Collect", {receive.value, Text("ZQUDPValue")}).object());
  const std::vector<Variant> costs =
      Each(Call(objects_.pdispVal, "Collect", {receive.value, Text("ZQActivityCost")}).object());
  ASSERT_GE(udps.size(), 3u);
  ASSERT_FALSE(costs.empty());
  IDispatch* cost = costs.front().pdispVal;
  IDispatch* integer = udps[2].pdispVal;
  Variant root = Call(objects_.pdispVal, "Root").value;
  IDispatch* model = root.pdispVal;
  Variant box = OfClass("ZQBox").front();
  Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  // Any value as its text, whatever its type.
  const auto shown = [&](IDispatch* object, const char* property) {
    Result value = Call(Property(object, property).object(), "Value");
    Variant text;
    if (FAILED(VariantChangeType(&text, &value.value, 0, VT_BSTR))) return std::string("?");
    return pm::com::BstrToText(text.bstrVal);
  };
  struct Case {
    IDispatch* object;
    const char* property;
    const char* member;  // a rectangle's member, or null
    const char* given;
    const char* why;
  };
  const char* const notANumber = "the text is not a number";
  const Case refused[] = {
      {cost, "ZQCost", nullptr, "42 pieces", notANumber},
      {cost, "ZQCost", nullptr, "7x", notANumber},
      {cost, "ZQCost", nullptr, "1,5", notANumber},
      {cost, "ZQCost", nullptr, "-", notANumber},
      {cost, "ZQCost", nullptr, "  ", notANumber},
      {cost, "ZQCost", nullptr, "2e", notANumber},
      {integer, "ZQIntUDPValue", nullptr, "42 pieces", notANumber},
      {integer, "ZQIntUDPValue", nullptr, "0x10", notANumber},
      {integer, "ZQIntUDPValue", nullptr, "4.5", "the value is not a whole number"},
      {model, "ZQCostDecimalPlaces", nullptr, "2 places", notANumber},
      {box.pdispVal, "ZQBoxCoordinates", "right", "12abc", notANumber},
      {box.pdispVal, "ZQBoxCoordinates", nullptr, "1, 2, 3, 4x", notANumber},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.property) + " = '" + c.given + "'");
    const std::string kept = shown(c.object, c.property);
    Result p = Property(c.object, c.property);
    Result put = c.member ? Put(p.object(), "Value", {Text(c.member), missing, Text(c.given)})
                          : Put(p.object(), "Value", {Text(c.given)});
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    EXPECT_NE(put.error.find(std::string(c.property) + " property of "), std::string::npos)
        << put.error;
    EXPECT_NE(put.error.find(std::string("can not take the value ") + c.given + ": " + c.why),
              std::string::npos)
        << put.error;
    EXPECT_EQ(shown(c.object, c.property), kept) << "nothing was put";
  }
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");

  // Blanks around a number, a sign, a fraction and an exponent are a number.
  Open(path_);
  tx = Begin();
  struct Taken {
    std::string className, property, given, kept;
  };
  const Taken taken[] = {{"ZQActivityCost", "ZQCost", " 2.5e1 ", "25"},
                         {"ZQUDPValue", "ZQIntUDPValue", "+7 ", "7"},
                         {"ZQModel", "ZQCostDecimalPlaces", " 3", "3"}};
  std::vector<std::string> ids;
  for (const Taken& t : taken) {
    Variant activity = Named("Receive order", "ZQActivity").value;
    Variant object =
        t.className == "ZQModel"
            ? Call(objects_.pdispVal, "Root").value
            : Each(Call(objects_.pdispVal, "Collect", {activity, Text(t.className)}).object())
                  .at(t.className == "ZQUDPValue" ? 2 : 0);
    ids.push_back(IdOf(object.pdispVal));
    Result put = PutValue(object.pdispVal, t.property, Text(t.given));
    EXPECT_EQ(put.hr, S_OK) << t.property << " = '" << t.given << "': " << put.error;
  }
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  // The file read back keeps each number as given, and nothing else changed
  // (but the mark of a model changed through the classes).
  const std::string changes = Changes();
  EXPECT_EQ(std::count(changes.begin(), changes.end(), '\n'), 4) << changes;
  for (const char* line : {").cost: 120 -> 25\n", ").value: 4 -> 7\n", "model.costdps: 2 -> 3\n",
                           "model.mflags: 0 -> 1024"})
    EXPECT_NE((changes + "\n").find(line), std::string::npos) << line << changes;
  Open(path_);
  for (std::size_t i = 0; i < std::size(taken); ++i) {
    const Taken& t = taken[i];
    Variant object = t.className == "ZQModel"
                         ? Call(objects_.pdispVal, "Root").value
                         : Call(objects_.pdispVal, "Item", {Text(ids[i])}).value;
    EXPECT_EQ(shown(object.pdispVal, t.property.c_str()), t.kept) << t.property;
  }
  Discard();
}

// A Begin inside an open transaction nests in it: the same id, nothing
// pending dropped. The inner commit writes nothing, so a rollback after it
// takes back both levels; a rollback at the inner level ends the outer as
// well; and the outermost commit writes (and checks) what both changed.
TEST_F(ScriptCallsTest, AnInnerCommitWritesNothingAndTheOutermostCommitWritesBothLevels) {
  const auto bytes = [](const Variant& id) {
    std::string out;
    if (id.vt != (VT_ARRAY | VT_UI1) || !id.parray) return out;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(id.parray, 1, &lo);
    SafeArrayGetUBound(id.parray, 1, &hi);
    for (LONG i = lo; i <= hi; ++i) {
      BYTE b = 0;
      SafeArrayGetElement(id.parray, &i, &b);
      out += static_cast<char>(b);
    }
    return out;
  };
  for (const char* sample : {"sample-model.xv1", "rich-sample-model.xv1"}) {
    SCOPED_TRACE(sample);
    OpenCopy(sample);
    const std::string renamedId = IdOf(OfClass("ZQActivity").back().pdispVal);
    const auto renamed = [&] { return Call(objects_.pdispVal, "Item", {Text(renamedId)}).value; };
    Variant outer = Begin();
    ASSERT_EQ(PutValue(renamed().pdispVal, "Name", Text("Renamed in the outer")).hr, S_OK);
    Result inner = Call(session_.pdispVal, "BeginTransaction");
    ASSERT_EQ(inner.hr, S_OK) << inner.error;
    EXPECT_EQ(bytes(inner.value), bytes(outer));
    EXPECT_EQ(bytes(outer).size(), 20u);
    Result added = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
    ASSERT_EQ(added.hr, S_OK) << added.error;
    ASSERT_EQ(PutValue(added.object(), "Name", Text("Added in the inner")).hr, S_OK);
    Result innerCommit = Commit(inner.value);
    ASSERT_EQ(innerCommit.hr, S_OK) << innerCommit.error;
    EXPECT_EQ(innerCommit.value.boolVal, VARIANT_TRUE);
    // Still open: the outer one may go on changing the model.
    EXPECT_EQ(Call(objects_.pdispVal, "Add", {Text("ZQActivity")}).hr, S_OK);
    Result back = Rollback(outer);
    ASSERT_EQ(back.hr, S_OK) << back.error;
    EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
    EXPECT_TRUE(Named("Added in the inner", "ZQActivity").Refused());
    EXPECT_NE(Name(renamed().pdispVal), "Renamed in the outer");
    EXPECT_EQ(Commit(outer).hr, ULMEC_E_SS_TRANSACTION) << "nothing is left to commit";

    // A rollback at the inner level takes back the outer's changes too.
    outer = Begin();
    ASSERT_EQ(PutValue(renamed().pdispVal, "Name", Text("Renamed in the outer")).hr, S_OK);
    inner = Call(session_.pdispVal, "BeginTransaction");
    ASSERT_EQ(Call(objects_.pdispVal, "Add", {Text("ZQActivity")}).hr, S_OK);
    Result innerBack = Rollback(inner.value);
    ASSERT_EQ(innerBack.hr, S_OK) << innerBack.error;
    EXPECT_EQ(innerBack.value.boolVal, VARIANT_TRUE);
    Result outerCommit = Commit(outer);
    EXPECT_EQ(outerCommit.hr, ULMEC_E_SS_TRANSACTION) << outerCommit.error;
    EXPECT_NE(outerCommit.error.find("There is no transaction activated"), std::string::npos)
        << outerCommit.error;
    Save();
    EXPECT_EQ(Changes(), "");

    // Only the outermost commit writes: it checks what both levels did (an
    // incomplete add of the inner one stops it), and once that is mended
    // it keeps both.
    Open(path_);
    outer = Begin();
    ASSERT_EQ(PutValue(renamed().pdispVal, "Name", Text("Renamed in the outer")).hr, S_OK);
    inner = Call(session_.pdispVal, "BeginTransaction");
    added = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
    ASSERT_EQ(PutValue(added.object(), "Name", Text("Added in the inner")).hr, S_OK);
    Result junction = Call(objects_.pdispVal, "Add", {Text("ZQJunction")});
    ASSERT_EQ(junction.hr, S_OK) << junction.error;
    ASSERT_EQ(Commit(inner.value).hr, S_OK);
    Result refusedCommit = Commit(outer);
    EXPECT_EQ(refusedCommit.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << refusedCommit.error;
    ASSERT_EQ(Call(objects_.pdispVal, "Remove", {junction.value}).hr, S_OK);
    Result committed = Commit(outer);
    ASSERT_EQ(committed.hr, S_OK) << committed.error;
    EXPECT_EQ(committed.value.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Commit(inner.value).hr, ULMEC_E_SS_TRANSACTION) << "both levels ended";
    Save();
    EXPECT_EQ(ProgramOpens(path_), "");
    Open(path_);
    EXPECT_EQ(Named("Added in the inner", "ZQActivity").hr, S_OK);
    EXPECT_EQ(Name(renamed().pdispVal), "Renamed in the outer");
    Discard();
  }
}

// A box of an organization chart goes when no box is below it, and a row
// when no box is in it: the records leave the chart's block, the boxes and
// rows after them move up, and the file opens with every page drawn. A
// box with a box below it, or a row with a box in it, is refused naming
// that box (the editor asks before it removes a box with what is below).
TEST_F(ScriptCallsTest, AnOrgChartBoxOrRowGoesWhenNoBoxNeedsIt) {
  OpenCopy("rich-sample-model.xv1");
  const auto asText = [&](IDispatch* object, const char* property) {
    return TextOf(Call(Property(object, property).object(), "FormatAsString"));
  };
  std::vector<Variant> boxes = OfClass("ZQOrgChartBox");
  std::vector<Variant> rows = OfClass("ZQOrgChartRow");
  ASSERT_EQ(boxes.size(), 2u);
  ASSERT_EQ(rows.size(), 2u);
  std::string topId, belowId, firstRowId, secondRowId;
  for (Variant& b : boxes)
    (asText(b.pdispVal, "ZQOrgBoxParentId") == "-1" ? topId : belowId) = IdOf(b.pdispVal);
  for (Variant& r : rows)
    (asText(r.pdispVal, "ZQOrgRowId") == "0" ? firstRowId : secondRowId) = IdOf(r.pdispVal);
  ASSERT_FALSE(topId.empty() || belowId.empty() || firstRowId.empty() || secondRowId.empty());
  Variant tx = Begin();
  const std::pair<std::string, std::string> needed[] = {
      {topId, belowId}, {firstRowId, topId}, {secondRowId, belowId}};
  for (const auto& [id, user] : needed) {
    SCOPED_TRACE(id);
    Result removed = Call(objects_.pdispVal, "Remove", {Text(id)});
    EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << removed.error;
    EXPECT_NE(removed.error.find("with id " + id + " can not be removed while "), std::string::npos)
        << removed.error;
    EXPECT_NE(removed.error.find("(ZQOrgChartBox) with id " + user + " uses it"), std::string::npos)
        << removed.error;
  }
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");

  // The box below, then its row, now empty: both go.
  Open(path_);
  tx = Begin();
  ASSERT_EQ(Call(objects_.pdispVal, "Remove", {Text(belowId)}).hr, S_OK);
  Result row = Call(objects_.pdispVal, "Remove", {Text(secondRowId)});
  ASSERT_EQ(row.hr, S_OK) << row.error;
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  for (const std::string& id : {belowId, secondRowId})
    EXPECT_TRUE(Call(objects_.pdispVal, "Item", {Text(id)}).Refused()) << id;
  for (const std::string& id : {topId, firstRowId})
    EXPECT_FALSE(Call(objects_.pdispVal, "Item", {Text(id)}).Refused()) << id;
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  // Field by field, the file lost the two records and nothing else (but
  // the mark of a model changed through the classes).
  std::string changes = Changes();
  const std::string belowGuid = belowId.substr(0, 38), rowGuid = secondRowId.substr(0, 38);
  int lines = 0;
  for (std::size_t at = changes.find('\n'); at != std::string::npos;
       at = changes.find('\n', at + 1)) {
    const std::size_t end = changes.find('\n', at + 1);
    const std::string line = changes.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    ++lines;
    if (line == "  model.mflags: 0 -> 1024") continue;
    EXPECT_TRUE(line.find(".tree.box{" + belowGuid) != std::string::npos ||
                line.find(".tree.row{" + rowGuid) != std::string::npos)
        << line;
    EXPECT_NE(line.find("-> (absent)"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 7) << changes;

  // The top box before its row, in one transaction: the chart is empty.
  Open(path_);
  tx = Begin();
  ASSERT_EQ(Call(objects_.pdispVal, "Remove", {Text(topId)}).hr, S_OK);
  ASSERT_EQ(Call(objects_.pdispVal, "Remove", {Text(firstRowId)}).hr, S_OK);
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  std::string file = path_;
  sModel* m = pm::procdata::LoadModelFile(file.data(), 0);
  ASSERT_NE(m, nullptr);
  int charts = 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!d.inuse || d.meth != kMethOrgChart || !d.page || !d.page->ntree) continue;
    ++charts;
    EXPECT_EQ(d.page->ntree->nboxes, 0);
    EXPECT_EQ(d.page->ntree->nrows, 0);
  }
  EXPECT_EQ(charts, 1);
  free_model(m);
  Open(path_);
  EXPECT_TRUE(OfClass("ZQOrgChartBox").empty());
  EXPECT_TRUE(OfClass("ZQOrgChartRow").empty());
  Discard();
}

// The calls the issue lists, once more on each sample as a script writer
// makes them: the model, its palette and a colour stay; the top activity's
// box goes only if the commit needs no question; a bare cost under an
// activity is refused by the commit naming both and leaves the transaction
// open; every null form, a number and a wrong class put to a box's activity
// are refused; a second session cannot begin; a text with a zero character
// is refused. The saved file is the file before, field by field.
TEST_F(ScriptCallsTest, TheIssuesCallsAreRefusedWholeOnEitherSample) {
  for (const char* sample : {"sample-model.xv1", "rich-sample-model.xv1"}) {
    SCOPED_TRACE(sample);
    OpenCopy(sample);
    const std::size_t pages = OfClass("ZQDiagram").size();
    Variant tx = Begin();
    Variant root = Call(objects_.pdispVal, "Root").value;
    std::vector<Variant> kept{root, OfClass("ZQPalette").front(), OfClass("ZQColor").front()};
    for (Variant& object : kept) {
      const std::string id = IdOf(object.pdispVal);
      Result removed = Call(objects_.pdispVal, "Remove", {object});
      EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << id << removed.error;
      EXPECT_NE(removed.error.find("with id " + id), std::string::npos) << removed.error;
      EXPECT_FALSE(Call(objects_.pdispVal, "Item", {Text(id)}).Refused()) << id;
    }
    // The top activity's box: refused, at the call or at the commit.
    Variant box = Under(Context().pdispVal, "ZQBox");
    ASSERT_EQ(box.vt, VT_DISPATCH);
    if (!Call(objects_.pdispVal, "Remove", {box}).Refused()) {
      Result committed = Commit(tx);
      EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
      EXPECT_NE(committed.error.find("Nothing was changed"), std::string::npos) << committed.error;
      ASSERT_FALSE(Rollback(tx).Refused());
      tx = Begin();
    }
    EXPECT_EQ(OfClass("ZQDiagram").size(), pages);
    // A bare cost under an activity, with a rename beside it.
    Variant activity = OfClass("ZQActivity").back();
    const std::string activityId = IdOf(activity.pdispVal);
    const std::string name = Name(activity.pdispVal);
    ASSERT_EQ(PutValue(activity.pdispVal, "Name", Text("Renamed")).hr, S_OK);
    Variant children =
        Call(objects_.pdispVal, "Collect", {activity, Variant(), Variant(LONG{1})}).value;
    Result cost = Call(children.pdispVal, "Add", {Text("ZQActivityCost")});
    ASSERT_EQ(cost.hr, S_OK) << cost.error;
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR);
    EXPECT_NE(committed.error.find(IdOf(cost.object())), std::string::npos) << committed.error;
    EXPECT_NE(committed.error.find("(ZQActivity) with id " + activityId), std::string::npos)
        << committed.error;
    Result back = Rollback(tx);
    ASSERT_EQ(back.hr, S_OK) << back.error;
    EXPECT_EQ(back.value.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Name(Call(objects_.pdispVal, "Item", {Text(activityId)}).value.pdispVal), name);
    // Null forms, a number and a wrong class put to a box's activity.
    tx = Begin();
    box = OfClass("ZQBox").back();
    const std::string shows = ValueOf(box.pdispVal, "ZQActivityRef");
    for (const Variant& value :
         {Text(""), Text("0"), Variant(LONG{0}), Variant(LONG{7}), Text(kNullIdText),
          Text(kUnknownIdText), Text(IdOf(root.pdispVal)), Text("42 pieces")}) {
      Result put = PutValue(box.pdispVal, "ZQActivityRef", value);
      EXPECT_TRUE(put.Refused());
      EXPECT_FALSE(put.error.empty());
    }
    EXPECT_EQ(ValueOf(box.pdispVal, "ZQActivityRef"), shows);
    // A text with a zero character.
    Result cut = PutValue(activity.pdispVal, "Name", Text(std::string("Cut") + '\0' + "here"));
    EXPECT_EQ(cut.hr, ULMEC_TEVRO_NOCONVERSION) << cut.error;
    // A second session's Begin while this one's transaction is open.
    Variant second = Call(sessions_.pdispVal, "Add").value;
    ASSERT_EQ(Call(second.pdispVal, "Open", {unit_}).hr, S_OK);
    EXPECT_EQ(Call(second.pdispVal, "BeginTransaction").hr, ULMEC_E_SS_TRANSACTION);
    Call(second.pdispVal, "Close");
    Call(sessions_.pdispVal, "Remove", {second});
    ASSERT_EQ(Commit(tx).hr, S_OK);
    Save();
    EXPECT_EQ(Changes(), "");
  }
}

// The index of an organization chart's box or row is the place of its
// record: the index of another's record, one past the next free place or
// a new place for a box that has its record are refused naming the value
// (each would write over a record, make empty ones, or leave one behind);
// a new box at the next place, put in its row, is kept and drawn.
TEST_F(ScriptCallsTest, AnOrgChartBoxOrRowTakesOnlyTheNextFreePlace) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Variant chart = OfClass("ZQNodeTree").front();
  Variant kids = Call(objects_.pdispVal, "Collect", {chart, Variant(), Variant(LONG{1})}).value;
  const auto asText = [&](IDispatch* object, const char* property) {
    return TextOf(Call(Property(object, property).object(), "FormatAsString"));
  };
  Variant top, secondRow;
  for (Variant& b : OfClass("ZQOrgChartBox"))
    if (asText(b.pdispVal, "ZQOrgBoxParentId") == "-1") top = b;
  for (Variant& r : OfClass("ZQOrgChartRow"))
    if (asText(r.pdispVal, "ZQOrgRowId") == "1") secondRow = r;
  ASSERT_EQ(top.vt, VT_DISPATCH);
  ASSERT_EQ(secondRow.vt, VT_DISPATCH);
  Result box = Call(kids.pdispVal, "Add", {Text("ZQOrgChartBox")});
  ASSERT_EQ(box.hr, S_OK) << box.error;
  Result row = Call(kids.pdispVal, "Add", {Text("ZQOrgChartRow")});
  ASSERT_EQ(row.hr, S_OK) << row.error;
  struct Case {
    IDispatch* object;
    const char* property;
    LONG index;
    std::string why;
  };
  const Case cases[] = {
      {box.object(), "ZQOrgBoxId", 0, "the index is that of box " + IdOf(top.pdispVal)},
      {box.object(), "ZQOrgBoxId", 5, "the chart's next box takes index 2"},
      {row.object(), "ZQOrgRowId", 1, "the index is that of row " + IdOf(secondRow.pdispVal)},
      {row.object(), "ZQOrgRowId", 3, "the chart's next row takes index 2"},
      {top.pdispVal, "ZQOrgBoxId", 1, "the box keeps its place, 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.index));
    Result put = PutValue(c.object, c.property, Variant(c.index));
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    EXPECT_NE(put.error.find("can not take the value " + std::to_string(c.index) + ": " + c.why),
              std::string::npos)
        << put.error;
  }
  ASSERT_FALSE(Rollback(tx).Refused());
  Save();
  EXPECT_EQ(Changes(), "");

  // A third box below the top one, at the next place and in the second row.
  Open(path_);
  tx = Begin();
  chart = OfClass("ZQNodeTree").front();
  kids = Call(objects_.pdispVal, "Collect", {chart, Variant(), Variant(LONG{1})}).value;
  for (Variant& r : OfClass("ZQOrgChartRow"))
    if (asText(r.pdispVal, "ZQOrgRowId") == "1") secondRow = r;
  box = Call(kids.pdispVal, "Add", {Text("ZQOrgChartBox")});
  ASSERT_EQ(box.hr, S_OK) << box.error;
  const std::string boxId = IdOf(box.object());
  for (const auto& [property, value] : std::vector<std::pair<const char*, LONG>>{
           {"ZQOrgBoxId", 2}, {"ZQOrgBoxParentId", 0}, {"ZQOrgBoxHasParent", 1}}) {
    Result put = PutValue(box.object(), property, Variant(value));
    ASSERT_EQ(put.hr, S_OK) << property << ": " << put.error;
  }
  ASSERT_EQ(PutValue(box.object(), "ZQBoxCoordinates", Text("420, 260, 620, 320")).hr, S_OK);
  ASSERT_EQ(PutValue(secondRow.pdispVal, "ZQRowBoxCount", Variant(LONG{2})).hr, S_OK);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  const std::string changes = Changes();
  EXPECT_NE(changes.find(".tree.box{" + boxId.substr(0, 38) + " + 00000000}.parent: (absent) -> 0"),
            std::string::npos)
      << changes;
  EXPECT_NE(changes.find(": 1 1 of 4 -> 1 2 of 4"), std::string::npos) << changes;
}

// A save to a folder that is not there, or onto a folder, answers with the
// reason as the call's error and shows no box (the fixture fails on one);
// the unit is still open and saves to its own file after.
TEST_F(ScriptCallsTest, ASaveToAPlaceThatCanNotBeWrittenIsRefusedWithItsReason) {
  OpenCopy("sample-model.xv1");
  Call(session_.pdispVal, "Close");
  Call(sessions_.pdispVal, "Remove", {session_});
  session_ = objects_ = Variant();
  const struct {
    std::string path, why;
  } cases[] = {{(dir_ / "no-such-folder" / "copy.xv1").string(), "the folder does not exist"},
               {dir_.string(), "the path names a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Result saved = Call(unit_.pdispVal, "Save", {Text("tevro://" + c.path)});
    EXPECT_TRUE(saved.Refused());
    EXPECT_EQ(saved.hr, ULMEC_TEVRO_FILE_SAVE) << saved.error;
    EXPECT_NE(saved.error.find(c.path + ": " + c.why), std::string::npos) << saved.error;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));
  Result saved = Call(unit_.pdispVal, "Save");
  EXPECT_EQ(saved.hr, S_OK) << saved.error;
  Call(units_.pdispVal, "Remove", {unit_, Variant(false)});
  unit_ = Variant();
  EXPECT_EQ(Changes(), "");
}

// A session is not closed over its open transaction: Close refuses, saying
// so, and the session keeps its pending change; once it is rolled back the
// session closes, the unit's next session reads the model as committed, and
// its own commit writes nothing the first one did.
TEST_F(ScriptCallsTest, ClosingASessionWithAnOpenTransactionIsRefusedAndLosesNothing) {
  for (const char* sample : {"sample-model.xv1", "rich-sample-model.xv1"}) {
    SCOPED_TRACE(sample);
    OpenCopy(sample);
    Variant pending = Begin();
    Variant activity = OfClass("ZQActivity").at(1);
    const std::string id = IdOf(activity.pdispVal);
    const std::string name = Name(activity.pdispVal);
    ASSERT_EQ(PutValue(activity.pdispVal, "Name", Text("Pending at Close")).hr, S_OK);
    Result closed = Call(session_.pdispVal, "Close");
    EXPECT_EQ(closed.hr, ULMEC_TEVRO_UNCOMM_TRANSACTION) << closed.error;
    EXPECT_NE(closed.error.find("The session has an uncommited transaction."), std::string::npos)
        << closed.error;
    EXPECT_EQ(Call(session_.pdispVal, "IsOpen").value.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Name(Call(objects_.pdispVal, "Item", {Text(id)}).object()), "Pending at Close");
    ASSERT_FALSE(Rollback(pending).Refused());
    closed = Call(session_.pdispVal, "Close");
    EXPECT_EQ(closed.hr, S_OK) << closed.error;
    Call(sessions_.pdispVal, "Remove", {session_});
    session_ = Call(sessions_.pdispVal, "Add").value;
    ASSERT_EQ(Call(session_.pdispVal, "Open", {unit_}).hr, S_OK);
    objects_ = Call(session_.pdispVal, "ModelObjects").value;
    EXPECT_EQ(Name(Call(objects_.pdispVal, "Item", {Text(id)}).object()), name);
    Variant tx = Begin();
    ASSERT_EQ(Commit(tx).hr, S_OK);
    Save();
    EXPECT_EQ(Changes(), "");
  }
}

// An activity with a page of its own, or its box, goes only with that page
// asked for by name: the removal is refused naming the activity and the
// page, and once the page is removed the activity goes, the model check
// passes and the program draws every page.
TEST_F(ScriptCallsTest, ADecomposedActivityGoesOnlyWithItsPageRemovedByName) {
  const struct {
    const char* sample;
    const char* activity;
    std::vector<std::string> drawnOnItsPage;  // go with the page
  } cases[] = {{"sample-model.xv1", "Bill customer", {"Write invoice", "Post invoice"}},
               {"rich-sample-model.xv1", "Pick goods", {"Find stock", "Reserve stock"}}};
  for (const auto& [sample, activityName, drawnOnItsPage] : cases) {
    SCOPED_TRACE(sample);
    OpenCopy(sample);
    const std::size_t pages = OfClass("ZQDiagram").size();
    Variant tx = Begin();
    Result activity = Named(activityName, "ZQActivity");
    ASSERT_EQ(activity.hr, S_OK) << activity.error;
    const std::string activityId = IdOf(activity.object());
    Variant page;
    for (Variant& d : OfClass("ZQDiagram"))
      if (ValueOf(d.pdispVal, "ZQRepresentedActivityRef") == activityId) page = d;
    ASSERT_EQ(page.vt, VT_DISPATCH) << activityName << " has a page";
    const std::string pageId = IdOf(page.pdispVal);
    Variant box;
    for (Variant& b : OfClass("ZQBox"))
      if (ValueOf(b.pdispVal, "ZQActivityRef") == activityId) box = b;
    ASSERT_EQ(box.vt, VT_DISPATCH);
    for (Variant* asked : {&activity.value, &box}) {
      Result removed = Call(objects_.pdispVal, "Remove", {*asked});
      EXPECT_EQ(removed.hr, ULMEC_TEVRO_REMOVE_TYPE) << removed.error;
      EXPECT_NE(removed.error.find("with id " + IdOf(asked->pdispVal) + " can not be removed"),
                std::string::npos)
          << removed.error;
      EXPECT_NE(
          removed.error.find("would delete diagram " + Name(page.pdispVal) + " with id " + pageId),
          std::string::npos)
          << removed.error;
    }
    EXPECT_EQ(OfClass("ZQDiagram").size(), pages);
    Result kept = Commit(tx);
    ASSERT_EQ(kept.hr, S_OK) << kept.error;
    Save();
    EXPECT_EQ(Changes(), "");
    // The page removed by name first: then the activity goes.
    Open(path_);
    tx = Begin();
    activity = Named(activityName, "ZQActivity");
    Result pageGone = Call(objects_.pdispVal, "Remove", {Text(pageId)});
    ASSERT_EQ(pageGone.hr, S_OK) << pageGone.error;
    Result removed = Call(objects_.pdispVal, "Remove", {Text(activityId)});
    ASSERT_FALSE(removed.Refused()) << removed.error;
    Result committed = Commit(tx);
    ASSERT_EQ(committed.hr, S_OK) << committed.error;
    EXPECT_EQ(OfClass("ZQDiagram").size(), pages - 1);
    for (const std::string& child : drawnOnItsPage)
      EXPECT_TRUE(Named(child, "ZQActivity").Refused()) << child << " is left on no page";
    Save();
    EXPECT_EQ(ProgramOpens(path_), "");
  }
}

// Every byte property of the type library keeps 0 to 255: a number beyond,
// as an integer, a text or a fraction, is refused naming the property, the
// object and the value, and the object keeps its value; its own value put
// back as an integer or a text is taken.
TEST_F(ScriptCallsTest, EveryBytePropertyRefusesNumbersBeyondAByteAndTakesItsOwn) {
  const Types types = ReadTypes();
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  int tried = 0;
  for (const auto& [className, type] : types)
    for (const auto& [property, dataType] : type.properties) {
      if (dataType != "DT_Byte") continue;
      std::vector<Variant> objects = OfClass(className);
      if (objects.empty()) continue;
      IDispatch* object = objects.front().pdispVal;
      Result p = Property(object, property);
      if (p.Refused()) continue;
      SCOPED_TRACE(className + "." + property);
      Result kept = Call(p.object(), "Value");
      if (kept.value.vt != VT_UI1) continue;  // no value of its own
      const int own = kept.value.bVal;
      ++tried;
      const std::pair<Variant, std::string> beyond[] = {{Variant(LONG{300}), "300"},
                                                        {Variant(LONG{256}), "256"},
                                                        {Variant(LONG{-1}), "-1"},
                                                        {Text("300"), "300"},
                                                        {Variant(300.0), "300"}};
      for (const auto& [value, shown] : beyond) {
        Result put = PutValue(object, property, value);
        EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << shown;
        EXPECT_NE(put.error.find(property + " property of "), std::string::npos) << put.error;
        EXPECT_NE(put.error.find(IdOf(object)), std::string::npos) << put.error;
        EXPECT_NE(put.error.find("can not take the value " + shown + ":"), std::string::npos)
            << put.error;
        Result now = Call(Property(object, property).object(), "Value");
        EXPECT_EQ(now.value.bVal, own) << shown;
      }
      EXPECT_EQ(PutValue(object, property, Variant(LONG{own})).hr, S_OK);
      EXPECT_EQ(PutValue(object, property, Text(std::to_string(own))).hr, S_OK);
    }
  EXPECT_GE(tried, 3) << "the rich sample has objects with byte properties";
  // An in-range number the property takes is kept.
  Variant root = Call(objects_.pdispVal, "Root").value;
  ASSERT_EQ(PutValue(root.pdispVal, "ZQCostDecimalPlaces", Variant(LONG{3})).hr, S_OK);
  EXPECT_EQ(Call(Property(root.pdispVal, "ZQCostDecimalPlaces").object(), "Value").value.bVal, 3);
  EXPECT_EQ(Rollback(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// The refusals a script writer meets with a wrong id or class name say
// what was wrong: the transaction id given and why it is not this one,
// the removed object an add was asked under, the name that is no class.
TEST_F(ScriptCallsTest, WrongIdsAndClassNamesAreRefusedSayingWhatIsWrong) {
  OpenCopy("rich-sample-model.xv1");
  for (const auto& [given, shown] : std::vector<std::pair<Variant, std::string>>{
           {Variant(LONG{0}), "'0'"}, {Text("junk"), "'junk'"}}) {
    Result committed = Commit(given);
    EXPECT_EQ(committed.hr, ULMEC_E_SS_TRANSACTION);
    EXPECT_NE(committed.error.find("CommitTransaction: " + shown +
                                   " is not the id of this session's transaction, and the "
                                   "session has no transaction open"),
              std::string::npos)
        << committed.error;
  }
  Variant tx = Begin();
  // Another unit's transaction id.
  other_ =
      Call(units_.pdispVal, "Add", {Text("tevro://" + (dir_ / "sample-model.xv1").string())}).value;
  otherSession_ = Call(sessions_.pdispVal, "Add").value;
  ASSERT_EQ(Call(otherSession_.pdispVal, "Open", {other_}).hr, S_OK);
  Variant foreign = Call(otherSession_.pdispVal, "BeginTransaction").value;
  Result committed = Commit(foreign);
  EXPECT_EQ(committed.hr, ULMEC_E_SS_TRANSACTION);
  EXPECT_NE(committed.error.find(" is not the id of this session's transaction, and the "
                                 "session's open transaction has id "),
            std::string::npos)
      << committed.error;
  Result back = Rollback(Text("junk"));
  EXPECT_NE(back.error.find("RollbackTransaction: 'junk' is not the id"), std::string::npos)
      << back.error;
  EXPECT_EQ(Call(otherSession_.pdispVal, "RollbackTransaction", {foreign}).hr, S_OK);
  Call(otherSession_.pdispVal, "Close");
  Call(sessions_.pdispVal, "Remove", {otherSession_});
  Call(units_.pdispVal, "Remove", {other_, Variant(false)});
  otherSession_ = other_ = Variant();
  // An add under an object removed in the transaction.
  Variant activity = OfClass("ZQActivity").back();
  const std::string removedId = IdOf(activity.pdispVal);
  ASSERT_FALSE(Call(objects_.pdispVal, "Remove", {activity}).Refused());
  Variant under = Call(objects_.pdispVal, "Collect", {activity, Variant(), Variant(LONG{1})}).value;
  Result added = Call(under.pdispVal, "Add", {Text("ZQActivityCost")});
  EXPECT_TRUE(added.Refused());
  EXPECT_NE(added.error.find("ZQActivityCost class can not be added under the object with id " +
                             removedId + ": the model has no such object"),
            std::string::npos)
      << added.error;
  // A name that is no class.
  Result noClass = Call(objects_.pdispVal, "Add", {Text("ZQNoClass")});
  EXPECT_EQ(noClass.hr, ULMEC_E_MOC_CLASSNAME);
  EXPECT_NE(noClass.error.find("ZQNoClass is not a valid class name"), std::string::npos)
      << noClass.error;
  ASSERT_EQ(Rollback(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// --- The table of value rules, at the put ----------------------------------------------

// Any value as its text, whatever its type; "?" when it has none.
std::string Shown(IDispatch* property, const Variant& member = Variant()) {
  Result value =
      member.vt == VT_EMPTY ? Call(property, "Value") : Call(property, "Value", {member});
  Variant text;
  if (FAILED(VariantChangeType(&text, &value.value, 0, VT_BSTR))) return "?";
  return pm::com::BstrToText(text.bstrVal);
}

// A member of a font, a date or a point, or an element of a list, put
// outside the table of value rules is refused at the put, naming the
// member, the property, the object and the value, before a commit could
// wrap or cut it; so is a colour moved onto another's place or beyond the
// palette. The file saved afterwards is the file before. Values at the
// ends of the same rules are kept exactly, and a date put as the text it
// reads back as is taken.
TEST_F(ScriptCallsTest, MembersOutsideTheTableAreRefusedAtThePutAndTheirEndsAreKept) {
  OpenCopy("rich-sample-model.xv1");
  Variant tx = Begin();
  Variant root = Call(objects_.pdispVal, "Root").value;
  IDispatch* model = root.pdispVal;
  Variant font = OfClass("ZQFont").front();
  Variant colour;
  for (Variant& c : OfClass("ZQColor"))
    if (Shown(Property(c.pdispVal, "ZQSequenceNumber").object()) == "3") colour = c;
  ASSERT_EQ(colour.vt, VT_DISPATCH) << "no colour at place 3";
  Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  const std::string faceName(102, 'F');
  struct Case {
    IDispatch* object;
    const char* property;
    Variant member;  // empty for the whole value
    Variant value;
    std::string given;  // as the refusal shows it
    std::string why;    // what the refusal says of it
  };
  const Case refused[] = {
      {font.pdispVal, "ZQLogfont", Text("lfItalic"), Variant(LONG{300}), "300",
       "the value is outside 0 to 255"},
      {font.pdispVal, "ZQLogfont", Text("lfFaceName"), Text(faceName), faceName,
       "the text has 102 characters, and at most 31 are kept"},
      {font.pdispVal, "ZQLogfont", Text("lfWeight"), Variant(LONG{99999}), "99999",
       "the value is outside 0 to 1000"},
      {font.pdispVal, "ZQLogfont", Text("lfHeight"), Variant(LONG{-100000}), "-100000",
       "the value is outside -2000 to 2000"},
      {model, "ZQCreatedDate", Text("year"), Variant(LONG{70000}), "70000",
       "the value is outside 1 to 9999"},
      {model, "ZQCreatedDate", Text("d"), Variant(LONG{0}), "0",
       "the date's other members are given, and a date is kept whole or not at all"},
      {model, "ZQCreatedDate", Text("d"), Variant(LONG{32}), "32", "the value is outside 1 to 31"},
      {model, "ZQCreatedDate", Text("m"), Variant(LONG{13}), "13", "the value is outside 1 to 12"},
      {model, "ZQCreatedDate", Variant(), Text("2/30/2024"), "2/30/2024", "the text is not a date"},
      {model, "ZQDimension", Text("x"), Variant(LONG{-5}), "-5", "the value is outside 100 to"},
      {model, "ZQDimension", Text("y"), Variant(LONG{0}), "0", "the value is outside 100 to"},
      {model, "ZQShapeIdList", Variant(LONG{0}), Variant(LONG{99}), "99",
       "the value is outside -1 to 44"},
      {model, "ZQBitmapRefList", Variant(LONG{0}), Variant(LONG{7}), "7",
       "the model has no bitmap 7"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(std::string(c.property) + " = " + c.given.substr(0, 12));
    Result p = Property(c.object, c.property);
    const std::string kept = Shown(p.object(), c.member);
    Result put = c.member.vt == VT_EMPTY ? Put(p.object(), "Value", {c.value})
                                         : Put(p.object(), "Value", {c.member, missing, c.value});
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    const std::string object = "(" + IdOf(c.object) + ") object";
    EXPECT_NE(put.error.find(std::string(c.property) + " property of "), std::string::npos)
        << put.error;
    EXPECT_NE(put.error.find(object), std::string::npos) << put.error;
    EXPECT_NE(put.error.find("can not take the value " + c.given + ": " + c.why), std::string::npos)
        << put.error;
    // The member as the table names it ("y" for "year").
    if (c.member.vt != VT_EMPTY) {
      EXPECT_NE(put.error.find(" of " + std::string(c.property) + " property"), std::string::npos)
          << put.error;
    }
    EXPECT_EQ(put.error.find("Member ") != std::string::npos, c.member.vt != VT_EMPTY) << put.error;
    EXPECT_EQ(Shown(p.object(), c.member), kept) << "nothing was put";
  }
  // Whole values: the place of another colour, a place beyond the palette
  // (which would grow it with black entries), decimal places beyond those
  // shown.
  const struct {
    IDispatch* object;
    const char* property;
    Variant value;
    std::string why;
  } wholes[] = {
      {colour.pdispVal, "ZQSequenceNumber", Variant(LONG{5}), "ZQColor("},
      {colour.pdispVal, "ZQSequenceNumber", Variant(LONG{99}), "the palette has 16 places"},
      {model, "ZQCostDecimalPlaces", Variant(LONG{200}), "each half of the value"},
  };
  for (const auto& w : wholes) {
    SCOPED_TRACE(w.property);
    Result put = PutValue(w.object, w.property, w.value);
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    EXPECT_NE(put.error.find(w.why), std::string::npos) << put.error;
  }
  ASSERT_EQ(Commit(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");

  // The ends of the same rules are kept exactly, and a date is taken as
  // the text it reads back as.
  Open(path_);
  tx = Begin();
  root = Call(objects_.pdispVal, "Root").value;
  font = OfClass("ZQFont").front();
  Result logfont = Property(font.pdispVal, "ZQLogfont");
  const std::string face31(31, 'F');
  for (const auto& [member, value] :
       std::vector<std::pair<const char*, Variant>>{{"lfItalic", Variant(LONG{255})},
                                                    {"lfWeight", Variant(LONG{1000})},
                                                    {"lfHeight", Variant(LONG{-2000})},
                                                    {"lfFaceName", Text(face31)}}) {
    Result put = Put(logfont.object(), "Value", {Text(member), missing, value});
    EXPECT_EQ(put.hr, S_OK) << member << ": " << put.error;
  }
  Result created = Property(root.pdispVal, "ZQCreatedDate");
  Result asText = Put(created.object(), "Value", {Text("1/16/2024")});
  EXPECT_EQ(asText.hr, S_OK) << asText.error;
  EXPECT_EQ(Shown(created.object(), Text("y")), "2024");
  EXPECT_EQ(PutValue(root.pdispVal, "ZQCostDecimalPlaces", Variant(LONG{0x99})).hr, S_OK);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  std::string error;
  const pm::testing::ModelFields after = pm::testing::ReadModelFields(path_, &error);
  ASSERT_FALSE(after.empty()) << error;
  EXPECT_EQ(after.at("model.created"), "2024-1-16");
  EXPECT_EQ(after.at("model.costdps"), "153");
  bool fontKept = false;
  for (const auto& [key, value] : after)
    if (key.rfind("font[", 0) == 0 && key.find(".face") != std::string::npos &&
        value.find(face31) != std::string::npos) {
      const std::string logfontKey = key.substr(0, key.find(".face")) + ".logfont";
      const std::string l = after.at(logfontKey);
      EXPECT_EQ(l.rfind("-2000,", 0), 0u) << l;
      EXPECT_NE(l.find(",1000,255,"), std::string::npos) << l;
      fontKept = true;
    }
  EXPECT_TRUE(fontKept) << "no font with the face name put";
}

// A value that does not fit the object's own page, chart, arrow or
// definition is refused at the put, naming the member, the property, the
// object, the value and why, and the object keeps what it had; the commit
// then keeps nothing of it and the file is the file before.
TEST_F(ScriptCallsTest, AValueThatDoesNotFitItsPageChartArrowOrDefinitionIsRefusedAtThePut) {
  OpenCopy("rich-sample-model.xv1");
  Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  struct Case {
    const char* className;
    const char* property;
    const char* member;  // "" for the whole value
    Variant value;
    const char* given;  // the value as the refusal shows it
    const char* why;
  };
  const Case cases[] = {
      {"ZQBox", "ZQBoxCoordinates", "left", Variant(LONG{-16777216}), "-16777216",
       "the box would lie outside its page's frame"},
      {"ZQBox", "ZQBoxCoordinates", "right", Variant(LONG{-16777216}), "-16777216",
       "the box would have no size"},
      {"ZQBox", "ZQUowIdNumber", "", Variant(LONG{5}), "5", "not by units of work"},
      {"ZQOrgChartBox", "ZQOrgBoxParentId", "", Variant(LONG{9999}), "9999", "the chart has "},
      {"ZQOrgChartRow", "ZQRowBoxCount", "", Variant(LONG{9999}), "9999",
       "would pass the chart's "},
      {"ZQOrgChartRow", "ZQFirstBoxInRow", "", Variant(LONG{9999}), "9999",
       "would pass the chart's "},
      {"ZQArrowSegment", "ZQLabeledSegment", "", Variant(LONG{99}), "99", "segments (0 to "},
      {"ZQUDPValue", "ZQSequenceUDPValue", "", Variant(LONG{999}), "999", "list"},
      {"ZQNodeTree", "ZQMethodologyCode", "", Variant(LONG{0}), "0",
       "kept only as an organization chart"},
      {"ZQUDPDefinition", "ZQValueType", "", Variant(LONG{0}), "0", "0 is no type"},
      {"ZQArrowLabel", "ZQSegmentConnectPoint", "", Text("900,600"), "900,600",
       "the point (900, 600) lies on no segment of the label's arrow"},
      {"ZQArrowLabel", "ZQSegmentConnectPoint", "x", Variant(LONG{16777216}), "16777216",
       "lies on no segment of the label's arrow"},
      {"ZQArrowLabel", "ZQIsASwimLaneFlag", "", Variant(LONG{255}), "255", "holds only bit 0x08"},
      {"ZQArrowLabel", "ZQTextBoundingBox", "", Text("300,300,200,200"), "300,300,200,200",
       "the label's box would have no size"},
      {"ZQArrowLabel", "ZQTextBoundingBox", "", Text("-5000,-5000,-4900,-4980"),
       "-5000,-5000,-4900,-4980", "the label's box would lie outside its page's frame"},
      {"ZQArrowLabel", "ZQLabelConnectPoint", "", Text("-5000,-5000"), "-5000,-5000",
       "the point (-5000, -5000) lies outside its page's frame"},
      {"ZQDiagram", "ZQOriginOffset", "x", Variant(LONG{16777216}), "16777216",
       "the page's frame would leave its box "},
      {"ZQDiagram", "ZQActiveAreaDimension", "y", Variant(LONG{-5}), "-5",
       "a page's drawing area has a size"},
      {"ZQActivity", "ZQBoxType", "", Variant(LONG{0}), "0", "takes its page's box type"},
  };
  for (const Case& c : cases) {
    const std::string member = c.member;
    SCOPED_TRACE(std::string(c.className) + "." + c.property +
                 (member.empty() ? "" : "." + member) + " = " + c.given);
    Variant tx = Begin();
    std::vector<Variant> all = OfClass(c.className);
    ASSERT_FALSE(all.empty());
    Variant object = all.front();
    const std::string id = IdOf(object.pdispVal);
    Result p = Property(object.pdispVal, c.property);
    const Variant memberId = member.empty() ? Variant() : Text(member);
    const std::string before = Shown(p.object(), memberId);
    Result put = member.empty() ? Put(p.object(), "Value", {c.value})
                                : Put(p.object(), "Value", {memberId, missing, c.value});
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    const std::string head = (member.empty() ? "" : "Member " + member + " of ") + c.property +
                             " property of " + c.className + "(" + id +
                             ") object can not take the value " + c.given + ": ";
    EXPECT_NE(put.error.find(head), std::string::npos) << put.error;
    EXPECT_NE(put.error.find(c.why), std::string::npos) << put.error;
    EXPECT_EQ(Shown(p.object(), memberId), before) << "the refused value is not held";
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, S_OK) << committed.error;
  }
  Save();
  EXPECT_EQ(Changes(), "");
}

// A box's coordinates put whole as an array of four numbers and refused for
// one side: the refusal names that side and the number put for it (it used
// to say "can not take the value ''").
TEST_F(ScriptCallsTest, ABoxPutWholeAndRefusedNamesTheSideAndItsValue) {
  OpenCopy("rich-sample-model.xv1");
  struct Case {
    LONG sides[4];
    const char* member;
    const char* given;
    const char* why;
  };
  const Case cases[] = {
      {{9000, 9000, 9260, 9125}, "right", "9260", "the box would lie outside its page's frame"},
      {{625, 350, 365, 225}, "left", "625", "the box would have no size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " = " + c.given);
    Variant tx = Begin();
    std::vector<Variant> boxes = OfClass("ZQBox");
    ASSERT_FALSE(boxes.empty());
    const std::string id = IdOf(boxes.front().pdispVal);
    Result p = Property(boxes.front().pdispVal, "ZQBoxCoordinates");
    Variant rect;
    rect.vt = VT_ARRAY | VT_I4;
    rect.parray = SafeArrayCreateVector(VT_I4, 0, 4);
    ASSERT_NE(rect.parray, nullptr);
    for (LONG i = 0; i < 4; ++i) {
      LONG side = c.sides[i];
      SafeArrayPutElement(rect.parray, &i, &side);
    }
    Result put = Put(p.object(), "Value", {rect});
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    const std::string head = std::string("Member ") + c.member +
                             " of ZQBoxCoordinates property of ZQBox(" + id +
                             ") object can not take the value " + c.given + ": " + c.why;
    EXPECT_NE(put.error.find(head), std::string::npos) << put.error;
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, S_OK) << committed.error;
  }
  Save();
  EXPECT_EQ(Changes(), "");
}

// A put the commit would not keep as put is refused at the commit, naming
// the property, the object, what was put and what the commit would keep:
// a ruler's value of a type other than its units'.
TEST_F(ScriptCallsTest, APutTheCommitWouldNotKeepIsRefusedNamingWhatItWouldKeep) {
  OpenCopy("rich-sample-model.xv1");
  // A ruler keeps the values of its units' type: one of another type is
  // refused at the commit, one of its type kept.
  // The rich sample has none: one is added on the first page that takes it.
  for (Variant& page : OfClass("ZQDiagram")) {
    if (!OfClass("ZQRuler").empty()) break;
    Variant tx = Begin();
    Variant under = Call(objects_.pdispVal, "Collect", {page, Variant(), Variant(LONG{1})}).value;
    Result ruler = Call(under.pdispVal, "Add", {Text("ZQRuler")});
    // A ruler counts in the units of a user-defined property.
    for (Variant& definition : OfClass("ZQUDPDefinition"))
      if (ruler.hr == S_OK && Shown(Property(definition.pdispVal, "ZQValueType").object()) == "3") {
        PutValue(ruler.object(), "ZQRulerUnitsUDPRef", Text(IdOf(definition.pdispVal)));
        break;
      }
    if (ruler.hr != S_OK || Commit(tx).Refused()) Rollback(tx);
  }
  ASSERT_FALSE(OfClass("ZQRuler").empty());
  int refused = 0, kept = 0;
  for (const auto& [property, value] :
       std::vector<std::pair<const char*, Variant>>{{"ZQRulerLeftValueLong", Variant(LONG{5})},
                                                    {"ZQRulerLeftValueDbl", Variant(2.5)},
                                                    {"ZQRulerLeftValueDate", Text("3/31/2005")}}) {
    SCOPED_TRACE(property);
    Variant tx = Begin();
    Variant ruler = OfClass("ZQRuler").front();
    const std::string id = IdOf(ruler.pdispVal);
    Result put = PutValue(ruler.pdispVal, property, value);
    ASSERT_EQ(put.hr, S_OK) << put.error;
    Result committed = Commit(tx);
    if (committed.hr == S_OK) {
      ++kept;
      Variant now = Call(objects_.pdispVal, "Item", {Text(id)}).value;
      Variant text;
      ASSERT_EQ(VariantChangeType(&text, &value, 0, VT_BSTR), S_OK);
      EXPECT_EQ(Shown(Property(now.pdispVal, property).object()),
                pm::com::BstrToText(text.bstrVal));
      continue;
    }
    ++refused;
    EXPECT_NE(committed.error.find(std::string(property) + " property of ZQRuler(" + id +
                                   ") object was put "),
              std::string::npos)
        << committed.error;
    EXPECT_NE(committed.error.find("the commit would keep (no value)"), std::string::npos)
        << committed.error;
    EXPECT_EQ(Rollback(tx).hr, S_OK);
  }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(refused, 2);
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
}

// --- The model check, by object ---------------------------------------------------------

// Each broken model a script can make is refused at the commit (or its
// value at the put), naming the object by its id; the transaction stays
// open and the file is the file before: org-chart boxes that are each
// other's parent, a text block given only its text, a cost centre without
// a name, a second entity of one name, and boxes given only their activity
// beyond the page's frame. Boxes that fit are placed inside it.
TEST_F(ScriptCallsTest, EachBrokenModelIsRefusedNamingItsObjectsAndTheFileIsKept) {
  OpenCopy("rich-sample-model.xv1");
  const auto refusedAtCommit = [&](const Variant& tx, const std::string& id, const char* why) {
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
    EXPECT_NE(committed.error.find(why), std::string::npos) << committed.error;
    EXPECT_NE(committed.error.find(id), std::string::npos) << committed.error;
    Result back = Rollback(tx);
    EXPECT_EQ(back.hr, S_OK) << "the refused commit ended the transaction: " << back.error;
  };
  {
    SCOPED_TRACE("org-chart boxes that are each other's parent");
    Variant tx = Begin();
    Variant top;
    for (Variant& b : OfClass("ZQOrgChartBox"))
      if (Shown(Property(b.pdispVal, "ZQOrgBoxParentId").object()) == "-1") top = b;
    ASSERT_EQ(top.vt, VT_DISPATCH);
    EXPECT_EQ(PutValue(top.pdispVal, "ZQOrgBoxHasParent", Variant(LONG{1})).hr, S_OK);
    Result put = PutValue(top.pdispVal, "ZQOrgBoxParentId", Variant(LONG{1}));
    ASSERT_EQ(put.hr, S_OK) << put.error;
    refusedAtCommit(tx, IdOf(top.pdispVal), "has a chain of parents that comes back to it");
  }
  {
    SCOPED_TRACE("a text block given only its text");
    Variant tx = Begin();
    Result page = Named("Pick goods", "ZQDiagram");
    ASSERT_EQ(page.hr, S_OK) << page.error;
    Variant under =
        Call(objects_.pdispVal, "Collect", {page.value, Variant(), Variant(LONG{1})}).value;
    Result block = Call(under.pdispVal, "Add", {Text("ZQTextBlock")});
    ASSERT_EQ(block.hr, S_OK) << block.error;
    ASSERT_EQ(PutValue(block.object(), "ZQTextString", Text("A note")).hr, S_OK);
    refusedAtCommit(tx, IdOf(block.object()), "Value is missing for ZQTextBoundingBox");
  }
  {
    SCOPED_TRACE("a cost centre without a name");
    Variant tx = Begin();
    Result centre = Call(objects_.pdispVal, "Add", {Text("ZQCostCenter")});
    ASSERT_EQ(centre.hr, S_OK) << centre.error;
    refusedAtCommit(tx, IdOf(centre.object()), "Value is missing for Name");
  }
  {
    SCOPED_TRACE("a second entity named Customer");
    Variant tx = Begin();
    Result customer = Named("Customer", "ZQTevroEntity");
    ASSERT_EQ(customer.hr, S_OK) << customer.error;
    Result entity = Call(objects_.pdispVal, "Add", {Text("ZQTevroEntity")});
    ASSERT_EQ(entity.hr, S_OK) << entity.error;
    Result put = PutValue(entity.object(), "Name", Text("Customer"));
    EXPECT_EQ(put.hr, ULMEC_TEVRO_NOCONVERSION) << put.error;
    EXPECT_NE(put.error.find("ZQTevroEntity(" + IdOf(customer.object()) + ") has that name"),
              std::string::npos)
        << put.error;
    EXPECT_EQ(PutValue(entity.object(), "Name", Text("Supplier")).hr, S_OK);
    EXPECT_EQ(Rollback(tx).hr, S_OK);
  }
  // Boxes given only their activity: placed in rows inside the frame of
  // their page; more than the page holds are refused naming a box.
  const auto addBoxes = [&](int count, std::vector<std::string>& boxIds) {
    Result page = Named("Pick goods", "ZQDiagram");
    EXPECT_EQ(page.hr, S_OK) << page.error;
    Variant under =
        Call(objects_.pdispVal, "Collect", {page.value, Variant(), Variant(LONG{1})}).value;
    for (int i = 0; i < count; ++i) {
      Result activity = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
      EXPECT_EQ(PutValue(activity.object(), "Name", Text("Step " + std::to_string(i))).hr, S_OK);
      Result box = Call(under.pdispVal, "Add", {Text("ZQBox")});
      EXPECT_EQ(PutValue(box.object(), "ZQActivityRef", Text(IdOf(activity.object()))).hr, S_OK);
      boxIds.push_back(IdOf(box.object()));
    }
    return page;
  };
  {
    SCOPED_TRACE("boxes beyond the page's frame");
    Variant tx = Begin();
    std::vector<std::string> ids;
    addBoxes(60, ids);
    Result committed = Commit(tx);
    EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
    EXPECT_NE(committed.error.find("lies outside its page's frame"), std::string::npos)
        << committed.error;
    EXPECT_TRUE(std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
      return committed.error.find("(id " + id + ")") != std::string::npos;
    })) << committed.error;
    EXPECT_EQ(Rollback(tx).hr, S_OK);
  }
  Save();
  EXPECT_EQ(Changes(), "");

  Open(path_);
  Variant tx = Begin();
  std::vector<std::string> ids;
  Result page = addBoxes(8, ids);
  Result committed = Commit(tx);
  ASSERT_EQ(committed.hr, S_OK) << committed.error;
  Result extent = Property(page.object(), "ZQDimension");
  const long width = std::atol(Shown(extent.object(), Text("x")).c_str());
  const long height = std::atol(Shown(extent.object(), Text("y")).c_str());
  EXPECT_GT(width, 0);
  for (const std::string& id : ids) {
    Variant box = Call(objects_.pdispVal, "Item", {Text(id)}).value;
    Result rect = Property(box.pdispVal, "ZQBoxCoordinates");
    long side[4];
    for (int i = 0; i < 4; ++i)
      side[i] = std::atol(
          Shown(rect.object(), Text(std::array{"left", "top", "right", "bottom"}[i])).c_str());
    EXPECT_TRUE(side[0] >= 0 && side[1] >= 0 && side[2] <= width && side[3] <= height)
        << side[0] << "," << side[1] << "," << side[2] << "," << side[3] << " on " << width << "x"
        << height;
  }
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
}

// The rich sample with one arrow end pulled 5 units off its box, written
// beside the samples by the model library: a model with a fault of its own.
// The name of the activity whose box the end was pulled off goes to
// `pulledBox`.
void WritePulledRichSample(const std::filesystem::path& dir, std::string* pulledBoxOut) {
  const std::string pulled = (dir / "pulled-rich-sample-model.xv1").string();
  std::string& pulledBox = *pulledBoxOut;
  auto boxes = std::make_shared<pm::platform::ScriptedMessageBox>();
  pm::platform::ScopedService<pm::platform::MessageBoxService> shown(boxes);
  std::string from = (dir / "rich-sample-model.xv1").string();
  sModel* m = pm::procdata::LoadModelFile(from.data(), 0);
  ASSERT_NE(m, nullptr);
  sModel* const current = gp_cm;
  gp_cm = m;
  bool moved = false;
  for (int d = 0; d < m->dgrslots && !moved; ++d) {
    sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || !dg.page || dg.kind == kDiagNodeTree) continue;
    sPage& p = *dg.page;
    for (int i = 0; i < p.nhsegs && !moved; ++i)
      if (p.hsegs[i].src_conn >= 1 && p.hsegs[i].src_actid >= 0) {
        p.hsegs[i].x1 += 5;
        pulledBox = m->acts[p.hsegs[i].src_actid].name ? m->acts[p.hsegs[i].src_actid].name : "";
        moved = true;
      }
  }
  ASSERT_TRUE(moved);
  EXPECT_NE(pm::procdata::DescribeModelFaults(pm::procdata::CheckModel(*m)), "");
  EXPECT_EQ(pm::procdata::SaveModelFile(m, pulled.c_str(), pm::procdata::kSaveCopy, 1), 1);
  free_model(m);
  gp_cm = current;
}

// A fault the model has already hides no new fault of the same kind: on
// the rich sample with one arrow end pulled 5 units off its box, moving
// another box off all its arrows is refused, naming the arrows by their
// ids, and the saved file keeps the box where it was.
TEST_F(ScriptCallsTest, ANewFaultIsRefusedOnAModelThatHasOneOfTheSameKind) {
  std::string pulledBox;  // the activity whose arrow end is pulled off
  WritePulledRichSample(dir_, &pulledBox);
  OpenCopy("pulled-rich-sample-model.xv1");
  Variant tx = Begin();
  // A box with arrows, other than the one the pulled end is at.
  Variant moved;
  for (Variant& b : OfClass("ZQBox")) {
    Variant activity = Call(Property(b.pdispVal, "ZQActivityRef").object(), "Value").value;
    const std::string shows =
        activity.vt == VT_BSTR ? Name(Call(objects_.pdispVal, "Item", {Variant(activity)}).object())
                               : std::string();
    if (shows == "Ship goods" && shows != pulledBox) moved = b;
  }
  ASSERT_EQ(moved.vt, VT_DISPATCH);
  Result rect = Property(moved.pdispVal, "ZQBoxCoordinates");
  const long l = std::atol(Shown(rect.object(), Text("left")).c_str());
  const long t = std::atol(Shown(rect.object(), Text("top")).c_str());
  const long r = std::atol(Shown(rect.object(), Text("right")).c_str());
  const long b = std::atol(Shown(rect.object(), Text("bottom")).c_str());
  ASSERT_GT(r, l);
  const std::string away = std::to_string(l) + "," + std::to_string(b + 100) + "," +
                           std::to_string(r) + "," + std::to_string(b + 100 + (b - t));
  ASSERT_EQ(PutValue(moved.pdispVal, "ZQBoxCoordinates", Text(away)).hr, S_OK);
  Result committed = Commit(tx);
  EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
  EXPECT_NE(committed.error.find("ends on no side of its box."), std::string::npos)
      << committed.error;
  // Each arrow that ends at the box, by the id of its label.
  const std::string movedId = IdOf(moved.pdispVal);
  int named = 0;
  for (Variant& label : OfClass("ZQArrowLabel")) {
    Variant segments =
        Call(objects_.pdispVal, "Collect", {label, Text("ZQArrowSegment"), Variant(LONG{1})}).value;
    for (Variant& s : Each(segments.pdispVal))
      if (ValueOf(s.pdispVal, "ZQSourceConnectionRef") == movedId ||
          ValueOf(s.pdispVal, "ZQSinkConnectionRef") == movedId) {
        ++named;
        EXPECT_NE(committed.error.find("(id " + IdOf(label.pdispVal) + "): ends on no side"),
                  std::string::npos)
            << committed.error;
      }
  }
  EXPECT_GT(named, 0) << "the moved box has arrows";
  EXPECT_EQ(Rollback(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// A refusal of many faults with long names lists as many as fit whole and
// ends with the count of the rest: the message is not cut mid-word.
TEST_F(ScriptCallsTest, ARefusalOfManyFaultsListsWholeLinesAndCountsTheRest) {
  OpenCopy("rich-sample-model.xv1");
  // Names of 200 characters: some lines fit; of 1,900: not even one.
  for (const std::size_t length : {std::size_t{200}, std::size_t{1900}}) {
    SCOPED_TRACE(length);
    Variant tx = Begin();
    int n = 0;
    for (Variant& arrow : OfClass("ZQArrow"))
      ASSERT_EQ(
          PutValue(arrow.pdispVal, "Name", Text(std::string(length, 'a') + std::to_string(n++))).hr,
          S_OK);
    // Every box 100 units down: every arrow end at a box is off its side.
    for (Variant& box : OfClass("ZQBox")) {
      Result rect = Property(box.pdispVal, "ZQBoxCoordinates");
      long side[4];
      for (int i = 0; i < 4; ++i)
        side[i] = std::atol(
            Shown(rect.object(), Text(std::array{"left", "top", "right", "bottom"}[i])).c_str());
      const std::string down = std::to_string(side[0]) + "," + std::to_string(side[1] + 100) + "," +
                               std::to_string(side[2]) + "," + std::to_string(side[3] + 100);
      PutValue(box.pdispVal, "ZQBoxCoordinates", Text(down));
    }
    Result committed = Commit(tx);
    ASSERT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
    EXPECT_LE(committed.error.size(), Ulmec::kMaxMessageChars);
    const std::string last = committed.error.substr(committed.error.rfind('\n') + 1);
    EXPECT_EQ(last.rfind("... and ", 0), 0u) << "the count of the rest ends it: " << last;
    EXPECT_EQ(last.substr(last.size() - 6), " more.") << last;
    EXPECT_EQ(Rollback(tx).hr, S_OK);
  }
  Save();
  EXPECT_EQ(Changes(), "");
}

// On the same model, an object the transaction adds has no fault before
// it: a new box and a new arrow whose first end is off that box are refused
// naming the new arrow, though the model's own fault has the same words,
// and the file is the file before.
TEST_F(ScriptCallsTest, ANewObjectsFaultIsRefusedBesideAnOldOneInItsWords) {
  std::string pulledBox;
  WritePulledRichSample(dir_, &pulledBox);
  OpenCopy("pulled-rich-sample-model.xv1");
  const auto classOfId = [&](const std::string& id) {
    return ClassOf(Call(objects_.pdispVal, "Item", {Text(id)}).object());
  };
  // An arrow on a page from one box to another: its label, its segment
  // and the page.
  Variant page, label, segment;
  for (Variant& d : OfClass("ZQDiagram")) {
    Variant labels =
        Call(objects_.pdispVal, "Collect", {d, Text("ZQArrowLabel"), Variant(LONG{1})}).value;
    for (Variant& l : Each(labels.pdispVal)) {
      Variant s = Under(l.pdispVal, "ZQArrowSegment");
      if (s.vt != VT_DISPATCH || segment.vt == VT_DISPATCH) continue;
      if (classOfId(ValueOf(s.pdispVal, "ZQSourceConnectionRef")) == "ZQBox" &&
          classOfId(ValueOf(s.pdispVal, "ZQSinkConnectionRef")) == "ZQBox")
        page = d, label = l, segment = s;
    }
  }
  ASSERT_EQ(segment.vt, VT_DISPATCH) << "the rich sample has an arrow between two boxes";
  const std::string source = ValueOf(segment.pdispVal, "ZQSourceConnectionRef");
  const Variant sourceBox = Call(objects_.pdispVal, "Item", {Text(source)}).value;
  const std::string sourceRect = Shown(Property(sourceBox.pdispVal, "ZQBoxCoordinates").object());
  long side[4];
  for (int i = 0; i < 4; ++i)
    side[i] = std::atol(Shown(Property(sourceBox.pdispVal, "ZQBoxCoordinates").object(),
                              Text(std::array{"left", "top", "right", "bottom"}[i]))
                            .c_str());
  const long width = side[2] - side[0], height = side[3] - side[1];
  ASSERT_GT(width, 0) << sourceRect;

  // Gives `to` every value `from` has but the one named, where it takes it.
  const auto copy = [&](IDispatch* from, IDispatch* to, const std::string& except) {
    for (Variant& p : Each(Call(from, "Properties").object())) {
      const std::string name = TextOf(Call(p.pdispVal, "ClassName"));
      if (name == except) continue;
      Result value = Call(p.pdispVal, "Value");
      // A value the old one has only as derived from its page is not put.
      if (SUCCEEDED(value.hr)) PutValue(to, name, value.value);
    }
  };
  // Adds a box for a new activity at `rect`, and an arrow drawn as the old
  // one from that box; the new arrow's label id.
  const auto addBoxAndArrow = [&](const std::string& rect, const char* name) {
    Result activity = Call(objects_.pdispVal, "Add", {Text("ZQActivity")});
    EXPECT_EQ(PutValue(activity.object(), "Name", Text(name)).hr, S_OK);
    Variant under = Call(objects_.pdispVal, "Collect", {page, Variant(), Variant(LONG{1})}).value;
    Result box = Call(under.pdispVal, "Add", {Text("ZQBox")});
    EXPECT_EQ(box.hr, S_OK) << box.error;
    EXPECT_EQ(PutValue(box.object(), "ZQActivityRef", Text(IdOf(activity.object()))).hr, S_OK);
    Result placed = PutValue(box.object(), "ZQBoxCoordinates", Text(rect));
    EXPECT_EQ(placed.hr, S_OK) << placed.error;
    Result arrow = Call(objects_.pdispVal, "Add", {Text("ZQArrow")});
    EXPECT_EQ(arrow.hr, S_OK) << arrow.error;
    EXPECT_EQ(PutValue(arrow.object(), "Name", Text(std::string(name) + " output")).hr, S_OK);
    Result newLabel = Call(under.pdispVal, "Add", {Text("ZQArrowLabel")});
    EXPECT_EQ(newLabel.hr, S_OK) << newLabel.error;
    EXPECT_EQ(PutValue(newLabel.object(), "ZQArrowRef", Text(IdOf(arrow.object()))).hr, S_OK);
    Variant parts =
        Call(objects_.pdispVal, "Collect", {newLabel.value, Variant(), Variant(LONG{1})}).value;
    Result newSegment = Call(parts.pdispVal, "Add", {Text("ZQArrowSegment")});
    EXPECT_EQ(newSegment.hr, S_OK) << newSegment.error;
    copy(segment.pdispVal, newSegment.object(), "ZQSourceConnectionRef");
    Result from = PutValue(newSegment.object(), "ZQSourceConnectionRef", Text(IdOf(box.object())));
    EXPECT_EQ(from.hr, S_OK) << from.error;
    copy(label.pdispVal, newLabel.object(), "ZQArrowRef");
    return IdOf(newLabel.object());
  };
  const auto rectText = [](long l, long t, long r, long b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b);
  };

  // The new box lies below the old one, so the copied path starts off it.
  Variant tx = Begin();
  const std::string offId = addBoxAndArrow(
      rectText(side[0], side[3] + height, side[2], side[3] + 2 * height), "Off its arrow");
  Result committed = Commit(tx);
  EXPECT_EQ(committed.hr, ULMEC_TEVRO_TRANSACTION_ERROR) << committed.error;
  EXPECT_NE(committed.error.find("(id " + offId + "): ends on no side of its box."),
            std::string::npos)
      << committed.error;
  EXPECT_EQ(Rollback(tx).hr, S_OK);
  Save();
  EXPECT_EQ(Changes(), "");
}

// --- The contract of the table of value rules --------------------------------------------

// For every class the server describes, every property of it and every
// member of a composite value that the table of value rules has a rule
// for, on an object of the class in the rich sample: a value at each end
// of the rule's range (or a text of its longest length) is kept exactly or
// refused at the put, never taken and then changed or dropped by the
// commit; a value one beyond is refused at the put. The kept values are
// read back from the saved file, and the file opens, checks and draws.
// A value that must fit the object's own page, chart, arrow or definition
// is judged at the put against them as they are. Only what depends on
// other objects the same transaction may still move is left to the commit:
// a value there may be refused at the commit instead, naming the object,
// and the saved file then holds what it held before. It is never taken and
// then changed or dropped behind a TRUE.
const std::map<std::string, std::string>& JudgedAtTheCommit() {
  static const std::map<std::string, std::string> list = {
      // The borders lie at the drawing area's edges: the arrows that end at
      // a border must move with it, which the same transaction may do
      // after the put.
      {"ZQDiagram.ZQActiveAreaDimension", "the arrows that end at the page's borders"},
      // The commit sets the bit the program reads a label by (0x40) on
      // every label; a document written out without it (an XML export)
      // puts the flag as the user set it.
      {"ZQArrowLabel.ZQDrawSquiggleFlag", "the commit draws the squiggle where the label is"},
  };
  return list;
}

TEST_F(ScriptCallsTest, EveryRuleKeepsItsEndsOrRefusesThemAtThePutAndRefusesBeyond) {
  const Types types = ReadTypes();
  OpenCopy("rich-sample-model.xv1");
  namespace rules = pm::procdata;
  Variant missing;
  missing.vt = VT_ERROR;
  missing.scode = DISP_E_PARAMNOTFOUND;
  const auto members = [](const std::string& dataType) -> std::vector<std::string> {
    if (dataType == "DT_LPLOGFONT")
      return {"lfHeight",         "lfWidth",        "lfEscapement",    "lfOrientation",
              "lfWeight",         "lfItalic",       "lfUnderline",     "lfStrikeOut",
              "lfCharSet",        "lfOutPrecision", "lfClipPrecision", "lfQuality",
              "lfPitchAndFamily", "lfFaceName"};
    if (dataType == "DT_sDate") return {"y", "m", "d"};
    if (dataType == "DT_POINT") return {"x", "y"};
    if (dataType == "DT_RECT") return {"left", "top", "right", "bottom"};
    return {""};
  };
  struct Kept {
    std::string id, property, member, value;
  };
  std::vector<Kept> kept;
  std::vector<std::string> failures;
  int cases = 0, keptAtEnds = 0, refusedAtEnds = 0, refusedBeyond = 0, refusedAtCommit = 0;
  for (const auto& [className, info] : types) {
    std::vector<Variant> objects = OfClass(className);
    if (objects.empty()) continue;
    const std::string id = IdOf(objects.front().pdispVal);
    for (const auto& [property, dataType] : info.properties) {
      for (const std::string& member : members(dataType)) {
        const rules::ValueRule* rule = rules::FindValueRule(className, property, member);
        if (!rule || rule->unique != rules::UniqueAmong::kNone ||
            rule->table != rules::ValueTable::kNone || (!rule->number && rule->maxLength == 0))
          continue;
        struct Value {
          Variant value;
          std::string text;
          bool beyond;
        };
        std::vector<Value> values;
        if (rule->number) {
          const auto number = [](double v) {
            return v >= INT32_MIN && v <= INT32_MAX ? Variant(static_cast<LONG>(v)) : Variant(v);
          };
          const auto text = [](double v) { return std::to_string(static_cast<long long>(v)); };
          values = {{number(rule->low), text(rule->low), false},
                    {number(rule->high), text(rule->high), false},
                    // A date's member of 0 clears it (all three 0 do not count as a date).
                    {number(rule->low - 1), text(rule->low - 1), dataType != "DT_sDate"},
                    {number(rule->high + 1), text(rule->high + 1), true}};
        } else {
          const std::string longest(static_cast<std::size_t>(rule->maxLength), 'W');
          values = {{Text(longest), longest, false}, {Text(longest + "W"), longest + "W", true}};
        }
        for (const Value& v : values) {
          const std::string what = className + "." + property +
                                   (member.empty() ? "" : "." + member) + " = " +
                                   v.text.substr(0, 16);
          ++cases;
          Variant tx = Begin();
          Variant object = Call(objects_.pdispVal, "Item", {Text(id)}).value;
          Result p = Property(object.pdispVal, property);
          const Variant memberId = member.empty() ? Variant() : Text(member);
          const std::string before = Shown(p.object(), memberId);
          Result put = member.empty() ? Put(p.object(), "Value", {v.value})
                                      : Put(p.object(), "Value", {memberId, missing, v.value});
          if (FAILED(put.hr)) {
            if (put.error.empty()) failures.push_back(what + ": refused without an error");
            if (Shown(p.object(), memberId) != before)
              failures.push_back(what + ": refused, yet the value changed");
            (v.beyond ? refusedBeyond : refusedAtEnds) += 1;
            Rollback(tx);
            continue;
          }
          if (v.beyond) failures.push_back(what + ": taken at the put, one beyond the rule");
          Result committed = Commit(tx);
          if (committed.Refused()) {
            if (!JudgedAtTheCommit().count(className + "." + property))
              failures.push_back(what + ": taken at the put and refused at the commit: " +
                                 committed.error.substr(0, 300));
            else if (const std::string name = Name(object.pdispVal);
                     committed.error.find(id) == std::string::npos &&
                     (name.empty() ||
                      committed.error.find("\"" + name + "\"") == std::string::npos))
              failures.push_back(what + ": refused at the commit naming not the object: " +
                                 committed.error.substr(0, 300));
            ++refusedAtCommit;
            Rollback(tx);
            // What the file keeps is what the object held before.
            Variant now = Call(objects_.pdispVal, "Item", {Text(id)}).value;
            if (Shown(Property(now.pdispVal, property).object(), memberId) != before)
              failures.push_back(what + ": refused at the commit, yet the value changed");
            kept.push_back({id, property, member, before});
            continue;
          }
          Variant now = Call(objects_.pdispVal, "Item", {Text(id)}).value;
          const std::string after = Shown(Property(now.pdispVal, property).object(), memberId);
          if (after != v.text) {
            failures.push_back(what + ": the commit kept " + after);
            continue;
          }
          ++keptAtEnds;
          kept.push_back({id, property, member, v.text});
        }
      }
    }
  }
  std::string all;
  for (const std::string& f : failures) all += "\n  " + f;
  EXPECT_TRUE(failures.empty()) << failures.size() << " of " << cases << " cases:" << all;
  EXPECT_GT(keptAtEnds, 0);
  EXPECT_GT(refusedBeyond, 0);
  std::printf(
      "table contract: %d cases; ends kept %d, ends refused at the put %d, beyond refused %d, "
      "refused at the commit (listed) %d\n",
      cases, keptAtEnds, refusedAtEnds, refusedBeyond, refusedAtCommit);
  Save();
  EXPECT_EQ(ProgramOpens(path_), "");
  // The saved file, read back: the last value kept of each member is there,
  // and a member whose last value the commit refused holds what it held.
  std::map<std::string, std::string> last;
  for (const Kept& k : kept) last[k.id + "|" + k.property + "|" + k.member] = k.value;
  Open(path_);
  for (const auto& [key, value] : last) {
    const std::string id = key.substr(0, key.find('|'));
    const std::string rest = key.substr(key.find('|') + 1);
    const std::string property = rest.substr(0, rest.find('|'));
    const std::string member = rest.substr(rest.find('|') + 1);
    Variant object = Call(objects_.pdispVal, "Item", {Text(id)}).value;
    EXPECT_EQ(Shown(Property(object.pdispVal, property).object(),
                    member.empty() ? Variant() : Text(member)),
              value)
        << key;
  }
  Discard();
}

}  // namespace
}  // namespace Ulmec::test
