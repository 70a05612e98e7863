// The model text dump: the tree, the property section and its size total,
// the property lines by value type, and the neighbourhood of references.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_viewer.h"
#include "framework/procmeta/tests/procmeta_fixture.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Gives each test its own dump file. Every call of Written empties and refills that one file, so a
// test must keep the returned string and not go back to the file for an earlier dump.
class ViewerTest : public ProcmetaTest {
 protected:
  void SetUp() override {
    ProcmetaTest::SetUp();
    // The clock ticks and the test name together keep apart the files of tests that share the
    // temporary directory, also when several runs overlap.
    path = std::filesystem::path(::testing::TempDir()) /
           ("procmeta_dump_" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
  }
  void TearDown() override {
    // A test that never wrote a dump is fine here: remove returns false for a path that does not
    // exist and does not throw.
    std::filesystem::remove(path);
    ProcmetaTest::TearDown();
  }
  // What the writer puts into a fresh file.
  std::string Written(const std::function<void(std::ofstream&)>& write) {
    {
      // The inner block ends the stream's life before the file is read back; without it, text
      // still in the buffer could be missing. Binary mode on both sides keeps line ends as
      // written, which the exact comparisons need.
      std::ofstream stream(path, std::ios::binary | std::ios::trunc);
      write(stream);
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // For an empty file this insertion sets the fail bit on text, but str() still returns an empty
    // string, so a writer that writes nothing yields "".
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path path;
};

// Blank lines are kept, since tests address lines by index. A newline at the very end adds no
// extra empty entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Pads to 16 lower-case hex digits, so 0x1a2b becomes 0x0000000000001a2b.
std::string Address(const void* object) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016" PRIxPTR, reinterpret_cast<std::uintptr_t>(object));
  return text;
}

std::string Stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

void Name(MBBaseObject* object, const char* name) { object->PostCreateSetString(147, name); }

TEST_F(ViewerTest, RootWithoutOwneesGivesTreeLineOwnDumpAndItsSize) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  Name(model, "Plant");
  unsigned size = 0;
  // The object's own dump is taken first, because both its text and the size it returns go into
  // the expected output below.
  const std::string own = Written([&](std::ofstream& s) { size = model->Dump(s, 1); });
  ASSERT_GT(size, 0u);

  const std::string text = Written([&](std::ofstream& s) { MBModelViewer().ShowModel(model, s); });
  // The date line differs from run to run, so it is split off at the first blank line and checked
  // by shape only; everything after it is compared character by character.
  const std::size_t dateEnd = text.find("\n\n");
  ASSERT_NE(dateEnd, std::string::npos);
  EXPECT_TRUE(std::regex_match(text.substr(0, dateEnd),
                               std::regex(R"(\d{1,2}/\d{1,2}/\d{4}, \d{1,2}:\d{1,2}:\d{1,2})")))
      << text.substr(0, dateEnd);
  const std::string line60 = Stars(60) + "\n";
  // With no ownees, the property section is just the model's own dump and the size total is just
  // the number that Dump returned.
  const std::string expected =
      "*************\n Object Tree\n*************\n"
      "MBModel(1007):\tId=" +
      std::to_string(model->GetId()) + ", Name='Plant' " + Address(model) + "'\n" + "\n\n\n" +
      Stars(19) + "\n Object Properties\n" + Stars(19) + "\n" + own + "\n" + "\n\n\n" + line60 +
      " Effective Model Size: " + std::to_string(size) + "\n" + line60 + "\n\n\n" + line60 +
      " Factory Registry: Allocation sizes \n" + line60;
  EXPECT_EQ(text.substr(dateEnd + 2), expected);
}

TEST_F(ViewerTest, TreeIndentsOneTabPerLevelAndNamesTheUnnamed) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  Name(model, "Plant");
  auto* diagram = Create<MBBaseObject>(1000, model);
  Name(diagram, "A-0");
  // Left without a name on purpose, to bring out the placeholder in its tree line.
  auto* box = Create<MBBaseObject>(995, diagram);
  auto* activity = Create<MBBaseObject>(1005, model);
  Name(activity, "Assemble");
  const std::vector<std::string> lines =
      Lines(Written([&](std::ofstream& s) { MBModelViewer().ShowModel(model, s); }));
  auto line = [](int tabs, const std::string& cls, int type, GVObject* o, const std::string& name) {
    return std::string(static_cast<std::size_t>(tabs), '\t') + cls + "(" + std::to_string(type) +
           "):\tId=" + std::to_string(o->GetId()) + ", Name='" + name + "' " + Address(o) + "'";
  };
  ASSERT_GE(lines.size(), 9u);
  // The tree starts at index 5, after the date, a blank line and the three lines of the heading;
  // four objects take indexes 5 to 8, hence the check for 9 lines.
  const std::vector<std::string> tree(lines.begin() + 5, lines.begin() + 9);
  // Depth first: the diagram's box comes before the activity, which is the diagram's sibling.
  EXPECT_EQ(tree, (std::vector<std::string>{
                      line(0, "MBModel", 1007, model, "Plant"),
                      line(1, "MBDiagram", 1000, diagram, "A-0"),
                      line(2, "MBBox", 995, box, "<can't find name>"),
                      line(1, "MBIDEFActivity", 1005, activity, "Assemble"),
                  }));
  // A second dump by the same viewer starts again at the left.
  MBModelViewer viewer;
  const std::vector<std::string> again = Lines(Written([&](std::ofstream& s) {
    viewer.ShowModel(diagram, s);
    viewer.ShowModel(diagram, s);
  }));
  int roots = 0;
  for (const std::string& l : again)
    if (l == line(0, "MBDiagram", 1000, diagram, "A-0")) ++roots;
  // The compared line has no leading tab, so indentation left over from the first dump would bring
  // this count down to 1.
  EXPECT_EQ(roots, 2);
  // Still 2 after two dumps, not 4: dumping the same objects again does not add to the count.
  EXPECT_EQ(viewer.entries(), 2u);  // the diagram and its box
}

