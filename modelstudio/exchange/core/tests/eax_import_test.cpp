// The entity/attribute exchange import: refusals, the roll back of damaged
// and rejected files, the layouts of the versions, the differences report,
// the four merges of entities and attributes, the guards and the snapshots.
#include "modelstudio/exchange/core/tests/eax_fixture.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// Most models here carry a data model row with this id as their first, so entities with tvsrc 0
// belong to the data model that the files name.
const PtUCObjectId kDm = Id(9, 900);

// Builds the expected text of a message that takes one argument, from the same string resource as
// the import, so a changed wording does not break the tests.
std::string Msg1(pm::uiresources::StringId id, const std::string& arg) {
  return LoadMsgStr1(id, arg.c_str());
}

TEST_F(EaxTest, RefusalsShowTheirMessageAndLeaveTheModel) {
  Tables(1, 1);
  const std::string before = DumpTables(m_);
  // A null model returns 1, the value of a successful import, while each refusal below returns 0.
  EXPECT_EQ(read_eax_file(nullptr, "x.eax"), 1);

  EaxFile version70("AAtoXV", 70);
  std::string badWord = EaxFile("EAtoXV", 69).Bytes();
  // The signature has six characters at offsets 0 to 5, so offset 6 is its closing zero.
  // Overwriting that one byte leaves the letters right and still has to be refused.
  badWord[6] = '\x01';
  struct Case {
    const char* name;
    std::string path;  // empty: written from bytes
    std::string bytes;
    pm::uiresources::StringId message;
  };
  const Case cases[] = {
      {"four characters", ".eax", "", pm::uiresources::kStrEAXFileImportFrom},
      {"other extension", Path("in.eaz"), "", pm::uiresources::kStrEAXFileImportFrom},
      {"missing file", Path("missing.eax"), "", pm::uiresources::kStrUnableOpenFileImport},
      {"signature without zero", "", badWord, pm::uiresources::kStrTevroEAXFileFormat},
      {"other signature", "", std::string("XVtoTV\0", 7) + std::string(10, '\0'),
       pm::uiresources::kStrTevroEAXFileFormat},
      {"version 70 after AAtoXV", "", version70.Bytes(),
       pm::uiresources::kStrCannotImportFromBecauseBeenSavedNewer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases with a path use it as it stands, so ".eax" reaches the length check and "missing.eax"
    // stays absent. Cases with an empty path write their bytes to a real file first.
    const std::string path = c.path.empty() ? Write("c.eax", c.bytes) : c.path;
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(read_eax_file(m_, path.c_str()), 0);
    const pm::uiresources::StringId id = c.message;
    // These four messages contain the file's path, so the expected text has to be built with the
    // same path that was passed in.
    const std::string text =
        id == pm::uiresources::kStrEAXFileImportFrom ||
                id == pm::uiresources::kStrUnableOpenFileImport ||
                id == pm::uiresources::kStrTevroEAXFileFormat ||
                id == pm::uiresources::kStrCannotImportFromBecauseBeenSavedNewer
            ? Msg1(id, path)
            : std::string(LoadMsgStr(id));
    EXPECT_EQ(BoxTexts(*box), std::vector<std::string>{text});
    // A successful AAtoXV import sets 0x20 on the model. The version 70 case carries that
    // signature, so this also checks that a refused file does not leave the bit behind.
    EXPECT_EQ(m_->mflags & 0x20u, 0u);
    EXPECT_EQ(DumpTables(m_), before);
    EXPECT_EQ(s_shown, 0);
  }
}

// A model with a data model, entities, attributes, associations, CRUD and
// IRUN rows, and a file that changes all of them.
class EaxRollBackTest : public EaxTest {
 protected:
  void SetUp() override {
    DataModel(kDm, "Sales");
    const PtUCObjectId e1 = Id(1, 1), a1 = Id(1, 11);
    const PtUCObjectId repo = Id(7, 77);
    Ent("Customer", &e1, 0);
    Ent("Gone", nullptr, 0);
    // The repository id lives in att_ids, apart from the attribute row. Setting one here makes the
    // roll back cover that parallel table as well.
    Att(0, "C", "Name", &a1, 0, &repo);
    add_arrow_assoc(m_, 1, 0, 0, 0, nullptr, 0, 0, 0);
    add_crud(m_, 0, 0, 0, 1, 1, nullptr, 0);
    add_irun(m_, 0, 0, 0, 0, 1, nullptr, 0);
    file_.DataModel(kDm, "Sales");
    // This id is Customer's, so the import renames slot 0 to "Client". "Order" has an unknown id
    // and is added, and "Gone" does not occur in the file at all.
    file_.Entity(Id(1, 1), "Client", "renamed");
    file_.Entity(Id(1, 2), "Order");
    file_.Attribute(Id(1, 2), Id(1, 12), "O", "Number", "d", "x");
  }
  // The two counts match what SetUp writes: two entities and one attribute.
  EaxFile file_{"EAtoXV", 69, 2, 1};
};

TEST_F(EaxRollBackTest, CutFileShowsTheLoadErrorAndRestoresEveryTable) {
  const std::string before = DumpTables(m_);
  const std::string whole = file_.Bytes();
  // Inside the data-model id, its name, the first entity's id, the second
  // entity's name, the attribute's texts and its last id.
  const std::size_t header = 17;
  // The first three cuts keep 22, 44 and 55 bytes, counted from the 17-byte header. The last three
  // are counted back from the end, and the final one drops a single byte, which must still fail
  // the whole import.
  const std::size_t cuts[] = {header + 5,        header + 27,       header + 30 + 8,
                              whole.size() - 40, whole.size() - 50, whole.size() - 1};
  // The model is not rebuilt between cuts, so each pass imports into the tables that the previous
  // roll back left. A restore that loses something therefore shows up in that pass and in the
  // later ones.
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const std::string path = Write("cut.eax", whole.substr(0, cut));
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(read_eax_file(m_, path.c_str()), 0);
    EXPECT_EQ(BoxTexts(*box),
              std::vector<std::string>{LoadMsgStr(
                  pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile2)});
    EXPECT_EQ(DumpTables(m_), before);
    EXPECT_EQ(s_shown, 0);
  }
}

