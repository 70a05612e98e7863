#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "procdata/core/globals.h"
#include "procdata/core/model_check.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_open.h"
#include "procdata/core/udp.h"
#include "procdata/testing/model_fields.h"
#include "procdata/tests/model_file_fixture.h"

namespace {

using pm::test::ReadFile;
using pm::test::WriteTempFile;

class ModelFileFormatTest : public pm::test::ModelFileTest {
 protected:
  // Leaves the page without note slots.
  static void FreePageNotesForTest(sPage* p) {
    for (int i = 0; i < p->noteslots; ++i) {
      release_qnid(&p->notes[i].qnid);
      if (!NoteShowsModelText(p->notes[i].text)) farzfree(p->notes[i].text);
    }
    p->notes = static_cast<sTxt*>(farzfree(p->notes));
    p->noteslots = p->notesused = 0;
  }
  static int MadeIndex(const sModel* m) {
    for (int i = 0; i < m->actslots; ++i)
      if (m->acts[i].inuse && m->acts[i].name && std::string(m->acts[i].name) == "Make") return i;
    return 0;
  }
  std::string SaveBytes(sModel* m, const std::string& name = "m.xv1") {
    const std::string path = Path(name);
    EXPECT_EQ(Save(m, path), 1);
    return ReadFile(path);
  }
};

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

TEST_F(ModelFileFormatTest, HeaderSignatureAndRevisionComeFirst) {
  const std::string bytes = SaveBytes(NewModel());
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(Hex(bytes.substr(0, 8)), "41 72 64 65 6C 00 4D 00 ");
}

TEST_F(ModelFileFormatTest, CurrencyHeadIsStoredWithFivesForItsZeroBytes) {
  sModel* m = NewModel();
  std::memset(m->currency, 0, kCurrencyNameOffset + 1);
  m->currency[1] = '$';
  const std::string bytes = SaveBytes(m);
  const std::string expected =
      std::string("\x0D\x00\x00\x00\x35\x24", 6) + std::string(10, '5') + std::string(1, '\0');
  EXPECT_NE(bytes.find(expected), std::string::npos);
  sModel* back = Load(Path("m.xv1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->currency[0], 0);
  EXPECT_STREQ(back->currency + 1, "$");
  EXPECT_STREQ(back->currency + kCurrencyNameOffset, "");
}

TEST_F(ModelFileFormatTest, CategoryBitVectorsTakeOneWordUpTo32AndTwoFor33) {
  sModel* m = NewModel();
  const size_t with32 = SaveBytes(m).size();
  m->udpcat_ids = Grow(m->udpcat_ids, 32, 33);
  m->udpcat_names = Grow(m->udpcat_names, 32, 33);
  m->udpcatslots = 33;
  for (RWBitVec*& set : m->catsets) {
    delete set;
    set = new RWBitVec(33);
  }
  // One more id record word and name word, and a second word in each of the
  // four sets; the model has no UDP definitions in use.
  ASSERT_EQ(m->nudfs, 0);
  EXPECT_EQ(SaveBytes(m).size(), with32 + 4 + 4 + 4 * 4);
}

TEST_F(ModelFileFormatTest, PaletteBlockOf16EntriesIs82BytesFollowedByItsIds) {
  sModel* m = NewModel();
  m->pal->qnid = Id(5);
  const std::string bytes = SaveBytes(m);
  // Version 0x300, count 16, then the first default entry (255, 0, 0).
  const size_t at = bytes.find(std::string("\x00\x03\x10\x00\xFF\x00\x00\x00", 8));
  ASSERT_NE(at, std::string::npos);
  const size_t block = at - 10;
  EXPECT_EQ(Hex(bytes.substr(block, 10)), "01 00 00 00 00 00 00 00 00 00 ");
  EXPECT_EQ(Hex(bytes.substr(block + 78, 4)), "00 00 00 00 ");
  EXPECT_EQ(Hex(bytes.substr(block + 82, 4)), "01 00 00 00 ");  // the palette's id record
}

TEST_F(ModelFileFormatTest, FreeActivitySlotsCostOneZeroByteEach) {
  sModel* m = NewModel();
  while (m->nacts < 3) new_activ(m);
  ASSERT_EQ(m->actslots, 10);
  const size_t ten = SaveBytes(m).size();
  m->acts = Grow(m->acts, 10, 17);
  m->act_ids = Grow(m->act_ids, 10, 17);
  m->actslots = 17;
  EXPECT_EQ(SaveBytes(m).size(), ten + 7);
}

TEST_F(ModelFileFormatTest, SavingALoadedFileGivesTheSameBytes) {
  const std::string first = SaveBytes(RichModel(), "a.xv1");
  sModel* back = Load(Path("a.xv1"));
  ASSERT_NE(back, nullptr);
  const std::string second = SaveBytes(back, "b.xv1");
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second) << "first difference at "
                               << std::mismatch(first.begin(), first.end(), second.begin()).first -
                                      first.begin();
  const size_t at = std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
  if (at < first.size())
    ADD_FAILURE() << Hex(first.substr(at > 16 ? at - 16 : 0, 48)) << "\n"
                  << Hex(second.substr(at > 16 ? at - 16 : 0, 48));
}

// A member of a text list deleted ("green" of red, green, blue): the file
// holds the two members left and reads back as them, with no empty third
// member. Also for a file written while a deletion left the old count of
// values beside the new count of texts.
TEST_F(ModelFileFormatTest, ADeletedTextListMemberDoesNotComeBackEmpty) {
  for (const bool staleCount : {false, true}) {
    SCOPED_TRACE(staleCount ? "file with the old count of values" : "deleted in the model");
    sModel* m = RichModel();
    sUdfList* l = m->udfs[1].list;
    if (staleCount) {
      // As the deletion used to leave it: texts moved up, n unchanged.
      auto** texts = static_cast<char**>(l->vals);
      farzfree(texts[1]);
      texts[1] = texts[2];
      texts[2] = nullptr;
      delete l->ids[1];
      l->ids[1] = nullptr;
      l->nstr = 2;
    } else {
      DelUdpValueFromDef(m, 1, 1);
      EXPECT_EQ(l->n, 2);
    }
    ASSERT_EQ(l->nstr, 2);
    const std::string name = staleCount ? "stale.xv1" : "deleted.xv1";
    ASSERT_EQ(Save(m, Path(name)), 1);
    sModel* back = Load(Path(name));
    ASSERT_NE(back, nullptr);
    const sUdfList* b = back->udfs[1].list;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->n, 2) << "no member past the texts";
    ASSERT_EQ(b->nstr, 2);
    const auto* const* texts = static_cast<char* const*>(b->vals);
    EXPECT_STREQ(texts[0], "red");
    EXPECT_STREQ(texts[1], "blue");
  }
}

// Pointer words say present or absent, flags are the model's: the file
// holds them as the model does.
TEST_F(ModelFileFormatTest, PointerWordsAndFlagsAreWrittenAsTheModelHoldsThem) {
  SaveBytes(RichModel(), "a.xv1");
  sModel* back = Load(Path("a.xv1"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->role_dict, nullptr);
  // The role_dict word follows the header and the qndata word.
  EXPECT_EQ(Hex(SaveBytes(back, "b.xv1").substr(12, 4)), "01 00 00 00 ");

  // A straight copy (mode 2) keeps the model changed, and so does its file;
  // an ordinary save of the same model differs in that bit only.
  sModel* m = RichModel();
  dirty_mod(m);
  const std::string copy = Path("copy.xv1");
  ASSERT_EQ(pm::procdata::SaveModelFile(m, copy.c_str(), pm::procdata::kSaveCopy, 1), 1);
  ASSERT_NE(m->mflags & kModelChanged, 0u);
  const std::string copied = ReadFile(copy);
  const std::string saved = SaveBytes(m, "saved.xv1");
  ASSERT_EQ(copied.size(), saved.size());
  std::vector<size_t> differ;
  for (size_t i = 0; i < saved.size(); ++i)
    if (copied[i] != saved[i]) differ.push_back(i);
  ASSERT_EQ(differ.size(), 1u);
  EXPECT_EQ((copied[differ[0]] ^ saved[differ[0]]) & 0xFF, kModelChanged);
  EXPECT_NE(copied[differ[0]] & kModelChanged, 0);

  // Bit 6 of a net's flags marks a net read from a file; a free slot is
  // written and read back as held.
  sModel* fresh = NewModel();
  sPage* p = fresh->dgrs[0].page;
  ASSERT_GT(p->netslots, 1);
  int free_slot = -1;
  for (int i = 0; i < p->netslots && free_slot < 0; ++i)
    if (!p->nets[i].inuse) free_slot = i;
  ASSERT_GE(free_slot, 0);
  p->nets[free_slot].netflags = 0x02;
  SaveBytes(fresh, "fresh.xv1");
  sModel* fresh_back = Load(Path("fresh.xv1"));
  ASSERT_NE(fresh_back, nullptr);
  EXPECT_EQ(fresh_back->dgrs[0].page->nets[free_slot].netflags, 0x02);
}

// A bitmap entry that never got its picture (its load failed) does not
// stop this save or any later one; it is left out of the file.
TEST_F(ModelFileFormatTest, BitmapEntryWithoutAPictureDoesNotStopTheSave) {
  sModel* m = RichModel();
  ASSERT_NE(m->role_dict, nullptr);
  CRDBitmapList* bitmaps = m->role_dict->GetBitmapList();
  long id = -1;
  ASSERT_EQ(bitmaps->AddItem(CRDBitmapContext("Not loaded"), id), 1);
  ASSERT_GE(id, 0);
  EXPECT_EQ(bitmaps->GetItemAt(id)->LoadFromFile(Path("missing.bmp").c_str()), 0);
  ASSERT_EQ(bitmaps->GetItemAt(id)->GethDib(), nullptr);
  for (const char* name : {"first.xv1", "second.xv1"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Save(m, Path(name)), 1);
    EXPECT_TRUE(Boxes().empty());
  }
  sModel* back = Load(Path("second.xv1"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->role_dict, nullptr);
  CRDBitmapList* read = back->role_dict->GetBitmapList();
  EXPECT_EQ(read->IsValidIndex(id), 0);
  for (long i = 0; i < read->GetCount(); ++i)
    if (read->IsValidIndex(i)) {
      EXPECT_NE(read->GetItemAt(i)->GethDib(), nullptr) << i;
    }
}

TEST_F(ModelFileFormatTest, RichModelReadsBackWhatWasSaved) {
  sModel* saved = RichModel();
  saved->dgrs[0].page->vsegs[0].y2 = -5;
  SaveBytes(saved);
  sModel* m = Load(Path("m.xv1"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->mflags & kModelChanged, 0u);
  EXPECT_STREQ(m->filename, Path("m.xv1").c_str());
  EXPECT_STREQ(m->defnote, "default note");
  EXPECT_STREQ(m->descr, "Description\r\nwith lines");
  EXPECT_NE(m->qnid2, nullptr);
  EXPECT_EQ(m->udpcatslots, 33);
  EXPECT_TRUE(m->catsets[3]->testBit(32));
  EXPECT_FALSE(m->catsets[3]->testBit(31));
  EXPECT_STREQ(m->udpcat_names[32], "Category 32");
  EXPECT_EQ(m->udpcat_names[1], nullptr);
  EXPECT_NE(m->udpcat_ids[32], nullptr);
  ASSERT_EQ(m->nstrtab, 3);
  EXPECT_EQ(m->strtab[1], nullptr);
  EXPECT_STREQ(m->strtab[2], "third setting");
  // UDP definitions and values.
  ASSERT_NE(m->udfs[1].list, nullptr);
  EXPECT_STREQ(static_cast<char**>(m->udfs[1].list->vals)[2], "blue");
  EXPECT_EQ(static_cast<LONG*>(m->udfs[2].list->vals)[1], -20);
  EXPECT_EQ(m->udfs[5].list, nullptr);
  EXPECT_EQ(m->udfs[3].type, 0);
  const sActiv* make = nullptr;
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].name && std::string(m->acts[i].name) == "Make")
      make = &m->acts[i];
  ASSERT_NE(make, nullptr);
  ASSERT_EQ(make->nudis, 5);
  EXPECT_STREQ(make->udis[0].val.text, "text value");
  ASSERT_EQ(make->udis[1].val.sel.count, 2);
  EXPECT_EQ(make->udis[1].val.sel.many[1], 2);
  EXPECT_EQ(make->udis[2].val.sel.one, 1);
  EXPECT_EQ(make->udis[2].val.sel.many, nullptr);
  EXPECT_EQ(make->udis[3].val.dval, -8.5);
  EXPECT_NE(make->udis[4].qnid2, nullptr);
  ASSERT_EQ(make->ncosts, 2);
  EXPECT_EQ(make->costs[0].cost, 12.5);
  EXPECT_EQ(make->nextra, 2);
  EXPECT_STREQ(make->notes->constraints, "c");
  // Referents show the names of what they refer to, without owning them.
  for (int i = 0; i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (a.inuse && a.kind == 2) {
      EXPECT_EQ(a.name, m->icoms[a.xref].name);
    }
    if (a.inuse && a.kind == 3) {
      EXPECT_EQ(a.name, m->ents[a.xref].name);
    }
  }
  EXPECT_EQ(m->ents[1].eflags, 0);
  EXPECT_EQ(m->ents[2].xvonly, 1);
  EXPECT_STREQ(m->atts[0].datatype, "INTEGER");
  EXPECT_NE(m->assoc_ids[0], nullptr);
  EXPECT_EQ(m->nbrlog, 2);
  EXPECT_EQ(m->brlog[1].word2, 9);
  EXPECT_EQ(m->extrecs_on, 1);
  EXPECT_STREQ(m->extrecs[0].name, "Data model");
  EXPECT_NE(m->pal->hpal, nullptr);
  EXPECT_NE(m->pal->ids[3], nullptr);
  EXPECT_EQ(m->role_dict->GetRoleList()->GetNumItems(),
            saved->role_dict->GetRoleList()->GetNumItems());
  // Diagrams.
  const sDiagr& ctx = m->dgrs[0];
  EXPECT_EQ(ctx.inuse & kDiagCurrent, kDiagCurrent);
  EXPECT_EQ(ctx.model, m);
  EXPECT_EQ(ctx.page->notes[1].text, kNoteViewpoint);
  EXPECT_EQ(ctx.page->notes[2].text, kNotePurpose);
  EXPECT_STREQ(ctx.page->notes[0].text, "A note");
  EXPECT_EQ(ctx.page->notesused, 3);
  EXPECT_EQ(ctx.page->vsegs[0].y2, 100);  // a live vertical segment ending above the page
  EXPECT_EQ(ctx.page->dabs[0].rect[2], 110);
  EXPECT_EQ(ctx.page->nets[0].netflags & 0x40, 0x40);
  ASSERT_NE(ctx.page->hrow, nullptr);
  EXPECT_EQ(ctx.page->hrow[0], -1);
  int lanes = 0, orgs = 0, trees = 0, idef3 = 0;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.meth == kMethSwimLane) {
      ++lanes;
      ASSERT_NE(d.page->ruler, nullptr);
      EXPECT_STREQ(d.page->ruler->GetLabelStr(), "Time");
      ASSERT_NE(d.page->nets[1].lane_udi, nullptr);
      EXPECT_EQ(d.page->nets[1].lane_udi->val.sel.one, 1);
      EXPECT_EQ(d.page->nets[1].icom, -1);
      EXPECT_EQ(d.parent, -1);
    }
    if (d.kind == kDiagNodeTree && d.meth == kMethOrgChart) {
      ++orgs;
      ASSERT_EQ(d.page->ntree->nboxes, 2);
      EXPECT_EQ(d.page->ntree->boxslots, 2);
      EXPECT_EQ(d.page->ntree->boxes[0].clr[2], 2);
      EXPECT_NE(d.page->ntree->rows[0].qnid, nullptr);
    } else if (d.kind == kDiagNodeTree) {
      ++trees;
      EXPECT_EQ(d.page->ntree->nboxes, 0);
      EXPECT_EQ(d.page->ntree->numlevels, 3);
      EXPECT_EQ(d.dgrno, nullptr);
    }
    if (d.meth == kMethIdef3) {
      ++idef3;
      EXPECT_STREQ(d.page->scenario, "Scenario");
    }
  }
  EXPECT_EQ(lanes, 1);
  EXPECT_EQ(orgs, 1);
  EXPECT_EQ(trees, 1);
  EXPECT_EQ(idef3, 1);
}

