/*
 * Gives each test a template that works on a fake model and keeps its files in a folder named
 * after the test. Setting up points the global model, the report runner and the template at the
 * fixture's own objects, and tearing down takes the model away again. The helpers turn trees into
 * short strings, so that a test can compare a whole tree in one line, and build paths, which the
 * template takes leaf first.
 */
#pragma once
// A template over the fake model, stored in a reports folder of its own,
// and helpers that add paths and describe trees.
#include <filesystem>
#include <string>
#include <vector>

#include "designer_fixture.h"
#include "platform/core/testing/test_env.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/testing/fake_model.h"

class TemplateTest : public DesignerTest {
 protected:
  using FakeId = pm::rptdesigner::testing::FakeId;

  void SetUp() override {
    DesignerTest::SetUp();
    GetJXRPreferences()->SetDefaults();
    GetJXRPreferences()->SetPreferredExportFormat(1);
    pm::rptdesigner::testing::FakeModel::current = &model_;
    GetJXRReportRunner()->SetInterface(&pm::rptdesigner::testing::FakeModel::GetMOInterface);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = pm::test::TempDir() / (std::string(info->test_suite_name()) + "." + info->name());
    // Files left by an earlier run of the same test would change what a load or a file count
    // finds.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    t_ = GetJXRTemplate();
    t_->SetReportsFolder(folder_.string() + "/");
    t_->SetNameAndExtension("T", "jxr");
  }
  void TearDown() override {
    // The base goes first, while the model is still current; the pointer is then cleared because
    // model_ dies with the fixture.
    DesignerTest::TearDown();
    pm::rptdesigner::testing::FakeModel::current = nullptr;
  }

  std::filesystem::path File() const { return folder_ / "T.jxr"; }
  std::string Bytes() const { return pm::test::ReadFile(File()); }

  // A section element for the model object, without a tree.
  CJXRElement* Section(std::int32_t id, const std::string& name) {
    FakeId fid(id);
    const int i = t_->AppendElement(
        std::make_unique<CJXRElement>(&fid, nullptr, std::make_unique<CJXRRepFormat>(name)));
    return t_->GetElement(i);
  }

  // AddPath over ids and names given root first; flags default to 1.
  static void Add(CJXRElement* e, std::vector<FakeId> rootFirst, std::vector<std::string> names,
                  std::vector<int> flags = {}) {
    CIdPath* path = new CIdPath;
    CStepPath steps;
    // Runs backwards: ids 1, 2, 3 go in as 3, 2, 1, and the names and flags with them. The path
    // holds pointers into rootFirst, so that vector has to live until the path is deleted.
    for (std::size_t i = rootFirst.size(); i-- > 0;) {
      path->Add(&rootFirst[i]);
      steps.Add(CInfoPath{names[i], flags.empty() ? 1 : flags[i]});
    }
    e->AddPath(path, &steps);
    delete path;
  }

  // "name:flag(children)" with T/C for the format kind.
  static std::string Describe(const CQueryNode* node) {
    if (node == nullptr) return "null";
    const CQueryInfo& q = node->GetData();
    std::string s = q.GetName() + ":" + std::to_string(q.GetIncluded());
    if (q.GetFormat() != nullptr) s += q.GetFormat()->GetKind() == JXR_FORMAT_TABLE ? "T" : "C";
    if (node->GetChildCount() > 0) {
      s += "(";
      for (std::size_t i = 0; i < node->GetChildCount(); ++i) {
        if (i > 0) s += " ";
        s += Describe(node->GetChild(i));
      }
      s += ")";
    }
    return s;
  }
  static std::string Describe(const CJXRElement* e) {
    return e->GetTree() != nullptr ? Describe(e->GetTree()->GetRoot()) : "null";
  }

  std::vector<std::string> MessagesFrom(std::size_t from) const {
    // `from` may not exceed the number of messages; tests pass the count of box calls taken before
    // the step they check.
    std::vector<std::string> all = Messages();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
  }

  // Reads the file into a cleared template.
  BOOL Reload() {
    t_->Clear();
    t_->SetNameAndExtension("T", "jxr");
    return t_->Load();
  }

  pm::rptdesigner::testing::FakeModel model_;
  std::filesystem::path folder_;
  CJXRTemplate* t_ = nullptr;
};
