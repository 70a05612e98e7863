// The swim lane diagram and lane wrappers on a real swim lane page.
#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/propframework/core/arrow_wrapper_calls.h"
#include "modelstudio/shell/core/app_settings.h"
#include "platform/core/registry.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/page_ruler.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

namespace gdi = pm::platform::gdi;

// The candidate tree as the wrappers see it: the calls work on this.
struct FakeTree {
  // One added row, reduced to the two things the wrappers fill in: the lane's name and its key.
  struct Item {
    std::string name;
    LONG key = 0;
  };
  std::vector<Item> items;
  // Tells a tree that was emptied and got no items from one that was never touched.
  int clears = 0;
  int limit = 1000;  // items that can be added
  // The CSftTree pointer only carries this object's address and Of() casts it back. It must never
  // be used as a real tree, so it works only while FakeTreeOperations is the installed host.
  CSftTree* Handle() { return reinterpret_cast<CSftTree*>(this); }
  static FakeTree& Of(CSftTree* t) { return *reinterpret_cast<FakeTree*>(t); }
};

// The tree operations on a FakeTree.
struct FakeTreeOperations : diagramkinds::NoCandidateTree {
  void deleteAll(CSftTree* t) override {
    FakeTree::Of(t).items.clear();
    ++FakeTree::Of(t).clears;
  }
  int addItem(CSftTree* t) override {
    FakeTree& f = FakeTree::Of(t);
    // -1 is the failed insertion. Any other answer is an index that setCellText and setItemData
    // use unchecked.
    if (static_cast<int>(f.items.size()) >= f.limit) return -1;
    f.items.push_back({});
    return static_cast<int>(f.items.size()) - 1;
  }
  void setCellText(CSftTree* t, int item, int column, const std::string& text) override {
    // Text for other columns is dropped, so a name written to the wrong column shows up as an
    // empty name.
    if (column == kLaneNameColumn) FakeTree::Of(t).items[item].name = text;
  }
  void setItemData(CSftTree* t, int item, LONG data) override {
    FakeTree::Of(t).items[item].key = data;
  }
};

void InstallFakeTree() {
  // Static because the host is handed a pointer to it, which has to stay valid after this function
  // returns.
  static FakeTreeOperations operations;
  diagramkinds::SetCandidateTreeHost(&operations);
}

// Opens the lane page in a workspace with the fake tree installed. The destructor resets the
// global hosts, including the editor host and the settings that single tests install from local
// objects, so no later test runs with them.
class SwimLaneWrapperTest : public LaneTest {
 protected:
  SwimLaneWrapperTest() {
    _rcInst = GetRC_Handle();
    get_intl();
    arrows::FillLaneHooks();
    InstallFakeTree();
    ww = Open(m, d);
  }
  ~SwimLaneWrapperTest() override {
    free_intl();
    diagramkinds::SetCandidateTreeHost(nullptr);
    propframework::SetWrapperEditorHost(nullptr);
    shell::SetHookSettings(nullptr);
  }

  // The wrapper picks up the page's scale when it is made, so it matters whether a test calls this
  // before or after the page gets one.
  std::unique_ptr<CSwimLaneDgmWrapper> Diagram() {
    return std::make_unique<CSwimLaneDgmWrapper>(nullptr, 14235, m, Dgr(), ww);
  }
  // The lane wrapper of the k-th separator from the top.
  std::unique_ptr<SwimLaneWrapper> Lane(int k) {
    sPage* p = Page();
    int seen = 0;
    for (int s = 0; s < p->nhsegs; ++s) {
      // seen counts separators only, because the short circuit skips the increment for other
      // segments. Lane(1) passes over the first separator and wraps the second.
      if (!arrows::IsSeparator(p->hsegs[s]) || seen++ != k) continue;
      sNet* net = &p->nets[p->links[p->hsegs[s].lnk].net];
      return std::make_unique<SwimLaneWrapper>(nullptr, &p->hsegs[s], net, m, ww, s);
    }
    // Reached when the page has k separators or fewer.
    return nullptr;
  }

  _sCww* ww = nullptr;
  FakeTree tree;
};

