// Reaching a wrapper's interfaces by cross cast, the wrapper base's own
// operations, and the default bodies of the property interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/hit_handler.h"
#include "modelstudio/propframework/core/model_wrappers.h"
#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "modelstudio/propframework/core/tests/test_wrappers.h"

namespace {

using pm::test::ArrowTestWrapper;
using pm::test::DatedTestWrapper;
using pm::test::NamedTestWrapper;

class WrapperTest : public pm::test::PropFrameworkTest {};

// --- cross casts ---

template <typename Interface>
std::function<bool(XVBaseWrapper*)> CastsTo() {
  // The cast goes sideways at run time, from the wrapper base to an interface that is a sibling
  // base of the same object, and gives null when the object's class does not derive from it.
  // Wrapping it in a std::function hides the interface type, so casts to different interfaces fit
  // in one table.
  return [](XVBaseWrapper* w) { return dynamic_cast<Interface*>(w) != nullptr; };
}

TEST_F(WrapperTest, CrossCastsFindExactlyTheInterfacesOfTheWrappersClass) {
  m = NewModel();
  NamedTestWrapper named;
  ArrowTestWrapper arrow;
  DatedTestWrapper dated;
  XVModelWrapper model(m, nullptr);
  XVNewModelWrapper defaults;
  struct Case {
    const char* what;
    XVBaseWrapper* wrapper;
    std::function<bool(XVBaseWrapper*)> cast;
    bool found;
  };
  // Both outcomes matter: a cast that wrongly succeeds would offer properties the object does not
  // have. ArrowTestWrapper does not list XVBaseNameProp among its bases and is found through
  // XVBaseArrowNameProp. The wrapper for new models has model settings but no draw style.
  const std::vector<Case> cases = {
      {"named: name", &named, CastsTo<XVBaseNameProp>(), true},
      {"named: definition", &named, CastsTo<XVBaseDefinitionProp>(), true},
      {"named: flag", &named, CastsTo<XVBaseTorFFlagProp>(), true},
      {"named: arrow name", &named, CastsTo<XVBaseArrowNameProp>(), false},
      {"named: note", &named, CastsTo<XVBaseNoteProp>(), false},
      {"named: model", &named, CastsTo<XVModel>(), false},
      {"arrow: arrow name", &arrow, CastsTo<XVBaseArrowNameProp>(), true},
      {"arrow: name through its refinement", &arrow, CastsTo<XVBaseNameProp>(), true},
      {"arrow: arrow style", &arrow, CastsTo<XVBaseArrowStyleProp>(), true},
      {"arrow: node name", &arrow, CastsTo<XVBaseNodeNameProp>(), false},
      {"arrow: definition", &arrow, CastsTo<XVBaseDefinitionProp>(), false},
      {"dated: dates", &dated, CastsTo<XVBaseDateProp>(), true},
      {"dated: name", &dated, CastsTo<XVBaseNameProp>(), false},
      {"model: model settings", &model, CastsTo<XVModel>(), true},
      {"model: draw style", &model, CastsTo<XVDrawStyleProp>(), true},
      {"model: colour role", &model, CastsTo<XVBaseColorAProp>(), false},
      {"new model: model settings", &defaults, CastsTo<XVModel>(), true},
      {"new model: draw style", &defaults, CastsTo<XVDrawStyleProp>(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.cast(c.wrapper), c.found);
  }
}

TEST_F(WrapperTest, TheModelPartOfAModelWrapperWrapsTheSameModel) {
  m = NewModel();
  XVModelWrapper model(m, nullptr);
  XVBaseWrapper* base = &model;
  XVModel* settings = dynamic_cast<XVModel*>(base);
  ASSERT_NE(settings, nullptr);
  // The settings part and the wrapper base are asked separately, because a model wrapper whose two
  // parts disagreed would show one model and change another.
  EXPECT_EQ(settings->GetModel(), m);
  EXPECT_EQ(base->GetBaseModel(), m);
  XVNewModelWrapper defaults;
  // The static_cast first goes up to the wrapper base, so that the dynamic_cast has to find
  // XVModel at run time, as it does for code that holds only the base pointer.
  XVModel* none = dynamic_cast<XVModel*>(static_cast<XVBaseWrapper*>(&defaults));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->GetModel(), nullptr) << "the defaults for new models wrap no model";
  EXPECT_EQ(defaults.GetNameLabel(), "Model Name:");
}

TEST_F(WrapperTest, TheRefinedNameInterfaceReachesTheSameObjectAsItsBase) {
  ArrowTestWrapper arrow;
  XVBaseWrapper* base = &arrow;
  auto* plain = dynamic_cast<XVBaseNameProp*>(base);
  auto* refined = dynamic_cast<XVBaseArrowNameProp*>(base);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(refined, nullptr);
  // Equal addresses mean that the object has a single XVBaseNameProp part. If it had two, the cast
  // from the wrapper base would be ambiguous and give null.
  EXPECT_EQ(plain, static_cast<XVBaseNameProp*>(refined));
  std::string name = "stale";
  plain->GetName(name);
  EXPECT_EQ(name, "Order");
  EXPECT_EQ(base->GetWrapperKind(), 2);
}

// --- the wrapper base ---

TEST_F(WrapperTest, StringIdsBelowOneEmptyTheLabel) {
  NamedTestWrapper w(nullptr, nullptr, "Old label");
  for (int id : {0, -5}) {
    SCOPED_TRACE(id);
    // The label is filled again in each pass, so the second id also starts from a text that has to
    // be cleared.
    w.SetNameLabel(13080);
    ASSERT_EQ(w.GetNameLabel(), "Model Name:");
    w.SetNameLabel(id);
    EXPECT_EQ(w.GetNameLabel(), "");
  }
}

TEST_F(WrapperTest, ANullModelKeepsTheOldOneAndStillAnswersOne) {
  m = NewModel();
  NamedTestWrapper w(m, nullptr, "");
  // The answer is 1 whether or not the model was replaced, so callers cannot use it to detect a
  // null model.
  EXPECT_EQ(w.SetModel(nullptr), 1);
  EXPECT_EQ(w.GetBaseModel(), m);
  sModel other{};
  EXPECT_EQ(w.SetModel(&other), 1);
  EXPECT_EQ(w.GetBaseModel(), &other);
  EXPECT_EQ(w.GetWrapperKind(), 0);
}

TEST_F(WrapperTest, SameTextComparesCharactersOrTestsForEmptyWithoutASecondText) {
  struct Case {
    const char* a;
    const char* b;
    BOOL same;
  };
  // A null second text asks whether the first is empty. With two texts the comparison is exact, so
  // a difference in case or a trailing blank counts.
  const Case cases[] = {{"", nullptr, TRUE},    {"x", nullptr, FALSE}, {"A", "a", FALSE},
                        {"Name", "Name", TRUE}, {"", "", TRUE},        {"Name ", "Name", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(XVBaseWrapper::IsSameText(c.a, c.b), c.same);
  }
}

// The handler does nothing for an action. The test reads the repaint list it inherits.
class CountingHandler : public XVBaseDiagramHitHandler {
 public:
  void DoAction(int, int, int, int, pm::propframework::DiagramWindow*) override {}
};

TEST_F(WrapperTest, RepaintRectanglesReachOnlyAHitHandler) {
  NamedTestWrapper row;  // a dictionary row: no hit handler
  // Without a handler there is nowhere to put the rectangle, and the call has to return quietly.
  row.AddRepaintRect(RECT{1, 2, 3, 4});
  EXPECT_EQ(row.GetHitHandler(), nullptr);

  // The handler is declared before the wrapper that points to it, so it also outlives it.
  CountingHandler handler;
  NamedTestWrapper sheet(nullptr, &handler, "");
  sheet.AddRepaintRect(RECT{1, 2, 3, 4});
  sheet.AddRepaintRect(RECT{5, 6, 7, 8});
  ASSERT_EQ(handler.GetRepaintList().size(), 2u);
  // The second rectangle is at index 1, so the list keeps the order of the calls and does not
  // merge them.
  EXPECT_EQ(handler.GetRepaintList()[1].left, 5);
}

TEST_F(WrapperTest, ACopyTakesLabelModelAndHitHandler) {
  m = NewModel();
  CountingHandler handler;
  NamedTestWrapper original(m, &handler, "Name:");
  const NamedTestWrapper copy(original);
  EXPECT_EQ(copy.GetNameLabel(), "Name:");
  EXPECT_EQ(copy.GetBaseModel(), m);
  // The copy points to the same handler, so rectangles added through either wrapper end up in one
  // list.
  EXPECT_EQ(copy.GetHitHandler(), &handler);
}

// --- default bodies of the interfaces ---

TEST_F(WrapperTest, DefaultNameComparisonsIgnoreCaseOrNotAndOrderAMissingTextFirst) {
  NamedTestWrapper w;
  // NamedTestWrapper overrides neither comparison, so the calls through this reference run the
  // interface's own bodies.
  XVBaseNameProp& names = w;
  struct Case {
    const char* a;
    const char* b;
    int sign;       // of CompareNames
    int exactSign;  // of CompareNamesExact
  };
  // A missing text sorts before "A" but equals an empty one. "Order" and "order" are equal for
  // CompareNames and differ for CompareNamesExact.
  const Case cases[] = {
      {"Order", "order", 0, 1},  {"ORDER", "Order", 0, -1}, {nullptr, "A", -1, -1},
      {"A", nullptr, 1, 1},      {nullptr, "", 0, 0},       {nullptr, nullptr, 0, 0},
      {"Alpha", "Beta", -1, -1}, {"beta", "ALPHA", 1, 1},
  };
  // Only the sign of a comparison has a meaning, so it is reduced to -1, 0 or 1 before the check.
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a ? c.a : "(null)") + " / " + (c.b ? c.b : "(null)"));
    EXPECT_EQ(sign(names.CompareNames(c.a, c.b)), c.sign);
    // The exact comparison is held only to zero or nonzero. Which of two different texts it puts
    // first is left open.
    if (c.exactSign == 0)
      EXPECT_EQ(names.CompareNamesExact(c.a, c.b), 0);
    else
      EXPECT_NE(names.CompareNamesExact(c.a, c.b), 0);
  }
  EXPECT_TRUE(names.ValidateName("anything", nullptr));
  EXPECT_TRUE(names.CanHoldUdpValues());
  EXPECT_TRUE(names.IsNameEditable());
}

