// Model settings with and without a model, the option list, the currency
// record, dates, fonts, numbering checks, the data usage table and the
// entity and attribute marks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "platform/core/rwadapters.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/diagram_fixture.h"
#include "uiresources/uiresources.h"

namespace {

// Checks XVModel both as a wrapper around a model and, without one, as access to the profile
// defaults that new models start from. Changes made through it also reach windows, the explorer
// and the arrow editing through host objects; recording hosts write those calls into the three
// globals here. The fixture installs the hosts and empties the records before each test, and takes
// the hosts away before they are destroyed. Tests then compare return values with the raw model
// fields, the stored profile numbers or the records.
std::vector<HWND> g_invalidated;
std::vector<std::string> g_explorerNames;
int g_rechecks = 0;

// The windows, the explorer and the arrow editing as the settings reach them.
class RecordingWindows : public pm::shell::NoMainWindow {
 public:
  void invalidateWindow(HWND hwnd, bool) override { g_invalidated.push_back(hwnd); }
};
class RecordingExplorer : public pm::shell::NoModelExplorer {
 public:
  void renameModelItems(sModel* model) override {
    // A std::string must not be built from a null pointer, so a model without a name is recorded
    // as an empty string.
    g_explorerNames.emplace_back(model->name ? model->name : "");
  }
};
class RecordingArrowEditing : public pm::shell::NoArrowEditing {
 public:
  void recheckCutPasteState() override { ++g_rechecks; }
};

class XVModelTest : public pm::test::DiagramTest {
 protected:
  // The records are globals and would otherwise still hold the calls of the test before. The hosts
  // are passed by address, so they have to live as long as they are installed.
  XVModelTest() {
    _rcInst = GetRC_Handle();
    get_intl();
    g_invalidated.clear();
    g_explorerNames.clear();
    g_rechecks = 0;
    pm::shell::SetMainWindowHost(&windows_);
    pm::shell::SetModelExplorerHost(&explorer_);
    pm::shell::SetArrowEditingHost(&arrowEditing_);
  }
  ~XVModelTest() override {
    // The window handles in these tests are made-up numbers. They are cleared here because this
    // body runs before the base fixture's teardown, which then finds no handle on a diagram.
    for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) m->dgrs[i].hwnd = nullptr;
    // Has to run in the body: the host members are destroyed right after it, and the installed
    // pointers would dangle.
    pm::shell::ResetXVModelState();
    free_intl();
  }

  // The fallback -99 is a value no test stores, so a key that was never written cannot pass for a
  // stored 0 or 1.
  static int Profile(const char* key) { return GetDefaultSectProfileInt(key, -99); }

  // A few entities, attributes and arrows, and an empty data usage table.
  void BuildDataModel() {
    m = NewModel();
    // entslots and attslots are passed as the old sizes, and attslots serves both atts and
    // att_ids. They may only become 4 after all three arrays have grown.
    m->ents = static_cast<sEnt*>(farzrecalloc(m->ents, m->entslots, 4, sizeof(sEnt)));
    m->atts = static_cast<sEA*>(farzrecalloc(m->atts, m->attslots, 4, sizeof(sEA)));
    m->att_ids = static_cast<PtUCObjectId**>(
        farzrecalloc(m->att_ids, m->attslots, 4, sizeof(PtUCObjectId*)));
    m->entslots = m->attslots = 4;
    for (int i = 0; i < 4; ++i) {
      m->ents[i].eflags = kEntityInUse;
      m->atts[i].eflags = kEntityInUse;
      m->atts[i].ent = i;
    }
    m->nents = m->natts = 4;
    // Keeps the index of each new arrow, since the data usage calls take arrow indexes and not
    // pointers.
    for (int i = 0; i < 3; ++i) arrows.push_back(Icom(m, ("arrow" + std::to_string(i)).c_str()));
  }

  std::vector<int> arrows;
  // ResetXVModelState puts the default hosts back.
  RecordingWindows windows_;
  RecordingExplorer explorer_;
  RecordingArrowEditing arrowEditing_;
};

// --- without a model ---

