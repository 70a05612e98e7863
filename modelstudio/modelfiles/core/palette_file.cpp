/*
 * Exports the model's colours to a palette file and imports such a file into the model of the
 * current window. Both directions share one layout: signature, revision, colour count, then a
 * colour block whose shape depends on the revision. Import parses and checks the whole file before
 * it touches the model, then merges colours and ids, updates the GDI palette and repaints the open
 * diagrams.
 */
#include "modelstudio/modelfiles/core/palette_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/string_functions.h"
#include "modelstudio/diagramwin/core/page_window_host.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/ucid.h"
#include "uiresources/string_ids.h"

namespace {

constexpr char kSignature[6] = {'X', 'V', 'p', 'a', 'l', '\0'};
constexpr short kRevLongBlock = 51;  // the 4n+18 block and the colour words
constexpr short kRevIds = 71;        // id records instead of words

// Reads the file and releases what it read when it goes.
class PaletteIn {
 public:
  // Takes over the handle, so every return after construction closes it. An unreadable size counts
  // as zero bytes left, which makes the first read fail.
  explicit PaletteIn(HANDLE file) : file_(file) {
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    left_ = low == INVALID_FILE_SIZE ? 0 : (static_cast<std::int64_t>(high) << 32) | low;
  }
  ~PaletteIn() {
    release_qnid(&palette_id);
    for (PtUCObjectId*& id : ids) release_qnid(&id);
    CloseHandle(file_);
  }
  PaletteIn(const PaletteIn&) = delete;
  PaletteIn& operator=(const PaletteIn&) = delete;

  // Refuses a read beyond the bytes left before touching the file; the count drops only after a
  // successful read.
  bool Bytes(void* out, std::int64_t n) {
    if (n < 0 || n > left_ || !ReadBufferFromFile(file_, out, static_cast<int>(n))) return false;
    left_ -= n;
    return true;
  }
  bool I16(short& v) {
    BYTE b[2];
    if (!Bytes(b, 2)) return false;
    v = static_cast<short>(b[0] | (b[1] << 8));
    return true;
  }
  // A null id takes 4 bytes of the file, a present one 4 plus PtUCId::kByteSize, so left_ has to
  // follow what was actually read.
  bool Id(PtUCObjectId*& id) {
    id = nullptr;
    if (left_ < 4 || !ReadQNIdObj(file_, &id)) return false;
    left_ -= id ? 4 + static_cast<std::int64_t>(PtUCId::kByteSize) : 4;
    return true;
  }
  std::int64_t left() const { return left_; }

  PtUCObjectId* palette_id = nullptr;
  std::vector<PtUCObjectId*> ids;

 private:
  HANDLE file_;
  std::int64_t left_ = 0;
};

// At least five characters are needed, so a bare ".xvp" without a name is refused.
bool EndsWithXvp(const char* path) {
  const size_t n = std::strlen(path);
  return n >= 5 && bstrcmpi(path + n - 4, ".xvp") == 0;
}

// Grows the model's palette to n entries and ids (new ones zeroed).
bool GrowPalette(sModel* m, int n) {
  if (!m->pal) {
    m->pal = static_cast<sColr*>(farzcalloc(1, sizeof(sColr)));
    if (!m->pal) return false;
    m->pal->palVersion = kPaletteVersion;
  }
  sColr* p = m->pal;
  const int have = p->palPalEntry ? p->palNumEntries : 0;
  // Enough entries alone do not suffice: a palette without an id table goes on, to get one of n
  // slots.
  if (n <= have && p->ids) return true;
  void* entries = p->palPalEntry;
  void* ids = p->ids;
  const DWORD from = static_cast<DWORD>(have);
  if (!pm::procdata::GrowTable(entries, from, static_cast<DWORD>(n), sizeof(sPalEntry)) ||
      !pm::procdata::GrowTable(ids, p->ids ? from : 0, static_cast<DWORD>(n),
                               sizeof(PtUCObjectId*)))
    return false;
  p->palPalEntry = static_cast<sPalEntry*>(entries);
  p->ids = static_cast<PtUCObjectId**>(ids);
  p->palNumEntries = static_cast<WORD>(n > have ? n : have);
  return true;
}

void RepaintModel(const sModel* m) {
  auto& w = pm::diagramwin::CurrentPageWindowHost();
  for (int i = 0; m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (DiagSlotInUse(d) && d.hwnd) w.repaintWindow(d.hwnd);
  }
}

}  // namespace

void write_palette_file(sModel* m, const char* path) {
  if (!m || !path) return;
  pm::platform::BeginWaitCursor();
  std::string temp = path;
  // The third character from the end becomes 'T', so "a.xvp" is written as "a.Tvp" and an existing
  // file at path is not overwritten while writing.
  if (temp.size() >= 3) temp[temp.size() - 3] = 'T';
  HANDLE f = CreateFile(temp.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                        CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    pm::platform::EndWaitCursor();
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableOpenPaletteFile, path));
    return;
  }
  BYTE head[10];
  std::memcpy(head, kSignature, 6);
  // Revision and count go low byte first, as I16 reads them: 300 colours are stored as 2C 01.
  head[6] = static_cast<BYTE>(g_datarev & 0xFF), head[7] = static_cast<BYTE>(g_datarev >> 8);
  head[8] = static_cast<BYTE>(m->npal & 0xFF), head[9] = static_cast<BYTE>((m->npal >> 8) & 0xFF);
  const bool ok = WriteBufferToFile(f, head, 10) && wr_Colors(f, m);
  CloseHandle(f);
  pm::platform::EndWaitCursor();
  if (!ok) {
    // The partial file stays under its temporary name.
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableExportPaletteFile, path));
    return;
  }
  RenameTempFile(temp.c_str(), path);
}

