// The built-in images of an HTML report as the window part writes them:
// JPEG files of the designer's bitmaps, of their sizes.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/testing/test_env.h"
#include "reports/rptdesigner/core/designer_windows.h"
#include "reports/rptdesigner/core/generators/html_target.h"
#include "reports/rptdesigner/core/tests/template_fixture.h"
#include "reports/rptdesigner/ui/install.h"

namespace {

// Runs the HTML target on a document that holds only its document element and one empty section,
// then checks the picture files found in the report's own folder. SetUp installs the window part
// after the base fixture is ready, and TearDown clears the designer's window host before the base
// fixture goes, so a test that follows starts without this host.
class HtmlImagesTest : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    pm::rptdesigner::ui::InstallWindowPart();
  }
  void TearDown() override {
    pm::rptdesigner::SetDesignerWindowHost(nullptr);
    TemplateTest::TearDown();
  }
};

TEST_F(HtmlImagesTest, TheLinkImageAndTheLogoAreJpegFilesOfTheirSizes) {
  t_->AddDocumentElement();
  t_->SetOutputType(JXR_OUTPUT_HTML);
  auto data = std::make_unique<CGenData>("T");
  data->AddEmptySection();
  CGenHTMLTarget target(std::move(data), nullptr);
  ASSERT_EQ(target.Generate(), 1);
  const std::filesystem::path folder = folder_ / "T";
  struct Case {
    const char* file;
    int width;
    int height;
  };
  for (const Case& c : {Case{"link.jpeg", 26, 13}, Case{"company.jpeg", 150, 85}}) {
    const std::string bytes = pm::test::ReadFile(folder / c.file);
    ASSERT_GE(bytes.size(), 3u) << c.file;
    // The bytes FF D8 FF open a JPEG stream, so a bitmap merely saved under a .jpeg name fails
    // here before its size is looked at.
    EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << c.file;
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString((folder / c.file).string()), "JPEG")) << c.file;
    EXPECT_EQ(image.width(), c.width) << c.file;
    EXPECT_EQ(image.height(), c.height) << c.file;
  }
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