TEST_F(XVModelTest, WithoutModelModelOnlySettingsAnswerFixedDefaultsAndRefuse) {
  XVModel x;
  EXPECT_EQ(x.GetTimeFrame(), 255);
  EXPECT_EQ(x.GetRootActivityNumber(), 0);
  EXPECT_EQ(x.GetActivityUdpFilterMode(), 2);
  EXPECT_EQ(x.GetArrowUdpFilterMode(), 2);
  EXPECT_EQ(x.GetActivityUdpCategoryMask(), 0u);
  using Getter = void (XVModel::*)(std::string&) const;
  using Setter = BOOL (XVModel::*)(const char*);
  const std::pair<Getter, Setter> texts[] = {
      {&XVModel::GetName, &XVModel::SetName},
      {&XVModel::GetProject, &XVModel::SetProject},
      {&XVModel::GetDefinition, &XVModel::SetDefinition},
      {&XVModel::GetScope, &XVModel::SetScope},
      {&XVModel::GetSource, &XVModel::SetSource},
      {&XVModel::GetViewpoint, &XVModel::SetViewpoint},
      {&XVModel::GetPurpose, &XVModel::SetPurpose},
  };
  for (const auto& [get, set] : texts) {
    // Starting from a non-empty string shows that a getter without a model empties its output
    // rather than leaving it alone.
    std::string out = "stale";
    (x.*get)(out);
    EXPECT_EQ(out, "");
    EXPECT_FALSE((x.*set)("text"));
  }
  EXPECT_FALSE(x.SetTimeFrame(1));
  EXPECT_FALSE(x.SetRootActivityNumber(3));
  EXPECT_TRUE(x.SetCreationDate("1/5/2000")) << "date setters without a model answer 1";
  std::string date;
  x.GetCreationDate(date);
  EXPECT_EQ(date, "");
  EXPECT_EQ(x.SetFont(XVFontValue{}, 0, FALSE), -1);
}

TEST_F(XVModelTest, WithoutModelBooleanSettingsUseTheirOwnProfileKeys) {
  struct Case {
    const char* key;
    int def;
    BOOL (XVModel::*get)() const;
    BOOL (XVModel::*set)(BOOL);
  };
  // Each row ties one profile key to its default and its getter and setter, so a setting wired to
  // a neighbour's key fails under its own name.
  const Case cases[] = {
      {"EnforceRules", 1, &XVModel::GetEnforceRules, &XVModel::SetEnforceRules},
      {"actprefixflg", 0, &XVModel::GetShowActivityPrefix, &XVModel::SetShowActivityPrefix},
      {"diaprefixflg", 1, &XVModel::GetShowDiagramPrefix, &XVModel::SetShowDiagramPrefix},
      {"ShowArrowNames", 1, &XVModel::GetShowArrowNames, &XVModel::SetShowArrowNames},
      {"icomflg", 0, &XVModel::GetShowICOMCodes, &XVModel::SetShowICOMCodes},
      {"dispcolors", 1, &XVModel::GetShowColors, &XVModel::SetShowColors},
      {"ShowTunnel", 1, &XVModel::GetShowTunnels, &XVModel::SetShowTunnels},
      {"showactivitycosts", 1, &XVModel::GetShowABCData, &XVModel::SetShowABCData},
      {"boxshadows", 1, &XVModel::GetShowShadows, &XVModel::SetShowShadows},
      {"ping", 1, &XVModel::GetShowLeafCorners, &XVModel::SetShowLeafCorners},
      {"squiggles", 1, &XVModel::GetShowSquiggles, &XVModel::SetShowSquiggles},
      {"hiblock", 1, &XVModel::GetBlockHighlighting, &XVModel::SetBlockHighlighting},
      {"lngdate", 0, &XVModel::GetLongDatesInKit, &XVModel::SetLongDatesInKit},
      {"movable", 1, &XVModel::GetBoxMovable, &XVModel::SetBoxMovable},
      {"growable", 1, &XVModel::GetBoxResizable, &XVModel::SetBoxResizable},
      {"autoadj", 0, &XVModel::GetAutoSpaceArrows, &XVModel::SetAutoSpaceArrows},
      {"SortArrows", 0, &XVModel::GetSortArrows, &XVModel::SetSortArrows},
      {"renumacts", 0, &XVModel::GetPersistentNumbers, &XVModel::SetPersistentNumbers},
  };
  XVModel x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ((x.*c.get)(), c.def);
    // Storing the opposite of the default proves that the getter reads the profile. With default 1
    // the setter gets 0; with default 0 it gets 7, which must come back as 1.
    const int flipped = c.def ? 0 : 1;
    EXPECT_TRUE((x.*c.set)(flipped ? 7 : 0));
    EXPECT_EQ(Profile(c.key), flipped) << "any non-zero value is stored as 1";
    EXPECT_EQ((x.*c.get)(), flipped);
  }
}

TEST_F(XVModelTest, WithoutModelBitAndNibbleSettingsRewriteTheWholeProfileValue) {
  XVModel x;
  // The untouched default is 7, bits 0 to 2. Bit 3 is the data store prefix, so setting it gives 7
  // + 8 = 15, and clearing bit 0, the activity numbers, then gives 14 with the other bits kept.
  EXPECT_TRUE(x.SetShowDataStorePrefix(FALSE));
  EXPECT_EQ(Profile("showactivitynumbs"), 7) << "bit 3 was clear already";
  EXPECT_TRUE(x.SetShowDataStorePrefix(TRUE));
  EXPECT_EQ(Profile("showactivitynumbs"), 15);
  EXPECT_TRUE(x.SetShowActivityNumbers(FALSE));
  EXPECT_EQ(Profile("showactivitynumbs"), 14);
  EXPECT_FALSE(x.GetShowActivityNumbers());
  EXPECT_TRUE(x.GetShowExternalNumbers());

  EXPECT_EQ(x.GetCostDecimalsInReports(), 2);
  EXPECT_EQ(x.GetCostDecimalsInDiagrams(), 0);
  // One number holds both counts: reports in the low four bits, diagrams in the next four. The
  // default 2 with diagrams set to 3 gives 0x32; 0x1F is then cut to 0xF, giving 0x3F without
  // spilling into the diagrams' digit.
  EXPECT_TRUE(x.SetCostDecimalsInDiagrams(3));
  EXPECT_EQ(Profile("costdps"), 0x32);
  EXPECT_TRUE(x.SetCostDecimalsInReports(0x1F)) << "only the low four bits count";
  EXPECT_EQ(Profile("costdps"), 0x3F);
  EXPECT_EQ(x.GetCostDecimalsInDiagrams(), 3);
}