TEST_F(SwimLaneWrapperTest, CandidatesOfAnotherLaneKindLeaveTheTreeAlone) {
  UdpLanes({"Sales", "Kitchen"}, {});
  auto w = Diagram();
  tree.items = {{"kept", 7}};
  // Kind 1 is UDP lanes and kind 2 role lanes. Other kinds must return before the tree is emptied,
  // which the item "kept" and the zero clears prove.
  for (int kind : {0, 3}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(w->FillLaneCandidates(tree.Handle(), kind, 0), 0);
    EXPECT_EQ(tree.clears, 0);
    ASSERT_EQ(tree.items.size(), 1u);
  }
}

TEST_F(SwimLaneWrapperTest, UdpCandidatesAreTheValuesOfATextListOnly) {
  const int lanes = UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  const int number = TextList({"1", "2"}, XVUdpDataType::kInteger);
  ASSERT_EQ(m->udfs[0].type, 0) << "slot 0 is free: lane sources are table indexes";
  m->udfs[lanes].list->n = m->udfs[lanes].list->nstr;
  auto w = Diagram();
  EXPECT_EQ(w->FillUdpLaneCandidates(tree.Handle(), lanes), 1);
  std::vector<std::string> names;
  std::vector<LONG> keys;
  for (const auto& item : tree.items) {
    names.push_back(item.name);
    keys.push_back(item.key);
  }
  // The value list is alphabetical; the key is the value's position.
  EXPECT_EQ(names, (std::vector<std::string>{"Delivery", "Kitchen", "Sales"}));
  // Sales was entered first and keeps key 0 although it is listed last, so a key must not be taken
  // for a row number.
  EXPECT_EQ(keys, (std::vector<LONG>{2, 1, 0}));

  struct Case {
    int udp;
    const char* why;
  };
  // Each of these sources yields no lanes. Valid indexes end at nudfs - 1, so the count itself is
  // already out of range, and a free slot within the range is refused by its type.
  for (const Case& c :
       {Case{number, "an integer UDP"}, Case{0, "a free slot"},
        Case{m->nudfs, "the definition count itself"}, Case{m->nudfs + 1, "beyond the definitions"},
        Case{-1, "a negative index"}}) {
    SCOPED_TRACE(c.why);
    tree.items = {{"old", 1}};
    // The counter runs on over the cases, so each one compares with its own starting value.
    const int clears = tree.clears;
    EXPECT_EQ(w->FillUdpLaneCandidates(tree.Handle(), c.udp), 0);
    EXPECT_EQ(tree.clears, clears + 1) << "the tree is emptied first";
    EXPECT_TRUE(tree.items.empty());
  }
  // The first value fits and the second insertion answers -1. The fill then stops with 0 and does
  // not take back what it added.
  tree.limit = 1;
  EXPECT_EQ(w->FillUdpLaneCandidates(tree.Handle(), lanes), 0) << "a failed insertion";
  EXPECT_EQ(tree.items.size(), 1u) << "the items added so far stay";
}

TEST_F(SwimLaneWrapperTest, RoleCandidatesAreTheRolesOfTheRoleGroupAndAnswerZero) {
  const long group = RoleLanes(3);
  auto w = Diagram();
  // Kind 2 goes to the role fill, which answers 0 even on success, so the tree's contents are the
  // only evidence.
  EXPECT_EQ(w->FillLaneCandidates(tree.Handle(), 2, static_cast<int>(group)), 0);
  ASSERT_EQ(tree.items.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tree.items[i].name, "r" + std::to_string(i));
    EXPECT_EQ(tree.items[i].key, i);
  }
  // A group index of -1 still empties the tree and then adds nothing.
  EXPECT_EQ(w->FillRoleLaneCandidates(tree.Handle(), -1), 0);
  EXPECT_TRUE(tree.items.empty());
}

