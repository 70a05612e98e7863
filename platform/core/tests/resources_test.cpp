/*
 * Checks that resources compiled into this binary answer the Windows-style calls with the values
 * and error codes a Windows caller expects. The fixture tests read two modules of test scripts,
 * first through the raw find, load and lock calls, then through loaders that parse menus,
 * accelerators, toolbars, dialogs and version blocks into structures. The current resource module
 * and the chain are state shared by the whole process, so the fixture resets them around each
 * test. The last group runs the resource compiler as a child process on small scripts and checks
 * its exit status, its error text and the C++ it writes.
 */
#include "platform/core/resources.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/module.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

// POSIX leaves the declaration of environ to the program. It is passed to posix_spawn so that the
// compiler runs with the environment of the test.
extern char** environ;

namespace {
using namespace pm::platform;

// restest.rc and restest_b.rc are compiled into this binary as these modules.
HINSTANCE ModA() { return FindModule("restest_a"); }
HINSTANCE ModB() { return FindModule("restest_b"); }

// Keeps tests independent of their order: a module left current or left in the chain by one test
// would change what a null module finds in the next.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetResourceState();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both handles
    // without checking them again.
    ASSERT_NE(ModA(), nullptr) << "the test resources were not attached at load time";
    ASSERT_NE(ModB(), nullptr);
  }
  void TearDown() override { ResetResourceState(); }
};

// Copies the span into a vector because std::span has no operator==, while gtest can compare
// vectors and print them when they differ.
std::vector<BYTE> Bytes(std::span<const BYTE> s) { return {s.begin(), s.end()}; }
// The files beside the test scripts (by the source folder's absolute path:
// __FILE__ is relative when the compiler cache rewrites paths).
std::vector<BYTE> FileBytes(const std::string& name) {
  // ReadFile gives a string, whose chars may be signed. Converting them one by one to BYTE keeps
  // the bit pattern, so 0xFF in the file is 0xFF here.
  std::string s = pm::test::ReadFile(std::filesystem::path(PM_RESTEST_DATA_DIR) / name);
  return {s.begin(), s.end()};
}

// --- strings ---------------------------------------------------------------

struct StringCase {
  // One LoadString call: size is the buffer size told to the call, terminator included, and result
  // is the count returned, terminator excluded. Thus "one" needs size 4 and gives 3.
  const char* name;
  UINT id;
  int size;
  int result;
  const char* text;
};

TEST_F(Resources, LoadStringCopiesTruncatesAndTerminatesAsWindows) {
  // A string lives in block id / 16 + 1 at position id % 16. So 15 is the last entry of block 1
  // and 16 the first of block 2, and the two rows with these ids catch an off-by-one at the
  // border. In the last row 0x10001 & 0xFFFF is 1, which finds "one".
  const StringCase cases[] = {
      {"fits", 1, 10, 3, "one"},
      {"exactly fits", 1, 4, 3, "one"},
      {"cut to size-1", 1, 3, 2, "on"},
      {"size 1 gives empty", 1, 1, 0, ""},
      {"missing id in a present block", 2, 10, 0, ""},
      {"missing block", 9999, 10, 0, ""},
      {"empty string counts as missing", 105, 10, 0, ""},
      {"last of first block", 15, 40, 15, "last of block 0"},
      {"first of second block", 16, 40, 16, "first of block 1"},
      {"escapes", 100, 40, 21, "Caf\xE9 \"quoted\"\tand tab"},
      {"utf-8 script text becomes 1252", 101, 40, 13, "R\xE9sum\xE9 \x97 1252"},
      {"newline and backslash", 102, 40, 18, "line one\nline two\\"},
      {"doubled quotes", 103, 40, 8, "say \"hi\""},
      {"adjacent literals join", 104, 40, 15, "joined literals"},
      {"named id from header", 25200, 80, 34, "Create a new Ardel Model\nNew Model"},
      {"only the low word of the id counts", 0x10001, 10, 3, "one"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    char buf[80];
    // The fill makes untouched bytes recognisable. It also leaves no terminator in the buffer, so
    // the string comparison below depends on the call writing its own, even for a missing id.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(LoadString(ModA(), c.id, buf, c.size), c.result);
    EXPECT_STREQ(buf, c.text);
    // Looks at the first byte after the size the call was told. The row with size 80 uses the
    // whole buffer, so it has no such byte and must skip the check.
    if (c.size < static_cast<int>(sizeof buf)) {
      EXPECT_EQ(buf[c.size], 'x') << "wrote past the buffer";
    }
  }
}

// With size 0 there is no room even for a terminator. The answer is therefore -1, which differs
// from the 0 given for a missing string, and it is the same whether the id exists (1) or not (2).
TEST_F(Resources, LoadStringWithSizeZeroAnswersMinusOneAndWritesNothing) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(LoadString(ModA(), 1, buf, 0), -1);
  EXPECT_EQ(LoadString(ModA(), 2, buf, 0), -1);
  EXPECT_EQ(buf[0], 'x');
}