TEST_F(XVModelTest, WithoutModelCurrencyPlacementIsStoredAsChoicePlusOne) {
  XVModel x;
  EXPECT_TRUE(x.SetCurrencyPlacement(2));
  EXPECT_EQ(Profile("currplace"), 3);
  EXPECT_EQ(x.GetCurrencyPlacement(), 2);
  std::string name;
  x.GetCurrencyName(name);
  EXPECT_EQ(name, "$ U.S.");
  std::string unit;
  x.GetTimeUnit(unit);
  EXPECT_EQ(unit, "Days");
  EXPECT_TRUE(x.SetCurrencySymbol("EUR"));
  std::vector<std::string> formats;
  x.GetCurrencyPlacementFormats(nullptr, formats);
  // The result has five places: symbol before or after the number, each without and with a space,
  // and a last one that stays empty.
  EXPECT_EQ(formats, (std::vector<std::string>{"EUR1", "1EUR", "EUR 1", "1 EUR", ""}));
  x.GetCurrencyPlacementFormats("kr", formats);
  EXPECT_EQ(formats[3], "1 kr") << "a given symbol overrides the stored one";
}

TEST_F(XVModelTest, WithoutModelNextNumberSettersAlwaysAnswerOne) {
  XVModel x;
  EXPECT_EQ(x.GetNextUOWNumber(), 1);
  EXPECT_TRUE(x.SetNextUOWNumber(12));
  EXPECT_TRUE(x.SetNextDataStoreNumber(13));
  EXPECT_TRUE(x.SetNextExternalNumber(14));
  EXPECT_EQ(Profile("NextUOWNumber"), 12);
  EXPECT_EQ(Profile("NextDataStoreNumber"), 13);
  EXPECT_EQ(Profile("NextExternalNumber"), 14);
}

TEST_F(XVModelTest, ProfileDefaultsReachTheNextNewModel) {
  XVModel defaults(nullptr);
  EXPECT_TRUE(defaults.SetActivityPrefix("P"));
  EXPECT_TRUE(defaults.SetShowShadows(FALSE));
  EXPECT_TRUE(defaults.SetCurrencyName("Euro"));
  // The model has to be created after the three setters, because it takes over the profile values
  // when it is made.
  m = NewModel();
  XVModel x(m);
  std::string prefix, currency;
  x.GetActivityPrefix(prefix);
  x.GetCurrencyName(currency);
  EXPECT_EQ(prefix, "P");
  EXPECT_EQ(currency, "Euro");
  EXPECT_FALSE(x.GetShowShadows());
}

// --- with a model ---

TEST_F(XVModelTest, NextUowNumberSkipsNumbersIdef3BoxesCarry) {
  m = NewModel(kMethIdef3);
  // 6 before 5: a single pass would stop at 6.
  const int b6 = Box(m, 0, Activity(m, "Six"), 0, 0, 10, 10);
  const int b5 = Box(m, 0, Activity(m, "Five"), 20, 0, 30, 10);
  m->dgrs[0].page->dabs[b6].boxnum = 6;
  m->dgrs[0].page->dabs[b5].boxnum = 5;
  XVModel x(m);
  // The stored number is only a starting point: 5 and 6 are both carried by boxes, so the getter
  // moves on to 7. No box carries 9, so 9 is answered as it is.
  EXPECT_TRUE(x.SetNextUOWNumber(5));
  EXPECT_EQ(x.GetNextUOWNumber(), 7);
  EXPECT_TRUE(x.SetNextUOWNumber(9));
  EXPECT_EQ(x.GetNextUOWNumber(), 9);
}

TEST_F(XVModelTest, NextUowNumberIgnoresBoxesOfOtherMethodologies) {
  m = NewModel(kMethIdef0);
  // The box carries exactly the number stored below, so the answer 5 shows that a box of an IDEF0
  // diagram does not block it.
  m->dgrs[0].page->dabs[Box(m, 0, Activity(m, "A"), 0, 0, 10, 10)].boxnum = 5;
  XVModel x(m);
  x.SetNextUOWNumber(5);
  EXPECT_EQ(x.GetNextUOWNumber(), 5);
}

