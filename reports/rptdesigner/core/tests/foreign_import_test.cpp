// Import of foreign report templates through a conversion library, here an
// in-process virtual library exporting GetAlienReportsAsMOP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "reports/rptdesigner/core/template.h"
#include "template_fixture.h"

namespace {

using pm::rptdesigner::testing::FakeId;
using pm::rptdesigner::testing::FakeProperty;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::NodeSpec;
using pm::rptdesigner::testing::Table;

// Script and log of the fake library: the answer it gives, the sections it offers, and what the
// importer did with it.
struct Conversion {
  enum Answer { kList, kNull, kEmpty } answer = kList;
  std::vector<std::pair<std::string, NodeSpec>> sections;
  std::vector<std::string> paths;  // what the library was asked to read
  int releases = 0;                // property trees given back
};
// The exported function is a plain function without an object, so it reaches the running test's
// data through this pointer. SetUp sets it and TearDown clears it.
Conversion* g_conversion = nullptr;

// Logs the path before choosing an answer, so null and empty answers are recorded too. The list,
// its entries, trees and ids are allocated here and no pointer is kept; the importer has to free
// them.
CPtrArray* GetAlienReportsAsMOP(CString& path) {
  g_conversion->paths.push_back(path);
  if (g_conversion->answer == Conversion::kNull) return nullptr;
  auto* list = new CPtrArray;
  if (g_conversion->answer == Conversion::kEmpty) return list;
  for (const auto& [name, spec] : g_conversion->sections) {
    auto* entry = new SAlienReport;
    entry->pProperty = new FakeProperty(spec, &g_conversion->releases);
    entry->pId = new FakeId(spec.id);
    entry->sName = name;
    list->Add(entry);
  }
  return list;
}

class ForeignImportTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    g_conversion = &conversion_;
    // Maps a file extension to a library name. "absentconverter" is never registered, so loading
    // it fails; "emptyconverter" is registered without exports, so only the function lookup fails.
    map_.SetAt("qrp", "qrpconvert");
    map_.SetAt("nolib", "absentconverter");
    map_.SetAt("noentry", "emptyconverter");
    map_.SetAt("JXR", "qrpconvert");
    model_.alienReports = &map_;
    pm::platform::RegisterVirtualLibrary(
        "qrpconvert", {{"GetAlienReportsAsMOP", pm::platform::AsFarProc(&GetAlienReportsAsMOP)}});
    pm::platform::RegisterVirtualLibrary("emptyconverter", {});
    conversion_.sections = {
        {"First", Table("One", 10, true, {Leaf("a", 11, true), Leaf("b", 12)})},
        {"Second", Table("Two", 20, true, {Leaf("c", 21)})},
        {"Third", Table("Three", 30, true, {Leaf("d", 31, true)})},
    };
  }
  void TearDown() override {
    pm::platform::UnregisterVirtualLibrary("qrpconvert");
    pm::platform::UnregisterVirtualLibrary("emptyconverter");
    g_conversion = nullptr;
    TemplateTest::TearDown();
  }
  // Clears the template first, so an element count of 0 after a failed import means nothing was
  // added.
  BOOL Import(const std::string& name, const std::string& extension) {
    t_->Clear();
    t_->SetNameAndExtension(name, extension);
    return t_->Load();
  }

  Conversion conversion_;
  CMapStringToString map_;
};

