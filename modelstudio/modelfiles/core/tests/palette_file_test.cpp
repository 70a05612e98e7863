// The palette file: its layout, how a load overwrites colours index by
// index and which repository ids it takes, and the refusals of names,
// newer files and damaged ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "modelstudio/modelfiles/core/palette_file.h"
#include "modelstudio/modelfiles/core/tests/load_fixture.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/model_free.h"

namespace {

using pm::test::Record;

// Starts with the name that was passed in, so it fits only the case that passes the bare name .xv.
constexpr char kNotXvp[] = ".xv is not a .XVP file.\n\\Palette is not loaded.";
// Shared by the three kinds of damage in RefusedFiles: a cut file, a negative count and a block
// larger than the file.
constexpr char kBadData[] = "Error while loading file.\n\nCannot process palette data in file.";

// Low byte first. The masks make it work for negative numbers as well: -1 gives FF FF.
std::string Le16(int v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
// The low half goes first, so 0x12345678 becomes 78 56 34 12.
std::string Le32(std::uint32_t v) {
  return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16));
}
// One id takes 4 + 16 + 4 = 24 bytes, the size that the layout test counts per id.
std::string IdRecord(std::uint32_t number) {
  return Le32(1) + std::string(16, '\x11') + Le32(number);
}

// A palette file made by hand: colour i is (i, 100, 200, 0).
struct FileSpec {
  int revision;
  int n;
  bool palette_id = false;  // revision 71 on: ids follow the block
};
// Ten header bytes come first: the mark with its zero, the revision and the colour count. What
// follows depends on the revision, with limits at 51 and 71.
std::string PaletteBytes(const FileSpec& f) {
  std::string s("XVpal", 5);
  s += '\0';
  s += Le16(f.revision) + Le16(f.n);
  if (f.revision < 51) {
    // Six bytes, four per colour, then four more: 4 * n + 10 in all, or 22 for three colours.
    std::string block(static_cast<size_t>(4 * f.n + 10), '\0');
    for (int i = 0; i < f.n; ++i)
      block[static_cast<size_t>(6 + 4 * i)] = static_cast<char>(i),
                                        block[static_cast<size_t>(7 + 4 * i)] = 100,
                                        block[static_cast<size_t>(8 + 4 * i)] =
                                            static_cast<char>(200);
    return s + block;
  }
  // From revision 51 on the colours start at byte 14 instead of 6, so the block is 4 * n + 18
  // bytes, 30 for three colours.
  std::string block(static_cast<size_t>(4 * f.n + 18), '\0');
  // A value other than 0 at the start of the block announces that id records follow it.
  if (f.palette_id) block[0] = 1;
  for (int i = 0; i < f.n; ++i)
    block[static_cast<size_t>(14 + 4 * i)] = static_cast<char>(i),
                                       block[static_cast<size_t>(15 + 4 * i)] = 100,
                                       block[static_cast<size_t>(16 + 4 * i)] =
                                           static_cast<char>(200);
  s += block;
  // Revisions 51 to 70 have one 32-bit word per colour here. From 71 on there are id records, the
  // palette's first, or nothing at all when the palette has no id.
  if (f.revision < 71) {
    for (int i = 0; i < f.n; ++i) s += Le32(0);
  } else if (f.palette_id) {
    s += IdRecord(500);
    for (int i = 0; i < f.n; ++i) s += IdRecord(600 + static_cast<std::uint32_t>(i));
  }
  return s;
}

// read_palette_file is given just a path, so the fixture makes its model the one of the current
// window through g_cww, and the loads change model_ directly.
class PaletteFileTest : public pm::test::LoadTest {
 protected:
  PaletteFileTest() {
    model_ = Model("Colours");
    ww_.model = model_;
    g_cww = &ww_;
  }
  // ww_ dies with the fixture, so the global must not go on pointing at it.
  ~PaletteFileTest() override { g_cww = nullptr; }