TEST_F(ModelFileFormatTest, EmptyTextIsCountZeroAndComesBackNull) {
  // On disk: against the same model without the text, its presence word is
  // 1 instead of 0 and a count of 0 follows with no bytes, nothing else.
  const std::string without = SaveBytes(NewModel(), "without.xv1");
  sModel* m = NewModel();
  m->project = Text("");
  const std::string with = SaveBytes(m);
  ASSERT_EQ(with.size(), without.size() + 4);
  const size_t word =
      std::mismatch(without.begin(), without.end(), with.begin()).first - without.begin();
  ASSERT_LT(word + 4, without.size());
  EXPECT_EQ(Hex(without.substr(word, 4)), "00 00 00 00 ");
  EXPECT_EQ(Hex(with.substr(word, 4)), "01 00 00 00 ");
  // The rest is the same but for the 4 bytes of the count, somewhere later.
  const std::string tail_without = without.substr(word + 4);
  const std::string tail_with = with.substr(word + 4);
  const size_t count =
      std::mismatch(tail_without.begin(), tail_without.end(), tail_with.begin()).first -
      tail_without.begin();
  EXPECT_EQ(Hex(tail_with.substr(count, 4)), "00 00 00 00 ");
  EXPECT_TRUE(tail_with.substr(0, count) + tail_with.substr(count + 4) == tail_without);
  sModel* back = Load(Path("m.xv1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->project, nullptr);
  EXPECT_EQ(back->qndata, nullptr);
}

// The stored forms of a counted string and what the reader makes of them.
TEST_F(ModelFileFormatTest, StoredFormsOfATextReadBackAsTheyShould) {
  sModel* m = NewModel();
  m->project = Text("PROJ");
  const std::string bytes = SaveBytes(m);
  const std::string stored = std::string("\x05\0\0\0PROJ", 8) + '\0';
  const size_t at = bytes.find(stored);
  ASSERT_NE(at, std::string::npos);
  struct Form {
    const char* name;
    std::string record;
    const char* read;  // null: absent; "refused": the file is refused
  };
  const Form forms[] = {
      {"as written", stored, "PROJ"},
      {"without its zero byte", std::string("\x04\0\0\0PROJ", 8), "PROJ"},
      {"a zero byte alone", std::string("\x01\0\0\0\0", 5), nullptr},
      {"a zero byte inside", std::string("\x06\0\0\0PR\0OJ\0", 10), "PR"},
      {"count 0", std::string("\0\0\0\0", 4), nullptr},
      {"a count past the file", std::string("\xFF\xFF\xFF\x7E", 4) + "PROJ", "refused"},
      {"a count at the limit", std::string("\xFF\xFF\xFF\x7F", 4) + "PROJ", "refused"},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.name);
    const std::string patched = bytes.substr(0, at) + f.record + bytes.substr(at + stored.size());
    sModel* back = Load(WriteTempFile("form.xv1", patched).string());
    if (f.read && std::string(f.read) == "refused") {
      EXPECT_EQ(back, nullptr);
      continue;
    }
    ASSERT_NE(back, nullptr);
    if (f.read)
      EXPECT_STREQ(back->project, f.read);
    else
      EXPECT_EQ(back->project, nullptr);
  }
}

TEST_F(ModelFileFormatTest, SaveMarksTheCurrentWindowsDiagramAndClearsTheOthers) {
  sModel* m = RichModel();
  const int other = 2;
  _sCww ww{};
  ww.model = m;
  ww.dgrid = other;
  ww.dispoff[0] = 321;
  m->dgrs[other].ww = &ww;
  g_cww = &ww;
  m->dgrs[0].inuse |= kDiagChanged | kDiagVisited;
  const std::string path = Path("cur.xv1");
  ASSERT_EQ(pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveOrdinary, 0), 1);
  m->dgrs[other].ww = nullptr;
  g_cww = nullptr;
  EXPECT_EQ(m->dgrs[0].inuse, kDiagInUse);
  sModel* back = Load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dgrs[0].inuse, kDiagInUse);
  EXPECT_EQ(back->dgrs[other].inuse, kDiagInUse | kDiagCurrent);
  EXPECT_EQ(back->dgrs[other].page->dispoff[0], 321);
}

