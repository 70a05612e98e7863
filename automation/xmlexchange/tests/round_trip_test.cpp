// The main road: the sample model exported (with and without prefix),
// imported with its ids into a new model file, exported again; the two
// documents agree but for what the save renews, every object arrives with
// its id, class and property texts, and xmllint accepts both files.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "automation/xmlexchange/tests/xmlexchange_fixture.h"
#include "procdata/testing/model_fields.h"

namespace xmlexchange::test {
namespace {

// The document with the parts a commit and a save renew made neutral: the
// model's ZQFilename and the revision dates; and the ids of referenced data
// models, which the model file does not keep (each open gives them new
// ones). The model keeps its id like every other object.
std::string Neutral(std::string xml) {
  static const std::regex dataModelId(R"((<(ZQ:)?ZQTevroModel id=")[^"]*")");
  static const std::regex fileName(R"((<(ZQ:)?ZQFilename>)[^<]*)");
  static const std::regex revision(R"((<(ZQ:)?ZQ\w*RevisionDate\w*>)[^<]*)");
  xml = std::regex_replace(xml, dataModelId, "$1\"");
  xml = std::regex_replace(xml, fileName, "$1");
  return std::regex_replace(xml, revision, "$1");
}

// Where two documents part: the offset and the text around it in both.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = at > 200 ? at - 200 : 0;
  return "documents differ at " + std::to_string(at) + "\nfirst:  ..." + a.substr(from, 400) +
         "\nsecond: ..." + b.substr(from, 400);
}

// What the XML document does not carry, or what the import renews by
// design, with the reason.
const std::vector<pm::testing::FieldAllowance>& NotCarried() {
  static const std::vector<pm::testing::FieldAllowance> list = {
      {R"(model\.(filename|revised|userrevised))",
       "the import's save names and dates the new file"},
      {R"(model\.mflags)",
       "every commit through the object interface marks the model changed by it (0x400)"},
      {R"((ent|att)\{.*\.eflags)",
       "the document has no property for the record's flag byte; a record the object interface "
       "makes carries its mark 0x40 beside the in-use bit 0x10"},
      {R"(att\{.*\.(name|parentname))",
       "the document holds an attribute's names as the object interface reads them (Name: the "
       "name field, else the parent name), alike for a one-name attribute kept in either field; "
       "the import keeps a one-name attribute in its parent name, as the object interface does"},
      {R"(act.*\.prior)",
       "an activity's link to the one before it on its page has no property; the commit rebuilds "
       "it on IDEF0 pages only"},
      {R"(act<4:.* of .*>\.number)",
       "a further occurrence of a data store is made by its box from the master, whose number it "
       "shows"},
      {R"(dgr.*seg\[\d+\]\.label)",
       "a link none of whose segments carries the label reads as labelled at its first "
       "(ZQLabeledSegment 0)",
       "0 -> 1"},

  };
  return list;
}

// The arrow ends that name a record but lie on no box of that record (the
// end point outside each such box's rectangle), one line each.
std::vector<std::string> EndsOffTheirBoxes(const pm::testing::ModelFields& fields) {
  struct Box {
    int l, t, r, b;
    std::string record;
  };
  std::map<std::string, std::vector<Box>> boxes;  // by page
  static const std::regex boxRect(R"((dgr[^.]*)\.box[^.]*\.rect)");
  for (const auto& [path, value] : fields) {
    std::smatch m;
    if (!std::regex_match(path, m, boxRect)) continue;
    Box box{};
    if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &box.l, &box.t, &box.r, &box.b) != 4) continue;
    const auto act = fields.find(path.substr(0, path.size() - 5) + ".act");
    if (act == fields.end()) continue;
    box.record = act->second;
    boxes[m[1].str()].push_back(box);
  }
  static const std::regex segment(R"((dgr[^.]*)\.([hv])seg[^.]*)");
  static const std::regex shape(R"((-?\d+):(-?\d+)\.\.(-?\d+) .* box ([^,]+),([^,]+) auxb .*)");
  std::vector<std::string> off;
  for (const auto& [path, value] : fields) {
    std::smatch m, v;
    if (!std::regex_match(path, m, segment) || !std::regex_match(value, v, shape)) continue;
    const bool horizontal = m[2].str() == "h";
    const int fixed = std::stoi(v[1].str()), from = std::stoi(v[2].str()),
              to = std::stoi(v[3].str());
    for (int end = 0; end < 2; ++end) {
      const std::string record = v[4 + end].str();
      if (record == "-1") continue;
      const int along = end == 0 ? from : to;
      const int x = horizontal ? along : fixed, y = horizontal ? fixed : along;
      bool touches = false;
      for (const Box& b : boxes[m[1].str()])
        touches = touches || (b.record == record && x >= b.l && x <= b.r && y >= b.t && y <= b.b);
      if (!touches)
        off.push_back(path + (end == 0 ? " source" : " sink") + " at " + std::to_string(x) + "," +
                      std::to_string(y) + " names " + record + ", no box of which is there");
    }
  }
  return off;
}

