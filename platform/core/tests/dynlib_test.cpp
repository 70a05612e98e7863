/*
 * Checks loading of shared libraries by their Windows names: how a name becomes a file, how
 * references are counted, how symbols are found and which errors are left behind. The real test
 * library exports an adding function and an int, and registered virtual libraries replace files
 * with tables of functions. Loaded modules and virtual libraries are process-wide state, so the
 * fixture resets them before and after each test. Whether a file is really mapped is asked of
 * dlopen itself rather than of the code under test.
 */
#include "platform/core/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/module.h"
#include "platform/core/process.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

namespace {
using namespace pm::platform;
namespace fs = std::filesystem;

using AddFn = int (*)(int, int);

// libdyntestlib.so (tests/helpers) is built into the folder of the
// system's libraries.
class DynLib : public ::testing::Test {
 protected:
  void SetUp() override { ResetDynamicLibraries(); }
  void TearDown() override { ResetDynamicLibraries(); }

  // RTLD_NOLOAD gives a handle only if the library is already mapped and does not load it. A
  // successful call still adds a reference, which dlclose gives back; otherwise the query itself
  // would keep the library in the process.
  static bool Resident(const std::string& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
  }
  // Canonical, so that symbolic links in the build path do not upset comparisons with the reported
  // path.
  static std::string TestLibPath() { return fs::canonical(PM_DYNTESTLIB_PATH).string(); }
};

TEST_F(DynLib, WindowsNameLoadsTheLibraryFromTheLibraryFolder) {
  // The name is lower-cased, loses .DLL and gains lib and .so, giving libdyntestlib.so.
  EXPECT_EQ(LibraryFile("DYNTESTLIB.DLL"), TestLibPath());
  HMODULE h = LoadLibrary("DYNTESTLIB.DLL");
  ASSERT_NE(h, nullptr) << LastLoadError();
  EXPECT_EQ(h, GetOrCreateModule("dyntestlib"));
  for (const char* spelling : {"dyntestlib", "DynTestLib.dll", "libdyntestlib.so"}) {
    SCOPED_TRACE(spelling);
    // Each spelling must reach the same module. Every load adds a reference and is paired with a
    // free, so only the first load's reference is left at the end.
    HMODULE again = LoadLibrary(spelling);
    EXPECT_EQ(again, h);
    FreeLibrary(again);
  }
  auto add = reinterpret_cast<AddFn>(GetProcAddress(h, "DynTestAdd"));
  ASSERT_NE(add, nullptr) << LastLoadError();
  EXPECT_EQ(add(2, 3), 5);
  // Data symbols are looked up like functions; the result is the address of the int, not its
  // value.
  auto* value = reinterpret_cast<int*>(GetProcAddress(h, "DynTestValue"));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, 4711);

  char buf[MAX_PATH];
  DWORD n = GetModuleFileName(h, buf, sizeof buf);
  // The returned length excludes the terminator, so it gives the exact text.
  EXPECT_EQ(std::string(buf, n), TestLibPath());
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(DynLib, ReferenceCountsDecideWhenTheLibraryIsUnloaded) {
  HMODULE a = LoadLibrary("dyntestlib.dll");
  HMODULE b = LoadLibrary("DYNTESTLIB");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a, b);
  // Two loads need two frees: the first leaves the file mapped and its symbols reachable, the
  // second unmaps it.
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_TRUE(Resident(TestLibPath())) << "unloaded while a reference was left";
  EXPECT_NE(GetProcAddress(a, "DynTestAdd"), nullptr);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_FALSE(Resident(TestLibPath())) << "still loaded after the last FreeLibrary";
  // Cleared so that the code checked next must come from the failing call.
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(a));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetProcAddress(a, "DynTestAdd"), nullptr);
  // A valid address that is not a module: handles must be checked against known modules, not just
  // against null.
  int notAModule = 0;
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(&notAModule)));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