TEST_F(SwimLaneWrapperTest, LaneKindAndSourceNeverChangeOnAnExistingDiagram) {
  const int u = UdpLanes({"Sales", "Kitchen"}, {});
  auto w = Diagram();
  XVBaseSwimLaneTypeProp& type = *w;
  // The setters answer TRUE so that the caller goes on, yet store nothing. The values passed
  // differ from the present ones, so a store would show in the getters below.
  EXPECT_EQ(type.SetLaneType(2), TRUE);
  EXPECT_EQ(type.SetLaneSourceId(9), TRUE);
  EXPECT_EQ(type.SetCopy(1), TRUE);
  EXPECT_EQ(type.GetLaneType(), 1);
  EXPECT_EQ(type.GetLaneSourceId(), u);
  EXPECT_EQ(type.GetCopy(), 0);
  EXPECT_EQ(type.GetSourceDiagram(), -1);
  EXPECT_EQ(w->GetWrapperKind(), 1);
}

TEST_F(SwimLaneWrapperTest, LaneListsGoThroughThePage) {
  UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  auto w = Diagram();
  // Keys are value positions: 2 is Delivery and 0 is Sales. The new list reverses their order and
  // drops Kitchen, which leaves two separators of three.
  std::vector<sSwimDispOption> lanes{{2, 0}, {0, 0}};
  EXPECT_EQ(w->SetLaneList(lanes, 1), 1);
  EXPECT_EQ(Separators().size(), 2u);
  // The stale entry must be gone afterwards: the list is replaced, not appended to.
  std::vector<sSwimDispOption> read{{9, 9}};
  EXPECT_EQ(w->GetLaneList(read), 1);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].key, 2);
  EXPECT_EQ(read[1].key, 0);
  // Without a diagram there is no page to ask, and both calls answer 0.
  CSwimLaneDgmWrapper none(nullptr, 14235, m, nullptr, ww);
  EXPECT_EQ(none.GetLaneList(read), 0);
  EXPECT_EQ(none.SetLaneList(lanes, 1), 0);
}

TEST_F(SwimLaneWrapperTest, WithoutAScaleEveryScaleOperationAnswersItsNoneValue) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  ASSERT_EQ(w->GetRuler(), nullptr);
  EXPECT_EQ(w->GetUdpId(), -1);
  EXPECT_EQ(w->GetRulerUDPType(), 0);
  EXPECT_EQ(w->SetLabelStr("x"), 0);
  uUdf value{};
  value.ival = 77;
  w->GetLeftValue(value);
  EXPECT_EQ(value.ival, 77) << "untouched";
  int top = 5, bottom = 6;
  w->GetDisplayFlags(top, bottom);
  // 5 + 6 is still 11 when neither flag was written.
  EXPECT_EQ(top + bottom, 11);
  XVFontValue font;
  // Without a scale the font setters answer 1, whereas SetLabelStr answers 0. A caller can't read
  // 1 as proof that a font was stored.
  EXPECT_EQ(w->SetUnitFont(font), 1);
  EXPECT_EQ(w->SetLabelFont(font), 1);
  for (int role = 0; role < 3; ++role) {
    SCOPED_TRACE(role);
    int index = 3;
    // GetColorIndex exists once per colour base, so the cast chooses the role.
    const BOOL got = role == 0   ? static_cast<XVBaseColorAProp&>(*w).GetColorIndex(index)
                     : role == 1 ? static_cast<XVBaseColorBProp&>(*w).GetColorIndex(index)
                                 : static_cast<XVBaseColorCProp&>(*w).GetColorIndex(index);
    EXPECT_EQ(got, FALSE);
    // Unlike the scale values, the index is overwritten on failure: the 3 passed in becomes 255.
    EXPECT_EQ(index, 255);
  }
  EXPECT_EQ(static_cast<XVBaseColorAProp&>(*w).SetColorIndex(4), TRUE);
  EXPECT_EQ(w->DeleteRuler(), FALSE);
}