TEST_F(ViewerTest, PropertySectionHoldsOnlyTheLaterOfTwoObjectsWithOneId) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* first = Create<MBBaseObject>(1005, model);
  auto* second = Create<MBBaseObject>(1005, model);
  Name(first, "First");
  Name(second, "Second");
  // The id is put back right after the dump, so the two objects share one only while the viewer
  // runs.
  const long ownId = second->GetId();
  second->SetId(first->GetId());
  const std::string text = Written([&](std::ofstream& s) { MBModelViewer().ShowModel(model, s); });
  second->SetId(ownId);
  // If the heading were missing, find would give npos and substr would throw, which also fails the
  // test.
  const std::string properties = text.substr(text.find(" Object Properties"));
  EXPECT_EQ(properties.find("Name='First'"), std::string::npos);
  EXPECT_NE(properties.find("Name='Second'"), std::string::npos);
  // Both are in the tree.
  const std::string tree = text.substr(0, text.find(" Object Properties"));
  EXPECT_NE(tree.find("Name='First'"), std::string::npos);
  EXPECT_NE(tree.find("Name='Second'"), std::string::npos);
}

TEST_F(ViewerTest, PropertyLinesWriteEachValueTypeTheirWay) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* target = Create<MBBaseObject>(1005, model);
  model->PostCreateSetDouble(1249, 2.5);
  model->PostCreateSetInteger(885, 42);
  model->PostCreateSetString(147, "Plant");
  BYTE bytes[PtUCId::kByteSize] = {};
  // The bytes run from 0x10 to 0x1F. The expected text shows the first three groups with their low
  // byte first (10 11 12 13 prints as 13121110), while the last two groups keep byte order. Byte
  // 16 is the low byte of the suffix, 0000002A.
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(0x10 + i);
  bytes[16] = 0x2A;
  const PtUCObjectId id = PtUCId::FromBytes(bytes);
  model->PostCreateSetQN(1053, &id);
  model->PostCreateAppendInteger(969, 7);
  model->PostCreateAppendInteger(969, -1);
  model->PostCreateSetRef(788, target);
  model->PostCreateAppendRef(813, target);
  model->PostCreateAppendRef(813, nullptr);
  model->PostCreateAppendString(1258, "a");

  const std::vector<std::string> lines =
      Lines(Written([&](std::ofstream& s) { MBModelViewer().ShowProperties(model, s); }));
  // Returns the first property line that names the type, or a marker text, so that a missing line
  // fails with a clear message before tail cuts at a position that is not there.
  auto lineOf = [&](const std::string& type) -> std::string {
    for (const std::string& l : lines)
      if (l.rfind("\tProp: ", 0) == 0 && l.find(", Type=" + type) != std::string::npos) return l;
    return "<no line>";
  };
  auto tail = [](const std::string& l) { return l.substr(l.find(", Type=")); };
  const std::string t = std::to_string(target->GetId());
  struct Case {
    std::string type;
    std::string expected;
  };
  const Case cases[] = {
      {"XVTxtHgtToBmpHgt(1249)", ", Type=XVTxtHgtToBmpHgt(1249), Values= <unsupported datatype>"},
      {"XVNextBoxNumber(885)", ", Type=XVNextBoxNumber(885), Value='42'"},
      {"Name(147)", ", Type=Name(147), Value='Plant'"},
      {"QuillonId(1053)",
       ", Type=QuillonId(1053), Value='{13121110-1514-1716-1819-1A1B1C1D1E1F}+0000002A'"},
      {"XVVertices(969)", ", Type=XVVertices(969), Values=7 -1 "},
      {"XVDictSettingStringsRef(1258)",
       ", Type=XVDictSettingStringsRef(1258), Values= <StringList not implemented yet>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string l = lineOf(c.type);
    ASSERT_NE(l, "<no line>");
    EXPECT_EQ(tail(l), c.expected);
  }
  // References by id, null slots named.
  bool single = false;
  bool list = false;
  // These lines are matched by property number and target id only, so the property names are not
  // checked here.
  for (const std::string& l : lines) {
    if (l.find("(788), Id=" + t) != std::string::npos) single = true;
    if (l.find("(813), Ids=" + t + " <null> ") != std::string::npos) list = true;
  }
  EXPECT_TRUE(single);
  EXPECT_TRUE(list);
  // After the properties, the subscriber heading and the object's own dump.
  const std::string own = Written([&](std::ofstream& s) { model->Dump(s, 1); });
  const std::string text =
      Written([&](std::ofstream& s) { MBModelViewer().ShowProperties(model, s); });
  const std::string heading = "\tSubscriber info:\n";
  // Guards the subtraction below: the sizes are unsigned, and a text that is too short would wrap
  // round to a huge start position.
  ASSERT_GE(text.size(), heading.size() + own.size());
  EXPECT_EQ(text.substr(text.size() - own.size() - heading.size()), heading + own);
}

