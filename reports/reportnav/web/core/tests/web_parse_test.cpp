#include <gtest/gtest.h>

#include "reports/reportnav/web/core/web_page.h"

using namespace pm::reportnav::web;

TEST(WebParse, Smoke) {
  CHtmlString source("<b>x</B>");
  CWebPage* page = CWebPage::Parse("t", ReadHtmlSource, &source, true);
  ASSERT_NE(page, nullptr);
  delete page;
}
