/*
 * Exercises the template: its elements and their trees in memory, then the file it is stored in.
 * The file tests save, in some cases change bytes at known offsets, and load again, comparing
 * trees as strings and files byte by byte. Save takes 1 for the pre-order encoding, 2 for the
 * level encoding and 0 for the current one, which is global state that loading a file also sets.
 * Message boxes are scripted, so a test that expects one announces it before the call.
 */
#include "reports/rptdesigner/core/template.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "reports/rptdesigner/core/doc_property_tree.h"
#include "template_fixture.h"

namespace {

using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Table;

std::string Le32(std::int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

std::int32_t At32(const std::string& s, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}

// --- Elements -----------------------------------------------------------------

TEST_F(TemplateTest, AnEmptyTemplateAnswersNothing) {
  EXPECT_EQ(t_->GetElement(0), nullptr);
  EXPECT_EQ(t_->GetOutputType(), 0);
  EXPECT_EQ(t_->GetMaxColumnWidth(), 0);
  EXPECT_EQ(t_->GetDuplicatesFlag(), 0);
  EXPECT_EQ(t_->GetOutputFolder(), "");
  t_->SetOutputType(2);  // nothing to change
  EXPECT_EQ(t_->IsSaved(), 1);
}

TEST_F(TemplateTest, DocumentElementAndSectionFromTheModel) {
  EXPECT_EQ(t_->AddDocumentElement(), 0);
  EXPECT_EQ(t_->IsSaved(), 0);
  CJXRElement* doc = t_->GetElement(0);
  EXPECT_EQ(*doc->GetId(), ID_OBJECTLong(JXR_DOCUMENT_ID));
  EXPECT_EQ(doc->GetFormat()->GetLabel(), "Document T");
  EXPECT_EQ(t_->GetOutputType(), 1);
  EXPECT_EQ(t_->GetOutputFolder(), folder_.string() + "/T");
  t_->SetOutputFolder("/out");
  EXPECT_EQ(t_->GetOutputFolder(), "/out");
  t_->SetOutputType(3);
  EXPECT_EQ(t_->GetOutputType(), 3);

  model_.propertyTrees[7] = Table("Obj", 7, true, {Leaf("a", 8, true), Leaf("b", 9)});
  const int releases = model_.releases;
  EXPECT_EQ(t_->AddSection(FakeId(7), "Seven"), 1);
  // Only the leaf marked as included, a, enters the section's tree; b stays out. With none marked,
  // as in Five below, the section is still added but is not valid.
  EXPECT_EQ(Describe(t_->GetElement(1)), "Obj:1T(a:1C)");
  EXPECT_EQ(model_.releases, releases + 1);  // the property tree went back
  model_.propertyTrees[5] = Table("Five", 5, true, {Leaf("a", 8)});
  EXPECT_EQ(t_->AddSection(FakeId(5), "Five"), 2);
  EXPECT_FALSE(t_->GetElement(2)->IsValid());
}

TEST_F(TemplateTest, AddPathBuildsFormatsAndFlags) {
  CJXRElement* e = Section(1, "S");
  Add(e, {FakeId(1), FakeId(2), FakeId(3)}, {"R", "T", "c"});
  EXPECT_EQ(Describe(e), "R:1T(T:1T(c:1C))");
  // A special node (flag 0) below a table made with flag 0 leaves it at 0.
  Add(e, {FakeId(1), FakeId(4), FakeId(5)}, {"R", "S", "x"}, {1, 0, 0});
  EXPECT_EQ(Describe(e), "R:1T(T:1T(c:1C) S:0T(x:0C))");
  // An existing path adds nothing but still marks the template changed.
  t_->SetSaved(1);
  Add(e, {FakeId(1), FakeId(2), FakeId(3)}, {"R", "T", "c"});
  EXPECT_EQ(Describe(e), "R:1T(T:1T(c:1C) S:0T(x:0C))");
  EXPECT_EQ(t_->IsSaved(), 0);
}

// RemovePath takes the pointer by reference and may use the path up. Taking out c empties U, T and
// R in turn, so the tree is gone and the pointer is null. When the table keeps another column, the
// path is cut to the table that lost one, from three ids to two, and the caller still deletes it.
// The ids themselves stay with the test.
TEST_F(TemplateTest, RemovePathPrunesEmptyTables) {
  CJXRElement* e = Section(1, "S");
  Add(e, {FakeId(1), FakeId(2), FakeId(3), FakeId(4)}, {"R", "T", "U", "c"});
  FakeId r(1), tt(2), u(3), c(4), d(5);
  {
    // The only included column: everything goes up to the root.
    CIdPath* ids = new CIdPath{&c, &u, &tt, &r};
    t_->RemovePath(0, ids);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(e->GetTree(), nullptr);
  }
  Add(e, {FakeId(1), FakeId(2), FakeId(4)}, {"R", "T", "c"});
  Add(e, {FakeId(1), FakeId(2), FakeId(5)}, {"R", "T", "d"});
  {
    CIdPath* ids = new CIdPath{&c, &tt, &r};
    t_->RemovePath(0, ids);
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->GetSize(), 2);
    EXPECT_EQ(ids->GetAt(0), &tt);  // names the table
    EXPECT_EQ(Describe(e), "R:1T(T:1T(d:1C))");
    delete ids;
  }
  {
    // A path that is not in the tree removes nothing.
    FakeId other(99);
    CIdPath* ids = new CIdPath{&other, &tt, &r};
    t_->SetSaved(1);
    t_->RemovePath(0, ids);
    EXPECT_EQ(Describe(e), "R:1T(T:1T(d:1C))");
    EXPECT_EQ(ids->GetSize(), 3);
    EXPECT_EQ(t_->IsSaved(), 0);
    delete ids;
  }
}

TEST_F(TemplateTest, MoveElementAndMoveNode) {
  t_->AddDocumentElement();
  Section(1, "A");
  Section(2, "B");
  Section(3, "C");
  // The element goes before the one that has the target index at the time of the call: A moved to
  // 3 lands before C, giving BAC, and C moved from 3 to 1 lands before B, giving CBA.
  t_->MoveElement(1, 3);
  auto names = [&] {
    std::string s;
    // Starts at 1 to leave out the document; character 1 of the label is the section's one-letter
    // name.
    for (int i = 1; i < t_->GetElementCount(); ++i)
      s += t_->GetElement(i)->GetFormat()->GetLabel()[1];
    return s;
  };
  EXPECT_EQ(names(), "BAC");
  t_->MoveElement(3, 1);
  EXPECT_EQ(names(), "CBA");

  CJXRElement* e = t_->GetElement(1);
  Add(e, {FakeId(3), FakeId(10)}, {"R", "a"});
  Add(e, {FakeId(3), FakeId(11)}, {"R", "b"});
  Add(e, {FakeId(3), FakeId(12)}, {"R", "c"});
  FakeId r(3), a(10), b(11), c(12);
  CIdPath pa{&a, &r}, pb{&b, &r}, pc{&c, &r};
  // A null target moves the node to the end of its siblings; a given one has the node put before
  // it. The root has no siblings to move among, so that call fails and leaves the saved flag
  // alone.
  EXPECT_TRUE(e->MoveNode(&pa, nullptr));
  EXPECT_EQ(Describe(e), "R:1T(b:1C c:1C a:1C)");
  EXPECT_TRUE(e->MoveNode(&pa, &pb));
  EXPECT_EQ(Describe(e), "R:1T(a:1C b:1C c:1C)");
  EXPECT_TRUE(e->MoveNode(&pa, &pb));  // before its own next sibling: unchanged
  EXPECT_EQ(Describe(e), "R:1T(a:1C b:1C c:1C)");
  EXPECT_TRUE(e->MoveNode(&pc, &pa));
  EXPECT_EQ(Describe(e), "R:1T(c:1C a:1C b:1C)");
  CIdPath root{&r};
  t_->SetSaved(1);
  EXPECT_FALSE(e->MoveNode(&root, nullptr));
  EXPECT_EQ(t_->IsSaved(), 1);
}

TEST_F(TemplateTest, ColumnFormatsAreMadeForLeavesOnly) {
  CJXRElement* e = Section(1, "S");
  Add(e, {FakeId(1), FakeId(2), FakeId(3)}, {"R", "T", "c"});
  FakeId r(1), tt(2), c(3);
  CQueryNode* leaf = e->GetTree()->GetRoot()->GetChild(0)->GetChild(0);
  // The format is taken away so that GetColumnFormat has to make one. It does so for the leaf,
  // naming it after the node, but returns null for the table.
  leaf->GetData().SetFormat(nullptr);
  CIdPath pc{&c, &tt, &r}, pt{&tt, &r};
  CJXRFormat* f = e->GetColumnFormat(&pc);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetKind(), JXR_FORMAT_COLUMN);
  EXPECT_EQ(*f->GetName(), "c");
  EXPECT_TRUE(e->IsLeafPath(&pc));
  EXPECT_FALSE(e->IsLeafPath(&pt));
  e->GetTree()->GetRoot()->GetChild(0)->GetData().SetFormat(nullptr);
  EXPECT_EQ(e->GetColumnFormat(&pt), nullptr);
}