TEST_F(SwimLaneWrapperTest, CreateRulerMakesOneAndAdoptsThePagesOwn) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  ASSERT_TRUE(w->CreateRuler());
  CPageRuler* made = Page()->ruler;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(w->GetRuler(), made);
  // A new scale measures no UDP until SetUdpId gives it one.
  EXPECT_EQ(made->GetUdpId(), -1);
  ASSERT_TRUE(w->CreateRuler());
  EXPECT_EQ(Page()->ruler, made) << "no second scale";

  // A wrapper made before the page got its scale adopts it.
  delete Page()->ruler;
  // From here w still holds the deleted scale, so the rest of the test works with a new wrapper.
  Page()->ruler = nullptr;
  auto early = Diagram();
  // UDP 0 marks this scale: a scale made by CreateRuler would answer -1, so the 0 read at the end
  // proves that this one was adopted.
  Page()->ruler = new CPageRuler(m, Page(), 0);
  EXPECT_EQ(early->GetUdpId(), -1) << "nothing remembered yet";
  ASSERT_TRUE(early->CreateRuler());
  EXPECT_EQ(early->GetRuler(), Page()->ruler);
  EXPECT_EQ(early->GetUdpId(), 0);
}

TEST_F(SwimLaneWrapperTest, DeleteRulerOnlyDestroysTheScaleTheWrapperHolds) {
  UdpLanes({"Sales"}, {});
  auto stale = Diagram();  // remembers no scale
  Page()->ruler = new CPageRuler(m, Page(), 0);
  // The page has a scale, but this wrapper was made before it and holds none. It answers FALSE and
  // leaves the page's scale in place.
  EXPECT_EQ(stale->DeleteRuler(), FALSE);
  EXPECT_NE(Page()->ruler, nullptr);
  auto holder = Diagram();
  EXPECT_EQ(holder->DeleteRuler(), TRUE);
  // Both pointers are cleared, the page's and the wrapper's, so neither refers to the destroyed
  // scale.
  EXPECT_EQ(Page()->ruler, nullptr);
  EXPECT_EQ(holder->GetRuler(), nullptr);
}

TEST_F(SwimLaneWrapperTest, ScaleValuesFlagsLabelAndColoursReachTheRuler) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  ASSERT_TRUE(w->CreateRuler());
  w->SetUdpId(-3);
  EXPECT_EQ(w->GetUdpId(), -1) << "negative ids are ignored";
  w->SetUdpId(0);
  EXPECT_EQ(w->GetUdpId(), 0);
  uUdf v{};
  v.ival = 10;
  w->SetRightValue(v);
  uUdf back{};
  w->GetRightValue(back);
  EXPECT_EQ(back.ival, 10);
  w->SetDisplayFlags(1, 0);
  // Starting from -1 shows that both flags are really written, including the one that is 0.
  int top = -1, bottom = -1;
  w->GetDisplayFlags(top, bottom);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(w->SetLabelStr("Days"), 1);
  std::string label;
  w->GetLabelStr(label);
  EXPECT_EQ(label, "Days");
  // Three different indexes make a mix-up of the roles visible: A is the label text, B the unit
  // numbers, C the hash marks. They are read back from the ruler itself, not through the wrapper.
  static_cast<XVBaseColorAProp&>(*w).SetColorIndex(4);
  static_cast<XVBaseColorBProp&>(*w).SetColorIndex(5);
  static_cast<XVBaseColorCProp&>(*w).SetColorIndex(6);
  EXPECT_EQ(Page()->ruler->GetLabelTextColor(), 4);
  EXPECT_EQ(Page()->ruler->GetUnitColor(), 5);
  EXPECT_EQ(Page()->ruler->GetHashColor(), 6);
  std::string name;
  static_cast<XVBaseColorCProp&>(*w).GetRoleName(name);
  EXPECT_EQ(name, "Hash mark Color");
}

// A scale wrapper whose unit font does not take.
class RefusingUnitFont : public CSwimLaneDgmWrapper {
 public:
  using CSwimLaneDgmWrapper::CSwimLaneDgmWrapper;
  // SetFont calls this through the virtual table, so the override is enough to play a unit font
  // that is refused.
  int SetUnitFont(XVFontValue) override { return 0; }
};

