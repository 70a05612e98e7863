// The string table, menus, accelerator tables, toolbars and version block of
// the resource library, read back through its module handle.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::AccelEntry;
using pm::platform::MenuItem;
using pm::platform::MenuTemplate;

// Virtual keys of the accelerator tables.
constexpr WORD kEscape = 0x1B, kEnd = 0x23, kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27,
               kDown = 0x28, kDelete = 0x2E, kF1 = 0x70, kF2 = 0x71, kF4 = 0x73, kF5 = 0x74,
               kF7 = 0x76, kF8 = 0x77, kF9 = 0x78, kF11 = 0x7A, kF12 = 0x7B;

// The keyboard-only commands: no menu item, no prompt.
bool IsKeyboardCommand(UINT id) { return (id >= 25720 && id <= 25737) || id == 25284 || id == 840; }

// Reads a string through LoadString and hands back both views of it: the text up to the first
// terminator, and through length the count the call reported. Tests compare the two, so a wrong
// count shows even when the text is right.
std::string Load(UINT id, int* length = nullptr) {
  char buffer[2048];
  // Filling with 'x' means an empty result can only come from a terminator the call wrote, not
  // from a buffer that happened to hold zeros.
  std::memset(buffer, 'x', sizeof buffer);
  const int n = LoadString(GetRC_Handle(), id, buffer, sizeof buffer);
  if (length != nullptr) *length = n;
  return std::string(buffer);
}

// EXPECT is used because a gtest ASSERT needs a void function. On failure the caller gets an empty
// template, so tests must check for emptiness or a null pop-up before relying on the content.
MenuTemplate LoadMenu(WORD id) {
  auto menu = pm::platform::LoadMenuTemplate(GetRC_Handle(), MAKEINTRESOURCE(id));
  EXPECT_TRUE(menu.has_value()) << "menu " << id;
  return menu.value_or(MenuTemplate{});
}

// Searches one level only, and the text must match exactly, including the & of the mnemonic. The
// result points into items, so the MenuTemplate has to stay alive in a local while the pointer is
// used; a temporary would leave it dangling.
const MenuItem* FindPopup(const std::vector<MenuItem>& items, const std::string& text) {
  for (const MenuItem& item : items) {
    if ((item.flags & MF_POPUP) != 0 && item.text == text) return &item;
  }
  return nullptr;
}

// Keeps template order and drops separators and nested pop-ups without descending into them.
// Greyed commands stay in the list.
std::vector<UINT> CommandIds(const MenuItem& popup) {
  std::vector<UINT> ids;
  for (const MenuItem& item : popup.items) {
    if ((item.flags & (MF_POPUP | MF_SEPARATOR)) == 0) ids.push_back(item.id);
  }
  return ids;
}

// Walks the whole menu tree. A pop-up contributes its children but not an id of its own, and ids
// accumulates over calls, so a command found in several menus counts once.
void CollectCommands(const std::vector<MenuItem>& items, std::set<UINT>& ids) {
  for (const MenuItem& item : items) {
    if ((item.flags & MF_POPUP) != 0) {
      CollectCommands(item.items, ids);
    } else if ((item.flags & MF_SEPARATOR) == 0) {
      ids.insert(item.id);
    }
  }
}

// Drives both the pop-up check and the prompt check; a menu left out of this list is covered by
// neither.
const std::vector<WORD> kMenuIds = {25101, 25102, 25106, 25107, 25116, 25117, 25118,
                                    25119, 25120, 25121, 25122, 25123, 25124, 25125,
                                    25126, 25127, 25128, 25129, 25130};

// The expected length is taken from text with strlen, so an entry cannot hold an embedded null
// character.
struct NamedString {
  UINT id;
  const char* text;
};

// Texts other code depends on byte for byte: order prefixes, inserts, line
// breaks, embedded quotes and backslashes.
const NamedString kNamedStrings[] = {
    {25101, "Halvane Ardel"},
    {10048, "12Page %d - %d"},
    {14173, "WORKING"},
    {14174, "DRAFT"},
    {14175, "RECOMMENDED"},
    {14176, "PUBLICATION"},
    {14177, "UNKNOWN"},
    {25200, "Create a new Ardel Model\nNew Model"},
    {13031, "%s is not a .XV1 file.\n\nModel is not loaded."},
    {13040, "Error while loading file.\n\nCannot process model data in file."},
    {10422, "Last chance router failure."},
    {25102, "\nArdel\nArdel\nArdel Models (*.xv1)\n.XV1\nArdelModel\nArdel Model"},
    {25107, "\nGrid\nGrid\nGrid Data (*.txt)\n.txt\nArdel.Grid.0\\Grid Model"},
    {10328, "0. Out of Memory"},
    {10043, "123Report is %lu bytes in %lu lines on %d pages.\nContinue?"},
    {3903, "1234Unable to establish %sconnection to %s%s%s"},
    {9010, "Models (*.xv1)|*.xv1|IDEF0 IDL Files (*.idl)|*.idl|XML Files (*.xml)|*.xml|"},
    {10635, "\\StringFileInfo\\040904E4\\ProductVersion"},
    {10569, "      Activity \"%.55s\" has no Control"},
    {10710, "-13 0 0 0 400 0 0 0 0 3 2 1 34 100 'Arial"},
    {10285, "May "},
    {16663, "12Version %s (%s)"},
    {57345, "Ready"},
    {3905,
     "[TableInsertTable(.ConvertFrom=\"\",.NumColumns =\"%ld\",.NumRows=\"1\","
     ".InitialColWidth=\"Auto\")]"},
    {14007, "SOFTWARE\\Halvane\\Norvex Quorba\\%s"},
};