TEST_F(ModelFileFormatTest, ReaderNormalisesWhatTheFileMayHoldOtherwise) {
  sModel* m = RichModel();
  int lanes = -1, tree = -1, dec = -1;
  for (int i = 0; i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d)) continue;
    if (d.meth == kMethSwimLane) lanes = i;
    if (d.kind == kDiagNodeTree && d.meth != kMethOrgChart) tree = i;
    if (d.kind == kDiagDecomposition && d.meth == kMethIdef0) dec = i;
  }
  ASSERT_GE(lanes, 0);
  ASSERT_GE(tree, 0);
  ASSERT_GE(dec, 0);
  m->dgrs[lanes].parent = 0;  // swim lanes have no parent once read
  farzfree(m->dgrs[tree].dgrno);
  m->dgrs[tree].dgrno = Text("1.2");  // node trees have no number
  m->dgrs[dec].page->lab_fnt = -1;    // takes the model's arrow font
  farzfree(m->dgrs[dec].dgrno);
  m->dgrs[dec].dgrno = Text("A..1");
  sPage* p = m->dgrs[0].page;
  FreePageNotesForTest(p);
  sActiv& made = m->acts[MadeIndex(m)];
  made.extra = static_cast<DWORD*>(farzfree(made.extra));  // nextra stays 2
  SaveBytes(m);
  sModel* back = Load(Path("m.xv1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->dgrs[lanes].parent, -1);
  EXPECT_EQ(back->dgrs[tree].dgrno, nullptr);
  EXPECT_STREQ(back->dgrs[dec].dgrno, "A.1");
  EXPECT_EQ(back->dgrs[dec].page->lab_fnt, back->ddi_fnt);
  EXPECT_EQ(back->dgrs[0].page->noteslots, 10);
  EXPECT_EQ(back->dgrs[0].page->notesused, 0);
  EXPECT_EQ(back->acts[MadeIndex(back)].nextra, 0);
  EXPECT_EQ(back->acts[MadeIndex(back)].extra, nullptr);
}

// A model damaged in memory writes a file the reader must refuse. Each
// damage is undone afterwards so that the model can be freed.
class Undo {
 public:
  void Set(int& field, int value) {
    saved_.push_back({&field, field});
    field = value;
  }
  void Restore() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) *it->first = it->second;
    saved_.clear();
  }

 private:
  std::vector<std::pair<int*, int>> saved_;
};