// --- Template file ------------------------------------------------------------

TEST_F(TemplateTest, DocumentOnlyFileLayout) {
  t_->AddDocumentElement();
  ASSERT_TRUE(t_->Save(1));
  EXPECT_EQ(t_->IsSaved(), 1);
  const std::string pre = Bytes();
  // The version and, from offset 2, the element count open the file; the document's record ends at
  // 261, where the kind of its tree follows. The two encodings differ from there on: the level
  // form is 4 bytes longer, the first 261 bytes are the same.
  ASSERT_EQ(pre.size(), 402u);
  // The length is given because the literal holds zero bytes, and a string made without it would
  // end at the first.
  EXPECT_EQ(pre.substr(0, 11), std::string("\x05\x00\x01\x00\x00\x00\xF0\xD8\xFF\xFF\x0A", 11));
  EXPECT_EQ(pre.substr(11, 10), "Document T");
  EXPECT_EQ(pre.substr(261, 8), Le32(2) + Le32(-10001));
  for (std::int32_t id : {-10002, -10003, -10006}) {
    EXPECT_NE(pre.find(Le32(id)), std::string::npos) << id;
  }
  ASSERT_TRUE(t_->Save(2));
  const std::string level = Bytes();
  ASSERT_EQ(level.size(), 406u);
  EXPECT_EQ(level.substr(261, 8), Le32(0) + Le32(-10001));
  EXPECT_EQ(level.substr(0, 261), pre.substr(0, 261));
}