TEST_F(XVModelTest, DatesRefuseImpossibleDaysAndKeepTheOldDate) {
  m = NewModel();
  XVModel x(m);
  // Expected dates go through the same formatter as the model's, so the test does not depend on
  // the date order of the regional settings. The formatter's string belongs to the caller and is
  // freed once copied.
  auto text = [](short y, BYTE mo, BYTE d) {
    char* t = sht_date_str(y, mo, d, 1);
    std::string s = t;
    farzfree(t);
    return s;
  };
  // 2024 is a leap year, so 29 February is accepted, while 31 February exists in no year.
  ASSERT_TRUE(x.SetCreationDate(text(2024, 2, 29).c_str()));
  std::string shown;
  x.GetCreationDate(shown);
  EXPECT_EQ(shown, text(2024, 2, 29));
  EXPECT_FALSE(x.SetCreationDate(text(2023, 2, 31).c_str()));
  EXPECT_FALSE(x.SetCreationDate("not a date"));
  x.GetCreationDate(shown);
  EXPECT_EQ(shown, text(2024, 2, 29)) << "a refused date leaves the stored one";
  EXPECT_TRUE(x.SetUserRevisionDate(text(1999, 12, 31).c_str()));
  // Empty text is not refused like bad text: it clears the date to year 0 and succeeds. The user
  // revision date is stored apart and keeps its value.
  EXPECT_TRUE(x.SetCreationDate(""));
  x.GetCreationDate(shown);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(m->created.year, 0);
  x.GetUserRevisionDate(shown);
  EXPECT_EQ(shown, text(1999, 12, 31));
}

TEST_F(XVModelTest, OptionLookupMatchesWholeKeysOnly) {
  m = NewModel();
  XVModel x(m);
  std::string value;
  EXPECT_EQ(x.GetModelOption("RowHeight", value), -1) << "empty list";
  // The lookup answers the position of the option in the list, or -1. RowHeight is added first and
  // gets 0, Cols gets 1, and replacing a value moves neither.
  EXPECT_TRUE(x.SetModelOption("RowHeight", "20"));
  EXPECT_TRUE(x.SetModelOption("Cols", "4"));
  // "Height" is the tail of a stored key, so a plain substring search would wrongly find it.
  EXPECT_EQ(x.GetModelOption("Height", value), -1);
  EXPECT_EQ(value, "");
  EXPECT_EQ(x.GetModelOption("Row", value), -1) << "a key prefix is not the key";
  EXPECT_EQ(x.GetModelOption("RowHeight", value), 0);
  EXPECT_EQ(value, "20");
  EXPECT_TRUE(x.SetModelOption("RowHeight", "24"));
  EXPECT_EQ(m->nstrtab, 2) << "an existing key is replaced, not added";
  EXPECT_EQ(x.GetModelOption("RowHeight", value), 0);
  EXPECT_EQ(value, "24");
  EXPECT_EQ(x.GetModelOption("Cols", value), 1);
  // An empty key, an empty value and a missing model are each refused, and the list still holds
  // two entries afterwards.
  EXPECT_FALSE(x.SetModelOption("", "1"));
  EXPECT_FALSE(x.SetModelOption("Key", ""));
  EXPECT_FALSE(XVModel().SetModelOption("Key", "1"));
  EXPECT_EQ(m->nstrtab, 2);
}

TEST_F(XVModelTest, CurrencySymbolIsCutToTheTenCharactersTheRecordHolds) {
  m = NewModel();
  XVModel x(m);
  ASSERT_TRUE(x.SetCurrencyName("Euro"));
  // Sixteen letters go into a field of ten. The byte after the tenth must stay the terminator,
  // because the currency name follows in the same record and would otherwise be overwritten or
  // read as part of the symbol.
  ASSERT_TRUE(x.SetCurrencySymbol("ABCDEFGHIJKLMNOP"));
  std::string symbol, name;
  x.GetCurrencySymbol(symbol);
  x.GetCurrencyName(name);
  EXPECT_EQ(symbol, "ABCDEFGHIJ");
  EXPECT_EQ(m->currency[kCurrencySymbolOffset + 10], '\0');
  EXPECT_EQ(name, "Euro") << "the name after the symbol field is untouched";
  ASSERT_TRUE(x.SetCurrencySymbol("$"));
  x.GetCurrencySymbol(symbol);
  EXPECT_EQ(symbol, "$") << "a shorter symbol leaves no tail of the longer one";
}

TEST_F(XVModelTest, CurrencyNameChangeKeepsSymbolAndPlacement) {
  m = NewModel();
  XVModel x(m);
  ASSERT_TRUE(x.SetCurrencySymbol("kr"));
  ASSERT_TRUE(x.SetCurrencyPlacement(3));
  // The symbol and placement are set first so that there is something to lose: a name of 34
  // characters needs more room than a short one, and the record has to keep its other fields.
  ASSERT_TRUE(x.SetCurrencyName("Swedish crowns, a long description"));
  std::string symbol, name;
  x.GetCurrencySymbol(symbol);
  x.GetCurrencyName(name);
  EXPECT_EQ(symbol, "kr");
  EXPECT_EQ(x.GetCurrencyPlacement(), 3);
  EXPECT_EQ(name, "Swedish crowns, a long description");
  std::vector<std::string> formats;
  x.GetCurrencyPlacementFormats(nullptr, formats);
  EXPECT_EQ(formats[0], "kr1");
}