TEST_F(EaxRollBackTest, RejectedReportRestoresWithoutAMessage) {
  const std::string before = DumpTables(m_);
  // The file itself is good here. The report is shown once and its answer decides: IDCANCEL has to
  // undo changes that were already merged into the tables.
  s_answer = IDCANCEL;
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(Import(file_), 0);
  EXPECT_TRUE(box->Calls().empty());
  EXPECT_EQ(s_shown, 1);
  EXPECT_EQ(DumpTables(m_), before);
  // Accepted, the same file changes the model.
  s_answer = IDOK;
  // The second import shows that the unchanged dump above came from the roll back and not from a
  // file that had no effect.
  EXPECT_EQ(Import(file_), 1);
  EXPECT_NE(DumpTables(m_), before);
  EXPECT_STREQ(m_->ents[0].name, "Client");
}

TEST_F(EaxTest, FailedImportIntoAModelWithoutEntitiesLeavesNone) {
  Empty();
  // No slots in the data-usage tables either: an empty snapshot does not count as an error.
  m_->assocs = static_cast<sAssoc*>(farzfree(m_->assocs));
  m_->cruds = static_cast<sCrud*>(farzfree(m_->cruds));
  m_->iruns = static_cast<sIrun*>(farzfree(m_->iruns));
  // The loop runs over the addresses of the three members, so storing farzfree's result changes
  // the model's own pointers and not local copies.
  for (PtUCObjectId*** ids : {&m_->assoc_ids, &m_->crud_ids, &m_->irun_ids}) {
    if (*ids) release_qnid(&(*ids)[0]);
    *ids = static_cast<PtUCObjectId**>(farzfree(*ids));
  }
  // The slot and use counts must go to zero together with the tables, or later loops would index
  // arrays that were just freed.
  m_->assocslots = m_->crudslots = m_->irunslots = 0;
  m_->nassocs = m_->ncruds = m_->nirun = 0;
  // The header announces five entities and five attributes but only two entities follow. The uncut
  // file still gets as far as the report below, so the counts need not match the records.
  EaxFile file("EAtoXV", 69, 5, 5);
  file.DataModel(kDm, "Sales");
  file.Entity(Id(1, 1), "A");
  file.Entity(Id(1, 2), "B");
  // Dropping three bytes damages the second entity, after "A" has been read in full. The import
  // must therefore also take back the tables it had begun to fill.
  const std::string cut = file.Bytes().substr(0, file.Bytes().size() - 3);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(read_eax_file(m_, Write("e.eax", cut).c_str()), 0);
  EXPECT_EQ(m_->nents, 0);
  EXPECT_EQ(m_->entslots, 0);
  EXPECT_EQ(m_->extrecs_on, 0);
  EXPECT_EQ(m_->assocslots, 0);
  EXPECT_EQ(BoxTexts(*box),
            std::vector<std::string>{
                LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile2)});
  // Rejected: the same, without a message.
  s_answer = IDCANCEL;
  EXPECT_EQ(read_eax_file(m_, Write("f.eax", file.Bytes()).c_str()), 0);
  EXPECT_EQ(s_shown, 1);
  EXPECT_EQ(m_->nents, 0);
  EXPECT_EQ(m_->entslots, 0);
  // The same box served both imports, so a count of 1 means that the load error of the cut file is
  // the only message and the rejection added none.
  EXPECT_EQ(box->Calls().size(), 1u);
}