TEST_F(SwimLaneWrapperTest, ScaleFontSetsTheLabelFontOnlyWhenTheUnitFontTook) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  ASSERT_TRUE(w->CreateRuler());
  CPageRuler* ruler = Page()->ruler;
  LOGFONT lf{};
  lf.lfHeight = -20;
  lf.lfWeight = FW_BOLD;
  std::strcpy(lf.lfFaceName, "Liberation Serif");
  XVFontValue font;
  font.SetLogFont(&lf);
  font.SetPointSize(14);
  const LONG before = ruler->GetLabelFont();
  // Made after the scale exists, so it holds the same ruler as w and a stray change would show
  // there.
  RefusingUnitFont refusing(nullptr, 14235, m, Dgr(), ww);
  EXPECT_EQ(refusing.SetFont(font), FALSE);
  // SetFont gives up after the unit font's 0, before it touches the label font.
  EXPECT_EQ(ruler->GetLabelFont(), before);
  ASSERT_EQ(w->SetFont(font), TRUE);
  EXPECT_NE(ruler->GetUnitFont(), before);
  // The two hold the same index in the font table, not merely fonts that look alike.
  EXPECT_EQ(ruler->GetLabelFont(), ruler->GetUnitFont()) << "units and label share one font";
}

TEST_F(SwimLaneWrapperTest, DiagramNameIsTheOwnNameAndAnyNameIsValid) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  std::string name = "x";
  w->GetName(name);
  EXPECT_EQ(name, "") << "no fallback to the activity's name";
  // No sheet is needed because no name is refused and so nothing is reported.
  EXPECT_EQ(w->ValidateName("", nullptr), TRUE);
  EXPECT_EQ(w->IsAuthorEditable(), FALSE);
  EXPECT_EQ(w->GetNameLabel(), "Swim Lane diagram Name:");
}

TEST_F(SwimLaneWrapperTest, LaneLineStyleIsFixedAndWidthRunsFromOneToTwelve) {
  UdpLanes({"Sales", "Kitchen"}, {});
  auto lane = Lane(0);
  ASSERT_NE(lane, nullptr);
  sNlink& link = Page()->links[Page()->hsegs[0].lnk];
  const BYTE style = link.lkflags;
  EXPECT_EQ(lane->GetArrowType(), 15);
  EXPECT_EQ(lane->SetArrowType(2), TRUE);
  EXPECT_EQ(link.lkflags, style) << "another line style changes nothing";
  EXPECT_EQ(lane->SetTypeAsDefault(2), FALSE);
  struct Case {
    int width;
    BOOL result;
    int stored;
  };
  // The cases run in order on one link that starts at width 1. 13 and 0 are refused and leave the
  // 1, 12 is stored, a second 12 still answers TRUE, and 1 brings the lower end back.
  for (const Case& c : {Case{13, FALSE, 1}, Case{0, FALSE, 1}, Case{12, TRUE, 12},
                        Case{12, TRUE, 12}, Case{1, TRUE, 1}}) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(lane->SetWidth(c.width), c.result);
    EXPECT_EQ(link.width, c.stored);
  }
  int minimum = 0, maximum = 0;
  lane->GetWidthRange(minimum, maximum);
  EXPECT_EQ(minimum, 1);
  EXPECT_EQ(maximum, 12);
  EXPECT_EQ(lane->SetName("Renamed"), FALSE);
  std::string name;
  lane->GetName(name);
  EXPECT_EQ(name, "Sales") << "the name follows the UDP value";
}

TEST_F(SwimLaneWrapperTest, WidthChangesMoveTheLinkEndsWithOldAndNewWidth) {
  UdpLanes({"Sales", "Kitchen"}, {});
  // Static because a member function of a local class can't use the enclosing function's automatic
  // variables. It outlives the test, hence the clear() before use.
  static std::vector<std::string> calls;
  calls.clear();
  struct SourceEnds : propframework::NoWrapperEditor {
    void adjSourceEnd(_sCww*, int link, int, int, int old, int now, int) override {
      calls.push_back("src " + std::to_string(link) + " " + std::to_string(old) + ">" +
                      std::to_string(now));
    }
  } ends;
  propframework::SetWrapperEditorHost(&ends);
  auto lane = Lane(0);
  ASSERT_TRUE(lane->ApplyWidthToAllInstances(4));
  // One call per lane, so each link's end is moved along with its width.
  ASSERT_EQ(calls.size(), 2u) << "both lanes";
  for (int k = 0; k < Page()->nhsegs; ++k) {
    if (arrows::IsSeparator(Page()->hsegs[k])) {
      EXPECT_EQ(Page()->links[Page()->hsegs[k].lnk].width, 4);
    }
  }
  calls.clear();
  // The links are already at 4 from the call above, so SetWidth succeeds without moving an end.
  ASSERT_TRUE(lane->SetWidth(4));
  EXPECT_TRUE(calls.empty()) << "the same width moves nothing";
}

