/*
 * Checks the byte layout, version handling and failure behaviour of the saved preferences. Most
 * tests build the default record's bytes with the helpers, change a few at fixed offsets, and feed
 * the result back through ReadBytes, Load or LoadOrCreate. The offsets hold only while the strings
 * before them keep their default lengths, so a new field or another default author name moves the
 * numbers in several tests at once. Tests that go through GetJXRPreferences share one global
 * record, and those that load it repeatedly reset the designer state between passes.
 */
#include "reports/rptdesigner/core/preferences.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "designer_fixture.h"
#include "platform/core/archive.h"
#include "platform/core/testing/test_env.h"

namespace {

using pm::test::ReadFile;
using pm::test::TempDir;
using pm::test::WriteTempFile;

// Spells a number as the four bytes the file holds, lowest byte first; the cast to char drops the
// higher bits. For example 700 is 0x2BC and gives BC 02 00 00.
std::string U32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// Overwrites the caller's record with the defaults before storing it. SetDefaults does not touch
// the export settings, so the bytes are the full defaults only when the record is newly built.
std::string SavedDefaults(CJXRPreferences& p) {
  p.SetDefaults();
  CArchive ar;
  p.Store(ar);
  return ar.bytes();
}

// Adds nothing to the base fixture; the name of its own groups these tests and is the one the
// child run at the end selects by.
class PreferencesTest : public DesignerTest {};

TEST_F(PreferencesTest, SavedDefaultsHaveTheFileLayout) {
  CJXRPreferences p;
  const std::string b = SavedDefaults(p);
  struct Field {
    std::size_t offset;
    std::string bytes;
  };
  // Offsets follow from the sizes before them. A font takes 60 bytes: height at +0, weight at +16,
  // face name at +28 in 32 bytes. The title font starts at 15, so its weight is at 31, its face at
  // 43 and the next field at 75. Strings carry a one-byte length first, so the 9-character author
  // at 233 takes 10 bytes and the organization starts at 243. Literals with zero bytes inside need
  // an explicit length, or they would end at the first zero.
  const Field fields[] = {
      {0, "JXRPREF"},
      {7, U32(1)},
      {11, U32(0)},                                  // title colour
      {15, U32(36)},                                 // title font height: the size in points
      {19, U32(0)},                                  // width
      {31, U32(700)},                                // weight
      {35, std::string("\0\0\0\x01\x02\0\0\0", 8)},  // italic .. pitch and family
      {43, std::string("Times New Roman\0", 16)},
      {75, U32(128)},  // header colour
      {79, U32(0)},    // header alignment
      {83, U32(8)},    // header font size
      {99, U32(400)},
      {143, U32(128)},  // footer colour
      {211, U32(1)},    // duplicates
      {215, U32(0)},    // delimiter kind
      {219, U32(0)},    // text qualifier
      {223, "\x01,"},   // delimiter
      {225, U32(1)},    // preferred format
      {229, U32(0)},    // picture mode
      {233, "\x09Your Name"},
      {243, "\x11Your Organization"},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.offset);
    // Stops before substr is asked for a range beyond the data, which would throw or compare a
    // shortened piece.
    ASSERT_LE(f.offset + f.bytes.size(), b.size());
    EXPECT_EQ(b.substr(f.offset, f.bytes.size()), f.bytes);
  }
  // Characters of the five strings: delimiter, author, organization, link and logo path. Their
  // length bytes are counted in the 532, so another default link length needs no change here.
  const std::size_t strings = 1 + 9 + 17 + std::strlen(pm::rptdesigner::kDefaultCompanyLink) + 8;
  EXPECT_EQ(b.size(), 532 + strings);
  // The tail: column header alignment 3, then the header and cell fonts.
  EXPECT_EQ(b.substr(b.size() - 124, 4), U32(3));
  // Counted from the end because the strings before make the front offsets vary. Two 60-byte fonts
  // close the file, so they start at 120 and 60 from the end, and their weights lie 16 bytes
  // further, at 104 and 44.
  EXPECT_EQ(b.substr(b.size() - 120, 4), U32(8));
  EXPECT_EQ(b.substr(b.size() - 104, 4), U32(700));
  EXPECT_EQ(b.substr(b.size() - 60, 4), U32(8));
  EXPECT_EQ(b.substr(b.size() - 44, 4), U32(400));
  // Background colours of sections, tables, column headers and cells.
  EXPECT_EQ(p.GetSectionBkColor(), 11206655u);
  EXPECT_EQ(p.GetTableBkColor(), 10329599u);
  EXPECT_EQ(p.GetColumnHeaderBkColor(), 16757092u);
  EXPECT_EQ(p.GetColumnCellBkColor(), 16777215u);
  EXPECT_EQ(p.GetLogoPath(), "Internal");
  EXPECT_EQ(p.GetLogoFlag(), 1);
  EXPECT_EQ(p.GetInternalLogoFlag(), 1);