TEST_F(Resources, StringBlocksHaveThePlatformLayout) {
  // Block 1 holds ids 0-15 as 16 counted UTF-16 strings.
  std::span<const BYTE> block = FindResourceBytes(ModA(), MAKEINTRESOURCE(1), RT_STRING);
  // Each string is a little-endian 16-bit count followed by that many UTF-16 units, with no
  // terminator. Id 0 is absent and takes just a zero count; id 1 has count 3 and six bytes of
  // text.
  std::vector<BYTE> want = {0, 0, 3, 0, 'o', 0, 'n', 0, 'e', 0};
  // Ids 2 to 14 are 13 absent strings of two zero bytes each, and resize fills with zeros. With 10
  // bytes before them and 2 + 30 for id 15, the block is 68 bytes long.
  want.resize(want.size() + 13 * 2);
  const std::string last = "last of block 0";
  // The count fits in the low byte because the text has 15 characters. The high byte follows as 0,
  // and the same holds for the ASCII characters below.
  want.push_back(static_cast<BYTE>(last.size()));
  want.push_back(0);
  for (char c : last) {
    want.push_back(static_cast<BYTE>(c));
    want.push_back(0);
  }
  EXPECT_EQ(Bytes(block), want);
}

TEST_F(Resources, DocumentTemplateStringKeepsItsNewlines) {
  // This loader returns an optional string and takes no buffer size, so the text cannot be cut.
  // The leading newline matters: it marks an empty first field in a template string whose fields
  // are split at newlines.
  auto s = LoadResourceString(ModA(), 25102);
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, "\nArdel\nArdel\nArdel Models (*.xv1)\n.XV1\nArdelModel\nArdel Model");
}

TEST_F(Resources, A1252ScriptKeepsItsBytes) {
  // value_or("?") turns a missing string into an ordinary mismatch that gtest can print, instead
  // of reading an empty optional.
  EXPECT_EQ(LoadResourceString(ModB(), 201).value_or("?"), "caf\xE9 in a 1252 file: \xE9");
}

// --- modules, the current resource module and the chain ---------------------

TEST_F(Resources, TwoModulesKeepSeparateTables) {
  // Id 1 exists in both modules with different texts, so a lookup that mixed the tables would show
  // here. Ids 200 and 25101 each exist in just one of them and must not be found through the
  // other.
  EXPECT_EQ(LoadResourceString(ModA(), 1).value_or("?"), "one");
  EXPECT_EQ(LoadResourceString(ModB(), 1).value_or("?"), "one of b");
  EXPECT_FALSE(LoadResourceString(ModA(), 200));
  EXPECT_FALSE(LoadResourceString(ModB(), 25101));
  // A null module for the Windows call is the program module, which has none.
  char buf[8];
  EXPECT_EQ(LoadString(nullptr, 1, buf, sizeof buf), 0);
}

// The selector sets the current module when it is constructed and puts back the previous one when
// its scope ends. Nested selectors therefore unwind in reverse order: a, then b, then a, then b
// again, then a.
TEST_F(Resources, ScopedSelectorSwitchesTheCurrentModuleAndNests) {
  EXPECT_EQ(AfxGetResourceHandle(), ProgramModule());
  AfxSetResourceHandle(ModA());
  // For this loader a null module means "search from the current module", so the same call gives
  // different texts as the selector changes.
  EXPECT_EQ(LoadResourceString(nullptr, 1).value_or("?"), "one");
  {
    ScopedResourceHandle outer(ModB());
    EXPECT_EQ(AfxGetResourceHandle(), ModB());
    EXPECT_EQ(LoadResourceString(nullptr, 1).value_or("?"), "one of b");
    {
      ScopedResourceHandle inner(ModA());
      EXPECT_EQ(LoadResourceString(nullptr, 1).value_or("?"), "one");
    }
    EXPECT_EQ(AfxGetResourceHandle(), ModB());
  }
  EXPECT_EQ(AfxGetResourceHandle(), ModA());
}