TEST_F(SwimLaneWrapperTest, WidthAsDefaultWritesTheSwimWidthSetting) {
  UdpLanes({"Sales"}, {});
  platform::AppProfile profile("Norvex Quorba");
  profile.SetRegistryKey("Halvane\\NVZQr7");
  shell::CArdel2Settings settings;
  settings.SetSettingsProfile(&profile);
  settings.m_strDefaultSection = "Ardel";
  // The settings must be hooked in before the default is written, and they stay hooked for the
  // lane made below, which takes its width from there.
  shell::SetHookSettings(&settings);
  auto lane = Lane(0);
  // Only the low byte is kept: 0x105 is 261, and 261 - 256 = 5 is what the setting holds.
  EXPECT_EQ(lane->SetWidthAsDefault(0x105), TRUE);
  EXPECT_EQ(settings.GetDefaultSectProfileInt("SwimWidth", 1), 5u);
  // The return value is the new lane's link index, used as such in the next line.
  const int later = add_swimlane(Dgr(), 600, -1, -1, 0);
  EXPECT_EQ(Page()->links[later].width, 5) << "lanes made later take it";
}

TEST_F(SwimLaneWrapperTest, FontAppliedToAllLanesReachesTheActivatedOne) {
  UdpLanes({"Sales", "Kitchen", "Delivery"}, {});
  auto lane = Lane(1);
  LOGFONT lf{};
  lf.lfHeight = -18;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  XVFontValue font;
  font.SetLogFont(&lf);
  font.SetPointSize(13);
  // With the flag off, SetFont is not asked to change other lanes; spreading the font is left to
  // ApplyFontToDiagram.
  ASSERT_EQ(lane->SetChangeAllOccurrences(FALSE), TRUE);
  ASSERT_EQ(lane->SetFont(font), TRUE);
  ASSERT_EQ(lane->ApplyFontToDiagram(), TRUE);
  int own = -1;
  std::vector<int> fonts;
  for (int k = 0; k < Page()->nhsegs; ++k) {
    if (!arrows::IsSeparator(Page()->hsegs[k])) continue;
    const sNet& net = Page()->nets[arrows::SeparatorNet(Page(), k)];
    fonts.push_back(net.fnt);
    if (k == 1) own = net.netflags & diagramkinds::kLaneOwnFont;
  }
  ASSERT_EQ(fonts.size(), 3u);
  EXPECT_EQ(fonts[0], fonts[1]);
  EXPECT_EQ(fonts[2], fonts[1]);
  XVFontValue back;
  // Reads the font back through a wrapper of another lane, so the 13 must have come from that
  // lane's own label record.
  Lane(0)->GetFont(back);
  EXPECT_EQ(back.GetPointSize(), 13);
  // The masked flag can only be 0 or 0x40, so -1 would mean that segment 1 was not a separator and
  // its label was never looked at.
  EXPECT_NE(own, -1);
}

