// A script run inside the program as its users run one: an add-in (a COM
// object named in the Add-Ins tree) chosen from Tools > Add-Ins by keys,
// which drives the program's own automation server by program id and
// member names. What it commits is the program's edit: the model is marked
// changed, Exit asks, Ctrl+S writes it; and the diagram window goes on
// taking drags and keys as before, whatever the script did. A locator the
// code page cannot hold is refused as written, and no other file is
// written or read in its place.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/addin_menu.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/core/codepage.h"
#include "platform/core/file_paths.h"
#include "platform/core/registry.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"

namespace pm::test {
namespace {

namespace fs = std::filesystem;
using pm::com::Variant;

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
constexpr const char* kAddIns = "SOFTWARE\\Halvane\\Ardel\\Add-Ins";
constexpr const char* kProgId = "Test.ScriptAddIn";
const CLSID kClsid{0x5a1d0269, 0x0b, 0x0c, {2, 6, 9, 0, 2, 6, 9, 0xb}};

// What the add-in is asked to do and what each of its calls answered.
struct Script {
  std::string path;                    // the model file the script works on
  std::string oldName, newName;        // "Rename" renames the activity so named to the other
  std::vector<std::string> said;       // each call's failure, "member: code description"
  std::u16string omegaSave, omegaAdd;  // the refusals of the Omega locator, as written
};

// One late-bound call; a failure is noted with the member's name.
Variant Call(Script& s, IDispatch* o, const char* member, std::vector<Variant> args = {}) {
  Variant out;
  EXCEPINFO info{};
  HRESULT hr = o ? pm::com::InvokeByName(o, member, kGet, std::move(args), &out, &info) : E_POINTER;
  if (hr == DISP_E_EXCEPTION) hr = info.scode;
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(hr));
    s.said.push_back(std::string(member) + ": " + code + " " +
                     pm::com::BstrToText(info.bstrDescription));
  }
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  return out;
}

// The error description of a call given one text of any characters.
std::u16string Refusal(IDispatch* o, const char* member, const std::u16string& text) {
  Variant arg;
  arg.vt = VT_BSTR;
  arg.bstrVal = pm::com::Bstr(std::u16string_view(text)).Detach();
  Variant out;
  EXCEPINFO info{};
  const HRESULT hr = pm::com::InvokeByName(o, member, kGet, {arg}, &out, &info);
  std::u16string told(pm::com::BstrView(info.bstrDescription));
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  return SUCCEEDED(hr) ? u"(done)" : told;
}

void RunScript(Script& s, const std::string& method) {
  pm::com::ComPtr<IDispatch> app;
  if (FAILED(pm::com::CreateInstanceByProgId("Quorba.Ulmec", CLSCTX_INPROC_SERVER, IID_IDispatch,
                                             app.put_void()))) {
    s.said.push_back("Quorba.Ulmec not created");
    return;
  }
  if (method == "NameOnly") {
    Call(s, app.get(), "Name");
    return;
  }
  Variant units = Call(s, app.get(), "PersistenceUnits");
  Variant unit = Call(s, units.pdispVal, "Add", {Variant(std::string_view(s.path))});
  if (method == "Omega") {
    const std::u16string omega =
        pm::cp1252::ToUtf16(fs::path(s.path).parent_path().string()) + u"/\u03A9mega.xv1";
    s.omegaSave = Refusal(unit.pdispVal, "Save", omega);
    s.omegaAdd = Refusal(units.pdispVal, "Add", omega);
    return;
  }
  if (method == "Save") {
    Call(s, unit.pdispVal, "Save");
    return;
  }
  Variant sessions = Call(s, app.get(), "Sessions");
  Variant session = Call(s, sessions.pdispVal, "Add");
  Call(s, session.pdispVal, "Open", {unit});
  Variant tx = Call(s, session.pdispVal, "BeginTransaction");
  Variant objects = Call(s, session.pdispVal, "ModelObjects");
  Variant activity =
      Call(s, objects.pdispVal, "Item",
           {Variant(std::string_view(s.oldName)), Variant(std::string_view("ZQActivity"))});
  Variant props = Call(s, activity.pdispVal, "Properties");
  Variant name = Call(s, props.pdispVal, "Item", {Variant(std::string_view("Name"))});
  if (name.vt == VT_DISPATCH) {
    pm::com::Bstr member("Value");
    LPOLESTR names[] = {member.get()};
    DISPID id = DISPID_UNKNOWN;
    name.pdispVal->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    Variant value(std::string_view(s.newName));
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    if (FAILED(name.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                                     nullptr, nullptr)))
      s.said.push_back("Value put");
  }
  Call(s, session.pdispVal, "CommitTransaction", {tx});
  Call(s, session.pdispVal, "Close");
  Call(s, sessions.pdispVal, "Remove", {session});
}