TEST_F(XVModelTest, CurrencySettersRefuseAModelWithoutItsRecord) {
  m = NewModel();
  // Freeing the record and clearing the pointer gives a model that exists but has no currency
  // record. The setters must refuse and not create one, and the getter must still empty its
  // output.
  farzfree(m->currency);
  m->currency = nullptr;
  XVModel x(m);
  EXPECT_FALSE(x.SetCurrencyName("Euro"));
  EXPECT_FALSE(x.SetCurrencySymbol("E"));
  EXPECT_FALSE(x.SetCurrencyPlacement(1));
  EXPECT_EQ(m->currency, nullptr);
  std::string text = "stale";
  x.GetCurrencyName(text);
  EXPECT_EQ(text, "");
  std::vector<std::string> formats;
  x.GetCurrencyPlacementFormats(nullptr, formats);
  EXPECT_EQ(formats, std::vector<std::string>(5)) << "no symbol: all samples stay empty";
}

TEST_F(XVModelTest, RenamingRetitlesAndRenamesExplorerItemsOnlyWhenTheNameChanges) {
  m = NewModel();
  XVModel w(m);
  std::string name;
  w.GetName(name);
  // Setting the name it already has counts as success, so the return value does not tell whether
  // anything changed; only the explorer record does.
  EXPECT_TRUE(w.SetName(name.c_str()));
  EXPECT_TRUE(g_explorerNames.empty()) << "the same name touches no explorer item";
  EXPECT_TRUE(w.SetName("Plant"));
  ASSERT_EQ(g_explorerNames.size(), 1u);
  EXPECT_EQ(g_explorerNames[0], "Plant");
  EXPECT_STREQ(m->name, "Plant");
}

TEST_F(XVModelTest, NumberDisplayBitsAndCostNibblesOfAModel) {
  m = NewModel();
  // The external prefix adds 0x10 to 7, giving 0x17, and clearing the data store numbers, bit 1,
  // leaves 0x15.
  m->showactnums = 7;
  m->costdps = 0x22;
  XVModel x(m);
  x.SetShowExternalPrefix(TRUE);
  x.SetShowDataStoreNumbers(FALSE);
  EXPECT_EQ(m->showactnums, 0x15);
  // From 0x22 the diagrams' digit becomes 4, giving 0x42, and the reports' digit becomes 1, giving
  // 0x41.
  x.SetCostDecimalsInDiagrams(4);
  x.SetCostDecimalsInReports(1);
  EXPECT_EQ(m->costdps, 0x41);
  EXPECT_TRUE(x.SetTimeFrame(1));
  EXPECT_EQ(x.GetTimeFrame(), 1);
}

TEST_F(XVModelTest, UdpFilterModesAndMasksComeFromTheFilterByteAndCategorySets) {
  m = NewModel();
  XVModel x(m);
  EXPECT_EQ(x.GetActivityUdpFilterMode(), 2) << "a new model holds 0xAA";
  EXPECT_EQ(x.GetArrowUdpFilterMode(), 2);
  // Activities use the lowest two bits and arrows the next two. 0x0D is binary 1101, so activities
  // read 01 = 1 and arrows 11 = 3; in 0xAA every pair is 10 = 2.
  m->magic = 0x0D;
  EXPECT_EQ(x.GetActivityUdpFilterMode(), 1);
  EXPECT_EQ(x.GetArrowUdpFilterMode(), 3);
  // Bit n of a category set becomes bit n of the mask. Bits 0 and 31 test both ends of the 32-bit
  // value. Set 0 belongs to activities and set 1 to arrows.
  m->catsets[0]->setBit(0);
  m->catsets[0]->setBit(31);
  m->catsets[1]->setBit(4);
  EXPECT_EQ(x.GetActivityUdpCategoryMask(), 0x80000001u);
  EXPECT_EQ(x.GetArrowUdpCategoryMask(), 0x10u);
}