class RoundTripTest : public XmlExchangeTest, public ::testing::WithParamInterface<LONG> {
 protected:
  // A generated model written into the test's folder.
  std::string Generated(const std::string& name, bool (*write)(const std::string&)) {
    const std::string path = Temp(name);
    const bool own = !library_ && !Root().IsStarted();
    if (own) {
      EXPECT_EQ(NGInit1(), 1);
    }
    EXPECT_TRUE(write(path));
    if (own) NGUnInit1();
    gp_cm = nullptr;
    return path;
  }
  std::string RichSample() { return Generated("rich.xv1", &pm::samples::WriteRichSampleModel); }
  // The classes of the objects in a document, by element name.
  static std::set<std::string> Classes(const std::string& xml) {
    static const std::regex element(R"(<(ZQ:)?(ZQ\w+) id=")");
    std::set<std::string> out;
    for (std::sregex_iterator it(xml.begin(), xml.end(), element), end; it != end; ++it)
      out.insert((*it)[2].str());
    return out;
  }
  void RoundTrip(const std::string& source, std::size_t minObjects, std::set<std::string>* classes);
};

// source exported, imported with its ids, exported again.
void RoundTripTest::RoundTrip(const std::string& source, std::size_t minObjects,
                              std::set<std::string>* classes) {
  const LONG prefix = GetParam();
  // The sample's objects get their ids when it is opened; saved once, they
  // keep them, so that both models can be compared by id.
  const std::string model = Temp("ids.xv1");
  ASSERT_TRUE(SaveCopy(source, model));
  const std::string first = Temp("first.xml");
  ASSERT_EQ(ExportFile(model, first, prefix), 1) << ::testing::PrintToString(Messages());
  const std::string bytes = pm::test::ReadFile(first);
  ASSERT_FALSE(bytes.empty());
  if (classes) *classes = Classes(bytes);
  EXPECT_EQ(bytes.rfind(prefix ? "<ZQ:Quorba " : "<Quorba ", 0), 0u) << bytes.substr(0, 80);
  EXPECT_EQ(bytes.find("<?xml"), std::string::npos);
  EXPECT_EQ(bytes.find(">\n<"), std::string::npos) << "no white space between elements";

  const std::string copy = Temp("copy.xv1");
  ASSERT_EQ(ImportFile(first, 1, copy), 1) << ::testing::PrintToString(Messages());
  ASSERT_TRUE(std::filesystem::exists(copy));
  const std::string second = Temp("second.xml");
  ASSERT_EQ(ExportFile(copy, second, prefix), 1) << ::testing::PrintToString(Messages());
  EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
  const std::string expected = Neutral(bytes);
  const std::string got = Neutral(pm::test::ReadFile(second));
  EXPECT_TRUE(expected == got) << FirstDifference(expected, got);

  // The two model files field by field, read by the model library.
  std::string error;
  const auto fieldsBefore = pm::testing::ReadModelFields(model, &error);
  ASSERT_FALSE(fieldsBefore.empty()) << error;
  const auto fieldsAfter = pm::testing::ReadModelFields(copy, &error);
  ASSERT_FALSE(fieldsAfter.empty()) << error;
  std::vector<std::string> used;
  const auto lost = pm::testing::FieldDifferences(fieldsBefore, fieldsAfter, NotCarried(), &used);
  std::string lines;
  for (const std::string& line : lost) lines += "\n  " + line;
  EXPECT_TRUE(lost.empty()) << lost.size() << " fields differ:" << lines;
  // Each arrow end lies on a box of the record it names, before and after.
  for (const auto* fields : {&fieldsBefore, &fieldsAfter}) {
    std::string ends;
    for (const std::string& line : EndsOffTheirBoxes(*fields)) ends += "\n  " + line;
    EXPECT_TRUE(ends.empty()) << (fields == &fieldsBefore ? "before:" : "after:") << ends;
  }

  std::vector<std::string> skipped;
  const auto before = Snapshot(model, &skipped);
  const auto after = Snapshot(copy);
  EXPECT_GT(before.size(), minObjects);
  EXPECT_EQ(before.size(), after.size());
  const auto isDataModel = [](const std::string& text) {
    return text.rfind("ZQTevroModel ", 0) == 0;
  };
  for (const auto& [id, text] : before) {
    auto found = after.find(id);
    // A referenced data model is found by its texts, its id being given at
    // each open.
    if (isDataModel(text))
      found =
          std::find_if(after.begin(), after.end(), [&](const auto& e) { return e.second == text; });
    if (found == after.end()) {
      ADD_FAILURE() << "missing " << id << " " << text.substr(0, 60);
      continue;
    }
    EXPECT_EQ(text, found->second) << id;
  }

  for (const std::string& file : {first, second}) {
    std::string out;
    EXPECT_EQ(Xmllint("--noout '" + file + "'", &out), 0) << out;
    EXPECT_EQ(Xmllint("--noout --relaxng '" + Schema() + "' '" + file + "'", &out), 0) << out;
  }
  std::string out;
  Xmllint("--xpath 'string(/*/@FileVersion)' '" + first + "'", &out);
  EXPECT_EQ(out, "4001");
  Xmllint("--xpath 'local-name(/*/*)' '" + first + "'", &out);
  EXPECT_EQ(out, "ZQModel");
  // Text stands only in property elements.
  Xmllint(
      "--xpath 'count(//text()[not(substring(local-name(..), string-length(local-name(..)) - "
      "4) = \"Props\") and not(substring(local-name(../..), string-length(local-name(../..)) "
      "- 4) = \"Props\")])' '" +
          first + "'",
      &out);
  EXPECT_EQ(out, "0");
}