class TemplateFileTest : public TemplateTest {
 protected:
  // Document, two sections with nested tables and formatted columns, a
  // root-only section between them.
  void BuildRich() {
    t_->AddDocumentElement();
    CJXRElement* a = Section(100, "A");
    Add(a, {FakeId(100), FakeId(101)}, {"A", "a1"});
    Add(a, {FakeId(100), FakeId(110), FakeId(111)}, {"A", "T", "t1"});
    Add(a, {FakeId(100), FakeId(110), FakeId(120), FakeId(121)}, {"A", "T", "U", "u1"});
    Add(a, {FakeId(100), FakeId(110), FakeId(112)}, {"A", "T", "t2"});
    auto* col = dynamic_cast<CJXRColFormat*>(
        a->GetTree()->GetRoot()->GetChild(1)->GetChild(0)->GetData().GetFormat());
    col->SetAlignment(2);
    col->SetCellColor(0x123456);
    CJXRElement* r = Section(200, "R");
    // A path of the root alone makes a tree with one node. Without it the section would have no
    // tree and be dropped on loading.
    Add(r, {FakeId(200)}, {"R"});
    CJXRElement* b = Section(300, "B");
    Add(b, {FakeId(300), FakeId(310), FakeId(311)}, {"B", "X", "x"});
    Add(b, {FakeId(300), FakeId(301)}, {"B", "b1"});
  }
  std::vector<std::string> Trees() {
    std::vector<std::string> out;
    for (int i = 0; i < t_->GetElementCount(); ++i) out.push_back(Describe(t_->GetElement(i)));
    return out;
  }
};

