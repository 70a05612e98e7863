// Diagram pictures of the bridge over a host of the test's own: the type
// choice, the current diagram as a JPEG file, chosen diagrams of which one
// cannot be made current, names without angle brackets, the activity
// order's start value, the extra end call of the activity and arrow walks,
// one table of each kind per picture (diagram roles included) made with
// that picture's diagram current, and metafile bytes that parse back to the
// diagram's records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/tests/emf_reader.h"
#include "platform/gdi/wingdi.h"
#include "reports/rptbridge/bridge.h"

namespace {

using pm::rptbridge::CJXRTopPictModelObjectProperty;

const char* g_strings[6] = {"Type",    "Current", "Specify at Run Time",
                            "Picture", "Ardel",   "Graphical"};
const char** HostStrings() { return g_strings; }

// The host: diagrams 1 to 3 can be chosen, the current one is 0.
int g_current = 0;
int g_failing = -1;  // the chosen entry SetDiagramToCurrent refuses
std::vector<std::string> g_calls;

void Call(const std::string& what) { g_calls.push_back(what); }

CArdelTree* HostTree(const ID_OBJECT* object) {
  const auto* id = dynamic_cast<const ::ID_OBJECTLong*>(object);
  if (id == nullptr) return nullptr;
  auto* tree = new CArdelTree();
  auto* root = tree->AddNode(STreeNodeInfo("Kind", id->GetValue(), 0, 0));
  if (id->GetValue() == 51) {
    auto* sort = tree->AddNode(STreeNodeInfo("Sort Order", 10001, 0, 0), root);
    tree->AddNode(STreeNodeInfo("Alphabetical", 10002, 0, 0), sort);
    tree->AddNode(STreeNodeInfo("Depth First", 10003, 0, 1), sort);
  }
  tree->AddNode(STreeNodeInfo("Name", 101, 0, 1), root);
  return tree;
}

// Results titled with the kind and the diagram current when they are made.
CReportResultSet* HostResults(CArdelTreeNode* root) {
  const std::string title = std::to_string(root->GetData().m_nId) + "@" + std::to_string(g_current);
  Call("results " + title);
  auto* r = new CReportResultSet(title.c_str());
  r->AddColumn(std::make_unique<CReportResultColumn>("101", CReportResultColumn::kOwnedText));
  return r;
}

int HostBitmap(const char* folder, int number) {
  Call(std::string("bitmap ") + folder + " " + std::to_string(number));
  return 1;
}
HENHMETAFILE Drawn(int shift) {
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, 10 + shift, 20, 110 + shift, 80);
  TextOut(dc, 20 + shift, 40, "Plan", 4);
  METAFILEPICT pict;
  pict.mm = MM_ANISOTROPIC;
  pict.xExt = 2000;
  pict.yExt = 1000;
  pict.hMF = CloseMetaFile(dc);
  return EnhMetaFileFromPicture(&pict);
}
HENHMETAFILE HostMetafile() {
  Call("metafile");
  return Drawn(0);
}
int HostSelList(int mode) {
  Call("list " + std::to_string(mode));
  return 3;
}
void HostFreeList(int release) {
  Call("free " + std::to_string(release));
  if (release) g_current = 0;
}
int HostBitmapFor(int entry, const char* folder, int number) {
  Call("bitmap " + std::to_string(entry) + " " + folder + " " + std::to_string(number));
  return 1;
}
HENHMETAFILE HostMetafileFor(int entry, int* scale) {
  Call("metafile " + std::to_string(entry) + " " + std::to_string(*scale));
  *scale = 75;
  return Drawn(entry * 100);
}
// Answers the diagram's index (entry 1 is diagram 0), -1 when refused.
int HostSetCurrent(int entry) {
  if (entry < 1 || entry > 3 || entry == g_failing) return -1;
  g_current = entry;
  return entry - 1;
}
std::string HostName() { return g_current == 0 ? "<A0>" : "<A" + std::to_string(g_current) + ">"; }