// The steps build on each other: the chain and the current module set by one line are what the
// next lines search. Moving a line changes the expected answers after it.
TEST_F(Resources, FindResourceHandleSearchesCurrentThenProgramThenChainInJoinOrder) {
  AfxSetResourceHandle(ModA());
  // Only b has string 200: not found until b joins the chain.
  EXPECT_FALSE(LoadResourceString(nullptr, 200));
  // The answer for a resource found nowhere is still a usable handle, not null, so the caller
  // learns of the miss from the find that follows.
  EXPECT_EQ(AfxFindResourceHandle("ONLYB", RT_RCDATA), ModA()) << "fallback is the current module";
  JoinResourceChain(ModB());
  EXPECT_EQ(LoadResourceString(nullptr, 200).value_or("?"), "only in b");
  // The lower-case name finds ONLYB, so names are matched without regard to case.
  EXPECT_EQ(AfxFindResourceHandle("onlyb", RT_RCDATA), ModB());
  // a holds string 16 but not 17 of the same block of 16; b's 17 is still found.
  EXPECT_EQ(LoadResourceString(nullptr, 17).value_or("?"), "seventeen of b");
  // Both have BLOWUPU and string 1: the current module wins over the chain.
  EXPECT_EQ(AfxFindResourceHandle("BLOWUPU", RT_BITMAP), ModA());
  EXPECT_EQ(LoadResourceString(nullptr, 1).value_or("?"), "one");
  // With nothing current, a chain of b then a finds b's first.
  AfxSetResourceHandle(nullptr);
  // b joined earlier, so the chain is now b, a. Both hold BLOWUPU, and the first to join wins.
  JoinResourceChain(ModA());
  EXPECT_EQ(AfxFindResourceHandle("BLOWUPU", RT_BITMAP), ModB());
  // With no current module and no match, the fallback is the program module.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(999), RT_DIALOG), ProgramModule());
  // Leaving takes only b out of the search; a, which joined later, now answers.
  LeaveResourceChain(ModB());
  EXPECT_EQ(AfxFindResourceHandle("BLOWUPU", RT_BITMAP), ModA());
}

// --- FindResource and raw data ------------------------------------------------

TEST_F(Resources, RawDataByNumberNameAndUserTypeHasExactBytes) {
  // The expected data has 11 bytes. The odd length shows that no padding is added to the end of
  // the resource.
  const std::vector<BYTE> inline7 = {1, 0, 0xFE, 0xFF, 0x34, 0x12, 0, 0, 'a', 'b', 0};
  EXPECT_EQ(Bytes(FindResourceBytes(ModA(), MAKEINTRESOURCE(7), RT_RCDATA)), inline7);
  // A name of the form "#7" means the number 7, so it must give the same bytes as
  // MAKEINTRESOURCE(7).
  EXPECT_EQ(Bytes(FindResourceBytes(ModA(), "#7", RT_RCDATA)), inline7);
  const char table[] = "003 Entity\0Entity\0";
  // sizeof counts the terminator the compiler adds to the literal: 10 + 1 + 6 + 1 characters and
  // that one make 19 bytes, the same size that SizeofResource must report for this table.
  EXPECT_EQ(Bytes(FindResourceBytes(ModA(), "string_translation_table", RT_RCDATA)),
            std::vector<BYTE>(table, table + sizeof table));
  EXPECT_EQ(Bytes(FindResourceBytes(ModA(), "BLOB", RT_RCDATA)), FileBytes("blob.bin"));
  // A type may be a name as well as a number. Both lookups must give the content of blob.bin
  // unchanged.
  EXPECT_EQ(Bytes(FindResourceBytes(ModA(), MAKEINTRESOURCE(12), "reportdata")),
            FileBytes("blob.bin"));
}

TEST_F(Resources, FindLoadLockSizeofGiveTheResourceBytes) {
  HRSRC r = FindResource(ModA(), "STRING_TRANSLATION_TABLE", RT_RCDATA);
  ASSERT_NE(r, nullptr);
  HGLOBAL g = LoadResource(ModA(), r);
  ASSERT_NE(g, nullptr);
  // LockResource gives a plain pointer to the bytes, so the table can be read as C strings that
  // follow one another.
  const char* p = static_cast<const char*>(LockResource(g));
  EXPECT_EQ(SizeofResource(ModA(), r), 19u);
  EXPECT_STREQ(p, "003 Entity");
  // "003 Entity" has 10 characters and a terminator, so the second string starts at offset 11.
  EXPECT_STREQ(p + 11, "Entity");
  // On Windows FreeResource returns FALSE for success, so this is not a failure.
  EXPECT_EQ(FreeResource(g), FALSE);
}

