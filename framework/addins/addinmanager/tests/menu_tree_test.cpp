// The add-in menu tree as the main program meets it through the library's
// export: the list read from the registry and the items run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/addins/addin_item.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"
#include "platform/core/wintime.h"

// Mode -2 fills the list from the registry; a mode above the base command id runs an item, base +
// 1 being the first. The caller owns the array and hands the filled one back when an item is to
// run.
extern "C" int RunAddInMgr(int mode, const char* applicationName, UINT baseCommandId,
                           VCAddinItemArray* items);

namespace {

namespace fs = std::filesystem;
constexpr const char* kRoot = "SOFTWARE\\Halvane\\Ardel\\Add-Ins";
constexpr UINT kBase = 25801;

// What the scripted COM add-in was asked.
struct Script {
  std::set<std::string> methods;
  // Makes Invoke return E_FAIL, but only after the call has been recorded.
  bool fails = false;
  // Invoked methods in call order, as name and argument count: Run without arguments is "Run/0".
  std::vector<std::string> calls;
};

class ScriptedObject : public pm::com::Object<IDispatch> {
 public:
  explicit ScriptedObject(Script& s) : s_(s) {}
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  // Ids are handed out per object: a resolved name is appended and its one-based position becomes
  // the id, so the first name asked for gets 1. Asking for the same name again gives a further id
  // that leads to the same name.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    const std::string name = pm::com::BstrToText(names[0]);
    if (!s_.methods.count(name)) return DISP_E_UNKNOWNNAME;
    names_.push_back(name);
    ids[0] = static_cast<DISPID>(names_.size());
    return S_OK;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Turns the one-based id back into an index; at() throws for an id this object never gave out.
    s_.calls.push_back(names_.at(static_cast<std::size_t>(id - 1)) + "/" +
                       std::to_string(params->cArgs));
    return s_.fails ? E_FAIL : S_OK;
  }

 private:
  Script& s_;
  std::vector<std::string> names_;
};

class Factory : public pm::com::Object<IClassFactory> {
 public:
  explicit Factory(Script& s) : s_(s) {}
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    return pm::com::CreateInstance<ScriptedObject>(riid, ppv, s_);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  Script& s_;
};

class MenuTreeTest : public ::testing::Test {
 protected:
  // The registry and the COM runtime outlive a fixture, so both are reset before and after a test;
  // otherwise keys or classes of one test would show up in the next.
  MenuTreeTest() {
    pm::platform::ResetRegistry();
    pm::com::ResetComRuntime();
  }
  ~MenuTreeTest() override {
    pm::com::ResetComRuntime();
    pm::platform::ResetRegistry();
  }

