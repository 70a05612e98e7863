// The import: documents written by hand, imported into new model files
// that are then read back through the automation API.
#include <regex>

#include "automation/xmlexchange/tests/xmlexchange_fixture.h"
#include "procdata/testing/model_fields.h"

namespace xmlexchange::test {
namespace {

constexpr char kNs[] = "xmlns:ZQ=\"urn:quorba:process-model:xml:4001\" FileVersion=\"4001\"";
constexpr char kModelId[] = "{6F1C1B2E-0D3A-4B5C-8E9F-0A1B2C3D4E5F}+00000000";
constexpr char kFirst[] = "{11111111-2222-3333-4444-555555555555}+00000000";
constexpr char kSecond[] = "{11111111-2222-3333-4444-666666666666}+00000000";

constexpr char kDefinition[] = "{11111111-2222-3333-4444-777777777777}+00000000";
constexpr char kTop[] = "{11111111-2222-3333-4444-999999999999}+00000000";

constexpr char kTopActivity[] = "{11111111-2222-3333-4444-aaaaaaaaaaaa}+00000000";
constexpr char kTopBox[] = "{11111111-2222-3333-4444-bbbbbbbbbbbb}+00000000";

// The context diagram every model has (a diagram that is its own parent)
// with the one box of the top activity it shows, as the group elements of
// a model's children; p is the element prefix. The top activity is
// unnamed, as the one a new model's context diagram makes.
std::string TopPage(const std::string& p) {
  const auto e = [&](const std::string& name, const std::string& text,
                     const std::string& member = "") {
    const std::string attribute = member.empty() ? "" : " member_name=\"" + member + "\"";
    return "<" + p + name + attribute + ">" + text + "</" + p + name + ">";
  };
  return "<" + p + "ZQActivity_Groups><" + p + "ZQActivity id=\"" + kTopActivity +
         "\" Name=\"\"></" + p + "ZQActivity></" + p + "ZQActivity_Groups><" + p +
         "ZQDiagram_Groups><" + p + "ZQDiagram id=\"" + kTop + "\" Name=\"Top\"><" + p +
         "ZQDiagramProps>" + e("ZQDimension", "1040", "x") + e("ZQDimension", "790", "y") +
         e("ZQRepresentedActivityRef", kTopActivity) + e("ZQParentDiagramRef", kTop) + "</" + p +
         "ZQDiagramProps><" + p + "ZQBox_Groups><" + p + "ZQBox id=\"" + kTopBox +
         "\" Name=\"\"><" + p + "ZQBoxProps>" + e("ZQBoxCoordinates", "365", "left") +
         e("ZQBoxCoordinates", "225", "top") + e("ZQBoxCoordinates", "625", "right") +
         e("ZQBoxCoordinates", "350", "bottom") + e("ZQActivityRef", kTopActivity) + "</" + p +
         "ZQBoxProps></" + p + "ZQBox></" + p + "ZQBox_Groups></" + p + "ZQDiagram></" + p +
         "ZQDiagram_Groups>";
}
constexpr char kInstance[] = "{11111111-2222-3333-4444-888888888888}+00000000";

// A model with a UDP definition and two activities: the first holds an
// instance of the definition with no selected value ("0") and names no
// parent ("0"), the second names parentRef as its parent (none by default:
// the model keeps no parent of an activity, so a commit that checks what
// it keeps may refuse one); p is the element prefix ("" or "ZQ:").
std::string Document(const std::string& p, const std::string& secondId = kSecond,
                     const std::string& parentRef = "0") {
  const auto e = [&](const std::string& name, const std::string& text) {
    return "<" + p + name + ">" + text + "</" + p + name + ">";
  };
  return "<" + p + "Quorba " + kNs + "><" + p + "ZQModel id=\"" + kModelId + "\" Name=\"m\"><" + p +
         "ZQModelProps></" + p + "ZQModelProps><" + p + "ZQUDPDefinition_Groups><" + p +
         "ZQUDPDefinition id=\"" + kDefinition + "\" Name=\"Owner\"><" + p +
         "ZQUDPDefinitionProps>" + e("Name", "Owner") + e("ZQValueType", "1") +
         e("ZQSequenceNumber", "0") + "</" + p + "ZQUDPDefinitionProps></" + p +
         "ZQUDPDefinition></" + p + "ZQUDPDefinition_Groups><" + p + "ZQActivity_Groups><" + p +
         "ZQActivity id=\"" + kFirst + "\" Name=\"First\"><" + p + "ZQActivityProps><" + p +
         "Name>First</" + p + "Name><" + p + "ZQDefinitionString>line one\nline two</" + p +
         "ZQDefinitionString><" + p + "ZQNote></" + p + "ZQNote><" + p + "ZQParentActivityRef>0</" +
         p + "ZQParentActivityRef></" + p + "ZQActivityProps><" + p + "ZQUDPInstance_Groups><" + p +
         "ZQUDPInstance id=\"" + kInstance + "\" Name=\"\"><" + p + "ZQUDPInstanceProps>" +
         e("ZQDefinedByRef", kDefinition) + e("ZQValueOfRef", "0") + "</" + p +
         "ZQUDPInstanceProps></" + p + "ZQUDPInstance></" + p + "ZQUDPInstance_Groups></" + p +
         "ZQActivity><" + p + "ZQActivity id=\"" + secondId + "\" Name=\"Second\"><" + p +
         "ZQActivityProps><" + p + "Name>Second</" + p + "Name><" + p + "ZQParentActivityRef>" +
         parentRef + "</" + p + "ZQParentActivityRef></" + p + "ZQActivityProps></" + p +
         "ZQActivity></" + p + "ZQActivity_Groups>" + TopPage(p) + "</" + p + "ZQModel></" + p +
         "Quorba>";
}

// The first text of an element (without prefix) in a document, or "<none>".
std::string ElementText(const std::string& xml, const std::string& name) {
  const std::regex element("<(ZQ:)?" + name + ">([^<]*)<");
  std::smatch m;
  return std::regex_search(xml, m, element) ? m[2].str() : "<none>";
}

// The id of the first element of a class in a document, or "<none>".
std::string ElementId(const std::string& xml, const std::string& name) {
  const std::regex element("<(ZQ:)?" + name + " id=\"([^\"]*)\"");
  std::smatch m;
  return std::regex_search(xml, m, element) ? m[2].str() : "<none>";
}

// The activities of a snapshot by name: id and property texts. The
// unnamed top activity the context diagram shows is left out.
std::map<std::string, std::pair<std::string, std::string>> Activities(
    const std::map<std::string, std::string>& snapshot) {
  std::map<std::string, std::pair<std::string, std::string>> out;
  for (const auto& [id, text] : snapshot) {
    if (text.rfind("ZQActivity \"", 0) != 0) continue;
    const std::size_t end = text.find('"', 12);
    if (end == 12) continue;
    out[text.substr(12, end - 12)] = {id, text};
  }
  return out;
}

// The id of the model object of a snapshot, or "<none>".
std::string ModelIdOf(const std::map<std::string, std::string>& snapshot) {
  for (const auto& [id, text] : snapshot)
    if (text.rfind("ZQModel ", 0) == 0) return id;
  return "<none>";
}

std::string Property(const std::string& text, const std::string& name) {
  const std::size_t at = text.find("|" + name + "=");
  if (at == std::string::npos) return "<none>";
  const std::size_t from = at + name.size() + 2;
  return text.substr(from, text.find('|', from) - from);
}

using ImportTest = XmlExchangeTest;

// The library keeps no parent reference of an activity (it reads back
// empty), so the references are followed through the UDP instance's
// definition, read back from an export of the saved model.

TEST_F(ImportTest, PrefixedAndPlainDocumentsGiveTheSameObjectsWithTheirIdsAndTexts) {
  std::map<std::string, std::pair<std::string, std::string>> seen[2];
  for (int prefixed = 0; prefixed < 2; ++prefixed) {
    const std::string xml = pm::test::WriteTempFile("in" + std::to_string(prefixed) + ".xml",
                                                    Document(prefixed ? "ZQ:" : ""))
                                .string();
    const std::string target = Temp("out" + std::to_string(prefixed) + ".xv1");
    ASSERT_EQ(ImportFile(xml, 1, target), 1) << ::testing::PrintToString(Messages());
    seen[prefixed] = Activities(Snapshot(target));
    EXPECT_EQ(ModelIdOf(Snapshot(target)), kModelId) << "the model keeps its id too";
    const std::string back = Temp("back" + std::to_string(prefixed) + ".xml");
    ASSERT_EQ(ExportFile(target, back), 1) << ::testing::PrintToString(Messages());
    const std::string xml2 = pm::test::ReadFile(back);
    EXPECT_EQ(ElementId(xml2, "ZQUDPDefinition"), kDefinition);
    EXPECT_EQ(ElementId(xml2, "ZQUDPInstance"), kInstance);
    EXPECT_EQ(ElementText(xml2, "ZQDefinedByRef"), kDefinition);
  }
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  ASSERT_EQ(seen[0].size(), 2u);
  for (const auto& [name, entry] : seen[0]) {
    ASSERT_TRUE(seen[1].count(name)) << name;
    EXPECT_EQ(entry, seen[1].at(name));
  }
  const auto& first = seen[0].at("First");
  const auto& second = seen[0].at("Second");
  EXPECT_EQ(first.first, kFirst) << "bPreserveID 1 keeps the ids";
  EXPECT_EQ(second.first, kSecond);
  EXPECT_EQ(Property(second.second, "ZQParentActivityRef"), "NULL Reference");
  EXPECT_EQ(Property(first.second, "ZQDefinitionString"), "line one\r\nline two");
}

TEST_F(ImportTest, NewIdsTranslateEveryReferenceAndARepeatedIdIsRefused) {
  // New ids for every object.
  const std::string xml = pm::test::WriteTempFile("in.xml", Document("")).string();
  ASSERT_EQ(ImportFile(xml, 0, Temp("new.xv1")), 1) << ::testing::PrintToString(Messages());
  auto fresh = Activities(Snapshot(Temp("new.xv1")));
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_NE(ModelIdOf(Snapshot(Temp("new.xv1"))), kModelId);
  EXPECT_NE(ModelIdOf(Snapshot(Temp("new.xv1"))), "<none>");
  EXPECT_NE(fresh.at("First").first, kFirst);
  // The instance's reference follows the definition to its new id.
  ASSERT_EQ(ExportFile(Temp("new.xv1"), Temp("new.xml")), 1)
      << ::testing::PrintToString(Messages());
  const std::string back = pm::test::ReadFile(Temp("new.xml"));
  const std::string definition = ElementId(back, "ZQUDPDefinition");
  EXPECT_NE(definition, kDefinition);
  EXPECT_NE(definition, "<none>");
  EXPECT_EQ(ElementText(back, "ZQDefinedByRef"), definition);

  // The same id twice, with bPreserveID 1 or 0: one id is one object, and
  // the copy would overwrite the first one's properties. Refused.
  const std::string twice =
      pm::test::WriteTempFile("twice.xml", Document("", kFirst, "0")).string();
  for (LONG preserve : {1, 0}) {
    CurrentScript().messages.clear();
    EXPECT_EQ(ImportFile(twice, preserve, Temp("twice.xv1")), 0);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "The element <ZQActivity> at line 2 has the id " + std::string(kFirst) +
                  ", which the element <ZQActivity> at line 1 has already: each "
                  "object needs an id of its own."});
    EXPECT_FALSE(std::filesystem::exists(Temp("twice.xv1")));
  }
}