  // Gives the model n colours (j, j, j, 0), colour j with id 100 + j and the
  // palette id 99 when asked.
  void Colours(int n, bool ids) {
    sColr* p = model_->pal;
    // The old ids are released while palNumEntries still has the old count. This makes the
    // function fit for repeated calls, as the table-driven tests need.
    for (int i = 0; i < p->palNumEntries; ++i) release_qnid(&p->ids[i]);
    release_qnid(&p->qnid);
    farzfree(p->palPalEntry);
    farzfree(p->ids);
    p->palPalEntry = static_cast<sPalEntry*>(farzcalloc(static_cast<DWORD>(n), sizeof(sPalEntry)));
    p->ids = static_cast<PtUCObjectId**>(farzcalloc(static_cast<DWORD>(n), sizeof(void*)));
    p->palNumEntries = static_cast<WORD>(n);
    // The model's own count has to agree with the palette's; both are checked after loads.
    model_->npal = n;
    static const BYTE kGuid[16] = {};
    for (int i = 0; i < n; ++i) {
      p->palPalEntry[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
      if (ids) p->ids[i] = new PtUCObjectId(kGuid, static_cast<DWORD>(100 + i));
    }
    if (ids) p->qnid = new PtUCObjectId(kGuid, 99);
  }

  int Load(const FileSpec& f, const char* name = "colors.xvp") {
    const std::string path = pm::test::WriteTempFile(name, PaletteBytes(f)).string();
    return read_palette_file(path.c_str());
  }

  // Gives 0 for a missing id, so the expectation tables can write 0 for none.
  static DWORD IdOf(const PtUCObjectId* id) { return id ? id->GetNumber() : 0; }

  sModel* model_ = nullptr;
  _sCww ww_{};
};

TEST_F(PaletteFileTest, WrittenFileHasItsLayoutAndGoesThroughATvpFile) {
  Colours(3, true);
  const std::string path = (pm::test::TempDir() / "colors.xvp").string();
  write_palette_file(model_, path.c_str());
  EXPECT_TRUE(boxes_->Calls().empty());
  // The temporary file must be gone once the palette has been written.
  EXPECT_FALSE(std::filesystem::exists(pm::test::TempDir() / "colors.Tvp"));
  const std::string bytes = pm::test::ReadFile(path);
  // Makes sure of the 40 bytes that the checks below index into.
  ASSERT_GE(bytes.size(), 10u + 4 * 3 + 18);
  EXPECT_EQ(bytes.substr(0, 6), std::string("XVpal\0", 6));
  EXPECT_EQ(bytes.substr(6, 2), Le16(g_datarev));
  EXPECT_EQ(bytes.substr(8, 2), Le16(3));
  EXPECT_NE(bytes.substr(10, 4), Le32(0));  // the palette has an id
  // Offset 32: the 10 header bytes, 14 bytes of the block and two colours of 4 bytes.
  EXPECT_EQ(bytes[10 + 14 + 4 * 2], 2);     // colour 2's red
  EXPECT_EQ(bytes.substr(10 + 14 + 12, 4), Le32(0));
  // The palette's id and the three colour ids follow the block.
  EXPECT_EQ(bytes.size(), 10u + 4 * 3 + 18 + 4 * 24);

  // The temporary name blocked: the message names the target.
  std::filesystem::create_directory(pm::test::TempDir() / "blocked.Tvp");
  const std::string blocked = (pm::test::TempDir() / "blocked.xvp").string();
  write_palette_file(model_, blocked.c_str());
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].text,
            "Unable to open palette file " + blocked + ".\n\nPalette export aborted.");
}

TEST_F(PaletteFileTest, WrittenFileLoadsBack) {
  Colours(5, false);
  model_->pal->palPalEntry[4] = {9, 8, 7, 0};
  const std::string path = (pm::test::TempDir() / "back.xvp").string();
  write_palette_file(model_, path.c_str());
  // Wiped after writing, so the values checked below can come only from the file.
  model_->pal->palPalEntry[4] = {0, 0, 0, 0};
  EXPECT_EQ(read_palette_file(path.c_str()), 1);
  EXPECT_EQ(model_->pal->palPalEntry[4].peRed, 9);
  EXPECT_EQ(model_->pal->palPalEntry[4].peBlue, 7);
}

TEST_F(PaletteFileTest, FewerColoursOverwriteTheFirstOnesAndMoreGrowThePalette) {
  Colours(24, false);
  ASSERT_EQ(Load({77, 16}), 1);
  EXPECT_EQ(model_->npal, 24);
  EXPECT_EQ(model_->pal->palPalEntry[15].peGreen, 100);
  // The file has colours 0 to 15. From 16 on the grey made by Colours remains, where green equals
  // the index.
  EXPECT_EQ(model_->pal->palPalEntry[16].peGreen, 16);
  EXPECT_EQ(model_->pal->palPalEntry[23].peGreen, 23);

  ASSERT_EQ(Load({77, 32}), 1);
  EXPECT_EQ(model_->npal, 32);
  EXPECT_EQ(model_->pal->palNumEntries, 32);
  EXPECT_EQ(model_->pal->palPalEntry[31].peRed, 31);
  PALETTEENTRY e[40] = {};
  ASSERT_NE(model_->pal->hpal, nullptr);
  // Asks for 40 entries and gets 32, which shows that the GDI palette grew too and not just the
  // table in the model.
  EXPECT_EQ(GetPaletteEntries(model_->pal->hpal, 0, 40, e), 32u);
  EXPECT_EQ(e[31].peRed, 31);
  EXPECT_EQ(e[31].peGreen, 100);
}