// The add-in: each method is one script.
class AddIn : public pm::com::Object<IDispatch> {
 public:
  explicit AddIn(Script& s) : s_(s) {}
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    methods_.push_back(pm::com::BstrToText(names[0]));
    ids[0] = static_cast<DISPID>(methods_.size());
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    RunScript(s_, methods_.at(static_cast<std::size_t>(id - 1)));
    return S_OK;
  }

 private:
  Script& s_;
  std::vector<std::string> methods_;
};

class Factory : public pm::com::Object<IClassFactory> {
 public:
  explicit Factory(Script& s) : s_(s) {}
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    return pm::com::CreateInstance<AddIn>(riid, ppv, s_);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Script& s_;
};

const char* ActName(const sModel* m, int act) {
  return act >= 0 && act < m->actslots && m->acts[act].name ? m->acts[act].name : "";
}

class ProgramAddInScriptTest : public UserProgramTest {
 protected:
  ProgramAddInScriptTest() {
    // The add-in list is read at the Tools menu's first opening.
    pm::shell::ResetAddInManager();
    com_ = SUCCEEDED(CoInitialize(nullptr));
    factory_ = pm::com::MakeObject<Factory>(script_);
    registered_ =
        SUCCEEDED(pm::com::RegisterClassObject(kClsid, kProgId, factory_.get(), &cookie_));
    int place = 1;
    for (const char* method : {"NameOnly", "Rename", "Save", "Omega"}) Item(method, place++);
    if (frame_ == nullptr) return;
    main_ = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main_ == nullptr) return;
    main_->show();
    main_->activateWindow();
    active_ = QTest::qWaitForWindowActive(main_);
  }
  ~ProgramAddInScriptTest() override {
    if (registered_) CoRevokeClassObject(cookie_);
    RegDeleteTree(HKEY_LOCAL_MACHINE, kAddIns);
    if (com_) CoUninitialize();
  }
  static void Item(const char* method, DWORD place) {
    HKEY key = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, (std::string(kAddIns) + "\\" + method).c_str(), 0, nullptr,
                   0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const auto text = [&](const char* name, const std::string& v) {
      RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                    static_cast<DWORD>(v.size() + 1));
    };
    const auto number = [&](const char* name, DWORD v) {
      RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    };
    number("Menu Identifier", place);
    text("ProgID", kProgId);
    text("Invoke Method", method);
    number("Invoke EXE", 0);
    RegCloseKey(key);
  }

  // Tools > Add-Ins > the item, by keys: down to the sub-menu, Right into
  // it, down to the item, Enter.
  bool RunAddIn(const QString& item) {
    QMenu* tools = OpenMenuAt("Tools", "Add-Ins");
    if (tools == nullptr) return false;
    PressKey(tools, Qt::Key_Right);
    QApplication::processEvents();
    QMenu* sub = tools->activeAction() ? tools->activeAction()->menu() : nullptr;
    if (sub == nullptr || !sub->isVisible()) return false;
    for (int i = 0; i < 20 && (!sub->activeAction() || ItemText(sub->activeAction()) != item); ++i)
      PressKey(sub, Qt::Key_Down);
    if (!sub->activeAction() || ItemText(sub->activeAction()) != item) return false;
    PressKey(sub, Qt::Key_Return);
    QApplication::processEvents();
    return true;
  }

  // The rich sample open from its file, its page that shows "Check order"
  // in front at 100%.
  void OpenPage() {
    ASSERT_TRUE(started_);
    ASSERT_TRUE(active_) << "the frame is not active";
    m_ = OpenSampleFile("addin.xv1", true);
    ASSERT_NE(m_, nullptr);
    path_ = m_->filename;
    script_.path = path_;
    for (int i = 0; i < m_->dgrslots && d_ < 0; ++i)
      for (int b = 0; m_->dgrs[i].page && b < m_->dgrs[i].page->dabslots; ++b)
        if (m_->dgrs[i].page->dabs[b].inuse &&
            std::string(ActName(m_, m_->dgrs[i].page->dabs[b].actid)) == "Check order")
          d_ = i;
    ASSERT_GE(d_, 0);
    f_ = ActivateDiagram(frame_, m_, d_);
    ASSERT_NE(f_, nullptr);
    frame_->GetWidget()->resize(1400, 1100);
    QApplication::processEvents();
    f_->SetZoom(100);
    f_->ScrollHTo(f_->GetWorkspace(), 0);
    f_->ScrollVTo(f_->GetWorkspace(), 0);
    QApplication::processEvents();
  }
  sPage* Page() const { return m_->dgrs[d_].page; }
  QWidget* View() const { return f_->GetView()->GetWidget(); }
  QPoint At(int x, int y) const {
    DisplayAt at(f_->DiagramHwnd());
    POINT p{x, y};
    if (at.GetDC() == nullptr || at.SetCww(f_->GetWorkspace()) != 0) return ViewPoint(f_, x, y);
    at.LPtoDP(&p, 1);
    return QPoint(p.x, p.y);
  }
  // The first box of the page dragged 20 units right, as the hand drags it
  // (the drag tracks the pointer in a loop of its own, fed by a timer);
  // how far it went.
  int DragFirstBox() {
    int box = -1;
    for (int b = 0; b < Page()->dabslots && box < 0; ++b)
      if (Page()->dabs[b].inuse) box = b;
    if (box < 0) return 0;
    const int act = Page()->dabs[box].actid;
    const auto left = [&] {
      for (int b = 0; b < Page()->dabslots; ++b)
        if (Page()->dabs[b].inuse && Page()->dabs[b].actid == act) return Page()->dabs[b].rect[0];
      return -1;
    };
    const int l0 = left();
    const sDab& d = Page()->dabs[box];
    const QPoint from = At((d.rect[0] + d.rect[2]) / 2, (d.rect[1] + d.rect[3]) / 2);
    const QPoint to = At((d.rect[0] + d.rect[2]) / 2 + 20, (d.rect[1] + d.rect[3]) / 2);
    bool done = false;
    QTimer::singleShot(0, View(), [&, from, to] {
      for (int step = 1; step <= 5; ++step)
        MouseAt(View(), QEvent::MouseMove, from + (to - from) * step / 5);
      MouseAt(View(), QEvent::MouseButtonRelease, to);
      done = true;
    });
    MouseAt(View(), QEvent::MouseButtonPress, from);
    for (int i = 0; i < 100 && !done; ++i) QApplication::processEvents();
    return left() - l0;
  }
  // Ctrl+S typed to the diagram's view; whether the file was written.
  bool CtrlSWrites() {
    const auto written = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(path_, written);
    View()->setFocus();
    QApplication::processEvents();
    PressKey(QApplication::focusWidget() ? QApplication::focusWidget() : View(), Qt::Key_S, {},
             Qt::ControlModifier);
    QApplication::processEvents();
    return fs::last_write_time(path_) > written;
  }
  // The name of the activity numbered as "Check order" was, read back from
  // the file by the model library.
  std::string SavedName(int act) {
    _sCww* const cww = g_cww;
    _sCww* const pww = gp_cww;
    sModel* const cm = gp_cm;
    std::string name = path_;
    sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
    g_cww = cww, gp_cww = pww, gp_cm = cm;
    if (read == nullptr) return "(unreadable)";
    pm::procdata::UnlinkModel(read);
    const std::string out = ActName(read, act);
    free_model(read);
    return out;
  }
  std::string Said() const {
    std::string out;
    for (const std::string& s : script_.said) out += s + "\n";
    return out;
  }

  Script script_;
  pm::com::ComPtr<Factory> factory_;
  DWORD cookie_ = 0;
  bool com_ = false, registered_ = false, active_ = false;
  QMainWindow* main_ = nullptr;
  sModel* m_ = nullptr;
  int d_ = -1;
  CChildFrame* f_ = nullptr;
  std::string path_;
};

