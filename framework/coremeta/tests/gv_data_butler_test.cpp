/*
 * Checks how a data butler expands macros against a tree of objects. The fixture builds obj under
 * parent; tests then call handlers by name through Substitute and Start, or send whole macro texts
 * through the parser with Expand. A butler works on a stack of context objects, a stack of running
 * iterations and a set of named variables, so most checks look at these as well as at the answer.
 * An iteration must be started before NextIteration is called, and the call that ends it restores
 * the context stack. Messages raised on the way are collected in displayed, which tests clear
 * before the step they measure.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/coremeta/gv_converter.h"
#include "framework/coremeta/gv_data_butler.h"
#include "framework/coremeta/tests/gv_value_fixture.h"
#include "framework/macrolang/kwmacro.h"
#include "framework/registryif/mil_message.h"

using namespace coremeta_test;

namespace {

// SetUp registers this code as an alias of the list reference type under the name "Refs", the name
// the macro texts use to reach it.
constexpr std::int16_t kRefs = 1210;

// Converts to text without offering the text face.
struct FacelessConverter : GVPropertyConverter {
  FacelessConverter() : GVPropertyConverter(kDouble) {}
  // Claiming target 91 while lacking the text interface is what sets this converter apart from
  // having none: the tests expect message 60509 here and 60508 where no converter is registered.
  KWTBoolean Supports(std::int16_t target) const override { return ToKWTBoolean(target == 91); }
};

using Params = std::optional<std::vector<std::string>>;

KWMStringList ListOf(const std::vector<std::string>& texts) {
  KWMStringList list;
  for (const std::string& t : texts) list.append(KWTString(t.c_str()));
  return list;
}

// A tree of the tests' own objects: obj (T1, named "obj") under parent
// (T1, "parent"), targets named by the test in obj's list reference Refs.
class ButlerTest : public ValueTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, since the alias, the converter and the objects build on
    // the types it prepares. The parent is made before obj because obj takes it as owner, and
    // displayed is cleared last so that set-up messages do not count in a test.
    ValueTest::SetUp();
    KWMacro::Initialize();
    R::RegisterAliasProperty(kRefs, "Refs", kReferenceList, KWTFalse, KWTFalse, KWTFalse, KWTFalse);
    GVPropertyConverterRegistry::Register(new GVFromStringConverter);
    parent = Named(kT1, "parent");
    obj = Named(kT1, "obj", parent);
    displayed.clear();
  }

  GVObject* Named(std::int16_t type, const char* name, GVObject* owner = nullptr) {
    GVObject* o = Make(type, owner);
    // A null name leaves the object without a Name property at all, which differs from a property
    // holding an empty text.
    if (name != nullptr) SetString(o, kName, name);
    return o;
  }
  // Targets of the object's list reference of the type, named as given.
  std::vector<GVObject*> Targets(GVObject* owner, std::int16_t type, std::vector<const char*> names,
                                 std::int16_t targetType = kT1) {
    std::vector<GVObject*> made;
    KWTSList<GVObject*> list;
    for (const char* n : names) {
      // The targets belong to the fixture's parent and not to the owner argument, which merely
      // refers to them. The returned vector keeps the order of the names, so a test can compare
      // passes by index.
      made.push_back(Named(targetType, n, parent));
      list.append(made.back());
    }
    // With no names the property is still created, so the owner has a list reference with zero
    // targets; a caller wanting the property absent must not call this helper.
    if (names.empty()) {
      New(owner, type);
    } else {
      GVVRefAccessor set(&list);
      EXPECT_TRUE(owner->SetProperty(type, set, 2));
    }
    return made;
  }
  // Gives the owner its single reference, the one that PushReference and ReferenceProperty follow.
  static void Refer(GVObject* owner, GVObject* target) {
    GVSRefAccessor set(target);
    EXPECT_TRUE(owner->SetProperty(kReference, set, 2));
  }

  static KWTBoolean Substitute(GVDataButlerBase& butler, const char* name, const Params& params,
                               KWTString& result) {
    // No value means the macro was written without a parameter block, while an empty vector means
    // an empty block. Handlers tell these apart: NotHasProperty answers true for an empty block
    // and false for none.
    if (!params) return butler.SubstituteValue(name, result);
    KWMStringList list = ListOf(*params);
    return butler.SubstituteValue(name, list, result);
  }
  static KWTBoolean Start(GVDataButlerBase& butler, const char* name, const Params& params) {
    // The same distinction between no block and an empty block holds when a macro is started as an
    // iteration.
    if (!params) return butler.StartIteration(name);
    KWMStringList list = ListOf(*params);
    return butler.StartIteration(name, list);
  }
  // Parses and runs the macro text; the expanded text, or "<refused>".
  static std::string Expand(GVDataButlerBase& butler, const char* text) {
    KWMacroYacc parser;
    // The two marker texts keep a syntax failure and a failed execution apart from each other and
    // from an expansion that is merely empty.
    if (parser.Parse(text) != KWTTrue) return "<parse error>";
    // The test takes ownership of the parsed macro, which has to stay alive while Execute walks
    // it.
    std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
    if (butler.Execute(*macro) != KWTTrue) return "<refused>";
    // Execute leaves the expansion inside the butler, so it is copied into a standard string
    // before returning.
    return butler.GetResult().data();
  }

  GVObject* parent = nullptr;
  GVObject* obj = nullptr;
};

// --- shared state ------------------------------------------------------------------

TEST_F(ButlerTest, CopiesShareVariablesAndStacksButNotTheResult) {
  // Held by pointer so that the first butler can be destroyed while its copy goes on working.
  auto first = std::make_unique<GVDataButler>(obj);
  EXPECT_EQ(Expand(*first, "{Property(\"Name\")}"), "obj");
  GVDataButler copy(*first);
  // The expansion result belongs to one butler: the first holds "obj" by now, and the copy starts
  // without it.
  EXPECT_EQ(copy.GetResult(), "");
  ASSERT_TRUE(first->CreateString("s"));
  ASSERT_TRUE(copy.SetString("s", "through the copy"));
  KWTString value;
  ASSERT_TRUE(first->GetString("s", value));
  EXPECT_EQ(value, "through the copy");
  // A push through the copy shows up in the first butler, since both work on one context stack.
  copy.PushCurrentContext(parent);
  EXPECT_EQ(first->GetContext(), parent);
  // The state outlives the butler that made it.
  first.reset();
  EXPECT_EQ(copy.GetVariableType("s"), GVDataButlerVariable::string);
  // The pop removes the parent that was pushed through the copy; without it the macro would read
  // the name "parent".
  EXPECT_EQ(Expand(copy, "{Pop}{Property(\"Name\")}"), "obj");
  EXPECT_EQ(copy.Clone(), nullptr);
}

TEST_F(ButlerTest, VariablesNeverChangeKind) {
  GVDataButler butler(nullptr);
  ASSERT_TRUE(butler.CreateInteger("i"));
  ASSERT_TRUE(butler.SetInteger("i", 7));
  ASSERT_TRUE(butler.CreateString("s"));
  ASSERT_TRUE(butler.CreateObject("o"));
  EXPECT_EQ(butler.GetVariableType("i"), GVDataButlerVariable::integer);
  EXPECT_EQ(butler.GetVariableType("s"), GVDataButlerVariable::string);
  EXPECT_EQ(butler.GetVariableType("o"), GVDataButlerVariable::object);
  EXPECT_EQ(butler.GetVariableType("none"), 0);
  // All kinds share one set of names, so creating any kind under a name in use is refused. The
  // integer set to 7 must come through these nine attempts unchanged, as the later read shows.
  for (const char* name : {"i", "s", "o"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(butler.CreateInteger(name));
    EXPECT_FALSE(butler.CreateString(name));
    EXPECT_FALSE(butler.CreateObject(name));
  }
  // Sentinel values make a failed read visible: a getter that answers false must not touch its
  // output argument.
  KWTString text = "untouched";
  GVObject* object = obj;
  int number = -1;
  EXPECT_FALSE(butler.GetString("i", text));
  EXPECT_FALSE(butler.SetString("i", "x"));
  EXPECT_FALSE(butler.GetObjectA("s", object));
  EXPECT_FALSE(butler.SetInteger("o", 1));
  EXPECT_FALSE(butler.GetInteger("missing", number));
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(object, obj);
  ASSERT_TRUE(butler.GetInteger("i", number));
  EXPECT_EQ(number, 7);
  // New strings read empty, new objects null.
  ASSERT_TRUE(butler.GetString("s", text));
  EXPECT_EQ(text, "");
  ASSERT_TRUE(butler.GetObjectA("o", object));
  EXPECT_EQ(object, nullptr);
  EXPECT_TRUE(butler.DestroyVariable("i"));
  EXPECT_FALSE(butler.DestroyVariable("i"));
  EXPECT_EQ(butler.GetVariableType("i"), 0);
  // Destroying the variable frees its name, and after that the same name may be created with
  // another kind.
  EXPECT_TRUE(butler.CreateString("i"));
  // As text: an integer its decimal digits, a string itself, an object nothing.
  GVDataButlerInteger integer;
  integer.m_nValue = -42;
  GVDataButlerString string;
  string.m_xValue = "text";
  GVDataButlerObject holder;
  holder.m_pxValue = obj;
  EXPECT_EQ(integer.AsString(), "-42");
  EXPECT_EQ(string.AsString(), "text");
  EXPECT_EQ(holder.AsString(), "");
}

TEST_F(ButlerTest, WithoutAnAnchorThereIsNoCurrentObjectAndGetContextThrows) {
  GVDataButler butler(nullptr);
  // The lookup by type answers null when nothing fits, whereas GetContext below treats an empty
  // stack as an error and throws.
  EXPECT_EQ(butler.GetCurrentContext(0), nullptr);
  EXPECT_EQ(butler.GetAnchorContext(0), nullptr);
  try {
    butler.GetContext();
    ADD_FAILURE() << "no exception";
  } catch (const EXUnexpected& e) {
    EXPECT_EQ(e.GetUnit(), "GVDataButlerBase");
    // The reported line is compared as literal text, so a throw site that passes another number
    // breaks this test even when the behaviour is the same.
    EXPECT_EQ(e.GetLine(), "289");
  }
  // A handler reading the context object lets it reach the client.
  KWMacroYacc parser;
  ASSERT_TRUE(parser.Parse("a{Property(\"Name\")}"));
  std::unique_ptr<KWMParsedMacro> macro(parser.GetParsedMacro());
  EXPECT_THROW(butler.Execute(*macro), EXUnexpected);
  // The anchor is an ordinary entry: popping it empties the stack.
  GVDataButler anchored(obj);
  EXPECT_EQ(anchored.GetContext(), obj);
  // The first pop removes the anchor entry; the second shows that popping an empty stack is
  // harmless.
  anchored.PopCurrentContext();
  anchored.PopCurrentContext();
  EXPECT_THROW(anchored.GetContext(), EXUnexpected);
  // The anchor is also remembered apart from the stack, so the typed lookup still finds obj where
  // GetContext throws.
  EXPECT_EQ(anchored.GetCurrentContext(0), obj);
  anchored.SetAnchorContext(parent);
  // Setting an anchor pushes it as well: the stack was empty a moment ago, and now its top is
  // parent.
  EXPECT_EQ(anchored.GetContext(), parent);
  // The anchor is handed out for a matching type; parent is a T1, so a request for T2 gets null.
  EXPECT_EQ(anchored.GetAnchorContext(kT2), nullptr);
}

TEST_F(ButlerTest, CurrentContextOfATypeSkipsToTheIterationObjectThenTheAnchor) {
  // The anchor is a T2; the iteration walks T1 objects; the context top is
  // a generic object.
  GVObject* anchor = Named(kT2, "anchor");
  std::vector<GVObject*> targets = Targets(anchor, kReferenceList, {"t"});
  GVObject* generic = Make(GVGenericObject::kType);
  GVDataButler butler(anchor);
  // ForEach reads the list from the current object, so it has to start while the anchor is still
  // on top, before the generic object is pushed.
  ASSERT_TRUE(Start(butler, "ForEach", std::vector<std::string>{"ReferenceList"}));
  ASSERT_TRUE(butler.NextIteration("ForEach"));
  butler.PushCurrentContext(generic);
  struct Case {
    std::int16_t type;
    GVObject* expected;
  };
  // The lookup tries the stack top, then the iteration object, then the anchor, and type 0 accepts
  // whichever non-null object comes first. For kT2 the generic top and the T1 target are both
  // passed over and the anchor answers; for kT3 none of the three fits.
  for (const Case& c : {Case{0, generic}, Case{GVGenericObject::kType, generic},
                        Case{kT1, targets[0]}, Case{kT2, anchor}, Case{kT3, nullptr}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(butler.GetCurrentContext(c.type), c.expected);
  }
  // This call consults the iteration object alone. That object is a T1, so the answer is null
  // although the anchor would match.
  EXPECT_EQ(butler.GetIterContext(kT2), nullptr);
  // A null top falls through as well.
  butler.PushCurrentContext(nullptr);
  EXPECT_EQ(butler.GetCurrentContext(0), targets[0]);
  // GetContext returns the raw top, even a null one; it throws for an empty stack, not for a null
  // entry.
  EXPECT_EQ(butler.GetContext(), nullptr);
}

// --- iteration ---------------------------------------------------------------------

TEST_F(ButlerTest, AnIterationPushesEachTargetAndEndsWithTheStackAsBefore) {
  std::vector<GVObject*> targets = Targets(obj, kReferenceList, {"a", "b", "c"});
  GVDataButler butler(obj);
  ASSERT_TRUE(Start(butler, "ForEach", std::vector<std::string>{"ReferenceList"}));
  ASSERT_EQ(butler.GetIteratorStackCount(), 1);
  // The position is 0 until the first NextIteration and counts from 1 afterwards, hence the index
  // pass - 1 into the targets below.
  EXPECT_EQ(butler.GetIteratorStackLast()->GetCurrent(), 0);
  EXPECT_EQ(butler.GetIteratorStackLast()->GetCount(), 3);
  EXPECT_TRUE(butler.GetIteratorStackLast()->IsReference());
  for (int pass = 1; pass <= 3; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(butler.NextIteration("ForEach"));
    EXPECT_EQ(butler.GetContext(), targets[static_cast<std::size_t>(pass - 1)]);
    EXPECT_EQ(butler.GetIteratorStackLast()->GetCurrent(), pass);
  }
  // The fourth call finds no target left. It removes both the iteration and the last pushed
  // target, leaving obj on top.
  EXPECT_FALSE(butler.NextIteration("ForEach"));
  EXPECT_EQ(butler.GetIteratorStackCount(), 0);
  EXPECT_EQ(butler.GetContext(), obj);
  // One pop must empty the stack. If the three passes had left an entry behind, the next call
  // would return an object instead of throwing.
  butler.PopCurrentContext();
  EXPECT_THROW(butler.GetContext(), EXUnexpected);
}

TEST_F(ButlerTest, ABreakOnVariableThatIsZeroMissingOrNotAnIntegerEndsTheIteration) {
  Targets(obj, kReferenceList, {"a", "b", "c"});
  struct Case {
    const char* label;
    GVDataButlerVariable::vartype kind;  // none: missing
  };
  for (const Case& c :
       {Case{"zero", GVDataButlerVariable::integer}, Case{"missing", GVDataButlerVariable::none},
        Case{"string", GVDataButlerVariable::string}}) {
    SCOPED_TRACE(c.label);
    GVDataButler butler(obj);
    // With the variable at 1 the first two passes go through. It is then replaced, so the third
    // call has to stop on the variable although a third target is waiting.
    ASSERT_TRUE(butler.CreateInteger("go"));
    ASSERT_TRUE(butler.SetInteger("go", 1));
    ASSERT_TRUE(Start(butler, "ForEach", std::vector<std::string>{"ReferenceList", "go"}));
    EXPECT_EQ(butler.GetIteratorStackLast()->GetBreakOn(), "go");
    ASSERT_TRUE(butler.NextIteration("ForEach"));
    ASSERT_TRUE(butler.NextIteration("ForEach"));
    ASSERT_TRUE(butler.DestroyVariable("go"));
    // An integer created anew holds 0, which is the "zero" case; for "missing" neither of these
    // two lines runs.
    if (c.kind == GVDataButlerVariable::integer) butler.CreateInteger("go");
    if (c.kind == GVDataButlerVariable::string) butler.CreateString("go");
    EXPECT_FALSE(butler.NextIteration("ForEach"));
    EXPECT_EQ(butler.GetIteratorStackCount(), 0);
    EXPECT_EQ(butler.GetContext(), obj);
  }
}

TEST_F(ButlerTest, NextIterationOfANameNoProxyCarriesEmptiesTheStack) {
  Targets(obj, kReferenceList, {"a", "b"});
  GVDataButler butler(obj);
  ASSERT_TRUE(Start(butler, "ForEach", std::vector<std::string>{"ReferenceList"}));
  ASSERT_TRUE(Start(butler, "ForEach", std::vector<std::string>{"ReferenceList"}));
  ASSERT_EQ(butler.GetIteratorStackCount(), 2);
  // The search discards iterations until the name matches. Neither of the two is called "Other",
  // so the count falls from 2 to 0 and both loops are lost.
  EXPECT_FALSE(butler.NextIteration("Other"));
  EXPECT_EQ(butler.GetIteratorStackCount(), 0);
  EXPECT_EQ(butler.GetIteratorStackLast(), nullptr);
}

// --- dispatch and property text ----------------------------------------------------

TEST_F(ButlerTest, UnknownAndMiswrittenNamesShowTheUnknownMacroMessage) {
  GVDataButler butler(obj);
  KWTString result;
  EXPECT_TRUE(Substitute(butler, "Property", std::vector<std::string>{"Name"}, result));
  EXPECT_EQ(result, "obj");
  EXPECT_TRUE(displayed.empty());
  // Handler names are case sensitive: the first two differ from the working "Property" in case
  // alone and are as unknown as "Nothing".
  for (const char* name : {"property", "PROPERTY", "Nothing"}) {
    SCOPED_TRACE(name);
    displayed.clear();
    result = "";
    EXPECT_FALSE(Substitute(butler, name, std::vector<std::string>{"Name"}, result));
    EXPECT_EQ(result, "");
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].number, 59000);
    EXPECT_EQ(displayed[0].text, name);
    EXPECT_EQ(displayed[0].style, 0x40u);
    EXPECT_FALSE(displayed[0].hasCaption);
  }
  displayed.clear();
  // Starting an iteration goes through the same name lookup and reports a failure with one message
  // too.
  EXPECT_FALSE(Start(butler, "foreach", std::nullopt));
  EXPECT_EQ(displayed.size(), 1u);
}

TEST_F(ButlerTest, TheMessagesReadAsTheUserSeesThem) {
  struct Case {
    unsigned number;
    const char* text;
  };
  // The comparison is exact, so the doubled spaces and the trailing space belong to the expected
  // texts.
  for (const Case& c :
       {Case{59000,
             "The following macro was found while generating the DDL script and is "
             "unknown: "},
        Case{60508,
             "There is no converter registered for the following property type or its "
             "underlying property type.  Property type: "},
        Case{60509,
             "The converter for this property type cannot convert to a string format.  "
             "Property type: "}}) {
    SCOPED_TRACE(c.number);
    KWTString text;
    ASSERT_TRUE(MILStringMgr::Load(c.number, text));
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(ButlerTest, PropertiesWithoutAFitConverterShowTheirMessageAndAnswerFalse) {
  // The converter is registered for the double type alone. Integer therefore has no converter at
  // all, and Double has one that cannot give text.
  GVPropertyConverterRegistry::Register(new FacelessConverter);
  GVSPropertyAccessorT<long> number(5);
  // Both values have to be present on the object, because a read of an absent property ends before
  // a converter is looked for and shows no message.
  ASSERT_TRUE(obj->SetProperty(kInteger, number, 2));
  GVSPropertyAccessorT<double> real(2.5);
  ASSERT_TRUE(obj->SetProperty(kDouble, real, 2));
  struct Case {
    const char* property;
    long message;
    const char* code;
  };
  for (const Case& c : {Case{"Integer", 60508, "87"}, Case{"Double", 60509, "1036"}}) {
    SCOPED_TRACE(c.property);
    GVDataButler butler(obj);
    displayed.clear();
    KWTString result;
    EXPECT_FALSE(Substitute(butler, "Property", std::vector<std::string>{c.property}, result));
    EXPECT_EQ(result, "");
    ASSERT_EQ(displayed.size(), 1u);
    EXPECT_EQ(displayed[0].number, c.message);
    EXPECT_EQ(displayed[0].text, c.code);
    EXPECT_EQ(displayed[0].style, 0x40u);
    // A default answers in its place; the message shows all the same.
    EXPECT_TRUE(
        Substitute(butler, "Property", std::vector<std::string>{c.property, "dflt"}, result));
    EXPECT_EQ(result, "dflt");
    // The list is not cleared between the two calls, so 2 means one message for each.
    EXPECT_EQ(displayed.size(), 2u);
  }
  // Unknown names and absent properties are silent.
  GVDataButler butler(obj);
  displayed.clear();
  KWTString result;
  EXPECT_FALSE(Substitute(butler, "Property", std::vector<std::string>{"NoSuchName"}, result));
  // String is a known name, but this object has no such property.
  EXPECT_FALSE(Substitute(butler, "Property", std::vector<std::string>{"String"}, result));
  EXPECT_TRUE(displayed.empty());
}

// Sets the value of the property it fires for, or vetoes the read.
struct FetchSemantic : GVPropertySemantic {
  result answer = 0;
  int fired = 0;
  result Fire(mode m, GVObject*, GVProperty* property, GVPropertySemanticContext*) override {
    // Calls for other modes are let through uncounted, so fired counts the fetches alone.
    if (m != 32) return 0;
    ++fired;
    // The cast expects a property that holds a KWTString, which fits the type this semantic is
    // registered for. A non-zero answer skips the write and acts as the veto.
    if (answer == 0) dynamic_cast<GVSPropertyT<KWTString>*>(property)->SetValue("fetched");
    return answer;
  }
  unsigned long GetInterests() const override { return 32; }
};

TEST_F(ButlerTest, APreFetchPropertyIsFetchedBeforeItIsReadAndAVetoRefusesIt) {
  FetchSemantic fetch;
  GVPropertySemanticRegistry::Register(kT1, nullptr, kPreFetchName, &fetch, KWTFalse, KWTFalse);
  // The item is made with obj as owner and becomes its property, which is how the butler finds
  // "Fetched" on obj afterwards.
  ASSERT_NE(R::CreateItem(kPreFetchName, obj, nullptr, nullptr), nullptr);
  GVDataButler butler(obj);
  KWTString result;
  EXPECT_TRUE(Substitute(butler, "Property", std::vector<std::string>{"Fetched"}, result));
  EXPECT_EQ(result, "fetched");
  EXPECT_EQ(fetch.fired, 1);
  // The property still holds "fetched" from the first read, so an unchanged result proves that the
  // veto blocks the read itself and not just the refresh.
  fetch.answer = 1;
  result = "";
  EXPECT_FALSE(Substitute(butler, "Property", std::vector<std::string>{"Fetched"}, result));
  EXPECT_EQ(result, "");
  EXPECT_EQ(fetch.fired, 2);
  // The registry was given the address of a local object, so the entry has to go before that
  // object leaves scope.
  GVPropertySemanticRegistry::GetInstance()->Deregister(&fetch);
}

// --- the handlers ------------------------------------------------------------------

struct HandlerCase {
  const char* label;
  const char* macro;
  Params params;
  // Prepares the butler over obj (property String, variables, references).
  void (*setup)(ButlerTest& test, GVDataButler& butler, GVObject* obj);
  // The answer and the result are checked independently, on failure as well as on success, so a
  // row for a refused call also states what the result must look like.
  bool answer;
  const char* result;
  // Variable v read afterwards: an integer (INT_MIN: not checked) or a
  // string (null: not checked).
  int integerV = INT_MIN;
  const char* stringV = nullptr;
};

// The test calls setup without checking for null, so rows that need no preparation still have to
// name a function.
void NoSetup(ButlerTest&, GVDataButler&, GVObject*) {}

// Adds the helpers that the table's setup functions use. Those that need the fixture's objects are
// not static and are reached by casting the ButlerTest reference to this class, which holds
// because the suite runs them on its own instance.
class HandlerTest : public ButlerTest, public ::testing::WithParamInterface<HandlerCase> {
 public:
  static void SetText(GVObject* o, const char* text) { SetString(o, kString, text); }
  static void Integer(GVDataButler& b, int value) {
    b.CreateInteger("v");
    b.SetInteger("v", value);
  }
  void MakeTwins(GVDataButler& b, bool same) {
    // The two objects have the same type and the same name, so comparing contents could not tell
    // them apart. The reference points to the first, and the variable holds either that object or
    // its twin.
    GVObject* target = Named(kT1, "t");
    GVObject* twin = Named(kT1, "t");
    Refer(obj, target);
    b.CreateObject("o");
    b.SetObject("o", same ? target : twin);
  }
  // Makes the list reference present but without targets, which is a different case from a missing
  // property.
  void EmptyRefs() { New(obj, kReferenceList); }
};

// Wraps the statements in a lambda without captures, since it has to convert to the plain function
// pointer in HandlerCase. A comma in the body must sit inside parentheses, or the preprocessor
// takes it for a second argument. The void casts quiet warnings about unused parameters.
#define SETUP(body)                                 \
  [](ButlerTest& t, GVDataButler& b, GVObject* o) { \
    (void)t;                                        \
    (void)b;                                        \
    (void)o;                                        \
    body;                                           \
  }
using V = std::vector<std::string>;

// Lookup reads a leading number from the property text and counts choices from zero: "  +2z" gives
// 2 and so "c", "x" gives 0 and so "a", while "3" and "-1" fall outside three choices. If takes
// either one parameter, answering the condition, or three, choosing a text; two are refused.
// SetBoolean stores 1 for "true" in any case and 0 for other words, even "yes" and "1". NotEqual
// is the opposite of Equal on a missing property, but StringNotEqual is not the opposite of
// StringEqual: on an integer variable it answers false.
const HandlerCase kHandlerCases[] = {
    {"comma_skips_empty_texts", "Comma", V{"", "a", "", "b"}, NoSetup, true, "a,b"},
    {"comma_of_empty_texts_only", "Comma", V{"", ""}, NoSetup, false, ""},
    {"concatenate_keeps_order", "Concatenate", V{"a", "", "b"}, NoSetup, true, "ab"},
    {"concatenate_of_empty_block", "Concatenate", V{}, NoSetup, true, ""},
    {"if_with_two_parameters", "If", V{"v", "x"}, SETUP(HandlerTest::Integer(b, 1)), false, ""},
    {"if_of_one_answers_the_condition", "If", V{"v"}, SETUP(HandlerTest::Integer(b, 2)), true, ""},
    {"if_then_text", "If", V{"v", "yes", "no"}, SETUP(HandlerTest::Integer(b, 2)), true, "yes"},
    {"if_else_text", "If", V{"v", "yes", "no"}, SETUP(HandlerTest::Integer(b, 0)), true, "no"},
    {"ifnot_on_zero", "IfNot", V{"v"}, SETUP(HandlerTest::Integer(b, 0)), true, ""},
    {"ifnot_else_text", "IfNot", V{"v", "yes", "no"}, SETUP(HandlerTest::Integer(b, 3)), true,
     "no"},
    {"if_on_a_string_variable", "If", V{"v"}, SETUP(b.CreateString("v")), false, ""},
    {"setboolean_true_in_any_case", "SetBoolean", V{"v", "TRUE"}, SETUP(HandlerTest::Integer(b, 5)),
     true, "", 1},
    {"setboolean_yes_is_false", "SetBoolean", V{"v", "yes"}, SETUP(HandlerTest::Integer(b, 5)),
     true, "", 0},
    {"setboolean_one_is_false", "SetBoolean", V{"v", "1"}, SETUP(HandlerTest::Integer(b, 5)), true,
     "", 0},
    {"boolean_creates_zero", "Boolean", V{"v"}, NoSetup, true, "", 0},
    {"boolean_of_an_existing_name", "Boolean", V{"v"}, SETUP(HandlerTest::Integer(b, 4)), false, "",
     4},
    {"lookup_one_is_the_second_choice", "Lookup", V{"String", "a", "b", "c"},
     SETUP(HandlerTest::SetText(o, "1")), true, "b"},
    {"lookup_past_the_choices", "Lookup", V{"String", "a", "b", "c"},
     SETUP(HandlerTest::SetText(o, "3")), false, ""},
    {"lookup_without_digits_is_zero", "Lookup", V{"String", "a", "b", "c"},
     SETUP(HandlerTest::SetText(o, "x")), true, "a"},
    {"lookup_with_space_and_sign", "Lookup", V{"String", "a", "b", "c"},
     SETUP(HandlerTest::SetText(o, "  +2z")), true, "c"},
    {"lookup_negative", "Lookup", V{"String", "a", "b", "c"}, SETUP(HandlerTest::SetText(o, "-1")),
     false, ""},
    {"notempty_of_empty_text", "NotEmptyProperty", V{"String"}, SETUP(HandlerTest::SetText(o, "")),
     false, ""},
    {"notempty_gives_the_default", "NotEmptyProperty", V{"String", "d"},
     SETUP(HandlerTest::SetText(o, "")), true, "d"},
    {"notempty_with_empty_default", "NotEmptyProperty", V{"String", ""},
     SETUP(HandlerTest::SetText(o, "")), false, ""},
    {"notempty_of_a_text", "NotEmptyProperty", V{"String", "d"},
     SETUP(HandlerTest::SetText(o, "t")), true, "t"},
    {"notempty_of_a_missing_property", "NotEmptyProperty", V{"String", "d"}, NoSetup, true, "d"},
    {"equal_on_a_missing_property", "Equal", V{"String", ""}, NoSetup, false, ""},
    {"notequal_on_a_missing_property", "NotEqual", V{"String", ""}, NoSetup, true, ""},
    {"equal_on_the_same_text", "Equal", V{"String", "t"}, SETUP(HandlerTest::SetText(o, "t")), true,
     ""},
    {"equal_is_case_sensitive", "Equal", V{"String", "T"}, SETUP(HandlerTest::SetText(o, "t")),
     false, ""},
    {"notequal_on_the_same_text", "NotEqual", V{"String", "t"}, SETUP(HandlerTest::SetText(o, "t")),
     false, ""},
    {"hasproperty_on_a_missing_property", "HasProperty", V{"String"}, NoSetup, false, ""},
    {"nothasproperty_on_a_missing_property", "NotHasProperty", V{"String"}, NoSetup, true, ""},
    {"hasproperty_on_a_property", "HasProperty", V{"Name"}, NoSetup, true, ""},
    {"nothasproperty_on_a_property", "NotHasProperty", V{"Name"}, NoSetup, false, ""},
    {"nothasproperty_of_an_empty_block", "NotHasProperty", V{}, NoSetup, true, ""},
    {"foreach_over_no_targets", "ForEach", V{"ReferenceList"},
     SETUP(static_cast<HandlerTest&>(t).EmptyRefs()), false, ""},
    {"foreach_of_an_unknown_name", "ForEach", V{"Nothing"}, NoSetup, false, ""},
    {"string_twice_keeps_the_value", "String", V{"v"},
     SETUP(b.CreateString("v"); b.SetString("v", "kept")), false, "", INT_MIN, "kept"},
    {"string_creates_empty", "String", V{"v"}, NoSetup, true, "", INT_MIN, ""},
    {"setstring_of_an_integer", "SetString", V{"v", "x"}, SETUP(HandlerTest::Integer(b, 1)), false,
     "", 1},
    {"appendstring_appends", "AppendString", V{"v", "b"},
     SETUP(b.CreateString("v"); b.SetString("v", "a")), true, "", INT_MIN, "ab"},
    {"appendstring_of_a_missing_variable", "AppendString", V{"v", "b"}, NoSetup, false, ""},
    {"stringequal_exactly", "StringEqual", V{"v", "a"},
     SETUP(b.CreateString("v"); b.SetString("v", "a")), true, ""},
    {"stringnotequal_of_equal_texts", "StringNotEqual", V{"v", "a"},
     SETUP(b.CreateString("v"); b.SetString("v", "a")), false, ""},
    {"stringnotequal_of_an_integer", "StringNotEqual", V{"v", "a"},
     SETUP(HandlerTest::Integer(b, 1)), false, ""},
    {"stringvalue_gives_the_value", "StringValue", V{"v"},
     SETUP(b.CreateString("v"); b.SetString("v", "val")), true, "val"},
    {"destroy_a_missing_variable", "Destroy", V{"v"}, NoSetup, false, ""},
    {"object_creates", "Object", V{"v"}, NoSetup, true, ""},
    {"pushobject_of_a_null_object", "PushObject", V{"v"}, SETUP(b.CreateObject("v")), false, ""},
    {"referencepropertyequal_same_object", "ReferencePropertyEqual", V{"Reference", "o"},
     SETUP(static_cast<HandlerTest&>(t).MakeTwins(b, true)), true, ""},
    {"referencepropertyequal_equal_object", "ReferencePropertyEqual", V{"Reference", "o"},
     SETUP(static_cast<HandlerTest&>(t).MakeTwins(b, false)), false, ""},
    {"referenceproperty_of_the_target", "ReferenceProperty", V{"Reference", "Name"},
     SETUP(static_cast<HandlerTest&>(t).MakeTwins(b, true)), true, "t"},
    {"referenceproperty_without_reference", "ReferenceProperty", V{"Reference", "Name", "d"},
     NoSetup, false, ""},
    {"referenceproperty_default", "ReferenceProperty", V{"Reference", "String", "d"},
     SETUP(static_cast<HandlerTest&>(t).MakeTwins(b, true)), true, "d"},
    {"ownerproperty", "OwnerProperty", V{"Name"}, NoSetup, true, "parent"},
    {"anchorproperty", "AnchorProperty", V{"Name"}, NoSetup, true, "obj"},
    {"anchorproperty_default", "AnchorProperty", V{"String", "d"}, NoSetup, true, "d"},
    {"typenameequals", "TypeNameEquals", V{"T1"}, NoSetup, true, ""},
    {"typenameequals_other", "TypeNameEquals", V{"T2"}, NoSetup, false, ""},
    {"ifirstiter_outside_an_iteration", "IfFirstIter", V{"first", "later"}, NoSetup, true, "first"},
};

TEST_P(HandlerTest, AnswersAndResult) {
  const HandlerCase& c = GetParam();
  GVDataButler butler(obj);
  // The setup runs on the same butler that is tested, after obj has become its anchor, so
  // variables created here are visible to the macro.
  c.setup(*this, butler, obj);
  KWTString result;
  EXPECT_EQ(Substitute(butler, c.macro, c.params, result), ToKWTBoolean(c.answer));
  EXPECT_EQ(result, c.result);
  // Variables are read back after the call, so a row can show that a refused macro left the old
  // value, such as the 4 that a second Boolean must not overwrite.
  if (c.integerV != INT_MIN) {
    int value = INT_MIN;
    EXPECT_TRUE(butler.GetInteger("v", value));
    EXPECT_EQ(value, c.integerV);
  }
  if (c.stringV != nullptr) {
    KWTString value;
    EXPECT_TRUE(butler.GetString("v", value));
    EXPECT_EQ(value, c.stringV);
  }
  // No handler here leaves anything on the stacks.
  EXPECT_EQ(butler.GetIteratorStackCount(), 0);
  EXPECT_EQ(butler.GetContext(), obj);
  // A known macro that answers false does so silently; the unknown-macro message belongs to the
  // name lookup.
  EXPECT_TRUE(displayed.empty());
}

// The labels become part of the test names, so they have to be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Handlers, HandlerTest, ::testing::ValuesIn(kHandlerCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ButlerTest, StackHandlersPushAndPopTheCurrentObject) {
  GVObject* target = Named(kT1, "t");
  Refer(obj, target);
  GVDataButler butler(obj);
  KWTString result;
  EXPECT_TRUE(Substitute(butler, "PushReference", V{"Reference"}, result));
  EXPECT_EQ(butler.GetContext(), target);
  // The target refers to nothing and has no owner.
  EXPECT_FALSE(Substitute(butler, "PushReference", V{"Reference"}, result));
  EXPECT_FALSE(Substitute(butler, "PushOwner", std::nullopt, result));
  // The two refused pushes above left nothing behind, so this single pop undoes the one successful
  // push and returns to obj.
  EXPECT_TRUE(Substitute(butler, "Pop", std::nullopt, result));
  EXPECT_EQ(butler.GetContext(), obj);
  EXPECT_TRUE(Substitute(butler, "PushOwner", std::nullopt, result));
  EXPECT_EQ(butler.GetContext(), parent);
  // The parent has no owner of its own, so the push is refused and the stack stays as it was.
  EXPECT_FALSE(Substitute(butler, "PushOwner", std::nullopt, result));
  // Pop takes no parameters, and a block given anyway does no harm.
  EXPECT_TRUE(Substitute(butler, "Pop", V{"ignored"}, result));
  EXPECT_EQ(butler.GetContext(), obj);
  ASSERT_TRUE(Substitute(butler, "Object", V{"o"}, result));
  // As a macro, SetObject takes the current object as the value; the direct call further down
  // names its value instead.
  EXPECT_TRUE(Substitute(butler, "SetObject", V{"o"}, result));
  GVObject* held = nullptr;
  ASSERT_TRUE(butler.GetObjectA("o", held));
  EXPECT_EQ(held, obj);
  butler.SetObject("o", target);
  EXPECT_TRUE(Substitute(butler, "PushObject", V{"o"}, result));
  EXPECT_EQ(butler.GetContext(), target);
  // The top is now target, so storing it again tells this macro's effect from the earlier one,
  // which had stored obj.
  EXPECT_TRUE(Substitute(butler, "StoreCurrentObject", V{"o"}, result));
  ASSERT_TRUE(butler.GetObjectA("o", held));
  EXPECT_EQ(held, target);
  // The variable has to exist beforehand: storing does not create it.
  EXPECT_FALSE(Substitute(butler, "SetObject", V{"missing"}, result));
  EXPECT_EQ(result, "");
}

// What the handlers did with inputs they did not check: each answers false
// and leaves the result, the variables and the stacks as they were.
struct RefusedCase {
  const char* label;
  const char* macro;
  Params params;
};

// An empty block is not refused by every handler: Concatenate and NotHasProperty accept one, so
// they are listed here just without a block. The rows for If, SetBoolean and SetString name
// variables that the test has created with the right kind, so the number of parameters is what
// makes them fail.
const RefusedCase kRefusedCases[] = {
    {"anchorproperty_no_block", "AnchorProperty", std::nullopt},
    {"anchorproperty_empty_block", "AnchorProperty", V{}},
    {"property_no_block", "Property", std::nullopt},
    {"ownerproperty_no_block", "OwnerProperty", std::nullopt},
    {"notemptyproperty_no_block", "NotEmptyProperty", std::nullopt},
    {"referenceproperty_one", "ReferenceProperty", V{"Reference"}},
    {"pushreference_no_block", "PushReference", std::nullopt},
    {"lookup_no_block", "Lookup", std::nullopt},
    {"concatenate_no_block", "Concatenate", std::nullopt},
    {"comma_no_block", "Comma", std::nullopt},
    {"hasproperty_no_block", "HasProperty", std::nullopt},
    {"nothasproperty_no_block", "NotHasProperty", std::nullopt},
    {"boolean_empty_block", "Boolean", V{}},
    {"string_empty_block", "String", V{}},
    {"object_empty_block", "Object", V{}},
    {"destroy_empty_block", "Destroy", V{}},
    {"equal_one", "Equal", V{"Name"}},
    {"notequal_one", "NotEqual", V{"Name"}},
    {"setboolean_one", "SetBoolean", V{"v"}},
    {"setobject_empty_block", "SetObject", V{}},
    {"storecurrentobject_no_block", "StoreCurrentObject", std::nullopt},
    {"foreach_empty_block", "ForEach", V{}},
    {"iffirstiter_empty_block", "IfFirstIter", V{}},
    {"if_two", "If", V{"v", "x"}},
    {"setstring_three", "SetString", V{"s", "x", "y"}},
    {"typenameequals_none", "TypeNameEquals", V{}},
};

// A separate class is needed because a fixture is bound to one parameter type.
class RefusedTest : public ButlerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTest, AnswersFalseAndChangesNothing) {
  const RefusedCase& c = GetParam();
  GVDataButler butler(obj);
  ASSERT_TRUE(butler.CreateInteger("v"));
  ASSERT_TRUE(butler.SetInteger("v", 1));
  ASSERT_TRUE(butler.CreateString("s"));
  ASSERT_TRUE(butler.SetString("s", "kept"));
  // A text that is not empty exposes a handler that clears or rewrites the result before it
  // refuses.
  KWTString result = "before";
  EXPECT_FALSE(Substitute(butler, c.macro, c.params, result));
  EXPECT_EQ(result, "before");
  int v = 0;
  KWTString s;
  EXPECT_TRUE(butler.GetInteger("v", v));
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(butler.GetString("s", s));
  EXPECT_EQ(s, "kept");
  EXPECT_EQ(butler.GetVariableType(""), 0);
  EXPECT_EQ(butler.GetIteratorStackCount(), 0);
  EXPECT_EQ(butler.GetContext(), obj);
  // One pop has to empty the stack, which shows that the refused macro pushed nothing beneath the
  // top either.
  butler.PopCurrentContext();
  EXPECT_THROW(butler.GetContext(), EXUnexpected);
}

INSTANTIATE_TEST_SUITE_P(Handlers, RefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ButlerTest, HandlersThatWriteTheResultRefuseToStartAnIteration) {
  GVObject* target = Named(kT1, "t");
  Refer(obj, target);
  // Gives Lookup a usable index: "1" picks the second choice, "b", so its row succeeds as a
  // substitution.
  SetString(obj, kString, "1");
  struct Case {
    const char* macro;
    std::vector<std::string> params;
  };
  const Case cases[] = {
      {"AnchorProperty", {"Name"}},
      {"Property", {"Name"}},
      {"OwnerProperty", {"Name"}},
      {"NotEmptyProperty", {"Name"}},
      {"ReferenceProperty", {"Reference", "Name"}},
      {"Comma", {"a"}},
      {"Concatenate", {"a"}},
      {"If", {"v", "a", "b"}},
      {"IfNot", {"v", "a", "b"}},
      {"IfFirstIter", {"a", "b"}},
      {"Lookup", {"String", "a", "b"}},
      {"StringValue", {"s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    // A fresh butler for each row keeps variables, stacks and a refused start from affecting the
    // next macro.
    GVDataButler butler(obj);
    butler.CreateInteger("v");
    butler.CreateString("s");
    KWTString result;
    // The substitution has to succeed first. It proves that name and parameters are good, so the
    // refused start that follows is due to the way of calling alone.
    EXPECT_TRUE(Substitute(butler, c.macro, c.params, result));
    EXPECT_FALSE(Start(butler, c.macro, c.params));
    EXPECT_EQ(butler.GetIteratorStackCount(), 0);
    EXPECT_EQ(butler.GetContext(), obj);
  }
}

TEST_F(ButlerTest, HandlersOfTheCurrentObjectAnswerFalseWithoutOne) {
  // The list exists on obj, yet ForEach must not find it, since obj is neither the anchor nor on
  // the stack of the butlers below.
  Targets(obj, kReferenceList, {"a"});
  struct Case {
    const char* macro;
    Params params;
  };
  const Case cases[] = {
      {"OwnerProperty", V{"Name", "dflt"}},
      {"PushOwner", std::nullopt},
      {"TypeNameEquals", V{"T1"}},
      {"ForEach", V{"ReferenceList"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    // No anchor, and a null object on the context stack.
    GVDataButler butler(nullptr);
    // A null entry keeps GetContext from throwing, so each handler meets a null object and has to
    // deal with it itself.
    butler.PushCurrentContext(nullptr);
    KWTString result = "before";
    // OwnerProperty is refused although a default is given, unlike Property at the end of this
    // test, where the default answers for a null object.
    EXPECT_FALSE(Substitute(butler, c.macro, c.params, result));
    EXPECT_EQ(result, "before");
    EXPECT_EQ(butler.GetIteratorStackCount(), 0);
    EXPECT_EQ(butler.GetContext(), nullptr);
    // Removing the null entry must leave the stack empty, so none of the handlers pushed anything.
    butler.PopCurrentContext();
    EXPECT_THROW(butler.GetContext(), EXUnexpected);
  }
  // A null context object carries no property.
  GVDataButler butler(nullptr);
  butler.PushCurrentContext(nullptr);
  KWTString result;
  // For a null object the two macros still answer as opposites, so a block guarded by
  // NotHasProperty is kept.
  EXPECT_FALSE(Substitute(butler, "HasProperty", V{"Name"}, result));
  EXPECT_TRUE(Substitute(butler, "NotHasProperty", V{"Name"}, result));
  EXPECT_FALSE(Substitute(butler, "Property", V{"Name"}, result));
  EXPECT_TRUE(Substitute(butler, "Property", V{"Name", "d"}, result));
  EXPECT_EQ(result, "d");
}

TEST_F(ButlerTest, IfFirstIterTellsTheFirstPassFromTheOthers) {
  Targets(obj, kReferenceList, {"a", "b", "c"});
  GVDataButler butler(obj);
  ASSERT_TRUE(Start(butler, "ForEach", V{"ReferenceList"}));
  std::vector<std::string> texts;
  std::vector<bool> oneParameter;
  // Both forms of the macro are asked in each of the three passes. Neither moves the iteration on,
  // so they see the same position.
  while (butler.NextIteration("ForEach")) {
    KWTString result;
    EXPECT_TRUE(Substitute(butler, "IfFirstIter", V{"", ", "}, result));
    texts.emplace_back(result.data());
    KWTString single;
    // Compared with KWTTrue explicitly because the vector stores plain bools.
    oneParameter.push_back(Substitute(butler, "IfFirstIter", V{"first"}, single) == KWTTrue);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", ", ", ", "}));
  // With the later-pass text missing, only the first pass answers.
  EXPECT_EQ(oneParameter, (std::vector<bool>{true, false, false}));
}

// --- end to end --------------------------------------------------------------------

// Property, variable and type names are quoted: a bare name inside a
// parameter block is a macro of its own, which the butler does not know.
TEST_F(ButlerTest, MacroTextsExpandOverTheTree) {
  Targets(obj, kRefs, {"a", "b", "c"});
  GVObject* target = Named(kT2, "t");
  // The single reference leads to a T2 named "t", while obj is a T1. Reading through the wrong
  // object would therefore show up in the names and in the type checks.
  Refer(obj, target);
  // A bracketed part is dropped whole when a macro inside it answers false: TypeNameEquals("T2")
  // fails on obj and takes "no" with it, while "yes" stays. Outside brackets a failing macro just
  // yields no text, so Lookup on the absent String leaves nothing before the bar, and the number 2
  // passes through Comma as text.
  struct Case {
    const char* text;
    const char* expanded;
  };
  // In the case expecting "ab++", pass a appends one plus, prints "a" and skips the bracketed
  // part. Pass b appends another, prints "b" and sets go to 0, because "no" is not "true". The
  // third pass is then stopped before its body runs, and StringValue adds the "++" gathered so
  // far. In the case expecting ".", the new variable n is 0 from the start, so the body does not
  // run even once.
  for (const Case& c : {
           Case{"{ForEach(\"Refs\") BEGIN}{IfFirstIter(\"\", \", \")}{Property(\"Name\")}{END}",
                "a, b, c"},
           Case{"{ReferenceProperty(\"Reference\", \"Name\")}/{OwnerProperty(\"Name\")}/"
                "{[}{TypeNameEquals(\"T2\")}no{]}{[}{TypeNameEquals(\"T1\")}yes{]}",
                "t/parent/yes"},
           Case{"{PushReference(\"Reference\")}{Property(\"Name\")}{Pop}{Property(\"Name\")}",
                "tobj"},
           Case{"{Boolean(\"n\")}{ForEach(\"Refs\", \"n\") BEGIN}{Property(\"Name\")}{END}.", "."},
           Case{"{Boolean(\"go\")}{SetBoolean(\"go\", \"true\")}{String(\"seen\")}"
                "{ForEach(\"Refs\", \"go\") BEGIN}{AppendString(\"seen\", \"+\")}"
                "{Property(\"Name\")}{[}{Equal(\"Name\", \"b\")}{SetBoolean(\"go\", \"no\")}{]}"
                "{END}{StringValue(\"seen\")}",
                "ab++"},
           Case{"{Lookup(\"String\", \"zero\", \"one\")}|{Comma(\"x\", 2, \"\")}", "|x,2"},
           Case{"{Unknown}x{<}{If(\"missing\")}y{>}", "x"},
       }) {
    SCOPED_TRACE(c.text);
    GVDataButler butler(obj);
    EXPECT_EQ(Expand(butler, c.text), c.expanded);
    // However a text ends, by running out of targets, by its break variable or by an unknown
    // macro, no iteration may stay open.
    EXPECT_EQ(butler.GetIteratorStackCount(), 0);
  }
}

TEST_F(ButlerTest, ABareNameInAParameterBlockIsAnUnknownMacro) {
  Targets(obj, kRefs, {"a", "b", "c"});
  GVDataButler butler(obj);
  // The parameter is expanded before ForEach runs, fails, and takes the whole loop with it. The
  // execution as a whole still succeeds, since Expand does not return its refusal marker.
  EXPECT_EQ(Expand(butler, "{ForEach(Refs) BEGIN}{IfFirstIter(\"\", \", \")}{Property(Name)}{END}"),
            "");
  // One message proves that the body was skipped: had it run, the unquoted Name inside would have
  // been reported as well.
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0].number, 59000);
  EXPECT_EQ(displayed[0].text, "Refs");
  displayed.clear();
  // Here the failure stays within the one macro, and the plain text on both sides of it is still
  // written.
  EXPECT_EQ(Expand(butler, "<{Property(Name)}>"), "<>");
  ASSERT_EQ(displayed.size(), 1u);
  EXPECT_EQ(displayed[0].text, "Name");
}

}  // namespace