TEST_F(Resources, BitmapResourceIsTheDibAndTheFileFormKeepsTheFile) {
  std::vector<BYTE> file = FileBytes("tiny.bmp");
  // The bitmap is reachable by number and by name, and both must give the same content.
  for (LPCSTR name : {MAKEINTRESOURCE(25101), static_cast<LPCSTR>("blowupu")}) {
    HRSRC r = FindResource(ModA(), name, RT_BITMAP);
    ASSERT_NE(r, nullptr);
    // A BMP file starts with a 14-byte file header that the resource form leaves out.
    // LoadBitmapFile has to put those 14 bytes back so that its result equals the file.
    ASSERT_EQ(SizeofResource(ModA(), r), file.size() - 14);
    const BYTE* dib = static_cast<const BYTE*>(LockResource(LoadResource(ModA(), r)));
    EXPECT_EQ(dib[0], 40) << "a DIB starts with its 40-byte header";
    EXPECT_EQ(Bytes(LoadBitmapFile(ModA(), name)), file);
  }
  EXPECT_EQ(Bytes(LoadIconFile(ModA(), MAKEINTRESOURCE(25101))), FileBytes("tiny.ico"));
  // A missing resource gives an empty span, not an error that the caller must catch.
  EXPECT_TRUE(LoadCursorFile(ModA(), MAKEINTRESOURCE(25101)).empty());
}