struct Damage {
  const char* name;
  void (*apply)(sModel* m, Undo& u);
};

sPage* Page0(sModel* m) { return m->dgrs[0].page; }
sPage* LanePage(sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethSwimLane) return m->dgrs[i].page;
  return nullptr;
}
sActiv& Made(sModel* m) {
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse && m->acts[i].ncosts) return m->acts[i];
  return m->acts[0];
}

const Damage kDamages[] = {
    {"box shows an activity past the table",
     [](sModel* m, Undo& u) { u.Set(Page0(m)->dabs[0].actid, 999); }},
    {"live segment of a link past the table",
     [](sModel* m, Undo& u) { u.Set(Page0(m)->hsegs[0].lnk, 10); }},
    {"segment end at an activity past the table",
     [](sModel* m, Undo& u) { u.Set(Page0(m)->vsegs[0].src_actid, -7); }},
    {"link of a net past the table", [](sModel* m, Undo& u) { u.Set(Page0(m)->links[0].net, 8); }},
    {"net named by an ICOM past the table",
     [](sModel* m, Undo& u) { u.Set(Page0(m)->nets[0].icom, 500); }},
    {"parent net past the table", [](sModel* m, Undo& u) { u.Set(Page0(m)->nets[0].pnet, 9); }},
    {"lane net's parent past the table",
     [](sModel* m, Undo& u) { u.Set(LanePage(m)->nets[1].pnet, 1000); }},
    {"lane net's parent negative",
     [](sModel* m, Undo& u) { u.Set(LanePage(m)->nets[0].pnet, -5); }},
    {"more links in use than slots", [](sModel* m, Undo& u) { u.Set(Page0(m)->nlinks, 11); }},
    {"negative box slots",
     [](sModel* m, Undo& u) {
       u.Set(Page0(m)->dabslots, -1);
       u.Set(Page0(m)->ndabs, -2);
     }},
    {"page of a million columns", [](sModel* m, Undo& u) { u.Set(Page0(m)->xcells, 1 << 20); }},
    {"diagram parent past the table", [](sModel* m, Undo& u) { u.Set(m->dgrs[0].parent, 77); }},
    {"diagram of an activity past the table",
     [](sModel* m, Undo& u) { u.Set(m->dgrs[0].actid, 77); }},
    {"association with an entity past the table",
     [](sModel* m, Undo& u) { u.Set(m->assocs[0].ent, 3); }},
    {"CRUD entry of an activity past the table",
     [](sModel* m, Undo& u) { u.Set(m->cruds[0].act, 10); }},
    {"IRUN entry of an attribute past the table",
     [](sModel* m, Undo& u) { u.Set(m->iruns[0].key3, 1); }},
    {"attribute of an entity past the table", [](sModel* m, Undo& u) { u.Set(m->atts[0].ent, 3); }},
    {"entity of a source past the table", [](sModel* m, Undo& u) { u.Set(m->ents[0].tvsrc, 1); }},
    {"activity repeating one past the table", [](sModel* m, Undo& u) { u.Set(Made(m).orig, 10); }},
    {"activities repeating each other in a circle",
     [](sModel* m, Undo& u) {
       const int made = static_cast<int>(&Made(m) - m->acts);
       for (int i = 0; i < m->actslots; ++i)
         if (m->acts[i].inuse && m->acts[i].kind == 2) u.Set(m->acts[i].orig, made);
       for (int i = 0; i < m->actslots; ++i)
         if (m->acts[i].inuse && m->acts[i].kind == 2) u.Set(Made(m).orig, i);
     }},
    {"activity repeating itself",
     [](sModel* m, Undo& u) { u.Set(Made(m).orig, static_cast<int>(&Made(m) - m->acts)); }},
    {"cost of a cost centre past the table",
     [](sModel* m, Undo& u) { u.Set(Made(m).costs[0].ccent, 10); }},
    {"UDP value of a definition past the table",
     [](sModel* m, Undo& u) { u.Set(m->icoms[0].udis[0].udf, 6); }},
    {"more associations in use than slots", [](sModel* m, Undo& u) { u.Set(m->nassocs, 3); }},
    {"negative setting strings", [](sModel* m, Undo& u) { u.Set(m->nstrtab, -1); }},
};