  // Write, read and write again gives the same bytes.
  CJXRPreferences q;
  // A byte comparison of the second write also covers fields that have no row in the table above.
  ASSERT_TRUE(q.ReadBytes(b.data(), b.size()));
  CArchive again;
  q.Store(again);
  EXPECT_EQ(again.bytes(), b);
}

TEST_F(PreferencesTest, DefaultCompanyLinkNamesNoProductOrMaker) {
  const std::string link = pm::rptdesigner::kDefaultCompanyLink;
  EXPECT_NE(link.find("example."), std::string::npos);
}

// The bytes of version 1 without the four fields version 0 lacks.
std::string AsVersion0(const std::string& v1, bool keepMagic) {
  // The organization starts at 243 and takes 1 length byte plus 17 characters, so the link starts
  // at 261. This holds only for records that keep the default delimiter, author and organization.
  const std::size_t linkAt = 243 + 18;
  CArchive in(v1.data() + linkAt, v1.size() - linkAt);
  CString s;
  // Reads past link, logo path and the two flags just to learn where they end; the values are
  // thrown away. What the archive has left then marks the start of the part both versions share.
  in.ReadString(s);
  in.ReadString(s);
  std::int32_t flag = 0;
  in.ReadInt(flag);
  in.ReadInt(flag);
  const std::size_t rest = v1.size() - static_cast<std::size_t>(in.Remaining());
  std::string body = v1.substr(11, linkAt - 11) + v1.substr(rest);
  return keepMagic ? "JXRPREF" + U32(0) + body : body;
}