// Save(0) can repeat the first file only if loading brought back the encoding the file was written
// in, since the other one is made current before the load.
TEST_F(TemplateFileTest, WriteReadWriteIsIdenticalInBothEncodings) {
  for (int encoding : {JXR_ENCODING_PREORDER, JXR_ENCODING_LEVEL}) {
    SCOPED_TRACE(encoding);
    t_->Clear();
    t_->SetNameAndExtension("T", "jxr");
    BuildRich();
    const std::vector<std::string> trees = Trees();
    ASSERT_TRUE(t_->Save(encoding));
    const std::string first = Bytes();
    SetCurrentTreeEncoding(encoding == 1 ? 2 : 1);  // reading sets it back
    ASSERT_TRUE(Reload());
    EXPECT_EQ(t_->GetVersion(), 5);
    EXPECT_EQ(Trees(), trees);
    EXPECT_EQ(Trees()[2], "R:1T");
    EXPECT_EQ(GetCurrentTreeEncoding(), encoding);
    ASSERT_TRUE(t_->Save(0));
    EXPECT_EQ(Bytes(), first);
    EXPECT_TRUE(Messages().empty());
  }
}

// The template is loaded from a level file and then saved as pre-order; the later Save(0) has to
// keep the new choice rather than the one that was loaded.
TEST_F(TemplateFileTest, SaveAsPreOrderSticks) {
  BuildRich();
  ASSERT_TRUE(t_->Save(2));
  ASSERT_TRUE(Reload());
  ASSERT_TRUE(t_->Save(1));
  const std::string pre = Bytes();
  ASSERT_TRUE(t_->Save(0));
  EXPECT_EQ(Bytes(), pre);
  EXPECT_EQ(At32(pre, 261), JXR_TREE_PREORDER);
}

TEST_F(TemplateFileTest, VersionThreeHasNoColumnWidth) {
  t_->AddDocumentElement();
  dynamic_cast<CJXRDocFormat*>(t_->GetElement(0)->GetFormat())->SetMaxColumnWidth(40);
  ASSERT_TRUE(t_->Save(1));
  std::string bytes = Bytes();
  ASSERT_EQ(At32(bytes, 257), 40);  // the last field of the document record
  // Turns the file into one of version 3 by changing the version and cutting out the four bytes of
  // the width. A load that still expected the field would take the tree kind for it and lose its
  // place. Saving writes version 5 again, back at 402 bytes with a width of 0.
  bytes[0] = 3;
  bytes.erase(257, 4);
  pm::test::WriteTempFile((folder_.filename() / "T.jxr").string(), bytes);
  ASSERT_TRUE(Reload());
  EXPECT_EQ(t_->GetVersion(), 3);
  EXPECT_EQ(t_->GetMaxColumnWidth(), 0);
  EXPECT_EQ(t_->GetOutputType(), 1);
  ASSERT_TRUE(t_->Save(0));
  const std::string again = Bytes();
  EXPECT_EQ(again[0], 5);
  EXPECT_EQ(again.size(), 402u);
  EXPECT_EQ(At32(again, 257), 0);
}

// Two of the three sections have no tree, yet there is one box for the whole load. B was element 2
// in the file and becomes element 1.
TEST_F(TemplateFileTest, SectionsWithoutTreeAreDroppedWithOneMessage) {
  t_->AddDocumentElement();
  Section(1, "A");
  CJXRElement* b = Section(2, "B");
  Add(b, {FakeId(2), FakeId(3)}, {"B", "b"});
  Section(4, "C");
  ASSERT_TRUE(t_->Save(1));
  // Tree kind 1 follows the first section's record.
  ExpectBoxes(1);
  ASSERT_TRUE(Reload());
  ASSERT_EQ(t_->GetElementCount(), 2);
  EXPECT_EQ(Describe(t_->GetElement(1)), "B:1T(b:1C)");
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Found invalid section in report! The template is either corrupted "
                            "or has been created within another application."});
}

