#pragma once
// A model with activities (name, cost, note, a nested table of arrows, and
// a hidden column), a picture section over activities and arrows, and the
// helpers the HTML and RTF generator tests build their run data with.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reports/rptdesigner/core/gen_target.h"
#include "run_fixture.h"

class GeneratorTest : public RunTest {
 protected:
  using FakeId = pm::rptdesigner::testing::FakeId;

  void SetUp() override {
    RunTest::SetUp();
    using pm::rptdesigner::testing::Leaf;
    using pm::rptdesigner::testing::Table;
    pm::rptdesigner::SetDesignerWindowHost(&imageWindows_);
    model_.propertyTrees[100] =
        Table("Activity", 100, true,
              {Leaf("Name", 101, true), Leaf("Cost", 102, true), Leaf("Note", 103, true),
               Table("Arrow", 110, true, {Leaf("Name", 111, true), Leaf("Kind", 112, true)}),
               Leaf("Hidden", 104, false)});
    model_.pictureIds = {300};
    model_.propertyTrees[300] =
        Table("Diagram", 300, true,
              {Table("Activity", 310, true, {Leaf("Name", 311, true), Leaf("Cost", 312, true)}),
               Table("Arrow", 320, true, {Leaf("Name", 321, true)})});
  }
  void TearDown() override {
    pm::rptdesigner::SetDesignerWindowHost(&windows_);
    RunTest::TearDown();
  }

  // Arrows of an activity: (name, kind) rows.
  static std::shared_ptr<FakeRecordSet> Arrows(std::vector<std::pair<std::string, int>> rows) {
    auto set = std::make_shared<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_INT},
                                               std::vector<FakeId>{FakeId(111), FakeId(112)});
    for (auto& [name, kind] : rows) set->AddRow({Text(name), Int(kind)});
    return set;
  }
  // Three activities; the first has two arrows, the second none (null),
  // the third one. The hidden column is not asked for.
  static CJXRRecordSet* Activities() {
    auto* set =
        new FakeRecordSet({JXR_COLUMN_TEXT, JXR_COLUMN_INT, JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET},
                          {FakeId(101), FakeId(102), FakeId(103), FakeId(110)});
    FakeValue none;
    none.type = JXR_COLUMN_RECORDSET;
    none.null = true;
    set->AddRow({Text("A0 <first> & \"best\""), Int(12), Text("<unknown>"),
                 Nested(Arrows({{"in", 1}, {"out", 2}}))});
    set->AddRow({Text("Zo\xe9"), Int(-3), Text("  \t"), none});
    set->AddRow({Text("a{b}\\c"), Int(7), Text("two\nlines"), Nested(Arrows({{"ctl", 3}}))});
    return set;
  }

  // The picture owns its category ids and record sets, as the designer's
  // run frees them with the picture list.
  SDiagramPicture* Picture(int kind, const std::string& name,
                           std::vector<std::pair<std::string, std::int32_t>> spots) {
    auto* d = new SDiagramPicture;
    d->nKind = kind;
    d->sName = name;
    SConcretePicture* p = nullptr;
    if (kind == 2) {
      auto* jpeg = new SJPEGPicture;
      jpeg->sFileName = name + ".jpg";
      p = jpeg;
    } else {
      p = new SEMFPicture;
    }
    int left = 10;
    for (auto& [object, category] : spots) {
      auto* spot = new SPictureDetails;
      spot->sName = object;
      spot->pCategoryId = new FakeId(category);
      spot->rect = RECT{left, 20, left + 30, 40};
      left += 40;
      p->m_details.Add(spot);
    }
    d->pPicture = p;
    for (std::int32_t category : {310, 320}) d->categoryIds.Add(new FakeId(category));
    auto activities =
        std::make_unique<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT, JXR_COLUMN_INT},
                                        std::vector<FakeId>{FakeId(311), FakeId(312)});
    activities->AddRow({Text("A0"), Int(12)});
    activities->AddRow({Text("A1 & co"), Int(5)});
    auto arrows = std::make_unique<FakeRecordSet>(std::vector<int>{JXR_COLUMN_TEXT},
                                                  std::vector<FakeId>{FakeId(321)});
    arrows->AddRow({Text("in")});
    d->recordSets.Add(activities.release());
    d->recordSets.Add(arrows.release());
    return d;
  }
  static SPictureList* List(std::vector<SDiagramPicture*> pictures) {
    auto* list = new SPictureList;
    list->nCount = static_cast<DWORD>(pictures.size());
    list->ppPictures = new SDiagramPicture*[pictures.size()];
    for (std::size_t i = 0; i < pictures.size(); ++i) list->ppPictures[i] = pictures[i];
    return list;
  }

  const CQueryNode* Root(int element) const {
    return t_->GetElement(element)->GetTree()->GetRoot();
  }
  CJXRRepFormat* SectionFormat(int element) const {
    return dynamic_cast<CJXRRepFormat*>(t_->GetElement(element)->GetFormat());
  }
  std::string Page(const std::string& name) const {
    return pm::test::ReadFile(OutputFolder() / (name + ".htm"));
  }

  std::vector<std::pair<UINT, std::string>> images_;
  // The run's scripted dialogs; each image is recorded and written as a
  // small file of its own.
  struct RecordedImages final : ScriptedWindows {
    RecordedImages(RunScript* s, std::vector<std::pair<UINT, std::string>>& images)
        : ScriptedWindows(s), written(images) {}
    bool writeImage(UINT bitmap, const CString& path) override {
      written.emplace_back(bitmap, path);
      std::ofstream(path, std::ios::binary) << "image " << bitmap;
      return true;
    }
    std::vector<std::pair<UINT, std::string>>& written;
  } imageWindows_{&script_, images_};
};