// Each kind's walk gives one object per diagram, named after kind and
// diagram; the calls are kept.
template <int Kind>
int Walk(int position, std::string* name, int rect[4]) {
  Call("walk " + std::to_string(Kind) + " " + std::to_string(position));
  if (position != -1 && position < 0) {
    *name = std::to_string(Kind) + "/" + std::to_string(g_current);
    rect[0] = Kind, rect[1] = g_current, rect[2] = Kind + 10, rect[3] = g_current + 10;
    return 0;
  }
  return -1;
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::rptbridge::ResetBridge();
    g_current = 0;
    g_failing = -1;
    g_calls.clear();
    SetGetJXRDispStrs(&HostStrings);
    SetCreateArdelMOPFnPtr(&HostTree);
    SetBuildReportResultsFnPtr(&HostResults);
    SetGetCurrentDiagAsBitmap(&HostBitmap);
    SetGetCurrentDiagAsMetaFile(&HostMetafile);
    SetGetDgrSelList(&HostSelList);
    SetFreeDgrSelList(&HostFreeList);
    SetGetBitmapForDiagram(&HostBitmapFor);
    SetGetEnhMetaFileForDiagram(&HostMetafileFor);
    SetSetDiagramToCurrent(&HostSetCurrent);
    SetGetCurrentDiagramName(&HostName);
    SetGetCurrentDiagActivityIter(&Walk<0>);
    SetGetCurrentDiagArrowIter(&Walk<1>);
    SetGetCurrentDiagDataStoreIter(&Walk<2>);
    SetGetCurrentDiagExternalIter(&Walk<3>);
    SetGetCurrentDiagReferentIter(&Walk<4>);
    SetGetCurrentDiagJunctionIter(&Walk<5>);
    SetGetCurrentDiagRoleIter(&Walk<6>);
    top_.reset(dynamic_cast<CJXRTopPictModelObjectProperty*>(
        mo_->CreateModelObjectProperty(::ID_OBJECTLong(-1000))));
    ASSERT_TRUE(top_);
  }
  void TearDown() override { pm::rptbridge::ResetBridge(); }
  // The choice of diagrams: 0 none, 1 current, 2 chosen at run time.
  void Choose(int choice) {
    CJXRModelObjectProperty* type = top_->GetFirstChild();
    CJXRModelObjectProperty* current = type->GetFirstChild();
    CJXRModelObjectProperty* runTime = type->GetNextChild();
    choice == 1 ? current->Select() : current->Deselect();
    choice == 2 ? runTime->Select() : runTime->Deselect();
  }
  // Frees what the designer owns: pictures, hot spots, their ids, tables.
  static void Free(SPictureList* list) {
    for (DWORD i = 0; list && i < list->nCount; ++i) {
      SDiagramPicture* p = list->ppPictures[i];
      for (SPictureDetails* spot : p->pPicture->m_details) spot->pCategoryId->Release();
      for (CJXRRecordSet* set : p->recordSets) delete set;
      for (ID_OBJECT* id : p->categoryIds) id->Release();
      delete p->pPicture;
      delete p;
    }
    if (list) delete[] list->ppPictures;
    delete list;
  }
  static std::vector<std::string> Spots(const SDiagramPicture* p) {
    std::vector<std::string> out;
    for (const SPictureDetails* s : p->pPicture->m_details)
      out.push_back(
          s->sName + " " + std::to_string(s->rect.left) + "," + std::to_string(s->rect.top) + " " +
          std::to_string(dynamic_cast<const ::ID_OBJECTLong*>(s->pCategoryId)->GetValue()));
    return out;
  }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : g_calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  CJXRModelObjectInterface* mo_ = GetMOInterface();
  PropertyPtr top_;
  CString folder_ = "/out";
};

TEST_F(PicturesTest, TheTreeHasTheTypeNodeAndSevenKindsPreselected) {
  std::vector<int> ids;
  for (CJXRModelObjectProperty* c = top_->GetFirstChild(); c; c = top_->GetNextChild()) {
    ids.push_back(dynamic_cast<::ID_OBJECTLong*>(c->GetId())->GetValue());
    if (ids.size() > 1) {
      EXPECT_TRUE(c->IsSelected());
    }
  }
  EXPECT_EQ(ids, (std::vector<int>{-11, 51, 52, 56, 58, 61, 59, 67}));
  EXPECT_TRUE(top_->IsSelected());
  EXPECT_FALSE(top_->IsLeaf());
}

TEST_F(PicturesTest, NoChoiceOrNoKindGivesNullWithoutPictureCalls) {
  Choose(0);
  EXPECT_EQ(mo_->BuildPictures(top_.get(), 2, folder_), nullptr);
  EXPECT_EQ(mo_->BuildPictures(top_.get(), 0, folder_), nullptr);
  EXPECT_TRUE(g_calls.empty());
  PropertyPtr other(mo_->CreateModelObjectProperty(::ID_OBJECTLong(51)));
  EXPECT_EQ(mo_->BuildPictures(other.get(), 2, folder_), nullptr);
}