TEST_F(EaxTest, DamagedCountsAndLengthsDoNotSizeTheTables) {
  Empty();
  // Both counts are the largest 32-bit value. Taking them as table sizes would ask for billions of
  // rows before the first record is read.
  EaxFile huge("EAtoXV", 69, 0xFFFFFFFFu, 0xFFFFFFFFu);
  huge.DataModel(kDm, "Sales");
  // The record is put together by hand and stops right after the name's length. The length
  // promises almost 4 GB of text and no text follows, so the reader has to check it against what
  // the file still holds.
  huge.Byte(0);
  huge.Id(Id(1, 1));
  huge.Word(0xFFFFFFF0u);  // a name longer than the file
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  EXPECT_EQ(Import(huge), 0);
  EXPECT_EQ(BoxTexts(*box),
            std::vector<std::string>{
                LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile2)});
  EXPECT_EQ(m_->entslots, 0);
  EXPECT_EQ(m_->attslots, 0);
}

TEST_F(EaxTest, StringLengthsAre16BitUpTo58And32BitFrom59) {
  // The two versions lie on either side of the change. Reading a version 58 length as 32 bits
  // would swallow the first two characters of the text, and the name, the definition and the
  // records behind them would all shift.
  for (short version : {short(58), short(59)}) {
    SCOPED_TRACE(version);
    Empty();
    EaxFile file("EAtoXV", version);
    file.DataModel(kDm, "Sales");
    file.Entity(Id(1, 1), "Customer", "Buys");
    ScopedService<ScriptedMessageBox> box;
    EXPECT_EQ(Import(file), 1);
    // The fatal check protects the lines below, which index the first row and follow its id
    // pointer.
    ASSERT_EQ(m_->nents, 1);
    EXPECT_STREQ(m_->ents[0].name, "Customer");
    EXPECT_STREQ(m_->ents[0].defn, "Buys");
    EXPECT_EQ(*m_->ents[0].tvid, Id(1, 1));
  }
}

TEST_F(EaxTest, VersionZeroHasNoDataModelAndNumberIdsWithTheOwnBit) {
  Empty();
  EaxFile file("EAtoXV", 0);
  file.OldEntity(5, "Plain");
  // 0x40000007 is the number 7 with bit 0x40000000 set. The bit marks the entity as own, so
  // generated becomes 1, and it stays in the stored number, as the GetNumber check shows.
  file.OldEntity(0x40000007u, "Own", "text");
  // The attribute has number 50 and names its owner by number 5. That is "Plain", so its ent must
  // be 0, the slot of that entity.
  file.OldAttribute(5, 50, "P", "Key");
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(Import(file), 1);
  ASSERT_EQ(m_->nents, 2);
  const BYTE zero[16] = {};
  EXPECT_EQ(m_->extrecs_on, 0);
  // Without a data model in the file there is no row to refer to, so tvsrc is -1 instead of an
  // index.
  EXPECT_EQ(m_->ents[0].tvsrc, -1);
  // An old number becomes a full id made of sixteen zero bytes and the number, here 5.
  EXPECT_EQ(*m_->ents[0].tvid, PtUCObjectId(zero, 5));
  EXPECT_EQ(m_->ents[0].generated, 0);
  EXPECT_STREQ(m_->ents[1].name, "Own");
  EXPECT_STREQ(m_->ents[1].defn, "text");
  EXPECT_EQ(m_->ents[1].tvid->GetNumber(), 0x40000007u);
  EXPECT_EQ(m_->ents[1].generated, 1);
  ASSERT_EQ(m_->natts, 1);
  EXPECT_EQ(m_->atts[0].ent, 0);
  EXPECT_STREQ(m_->atts[0].parentname, "P");
  EXPECT_EQ(*m_->atts[0].tvid, PtUCObjectId(zero, 50));
}

TEST_F(EaxTest, FileEndingAfterTheDataModelChangesNothingButKeepsTheDataModel) {
  Empty();
  EaxFile file("EAtoXV", 69);
  file.DataModel(kDm, "Sales");
  ScopedService<ScriptedMessageBox> box;
  // With no differences the report is skipped and a message box takes its place, so an answer has
  // to be scripted.
  box->Answer(IDOK);
  EXPECT_EQ(Import(file), 1);
  EXPECT_EQ(BoxTexts(*box), std::vector<std::string>{
                                LoadMsgStr(pm::uiresources::kStrImportCompletedNothingChanged)});
  EXPECT_EQ(s_shown, 0);
  // The import counts as completed, not as rejected, so the data model row it added is kept
  // although nothing else changed.
  ASSERT_EQ(m_->extrecs_on, 1);
  EXPECT_STREQ(m_->extrecs[0].name, "Sales");
  EXPECT_EQ(*m_->extrecs[0].qnid, kDm);
}

TEST_F(EaxTest, AAtoXVStaysOnTheModelAndLinksByIdBelow69) {
  Empty();
  EaxFile first("AAtoXV", 69);
  first.DataModel(kDm, "Sales");
  first.Entity(Id(1, 1), "Customer");
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(Import(first), 1);
  // The bit outlives the import that set it. The second file has the signature EAtoXV and is
  // linked by id only because this bit is still on the model and its version is below 69.
  EXPECT_EQ(m_->mflags & 0x20u, 0x20u);
  // Link by id: the same name with another id is a new entity.
  EaxFile second("EAtoXV", 68);
  second.DataModel(kDm, "Sales");
  second.Entity(Id(1, 1), "Customer");
  second.Entity(Id(1, 2), "Customer");
  EXPECT_EQ(Import(second), 1);
  EXPECT_EQ(m_->nents, 2);
  // One line proves two things: the record with id (1, 1) met its entity without a change to
  // report, and the one with id (1, 2) was added although the name was already taken.
  EXPECT_EQ(Body(), Msg1(pm::uiresources::kStrAddedNEWENTITY, "Customer") + "\r\n");
}