TEST(UiStrings, NamedTextsAreByteExactWithTheirLengths) {
  for (const NamedString& s : kNamedStrings) {
    SCOPED_TRACE(s.id);
    // -2 is neither a text length nor the 0 of a missing string, so a count that was never set
    // cannot pass.
    int n = -2;
    EXPECT_EQ(Load(s.id, &n), s.text);
    // Trailing blanks and digits at the front count too: "May " must report 4 and "12Page %d - %d"
    // 14.
    EXPECT_EQ(n, static_cast<int>(std::strlen(s.text)));
  }
}

TEST(UiStrings, MissingIdGivesEmptyTextAndZero) {
  // 3908 and 16414 are numbers the table keeps without a text; 1 and 65000
  // are unused.
  for (UINT id : {1u, 3908u, 16414u, 65000u}) {
    SCOPED_TRACE(id);
    int n = -2;
    EXPECT_EQ(Load(id, &n), "");
    EXPECT_EQ(n, 0);
    // The two calls report absence differently: LoadString gives an empty text and 0,
    // LoadResourceString an empty optional.
    EXPECT_FALSE(pm::platform::LoadResourceString(GetRC_Handle(), id).has_value());
  }
}

TEST(UiStrings, KeyboardCommandsHaveNoPrompt) {
  // Both ends are included, 18 ids in all. The range and the two single ids below mirror
  // IsKeyboardCommand, so they have to change together.
  for (UINT id = 25720; id <= 25737; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(pm::platform::LoadResourceString(GetRC_Handle(), id).has_value());
  }
  EXPECT_FALSE(pm::platform::LoadResourceString(GetRC_Handle(), 25284).has_value());
  EXPECT_FALSE(pm::platform::LoadResourceString(GetRC_Handle(), 840).has_value());
}

TEST(UiMenus, EveryMenuLoadsWithPopups) {
  for (WORD id : kMenuIds) {
    SCOPED_TRACE(id);
    const MenuTemplate menu = LoadMenu(id);
    // A menu that failed to load arrives here empty, and the loop below would then pass without
    // checking anything.
    ASSERT_FALSE(menu.items.empty());
    for (const MenuItem& top : menu.items) {
      EXPECT_NE(top.flags & MF_POPUP, 0u) << top.text;
      EXPECT_FALSE(top.items.empty()) << top.text;
    }
  }
}

TEST(UiMenus, DiagramFileExportHoldsItsCommandsInOrder) {
  const MenuTemplate menu = LoadMenu(25102);
  const MenuItem* file = FindPopup(menu.items, "&File");
  ASSERT_NE(file, nullptr);
  const MenuItem* exports = FindPopup(file->items, "&Export");
  ASSERT_NE(exports, nullptr);
  EXPECT_EQ(CommandIds(*exports),
            (std::vector<UINT>{25226, 25211, 25212, 25213, 25214, 25210, 25215, 25228, 25216}));
  // CommandIds leaves out separators and pop-ups, so a size equal to its nine ids proves that
  // Export holds nothing but commands. It also keeps the index in the next check within range.
  ASSERT_EQ(exports->items.size(), 9u);
  EXPECT_EQ(exports->items[4].text, "Tevro 4.1 (XV&X)...");
  const MenuItem* imports = FindPopup(file->items, "&Import");
  ASSERT_NE(imports, nullptr);
  EXPECT_EQ(CommandIds(*imports),
            (std::vector<UINT>{25227, 25217, 25218, 25219, 25220, 25221, 25223, 25224}));
}