TEST_F(PreferencesTest, OlderFilesLoadWithoutTheLogoFields) {
  // Version 0 comes in two forms: with the magic and a version number of 0, or starting straight
  // with the title colour.
  for (bool magic : {false, true}) {
    SCOPED_TRACE(magic);
    CJXRPreferences p;
    p.SetDefaults();
    p.SetHeaderAlignment(2);
    p.SetSectionLayout(1);
    // The four values differ from the defaults, so the checks for defaults after loading would
    // fail if one of them got through.
    p.SetCompanyLink("old link");
    p.SetLogoPath("c:\\logo.gif");
    p.SetLogoFlag(0);
    p.SetInternalLogoFlag(0);
    CArchive ar;
    p.Store(ar);
    const std::string v0 = AsVersion0(ar.bytes(), magic);
    const auto path = WriteTempFile("old.pref", v0);

    CJXRPreferences* prefs = GetJXRPreferences();
    ASSERT_TRUE(prefs->Load(path.string()));
    EXPECT_EQ(prefs->GetHeaderAlignment(), 2);
    EXPECT_EQ(prefs->GetOrganizationName(), "Your Organization");
    EXPECT_EQ(prefs->GetSectionLayout(), 1);
    // The column alignment is stored behind the dropped fields, so the right value here shows that
    // reading went on at the correct place.
    EXPECT_EQ(prefs->GetColumnAlignment(), 3);
    EXPECT_EQ(prefs->GetCompanyLink(), pm::rptdesigner::kDefaultCompanyLink);
    EXPECT_EQ(prefs->GetLogoPath(), "Internal");
    EXPECT_EQ(prefs->GetLogoFlag(), 1);
    EXPECT_EQ(prefs->GetInternalLogoFlag(), 1);

    ASSERT_TRUE(prefs->Save(path.string()));
    const std::string saved = ReadFile(path);
    // Saving a record that came from an old file writes the current version.
    EXPECT_EQ(saved.substr(0, 11), "JXRPREF" + U32(1));
    ResetDesignerState();
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PreferencesTest, DuplicatesOtherThanZeroReadAsOne) {
  CJXRPreferences p;
  std::string b = SavedDefaults(p);
  b.replace(211, 4, U32(5));
  CJXRPreferences q;
  ASSERT_TRUE(q.ReadBytes(b.data(), b.size()));
  EXPECT_EQ(q.GetExportSettings().m_bDuplicates, 1);
  // The same record is read again, so the 0 has to replace the 1 left by the first read.
  b.replace(211, 4, U32(0));
  ASSERT_TRUE(q.ReadBytes(b.data(), b.size()));
  EXPECT_EQ(q.GetExportSettings().m_bDuplicates, 0);
}

TEST_F(PreferencesTest, LoadOrCreateOfAMissingFileWarnsOnceAndWritesTheDefaults) {
  // The folder exists but the file does not, so opening for reading fails while writing the
  // defaults can succeed.
  const std::string path = (TempDir() / "JXRPreferences.pref").string();
  ExpectBoxes(1);
  GetJXRPreferences()->LoadOrCreate(path);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open the preferences file!"});
  CJXRPreferences defaults;
  EXPECT_EQ(ReadFile(path), SavedDefaults(defaults));
}

TEST_F(PreferencesTest, TruncatedOrLyingFilesAreReplacedByTheDefaults) {
  CJXRPreferences p;
  const std::string good = SavedDefaults(p);
  std::string lying = good;
  // The single length byte 9 becomes FF, FF FF, F0 FF FF 7F: two markers that each announce a
  // wider count, then the count 0x7FFFFFF0. The reader has to fail on it, as the file holds
  // nowhere near that many bytes.
  lying.replace(233, 1, "\xFF\xFF\xFF\xF0\xFF\xFF\x7F");  // a 2 GB author name
  // The 300-byte piece ends after the organization, the 5-byte piece inside the magic.
  for (const std::string& bad : {good.substr(0, 300), good.substr(0, 5), std::string(), lying}) {
    SCOPED_TRACE(bad.size());
    ResetDesignerState();
    // A new scripted box for each pass, so that the comparison with exactly one message concerns
    // this file alone.
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    pm::platform::InstallService(boxes_);
    const auto path = WriteTempFile("JXRPreferences.pref", bad);
    ExpectBoxes(1);
    GetJXRPreferences()->LoadOrCreate(path.string());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Serialization Error! Preferences not loaded."});
    EXPECT_EQ(ReadFile(path), good);
  }
}

TEST_F(PreferencesTest, SetDefaultsLeavesTheExportSettingsAlone) {
  CJXRPreferences* p = GetJXRPreferences();
  CJXRExportSettings e;
  // Each of the four values differs from what a new record holds (1, 0, 0 and a comma), so a reset
  // by SetDefaults would show.
  e.m_bDuplicates = 0;
  e.m_nDelimiterKind = 3;
  e.m_nTextQualifier = 2;
  e.m_sDelimiter = ";;";
  p->SetExportSettings(e);
  p->SetDefaults();
  EXPECT_EQ(p->GetExportSettings(), e);
  EXPECT_EQ(p->GetPreferredExportFormat(), 1);
  // A new record holds the export settings as built on their own.
  EXPECT_EQ(CJXRPreferences().GetExportSettings(), CJXRExportSettings());
  EXPECT_EQ(CJXRPreferences().GetAuthorName(), "");
}

TEST_F(PreferencesTest, SaveIntoAMissingFolderCannotOpen) {
  // The folder "nowhere" is not created, and Save is expected not to create it either.
  const auto target = TempDir() / "nowhere" / "JXRPreferences.pref";
  GetJXRPreferences()->SetDefaults();
  ExpectBoxes(1);
  EXPECT_FALSE(GetJXRPreferences()->Save(target.string()));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cannot open the preferences file!"});
  EXPECT_FALSE(std::filesystem::exists(target));
}

// Run in a child whose files may not grow past 100 bytes: the new file
// cannot be written whole.
TEST_F(PreferencesTest, DISABLED_SaveCutShortInChild) {
  // The old text is 20 bytes and fits under the limit, while the defaults need more than 532, so
  // the failure comes while writing the new file and not while preparing the test.
  const auto path = WriteTempFile("JXRPreferences.pref", "previous preferences");
  GetJXRPreferences()->SetDefaults();
  ExpectBoxes(1);
  EXPECT_FALSE(GetJXRPreferences()->Save(path.string()));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Serialization Error! Preferences not saved."});
  EXPECT_EQ(ReadFile(path), "previous preferences");
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(TempDir())) {
    // rfind with position 0 is a test for a prefix, so a temporary file named after the target
    // with an ending added is counted too.
    files += e.path().filename().string().rfind("JXRPreferences.pref", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(PreferencesTest, AWriteFailureKeepsTheOldFileAndSaysSo) {
  std::string output;
  // The DISABLED_ prefix keeps the other test out of ordinary runs, where no size limit applies
  // and its Save would succeed. Its output is shown if the child fails.
  const int status =
      pm::test::RunTestInChild("PreferencesTest.DISABLED_SaveCutShortInChild", 100, &output);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