// Documents that must fail: the message, retVal 0, and no file written.
TEST_F(ImportTest, BadDocumentsFailWithAMessageAndNothingIsSaved) {
  const std::string good = Document("");
  // Text that is more than blanks stands where an element belongs: between
  // the object elements, and among the property elements.
  const std::string strayText = [&] {
    std::string s = good;
    s.insert(s.find("<ZQActivity_Groups>"), " stray ");
    return s;
  }();
  const std::string strayProperty = [&] {
    std::string s = good;
    s.insert(s.find("<ZQValueType>"), " x ");
    return s;
  }();
  // A line break inside a tag adds a line and no text node.
  const std::string unknownProperty =
      "<Quorba " + std::string(kNs) + "><ZQModel id=\"" + kModelId +
      "\" Name=\"m\"\n><ZQModelProps><ZQNoSuchThing>1</ZQNoSuchThing>"
      "</ZQModelProps></ZQModel></Quorba>";
  struct Case {
    const char* what;
    std::string bytes;
    bool unreadable;      // no XML document: the file and the reason
    std::string message;  // the walk's error, which names the element and its line; the
                          // reason the file does not count as a document
  } cases[] = {
      {"not well-formed", good.substr(0, good.size() / 2), true, "(line "},
      {"with a DOCTYPE", "<!DOCTYPE Quorba [<!ENTITY e \"x\">]>" + good, true,
       "the document has a DOCTYPE"},
      {"an external entity", "<!DOCTYPE Quorba [<!ENTITY e SYSTEM \"/etc/passwd\">]>" + good, true,
       "the document has a DOCTYPE"},
      {"empty", " ", true, "(line 1)"},
      {"bytes that are no text", std::string("\x01\xFE\x00\x9C\x80", 5), true, "(line 1)"},
      {"text among the objects", strayText, false,
       "Text where an element belongs, inside <ZQModel> at line 1."},
      {"text among the properties", strayProperty, false,
       "Text where an element belongs, inside <ZQUDPDefinitionProps> at line 1."},
      {"an element without id", "<Quorba " + std::string(kNs) + "><ZQModel Name=\"m\"/></Quorba>",
       false, "The element <ZQModel> at line 1 has no \"id\"."},
      {"an unknown property", unknownProperty, false,
       "The element <ZQNoSuchThing> at line 2 names no property of ZQModel."},
      // References to objects the document does not hold (an edited id, a
      // partial copy), and elements whose owner is not in the document.
      {"an unknown reference",
       Document("", kSecond, "{99999999-2222-3333-4444-555555555555}+00000000"), false,
       "The element <ZQParentActivityRef> at line 2 refers to "
       "{99999999-2222-3333-4444-555555555555}+00000000, which the document does not hold."},
      {"an unknown reference on a later line",
       [&] {
         std::string s = Document("", kSecond, "nothing");
         s.insert(s.find("<ZQActivity id=\"" + std::string(kSecond)), "\n\n");
         return s;
       }(),
       false,
       "The element <ZQParentActivityRef> at line 4 refers to nothing, which the document does "
       "not hold."},
      {"an object whose owner is not in the document",
       "<Quorba " + std::string(kNs) + "><ZQModel id=\"" + kModelId +
           "\"><ZQActivity_Groups id=\"x\"><ZQActivity_Groups>\n<ZQActivity id=\"" + kFirst +
           "\"/></ZQActivity_Groups></ZQActivity_Groups></ZQModel></Quorba>",
       false, "The element <ZQActivity> at line 2 belongs to no object of the document."},
      {"properties whose owner is not in the document",
       "<Quorba " + std::string(kNs) + "><ZQModel id=\"" + kModelId +
           "\"><ZQActivity_Groups id=\"x\">\n<ZQActivityProps><Name>a</Name></ZQActivityProps>"
           "</ZQActivity_Groups></ZQModel></Quorba>",
       false, "The element <ZQActivityProps> at line 2 belongs to no object of the document."},
      // Well-formed documents that are no model.
      {"another document", "<foo/>", false,
       "The document element <foo> at line 1 is not <Quorba>: the file holds no model."},
      {"another document after a declaration", "<?xml version=\"1.0\"?>\n<html><body/></html>",
       false, "The document element <html> at line 2 is not <Quorba>: the file holds no model."},
      {"another prefixed document",
       "<ZQ:ZQModel " + std::string(kNs) + " id=\"" + kModelId + "\"/>", false,
       "The document element <ZQ:ZQModel> at line 1 is not <Quorba>: the file holds no model."},
      // Without a context diagram the model would have no page, and its
      // file would not open.
      {"without a context diagram",
       "<Quorba " + std::string(kNs) + "><ZQModel id=\"" + kModelId +
           "\" Name=\"m\"><ZQModelProps></ZQModelProps></ZQModel></Quorba>",
       false,
       "The document has no context diagram (a ZQDiagram whose ZQParentDiagramRef is itself): "
       "the model would have no page."},
      // A text the model's code page cannot hold would arrive as "?".
      {"a text outside the code page",
       [&] {
         std::string s = good;
         s.replace(s.find("line two"), 8, "line \xE6\x97\xA5\xE6\x9C\xAC");
         s.insert(0, "\n");
         return s;
       }(),
       false,
       "The element <ZQDefinitionString> at line 2 holds characters that the model's code page "
       "cannot hold. Nothing was imported."},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentScript().messages.clear();
    std::string xml = Temp("bad" + std::to_string(n) + ".xml");
    if (!c.bytes.empty()) pm::test::WriteTempFile("bad" + std::to_string(n) + ".xml", c.bytes);
    const std::string target = Temp("bad" + std::to_string(n++) + ".xv1");
    EXPECT_EQ(ImportFile(xml, 1, target), 0);
    EXPECT_FALSE(std::filesystem::exists(target)) << "nothing saved";
    if (c.unreadable) {
      // One message: the file, and why it is no document (with its line
      // where the parser names one).
      ASSERT_EQ(Messages().size(), 1u) << ::testing::PrintToString(Messages());
      const std::string& shown = Messages().front();
      const std::string head = "The file " + xml + " cannot be read as an XML document: ";
      EXPECT_EQ(shown.rfind(head, 0), 0u) << shown;
      EXPECT_NE(shown.find(c.message, head.size()), std::string::npos) << shown;
    } else {
      EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
  }
  // A file that is not there is said to be missing, not to be no XML.
  CurrentScript().messages.clear();
  const std::string missing = Temp("missing.xml");
  EXPECT_EQ(ImportFile(missing, 1, Temp("missing.xv1")), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The file " + missing + " does not exist."});
  EXPECT_FALSE(std::filesystem::exists(Temp("missing.xv1")));
}

// Blanks, tabs and line ends between elements are passed over: an indented
// document (by hand, and the program's own export run through xmllint
// --format) gives the same objects with the same texts as the plain one.
TEST_F(ImportTest, AnIndentedDocumentGivesTheObjectsOfThePlainOne) {
  const std::string handIndented = [&] {
    std::string s = Document("ZQ:");
    const std::string close = "</ZQ:ZQActivityProps>";
    for (const char* before :
         {"<ZQ:ZQModel ", "<ZQ:ZQModelProps>", "<ZQ:ZQUDPDefinition_Groups>", "<ZQ:ZQValueType>",
          "<ZQ:ZQActivity_Groups>", "<ZQ:ZQParentActivityRef>"})
      for (std::size_t at = 0; (at = s.find(before, at)) != std::string::npos; at += 8)
        s.insert(at, "\r\n\t  ");
    s.insert(s.find(close), "\n");
    s.insert(s.rfind("</ZQ:Quorba>"), "\n");
    return s;
  }();
  const std::string plain = pm::test::WriteTempFile("plain.xml", Document("ZQ:")).string();
  const std::string indented = pm::test::WriteTempFile("hand.xml", handIndented).string();
  ASSERT_EQ(ImportFile(plain, 1, Temp("plain.xv1")), 1) << ::testing::PrintToString(Messages());
  ASSERT_EQ(ImportFile(indented, 1, Temp("hand.xv1")), 1) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  EXPECT_EQ(Snapshot(Temp("hand.xv1")).size(), Snapshot(Temp("plain.xv1")).size());
  EXPECT_EQ(Activities(Snapshot(Temp("hand.xv1"))), Activities(Snapshot(Temp("plain.xv1"))));

  // The sample's own export, formatted by xmllint.
  const std::string model = Temp("ids.xv1");
  ASSERT_TRUE(SaveCopy(Sample("sample.xv1"), model));
  const std::string exported = Temp("sample.xml");
  ASSERT_EQ(ExportFile(model, exported, 1), 1) << ::testing::PrintToString(Messages());
  std::string formatted;
  ASSERT_EQ(Xmllint("--format '" + exported + "'", &formatted), 0) << formatted;
  ASSERT_NE(formatted.find(">\n  <"), std::string::npos) << "indented";
  const std::string pretty = pm::test::WriteTempFile("pretty.xml", formatted).string();
  std::string out;
  EXPECT_EQ(Xmllint("--noout --relaxng '" + Schema() + "' '" + pretty + "'", &out), 0) << out;
  ASSERT_EQ(ImportFile(exported, 1, Temp("from_plain.xv1")), 1)
      << ::testing::PrintToString(Messages());
  ASSERT_EQ(ImportFile(pretty, 1, Temp("from_pretty.xv1")), 1)
      << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  const auto a = Snapshot(Temp("from_plain.xv1"));
  const auto b = Snapshot(Temp("from_pretty.xv1"));
  EXPECT_GT(a.size(), 20u);
  // The model object's id is each new unit's own.
  const auto withoutModel = [](std::map<std::string, std::string> all) {
    for (auto it = all.begin(); it != all.end();)
      it = it->second.rfind("ZQModel ", 0) == 0 ? all.erase(it) : std::next(it);
    return all;
  };
  EXPECT_EQ(withoutModel(a), withoutModel(b));
}

// A UTF-8 byte order mark before the document (as some editors save one)
// is no character outside the code page: the document imports.
TEST_F(ImportTest, AByteOrderMarkBeforeTheDocumentIsNoForeignText) {
  for (const std::string& lead :
       {std::string("\xEF\xBB\xBF"),
        std::string("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")}) {
    SCOPED_TRACE(lead.size());
    CurrentScript().messages.clear();
    const std::string name = "bom" + std::to_string(lead.size());
    const std::string xml = pm::test::WriteTempFile(name + ".xml", lead + Document("ZQ:")).string();
    ASSERT_EQ(ImportFile(xml, 1, Temp(name + ".xv1")), 1) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(std::filesystem::exists(Temp(name + ".xv1")));
  }
}

TEST_F(ImportTest, ALeadingCommentOrDeclarationStillImportsTheDocument) {
  const std::string xml =
      pm::test::WriteTempFile("lead.xml",
                              "<?xml version=\"1.0\"?><!-- exported --><?pi x?>" + Document("ZQ:"))
          .string();
  ASSERT_EQ(ImportFile(xml, 1, Temp("lead.xv1")), 1) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(std::filesystem::exists(Temp("lead.xv1")));
}

TEST_F(ImportTest, WithoutATargetTheChooserIsAskedAndACancelSavesNothing) {
  const std::string xml = pm::test::WriteTempFile("in.xml", Document("")).string();
  // The call saves before it answers: a cancelled chooser answers 0.
  ASSERT_EQ(ImportFile(xml, 1, ""), 0);
  ASSERT_EQ(CurrentScript().chooserCalls.size(), 1u);
  EXPECT_EQ(CurrentScript().chooserCalls[0].first,
            "Quorba Files (*.xv1)|*.xv1|All Files (*.*)|*.*||");
  EXPECT_EQ(CurrentScript().chooserCalls[0].second, "*.xv1");
  EXPECT_EQ(Messages(), std::vector<std::string>{"XML Import Failed."});

  // A chosen name is where the model goes.
  CurrentScript() = Script();
  CurrentScript().chosen.push_back(Temp("chosen.xv1"));
  ASSERT_EQ(ImportFile(xml, 1, ""), 1);
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(std::filesystem::exists(Temp("chosen.xv1")));
}

TEST_F(ImportTest, AnExistingTargetAsksFileExistsAndOnlyAnOverwriteOrRenameSaves) {
  const std::string xml = pm::test::WriteTempFile("in.xml", Document("")).string();
  const std::string target = pm::test::WriteTempFile("there.xv1", "old bytes").string();
  // Cancel: the old file stays, and the call answers 0.
  ASSERT_EQ(ImportFile(xml, 1, target), 0);
  EXPECT_EQ(CurrentScript().fileExistsCalls, std::vector<std::string>{target});
  EXPECT_EQ(Messages(), std::vector<std::string>{"XML Import Failed."});
  EXPECT_EQ(pm::test::ReadFile(target), "old bytes");
  // Rename: the model goes to the new name.
  CurrentScript() = Script();
  CurrentScript().fileExists.push_back({IDOK, Temp("renamed.xv1")});
  ASSERT_EQ(ImportFile(xml, 1, target), 1);
  EXPECT_EQ(pm::test::ReadFile(target), "old bytes");
  EXPECT_TRUE(std::filesystem::exists(Temp("renamed.xv1")));
  // Overwrite.
  CurrentScript() = Script();
  CurrentScript().fileExists.push_back({IDOK, ""});
  ASSERT_EQ(ImportFile(xml, 1, target), 1);
  EXPECT_NE(pm::test::ReadFile(target), "old bytes");
}

TEST_F(ImportTest, AModelWithOnlyItsContextDiagramComesBackWithItsDefaults) {
  const std::string xml =
      pm::test::WriteTempFile(
          "empty.xml", "<ZQ:Quorba " + std::string(kNs) + "><ZQ:ZQModel id=\"" + kModelId +
                           "\" Name=\"m\"><ZQ:ZQModelProps><ZQ:ZQAuthor>Someone\nElse</ZQ:ZQAuthor>"
                           "<ZQ:ZQPurpose></ZQ:ZQPurpose></ZQ:ZQModelProps>" +
                           TopPage("ZQ:") + "</ZQ:ZQModel></ZQ:Quorba>")
          .string();
  ASSERT_EQ(ImportFile(xml, 1, Temp("empty.xv1")), 1) << ::testing::PrintToString(Messages());
  const auto all = Snapshot(Temp("empty.xv1"));
  ASSERT_FALSE(all.empty());
  bool model = false;
  for (const auto& [id, text] : all)
    if (text.rfind("ZQModel ", 0) == 0) {
      model = true;
      EXPECT_EQ(Property(text, "ZQAuthor"), "Someone\r\nElse");
    }
  EXPECT_TRUE(model);
}

TEST_F(ImportTest, WithoutTheAutomationApiTheModelIsNotCreatedAndTheFileNotRead) {
  ASSERT_EQ(CallEntry("autoapi", "DllUnregisterServer"), S_OK);
  EXPECT_EQ(ImportFile(Temp("never.xml"), 1, Temp("never.xv1")), 0);
  EXPECT_TRUE(Messages().empty()) << "the missing file is never opened";
  EXPECT_FALSE(std::filesystem::exists(Temp("never.xv1")));
}

// Without the program's dialogs (a script's process), each call is one
// whole import: the file is written when the call answers 1, a second call
// on the same object is a second import, and a call that cannot save
// answers 0 with the reason in the error information, showing no box and
// writing nothing; the release has nothing left to do.
class ImportCallsTest : public XmlExchangeTest {
 protected:
  void SetUp() override {
    XmlExchangeTest::SetUp();
    SetUiHost(nullptr);
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    previousBoxes_ = pm::platform::InstallService(
        std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
  }
  void TearDown() override {
    pm::platform::InstallService(previousBoxes_);
    EXPECT_TRUE(boxes_->Calls().empty()) << "a box was shown: " << boxes_->Calls().front().text;
    XmlExchangeTest::TearDown();
  }
  // One import call; the answer, and the reason of a 0.
  static LONG Import(IDispatch* server, const std::string& xml, const std::string& target,
                     std::string* reason) {
    SetErrorInfo(0, nullptr);
    std::vector<Variant> args{Text(xml), Long(1), Text("Imported")};
    args.push_back(target.empty() ? pm::com::MissingArgument() : Text(target));
    const LONG answer = Call(server, "ImportXMLFile", std::move(args));
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
      pm::com::Bstr text;
      info->GetDescription(text.put());
      *reason = text.Text();
      info->Release();
    }
    return answer;
  }
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
};

TEST_F(ImportCallsTest, EachCallSavesBeforeItAnswersAndASecondCallIsASecondImport) {
  const std::string xml = pm::test::WriteTempFile("in.xml", Document("")).string();
  ComPtr<IDispatch> server = Server("xmlexchange.Importxmlexchange.1");
  ASSERT_TRUE(server);
  std::string reason;
  ASSERT_EQ(Import(server.get(), xml, Temp("first.xv1"), &reason), 1) << reason;
  EXPECT_TRUE(std::filesystem::exists(Temp("first.xv1"))) << "written when the call answers";
  ASSERT_EQ(Import(server.get(), xml, Temp("second.xv1"), &reason), 1) << reason;
  EXPECT_TRUE(std::filesystem::exists(Temp("second.xv1")));
  server = nullptr;
  // The two files hold one model, field for field.
  std::string error;
  const auto first = pm::testing::ReadModelFields(Temp("first.xv1"), &error);
  ASSERT_FALSE(first.empty()) << error;
  const auto second = pm::testing::ReadModelFields(Temp("second.xv1"), &error);
  ASSERT_FALSE(second.empty()) << error;
  std::string lines;
  // What the document does not give, each new model makes afresh: the
  // ids of its borders, fonts, palette and default bitmap, and of a user
  // value's instance.
  const std::vector<pm::testing::FieldAllowance> fresh = {
      {R"(model\.(revised|filename|created))", "each save names and dates its file"},
      {R"(bitmap\{.*)", "the default bitmap is made with a new id"},
      {R"(dgr\{.*\}\.border\[\d+\])", "a page's borders are made with new ids"},
      {R"(font\[\d+\]\.id)", "the fonts are made with new ids"},
      {R"(palette\.id)", "the palette is made with a new id"},
      {R"(act\{.*\}\.udi\(.*\)\.id2)", "a user value's instance is made with a new id"}};
  for (const std::string& line : pm::testing::FieldDifferences(first, second, fresh))
    lines += "\n  " + line;
  EXPECT_EQ(lines, "");
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(ImportCallsTest, ACallThatCanNotSaveAnswersZeroWithTheReasonAndWritesNothing) {
  const std::string xml = pm::test::WriteTempFile("in.xml", Document("")).string();
  const std::string target = pm::test::WriteTempFile("there.xv1", "old bytes").string();
  const struct {
    std::string target, reason;
  } cases[] = {{target, "the file " + target + " exists"},
               {"", "no file was named (projectFilePath) to save the new model to"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    ComPtr<IDispatch> server = Server("xmlexchange.Importxmlexchange.1");
    ASSERT_TRUE(server);
    std::string reason;
    EXPECT_EQ(Import(server.get(), xml, c.target, &reason), 0);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_NE(reason.find("Nothing was imported"), std::string::npos) << reason;
    server = nullptr;
  }
  EXPECT_EQ(pm::test::ReadFile(target), "old bytes");
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(CurrentScript().chooserCalls.empty());
  EXPECT_TRUE(CurrentScript().fileExistsCalls.empty());
}

}  // namespace
}  // namespace xmlexchange::test