TEST(UiMenus, ShortcutTextsSeparatorsAndGreyedItemsAreKept) {
  const MenuTemplate menu = LoadMenu(25102);
  const MenuItem* file = FindPopup(menu.items, "&File");
  ASSERT_NE(file, nullptr);
  ASSERT_FALSE(file->items.empty());
  // The shortcut is part of the item text, after a tab, so it must survive loading along with the
  // mnemonic.
  EXPECT_EQ(file->items.front().text, "&New...\tCtrl+N");
  EXPECT_EQ(file->items.back().text, "E&xit\tAlt+F4");
  EXPECT_EQ(file->items.back().id, 57665u);
  EXPECT_EQ(file->items.size(), 19u);  // 11 commands, 2 pop-ups, 6 separators
  int separators = 0;
  // The comparison yields 0 or 1, so the sum counts the separators.
  for (const MenuItem& item : file->items) separators += (item.flags & MF_SEPARATOR) != 0;
  EXPECT_EQ(separators, 6);

  const MenuItem* edit = FindPopup(menu.items, "&Edit");
  ASSERT_NE(edit, nullptr);
  // A set makes the check independent of item order. Only the direct items of Edit are looked at.
  std::set<UINT> greyed;
  for (const MenuItem& item : edit->items) {
    if ((item.flags & MF_GRAYED) != 0) greyed.insert(item.id);
  }
  EXPECT_EQ(greyed, (std::set<UINT>{25286, 25291, 25287}));
}

TEST(UiMenus, CascadesOfTheModelAndToolsMenus) {
  const MenuTemplate menu = LoadMenu(25102);
  const MenuItem* model = FindPopup(menu.items, "M&odel");
  ASSERT_NE(model, nullptr);
  const MenuItem* arrows = FindPopup(model->items, "Default Arro&w Types");
  ASSERT_NE(arrows, nullptr);
  EXPECT_EQ(CommandIds(*arrows), (std::vector<UINT>{25933, 25935, 25934, 25936, 25937}));
  const MenuItem* tools = FindPopup(menu.items, "&Tools");
  ASSERT_NE(tools, nullptr);
  const MenuItem* builder = FindPopup(tools->items, "Report Builder");
  ASSERT_NE(builder, nullptr);
  // One command and one separator; the size check comes first because both items are then read by
  // index.
  ASSERT_EQ(builder->items.size(), 2u);
  EXPECT_EQ(builder->items[0].id, 25780u);
  EXPECT_NE(builder->items[1].flags & MF_SEPARATOR, 0u);
  ASSERT_NE(FindPopup(tools->items, "Add-Ins"), nullptr);
}

// An expected accelerator. The modifiers hold just the Ctrl, Shift and Alt bits; FVIRTKEY is added
// when comparing.
struct Accel {
  WORD key;
  BYTE modifiers;
  WORD cmd;
};

TEST(UiAccelerators, DiagramTableHasEveryKeyAndModifier) {
  const BYTE C = FCONTROL, S = FSHIFT, A = FALT;
  const Accel expected[] = {
      {'G', C, 25288},     {'N', C, 25200},   {'O', C, 25201},      {'P', C, 25206},
      {'S', C, 25203},     {'T', C, 25311},   {kDelete, 0, 25286},  {kDelete, C, 25291},
      {kDown, 0, 25722},   {kDown, S, 25726}, {kEnd, 0, 25730},     {kEnd, S, 25731},
      {kEscape, 0, 25284}, {kF1, 0, 57670},   {kF1, S, 57669},      {kF11, C, 25734},
      {kF11, S, 25737},    {kF11, A, 25732},  {kF11, C | S, 25735}, {kF11, S | A, 25733},
      {kF12, 0, 25283},    {kF2, 0, 840},     {kF4, A, 57665},      {kF5, 0, 25912},
      {kF7, 0, 25376},     {kF8, A, 25736},   {kF9, A, 25285},      {kHome, 0, 25720},
      {kHome, S, 25721},   {kLeft, 0, 25724}, {kLeft, S, 25728},    {kRight, 0, 25725},
      {kRight, S, 25729},  {kUp, 0, 25723},   {kUp, S, 25727},      {'W', C, 25225},
  };
  const auto table = pm::platform::LoadAcceleratorTable(GetRC_Handle(), MAKEINTRESOURCE(25101));
  ASSERT_TRUE(table.has_value());
  // Must stay fatal and ahead of the loop: expected has 36 rows, and a longer table would index
  // past its end.
  ASSERT_EQ(table->size(), 36u);
  for (std::size_t i = 0; i < table->size(); ++i) {
    SCOPED_TRACE(i);
    const AccelEntry& e = (*table)[i];
    EXPECT_EQ(e.key, expected[i].key);
    // FNOINVERT is masked out, so either setting of it passes. For Ctrl+Shift+F11 the expected
    // value is 1 | 4 | 8 = 0x0D, and a stored 0x0F also reduces to 0x0D.
    EXPECT_EQ(e.fVirt & ~FNOINVERT, FVIRTKEY | expected[i].modifiers);
    EXPECT_EQ(e.cmd, expected[i].cmd);
  }
}