TEST_F(ViewerTest, NeighbourhoodAddsTheTreesOfReferencedObjectsOnly) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* self = Create<MBBaseObject>(1005, model);
  Name(self, "Self");
  auto* single = Create<MBBaseObject>(1005, model);
  Name(single, "Single");
  auto* listed = Create<MBBaseObject>(1005, model);
  Name(listed, "Listed");
  auto* nulled = Create<MBBaseObject>(1005, model);
  Name(nulled, "Nulled");
  self->PostCreateSetRef(788, single);
  // The null slot comes before the real target, so "Listed" is found only if the walk goes on past
  // a null.
  self->PostCreateAppendRef(813, nullptr);
  self->PostCreateAppendRef(813, listed);
  // A present reference without a target, and one nulled away.
  GVSRefRawAccessor empty(nullptr);
  self->SetProperty(790, empty, 1);
  // Makes sure that 790 is present, so that its lack of a tree comes from the missing target and
  // not from a missing property.
  ASSERT_NE(self->FindProperty(790, KWTTrue), nullptr);
  // The property first points at a named object, whose name would turn up among the roots if a
  // nulled reference were still followed.
  self->PostCreateSetRef(791, nulled);
  GVSRefRawAccessor nulling;
  self->NullProperty(791, nulling);

  const std::vector<std::string> lines =
      Lines(Written([&](std::ofstream& s) { MBNeighborhoodViewer().ShowNeighborhood(self, s); }));
  std::vector<std::string> roots;
  for (std::size_t i = 0; i + 3 < lines.size(); ++i)
    if (lines[i] == " Object Tree") {
      // The root's line is two below the title, past the closing row of stars; the loop bound
      // keeps this index in range. The name is what stands between "Name='" (6 characters) and "'
      // 0x".
      const std::string& root = lines[i + 2];
      roots.push_back(
          root.substr(root.find("Name='") + 6, root.find("' 0x") - root.find("Name='") - 6));
    }
  EXPECT_EQ(roots, (std::vector<std::string>{"Self", "Single", "Listed"}));

  const std::string none =
      Written([&](std::ofstream& s) { MBNeighborhoodViewer().ShowNeighborhood(nullptr, s); });
  EXPECT_EQ(none, "");
}

}  // namespace
