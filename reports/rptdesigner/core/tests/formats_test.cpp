/*
 * Tests the four format records of a template: document, section, table and column. New records
 * copy their look from the global preferences, and ApplyPreferences copies it again for the group
 * a scope selects. Most checks compare records by their serialized bytes, which covers all stored
 * fields at once. The preferences must therefore be at their defaults before any record is
 * constructed, which the fixture ensures. The last tests cover the stored layout itself, including
 * an older document version and flag values other than 0 and 1.
 */
#include "reports/rptdesigner/core/formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "designer_fixture.h"
#include "platform/core/archive.h"

namespace {

class FormatsTest : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    GetJXRPreferences()->SetDefaults();
  }
};

// Starts from an all-zero structure, so fonts built from equal arguments are equal in every byte,
// also behind the end of the face name. The name must fit lfFaceName with its terminator.
LOGFONT Font(int size, const char* face) {
  LOGFONT f{};
  f.lfHeight = size;
  f.lfWeight = 400;
  std::strcpy(f.lfFaceName, face);
  return f;
}

// Compares raw bytes, so leftovers behind the face name's terminator would count as a difference.
bool SameFont(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A default-constructed archive writes. The bytes serve as a fingerprint of the record: equal
// strings mean equal stored fields.
std::string Stored(CJXRFormat& f) {
  CArchive ar;
  f.Serialize(ar);
  EXPECT_TRUE(ar.ok());
  return ar.bytes();
}

TEST_F(FormatsTest, LabelsAndKinds) {
  CJXRRepFormat section("Orders");
  CJXRTabFormat table("Employees");
  CJXRColFormat column("");
  CJXRDocFormat doc("Document Sales");
  EXPECT_EQ(section.GetLabel(), "'Orders' section");
  EXPECT_EQ(table.GetLabel(), "'Employees' table");
  EXPECT_EQ(column.GetLabel(), "'' column");
  // A document's label is its title unchanged, without the quotes and the kind that the other
  // records add. Name and definition start as the same text.
  EXPECT_EQ(doc.GetLabel(), "Document Sales");
  EXPECT_EQ(*doc.GetName(), "Document Sales");
  EXPECT_EQ(doc.GetDefinition(), "Document Sales");
  EXPECT_EQ(doc.GetKind(), 1);
  EXPECT_EQ(section.GetKind(), 2);
  EXPECT_EQ(table.GetKind(), 3);
  EXPECT_EQ(column.GetKind(), 4);
  // Document and section records cannot be cloned and return null; tables and columns can.
  EXPECT_EQ(doc.Clone(), nullptr);
  EXPECT_EQ(section.Clone(), nullptr);
}

TEST_F(FormatsTest, NewRecordsTakeThePreferences) {
  const CJXRPreferences& p = *GetJXRPreferences();
  CJXRDocFormat doc("T");
  EXPECT_TRUE(SameFont(doc.GetTitleFont(), p.GetTitleFont()));
  EXPECT_EQ(doc.GetHeaderColor(), 128u);
  EXPECT_EQ(doc.GetExportSettings(), p.GetExportSettings());
  EXPECT_TRUE(doc.IsDefaultOutputFolder());
  EXPECT_EQ(doc.GetMaxColumnWidth(), 0);
  CJXRColFormat column("c");
  EXPECT_EQ(column.GetAlignment(), 3);
  EXPECT_EQ(column.GetHeaderBkColor(), 16757092u);
  EXPECT_EQ(column.GetCellBkColor(), 16777215u);
  EXPECT_EQ(CJXRRepFormat("s").GetBkColor(), 11206655u);
  EXPECT_EQ(CJXRTabFormat("t").GetBkColor(), 10329599u);
  // Setting a folder also clears the default-folder flag.
  doc.SetOutputFolder("/tmp/out");
  EXPECT_FALSE(doc.IsDefaultOutputFolder());
}

TEST_F(FormatsTest, ClonedColumnIsIndependent) {
  CJXRColFormat source("Name");
  source.SetCellFont(Font(11, "Arial"));
  std::unique_ptr<CJXRFormat> clone = source.Clone();
  ASSERT_NE(clone, nullptr);
  auto* col = dynamic_cast<CJXRColFormat*>(clone.get());
  ASSERT_NE(col, nullptr);
  // Equality is checked before the clone is changed; afterwards the source must still have its own
  // font and name.
  EXPECT_EQ(Stored(*col), Stored(source));
  col->SetCellFont(Font(20, "Courier"));
  col->SetName("Other");
  EXPECT_EQ(source.GetCellFont().lfHeight, 11);
  EXPECT_STREQ(source.GetCellFont().lfFaceName, "Arial");
  EXPECT_EQ(*source.GetName(), "Name");
  // The source is a temporary that is gone after this statement, so the clone must not depend on
  // it.
  auto table = CJXRTabFormat("T").Clone();
  EXPECT_EQ(table->GetKind(), 3);
}

// A record of every kind with every field away from the preferences.
struct Records {
  CJXRDocFormat doc{"Doc"};
  CJXRRepFormat section{"Sec"};
  CJXRTabFormat table{"Tab"};
  CJXRColFormat column{"Col"};
  // Gives the fields values that the default preferences do not have, such as column alignment 0
  // where the preference is 3. A reset, or a field lost in storage, then shows up in a comparison.
  Records() {
    const LOGFONT odd = Font(99, "Odd");
    doc.SetTitleFont(odd);
    doc.SetTitleColor(1);
    doc.SetHeader("H");
    doc.SetHeaderFont(odd);
    doc.SetHeaderColor(2);
    doc.SetHeaderAlignment(2);
    doc.SetFooter("F");
    doc.SetFooterFont(odd);
    doc.SetFooterColor(3);
    doc.SetFooterAlignment(1);
    doc.SetDefinition("D");
    CJXRExportSettings e;
    e.m_bDuplicates = 0;
    e.m_nDelimiterKind = 3;
    e.m_sDelimiter = "|";
    doc.SetExportSettings(e);
    doc.SetOutputFolder("/out");
    doc.SetPictureReports(1);
    doc.SetMaxColumnWidth(40);
    section.SetFont(odd);
    section.SetColor(4);
    section.SetBkColor(5);
    section.SetAlignment(2);
    section.SetLayout(1);
    table.SetFont(odd);
    table.SetColor(6);
    table.SetBkColor(7);
    table.SetAlignment(1);
    column.SetHeaderFont(odd);
    column.SetHeaderColor(8);
    column.SetHeaderBkColor(9);
    column.SetAlignment(0);
    column.SetCellFont(odd);
    column.SetCellColor(10);
    column.SetCellBkColor(11);
  }
};

TEST_F(FormatsTest, ScopeFiveChangesNoTableOrColumn) {
  Records r;
  const std::string table = Stored(r.table), column = Stored(r.column), doc = Stored(r.doc);
  // The casts give the list one common element type; pointers to different record classes would
  // not deduce.
  for (CJXRFormat* f : {static_cast<CJXRFormat*>(&r.table), static_cast<CJXRFormat*>(&r.column),
                        static_cast<CJXRFormat*>(&r.doc)}) {
    f->ApplyPreferences(JXR_SCOPE_SECTIONS);
  }
  EXPECT_EQ(Stored(r.table), table);
  EXPECT_EQ(Stored(r.column), column);
  EXPECT_EQ(Stored(r.doc), doc);
  // The same scope does act on a section: background 5 returns to the preference and layout 1 to
  // 0.
  r.section.ApplyPreferences(JXR_SCOPE_SECTIONS);
  EXPECT_EQ(r.section.GetBkColor(), 11206655u);
  EXPECT_EQ(r.section.GetLayout(), 0);
}

TEST_F(FormatsTest, ScopeZeroResetsEveryGroupButNeverNamesOrTexts) {
  Records r;
  for (CJXRFormat* f : {static_cast<CJXRFormat*>(&r.doc), static_cast<CJXRFormat*>(&r.section),
                        static_cast<CJXRFormat*>(&r.table), static_cast<CJXRFormat*>(&r.column)}) {
    f->ApplyPreferences(JXR_SCOPE_ALL);
  }
  // Every group equals that of a new record of the same name ...
  Records fresh;
  // The expected document is new, so its look comes from the preferences. Texts, folder and width
  // are set by hand because the scope keeps them and the byte comparison includes them.
  CJXRDocFormat newDoc("Doc");
  newDoc.SetHeader("H");
  newDoc.SetFooter("F");
  newDoc.SetDefinition("D");
  newDoc.SetOutputFolder("/out");
  newDoc.SetMaxColumnWidth(40);
  EXPECT_EQ(Stored(r.doc), Stored(newDoc));
  EXPECT_EQ(Stored(r.section), Stored(*std::make_unique<CJXRRepFormat>("Sec")));
  EXPECT_EQ(Stored(r.table), Stored(*std::make_unique<CJXRTabFormat>("Tab")));
  EXPECT_EQ(Stored(r.column), Stored(*std::make_unique<CJXRColFormat>("Col")));
  // ... the texts, the folder and the width stay.
  EXPECT_EQ(r.doc.GetTitle(), "Doc");
  EXPECT_EQ(r.doc.GetHeader(), "H");
  EXPECT_EQ(r.doc.GetFooter(), "F");
  EXPECT_EQ(r.doc.GetDefinition(), "D");
  EXPECT_EQ(r.doc.GetOutputFolder(), "/out");
  EXPECT_FALSE(r.doc.IsDefaultOutputFolder());
  EXPECT_EQ(r.doc.GetMaxColumnWidth(), 40);
}

// Uses the same records throughout, so each step also depends on the earlier scopes having left
// other groups alone. After the header scope, title colour 1 and footer colour 3 remain.
TEST_F(FormatsTest, SingleScopesTouchTheirGroupOnly) {
  Records r;
  r.doc.ApplyPreferences(JXR_SCOPE_HEADER);
  EXPECT_EQ(r.doc.GetHeaderColor(), 128u);
  EXPECT_EQ(r.doc.GetHeaderAlignment(), 0);
  EXPECT_EQ(r.doc.GetTitleColor(), 1u);
  EXPECT_EQ(r.doc.GetFooterColor(), 3u);
  r.doc.ApplyPreferences(JXR_SCOPE_EXPORT);
  EXPECT_EQ(r.doc.GetExportSettings(), CJXRExportSettings());
  EXPECT_EQ(r.doc.GetPictureReports(), 0);
  r.column.ApplyPreferences(JXR_SCOPE_COLUMN_CELLS);
  EXPECT_EQ(r.column.GetCellBkColor(), 16777215u);
  // The header background is still 9 after the cell scope. Alignment belongs to the header group:
  // it goes from 0 to 3 only with the next call.
  EXPECT_EQ(r.column.GetHeaderBkColor(), 9u);
  r.column.ApplyPreferences(JXR_SCOPE_COLUMN_HEADERS);
  EXPECT_EQ(r.column.GetAlignment(), 3);
}

TEST_F(FormatsTest, WriteReadWriteIsByteIdentical) {
  Records r;
  struct Kind {
    CJXRFormat* written;
    std::unique_ptr<CJXRFormat> read;
  };
  // The records to read into hold defaults, so matching bytes can only come from the read.
  Kind kinds[] = {{&r.doc, std::make_unique<CJXRDocFormat>()},
                  {&r.section, std::make_unique<CJXRRepFormat>()},
                  {&r.table, std::make_unique<CJXRTabFormat>()},
                  {&r.column, std::make_unique<CJXRColFormat>()}};
  for (auto& k : kinds) {
    SCOPED_TRACE(k.written->GetKind());
    const std::string bytes = Stored(*k.written);
    CArchive in(bytes.data(), bytes.size());
    k.read->Serialize(in);
    ASSERT_TRUE(in.ok());
    // Nothing may be left over; unread bytes would shift whatever follows the record in a larger
    // archive.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Stored(*k.read), bytes);
    // Cut short, the read fails.
    CArchive cut(bytes.data(), bytes.size() - 1);
    k.read->Serialize(cut);
    EXPECT_FALSE(cut.ok());
  }
}

TEST_F(FormatsTest, DocumentOfVersionThreeHasNoColumnWidth) {
  Records r;
  const std::string v4 = Stored(r.doc);
  // The width is the last field and takes four bytes, so cutting them off gives the version 3
  // layout.
  const std::string v3 = v4.substr(0, v4.size() - 4);
  CJXRDocFormat read;
  // A value other than 0 shows that reading version 3 sets the width to 0 instead of leaving the
  // old one.
  read.SetMaxColumnWidth(17);
  CArchive in(v3.data(), v3.size());
  // Must precede Serialize: the schema tells the record not to expect the width, which would
  // otherwise run past the end.
  in.SetObjectSchema(3);
  read.Serialize(in);
  ASSERT_TRUE(in.ok());
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(read.GetMaxColumnWidth(), 0);
  EXPECT_EQ(Stored(read).size(), v4.size());  // written again with the field
  EXPECT_EQ(Stored(read).substr(0, v3.size()), v3);
}

TEST_F(FormatsTest, FlagsReadAsFiveAreHeldAsOne) {
  Records r;
  std::string bytes = Stored(r.doc);
  // The default-folder flag is the word before picture reports and width.
  const std::size_t flagAt = bytes.size() - 12;
  // The length 4 is given explicitly because the text contains zero bytes and would otherwise end
  // after the first. The stored flag was 0, since the records set a folder.
  bytes.replace(flagAt, 4, std::string("\x05\0\0\0", 4));
  CJXRDocFormat read;
  CArchive in(bytes.data(), bytes.size());
  read.Serialize(in);
  ASSERT_TRUE(in.ok());
  // Any nonzero flag is reduced to 1 on reading, so 5 is neither returned to callers nor written
  // back.
  EXPECT_EQ(read.IsDefaultOutputFolder(), 1);
  EXPECT_EQ(Stored(read).substr(flagAt, 4), std::string("\x01\0\0\0", 4));
}

}  // namespace
