// The exchange file: the bytes the writer puts down, the reader's answers to
// answered, unanswered and damaged files, and the link between the model and
// its file.
#include <filesystem>

#include "modelstudio/exchange/core/tests/xvx_fixture.h"

namespace pm::test {
namespace {

using platform::ScopedService;
using platform::ScriptedMessageBox;

// Keeps the texts in call order, so one comparison against an expected list checks the number,
// order and wording of the messages together.
std::vector<std::string> Texts(const ScriptedMessageBox& box) {
  std::vector<std::string> texts;
  for (const auto& c : box.Calls()) texts.push_back(c.text);
  return texts;
}

// An empty path selects the loader without an argument; otherwise the path is filled into the
// message text.
std::string Msg(pm::uiresources::StringId id, const std::string& path = {}) {
  return path.empty() ? LoadMsgStr(id) : LoadMsgStr1(id, path.c_str());
}

TEST_F(XvxTest, WriterPutsDownHeaderWordVersionAndBlockOfEachLayout) {
  Tables(2, 3);
  struct Case {
    int older;
    const char* start;
    std::size_t block;
  };
  // The version is a little-endian short after the seven-byte header word: 'E' is 69 and ';' is
  // 59. The block sizes are 20 words (80 bytes) and 17 words (68 bytes), as NewerBlock and
  // OlderBlock build them.
  const Case cases[] = {{0, "XVtoTV\0E\0", 80}, {1, "XVtoTV\0;\0", 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.older);
    const std::string path = Path(c.older ? "old.xvx" : "new.xvx");
    // Cleared before each write, because the newer pass runs first and its export flag would
    // otherwise still be set when the older pass checks for it.
    m_->mflags = 0;
    write_xvx_file(m_, path.c_str(), c.older);
    const std::string b = Bytes(path);
    // Stops the test if the file ends with the block or earlier, before the reads at fixed offsets
    // below; WordAt throws when it reads past the end.
    ASSERT_GT(b.size(), 9 + c.block);
    // The length is given explicitly because the literal holds zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(b.substr(0, 9), std::string(c.start, 9));
    // Word 7 tells that the model's name follows the block (the newer
    // layout puts the data model's id first: here one zero word).
    EXPECT_NE(WordAt(b, 9 + 28), 0u);
    // The name's length word is at 9 + 80 + 4 = 93 in the newer layout and at 9 + 68 = 77 in the
    // older one.
    const std::size_t name_at = 9 + c.block + (c.older ? 0 : 4);
    // The stored length counts the terminating zero: five letters of "Plant" plus one.
    EXPECT_EQ(WordAt(b, name_at), 6u);
    EXPECT_EQ(b.substr(name_at + 4, 6), std::string("Plant\0", 6));
    // With the 20 added below, the entity count lies at block offset 72 (word 18) in the newer
    // layout and 60 (word 15) in the older; the attribute count is the next word.
    const std::size_t counts = 9 + (c.older ? 40 : 52);
    EXPECT_EQ(WordAt(b, counts + 20), 2u) << "entity slots";
    EXPECT_EQ(WordAt(b, counts + 24), 3u) << "attribute slots";
    EXPECT_EQ((m_->mflags & pm::exchange::kModelNewerXvxExport) != 0, c.older == 0);
    EXPECT_STREQ(m_->xvxpath, path.c_str());
  }
}

TEST_F(XvxTest, CancelledTargetOfTwoDataModelsGivesNoDataModelInFile) {
  Tables(1, 0);
  DataModel(Id(1, 1), "First");
  DataModel(Id(2, 2), "Second");
  // Stands in for the user's choice between the two data models: it returns -1 for no choice and
  // counts the questions, so the test also proves that the writer asked exactly once.
  struct Cancelled : pm::exchange::XvxHost {
    int asked = 0;
    int chooseTarget(sModel*) override {
      ++asked;
      return -1;
    }
  } cancelled;
  pm::exchange::SetXvxHost(&cancelled);
  const int& asked = cancelled.asked;
  const std::string path = Path("two.xvx");
  write_xvx_file(m_, path.c_str(), 0);
  EXPECT_EQ(asked, 1);
  const std::string b = Bytes(path);
  // Words 10 to 12 of the block take the same values that NewerBlock writes for a null data model:
  // 0, 0 and -1, the last read back as 0xFFFFFFFF.
  EXPECT_EQ(WordAt(b, 9 + 40), 0u);
  EXPECT_EQ(WordAt(b, 9 + 44), 0u);
  EXPECT_EQ(WordAt(b, 9 + 48), 0xFFFFFFFFu);
  EXPECT_EQ(WordAt(b, 9 + 80), 0u) << "the id as one zero word";
  EXPECT_EQ(WordAt(b, 9 + 84), 6u) << "then the model's name";
}

TEST_F(XvxTest, FailedMoveKeepsOldLinkAndTemporaryFile) {
  Tables(1, 0);
  const std::string path = Write("model.xvx", "old");
  // With write permission gone from the target, the final move onto it is expected to fail, while
  // the temporary file beside it has a new name and can still be written.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // The old link differs from the target path, so the check below can tell a kept link from one
  // set to the new file.
  Text(m_->xvxpath, "/elsewhere/previous.xvx");
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  write_xvx_file(m_, path.c_str(), 0);
  EXPECT_STREQ(m_->xvxpath, "/elsewhere/previous.xvx");
  EXPECT_EQ(Bytes(path), "old");
  const std::string temp = Path("model.Tvx");
  EXPECT_EQ(Bytes(temp).substr(0, 6), "XVtoTV") << "written as model.Tvx first";
  EXPECT_EQ(box->Calls().size(), 1u);
}

TEST_F(XvxTest, NewerWriteMakesPendingIdsReadyAndSpreadsPending) {
  // Three entities and three attributes give attribute j the owner j % 3 = j, so attribute 1
  // belongs to entity 1 and attribute 2 to entity 2.
  Tables(3, 3);
  m_->ents[0].generated = 1;  // no id: gets the zero id
  m_->ents[1].generated = 1;
  m_->ents[1].tvid = new PtUCObjectId(Id(5, 0x40000001));  // placeholder: reset
  m_->ents[2].tvid = new PtUCObjectId(Id(6, 9));           // Tevro's: kept
  m_->atts[2].generated = 1;                               // owner 2 becomes pending
  m_->atts[2].tvid = new PtUCObjectId(Id(7, 3));
  m_->atts[1].generated = 1;  // owner 1 local: the attribute becomes local
  // Has to be set before the write, which passes the local mark on from the owner to attribute 1.
  m_->ents[1].xvonly = 1;
  write_xvx_file(m_, Path("p.xvx").c_str(), 0);
  const PtUCObjectId zero;
  ASSERT_TRUE(m_->ents[0].tvid);
  EXPECT_EQ(*m_->ents[0].tvid, zero);
  EXPECT_NE(*m_->ents[1].tvid, zero) << "a local entity keeps its id";
  EXPECT_EQ(*m_->ents[2].tvid, Id(6, 9));
  // Tables zeroes the records and the test never sets this flag on entity 2, so the 1 can only
  // come from the write, by way of pending attribute 2.
  EXPECT_EQ(m_->ents[2].generated, 1);
  // The number 3 lacks the 0x40000000 bit, just like the 9 in the entity id that was kept, yet the
  // attribute's id is zeroed: the two kinds follow different rules.
  EXPECT_EQ(*m_->atts[2].tvid, zero) << "reset whatever its number";
  EXPECT_EQ(m_->atts[1].xvonly, 1);
}

TEST_F(XvxTest, FileJustWrittenIsUnansweredAndSilentWhenQuiet) {
  Tables(1, 1);
  const std::string path = Path("m.xvx");
  write_xvx_file(m_, path.c_str(), 0);
  for (int quiet : {0, 1}) {
    SCOPED_TRACE(quiet);
    // The flag is a global, so each pass sets it for itself before the read.
    g_xvx_quiet = quiet;
    ScopedService<ScriptedMessageBox> box;
    // An answer is queued only for the pass that shows a message; the quiet pass must get by
    // without one.
    if (!quiet) box->Answer(IDOK);
    EXPECT_EQ(read_xvx_file(m_, path.c_str()), 1);
    if (quiet)
      EXPECT_TRUE(box->Calls().empty());
    else
      EXPECT_EQ(Texts(*box),
                std::vector<std::string>{Msg(pm::uiresources::kStrDataYetBeenUpdated, path)});
    EXPECT_STREQ(m_->xvxpath, path.c_str()) << "an unanswered file keeps the link";
  }
}

// The partner answers the file as written: the header word changed, the
// layout kept (the model's name after the block is found through word 7).
TEST_F(XvxTest, AnswerKeepingWrittenLayoutIsRead) {
  Tables(2, 2);
  for (int older : {0, 1}) {
    SCOPED_TRACE(older);
    const std::string path = Path(older ? "o.xvx" : "n.xvx");
    m_->tvsrctype = 0;
    write_xvx_file(m_, path.c_str(), older);
    std::string b = Bytes(path);
    // The new word is also six characters long, so the version, block and records stay at their
    // offsets.
    b.replace(0, 6, "TVtoXV");
    Write(older ? "o.xvx" : "n.xvx", b);
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(read_xvx_file(m_, path.c_str()), 1);
    EXPECT_EQ(Texts(*box),
              std::vector<std::string>{Msg(pm::uiresources::kStrImportCompletedTevroIDs)});
    EXPECT_EQ(m_->xvxpath, nullptr) << "a successful read removes the link";
    // Takes the added data model out again, so the older pass starts with none in use. Slot 0 is
    // enough because the model had no data models before; the pointer is cleared after the delete
    // so that no dangling id stays in the model.
    while (m_->extrecs_on) {  // the newer read adds the file's data model
      delete m_->extrecs[0].qnid;
      m_->extrecs[0].qnid = nullptr;
      --m_->extrecs_on;
    }
  }
}

TEST_F(XvxTest, AnsweredNewerFileGivesPendingObjectsPartnerIds) {
  Tables(2, 2);
  const PtUCObjectId dm = Id(9, 1);
  DataModel(dm, "Sales");
  const PtUCObjectId zero;
  m_->ents[0].tvid = new PtUCObjectId(zero);
  m_->ents[0].generated = 1;
  m_->ents[1].tvid = new PtUCObjectId(Id(3, 3));  // no longer the file's first id
  m_->ents[1].generated = 1;
  m_->atts[0].generated = 1;
  struct Case {
    const char* word;
    bool second_replaced;
  };
  // The unforced word has to come first: it must leave Id(3, 3) on entity 1, which the forced read
  // then overwrites with Id(1, 12).
  for (const Case& c : {Case{"TVtoXV", false}, Case{"AOtoXV", true}}) {
    SCOPED_TRACE(c.word);
    AnswerFile f(c.word, 69);
    f.NewerBlock(2, 2, &dm);
    // The record's first id is zero, equal to the id entity 0 holds in the model, so the partner's
    // id is taken even without forcing.
    f.NewerEntity(zero, Id(1, 11), 1);
    f.NewerEntity(zero, Id(1, 12), 0);  // not pending in the file: forced only
    f.NewerAttribute(Id(2, 21), 0, 1);
    f.NewerAttribute(Id(2, 22), 1, 0);
    const std::string path = Write("answer.xvx", f.Bytes());
    Text(m_->xvxpath, path.c_str());
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    ASSERT_EQ(read_xvx_file(m_, path.c_str()), 1);
    EXPECT_EQ(Texts(*box),
              std::vector<std::string>{Msg(pm::uiresources::kStrImportCompletedTevroIDs)});
    EXPECT_EQ(*m_->ents[0].tvid, Id(1, 11));
    EXPECT_EQ(m_->ents[0].generated, 0);
    // Tables starts this field at -1; 0 is the index of "Sales", the model's only data model,
    // whose id the file carries.
    EXPECT_EQ(m_->ents[0].tvsrc, 0);
    EXPECT_EQ(*m_->ents[1].tvid, c.second_replaced ? Id(1, 12) : Id(3, 3));
    EXPECT_EQ(*m_->atts[0].tvid, Id(2, 21));
    EXPECT_EQ(m_->atts[0].generated, 0);
    ASSERT_EQ(m_->atts[1].tvid != nullptr, c.second_replaced)
        << "not pending: taken only when forced";
    EXPECT_EQ(m_->xvxpath, nullptr);
    // A forced read sets 2 here with the newer layout, while the older layout with the same header
    // word gives 1 in the next test.
    EXPECT_EQ(m_->tvsrctype, c.second_replaced ? 2 : 0);
    // Puts the source type and entity 0's id back, so the second pass has to bring in Id(1, 11)
    // again instead of finding it left over.
    m_->tvsrctype = 0;
    *m_->ents[0].tvid = zero;
  }
}

TEST_F(XvxTest, ForcedOlderReadGivesEntityZeroPartnerButNeverAttribute) {
  Tables(2, 2);
  // Attribute 0 gets an id beforehand, so the rule that a partner number of 0 is not taken shows
  // as an unchanged Id(4, 4).
  m_->atts[0].tvid = new PtUCObjectId(Id(4, 4));
  AnswerFile f("AOtoXV", 59);
  f.OlderBlock(2, 2);
  f.OlderEntity(0, 0);                 // forced: zero-GUID id with number 0
  f.OlderEntity(1 | 0x40000000u, 77);  // answered
  f.OlderAttribute(0, 0, 0);           // partner 0: never
  f.OlderAttribute(0, 55, 1);          // forced: taken
  const std::string path = Write("old.xvx", f.Bytes());
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  ASSERT_EQ(read_xvx_file(m_, path.c_str()), 1);
  // Tables leaves entity ids null, so this proves that the read created one even for partner
  // number 0, and it guards the dereference below.
  ASSERT_TRUE(m_->ents[0].tvid);
  EXPECT_EQ(*m_->ents[0].tvid, PtUCObjectId(nullptr, 0));
  EXPECT_EQ(*m_->ents[1].tvid, PtUCObjectId(nullptr, 77));
  EXPECT_EQ(*m_->atts[0].tvid, Id(4, 4));
  EXPECT_EQ(*m_->atts[1].tvid, PtUCObjectId(nullptr, 55));
  EXPECT_EQ(m_->tvsrctype, 1);
}

TEST_F(XvxTest, VersionSixtyIsNewerLayoutOnlyWithoutDataModel) {
  Tables(1, 0);
  AnswerFile f("TVtoXV", 60);
  f.NewerBlock(1, 0, nullptr);
  f.NewerEntity(PtUCObjectId(), Id(1, 1), 1);
  const std::string path = Write("v60.xvx", f.Bytes());
  // The default id equals the first id in the file's record. The entity's generated flag stays 0,
  // so the match and the record's pending byte are enough for the update.
  m_->ents[0].tvid = new PtUCObjectId();
  {
    // The inner block ends this box's life, so the second read gets its own box with a fresh list
    // of calls and answers.
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(read_xvx_file(m_, path.c_str()), 1);
    EXPECT_EQ(Texts(*box),
              std::vector<std::string>{Msg(pm::uiresources::kStrImportCompletedTevroIDs)});
    EXPECT_EQ(*m_->ents[0].tvid, Id(1, 1));
  }
  // The read added the file's (zero) data model: now the version is refused.
  ASSERT_GT(m_->extrecs_on, 0);
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  // The file is the same as in the first read; only the model has changed. The refusal still
  // returns 1, as it does for the other files turned away by their header.
  EXPECT_EQ(read_xvx_file(m_, path.c_str()), 1);
  EXPECT_EQ(Texts(*box), std::vector<std::string>{Msg(
                             pm::uiresources::kStrCannotImportFromBecauseBeenSavedOlder, path)});
}

TEST_F(XvxTest, RefusedFilesAnswerAsTheirMessageSays) {
  Tables(1, 1);
  struct Case {
    const char* name;
    std::string bytes;
    // 1 where the header word or version alone turns the file away, 0 where loading breaks off.
    int result;
    std::vector<pm::uiresources::StringId> messages;
  };
  // Nine bytes with nothing after them, so these answers must come from the header word and
  // version alone. The versions 70 and 58 lie just outside the two written ones, 69 and 59.
  auto header = [](const char* word, short v) { return AnswerFile(word, v).Bytes(); };
  AnswerFile many("TVtoXV", 69);
  // Two entity slots against one in the model give the first message; no entity records follow, so
  // the load then fails and gives the second.
  many.NewerBlock(2, 0, nullptr);
  AnswerFile huge("TVtoXV", 69);
  // Built by hand because NewerBlock writes zero activities. 13 + 1 + 6 words make up the block's
  // 20, and the last zero word is the absent data model id.
  for (int i = 0; i < 13; ++i) huge.Word(0);
  huge.Word(0x10000000u);  // activity slots far beyond the file
  for (int i = 0; i < 6; ++i) huge.Word(0);
  huge.Word(0);
  AnswerFile older_huge("TVtoXV", 59);
  // 134,217,727 records of 28 bytes come to 3,758,096,356 bytes, more than a signed 32-bit size
  // can hold, so the count has to be refused without relying on such a product.
  older_huge.OlderBlock(0x7FFFFFF, 0);
  const Case cases[] = {
      {"a.xvx", header("XVtoAO", 69), 1, {pm::uiresources::kStrDataYetBeenUpdated}},
      {"b.xvx", header("ABCDEF", 69), 1, {pm::uiresources::kStrCorrectXVXFormatFile}},
      {"c.xvx",
       header("TVtoXV", 70),
       1,
       {pm::uiresources::kStrCannotImportFromBecauseBeenSavedNewer}},
      {"d.xvx",
       header("TVtoXV", 58),
       1,
       {pm::uiresources::kStrCannotImportFromBecauseBeenSavedOlder}},
      // Older first: a newer read adds the file's data model to the model.
      {"g.xvx",
       older_huge.Bytes(),
       0,
       {pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile}},
      {"e.xvx",
       many.Bytes(),
       0,
       {pm::uiresources::kStrEntitiesAttributesChangedSince,
        pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile}},
      {"f.xvx",
       huge.Bytes(),
       0,
       {pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile}},
      {"h.xvx",
       std::string("TVto"),
       0,
       {pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(c.name, c.bytes);
    // The link points at the file being read, because a successful read would remove it; finding
    // it unchanged shows that the refusal left it alone.
    Text(m_->xvxpath, path.c_str());
    ScopedService<ScriptedMessageBox> box;
    for (std::size_t i = 0; i < c.messages.size(); ++i) box->Answer(IDOK);
    EXPECT_EQ(read_xvx_file(m_, path.c_str()), c.result);
    std::vector<std::string> expected;
    // Only the load error and the changed-tables message are texts without a path; the others name
    // the file.
    for (pm::uiresources::StringId id : c.messages)
      expected.push_back(
          id == pm::uiresources::kStrErrorWhileLoadingFileCannotProcessTevroDataFile ||
                  id == pm::uiresources::kStrEntitiesAttributesChangedSince
              ? Msg(id)
              : Msg(id, path));
    EXPECT_EQ(Texts(*box), expected);
    EXPECT_STREQ(m_->xvxpath, path.c_str()) << "the link stays";
  }
}

TEST_F(XvxTest, NamesAreCheckedBeforeTheFileIsOpened) {
  struct Case {
    std::string name;
    bool accepted;
  };
  // The extension is accepted in capitals, but it must be complete and have a name in front of it;
  // "a" is shorter than the extension itself.
  const Case cases[] = {{"UPPER.XVX", true}, {"model.xv", false}, {".xvx", false}, {"a", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Refused names are never created on disk, so getting the abort message instead of the one for
    // a file that cannot be opened shows that the name is checked first.
    const std::string path = c.accepted ? Write(c.name, AnswerFile("XVtoTV", 69).Bytes()) : c.name;
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);
    EXPECT_EQ(read_xvx_file(m_, path.c_str()), c.accepted ? 1 : 0);
    EXPECT_EQ(Texts(*box),
              std::vector<std::string>{Msg(c.accepted ? pm::uiresources::kStrDataYetBeenUpdated
                                                      : pm::uiresources::kStrXVXFileImportAborted,
                                           path)});
  }
  ScopedService<ScriptedMessageBox> box;
  box->Answer(IDOK);
  // The name passes the check, so this failure comes from opening the file and has its own
  // message.
  const std::string missing = Path("missing.xvx");
  EXPECT_EQ(read_xvx_file(m_, missing.c_str()), 0);
  EXPECT_EQ(Texts(*box),
            std::vector<std::string>{Msg(pm::uiresources::kStrUnableOpenFileImport, missing)});
}

TEST_F(XvxTest, LinkCheckAsksToSeverOnlyWhenTheLinkRemains) {
  Tables(1, 0);
  const std::string unanswered = Write("u.xvx", AnswerFile("XVtoTV", 69).Bytes());
  AnswerFile answered_file("TVtoXV", 69);
  // No slots against the model's one entity still counts as a complete read, so the link is
  // removed without a question.
  answered_file.NewerBlock(0, 0, nullptr);
  const std::string answered = Write("a.xvx", answered_file.Bytes());
  struct Case {
    std::string link;
    int answer;  // to 10189; 0: not asked
    int result;
    bool linked_after;
  };
  // The answered file comes last because a newer read can add a data model to the model, which the
  // unanswered passes should not start with.
  const Case cases[] = {
      {unanswered, IDNO, 0, true}, {unanswered, IDYES, 1, false}, {answered, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link + " " + std::to_string(c.answer));
    // Set again for each pass, since the pass answered with IDYES removes the link.
    Text(m_->xvxpath, c.link.c_str());
    ScopedService<ScriptedMessageBox> box;
    box->Answer(IDOK);  // 13049, or 13052 for the answered file
    if (c.answer) box->Answer(c.answer);
    EXPECT_EQ(check_exchange_link(m_), c.result);
    EXPECT_EQ(m_->xvxpath != nullptr, c.linked_after);
    // Stops the test on a wrong count, so the index 1 below is valid whenever the question was
    // expected.
    ASSERT_EQ(box->Calls().size(), c.answer ? 2u : 1u);
    if (c.answer) {
      EXPECT_EQ(box->Calls()[1].text, Msg(pm::uiresources::kStrEntryDictionarySeverModels));
    }
  }
}

TEST(XvxGuid, ComparesAllSixteenBytes) {
  // One differing byte at a time, so a comparison that skips part of the GUID fails at the
  // position named in the trace.
  for (int byte = 0; byte < 16; ++byte) {
    SCOPED_TRACE(byte);
    BYTE a[16] = {}, b[16] = {};
    b[byte] = 1;
    GUID ga, gb;
    // Copying raw bytes keeps the position independent of how GUID divides its 16 bytes into
    // fields.
    std::memcpy(&ga, a, 16);
    std::memcpy(&gb, b, 16);
    EXPECT_EQ(guid_differs(&ga, &gb), 1);
    // Both argument orders are tried, so a result that depends on which side holds the larger byte
    // would show.
    EXPECT_EQ(guid_differs(&gb, &ga), 1);
    EXPECT_EQ(guid_equals(&ga, &gb), 0);
    EXPECT_EQ(guid_equals(&gb, &gb), 1);
  }
}

}  // namespace
}  // namespace pm::test