// The error tells how far the search got: a handle that is no module, a module with no resources,
// a type not in the module, or a name not found under the type. Malformed names are reported as a
// bad parameter instead.
TEST_F(Resources, MissingResourcesSetTheWindowsErrors) {
  struct Case {
    const char* name;
    HINSTANCE module;
    LPCSTR res;
    LPCSTR type;
    DWORD error;
  };
  // The address of a local int is not null but belongs to no module, so the lookup must recognise
  // its own handles and refuse others.
  int not_a_module = 0;
  const Case cases[] = {
      {"missing name", ModA(), "NOPE", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"missing type", ModA(), MAKEINTRESOURCE(1), RT_GROUP_CURSOR, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"module without resources", ProgramModule(), MAKEINTRESOURCE(1), RT_RCDATA,
       ERROR_RESOURCE_DATA_NOT_FOUND},
      {"not a module", reinterpret_cast<HINSTANCE>(&not_a_module), MAKEINTRESOURCE(7), RT_RCDATA,
       ERROR_INVALID_HANDLE},
      {"number 0", ModA(), MAKEINTRESOURCE(0), RT_RCDATA, ERROR_INVALID_PARAMETER},
      {"bad #number", ModA(), "#7x", RT_RCDATA, ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the thread's last error so that a code left by the row before cannot make this row
    // pass.
    SetLastError(0);
    EXPECT_EQ(FindResource(c.module, c.res, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The same idea for a resource handle: an unknown address must give size 0 and a null handle.
  int bogus = 0;
  EXPECT_EQ(SizeofResource(ModA(), reinterpret_cast<HRSRC>(&bogus)), 0u);
  EXPECT_EQ(LoadResource(ModA(), reinterpret_cast<HRSRC>(&bogus)), nullptr);
  // This handle is valid, but for b. Asking a for it must fail, so a resource handle is only good
  // together with its own module.
  HRSRC in_b = FindResource(ModB(), "ONLYB", RT_RCDATA);
  ASSERT_NE(in_b, nullptr);
  EXPECT_EQ(LoadResource(ModA(), in_b), nullptr) << "a resource of b is not a's";
}

TEST_F(Resources, DetachedTableIsGoneAsWhenItsLibraryUnloads) {
  // The registration is given a pointer and a count. Static storage keeps the entry and its data
  // alive for as long as anything could still point to them.
  static const BYTE data[] = {'x'};
  // The entry reads as type number 10, name "TEMP", then the data and its size of 1. Type and name
  // each have a text and a number form, and the unused one is null or 0.
  static const ResourceEntry entries[] = {{nullptr, 10, "TEMP", 0, data, 1, 0}};
  // The handle is taken before the table is attached and is used again after it is gone, so a
  // module's handle does not depend on its having resources.
  HINSTANCE m = GetOrCreateModule("restest_unloaded");
  {
    // The constructor attaches the table and the destructor detaches it at the end of this block,
    // which plays the part of the library's load and unload.
    ResourceRegistration reg("restest_unloaded", entries, 1);
    EXPECT_EQ(FindResourceBytes(m, "temp", RT_RCDATA).size(), 1u);
  }
  EXPECT_TRUE(FindResourceBytes(m, "temp", RT_RCDATA).empty());
}

// --- structured resources -------------------------------------------------------

TEST_F(Resources, MenuKeepsPopupsSeparatorsGreyedItemsAndShortcuts) {
  auto m = LoadMenuTemplate(ModA(), MAKEINTRESOURCE(25101));
  // The fatal checks on the result and on the sizes come first because the lines after them
  // dereference and index what they checked.
  ASSERT_TRUE(m);
  ASSERT_EQ(m->items.size(), 2u);
  const MenuItem& file = m->items[0];
  EXPECT_EQ(file.text, "&File");
  EXPECT_EQ(file.flags, MF_POPUP);
  ASSERT_EQ(file.items.size(), 6u);
  // The text keeps the tab and the shortcut after it as one string; it is not split into label and
  // shortcut.
  EXPECT_EQ(file.items[0].text, "&New...\tCtrl+N");
  EXPECT_EQ(file.items[0].id, 25200u);
  EXPECT_EQ(file.items[0].flags, 0u);
  EXPECT_EQ(file.items[2].flags, MF_SEPARATOR);
  EXPECT_EQ(file.items[3].text, "Recent File");
  EXPECT_EQ(file.items[3].id, 57616u);
  EXPECT_EQ(file.items[3].flags, MF_GRAYED);
  EXPECT_EQ(file.items[5].id, 57665u);
  const MenuItem& tools = m->items[1];
  ASSERT_EQ(tools.items.size(), 2u);
  EXPECT_EQ(tools.items[0].flags, MF_POPUP);
  ASSERT_EQ(tools.items[0].items.size(), 1u);
  EXPECT_EQ(tools.items[0].items[0].id, 25800u);
  // Several options on one item are combined in one flags value, and here the item sits two
  // pop-ups deep.
  EXPECT_EQ(tools.items[0].items[0].flags, MF_CHECKED | MF_DISABLED);
  EXPECT_EQ(tools.items[1].text, "&Preferences...");
}

TEST_F(Resources, AcceleratorsCarryKeyModifiersAndCommand) {
  auto a = LoadAcceleratorTable(ModA(), MAKEINTRESOURCE(25101));
  ASSERT_TRUE(a);
  struct Want {
    BYTE fVirt;
    WORD key, cmd;
  };
  // With FVIRTKEY the key is a virtual-key code, without it a character code, which is why 'a'
  // keeps its lower case. The rows stand in script order. The last expects plain FVIRTKEY, so a
  // mark for the end of the compiled table must not show up in fVirt.
  const Want want[] = {
      {FVIRTKEY | FCONTROL, 'N', 25200},
      {FVIRTKEY | FCONTROL, 0x2E, 25291},
      {FVIRTKEY | FCONTROL | FSHIFT, 0x7A, 25735},
      {FVIRTKEY | FALT | FNOINVERT, 0x73, 57665},
      {0, 3, 25710},
      {0, 'a', 25711},
      {FVIRTKEY, 'G', 25288},
  };
  // Must be fatal, since the loop runs to a->size() and indexes want with the same i.
  ASSERT_EQ(a->size(), std::size(want));
  for (size_t i = 0; i < a->size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*a)[i].fVirt, want[i].fVirt);
    EXPECT_EQ((*a)[i].key, want[i].key);
    EXPECT_EQ((*a)[i].cmd, want[i].cmd);
  }
}

TEST_F(Resources, ToolbarHasButtonSizeAndIds) {
  auto t = LoadToolbarTemplate(ModA(), MAKEINTRESOURCE(25101));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width, 16);
  EXPECT_EQ(t->height, 15);
  // The 0 between the ids is a separator, kept in its place so that the buttons stay in order.
  EXPECT_EQ(t->items, (std::vector<WORD>{25200, 25201, 0, 25203}));
}

TEST_F(Resources, DialogTemplateHasCaptionFontRectAndControls) {
  auto d = LoadDialogTemplate(ModA(), MAKEINTRESOURCE(201));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->caption, "Ardel");
  // Styles are compared as whole values, so a default bit that is missing or a bit that was not
  // asked for fails just like a wrong one.
  EXPECT_EQ(d->style, 0x80u | 0x80000000u | 0x00C00000u | 0x00080000u | 0x40u);
  EXPECT_EQ(d->ex_style, 0x400u);
  EXPECT_EQ(d->font, "MS Sans Serif");
  EXPECT_EQ(d->point_size, 8);
  EXPECT_EQ(d->weight, 400);
  EXPECT_EQ(d->charset, 1);
  EXPECT_EQ(std::vector<int>({d->x, d->y, d->cx, d->cy}), std::vector<int>({10, 20, 220, 120}));
  struct Want {
    DWORD id;
    const char* cls;
    const char* text;
    DWORD style;
  };
  const DWORD child = 0x50000000;  // WS_CHILD | WS_VISIBLE
  // Each row gives the complete style: the child bits, the defaults of that kind of control and
  // what the script adds or takes away. Id 65535 is -1 cut to the 16 bits a template holds, so
  // several static controls may share it.
  const Want want[] = {
      {65535, "Static", "I would like to ", child | 0x20000},
      {1002, "Button", "&Create model ", child | 0x9 | 0x20000 | 0x10000},
      {1001, "Edit", "", child | 0x10000 | 0x80},  // NOT WS_BORDER took the default off
      {1003, "ListBox", "", child | 0x1 | 0x800000 | 0x2 | 0x200000},
      {1004, "ComboBox", "", child | 0x10000 | 0x3 | 0x200000},
      // A written kind of combo box replaces the default simple one: an
      // editable drop-down stays editable.
      {1008, "ComboBox", "", child | 0x10000 | 0x2 | 0x40},
      {1009, "ComboBox", "", child | 0x10000 | 0x1},
      {1005, "SftTreeControl32", "", child | 0x800000 | 0x10000},
      {1006, "msctls_updown32", "Spin1", child | 0x36},
      {65535, "Static", "", child | 0x3},
      {1007, "Button", "SAVE", child | 0x10000},
      {1, "Button", "OK", child | 0x1 | 0x10000},
      {2, "Button", "Cancel", child | 0x10000},
  };
  ASSERT_EQ(d->controls.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    const DialogControl& c = d->controls[i];
    EXPECT_EQ(c.id, want[i].id);
    EXPECT_EQ(c.window_class, want[i].cls);
    EXPECT_EQ(c.text, want[i].text);
    EXPECT_EQ(c.style, want[i].style);
  }
  // The tree control: extended styles are kept apart from the ordinary style checked in the loop.
  EXPECT_EQ(d->controls[7].ex_style, 0x200u);
  // This static control names its content by number, not by text. The number goes to text_id, and
  // text stays empty, as the row above expects.
  EXPECT_EQ(d->controls[9].text_id, 25101);
  EXPECT_EQ(
      std::vector<int>({d->controls[3].x, d->controls[3].y, d->controls[3].cx, d->controls[3].cy}),
      std::vector<int>({7, 50, 120, 40}));

  // This dialog is found by name and has no caption. Its style accordingly lacks the 0x00C00000
  // that the first dialog has.
  auto p = LoadDialogTemplate(ModA(), "PrintDlgBox");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->caption, "");
  EXPECT_EQ(p->style, 0x80u | 0x80000000u | 0x00080000u | 0x40u);
  ASSERT_EQ(p->controls.size(), 3u);
  EXPECT_EQ(p->controls[0].style, child | 0x1 | 0x20000);
  EXPECT_EQ(p->controls[1].style, child | 0x7);
  EXPECT_EQ(p->controls[2].text, "&Read only");
}