TEST_F(EaxTest, ReportLines) {
  struct Case {
    const char* name;
    std::function<void(EaxTest&)> model;
    std::function<void(EaxFile&)> records;
    short version;
    const char* word;
    std::string body;
  };
  const PtUCObjectId e1 = Id(1, 1), a1 = Id(1, 11), a2 = Id(1, 12);
  const Case cases[] = {
      {"rename only", [&](EaxTest& t) { t.Ent("Old", &e1, 0); },
       [](EaxFile& f) { f.Entity(Id(1, 1), "New"); }, 69, "EAtoXV", "RENAMED Old --> New\r\n"},
      {"unnamed removed entity", [&](EaxTest& t) { t.Ent(nullptr, &e1, 0); }, [](EaxFile&) {}, 69,
       "EAtoXV",
       "\r\nEntities removed from exchange from Tevro:\r\n   Unnamed Entity\r\n      With "
       "Attributes:\r\n"},
      {"prefix without name, forms A and B",
       [&](EaxTest& t) {
         t.Ent("E", &e1, 0);
         t.Ent("F", nullptr, 0, 1);
         // Both attributes have a prefix and no name, and the two lists print them differently.
         // Under the removed entity E the line is "K." with the point, while in the list for the
         // remaining entity F it is "K" alone.
         t.Att(0, "K", nullptr, &a1);
         t.Att(1, "K", nullptr, &a1);
         t.Att(1, "L", "M", &a2);
       },
       [](EaxFile& f) {
         f.Entity(Id(1, 9), "F");  // the own entity F takes the id and stays
         f.Attribute(Id(1, 9), Id(1, 12), "L", "M");
       },
       69, "EAtoXV",
       "\r\nEntities removed from exchange from Tevro:\r\n   E\r\n      With Attributes:\r\n"
       "         K.\r\n"
       "\r\nEntity Attributes removed from exchange from Tevro:\r\n   F\r\n       K\r\n"},
      {"link-by-id attribute rename",
       [&](EaxTest& t) {
         // The id (1, 11) ties the record to the old attribute at once, so the new name is
         // reported as a rename. This form closes the block with an extra empty line, which the
         // rename in AttributeRenameIsAddedThenResolvedOnce does not have.
         t.Ent("E", &e1, 0);
         t.Att(0, "P", "Old", &a1);
       },
       [](EaxFile& f) {
         f.Entity(Id(1, 1), "E");
         f.Attribute(Id(1, 1), Id(1, 11), "P", "New");
       },
       68, "AAtoXV", "RENAME IN ENTITY E\r\n   P.Old --> P.New\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    // The import keeps state outside the model. It is reset, and the answer and the host are set
    // again after that, so a case does not depend on the ones before it.
    pm::exchange::ResetEax();
    s_answer = IDOK;
    pm::exchange::SetEaxHost(&shownReport_);
    // An AAtoXV case leaves this bit on the model, and it would switch a later case with a version
    // below 69 to linking by id.
    m_->mflags &= ~0x20u;
    NoDataModels();
    DataModel(kDm, "Sales");
    c.model(*this);
    EaxFile file(c.word, c.version);
    file.DataModel(kDm, "Sales");
    c.records(file);
    s_report.clear();
    ScopedService<ScriptedMessageBox> box;
    EXPECT_EQ(Import(file), 1);
    // The title line has 44 characters and two line ends add 4, which gives the 48 compared here.
    // What follows the heading is checked through Body().
    EXPECT_EQ(s_report.substr(0, 48), "     *** Tevro IMPORT DIFFERENCES REPORT ***\r\n\r\n");
    EXPECT_EQ(Body(), c.body);
  }
}

TEST_F(EaxTest, EntityMergeModes) {
  const PtUCObjectId e1 = Id(1, 1), e2 = Id(1, 2), other = Id(5, 1);
  struct Case {
    const char* name;
    int byName;
    std::function<void(EaxTest&)> model;
    short version;
    const char* word;
    std::function<void(EaxFile&)> records;
    std::function<void(sModel*)> check;
  };
  const Case cases[] = {
      {"update keeps a renamed entity's slot and id", 0,
       [&](EaxTest& t) {
         // "X" fills slot 0 so that the renamed entity sits in slot 1. An import that wrote to the
         // first slot, or that added a new row, would fail the checks.
         t.Ent("X", &e2, 0);
         t.Ent("Old", &e1, 0);
       },
       69, "EAtoXV", [](EaxFile& f) { f.Entity(Id(1, 2), "X"), f.Entity(Id(1, 1), "New"); },
       [](sModel* m) {
         EXPECT_EQ(m->nents, 2);
         EXPECT_STREQ(m->ents[1].name, "New");
         EXPECT_EQ(*m->ents[1].tvid, Id(1, 1));
         EXPECT_EQ(Body(), "RENAMED Old --> New\r\n");
       }},
      {"own entity without id takes the record's id silently", 0,
       [&](EaxTest& t) { t.Ent("Own", nullptr, -1, 1); }, 69, "EAtoXV",
       [](EaxFile& f) { f.Entity(Id(1, 1), "Own"); },
       [](sModel* m) {
         EXPECT_EQ(m->nents, 1);
         ASSERT_TRUE(m->ents[0].tvid);
         EXPECT_EQ(*m->ents[0].tvid, Id(1, 1));
         EXPECT_EQ(m->ents[0].generated, 0);
         EXPECT_EQ(m->ents[0].tvsrc, 0);
         EXPECT_EQ(s_shown, 0);
       }},
      {"update by name: the first of that name takes the id", 1,
       [&](EaxTest& t) {
         // The record's id (1, 1) already belongs to "Other" in slot 2. By name the first "Same"
         // wins and takes that id, while by id "Other" would have been renamed to "Same".
         t.Ent("Same", &e2, 0);
         t.Ent("Same", &other, 0);
         t.Ent("Other", &e1, 0);
       },
       69, "EAtoXV", [](EaxFile& f) { f.Entity(Id(1, 1), "Same"); },
       [](sModel* m) {
         EXPECT_EQ(*m->ents[0].tvid, Id(1, 1));
         EXPECT_EQ(m->ents[0].xvonly, 0);
         EXPECT_EQ(m->ents[1].xvonly, 1);         // not sent: detached
         EXPECT_STREQ(m->ents[2].name, "Other");  // not renamed
       }},
      {"link by id adds a record of the same name and another id", 0,
       [&](EaxTest& t) {
         // The bit is set by hand in place of an earlier AAtoXV import. Together with version 68
         // it selects linking by id.
         t.m_->mflags |= 0x20;
         t.Ent("Same", &e2, 0);
       },
       68, "EAtoXV", [](EaxFile& f) { f.Entity(Id(1, 1), "Same"); },
       [](sModel* m) {
         EXPECT_EQ(m->nents, 2);
         EXPECT_EQ(*m->ents[1].tvid, Id(1, 1));
         // The mask joins 0x40 and 0x10, and the comparison with 0x50 demands that both bits are
         // set on the added entity.
         EXPECT_EQ(m->ents[1].eflags & 0x50, 0x50);
       }},
      {"detaching leaves own exchanged and other data models' entities alone", 0,
       [&](EaxTest& t) {
         // This becomes data model row 1, so "Elsewhere" with tvsrc 1 belongs to it. The file
         // speaks for row 0 only and must not detach entities of another row.
         t.DataModel(Id(8, 8), "Other");
         t.Ent("Own", &e1, 0, 1);
         t.Ent("Elsewhere", &e2, 1);
         t.Ent("Removed", &other, 0);
       },
       69, "EAtoXV", [](EaxFile&) {},
       [](sModel* m) {
         EXPECT_EQ(m->ents[0].xvonly, 0);
         EXPECT_EQ(*m->ents[0].tvid, Id(1, 1));
         EXPECT_EQ(m->ents[1].xvonly, 0);
         EXPECT_EQ(m->ents[1].tvsrc, 1);
         EXPECT_EQ(m->ents[2].xvonly, 1);
         EXPECT_EQ(m->ents[2].tvsrc, -1);
         // A detached entity still has an id object, but an empty one. Code that only tests tvid
         // for null would take it for a linked entity.
         EXPECT_EQ(*m->ents[2].tvid, PtUCObjectId());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    m_->mflags &= ~0x20u;
    NoDataModels();
    DataModel(kDm, "Sales");
    c.model(*this);
    g_upd_by_name = c.byName;
    EaxFile file(c.word, c.version);
    file.DataModel(kDm, "Sales");
    c.records(file);
    s_report.clear();
    s_shown = 0;
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);  // 13065 when nothing was reported
    // The result is kept in a variable so that the global switch is back at 0 before anything is
    // checked, and a failing case does not pass its mode on to the next one.
    const int result = Import(file);
    g_upd_by_name = 0;
    EXPECT_EQ(result, 1);
    c.check(m_);
  }
}

TEST_F(EaxTest, LegacyNumberModeMatchesByNumberOnly) {
  // Through the reader the guard turns such entities into own ones first;
  // the routine is run on the model as it stands.
  Empty();
  // Ids (5, 1) and (1, 1) share the number 1 and differ in the rest, so a comparison of whole ids
  // would not match them and would add a third entity.
  const PtUCObjectId other = Id(5, 1);
  Ent("Old", &other, -1);
  Ent("Kept", &other, -1, 0, 1);  // xvonly: never matched
  sEnt record{};
  record.tvid = new PtUCObjectId(Id(1, 1));
  record.name = pm::procdata::DupText("New");
  record.tvsrc = 0;
  // The merge routine is called without the reader around it, so the test itself has to bracket
  // the call with pr_init and pr_free.
  pr_init();
  eax_merge_entity_by_number(&record);
  pr_free();
  EXPECT_EQ(m_->nents, 2);
  EXPECT_STREQ(m_->ents[0].name, "New");
  EXPECT_EQ(*m_->ents[0].tvid, Id(1, 1));
  EXPECT_STREQ(m_->ents[1].name, "Kept");
}

TEST_F(EaxTest, FullEntityTableGrowsByExactlyTen) {
  Empty();
  DataModel(kDm, "Sales");
  const PtUCObjectId e1 = Id(1, 1);
  Ent("A", &e1, 0);
  // One entity in use and three spare slots make a table of four. The steps below depend on that
  // size.
  ASSERT_EQ(m_->nents, m_->entslots - 3);
  m_->nents = m_->entslots;  // wrong but full: grow, no correction needed
  const int slots = m_->entslots;
  sEnt record{};
  record.tvid = new PtUCObjectId(Id(1, 2));
  record.name = pm::procdata::DupText("B");
  pr_init();
  eax_merge_entity(&record);
  pr_free();
  // With nents forced to 4 of 4 the table looks full and grows from 4 to 14 slots. "B" still lands
  // in slot 1, because the free slot is found by looking at the rows and not by the count.
  EXPECT_EQ(m_->entslots, slots + 10);
  EXPECT_STREQ(m_->ents[1].name, "B");
}

TEST_F(EaxTest, AsNewFoldKeepsOneOfTwoSameNamedAttributes) {
  Empty();
  DataModel(kDm, "Sales");
  const PtUCObjectId e1 = Id(1, 1), a1 = Id(1, 11);
  // The own entity d and the exchanged entity e have the same name, and both have an attribute
  // A.X. Importing as new folds e into d, so one entity and one attribute must remain.
  const int d = Ent("Customer", nullptr, -1, 1);
  const int e = Ent("Customer", &e1, 0);
  const int kd = Att(d, "A", "X", nullptr, 1);
  const int ke = Att(e, "A", "X", &a1);
  // These rows refer to both sides of the pair, so the fold has to redirect the ones that point to
  // e and ke. Otherwise they would refer to slots that are no longer in use.
  add_arrow_assoc(m_, 1, 0, e, ke, nullptr, 0, 0, 0);
  add_arrow_assoc(m_, 1, 0, d, kd, nullptr, 0, 0, 0);
  add_crud(m_, 0, 0, 0, e, 1, nullptr, 0);
  g_mrgasnew = 1;
  EaxFile file("EAtoXV", 69);
  file.DataModel(kDm, "Sales");
  file.Entity(Id(1, 1), "Customer");
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);  // 13065: the fold does not count as a report line
  EXPECT_EQ(Import(file), 1);
  g_mrgasnew = 0;
  EXPECT_EQ(m_->nents, 1);
  EXPECT_EQ(m_->natts, 1);
  // The test does not fix which of the two attributes survives, so it looks for the slot still in
  // use and measures the associations against that.
  int kept = -1;
  for (int i = 0; i < m_->attslots; ++i)
    if (m_->atts[i].eflags & kEntityInUse) kept = i;
  ASSERT_GE(kept, 0);
  EXPECT_EQ(m_->atts[kept].ent, d);
  for (int i = 0; i < m_->assocslots; ++i) {
    // After redirecting, both associations describe the same pair, so one of them may have been
    // freed. Free slots hold no valid indexes and are passed over.
    if (m_->assocs[i].icom == kFreeDataUsageSlot) continue;
    EXPECT_EQ(m_->assocs[i].att, kept);
    EXPECT_EQ(m_->assocs[i].ent, d);
  }
  // key3 holds the entity of the CRUD row. It was created with e and must now name d.
  EXPECT_EQ(m_->cruds[0].key3, d);
}

TEST_F(EaxTest, AttributeRenameIsAddedThenResolvedOnce) {
  Empty();
  DataModel(kDm, "Sales");
  const PtUCObjectId e1 = Id(1, 1), a1 = Id(1, 11), repo = Id(7, 7);
  Ent("E", &e1, 0);
  // The slot is remembered because the renamed attribute has to end up in it, together with the
  // repository id that belongs to that slot.
  const int old = Att(0, "P", "X", &a1, 0, &repo);
  EaxFile file("EAtoXV", 69);
  file.DataModel(kDm, "Sales");
  file.Entity(Id(1, 1), "E");
  file.Attribute(Id(1, 1), Id(1, 11), "P", "Y");
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(Import(file), 1);
  // The record is first added as P.Y and then recognized by its id as the old P.X. Only the rename
  // may be reported, without an added or a removed line for the same attribute.
  EXPECT_EQ(Body(), "RENAME IN ENTITY E\r\n   P.X --> P.Y\r\n");
  EXPECT_EQ(m_->natts, 1);
  EXPECT_STREQ(m_->atts[old].name, "Y");
  ASSERT_TRUE(m_->att_ids[old]);
  EXPECT_EQ(*m_->att_ids[old], repo);
  for (int i = 0; i < m_->attslots; ++i)
    if (i != old) {
      // The row added for P.Y was only an intermediate step. Flags of 0 in the other slots show
      // that it was released again.
      EXPECT_EQ(m_->atts[i].eflags, 0) << i;
    }
}

TEST_F(EaxTest, AttributeMergeCases) {
  const PtUCObjectId e1 = Id(1, 1), e2 = Id(1, 2), a1 = Id(1, 11);
  struct Case {
    const char* name;
    std::function<void(EaxTest&)> model;
    bool asNew;
    std::function<void(EaxFile&)> records;
    std::function<void(sModel*)> check;
  };
  const Case cases[] = {
      {"same names and id under another entity are not matched",
       [&](EaxTest& t) {
         t.Ent("E", &e1, 0);
         t.Ent("F", &e2, 0);
         // The attribute belongs to F and the record names E as owner. The owner is part of the
         // match, so the import adds a second attribute and reports the one under F as removed,
         // although names and id agree.
         t.Att(1, "P", "N", &a1);
       },
       false,
       [](EaxFile& f) {
         f.Entity(Id(1, 1), "E");
         f.Entity(Id(1, 2), "F");
         f.Attribute(Id(1, 1), Id(1, 11), "P", "N");
       },
       [](sModel* m) {
         EXPECT_EQ(m->natts, 2);
         EXPECT_EQ(Body(),
                   "ADDED ATTRIBUTE:  P.N\r\n   To Entity:  E\r\n"
                   "\r\nEntity Attributes removed from exchange from Tevro:\r\n   F\r\n       "
                   "P.N\r\n");
       }},
      {"own attribute without id takes the record's id",
       [&](EaxTest& t) {
         t.Ent("E", &e1, 0);
         t.Att(0, "P", "N", nullptr, 1);
       },
       false,
       [](EaxFile& f) {
         f.Entity(Id(1, 1), "E");
         f.Attribute(Id(1, 1), Id(1, 11), "P", "N", "def");
       },
       [](sModel* m) {
         EXPECT_EQ(m->natts, 1);
         ASSERT_TRUE(m->atts[0].tvid);
         EXPECT_EQ(*m->atts[0].tvid, Id(1, 11));
         EXPECT_STREQ(m->atts[0].defn, "def");
         EXPECT_EQ(m->atts[0].generated, 0);
         EXPECT_EQ(s_shown, 0);
       }},
      {"as new drops a record whose owner is outside the data model",
       [&](EaxTest& t) {
         t.DataModel(Id(8, 8), "Other");
         // E has the right id but belongs to data model row 1, and the file imports row 0. The
         // attribute's owner is thus not found there and the record is dropped without a report.
         t.Ent("E", &e1, 1);
       },
       true, [](EaxFile& f) { f.Attribute(Id(1, 1), Id(1, 11), "P", "N"); },
       [](sModel* m) {
         EXPECT_EQ(m->natts, 0);
         EXPECT_EQ(s_shown, 0);
       }},
      {"owner outside the model: empty to-entity line", [&](EaxTest& t) { t.Ent("E", &e1, 0); },
       false,
       [](EaxFile& f) {
         f.Entity(Id(1, 1), "E");
         // No entity has the id (3, 3). Outside the as-new mode the attribute is still added, with
         // ent -1, so code that reads ent as an index must allow for that value.
         f.Attribute(Id(3, 3), Id(1, 11), "P", "N");
       },
       [](sModel* m) {
         EXPECT_EQ(m->natts, 1);
         EXPECT_EQ(m->atts[0].ent, -1);
         EXPECT_EQ(Body(), "ADDED ATTRIBUTE:  P.N\r\n   To Entity:  \r\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Empty();
    NoDataModels();
    DataModel(kDm, "Sales");
    c.model(*this);
    g_mrgasnew = c.asNew ? 1 : 0;
    EaxFile file("EAtoXV", 69);
    file.DataModel(kDm, "Sales");
    c.records(file);
    s_report.clear();
    s_shown = 0;
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);  // 13065 when nothing was reported
    EXPECT_EQ(Import(file), 1);
    g_mrgasnew = 0;
    c.check(m_);
  }
}

TEST_F(EaxTest, LegacyGuardAsksOnlyForEntitiesOfAnUnknownDataModel) {
  const PtUCObjectId e1 = Id(1, 1);
  struct Case {
    const char* name;
    bool dataModel;
    int answer;  // 0: not asked
    int result;
  };
  const Case cases[] = {
      {"references a data model", true, 0, 1},
      {"cancelled", false, IDCANCEL, 0},
      {"agreed", false, IDOK, 1},
  };
  for (const Case& c : cases) {
    // Both modes ask under the same conditions and convert in the same way. They differ in the
    // text of the question.
    for (int mode : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      Empty();
      NoDataModels();
      if (c.dataModel) DataModel(kDm, "Sales");
      // An id together with tvsrc -1 is what raises the question when the model has no data model
      // row. "NoId" does not raise it, but is converted along with the others once the user
      // agrees.
      Ent("Linked", &e1, -1);
      Ent("NoId", nullptr, -1);
      Ent("Own", &e1, -1, 1);
      Att(0, nullptr, "A", &e1);
      ScopedService<ScriptedMessageBox> box;
      if (c.answer) box->Answer(c.answer);
      EXPECT_EQ(check_legacy_tv_links(m_, mode), c.result);
      ASSERT_EQ(box->Calls().size(), c.answer ? 1u : 0u);
      if (c.answer) {
        EXPECT_EQ(
            box->Calls()[0].text,
            LoadMsgStr(mode == 0 ? pm::uiresources::kStrModelLinksEntitiesUnknownTevro352ModelShould
                                 : pm::uiresources::kStrModelLinksEntitiesUnknownTevro352ModelIf));
      }
      // Converting makes a linked entity an own one: generated becomes 1 and its id is removed.
      // After a cancel both must be as before, and "Own" keeps its id in all cases.
      const bool converted = c.answer == IDOK;
      EXPECT_EQ(m_->ents[0].generated, converted ? 1 : 0);
      EXPECT_EQ(m_->ents[0].tvid == nullptr, converted);
      EXPECT_EQ(m_->ents[1].generated, converted ? 1 : 0);
      EXPECT_TRUE(m_->ents[2].tvid);
      EXPECT_EQ(m_->atts[0].generated, converted ? 1 : 0);
    }
  }
  // The entity without id alone raises no question.
  Empty();
  NoDataModels();
  Ent("NoId", nullptr, -1);
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(check_legacy_tv_links(m_, 1), 1);
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(EaxTest, ExchangeLinkCheckWithoutLinkOpensWithoutFileAccess) {
  ScopedService<ScriptedMessageBox> box;
  EXPECT_EQ(check_exchange_link(m_), 1);
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(EaxTest, SnapshotsRestoreTextsIdsAndRepositoryIds) {
  Empty();
  DataModel(kDm, "Sales");
  const PtUCObjectId e1 = Id(1, 1), a1 = Id(1, 11), repo = Id(7, 7);
  Ent("E", &e1, 0);
  Att(0, "P", "N", &a1, 0, &repo);
  // An attribute without either id checks that null pointers come back as null.
  Att(0, "Q", "M", nullptr);
  const std::string before = DumpTables(m_);
  for (int mode : {SNAP_RESTORE, SNAP_DISCARD, SNAP_RESTORE_SAVE}) {
    SCOPED_TRACE(mode);
    snap_tvsources(m_, SNAP_SAVE);
    snap_entities(m_, SNAP_SAVE);
    snap_attributes(m_, SNAP_SAVE);
    // Discarding drops the snapshot and leaves the tables alone, so in that mode the model must
    // not be changed first, or the dump would rightly differ.
    if (mode != SNAP_DISCARD) {
      Text(m_->ents[0].name, "Changed");
      // The row owns its id object, so the old one is deleted before it is replaced. The restore
      // must bring back the value from a copy of its own, since this object no longer exists.
      delete m_->ents[0].tvid;
      m_->ents[0].tvid = new PtUCObjectId(Id(4, 4));
      Text(m_->atts[0].name, "Changed");
      delete m_->att_ids[0];
      m_->att_ids[0] = new PtUCObjectId(Id(4, 5));
      Text(m_->extrecs[0].name, "Changed");
    }
    snap_tvsources(m_, mode);
    snap_entities(m_, mode);
    snap_attributes(m_, mode);
    EXPECT_EQ(DumpTables(m_), before);
    // SNAP_RESTORE_SAVE restores and goes on holding a snapshot, which has to be discarded before
    // the next round saves again.
    if (mode == SNAP_RESTORE_SAVE) {
      snap_tvsources(m_, SNAP_DISCARD);
      snap_entities(m_, SNAP_DISCARD);
      snap_attributes(m_, SNAP_DISCARD);
    }
  }
}

TEST_F(EaxTest, EmptySnapshotRestoresTheEmptyTableSilently) {
  Empty();
  ScopedService<ScriptedMessageBox> box;
  // The tables have no slots at this point. The snapshot must remember that as a valid state, so
  // that the restore removes the rows added below and returns to zero slots.
  snap_entities(m_, SNAP_SAVE);
  snap_attributes(m_, SNAP_SAVE);
  const PtUCObjectId e1 = Id(1, 1);
  Ent("New", &e1, 0);
  Att(0, nullptr, "A", &e1);
  snap_entities(m_, SNAP_RESTORE);
  snap_attributes(m_, SNAP_RESTORE);
  EXPECT_EQ(m_->entslots, 0);
  EXPECT_EQ(m_->nents, 0);
  EXPECT_EQ(m_->attslots, 0);
  // Discarding an empty snapshot is tried as well. The box has no answers scripted and the last
  // check covers all the calls above.
  snap_entities(m_, SNAP_SAVE);
  snap_entities(m_, SNAP_DISCARD);
  EXPECT_TRUE(box->Calls().empty());
}

}  // namespace
}  // namespace pm::test