class DamagedModelTest : public ModelFileFormatTest,
                         public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedModelTest, IsRefusedWithTheLoadError) {
  sModel* m = RichModel();
  Undo undo;
  GetParam().apply(m, undo);
  const std::string path = Path("bad.xv1");
  // The save trusts the model; only the file is checked.
  const int saved =
      pm::procdata::SaveModelFile(m, path.c_str(), pm::procdata::kSaveWithoutPacking, 1);
  undo.Restore();
  ASSERT_EQ(saved, 1);
  std::string p = path;
  AnswerBoxes(1);
  EXPECT_EQ(pm::procdata::LoadModelFile(p.data(), kOpenByProgram), nullptr);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, LoadMsgStr(kLoadFailedMessage));
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedModelTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// Counters of the model section patched in the file itself (offsets of a
// revision-77 file; both id records of the model are present).
struct Patch {
  const char* name;
  size_t offset;
  std::int32_t value;
};

const Patch kPatches[] = {
    {"negative activity slots", 276, -1},
    {"activities in use beyond the slots", 272, 11},
    {"diagram slots that cannot fit the file", 292, 0x7FFFFFFF},
    {"negative UDP categories", 440, -5},
    {"palette past a 16-bit count", 432, 70000},
    {"huge setting strings", 260, 0x10000000},
    {"association slots that cannot fit the file", 240, 0x01000000},
};