TEST_F(XVModelTest, SetFontFindsAnEqualEntryOrReplacesForEveryUser) {
  m = NewModel();
  XVModel x(m);
  XVFontValue font;
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Liberation Sans");
  lf.lfWeight = 700;
  font.SetLogFont(&lf);
  font.SetPointSize(12);
  const int first = x.SetFont(font, 0, FALSE);
  ASSERT_GE(first, 0);
  // The table keeps tenths of a point, so 12 becomes 120. The height is set as well: 12 points at
  // 96 dots per inch are 16 pixels, negative because it measures the characters and not the line.
  EXPECT_EQ(m->fonts[first].ptsize, 120);
  EXPECT_EQ(m->fonts[first].logfont.lfHeight, -16);
  const int used = m->nfonts;
  EXPECT_EQ(x.SetFont(font, 0, FALSE), first) << "an equal font adds no entry";
  EXPECT_EQ(m->nfonts, used);

  // Fill the table: the next new font makes it grow by two.
  for (int i = 0; i < m->fontslots; ++i)
    m->fonts[i].inuse = m->fonts[i].inuse ? m->fonts[i].inuse : 1;
  XVFontValue other = font;
  other.SetPointSize(30);
  // The old size is also the index of the first added entry, which is where the new font has to
  // land.
  const int full = m->fontslots;
  const int grown = x.SetFont(other, 0, FALSE);
  EXPECT_EQ(grown, full);
  EXPECT_EQ(m->fontslots, full + 2);

  // With the flag: the given entry and every entry marked 2 take the font.
  m->fonts[grown].inuse = 3;
  // A made-up handle, only recorded and compared, to show that replacing a font repaints the open
  // diagram.
  m->dgrs[0].hwnd = reinterpret_cast<HWND>(0x51);
  XVFontValue third = font;
  third.SetPointSize(8);
  // Nothing is looked up or added here: entry first is overwritten because it is passed, entry
  // grown because its inuse value 3 contains the mark 2. Both then hold 8 points as 80 tenths.
  EXPECT_EQ(x.SetFont(third, first, TRUE), first);
  EXPECT_EQ(m->fonts[first].ptsize, 80);
  EXPECT_EQ(m->fonts[grown].ptsize, 80);
  EXPECT_EQ(m->fonts[grown].inuse, 1) << "the replaced entry keeps only the plain mark";
  EXPECT_EQ(g_invalidated, std::vector<HWND>{reinterpret_cast<HWND>(0x51)});
}

TEST_F(XVModelTest, RedrawWindowsSkipsTreeDiagramsOnlyWhenAsked) {
  BuildTree();
  const int tree = NewNodeTree(m, top);
  m->dgrs[0].hwnd = reinterpret_cast<HWND>(0x10);
  // Both diagrams get a window, since only the node tree may make the difference between one
  // repaint and two.
  m->dgrs[tree].hwnd = reinterpret_cast<HWND>(0x20);
  XVModel x(m);
  x.RedrawWindows(TRUE);
  EXPECT_EQ(g_invalidated, std::vector<HWND>{reinterpret_cast<HWND>(0x10)});
  g_invalidated.clear();
  x.RedrawWindows(FALSE);
  EXPECT_EQ(g_invalidated.size(), 2u);
}

TEST_F(XVModelTest, NumberingCheckUsesDotsForLargePagesAndMarksCutMoves) {
  BuildTree();
  XVModel x(m);
  // Starts from -1 to show that a check without a cut diagram leaves it alone; the same value
  // later turns into -2.
  g_cutpaste = -1;
  x.CheckNumberingAfterChange();
  EXPECT_EQ(m->dianumconv, 0);
  EXPECT_EQ(g_cutpaste, -1);
  EXPECT_EQ(g_rechecks, 1);
  for (int i = 0; i < 7; ++i) Box(m, d1, Activity(m, "More"), 0, 0, 1, 1);  // 10 boxes
  // With this kind on one diagram the check changes g_cutpaste from -1 to -2. The switch to
  // dianumconv 1 has a separate cause, the ten boxes now on d1.
  m->dgrs[d2].kind = -5;
  x.CheckNumberingAfterChange();
  EXPECT_EQ(m->dianumconv, 1);
  EXPECT_EQ(g_cutpaste, -2);
}

TEST_F(XVModelTest, ContextTextRefreshRepaintsOnlyAContextShowingPurposeOrViewpoint) {
  BuildTree();
  // Building the tree may already have marked the model changed. The flag is cleared so that the
  // later check can only pass through the refresh.
  m->mflags &= ~kModelChanged;
  m->dgrs[0].hwnd = reinterpret_cast<HWND>(0x30);
  XVModel x(m);
  x.RefreshContextTextBlocks();
  EXPECT_TRUE(g_invalidated.empty());
  EXPECT_TRUE(m->mflags & kModelChanged) << "the model is marked changed in every case";
  const int note = new_txt(&m->dgrs[0]);
  // The note refers to the purpose through the constant kNotePurpose in place of a text of its
  // own, which is how the refresh knows that this diagram shows it.
  m->dgrs[0].page->notes[note].text = kNotePurpose;
  m->dgrs[0].page->notes[note].inuse = 1;
  x.RefreshContextTextBlocks();
  EXPECT_EQ(g_invalidated, std::vector<HWND>{reinterpret_cast<HWND>(0x30)});
}

// --- data usage and marks ---