int read_palette_file(const char* path) {
  if (!path) return 0;
  if (!EndsWithXvp(path)) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrXVPFilePaletteLoaded, path));
    return 0;
  }
  HANDLE f = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableOpenFilePalette, path));
    return 0;
  }
  PaletteIn in(f);
  auto bad = [] {
    pm::platform::WarningBox(
        LoadMsgStr(pm::uiresources::kStrErrorWhileLoadingFileCannotProcessPalette));
    return 0;
  };
  char sig[6];
  if (!in.Bytes(sig, 6)) return bad();
  if (std::memcmp(sig, kSignature, 6) != 0) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrCorrectPaletteFileFormat, path));
    return 0;
  }
  short r = 0, n = 0;
  if (!in.I16(r)) return bad();
  if (r > g_datarev) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrCannotOpenPaletteBecause, path));
    return 1;
  }
  if (!in.I16(n)) return bad();
  sModel* m = g_cww ? g_cww->model : nullptr;
  if (!m) {
    pm::platform::WarningBox(LoadMsgStr(pm::uiresources::kStrCannotReadPaletteFile));
    return 0;
  }
  // A negative count or a block beyond the file is damage, whatever size
  // the revision's block field could say.
  const std::int64_t block = r < kRevLongBlock ? 4LL * n + 10 : 4LL * n + 18;
  if (n < 0 || block > in.left()) return bad();
  std::vector<BYTE> b(static_cast<size_t>(block));
  if (!in.Bytes(b.data(), block)) return bad();
  const int first = r < kRevLongBlock ? 6 : 14;
  // From revision 71 on, id records follow the block only when its first four bytes are not all
  // zero.
  const bool present = r >= kRevLongBlock && (b[0] | b[1] | b[2] | b[3]) != 0;
  bool file_ids = false;
  if (r >= kRevLongBlock && r < kRevIds) {
    // These 4n bytes are read only to check that the file holds them; their content is dropped.
    std::vector<BYTE> words(static_cast<size_t>(n) * 4);
    if (!in.Bytes(words.data(), 4LL * n)) return bad();
  } else if (r >= kRevIds && present) {
    if (!in.Id(in.palette_id)) return bad();
    in.ids.assign(static_cast<size_t>(n), nullptr);
    for (PtUCObjectId*& id : in.ids)
      if (!in.Id(id)) return bad();
    file_ids = true;
  }
  // A smaller file never shrinks the palette: 4 colours read into a model of 10 replace entries 0
  // to 3 and leave 4 to 9 alone.
  const bool grows = n > m->npal;
  if (!GrowPalette(m, n > m->npal ? n : m->npal)) return bad();
  sColr* p = m->pal;
  for (int i = 0; i < n; ++i)
    p->palPalEntry[i] = {b[first + 4 * i], b[first + 4 * i + 1], b[first + 4 * i + 2],
                         b[first + 4 * i + 3]};
  if (r >= kRevIds) {
    // The file's ids win when it carries a palette id or the model has none. Otherwise the model
    // keeps its own ids and the file's only fill empty slots.
    if (in.palette_id || !p->qnid) {
      release_qnid(&p->qnid);
      p->qnid = in.palette_id;
      // Ownership has passed to the model; without this the reader's destructor would release the
      // id the model now holds.
      in.palette_id = nullptr;
      for (int i = 0; i < n; ++i) {
        release_qnid(&p->ids[i]);
        if (file_ids) std::swap(p->ids[i], in.ids[static_cast<size_t>(i)]);
      }
    } else {
      // Swapping leaves a null in the reader's list, so its destructor releases only the ids that
      // were not taken.
      for (int i = 0; file_ids && i < n; ++i)
        if (!p->ids[i]) std::swap(p->ids[i], in.ids[static_cast<size_t>(i)]);
    }
  }
  if (grows) {
    m->npal = n;
    p->palNumEntries = static_cast<WORD>(n);
    if (p->hpal) ResizePalette(p->hpal, static_cast<UINT>(n));
  }
  if (p->hpal) {
    // At most the first 256 colours go to the GDI palette; the model keeps the rest.
    const int shown = m->npal < 256 ? m->npal : 256;
    std::vector<PALETTEENTRY> e(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i)
      e[static_cast<size_t>(i)] = {p->palPalEntry[i].peRed, p->palPalEntry[i].peGreen,
                                   p->palPalEntry[i].peBlue, p->palPalEntry[i].peFlags};
    SetPaletteEntries(p->hpal, 0, static_cast<UINT>(shown), e.data());
  }
  RepaintModel(m);
  return 1;
}