class PatchedFileTest : public ModelFileFormatTest, public ::testing::WithParamInterface<Patch> {};

TEST_P(PatchedFileTest, IsRefusedWithTheLoadError) {
  sModel* m = RichModel();
  std::string bytes = SaveBytes(m);
  // The slots of the activity table sit where the offsets say.
  std::int32_t slots = 0;
  std::memcpy(&slots, bytes.data() + 276, 4);
  ASSERT_EQ(slots, m->actslots);
  std::memcpy(bytes.data() + GetParam().offset, &GetParam().value, 4);
  std::string p = WriteTempFile("patched.xv1", bytes).string();
  AnswerBoxes(1);
  EXPECT_EQ(pm::procdata::LoadModelFile(p.data(), kOpenByProgram), nullptr);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, LoadMsgStr(kLoadFailedMessage));
}

INSTANTIATE_TEST_SUITE_P(Cases, PatchedFileTest, ::testing::ValuesIn(kPatches),
                         [](const auto& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

// The twelve table counters of a page record (links, horizontal and
// vertical segments, text blocks, nets, boxes: each in use, then slots),
// patched in the file itself: found after the page's `seq`, given a value
// no other field of the rich model holds.
struct PageCounterPatch {
  const char* name;
  bool tree;  // the IDEF0 node tree's page, else the context's drawing
  std::vector<std::pair<int, std::int32_t>> values;  // counter 0..11, value
  bool refused;  // the load error; else read with counts that match
};

const PageCounterPatch kPageCounterPatches[] = {
    // What the earlier writer stored for a node tree whose page held a block.
    {"tree counting a text block", true, {{6, 1}, {7, 10}}, false},
    {"tree counting every text block slot", true, {{6, 10}, {7, 10}}, false},
    {"tree counting links and boxes", true, {{0, 3}, {1, 10}, {10, 4}, {11, 9}}, false},
    {"tree counting more text blocks than slots", true, {{6, 11}, {7, 10}}, true},
    {"tree counting negative text blocks", true, {{6, -1}, {7, 10}}, true},
    // A drawing page's text blocks are recounted from its records.
    {"drawing counting more text blocks than in use", false, {{6, 9}}, false},
    {"drawing counting no text blocks", false, {{6, 0}}, false},
    {"drawing counting more text blocks than slots", false, {{6, 11}}, true},
};

class PageCounterPatchTest : public ModelFileFormatTest,
                             public ::testing::WithParamInterface<PageCounterPatch> {};

TEST_P(PageCounterPatchTest, IsRefusedOrReadWithCountsThatMatchItsTables) {
  const PageCounterPatch& patch = GetParam();
  sModel* m = RichModel();
  int tree = -1;
  for (int i = 0; i < m->dgrslots; ++i)
    if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagNodeTree &&
        m->dgrs[i].meth != kMethOrgChart)
      tree = i;
  ASSERT_GE(tree, 0);
  const int d = patch.tree ? tree : 0;
  ASSERT_NE(m->dgrs[d].page, nullptr);
  sPage* p = m->dgrs[d].page;
  // The node tree's page holds a block, as one made on it in the program.
  const int block = new_txt(&m->dgrs[tree]);
  ASSERT_GE(block, 0);
  m->dgrs[tree].page->notes[block].text = kNotePurpose;
  ASSERT_EQ(p->noteslots, 10);
  const int inuse = CountSlotsInUse(p->notes, p->noteslots);
  p->seq = 0x5EED0002;
  const std::string saved = SaveBytes(m, "counted.xv1");
  const std::int32_t seq = 0x5EED0002;
  const std::string mark(reinterpret_cast<const char*>(&seq), 4);
  const size_t at = saved.find(mark);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(saved.find(mark, at + 1), std::string::npos);
  std::int32_t counters[12];
  std::memcpy(counters, saved.data() + at + 4, sizeof counters);
  if (patch.tree) {
    // The writer counts no records of a table it does not store.
    for (std::int32_t c : counters) EXPECT_EQ(c, 0);
  } else {
    EXPECT_EQ(counters[6], inuse);
    EXPECT_EQ(counters[7], 10);
  }
  std::string bytes = saved;
  for (const auto& [counter, value] : patch.values)
    std::memcpy(bytes.data() + at + 4 + 4 * counter, &value, 4);
  std::string path = WriteTempFile("patched.xv1", bytes).string();
  if (patch.refused) {
    AnswerBoxes(1);
    EXPECT_EQ(pm::procdata::LoadModelFile(path.data(), kOpenByProgram), nullptr);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, LoadMsgStr(kLoadFailedMessage));
    return;
  }
  // The model library's reader, with no repairs after it.
  sModel* back = Load(path);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*back))
    EXPECT_NE(f.kind, pm::procdata::kFaultTable) << f.object << ": " << f.text;
  // The ordinary save packed the diagram table.
  int at_back = patch.tree ? -1 : 0;
  for (int i = 0; patch.tree && i < back->dgrslots; ++i)
    if (DiagSlotInUse(back->dgrs[i]) && back->dgrs[i].kind == kDiagNodeTree &&
        back->dgrs[i].meth != kMethOrgChart)
      at_back = i;
  ASSERT_GE(at_back, 0);
  sPage* q = back->dgrs[at_back].page;
  ASSERT_NE(q, nullptr);
  if (patch.tree) {
    // A node tree's page is read with no drawing tables, counting none.
    EXPECT_EQ(q->notes, nullptr);
    for (int v : {q->notesused, q->noteslots, q->nlinks, q->linkslots, q->nhsegs, q->hsegslots,
                  q->nvsegs, q->vsegslots, q->nnets, q->netslots, q->ndabs, q->dabslots})
      EXPECT_EQ(v, 0);
  } else {
    EXPECT_EQ(q->notesused, inuse);
    EXPECT_EQ(q->notesused, CountSlotsInUse(q->notes, q->noteslots));
  }
  const std::string before = Path("before.xv1");
  ASSERT_EQ(Save(back, before), 1);
  // A block made on the page as read lands in its table, with no message.
  const int made = new_txt(&back->dgrs[at_back]);
  ASSERT_GE(made, 0);
  q->notes[made].text = Text("Made after reading");
  EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
  EXPECT_EQ(q->notesused, CountSlotsInUse(q->notes, q->noteslots));
  const std::string again = Path("again.xv1");
  ASSERT_EQ(Save(back, again), 1);
  // Read back field by field: the file saved before, with the new block on
  // a drawing page; a node tree's page stores no text blocks.
  std::string error;
  const pm::testing::ModelFields first = pm::testing::ReadModelFields(before, &error);
  ASSERT_FALSE(first.empty()) << error;
  const pm::testing::ModelFields second = pm::testing::ReadModelFields(again, &error);
  ASSERT_FALSE(second.empty()) << error;
  const std::vector<std::string> diffs = pm::testing::FieldDifferences(
      first, second, {{"model\\.filename", "saved under another name"}});
  if (patch.tree) {
    EXPECT_TRUE(diffs.empty()) << diffs.front();
  } else {
    ASSERT_EQ(diffs.size(), 5u) << diffs.front();
    for (const std::string& line : diffs)
      EXPECT_NE(line.find("}.note[" + std::to_string(made) + "]."), std::string::npos) << line;
  }
  sModel* reread = Load(again);
  ASSERT_NE(reread, nullptr);
  for (const pm::procdata::ModelFault& f : pm::procdata::CheckModel(*reread))
    EXPECT_NE(f.kind, pm::procdata::kFaultTable) << f.object << ": " << f.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCounterPatchTest, ::testing::ValuesIn(kPageCounterPatches),
                         [](const auto& info) {
                           std::string n;
                           for (const char* c = info.param.name; *c; ++c)
                             n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return n;
                         });