TEST_F(PaletteFileTest, IdsTakenByRevision) {
  struct Case {
    const char* what;
    FileSpec file;
    bool model_ids;
    // The files have three colours, so colour 0 lies within what a load replaces and colour 3 just
    // beyond it.
    DWORD palette, colour0, colour3;  // after the load; 0 none
  };
  const Case cases[] = {
      {"revision 50 keeps the ids", {50, 3}, true, 99, 100, 103},
      {"revision 65 skips its colour words", {65, 3}, true, 99, 100, 103},
      {"revision 77 without an id into a model with ids", {77, 3}, true, 99, 100, 103},
      {"revision 77 without an id into a model without", {77, 3}, false, 0, 0, 0},
      {"revision 77 with ids replaces the first n", {77, 3, true}, true, 500, 600, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Colours(4, c.model_ids);
    if (!c.model_ids) {
      // Colour ids without a palette id: the first n are cleared.
      static const BYTE kGuid[16] = {};
      model_->pal->ids[0] = new PtUCObjectId(kGuid, 100);
      model_->pal->ids[3] = new PtUCObjectId(kGuid, 103);
    }
    ASSERT_EQ(Load(c.file), 1);
    EXPECT_EQ(IdOf(model_->pal->qnid), c.palette);
    EXPECT_EQ(IdOf(model_->pal->ids[0]), c.colour0);
    // In the case without a palette id, colour 3 was given id 103 above and must keep it, so the
    // table's value is not used there.
    EXPECT_EQ(IdOf(model_->pal->ids[3]), c.model_ids ? c.colour3 : 103u);
    // Whatever happens to the ids, the colours themselves are taken from the file.
    EXPECT_EQ(model_->pal->palPalEntry[2].peBlue, 200);
  }
}

TEST_F(PaletteFileTest, OpenDiagramsAreRepainted) {
  struct Repaints : pm::test::RecordingWindows {
    void repaintWindow(HWND w) override {
      Record().log.push_back("repaint " + std::to_string(reinterpret_cast<std::uintptr_t>(w)));
    }
  } windows;
  // The host is a local object, so it is unset again at the end of the test before it goes out of
  // scope.
  pm::diagramwin::SetPageWindowHost(&windows);
  model_->dgrs[0].hwnd = reinterpret_cast<HWND>(std::uintptr_t{77});
  ASSERT_EQ(Load({77, 2}), 1);
  // 77 is no real window, so the handle is cleared before the model is torn down.
  model_->dgrs[0].hwnd = nullptr;
  EXPECT_EQ(Record().log, std::vector<std::string>{"repaint 77"});
  pm::diagramwin::SetPageWindowHost(nullptr);
}

TEST_F(PaletteFileTest, RefusedFiles) {
  struct Case {
    const char* what;
    std::string name, bytes;
    int result;
    std::string message;  // "" none
  };
  std::string negative = PaletteBytes({77, 2});
  // Bytes 8 and 9 are the colour count; FF FF reads as -1.
  negative[8] = '\xFF', negative[9] = '\xFF';
  std::string beyond = PaletteBytes({40, 2});
  beyond[8] = 100;  // a short block of 410 bytes
  const std::string good = PaletteBytes({77, 4});
  const Case cases[] = {
      {"a newer revision", "newer.xvp", PaletteBytes({1000, 2}), 1,
       "Cannot open palette in\n" + (pm::test::TempDir() / "newer.xvp").string() +
           "\n because it has been saved from a newer version."},
      {"another extension", ".xv", good, 0, ""},
      {"not a palette file", "other.xvp", "XVpaX" + good.substr(5), 0,
       (pm::test::TempDir() / "other.xvp").string() +
           " is not in the correct Palette file format.\n\nPalette is not loaded."},
      {"a short file", "short.xvp", good.substr(0, good.size() - 5), 0, kBadData},
      {"a negative count", "negative.xvp", negative, 0, kBadData},
      {"a block beyond the file", "beyond.xvp", beyond, 0, kBadData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Colours(4, true);
    // Four colours of 4 bytes, the whole colour table, to be compared after the refusal.
    const std::string before =
        std::string(reinterpret_cast<const char*>(model_->pal->palPalEntry), 16);
    const size_t shown = boxes_->Calls().size();
    const std::string path = pm::test::WriteTempFile(c.name, c.bytes).string();
    // The extension case passes the bare name because its message repeats the path it was given. A
    // newer revision returns 1 even though nothing is loaded; the other refusals return 0.
    EXPECT_EQ(read_palette_file(c.name == ".xv" ? ".xv" : path.c_str()), c.result);
    // Calls pile up over the cases, so exactly one new box is expected for each.
    ASSERT_EQ(boxes_->Calls().size(), shown + 1);
    EXPECT_EQ(boxes_->Calls().back().text, c.message.empty() ? kNotXvp : c.message);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(model_->pal->palPalEntry), 16), before);
    EXPECT_EQ(model_->npal, 4);
  }
}

}  // namespace