TEST_F(DynLib, MissingLibraryIsAnErrorNamingIt) {
  SetLastError(0);
  EXPECT_EQ(LoadLibrary("NOSUCHLIB42.DLL"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  std::string text = LastLoadError();
  EXPECT_NE(text.find("NOSUCHLIB42.DLL"), std::string::npos) << text;
  // The message gives both the name as asked for and the lower-cased file that was tried.
  EXPECT_NE(text.find("/libnosuchlib42.so"), std::string::npos) << text;
  EXPECT_EQ(FindModule("nosuchlib42"), nullptr) << "a failed load made a module";
  EXPECT_EQ(LoadLibrary(""), nullptr);
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST_F(DynLib, LibrariesComeOnlyFromTheLibraryFolder) {
  // A copy of a real library in a folder the caller names, and in the
  // current folder, is never loaded.
  fs::path dir = pm::test::TempDir();
  fs::copy_file(PM_DYNTESTLIB_PATH, dir / "libplanted.so");
  // Makes the planted copy reachable by relative name, so the names below would find it if the
  // current folder were searched.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (std::string name : {(dir / "libplanted.so").string(), std::string("planted.dll"),
                           std::string("./libplanted.so"), std::string("libplanted.so")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(LoadLibrary(name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  }
  // A null result alone would not show that the file was never left mapped, so the process is
  // asked as well.
  EXPECT_FALSE(Resident((dir / "libplanted.so").string()));
  // A folder in the name is dropped: the library folder's file is loaded.
  HMODULE h = LoadLibrary((dir.string() + "/DYNTESTLIB.DLL").c_str());
  ASSERT_NE(h, nullptr);
  char buf[MAX_PATH];
  DWORD n = GetModuleFileName(h, buf, sizeof buf);
  EXPECT_EQ(std::string(buf, n), TestLibPath());
  // A path with a slash makes dlopen open that file instead of searching its library path.
  EXPECT_EQ(LibraryFile("anything.dll").front(), '/');
}

TEST_F(DynLib, MissingSymbolIsProcNotFoundNamingSymbolAndLibrary) {
  HMODULE h = LoadLibrary("dyntestlib.dll");
  ASSERT_NE(h, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(h, "RunAddInMgr"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_NE(LastLoadError().find("RunAddInMgr"), std::string::npos) << LastLoadError();
  EXPECT_NE(LastLoadError().find("dyntestlib"), std::string::npos) << LastLoadError();
  // A small integer in place of the name asks for an export by position, which the real library
  // does not answer.
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  // A null name is a bad argument, kept apart from a symbol that was not found.
  EXPECT_EQ(GetProcAddress(h, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  int notAModule = 0;
  EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "DynTestAdd"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

int g_calls = 0;
// Returns the running call count, so a result of 1 shows that this function ran, and for the first
// time.
int FakeRunAddInMgr(int, int) { return ++g_calls; }
// Subtracts on purpose: 5 and 3 give 2 here but 8 in the real library, which tells the two apart.
int FakeAdd(int a, int b) { return a - b; }

TEST_F(DynLib, VirtualLibraryStandsInWithoutAFile) {
  RegisterVirtualLibrary("addinmanager.dll", {{"RunAddInMgr", AsFarProc(&FakeRunAddInMgr)}});
  HMODULE h = LoadLibrary("ADDINMANAGER.DLL");
  ASSERT_NE(h, nullptr) << LastLoadError();
  EXPECT_EQ(h, GetOrCreateModule("addinmanager"));
  EXPECT_EQ(GetModuleHandle("addinmanager.dll"), h);
  auto run = reinterpret_cast<AddFn>(GetProcAddress(h, "RunAddInMgr"));
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run(0, 0), 1);
  EXPECT_EQ(GetProcAddress(h, "Other"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  char buf[MAX_PATH];
  // A virtual library has no file behind it, so there is no path to report.
  EXPECT_EQ(GetModuleFileName(h, buf, sizeof buf), 0u);

  EXPECT_TRUE(FreeLibrary(h));
  // Unregistering follows the same name rules as loading, so case and extension may differ from
  // the registration.
  UnregisterVirtualLibrary("ADDINMANAGER");
  EXPECT_EQ(GetModuleHandle("addinmanager.dll"), nullptr);
}

TEST_F(DynLib, VirtualLibraryAnswersExportPositionsItLists) {
  // A key of # and a number lists an export by position, so "#58" answers MAKEINTRESOURCE(58).
  RegisterVirtualLibrary(
      "bynumber.dll", {{"#58", AsFarProc(&FakeAdd)}, {"DynTestAdd", AsFarProc(&FakeRunAddInMgr)}});
  HMODULE h = LoadLibrary("BYNUMBER.DLL");
  ASSERT_NE(h, nullptr);
  auto add = reinterpret_cast<AddFn>(GetProcAddress(h, MAKEINTRESOURCE(58)));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(5, 3), 2);
  // A position it does not list is missing, and so is the position's text
  // as a name of its own.
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(59)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(h, "58"), nullptr);
  FreeLibrary(h);
  UnregisterVirtualLibrary("bynumber.dll");
}

TEST_F(DynLib, VirtualLibraryIsFoundBeforeTheFile) {
  RegisterVirtualLibrary("DYNTESTLIB.DLL", {{"DynTestAdd", AsFarProc(&FakeAdd)}});
  HMODULE h = LoadLibrary("dyntestlib");
  ASSERT_NE(h, nullptr);
  auto add = reinterpret_cast<AddFn>(GetProcAddress(h, "DynTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(5, 3), 2);
  // The real file must not even be mapped while the double answers for its name.
  EXPECT_FALSE(Resident(TestLibPath()));
  FreeLibrary(h);
  // Without the double the real file is loaded again.
  UnregisterVirtualLibrary("dyntestlib");
  h = LoadLibrary("dyntestlib");
  ASSERT_NE(h, nullptr);
  add = reinterpret_cast<AddFn>(GetProcAddress(h, "DynTestAdd"));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(5, 3), 8);
}

TEST_F(DynLib, ModuleHandleOnlyForLibrariesInTheProcess) {
  EXPECT_EQ(GetModuleHandle(nullptr), ProgramModule());
  SetLastError(0);
  EXPECT_EQ(GetModuleHandle("dyntestlib.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  HMODULE h = LoadLibrary("dyntestlib.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetModuleHandle("DYNTESTLIB.DLL"), h);
  // A handle from GetModuleHandle counts no reference.
  EXPECT_TRUE(FreeLibrary(h));
  // One load and one free end the module, although GetModuleHandle also returned its handle in
  // between.
  EXPECT_EQ(GetModuleHandle("dyntestlib.dll"), nullptr);
  EXPECT_FALSE(Resident(TestLibPath()));

  // A library the program is linked with is in the process too.
  HMODULE core = GetModuleHandle("PLATFORM_CORE.DLL");
  ASSERT_NE(core, nullptr);
  char buf[MAX_PATH];
  DWORD n = GetModuleFileName(core, buf, sizeof buf);
  EXPECT_EQ(fs::path(std::string(buf, n)).filename(), "libplatform_core.so");
  // This is the C++ mangled name of LoadLibrary(const char*): 11 is the length of the name and PKc
  // the parameter type. A changed signature would change it.
  EXPECT_NE(GetProcAddress(core, "_Z11LoadLibraryPKc"), nullptr) << LastLoadError();
}

TEST_F(DynLib, ResetUnloadsEverythingAndForgetsDoubles) {
  RegisterVirtualLibrary("double", {});
  ASSERT_NE(LoadLibrary("double.dll"), nullptr);
  ASSERT_NE(LoadLibrary("dyntestlib.dll"), nullptr);
  // Neither load was paired with a free, so the reset must drop modules whatever their counts.
  ResetDynamicLibraries();
  EXPECT_FALSE(Resident(TestLibPath()));
  EXPECT_EQ(LoadLibrary("double.dll"), nullptr);
  EXPECT_EQ(GetModuleHandle("dyntestlib.dll"), nullptr);
}

}  // namespace