TEST_F(ModelFileFormatTest, ListWithMoreOwnedTextsThanValuesIsRefused) {
  std::string bytes = SaveBytes(RichModel());
  // The text list's record: vals word, nstr, n, then ids and vals words, nstr, n.
  std::string record;
  for (std::uint32_t w : {1u, 3u, 3u, 1u, 1u, 3u, 3u})
    for (int i = 0; i < 4; ++i) record += static_cast<char>((w >> (8 * i)) & 0xFF);
  const size_t at = bytes.find(record);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 20] = 4;  // the nstr the reader takes
  std::string p = WriteTempFile("list.xv1", bytes).string();
  AnswerBoxes(1);
  EXPECT_EQ(pm::procdata::LoadModelFile(p.data(), kOpenByProgram), nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, LoadMsgStr(kLoadFailedMessage));
}

TEST_F(ModelFileFormatTest, EveryCutOfTheFileIsRefusedWithTheLoadError) {
  const std::string bytes = SaveBytes(RichModel());
  // From just after the header to one byte short of the end.
  for (size_t n = 8; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    std::string p = WriteTempFile("cut.xv1", bytes.substr(0, n)).string();
    const size_t boxes = Boxes().size();
    AnswerBoxes(1);
    ASSERT_EQ(pm::procdata::LoadModelFile(p.data(), kOpenByProgram), nullptr);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    ASSERT_EQ(Boxes().back().text, LoadMsgStr(kLoadFailedMessage));
  }
  std::string whole = WriteTempFile("whole.xv1", bytes).string();
  sModel* m = pm::procdata::LoadModelFile(whole.data(), kOpenByProgram);
  ASSERT_NE(m, nullptr);
  m->next = gp_modelhead;
  gp_modelhead = m;
}

// ---- Files larger than the reader's window ------------------------------------

// A model of n activities on n / 10 diagrams of 50 segments each (as the
// read benchmark makes it), the first activity defined by a text of
// long_text characters. Its file spans several of the reader's windows of
// 256 KiB; a long text goes past a whole window.
class LargeModelFileTest : public ModelFileFormatTest {
 protected:
  static void FillPage(sPage* p, int first_act) {
    constexpr int kSegments = 25;  // of each direction
    farzfree(p->hsegs);
    farzfree(p->vsegs);
    p->hsegs = static_cast<sHseg*>(farzcalloc(kSegments, sizeof(sHseg)));
    p->vsegs = static_cast<sVseg*>(farzcalloc(kSegments, sizeof(sVseg)));
    p->hsegslots = p->nhsegs = p->vsegslots = p->nvsegs = kSegments;
    for (int i = 0; i < kSegments; ++i) {
      const int link = i % p->linkslots;
      p->hsegs[i] = sHseg{10 * i, 0, 100, 0, link, 900, 5000, first_act, -1, {0, 0}, 1, 1};
      p->vsegs[i] = sVseg{10 * i, 0, 100, 0, link, 900, 5000, -1, first_act, {0, 0}, 0, 1};
    }
    for (int i = 0; i < p->linkslots; ++i)
      p->links[i] = sNlink{{}, i % p->netslots, -1, 0, 1, 1, 0};
    p->nlinks = p->linkslots;
    for (int i = 0; i < p->netslots; ++i) {
      p->nets[i].inuse = 1;
      p->nets[i].icom = -1;
      p->nets[i].pnet = i;
      p->nets[i].netflags = 0x40;  // as a net read from a file has it
    }
    p->nnets = p->netslots;
  }