// A table of a vanished property goes with its whole subtree, so g1 is lost although id 7 is no
// user property. The reader still has to get past the dropped records, or "last" and section B
// would come out wrong.
TEST_F(TemplateFileTest, ColumnsOfVanishedUserPropertiesAreDropped) {
  model_.userProperties[{"Cost", 3}] = 500;
  model_.userProperties[{"Group", 3}] = 600;
  for (int encoding : {JXR_ENCODING_PREORDER, JXR_ENCODING_LEVEL}) {
    SCOPED_TRACE(encoding);
    t_->Clear();
    t_->SetNameAndExtension("T", "jxr");
    t_->AddDocumentElement();
    CJXRElement* a = Section(1, "A");
    Add(a, {FakeId(1), FakeId(2)}, {"A", "first"});
    Add(a, {FakeId(1), FakeId(500, "Cost", 3)}, {"A", "cost"});
    // A table of a user-defined property, with columns below it.
    Add(a, {FakeId(1), FakeId(600, "Group", 3), FakeId(7)}, {"A", "group", "g1"});
    Add(a, {FakeId(1), FakeId(600, "Group", 3), FakeId(8, "Cost", 3)}, {"A", "group", "g2"});
    Add(a, {FakeId(1), FakeId(3)}, {"A", "last"});
    CJXRElement* b = Section(9, "B");
    Add(b, {FakeId(9), FakeId(10)}, {"B", "b"});
    ASSERT_TRUE(t_->Save(encoding));
    auto saved = model_.userProperties;
    model_.userProperties.clear();
    ASSERT_TRUE(Reload());
    model_.userProperties = saved;
    ASSERT_EQ(t_->GetElementCount(), 3);
    EXPECT_EQ(Describe(t_->GetElement(1)), "A:1T(first:1C last:1C)");
    EXPECT_EQ(Describe(t_->GetElement(2)), "B:1T(b:1C)");
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(TemplateFileTest, UserPropertiesGetTheirCurrentValues) {
  model_.userProperties[{"Cost", 3}] = 500;
  t_->AddDocumentElement();
  CJXRElement* a = Section(1, "A");
  Add(a, {FakeId(1), FakeId(500, "Cost", 3)}, {"A", "cost"});
  ASSERT_TRUE(t_->Save(1));
  // The name and the number 3 find the property again; the value 500 it was saved with gives way
  // to the 777 the model now has.
  model_.userProperties[{"Cost", 3}] = 777;
  ASSERT_TRUE(Reload());
  const auto* id = dynamic_cast<const FakeId*>(
      t_->GetElement(1)->GetTree()->GetRoot()->GetChild(0)->GetData().GetId());
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->GetValue(), 777);
  EXPECT_EQ(id->name(), "Cost");
}

// A parent id that names no node is damage, in both encodings.
TEST_F(TemplateFileTest, UnknownParentIsAReadError) {
  for (int encoding : {JXR_ENCODING_PREORDER, JXR_ENCODING_LEVEL}) {
    SCOPED_TRACE(encoding);
    t_->Clear();
    t_->SetNameAndExtension("T", "jxr");
    t_->AddDocumentElement();
    CJXRElement* a = Section(1, "A");
    // The table's id is a large, unusual number, so that searching the file's bytes for it finds
    // the id fields and not some other value.
    Add(a, {FakeId(1), FakeId(0x1234567), FakeId(2)}, {"A", "T", "c"});
    ASSERT_TRUE(t_->Save(encoding));
    std::string bytes = Bytes();
    // The table's own id, then the column's parent id.
    const std::size_t own = bytes.find(Le32(0x1234567));
    const std::size_t parent = bytes.find(Le32(0x1234567), own + 1);
    ASSERT_NE(parent, std::string::npos);
    bytes.replace(parent, 4, Le32(0x7654321));
    pm::test::WriteTempFile((folder_.filename() / "T.jxr").string(), bytes);
    const std::size_t seen = boxes_->Calls().size();
    ExpectBoxes(1);
    EXPECT_FALSE(Reload());
    EXPECT_EQ(
        MessagesFrom(seen),
        std::vector<std::string>{"Yembra :Serialization Error! Template Document not opened."});
    EXPECT_EQ(t_->GetElementCount(), 1);  // the document read before stays
  }
}

TEST_F(TemplateFileTest, LyingCountsAndShortFilesAreReadErrors) {
  t_->AddDocumentElement();
  ASSERT_TRUE(t_->Save(1));
  const std::string good = Bytes();
  // Offset 2 holds the element count, replaced here by a huge one, a negative one and 2 for a file
  // with one element. The cuts leave 300 of the 402 bytes, and a single byte, which ends before
  // the count begins. Each load has to fail with one message.
  const std::string cases[] = {
      good.substr(0, 2) + Le32(0x7FFFFFFF) + good.substr(6),
      good.substr(0, 2) + Le32(-1) + good.substr(6),
      good.substr(0, 300),
      good.substr(0, 1),
      good.substr(0, 2) + Le32(2) + good.substr(6),
      good.substr(0, 261) + Le32(JXR_TREE_NONE),  // a document without its option tree
  };
  for (const std::string& bytes : cases) {
    pm::test::WriteTempFile((folder_.filename() / "T.jxr").string(), bytes);
    const std::size_t seen = boxes_->Calls().size();
    ExpectBoxes(1);
    EXPECT_FALSE(Reload());
    EXPECT_EQ(
        MessagesFrom(seen),
        std::vector<std::string>{"Yembra :Serialization Error! Template Document not opened."});
  }
}

TEST_F(TemplateFileTest, MissingFilesAndFoldersShowTheSystemsText) {
  t_->SetNameAndExtension("absent", "jxr");
  ExpectBoxes(1);
  EXPECT_FALSE(t_->Load());
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  // When the file cannot be opened, the usual sentence is the caption and the system's reason is
  // the text, unlike damaged files, where the sentence itself is the text.
  EXPECT_EQ(boxes_->Calls()[0].caption,
            "Yembra :Serialization Error! Template Document not opened.");
  EXPECT_FALSE(boxes_->Calls()[0].text.empty());

  t_->AddDocumentElement();
  t_->SetReportsFolder(folder_.string() + "/nowhere/");
  ExpectBoxes(1);
  EXPECT_FALSE(t_->Save(1));
  ASSERT_EQ(boxes_->Calls().size(), 2u);
  EXPECT_EQ(boxes_->Calls()[1].caption,
            "Yembra :Serialization Error! Template Document not saved.");
  EXPECT_EQ(t_->IsSaved(), 0);
}

// Run in a child whose files may not grow past 300 bytes.
TEST_F(TemplateFileTest, DISABLED_SaveCutShortInChild) {
  // The document alone takes 402 bytes, so the limit of 300 cuts the write. The old bytes and the
  // single file in the folder show that a failed save leaves the stored template as it was. The
  // prefix in the test's name keeps it out of normal runs, where the save would succeed without
  // the limit.
  pm::test::WriteTempFile((folder_.filename() / "T.jxr").string(), "previous template");
  BuildRich();
  ExpectBoxes(1);
  EXPECT_FALSE(t_->Save(1));
  EXPECT_EQ(Messages(),
            std::vector<std::string>{"Yembra :Serialization Error! Template Document not saved."});
  EXPECT_EQ(Bytes(), "previous template");
  EXPECT_EQ(t_->IsSaved(), 0);
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder_)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(TemplateFileTest, AWriteFailureKeepsTheOldTemplate) {
  std::string output;
  const int status =
      pm::test::RunTestInChild("TemplateFileTest.DISABLED_SaveCutShortInChild", 300, &output);
  EXPECT_EQ(status, 0) << output;
}

TEST_F(TemplateFileTest, ReadSummaryLeavesTheElements) {
  BuildRich();
  dynamic_cast<CJXRDocFormat*>(t_->GetElement(0)->GetFormat())->SetDefinition("About it");
  t_->SetOutputType(2);
  ASSERT_TRUE(t_->Save(2));
  t_->Clear();
  // The template in memory now differs from the file, so the one element counted at the end shows
  // that reading the summary did not load the file's sections.
  Section(5, "Kept");
  int type = 0;
  CString definition;
  ASSERT_TRUE(t_->ReadSummary("T.jxr", type, definition));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(definition, "About it");
  EXPECT_EQ(t_->GetElementCount(), 1);
  EXPECT_EQ(t_->GetVersion(), 5);
}

TEST_F(TemplateFileTest, CapitalExtensionIsNoTemplateFile) {
  t_->AddDocumentElement();
  ASSERT_TRUE(t_->Save(1));
  // Needs a file system that tells upper from lower case, as copy_file fails if both names lead to
  // the same file.
  std::filesystem::copy_file(File(), folder_ / "T.JXR");
  t_->Clear();
  t_->SetNameAndExtension("T", "JXR");
  EXPECT_FALSE(t_->Load());  // no map entry for it
  EXPECT_EQ(t_->GetElementCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