TEST_F(Resources, VersionBlockHasFixedFieldsStringsAndTranslation) {
  auto v = LoadVersionInfo(ModA());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->file_version_ms, 0x00040001u);
  EXPECT_EQ(v->file_version_ls, 440u << 16);
  EXPECT_EQ(v->product_version_ms, 0x00040001u);
  EXPECT_EQ(v->file_type, 2u);
  ASSERT_EQ(v->string_tables.size(), 1u);
  EXPECT_EQ(v->string_tables[0].key, "040904b0");
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(v->string_tables[0].values,
            (std::vector<Pair>{{"FileVersion", "4.1.440.0"}, {"ProductName", "Ardel"}}));
  // The value holds the language in its low word and the code page in its high word, so 0x04B00409
  // belongs to the table key "040904b0", which writes the language first.
  EXPECT_EQ(v->translations, (std::vector<DWORD>{0x04B00409}));
}

// Every proper prefix of a compiled template is malformed; the parsers must
// say so without reading past the end.
TEST_F(Resources, ParsersRejectEveryTruncationOfRealTemplates) {
  struct Case {
    const char* name;
    std::span<const BYTE> data;
    // The lambdas in the table capture nothing, so they convert to this plain function pointer.
    // They reduce the different result types to whether a value came back.
    bool (*parse)(std::span<const BYTE>);
  };
  const Case cases[] = {
      {"menu", FindResourceBytes(ModA(), MAKEINTRESOURCE(25101), RT_MENU),
       [](std::span<const BYTE> d) { return ParseMenuTemplate(d).has_value(); }},
      {"accelerators", FindResourceBytes(ModA(), MAKEINTRESOURCE(25101), RT_ACCELERATOR),
       [](std::span<const BYTE> d) { return ParseAcceleratorTable(d).has_value(); }},
      {"toolbar", FindResourceBytes(ModA(), MAKEINTRESOURCE(25101), RT_TOOLBAR),
       [](std::span<const BYTE> d) { return ParseToolbarTemplate(d).has_value(); }},
      {"dialog", FindResourceBytes(ModA(), MAKEINTRESOURCE(201), RT_DIALOG),
       [](std::span<const BYTE> d) { return ParseDialogTemplate(d).has_value(); }},
      {"version", FindResourceBytes(ModA(), MAKEINTRESOURCE(1), RT_VERSION),
       [](std::span<const BYTE> d) { return ParseVersionInfo(d).has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // If the resource were missing, the loop over its prefixes would not run and the row would
    // check nothing.
    ASSERT_FALSE(c.data.empty());
    EXPECT_TRUE(c.parse(c.data));
    // Runs from the empty prefix to one byte short of the whole. The rule is strict: a parser that
    // ignored missing trailing bytes would accept the longest prefix and fail here.
    for (size_t n = 0; n < c.data.size(); ++n) {
      // A copy of exactly n bytes, so that the sanitizer sees any overread.
      std::vector<BYTE> cut(c.data.begin(), c.data.begin() + static_cast<long>(n));
      EXPECT_FALSE(c.parse(cut)) << "prefix of " << n << " bytes";
    }
  }
}

// --- the compiler ------------------------------------------------------------------

struct RunResult {
  int status = -1;
  std::string err;
};

// Runs the compiler once on the given text and waits for it. The output and error files have fixed
// names in the temporary directory, so a later run replaces the results of an earlier one; callers
// read them before running again.
RunResult RunCompiler(const std::string& script_text, const std::string& script_name = "bad.rc") {
  auto script = pm::test::WriteTempFile(script_name, script_text);
  auto out = pm::test::TempDir() / "out.cpp";
  auto err = pm::test::TempDir() / "err.txt";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Descriptor 2 is opened on the file in the child only, so the messages of the compiler are
  // caught while the test keeps its own standard error. O_TRUNC drops the text of the run before.
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string exe = PM_RESCOMP_PATH;
  std::vector<std::string> args = {exe, script.string(), out.string(), "--module", "m"};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must neither change nor go away before the
  // spawn. The list has to end with a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  RunResult r;
  // posix_spawn returns 0 on success and an error number otherwise; it does not use -1 and errno.
  // It takes exe as a path and does not search PATH.
  if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
    int st = 0;
    // Waiting first means the child has finished writing before err.txt is read below, and it
    // leaves no zombie process.
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  posix_spawn_file_actions_destroy(&fa);
  r.err = pm::test::ReadFile(err);
  return r;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ResourceCompiler, RejectsBadScriptsWithFileLineAndMessage) {
  struct Case {
    const char* name;
    std::string script;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"duplicate string id", "STRINGTABLE\nBEGIN\n 1 \"a\"\n 1 \"b\"\nEND\n", 4,
       "duplicate string id 1"},
      {"duplicate resource", "1 RCDATA BEGIN 1 END\n\n1 RCDATA BEGIN 2 END\n", 3,
       "duplicate resource 1 of type 10"},
      {"duplicate named dialog", "X DIALOG 0,0,1,1\nBEGIN\nEND\nx DIALOG 0,0,1,1\nBEGIN\nEND\n", 4,
       "duplicate resource X"},
      {"unknown menu keyword",
       "1 MENU\nBEGIN\n  POPUP \"a\"\n  BEGIN\n    MENUITM \"x\", 1\n  END\nEND\n", 5,
       "unknown keyword 'MENUITM'"},
      {"unknown control", "1 DIALOG 0,0,10,10\nBEGIN\n  LTXT \"a\", 1, 0,0,1,1\nEND\n", 3,
       "unknown control 'LTXT'"},
      {"unknown style name", "1 DIALOG 0,0,10,10\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN\nEND\n", 2,
       "unknown name 'WS_BOGUS'"},
      {"missing bitmap file", "\n\n5 BITMAP \"no-such.bmp\"\n", 3, "cannot open file"},
      {"not a bitmap", "5 BITMAP \"bad.rc\"\n", 1, "is not a BMP file"},
      {"unterminated string", "STRINGTABLE BEGIN\n 1 \"abc\nEND\n", 2, "unterminated string"},
      {"char without 1252 byte", "STRINGTABLE BEGIN\n 1 \"\xE2\x82\xAC ok \xE4\xB8\xAD\"\nEND\n", 2,
       "has no code page 1252 byte"},
      {"unknown escape", "STRINGTABLE BEGIN 1 \"a\\q\" END\n", 1, "unknown escape"},
      {"missing include", "#include \"nothere.h\"\n", 1, "cannot open included file"},
      {"unknown directive", "\n#ifdef X\n", 2, "unknown directive '#ifdef'"},
      {"empty popup", "1 MENU BEGIN\n POPUP \"a\"\n BEGIN\n END\nEND\n", 3, "has no items"},
      {"accelerator without type", "1 ACCELERATORS BEGIN\n 65, 100\nEND\n", 2,
       "needs VIRTKEY or ASCII"},
      {"missing comma", "1 TOOLBAR 16 15 BEGIN END\n", 1, "expected ','"},
      {"string id too big", "STRINGTABLE BEGIN\n 70000 \"a\"\nEND\n", 2, "does not fit in 16 bits"},
      {"no END", "STRINGTABLE BEGIN\n 1 \"a\"\n", 2, "STRINGTABLE has no END"},
      {"define refers to itself", "#define A (A)\n1 RCDATA BEGIN\n A\nEND\n", 1,
       "nested too deeply"},
      {"pop-ups nested too deeply", "1 MENU\nBEGIN\n" + Repeat("POPUP \"p\" BEGIN\n", 20), 19,
       "pop-ups nested too deeply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunResult r = RunCompiler(c.script);  // must end, not recurse without bound
    EXPECT_EQ(r.status, 1) << r.err;
    // Builds the full "path:line: error: " prefix, so a right message with a wrong line number
    // still fails.
    std::string where =
        (pm::test::TempDir() / "bad.rc").string() + ":" + std::to_string(c.line) + ": error: ";
    EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ResourceCompiler, ErrorInAnIncludedFileNamesThatFile) {
  // The header must exist before the compiler runs. Its third line repeats a define with the same
  // value, which is accepted; only the fourth, with another value, is an error.
  pm::test::WriteTempFile("ids.h",
                          "#define IDC_STATIC -1\n#define A 1\n#define A 1\n#define A 2\n");
  RunResult r = RunCompiler("#include \"ids.h\"\n");
  EXPECT_EQ(r.status, 1);
  std::string where =
      (pm::test::TempDir() / "ids.h").string() + ":4: error: 'A' is already defined differently";
  EXPECT_NE(r.err.find(where), std::string::npos) << r.err;
}

TEST(ResourceCompiler, GoodScriptCompiles) {
  // X is 3, so it names resource number 3, and X + 1 is stored as the 16-bit value 4. With the one
  // character of "t", which gets no terminator, that makes 3 bytes.
  RunResult r = RunCompiler("#define X 3\nX RCDATA BEGIN X + 1, \"t\" END\n", "good.rc");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string out = pm::test::ReadFile(pm::test::TempDir() / "out.cpp");
  // Defines are evaluated in names and data; the table names type 10, number 3, 3 bytes.
  EXPECT_NE(out.find("\"\\004\\000t\""), std::string::npos) << out;
  EXPECT_NE(out.find("{nullptr, 10, nullptr, 3, kData0, 3, 0}"), std::string::npos) << out;
  // The name "m" comes from the --module argument in RunCompiler and ties the table to its module.
  EXPECT_NE(out.find("ResourceRegistration kRegistration(\"m\""), std::string::npos) << out;
}

}  // namespace