  static std::string LongText(size_t n) {
    std::string t(n, ' ');
    for (size_t i = 0; i < n; ++i) t[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return t;
  }

  sModel* LargeModel(int activities, size_t long_text) {
    sModel* m = NewModel();
    FillPage(m->dgrs[0].page, -1);
    for (int i = 1; i < activities; ++i) {
      const int a = new_activ(m);
      m->acts[a].name = Text(("Activity " + std::to_string(i)).c_str());
      m->acts[a].defn = Text(i == 1 ? LongText(long_text).c_str()
                                    : "What the activity does, in a sentence or two.");
      if (i % 10 == 0) {
        const int d = NewDecomposition(m, a, 0);  // may move the diagram table
        FillPage(m->dgrs[d].page, a);
      }
    }
    return m;
  }

  static constexpr size_t kWindow = 256 * 1024;
};

TEST_F(LargeModelFileTest, TenThousandActivitiesLoadWithFewFileCallsAndSaveBackTheSameBytes) {
  const size_t long_text = 3 * kWindow + 5;
  sModel* made = LargeModel(10000, long_text);
  const int acts = made->nacts;
  const int dgrs = made->ndgrs;
  const std::string first = SaveBytes(made, "large.xv1");
  ASSERT_GT(first.size(), 16 * kWindow);
  const std::uint64_t before = pm::platform::KernelObjectLookupCount();
  sModel* back = Load(Path("large.xv1"));
  const std::uint64_t calls = pm::platform::KernelObjectLookupCount() - before;
  ASSERT_NE(back, nullptr);
  // The open, the header, the body and the close: a call per window, not
  // per field.
  EXPECT_LT(calls, 1000u);
  EXPECT_EQ(back->nacts, acts);
  EXPECT_EQ(back->ndgrs, dgrs);
  const sActiv* first_made = nullptr;
  for (int i = 0; i < back->actslots && !first_made; ++i)
    if (back->acts[i].inuse && back->acts[i].name &&
        std::string(back->acts[i].name) == "Activity 1")
      first_made = &back->acts[i];
  ASSERT_NE(first_made, nullptr);
  ASSERT_NE(first_made->defn, nullptr);
  EXPECT_TRUE(std::string(first_made->defn) == LongText(long_text));
  const std::string second = SaveBytes(back, "again.xv1");
  ASSERT_EQ(first.size(), second.size());
  const size_t at = std::mismatch(first.begin(), first.end(), second.begin()).first - first.begin();
  if (at < first.size())
    ADD_FAILURE() << "first difference at " << at << "\n"
                  << Hex(first.substr(at > 16 ? at - 16 : 0, 48)) << "\n"
                  << Hex(second.substr(at > 16 ? at - 16 : 0, 48));
}

TEST_F(LargeModelFileTest, CutsAcrossWindowsAndInsideALongTextAreRefusedWithTheLoadError) {
  const std::string text = LongText(kWindow + 7);
  const std::string bytes = SaveBytes(LargeModel(2500, text.size()), "large.xv1");
  ASSERT_GT(bytes.size(), 4 * kWindow);
  const size_t at = bytes.find(text);
  ASSERT_NE(at, std::string::npos);
  // In the count before the text, at its start, inside it, its last byte;
  // at and beside the window edges from the body's start; spread over the
  // file; the last byte.
  std::vector<size_t> cuts = {at - 3, at, at + kWindow / 2, at + text.size(), bytes.size() - 1};
  for (size_t edge = 8 + kWindow; edge < bytes.size(); edge += kWindow)
    for (size_t n : {edge - 1, edge, edge + 1}) cuts.push_back(n);
  for (size_t i = 1; i < 12; ++i) cuts.push_back(bytes.size() * i / 12);
  for (size_t n : cuts) {
    SCOPED_TRACE(n);
    std::string p = WriteTempFile("cut.xv1", bytes.substr(0, n)).string();
    const size_t boxes = Boxes().size();
    AnswerBoxes(1);
    ASSERT_EQ(pm::procdata::LoadModelFile(p.data(), kOpenByProgram), nullptr);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    ASSERT_EQ(Boxes().back().text, LoadMsgStr(kLoadFailedMessage));
  }
}

TEST_F(ModelFileFormatTest, BitVectorWordsKeepBitsPastTheLengthClear) {
  RWBitVec bits(33);
  bits.setBit(0);
  bits.setBit(32);
  DWORD* w = BitsToUlongs(&bits, 33);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w[0], 1u);
  EXPECT_EQ(w[1], 1u);
  const DWORD stored[2] = {0x80000001u, 0xFFFFFFFFu};
  RWBitVec* back = UlongsToBits(stored, 33);
  EXPECT_TRUE(back->testBit(31));
  EXPECT_TRUE(back->testBit(32));
  EXPECT_EQ(back->length(), 33u);
  delete back;
  farzfree(w);
  EXPECT_EQ(BitsToUlongs(&bits, 0), nullptr);
}

}  // namespace

namespace {

// Writes the seed files of the model file fuzz target into the folder named
// by PM_MODEL_FILE_SEEDS (run by hand when the format changes).
TEST_F(ModelFileFormatTest, DISABLED_WriteFuzzSeeds) {
  const char* dir = std::getenv("PM_MODEL_FILE_SEEDS");
  ASSERT_NE(dir, nullptr);
  ASSERT_EQ(Save(RichModel(), std::string(dir) + "/rich.xv1"), 1);
  ASSERT_EQ(Save(NewModel(kMethIdef3), std::string(dir) + "/new_idef3.xv1"), 1);
  for (const char* name : {"rich.xvT", "new_idef3.xvT"})
    std::remove((std::string(dir) + "/" + name).c_str());
}

}  // namespace