// The add-in that only creates the server and reads its name, then the one
// that renames an activity and commits: after each the window takes a drag
// and Ctrl+S; the rename marks the model changed, so Exit asks, and Ctrl+S
// writes it to the file.
TEST_F(ProgramAddInScriptTest, AnAddInsCommitIsTheProgramsEditAndTheWindowWorksOn) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  int act = -1;
  for (int a = 0; a < m_->actslots; ++a)
    if (std::string(ActName(m_, a)) == "Check order") act = a;
  ASSERT_GE(act, 0);

  ASSERT_EQ(DragFirstBox(), 20) << "the window takes a drag before any script";
  ASSERT_TRUE(CtrlSWrites()) << "Ctrl+S before any script";

  ASSERT_TRUE(RunAddIn("NameOnly"));
  EXPECT_EQ(Said(), "");
  EXPECT_EQ(DragFirstBox(), 20) << "the window takes a drag after the script";
  EXPECT_NE(m_->mflags & kModelChanged, 0u) << "the drag is an edit";
  EXPECT_TRUE(CtrlSWrites()) << "Ctrl+S after the script";
  EXPECT_EQ(m_->mflags & kModelChanged, 0u);

  script_.oldName = "Check order";
  script_.newName = "Checked order";
  ASSERT_TRUE(RunAddIn("Rename"));
  EXPECT_EQ(Said(), "");
  EXPECT_STREQ(ActName(m_, act), "Checked order") << "the page shows the rename";
  ::InvalidateRect(f_->GetSafeHwnd(), nullptr, TRUE);
  QApplication::processEvents();
  View()->grab().toImage().save(QString::fromStdString(ShotPath("addin_rename.png")));
  EXPECT_NE(m_->mflags & kModelChanged, 0u) << "the script's commit marks the model changed";
  EXPECT_EQ(SavedName(act), "Check order") << "not saved yet";

  // Exit asks about the unsaved rename; Cancel keeps the program open.
  (*boxes_)->Answer(IDCANCEL);
  frame_->SendMessage(WM_CLOSE, 0, 0);
  QApplication::processEvents();
  ASSERT_TRUE(::IsWindow(frame_->m_hWnd)) << "Cancel kept the program open";
  ASSERT_EQ((*boxes_)->Calls().size(), 1u) << "Exit asked about the changed model";
  EXPECT_EQ((*boxes_)->Calls().back().type & 0xF, static_cast<UINT>(MB_YESNOCANCEL))
      << (*boxes_)->Calls().back().text;

  EXPECT_EQ(DragFirstBox(), 20) << "the window takes a drag after the script's commit";
  EXPECT_TRUE(CtrlSWrites()) << "Ctrl+S after the script's commit";
  EXPECT_EQ(SavedName(act), "Checked order") << "the rename is saved";

  // The script's own save writes the program's model to its file.
  script_.oldName = "Checked order";
  script_.newName = "Check order again";
  ASSERT_TRUE(RunAddIn("Rename"));
  ASSERT_TRUE(RunAddIn("Save"));
  EXPECT_EQ(Said(), "");
  EXPECT_EQ(SavedName(act), "Check order again") << "the script's Save wrote the file";
  EXPECT_EQ(m_->mflags & kModelChanged, 0u);
}