TEST(UiAccelerators, DictionaryTableHasPrintAndSave) {
  const auto table = pm::platform::LoadAcceleratorTable(GetRC_Handle(), MAKEINTRESOURCE(25107));
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ((*table)[0].key, 'P');
  EXPECT_EQ((*table)[0].cmd, 25704);
  EXPECT_EQ((*table)[1].key, 'S');
  EXPECT_EQ((*table)[1].cmd, 25706);
  // Both entries must be virtual keys with Ctrl and no other modifier.
  for (const AccelEntry& e : *table) EXPECT_EQ(e.fVirt & ~FNOINVERT, FVIRTKEY | FCONTROL);
}

TEST(UiToolbars, ButtonsInOrderWithoutSeparators) {
  const std::vector<WORD> standard = {25200, 25201, 25203, 25206, 25225, 25780, 25751, 25752, 25376,
                                      25313, 25775, 25701, 25702, 25703, 25704, 25706, 25712};
  const std::vector<WORD> toolbox = {25900, 25901, 25915, 25921, 25903, 25904, 25905, 25906,
                                     25907, 25908, 25909, 25918, 25916, 25920, 25917, 25910,
                                     25919, 25911, 25912, 25913, 25914, 25240, 25242, 25244,
                                     25248, 25247, 25246, 25245, 25250, 25252, 25253, 25753};
  // The rows hold references, so both vectors must outlive this array.
  const struct {
    WORD id;
    const std::vector<WORD>& buttons;
  } cases[] = {{25101, standard}, {25103, toolbox}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto bar = pm::platform::LoadToolbarTemplate(GetRC_Handle(), MAKEINTRESOURCE(c.id));
    ASSERT_TRUE(bar.has_value());
    EXPECT_EQ(bar->width, 16);
    EXPECT_EQ(bar->height, 15);
    // Comparing whole vectors fixes order and count, so an extra entry such as a 0 would fail.
    EXPECT_EQ(bar->items, c.buttons);
  }
  EXPECT_EQ(standard.size(), 17u);
  EXPECT_EQ(toolbox.size(), 32u);
}

// Every command of every menu and toolbar shows a status-bar prompt; only the
// keyboard commands have none.
TEST(UiPrompts, EveryMenuAndToolbarCommandHasAPrompt) {
  // Gathers commands from menus and toolbars into one set, so a command offered in both is looked
  // up once.
  std::set<UINT> ids;
  for (WORD id : kMenuIds) CollectCommands(LoadMenu(id).items, ids);
  for (WORD id : {25101, 25103}) {
    const auto bar = pm::platform::LoadToolbarTemplate(GetRC_Handle(), MAKEINTRESOURCE(id));
    ASSERT_TRUE(bar.has_value());
    for (WORD button : bar->items) {
      // A 0 entry is not a command and has no prompt to look up.
      if (button != 0) ids.insert(button);
    }
  }
  // Guards against a hollow pass: if menus came back empty, the loop below would have little or
  // nothing to check.
  EXPECT_GT(ids.size(), 200u);
  for (UINT id : ids) {
    // KeyboardCommandsHaveNoPrompt asserts the opposite for these ids.
    if (IsKeyboardCommand(id)) continue;
    SCOPED_TRACE(id);
    const auto prompt = pm::platform::LoadResourceString(GetRC_Handle(), id);
    ASSERT_TRUE(prompt.has_value());
  }
}

TEST(UiPrompts, ToolbarButtonsCarryATooltipAfterTheLineBreak) {
  for (UINT id : {25200u, 25240u, 25703u, 25900u, 25911u}) {
    SCOPED_TRACE(id);
    const auto prompt = pm::platform::LoadResourceString(GetRC_Handle(), id);
    ASSERT_TRUE(prompt.has_value());
    const auto cut = prompt->find('\n');
    ASSERT_NE(cut, std::string::npos);
    // Something must follow the break. For 25900 the break is at 23 and the size is 36, so 24 < 36
    // holds; a text ending in the break would fail.
    EXPECT_LT(cut + 1, prompt->size());
  }
  EXPECT_EQ(pm::platform::LoadResourceString(GetRC_Handle(), 25900).value_or(""),
            "Select the Pointer tool\nPointer Tool");
}

TEST(UiVersion, FileAndProductVersion) {
  const auto version = pm::platform::LoadVersionInfo(GetRC_Handle());
  ASSERT_TRUE(version.has_value());
  // Each half packs two 16-bit numbers, the higher one first: 4 and 1 give 0x00040001, and 440 and
  // 0 give 0x01B80000, together version 4.1.440.0.
  EXPECT_EQ(version->file_version_ms, (4u << 16) | 1u);
  EXPECT_EQ(version->file_version_ls, 440u << 16);
  EXPECT_EQ(version->product_version_ms, version->file_version_ms);
  EXPECT_EQ(version->product_version_ls, version->file_version_ls);
}

}  // namespace