TEST_F(PicturesTest, TheCurrentDiagramAsAJpegFile) {
  Choose(1);
  SPictureList* list = mo_->BuildPictures(top_.get(), 2, folder_);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nCount, 1u);
  const SDiagramPicture* p = list->ppPictures[0];
  EXPECT_EQ(p->nKind, 2);
  EXPECT_EQ(p->sName, "<A0>");  // the current diagram's name as the host gives it
  EXPECT_EQ(dynamic_cast<const SJPEGPicture*>(p->pPicture)->sFileName, "diagram0.jpeg");
  EXPECT_EQ(Calls("bitmap"), (std::vector<std::string>{"bitmap /out 0"}));
  // Depth First is the activity order's second choice: the walk starts at
  // -3; arrows at -2, the others at -1; only the first two end with -1.
  EXPECT_EQ(Calls("walk"),
            (std::vector<std::string>{"walk 0 -3", "walk 0 0", "walk 0 -1", "walk 1 -2", "walk 1 0",
                                      "walk 1 -1", "walk 2 -1", "walk 3 -1", "walk 4 -1",
                                      "walk 5 -1", "walk 6 -1"}));
  EXPECT_EQ(Spots(p), (std::vector<std::string>{"0/0 0,0 51", "1/0 1,0 52"}));
  ASSERT_EQ(p->recordSets.size(), 7u);
  ASSERT_EQ(p->categoryIds.size(), 7u);
  EXPECT_EQ(dynamic_cast<const ::ID_OBJECTLong*>(p->categoryIds[6])->GetValue(), 67);
  Free(list);
}

TEST_F(PicturesTest, ChosenDiagramsEachWithItsOwnSpotsAndTables) {
  Choose(2);
  g_failing = 2;
  dynamic_cast<CJXRTopPictModelObjectProperty*>(top_.get())->KindNode(2)->Deselect();  // no stores
  SPictureList* list = mo_->BuildPictures(top_.get(), 2, folder_);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nCount, 2u);
  EXPECT_EQ(Calls("list"), (std::vector<std::string>{"list 2"}));
  EXPECT_EQ(Calls("bitmap"), (std::vector<std::string>{"bitmap 1 /out 0", "bitmap 3 /out 1"}));
  const SDiagramPicture* first = list->ppPictures[0];
  const SDiagramPicture* third = list->ppPictures[1];
  EXPECT_EQ(first->sName, "A1");
  EXPECT_EQ(third->sName, "A3");
  EXPECT_EQ(dynamic_cast<const SJPEGPicture*>(third->pPicture)->sFileName, "diagram1.jpeg");
  EXPECT_EQ(Spots(third)[0], "0/3 0,3 51");
  // One table per kind and picture, made with that picture's diagram current.
  std::vector<std::string> results = Calls("results");
  EXPECT_EQ(results, (std::vector<std::string>{"results 51@1", "results 51@3", "results 52@1",
                                               "results 52@3", "results 58@1", "results 58@3",
                                               "results 61@1", "results 61@3", "results 59@1",
                                               "results 59@3", "results 67@1", "results 67@3"}));
  ASSERT_EQ(first->recordSets.size(), 6u);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NE(first->recordSets[k], third->recordSets[k]);
  EXPECT_EQ(g_calls.back(), "free 1");
  Free(list);  // every set once (sanitizers)
}

TEST_F(PicturesTest, MetafileBytesParseBackToTheDiagramsRecords) {
  Choose(2);
  SPictureList* list = mo_->BuildPictures(top_.get(), 1, folder_);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nCount, 3u);
  EXPECT_EQ(Calls("metafile"),
            (std::vector<std::string>{"metafile 1 60", "metafile 2 60", "metafile 3 60"}));
  for (DWORD i = 0; i < list->nCount; ++i) {
    const auto* emf = dynamic_cast<const SEMFPicture*>(list->ppPictures[i]->pPicture);
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->nScale, 75);
    const pm::test::EmfFile f = pm::test::ReadEmf(emf->pBytes, emf->nBytes);
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(std::vector<int>(f.frame, f.frame + 4), (std::vector<int>{0, 0, 2000, 1000}));
    const int shift = static_cast<int>(i + 1) * 100;
    bool rectangle = false;
    for (const pm::test::EmfRecord& r : f.list) {
      if (r.type == 43) rectangle = r.values == std::vector<int>{10 + shift, 20, 110 + shift, 80};
      if (r.type == 84) {
        EXPECT_EQ(r.text, u"Plan");
      }
    }
    EXPECT_TRUE(rectangle);
  }
  Free(list);
  // The current diagram's metafile: the scale a chosen diagram starts with.
  Choose(1);
  list = mo_->BuildPictures(top_.get(), 1, folder_);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->nCount, 1u);
  EXPECT_EQ(dynamic_cast<const SEMFPicture*>(list->ppPictures[0]->pPicture)->nScale, 60);
  Free(list);
  EXPECT_EQ(pm::platform::gdi::LiveMetaFileCount(), 0u);  // each metafile deleted
}

}  // namespace