TEST_F(SwimLaneWrapperTest, LaneColoursAsDefaultGoToLanesMadeLaterAndToAllLanes) {
  UdpLanes({"Sales", "Kitchen"}, {});
  auto lane = Lane(0);
  // Three different values keep text, line and background apart, in the order of the label
  // record's colour bytes.
  static_cast<XVBaseColorAProp&>(*lane).SetColorIndex(1);
  static_cast<XVBaseColorBProp&>(*lane).SetColorIndex(2);
  static_cast<XVBaseColorCProp&>(*lane).SetColorIndex(3);
  int index = -1;
  EXPECT_TRUE(static_cast<XVBaseColorCProp&>(*lane).GetColorIndex(index));
  EXPECT_EQ(index, 3);
  lane->SetColorsAsDefault();
  // Made after the defaults were set. Its three colours come from them, since nothing else touches
  // this lane before the check.
  const int later = add_swimlane(Dgr(), 600, -1, -1, 0);
  const sNet& made = Page()->nets[Page()->links[later].net];
  EXPECT_EQ(std::vector<int>(made.clr, made.clr + 3), (std::vector<int>{1, 2, 3}));
  // The second lane had not been given these colours, so finding 1, 2, 3 there shows the spread
  // over the page.
  lane->ApplyColorsToAllOccurrences();
  const sNet& other = Page()->nets[arrows::SeparatorNet(Page(), 1)];
  EXPECT_EQ(std::vector<int>(other.clr, other.clr + 3), (std::vector<int>{1, 2, 3}));
  std::string text;
  lane->GetDefaultCheckText(text);
  EXPECT_EQ(text, "Set as default for new Swim Lanes");
  lane->GetAllOccurrencesCheckText(text);
  EXPECT_EQ(text, "Apply to all Swim Lanes in this diagram");
}

// A device that keeps the fills, lines and texts it is handed.
class SampleDevice : public gdi::Device {
 public:
  struct Line {
    std::vector<POINT> points;
    int width;
    COLORREF color;
  };
  struct Fill {
    RECT box;
    COLORREF color;
  };
  std::vector<Fill> fills;
  std::vector<Line> lines;
  std::vector<std::string> texts;
  std::vector<COLORREF> textColors;

  int Caps(int index) const override {
    // A display of 1024 by 768 at 96 dots per inch across; any other capability answers 0.
    return index == HORZRES ? 1024 : index == VERTRES ? 768 : index == LOGPIXELSX ? 96 : 0;
  }
  gdi::TextEngine& Text() override { return engine_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT* pts, int count, const gdi::PenInfo& pen,
                const gdi::DrawState&) override {
    // The points are copied, because the array belongs to the caller and is only lent for the
    // call.
    lines.push_back({std::vector<POINT>(pts, pts + count), pen.width, pen.color});
  }
  void Shape(const gdi::ShapeDesc& shape, const gdi::PenInfo*, const gdi::BrushInfo* brush,
             const gdi::DrawState&) override {
    // A shape without a filling brush is skipped, so a mere outline doesn't add to the fills
    // counted by the tests.
    if (brush && !brush->Null()) fills.push_back({shape.box, brush->color});
  }
  void ArcStroke(const RECT&, double, double, const gdi::PenInfo&, const gdi::DrawState&) override {
  }
  void FillRegion(const gdi::Region& region, const gdi::BrushInfo& brush,
                  const gdi::DrawState&) override {
    // Region fills join the same list as shapes, which keeps the order of painting whichever way a
    // fill arrives. Only the region's bounding box is kept.
    fills.push_back({region.Box(), brush.color});
  }
  void DrawText(const gdi::TextRun& run, const gdi::DrawState& st) override {
    texts.emplace_back(run.text, run.count);
    // Kept in step with texts: entry i is the colour of text i.
    textColors.push_back(st.textColor);
  }
  bool Blit(int, int, int, int, const gdi::Pixmap*, int, int, int, int, DWORD,
            const gdi::BrushInfo*, COLORREF, const gdi::DrawState&) override {
    return true;
  }

 private:
  gdi::FixedTextEngine engine_{gdi::FixedMetrics{}};
};

// Draws a preview on the recording context and replays it on the device.
template <class Wrapper>
SampleDevice* DrawPreview(Wrapper& w, const RECT& rect, COLORREF a, COLORREF b, COLORREF c,
                          HDC& target) {
  HDC recording = gdi::CreateRecordingDC(nullptr);
  DRAWITEMSTRUCT item{};
  item.hDC = recording;
  item.rcItem = rect;
  w.DrawSample(&item, a, b, c);
  auto device = std::make_unique<SampleDevice>();
  // The device moves into the context below, so this plain pointer is the only way left to read
  // it. It stays usable until the caller deletes target.
  SampleDevice* seen = device.get();
  target = gdi::CreateDeviceDC(std::move(device));
  // DrawSample has only been recorded so far; the device sees the drawing during this replay.
  EXPECT_TRUE(gdi::ReplayRecording(recording, target));
  DeleteDC(recording);
  return seen;
}