// Save and Add with a locator holding a character code page 1252 lacks are
// refused naming it as written; the file its letters would turn into is
// neither read nor written.
TEST_F(ProgramAddInScriptTest, AnOmegaLocatorIsRefusedAsWrittenAndNoOtherFileIsTouched) {
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  // Another model under the name the letters would turn into.
  const fs::path other = fs::path(path_).parent_path() / "?mega.xv1";
  fs::copy_file(path_, other, fs::copy_options::overwrite_existing);
  const auto bytes = [&] {
    std::ifstream in(other, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  ASSERT_TRUE(RunAddIn("Omega"));
  const std::u16string omega =
      pm::cp1252::ToUtf16(fs::path(path_).parent_path().string()) + u"/\u03A9mega.xv1";
  const std::u16string because = u"\n" + pm::cp1252::ToUtf16(pm::platform::UnheldNameReason());
  EXPECT_EQ(script_.omegaSave, u"Persistence Unit Component ! " + omega + because);
  EXPECT_EQ(script_.omegaAdd, u"Persistence Units Component ! " + omega + because);
  EXPECT_EQ(bytes(), before) << "the '?' file was not written";
  int models = 0;
  for (sModel* m = gp_modelhead; m; m = m->next) ++models;
  EXPECT_EQ(models, 1) << "the '?' file was not opened";
  EXPECT_EQ(DragFirstBox(), 20) << "the window takes a drag after the script";
}

}  // namespace
}  // namespace pm::test