  // An item key below the tree's root (path below Add-Ins), with its place
  // (0: none) and, for a command, its values.
  void Item(const std::string& path, DWORD place, const char* target = nullptr,
            const char* method = "", DWORD exe = 0) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (std::string(kRoot) + "\\" + path).c_str(), 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (place) SetDword(key, "Menu Identifier", place);
    if (target) {
      SetText(key, "ProgID", target);
      SetText(key, "Invoke Method", method);
      SetDword(key, "Invoke EXE", exe);
    }
    RegCloseKey(key);
  }
  static void SetDword(HKEY key, const char* name, DWORD v) {
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }
  static void SetText(HKEY key, const char* name, const std::string& v) {
    // The size passed for REG_SZ includes the terminating zero: "/work" is stored as 6 bytes.
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                  static_cast<DWORD>(v.size() + 1));
  }

  VCAddinItemArray Read() {
    VCAddinItemArray items;
    RunAddInMgr(-2, "Ardel", kBase, &items);
    return items;
  }
  // The list as "name", "[name" for a sub-menu and "]" for an end.
  static std::vector<std::string> Shape(const VCAddinItemArray& items) {
    std::vector<std::string> out;
    // The end mark is tested first, so a closing entry shows as "]" whatever its other fields
    // hold.
    for (const VCAddinItem& i : items) out.push_back(i.end ? "]" : i.popup ? "[" + i.text : i.text);
    return out;
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

using Shapes = std::vector<std::string>;

// With A 1, B 1 and C 2, A takes place 1, B finds it taken and goes behind C, which gives A, C, B.
// With A at 99 there is no place behind it, so B, which has no identifier, is left out.
TEST_F(MenuTreeTest, SiblingsFollowTheirIdentifiersThenTheRestInEnumerationOrder) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, DWORD>> keys;  // enumerated by name
    Shapes listed;
  };
  const Case cases[] = {
      {"2, 1, none", {{"A", 2}, {"B", 1}, {"C", 0}}, {"B", "A", "C", "]"}},
      {"a taken identifier goes last", {{"A", 1}, {"B", 1}, {"C", 2}}, {"A", "C", "B", "]"}},
      {"150 is not listed", {{"A", 150}, {"B", 1}}, {"B", "]"}},
      {"no place is left after 99", {{"A", 99}, {"B", 0}}, {"A", "]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pm::platform::ResetRegistry();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kRoot);
    // A target is given so that the keys are commands; without one they would be sub-menus.
    for (const auto& [name, place] : c.keys) Item(name, place, "x.exe", "", 1);
    EXPECT_EQ(Shape(Read()), c.listed);
  }
}

// Identifiers order siblings only, so Tools and Report can both have 1. Tools has no ProgID and
// opens a sub-menu; the first "]" closes it and the last one closes the whole list.
TEST_F(MenuTreeTest, ASubmenuListsItsCommandsAndTheirValues) {
  Item("Tools", 1);
  Item("Tools\\Report", 1, "Report.Maker", "Run", 0);
  Item("Tools\\Editor", 2, "edit.exe /q", "/work", 7);
  Item("Help", 2, "help.exe", "", 1);
  const VCAddinItemArray items = Read();
  EXPECT_EQ(Shape(items), (Shapes{"[Tools", "Report", "Editor", "]", "Help", "]"}));
  // Index 0 is the entry of Tools itself, so its commands start at 1.
  EXPECT_EQ(items[1].command, "Report.Maker");
  EXPECT_EQ(items[1].secondText, "Run");
  EXPECT_EQ(items[1].kind, 0);
  EXPECT_EQ(items[2].command, "edit.exe /q");
  EXPECT_EQ(items[2].secondText, "/work");
  EXPECT_EQ(items[2].kind, 1) << "any Invoke EXE but 0 is a program";
}

// The caller's array must stay untouched when the application has no tree: first with no tree at
// all, then with one that belongs to Ardel while Other is asked for.
TEST_F(MenuTreeTest, WithoutTheTreeTheListStaysAsItWas) {
  VCAddinItemArray items(1);
  items[0].text = "kept";
  RunAddInMgr(-2, "Ardel", kBase, &items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "kept");
  Item("One", 1, "a.exe", "", 1);
  RunAddInMgr(-2, "Other", kBase, &items);
  EXPECT_EQ(items[0].text, "kept") << "another application's tree";
}

// One run succeeds and three fail in different ways: the class lacks the method, the program id is
// unknown, and Invoke returns an error. A failure shows a message box, a success shows none.
TEST_F(MenuTreeTest, ComCommandsCallTheirMethodByNameAndReportWhatFails) {
  Script script;
  script.methods = {"Run"};
  CLSID clsid{0x5a1d0001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  auto factory = pm::com::MakeObject<Factory>(script);
  DWORD cookie = 0;
  ASSERT_TRUE(SUCCEEDED(pm::com::RegisterClassObject(clsid, "Demo.Tool", factory.get(), &cookie)));
  Item("Call", 1, "Demo.Tool", "Run", 0);
  Item("Missing method", 2, "Demo.Tool", "Stop", 0);
  Item("Unknown class", 3, "Foo.Bar", "Run", 0);
  const VCAddinItemArray items = Read();
  // One answer for each of the three failing runs below.
  for (int i = 0; i < 3; ++i) box_->Answer(IDOK);
  RunAddInMgr(kBase + 1, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  EXPECT_EQ(script.calls, (std::vector<std::string>{"Run/0"}));
  EXPECT_TRUE(box_->Calls().empty());
  RunAddInMgr(kBase + 2, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  RunAddInMgr(kBase + 3, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  // Scripted objects hold a reference to this script, so the change takes effect without
  // registering the class again.
  script.fails = true;
  RunAddInMgr(kBase + 1, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  // The list holds three commands and a closing entry, so this run must add no fourth text to the
  // comparison below.
  RunAddInMgr(kBase + 4, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));  // past the last
  std::vector<std::string> texts;
  for (const auto& c : box_->Calls()) {
    texts.push_back(c.text);
    // The mask keeps the icon bits of the box type and drops the button bits below them.
    EXPECT_EQ(c.type & 0xF0, 0x30u) << "the exclamation icon";
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Can not find Stop Method.",
                                             "Can not find Foo.Bar Component.",
                                             "Failed to Invoke Run Method."}));
  CoRevokeClassObject(cookie);
  CoUninitialize();
}

// A component registered with a server library that is not there: the
// message names the component and the library that would not load.
TEST_F(MenuTreeTest, AComponentWhoseLibraryIsMissingIsNamedWithItsLibrary) {
  const char* clsid = "{5A1D0002-0001-0002-0102-030405060708}";
  // The two keys form the chain COM follows, from program id to class id and from class id to the
  // in-process library. The class is therefore known, and only loading its library fails.
  for (const auto& [path, value] :
       {std::pair<std::string, std::string>{"Demo.Gone\\CLSID", clsid},
        {std::string("CLSID\\") + clsid + "\\InprocServer32", "demo_gone_server"}}) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    SetText(key, "", value);
    RegCloseKey(key);
  }
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  Item("Gone", 1, "Demo.Gone", "Run", 0);
  const VCAddinItemArray items = Read();
  box_->Answer(IDOK);
  RunAddInMgr(kBase + 1, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  ASSERT_EQ(box_->Calls().size(), 1u);
  const std::string text = box_->Calls()[0].text;
  // rfind with position 0 can match only at the start, so this is a prefix test. The library name
  // is searched for on its own, which leaves the wording around it open.
  EXPECT_EQ(text.rfind("Failed to instantiate COM Component.\nDemo.Gone: ", 0), 0u) << text;
  EXPECT_NE(text.find("demo_gone_server"), std::string::npos) << text;
  CoUninitialize();
}

// The second text of a program command is its start folder. The started program reports its folder
// through a file, because it runs as a separate process.
TEST_F(MenuTreeTest, ProgramCommandsStartInTheirFolderOrTheCurrentOne) {
  const fs::path out = pm::test::TempDir() / "args.out";
  // The started program inherits these variables. They are removed at the end so that later tests
  // do not pass them on.
  setenv("ARGDUMP_OUT", out.c_str(), 1);
  setenv("ARGDUMP_CWD", "1", 1);
  const fs::path folder = pm::test::TempDir() / "start";
  fs::create_directories(folder);
  // The quotes keep a program path containing spaces apart from the argument that follows.
  const std::string program = std::string("\"") + PM_ARGDUMP_PATH + "\" one";
  Item("In folder", 1, program.c_str(), folder.c_str(), 1);
  Item("Here", 2, program.c_str(), "", 1);
  Item("Broken", 3, "/no/such/program", "", 1);
  const VCAddinItemArray items = Read();
  box_->Answer(IDOK);
  // Polls up to 3000 times with 10 ms between, about 30 seconds, before reading. The file is
  // removed afterwards, so the next wait cannot take this run's output for its own.
  auto await = [&] {
    for (int i = 0; i < 3000 && !fs::exists(out); ++i) Sleep(10);
    std::ifstream in(out);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(out);
    return all;
  };
  RunAddInMgr(kBase + 1, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  // canonical resolves symbolic links, which the temporary folder's path may contain but the
  // folder reported by a process does not.
  EXPECT_NE(await().find(fs::canonical(folder).string()), std::string::npos);
  RunAddInMgr(kBase + 2, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  EXPECT_NE(await().find(fs::current_path().string()), std::string::npos);
  RunAddInMgr(kBase + 3, "Ardel", kBase, const_cast<VCAddinItemArray*>(&items));
  // One box in total also proves that the two programs that did start showed none.
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, "Failed to Invoke /no/such/program.");
  unsetenv("ARGDUMP_CWD");
  unsetenv("ARGDUMP_OUT");
}

}  // namespace
