// The diagram sort keys over a diagram table of their own: number texts
// with FEO letters and dots, IDEF3 numbers built from their parents, the
// displayed names and the FEO flag as IDEF3 diagrams see it.
#include "modelstudio/drawing/core/diagram_sort_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/text_output.h"

namespace {

class DiagramSortKeysTest : public ::testing::Test {
 protected:
  DiagramSortKeysTest() {
    model_.dgrslots = 8;
    dgrs_.resize(8);
    for (sDiagr& d : dgrs_) {
      d = sDiagr{};
      d.inuse = 1;
      d.parent = -1;
      d.actid = -1;
      d.model = &model_;
    }
    model_.dgrs = dgrs_.data();
    saved_ = g_dgrs;
    g_dgrs = dgrs_.data();
  }
  ~DiagramSortKeysTest() override {
    for (sDiagr& d : dgrs_) {
      farzfree(d.dgrno);
      farzfree(d.title);
    }
    g_dgrs = saved_;
  }
  void Number(int d, const char* text) { dgrs_[d].dgrno = AppendStr(nullptr, text); }
  void Name(int d, const char* text) { dgrs_[d].title = AppendStr(nullptr, text); }
  static int Cmp(int (*key)(const void*, const void*), int a, int b) { return key(&a, &b); }

  sModel model_{};
  std::vector<sDiagr> dgrs_;
  sDiagr* saved_ = nullptr;
};

TEST_F(DiagramSortKeysTest, NumberTexts) {
  struct Case {
    const char* first;
    const char* second;
    int sign;
  };
  const Case cases[] = {{"A1F", "A1.1", -1},   // an FEO letter before a dot
                        {"A.1", "A.1.3", -1},  // the dot at the fourth place sorts after
                        {"A.2", "A.10", -1},   // natural order
                        {"A0", "A0", 0},
                        {"A1.1", "A1F", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
    farzfree(dgrs_[0].dgrno);
    farzfree(dgrs_[1].dgrno);
    Number(0, c.first);
    Number(1, c.second);
    const int r = Cmp(cmp_dgr_number, 0, 1);
    EXPECT_EQ(r < 0 ? -1 : r > 0 ? 1 : 0, c.sign);
  }
}

TEST_F(DiagramSortKeysTest, Idef3NumbersCarryTheirParentsAndADamagedChainEnds) {
  dgrs_[0].meth = dgrs_[1].meth = dgrs_[2].meth = kMethIdef3;
  Number(0, "1");
  Number(1, "2");
  dgrs_[1].parent = 0;
  Number(2, "1.2");
  EXPECT_EQ(Cmp(cmp_dgr_number, 1, 2), 0) << "2 under 1 compares as 1.2";
  // A parent cycle from a damaged file: the walk stops after as many steps
  // as the model has diagrams, and the number still begins with the chain.
  dgrs_[0].parent = 1;
  EXPECT_GT(Cmp(cmp_dgr_number, 1, 2), 0) << "a longer chain than 1.2";
}

TEST_F(DiagramSortKeysTest, DisplayedNamesAndTheFeoFlag) {
  Name(0, "B");
  Name(1, "a");
  dgrs_[0].sub = dgrs_[1].sub = 1;  // two FEO diagrams of kind 0
  EXPECT_GT(Cmp(cmp_dgr_display_name, 0, 1), 0) << "their own names, case aside: a first";
  // A decomposition shows the name of the activity it details.
  sActiv acts[2]{};
  char sell[] = "Sell";
  acts[1].name = sell;
  model_.acts = acts;
  model_.actslots = 2;
  dgrs_[2].kind = kDiagDecomposition;
  dgrs_[2].actid = 1;
  EXPECT_GT(Cmp(cmp_dgr_display_name, 2, 1), 0) << "Sell after a";
  model_.acts = nullptr;
  // FEO flags: an IDEF3 diagram's counts as 0.
  dgrs_[3].meth = kMethIdef3;
  dgrs_[3].sub = 1;
  dgrs_[4].meth = kMethIdef0;
  EXPECT_EQ(Cmp(cmp_dgr_feo_flag, 3, 4), 0);
  dgrs_[5].meth = kMethIdef0;
  dgrs_[5].sub = 1;
  EXPECT_GT(Cmp(cmp_dgr_feo_flag, 5, 4), 0);
}

TEST_F(DiagramSortKeysTest, PrefixStrPutsThePrefixFirstAndFreesTheText) {
  char* text = prefix_str(AppendStr(nullptr, "2"), ".");
  text = prefix_str(text, "1");
  EXPECT_STREQ(text, "1.2");
  farzfree(text);
  char* alone = prefix_str(nullptr, "A");
  EXPECT_STREQ(alone, "A");
  farzfree(alone);
}

}  // namespace