TEST_P(RoundTripTest, TheSampleComesBackWithEveryObjectAndTheSameDocument) {
  RoundTrip(Sample("sample.xv1"), 20, nullptr);
}

// The rich sample holds the classes the plain one lacks: junctions,
// referents, data stores (one shown twice on a data flow diagram),
// externals, cost centres and activity costs, entities and attributes with
// their usage, and UDPs of every reportable type with values.
TEST_P(RoundTripTest, TheRichSampleComesBackWithEveryObjectAndTheSameDocument) {
  std::set<std::string> classes;
  RoundTrip(RichSample(), 100, &classes);
  for (const char* name :
       {"ZQJunction", "ZQReferent", "ZQDataStore", "ZQExternal", "ZQCostCenter", "ZQActivityCost",
        "ZQTevroEntity", "ZQTevroAttribute", "ZQUDPDefinition", "ZQUDPInstance", "ZQUDPValue"})
    EXPECT_TRUE(classes.count(name)) << name << " not in " << ::testing::PrintToString(classes);
}

// One object of each of the format's 39 classes, every class the schema
// names. Its data flow page has an arrow into each of a data store's two
// occurrences, the further one's box before the master's in the page's
// table: the segments' fields name the record each end is on, so an end
// that comes back on the other occurrence (or a box that comes back with
// the other occurrence's record) is a field that differs.
TEST_P(RoundTripTest, AModelOfEveryClassComesBackWithEveryObjectAndTheSameDocument) {
  std::set<std::string> classes;
  RoundTrip(Generated("every.xv1", &pm::samples::WriteEveryClassModel), 100, &classes);
  // Its two arrow labels that belong to no arrow come back with their flag
  // (64, read from a file) in the document as in the model file.
  for (const char* document : {"first.xml", "second.xml"}) {
    SCOPED_TRACE(document);
    const std::string xml = pm::test::ReadFile(Temp(document));
    static const std::regex label(R"(<(ZQ:)?ZQArrowLabelProps>(.*?)</(ZQ:)?ZQArrowLabelProps>)");
    int without = 0;
    for (std::sregex_iterator it(xml.begin(), xml.end(), label), end; it != end; ++it) {
      const std::string props = (*it)[2].str();
      if (props.find("ZQArrowRef>{") != std::string::npos) continue;
      ++without;
      EXPECT_NE(props.find("ZQDrawSquiggleFlag>64<"), std::string::npos) << props;
    }
    EXPECT_EQ(without, 2);
  }
  const std::string schema = pm::test::ReadFile(Schema());
  static const std::regex named(R"re(<element name="(ZQ\w+)">)re");
  std::set<std::string> all;
  for (std::sregex_iterator it(schema.begin(), schema.end(), named), end; it != end; ++it) {
    const std::string name = (*it)[1].str();
    const auto endsWith = [&](const std::string& tail) {
      return name.size() > tail.size() &&
             name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!endsWith("Props") && !endsWith("_Groups")) all.insert(name);
  }
  EXPECT_EQ(all.size(), 39u) << ::testing::PrintToString(all);
  std::vector<std::string> missing;
  std::set_difference(all.begin(), all.end(), classes.begin(), classes.end(),
                      std::back_inserter(missing));
  EXPECT_TRUE(missing.empty()) << "not in the document: " << ::testing::PrintToString(missing);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPrefix, RoundTripTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace xmlexchange::test