TEST_F(XVModelTest, MarkSlotsOutsideZeroToSevenDoNothing) {
  BuildDataModel();
  XVModel x(m);
  // Valid slots are 0 to 7. Slot 8 is ignored on setting and reads as unmarked, and the whole
  // marks value is compared with 0 to show that it did not land on another slot.
  x.SetEntityMark(1, 8);
  EXPECT_FALSE(x.IsEntityMarked(1, 8));
  EXPECT_EQ(m->ents[1].marks, 0);
  x.SetEntityMark(1, 5);
  x.SetEntityMark(2, 5);
  x.SetEntityMark(2, 0);
  EXPECT_TRUE(x.IsEntityMarked(1, 5));
  EXPECT_EQ(m->ents[1].eflags, kEntityInUse) << "marks never touch the in-use flag";
  // Reset clears one slot of one entity, while ClearEntityMarks clears one slot on all entities,
  // here slot 5 of both 1 and 2.
  x.ResetEntityMark(2, 0);
  EXPECT_FALSE(x.IsEntityMarked(2, 0));
  x.ClearEntityMarks(5);
  EXPECT_FALSE(x.IsEntityMarked(1, 5));
  EXPECT_FALSE(x.IsEntityMarked(2, 5));
  x.SetAttributeMark(3, 7);
  EXPECT_TRUE(x.IsAttributeMarked(3, 7));
  x.ClearAttributeMarks(7);
  EXPECT_FALSE(x.IsAttributeMarked(3, 7));
  // The table has four slots, so 9 lies outside and reads as unmarked; 4 is the first index past
  // the end and gets a null pointer.
  EXPECT_FALSE(x.IsAttributeMarked(9, 0));
  EXPECT_EQ(x.GetEntity(4), nullptr);
  EXPECT_EQ(x.GetEntity(-1), nullptr);
  EXPECT_EQ(XVModel().GetAttribute(0), nullptr);
}

TEST_F(XVModelTest, ClearingAnEntryTwiceLowersTheCountOnce) {
  BuildDataModel();
  XVModel x(m);
  // The arguments start with arrow, entity and attribute, where -1 means no attribute. The answer
  // is the index of the entry, so an empty table fills from 0.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(x.AddDataUsage(arrows[0], i, -1, FALSE, 0), i);
  EXPECT_EQ(m->nassocs, 4);
  x.ClearDataUsageEntry(3);
  // A cleared entry has arrow and entity -1. Clearing it again must not count as another removal,
  // or nassocs would drop to 2 with three entries still in use.
  x.ClearDataUsageEntry(3);
  EXPECT_EQ(m->nassocs, 3);
  EXPECT_EQ(m->assocs[3].icom, -1);
  EXPECT_EQ(m->assocs[3].ent, -1);
  // One index below the table and the first one past its end: both are ignored and the count
  // stays.
  x.ClearDataUsageEntry(-1);
  x.ClearDataUsageEntry(m->assocslots);
  EXPECT_EQ(m->nassocs, 3);
}

TEST_F(XVModelTest, AddDataUsageReusesFreedEntriesAndGrowsWhenFull) {
  BuildDataModel();
  XVModel x(m);
  // Fills every slot whatever the starting capacity is, with at least four entries; i % 4 keeps
  // the entity inside the four that exist.
  for (int i = 0; i < 4 || m->nassocs < m->assocslots; ++i)
    ASSERT_GE(x.AddDataUsage(arrows[0], i % 4, -1, FALSE, 0), 0);
  const int full = m->assocslots;
  x.ClearDataUsageEntry(2);
  EXPECT_EQ(x.AddDataUsage(arrows[1], 0, 1, FALSE, 0), 2) << "the freed entry is reused";
  // The reuse just above filled the only gap, so this entry needs a larger table. It lands at the
  // old size, and the capacity rises by ten while the count rises by one.
  EXPECT_EQ(x.AddDataUsage(arrows[1], 0, 2, TRUE, 3), full) << "full: the table grew";
  EXPECT_EQ(m->assocslots, full + 10);
  EXPECT_EQ(m->assocs[full].aflags, 0x02);
  EXPECT_TRUE(m->icoms[arrows[1]].inuse & kIcomDataUsageChanged);
  EXPECT_EQ(m->nassocs, full + 1);
  EXPECT_EQ(XVModel().AddDataUsage(0, 0, 0, FALSE, 0), -1);
}

TEST_F(XVModelTest, ClearedEntryMarksItsArrowChangedUnderMergeFlags) {
  BuildDataModel();
  XVModel x(m);
  const int e = x.AddDataUsage(arrows[2], 1, -1, FALSE, 0);
  // Adding an entry can set this bit itself. It is cleared first so that only ClearDataUsageEntry
  // can be what sets it again.
  m->icoms[arrows[2]].inuse &= static_cast<BYTE>(~kIcomDataUsageChanged);
  m->mflags |= kModelMergeSub;
  x.ClearDataUsageEntry(e);
  EXPECT_TRUE(m->icoms[arrows[2]].inuse & kIcomDataUsageChanged);
}