TEST_F(SwimLaneWrapperTest, LanePreviewFillsTheBandInCAndDrawsAThreePixelLineInB) {
  UdpLanes({"Sales"}, {});
  auto lane = Lane(0);
  const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 150), c = RGB(0, 180, 0);
  HDC target = nullptr;
  SampleDevice* seen = DrawPreview(*lane, RECT{10, 20, 110, 60}, a, b, c, target);
  ASSERT_EQ(seen->fills.size(), 2u);
  // The order counts: the diagram background is painted first and the band in C over it.
  EXPECT_EQ(seen->fills[0].color, g_drbkcolor);
  EXPECT_EQ(seen->fills[1].color, c);
  // Three quarters of top + bottom: 3 * 80 / 4 = 60.
  EXPECT_EQ(seen->fills[1].box.top, 20);
  EXPECT_EQ(seen->fills[1].box.bottom, 60);
  ASSERT_EQ(seen->lines.size(), 1u);
  EXPECT_EQ(seen->lines[0].width, 3);
  EXPECT_EQ(seen->lines[0].color, b);
  ASSERT_EQ(seen->lines[0].points.size(), 2u);
  // The line overshoots the sample on both sides, from 10 - 2 = 8 to 110 + 3 = 113, and lies at y
  // 60, the lower edge of the band.
  EXPECT_EQ(seen->lines[0].points[0].x, 8);
  EXPECT_EQ(seen->lines[0].points[0].y, 60);
  EXPECT_EQ(seen->lines[0].points[1].x, 113);
  ASSERT_EQ(seen->texts.size(), 1u);
  EXPECT_EQ(seen->texts[0], "TEXT");
  EXPECT_EQ(seen->textColors[0], a);
  DeleteDC(target);
}

TEST_F(SwimLaneWrapperTest, ScalePreviewShowsAUnitTheLabelAndFiveHashMarks) {
  UdpLanes({"Sales"}, {});
  auto w = Diagram();
  const COLORREF a = RGB(200, 0, 0), b = RGB(0, 0, 150), c = RGB(0, 180, 0);
  HDC target = nullptr;
  SampleDevice* seen = DrawPreview(*w, RECT{0, 0, 100, 40}, a, b, c, target);
  ASSERT_EQ(seen->texts.size(), 2u);
  EXPECT_EQ(seen->texts[0], "8");
  EXPECT_EQ(seen->textColors[0], b);
  EXPECT_EQ(seen->texts[1], "Label");
  EXPECT_EQ(seen->textColors[1], a);
  ASSERT_EQ(seen->lines.size(), 5u);
  std::vector<std::pair<LONG, LONG>> marks;  // x and upper end
  for (const auto& line : seen->lines) {
    EXPECT_EQ(line.width, 2);
    EXPECT_EQ(line.color, c);
    ASSERT_EQ(line.points.size(), 2u);
    // Every mark starts at the bottom edge, so the second point alone tells its height.
    EXPECT_EQ(line.points[0].y, 40);
    marks.push_back({line.points[0].x, line.points[1].y});
  }
  // The end marks come first, 3 pixels inside each edge and 20 high, half of the 40. The inner
  // ones are 12 high and quarter the 94 pixels between: 3 + 23 = 26, 3 + 47 = 50, 3 + 70 = 73,
  // fractions dropped.
  EXPECT_EQ(marks,
            (std::vector<std::pair<LONG, LONG>>{{3, 20}, {97, 20}, {26, 28}, {50, 28}, {73, 28}}));
  // The context owns the device, so seen must not be used after this.
  DeleteDC(target);
}

}  // namespace
}  // namespace pm::test