TEST_F(WrapperTest, DefaultDateCheckAcceptsEmptyAndRealDatesOnly) {
  DatedTestWrapper w;
  XVBaseDateProp& dates = w;
  struct Case {
    const char* text;
    BOOL valid;
  };
  // Day-month and month-day orders agree on each of these.
  const Case cases[] = {{"", TRUE},           {"2/3/2000", TRUE},   {"2/29/2000", TRUE},
                        {"31/2/2001", FALSE}, {"2/31/2001", FALSE}, {"2/29/2001", FALSE},
                        {"not a date", FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dates.IsValidDate(c.text), c.valid);
  }
  // No particular format is expected, only that the old text is replaced by one that is not empty.
  std::string format = "stale";
  dates.GetDateFormat(format);
  EXPECT_FALSE(format.empty());
  EXPECT_NE(format, "stale");
}

TEST_F(WrapperTest, TheFlagLabelIsACopyOfWhatTheWrapperSet) {
  NamedTestWrapper w;
  XVBaseTorFFlagProp& flag = w;
  EXPECT_EQ(flag.GetLabel(), "") << "empty at construction";
  w.NameTheFlag("Exported");
  std::string label = flag.GetLabel();
  label += " changed";
  EXPECT_EQ(flag.GetLabel(), "Exported") << "changing the copy leaves the label alone";
}

TEST_F(WrapperTest, OptionalOperationsStoreNothingByDefault) {
  DatedTestWrapper dated;
  XVBaseReferentProp& referent = dated;
  EXPECT_EQ(referent.GetReferencedId(), -1);
  EXPECT_FALSE(referent.SetReferencedId(3));

  ArrowTestWrapper arrow;
  XVBaseArrowStyleProp& style = arrow;
  // The six operations share one signature, so their member pointers fit in one list and each is
  // called with the same argument.
  for (auto op :
       {&XVBaseArrowStyleProp::SetTypeAsDefault, &XVBaseArrowStyleProp::ApplyTypeToAllInstances,
        &XVBaseArrowStyleProp::ApplyTypeToSegment, &XVBaseArrowStyleProp::SetWidthAsDefault,
        &XVBaseArrowStyleProp::ApplyWidthToAllInstances,
        &XVBaseArrowStyleProp::ApplyWidthToSegment})
    EXPECT_FALSE((style.*op)(1));
  // The style counts as editable even though the optional operations all answer FALSE, so the one
  // does not tell about the other.
  EXPECT_TRUE(style.IsStyleEditable());
}

}  // namespace