TEST_F(XVModelTest, CopyArrowDataUsageNeedsTwoDifferentValidArrows) {
  BuildDataModel();
  XVModel x(m);
  // The two entries share entity 1, one without an attribute and one with attribute 2, so the copy
  // has both a first and a further entry for the same entity.
  x.AddDataUsage(arrows[0], 1, -1, FALSE, 0);
  x.AddDataUsage(arrows[0], 1, 2, FALSE, 0);
  x.CopyArrowDataUsage(arrows[0], arrows[0]);
  x.CopyArrowDataUsage(-1, arrows[0]);
  EXPECT_EQ(m->nassocs, 2);
  m->mflags |= kModelMergeControl | kModelMergeSub;
  // The destination comes first and the source second. Entries 0 and 1 stay with the source, and
  // the copies become 2 and 3.
  x.CopyArrowDataUsage(arrows[1], arrows[0]);
  ASSERT_EQ(m->nassocs, 4);
  // One entity record per copied entity (its first entry), each with the
  // carry bit under both merge flags.
  for (int i = 2; i < 4; ++i) EXPECT_EQ(m->assocs[i].icom, arrows[1]);
  // Bit 1 is the carry bit that both copies get. Bit 0 is added only on the entity's first entry,
  // so the flags are 0x03 and then 0x02.
  EXPECT_EQ(m->assocs[2].aflags, 0x03);
  EXPECT_EQ(m->assocs[3].aflags, 0x02);
  EXPECT_EQ(m->assocs[3].att, 2);
  EXPECT_TRUE(m->icoms[arrows[1]].inuse & kIcomDataUsageChanged);
  // Deleting by arrow removes the two source entries only; the copies belong to the other arrow,
  // so two remain.
  x.DeleteArrowDataUsage(arrows[0]);
  EXPECT_EQ(m->nassocs, 2);
  EXPECT_EQ(m->assocs[0].icom, -1);
}

TEST_F(XVModelTest, ArrowLosesItsDataFlagWithItsLastEntry) {
  BuildDataModel();
  XVModel x(m);
  const int e = x.AddDataUsage(arrows[0], 0, -1, FALSE, 0);
  // The second arrow keeps its entry throughout, to show that losing the flag is decided for each
  // arrow separately.
  x.AddDataUsage(arrows[1], 0, -1, FALSE, 0);
  x.UpdateArrowDataFlags();
  EXPECT_TRUE(m->icoms[arrows[0]].inuse & kIcomHasDataUsage);
  x.ClearDataUsageEntry(e);
  x.UpdateArrowDataFlags();
  EXPECT_FALSE(m->icoms[arrows[0]].inuse & kIcomHasDataUsage);
  EXPECT_TRUE(m->icoms[arrows[1]].inuse & kIcomHasDataUsage);
  // These two checks guard the setup: slot 3 must exist but be free, or the test below would prove
  // nothing.
  ASSERT_GT(m->icomslots, 3);
  ASSERT_EQ(m->icoms[3].inuse, 0);
  // The entry refers to a free slot. Any bit set in inuse would make that slot look occupied, so
  // the whole byte has to stay 0.
  x.AddDataUsage(3, 0, -1, TRUE, 0);
  x.UpdateArrowDataFlags();
  EXPECT_EQ(m->icoms[3].inuse, 0) << "a free arrow slot is never marked in use";
}

TEST_F(XVModelTest, DataUsageCopyOwnsItsIdsAndSwapExchangesTables) {
  BuildDataModel();
  XVModel x(m);
  x.AddDataUsage(arrows[0], 0, -1, FALSE, 0);
  x.AddDataUsage(arrows[0], 1, -1, FALSE, 0);
  // Only entry 1 gets an id, so the copy is tested with a null id as well as with one that has to
  // be duplicated.
  m->assoc_ids[1] = new PtUCObjectId();
  sAssoc* entries = nullptr;
  PtUCObjectId** ids = nullptr;
  int used = 0, capacity = 0;
  x.GetDataUsageCopy(&entries, &ids, &used, &capacity);
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(used, 2);
  EXPECT_EQ(capacity, m->assocslots);
  EXPECT_EQ(ids[0], nullptr);
  ASSERT_NE(ids[1], nullptr);
  EXPECT_NE(ids[1], m->assoc_ids[1]) << "the copy has ids of its own";
  // A change made in the copy alone must not show in the model; the same 3 then serves to
  // recognise the copy after the swap.
  entries[0].ent = 3;
  EXPECT_EQ(m->assocs[0].ent, 0);
  // The model takes over the caller's arrays and hands back its own through the same four
  // variables, so ownership changes sides without anything being copied or freed.
  x.SwapDataUsage(&entries, &ids, &used, &capacity);
  EXPECT_EQ(m->assocs[0].ent, 3);
  EXPECT_EQ(entries[0].ent, 0);
  // What came back belongs to the caller.
  for (int i = 0; i < capacity; ++i) delete ids[i];
  farzfree(ids);
  farzfree(entries);

  XVModel none;
  // The pointers still hold the addresses just freed, so this also shows that a call without a
  // model overwrites them with null.
  none.GetDataUsageCopy(&entries, &ids, &used, &capacity);
  EXPECT_EQ(entries, nullptr);
  EXPECT_EQ(ids, nullptr);
  EXPECT_EQ(used + capacity, 0);
}

}  // namespace