TEST_F(ForeignImportTest, EntriesBecomeSectionsInListOrder) {
  ASSERT_TRUE(Import("Old", "QRP"));  // the map's keys ignore case
  // The path keeps the extension as the caller spelled it, QRP, although the map key is qrp.
  EXPECT_EQ(conversion_.paths, std::vector<std::string>{folder_.string() + "/Old.QRP"});
  // One document element plus the three sections.
  ASSERT_EQ(t_->GetElementCount(), 4);
  EXPECT_EQ(t_->GetElement(0)->GetFormat()->GetLabel(), "Document Old");
  EXPECT_EQ(t_->GetElement(1)->GetFormat()->GetLabel(), "'First' section");
  // Only selected leaves are taken over: "b" is not selected and is missing from the tree.
  EXPECT_EQ(Describe(t_->GetElement(1)), "One:1T(a:1C)");
  // The only leaf of "Second" is unselected, so no tree is left, yet the element keeps its place
  // in the list.
  EXPECT_EQ(t_->GetElement(2)->GetTree(), nullptr);
  EXPECT_EQ(t_->GetElement(3)->GetFormat()->GetLabel(), "'Third' section");
  EXPECT_EQ(*t_->GetElement(3)->GetId(), FakeId(30));
  // All three property trees are given back, including the one that produced no tree.
  EXPECT_EQ(conversion_.releases, 3);
  EXPECT_EQ(t_->IsSaved(), 0);
  EXPECT_EQ(GetModuleHandle("qrpconvert"), nullptr);  // released
  EXPECT_TRUE(Messages().empty());

  // Saved as a template, the section without selection is dropped on reading.
  t_->SetNameAndExtension("Old", "jxr");
  ASSERT_TRUE(t_->Save(1));
  // The answer must be queued before Load, which shows one box about the dropped section. The
  // count then falls from 4 to 3.
  ExpectBoxes(1);
  t_->Clear();
  t_->SetNameAndExtension("Old", "jxr");
  ASSERT_TRUE(t_->Load());
  EXPECT_EQ(t_->GetElementCount(), 3);
  EXPECT_EQ(Messages().size(), 1u);
}

// The extension test for the designer's own format is case-sensitive: "jxr" is read as a template,
// while "JXR" goes to the conversion library.
TEST_F(ForeignImportTest, CapitalJxrIsImportedThroughTheMap) {
  ASSERT_TRUE(Import("Old", "JXR"));
  EXPECT_EQ(conversion_.paths, std::vector<std::string>{folder_.string() + "/Old.JXR"});
  EXPECT_EQ(t_->GetElementCount(), 4);
}

TEST_F(ForeignImportTest, FailuresLeaveTheTemplateAlone) {
  struct Case {
    const char* extension;
    Conversion::Answer answer;
    std::vector<std::string> messages;
  };
  // Ordered by how far the import gets: no map entry, no library, no function, then a null and an
  // empty list. Only the library and function failures show a box.
  const Case cases[] = {
      {"unknown", Conversion::kList, {}},
      {"nolib", Conversion::kList, {"Yembra: Cannot load the convertion dll"}},
      {"noentry",
       Conversion::kList,
       {"Yembra: Cannot get the address of GetAlienReportsAsMOP func!"}},
      {"qrp", Conversion::kNull, {}},
      {"qrp", Conversion::kEmpty, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    conversion_.answer = c.answer;
    // Boxes accumulate over the cases, so each case compares only those shown after this point.
    const std::size_t seen = boxes_->Calls().size();
    ExpectBoxes(static_cast<int>(c.messages.size()));
    EXPECT_FALSE(Import("Old", c.extension));
    EXPECT_EQ(t_->GetElementCount(), 0);
    // A failed import leaves the cleared template marked as saved; a successful one marks it
    // unsaved.
    EXPECT_EQ(t_->IsSaved(), 1);
    EXPECT_EQ(MessagesFrom(seen), c.messages);
    // The library must be released on the failing paths as well, after a missing function or a
    // useless answer.
    EXPECT_EQ(GetModuleHandle("qrpconvert"), nullptr);
    EXPECT_EQ(GetModuleHandle("emptyconverter"), nullptr);
  }
  // Without any map, even an extension that was known before fails quietly.
  model_.alienReports = nullptr;
  EXPECT_FALSE(Import("Old", "qrp"));
  EXPECT_EQ(t_->GetElementCount(), 0);
}

}  // namespace
