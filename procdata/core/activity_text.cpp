/*
 * Exchanges activity texts between a model file and a tab-separated file. Both entry points work
 * inside WithLoadedModel, which makes the loaded model current for the duration and then frees it.
 * The export collects pairs with ActivityHierarchyPairs and writes one ActivityHierarchyLine for
 * each. The import runs ReadActivityDictionary, which pulls fields through TextReader and
 * ReadField and matches names through a CsActivIndex. It changes only the loaded copy, so a text
 * rejected halfway leaves no trace once that copy is dropped.
 */
#include "procdata/core/activity_text.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "base/basicutil/file_strings.h"
#include "base/basicutil/status_strings.h"
#include "platform/core/services.h"
#include "platform/core/warning_box.h"
#include "platform/core/winfile.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/xvpp.h"
#include "uiresources/string_ids.h"

namespace pm::procdata {
namespace {

// A field holds at most this many characters before its TAB.
constexpr std::size_t kFieldBuffer = 524288;

// Any set bit counts as in use, kActInuseMark included, so the walk has to test the mark
// separately. A negative id answers false, which lets callers pass -1.
bool ActInUse(const sModel* m, int id) {
  return m->acts && id >= 0 && id < m->actslots && m->acts[id].inuse;
}

// Closes the handle when it goes.
struct FileCloser {
  HANDLE h;
  ~FileCloser() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// Takes the loaded model out of the list and frees it.
void DropModel(sModel* model) {
  UnlinkModel(model);
  free_model(model);
}

// Loads the model file as the current model, runs work on it, frees it and
// puts the current model back. 0 when a path is null or the load fails.
template <typename Work>
int WithLoadedModel(const char* model_path, const char* other_path, Work work) {
  // The load delivers its model through gp_cm, so the caller's current model is set aside first.
  // The result must not point into the loaded model, which is freed before the return.
  sModel* const previous = gp_cm;
  gp_cm = nullptr;
  int result = 0;
  if (model_path && other_path && xvpp_read_model(model_path)) {
    sModel* model = gp_cm;
    result = work(model);
    DropModel(model);
  }
  gp_cm = previous;
  return result;
}

// A missing text still writes its TAB, which keeps the later columns in place.
void AppendField(std::string& line, const char* text) {
  if (text) line += text;
  line += '\t';
}

// Reads a file byte by byte through a block buffer.
class TextReader {
 public:
  explicit TextReader(HANDLE file) : file_(file), block_(kBlock) {}
  // The next byte, -1 at the end of the file (or a failed read).
  int Get() {
    // Both start at 0, so the first call fills the block. After a failed read they stay equal, and
    // a further call tries to read again.
    if (pos_ == len_) {
      DWORD got = 0;
      if (!ReadFile(file_, block_.data(), kBlock, &got, nullptr) || got == 0) return -1;
      len_ = got;
      pos_ = 0;
    }
    // Without the unsigned cast a byte 0xFF could become -1 where char is signed and pass for the
    // end of the file.
    return static_cast<unsigned char>(block_[pos_++]);
  }

 private:
  static constexpr DWORD kBlock = 65536;
  HANDLE file_;
  std::vector<char> block_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

enum class Field { kRead, kEnd, kTooLong };

// The characters up to the next TAB (the TAB consumed).
Field ReadField(TextReader& in, std::string& field) {
  // On kEnd and kTooLong the field holds only the part read so far. The longest field that passes
  // has 524287 characters; one more before the TAB gives kTooLong.
  field.clear();
  for (;;) {
    const int c = in.Get();
    if (c < 0) return Field::kEnd;
    if (c == '\t') return Field::kRead;
    if (field.size() + 1 >= kFieldBuffer) return Field::kTooLong;
    field += static_cast<char>(c);
  }
}

// The old string is freed before the copy is made, so text must not depend on the slot's storage.
void Replace(char*& slot, const std::string& text) {
  farzfree(slot);
  slot = DupText(text.c_str());
}

}  // namespace

std::vector<std::pair<int, int>> ActivityHierarchyPairs(sModel* m) {
  std::vector<std::pair<int, int>> pairs;
  if (!m || !m->acts || m->actslots <= 0) return pairs;
  pairs.reserve(static_cast<std::size_t>(m->actslots));
  // A mark left over from earlier would make the walk take an activity for visited and skip it.
  for (int i = 0; i < m->actslots; ++i) m->acts[i].inuse &= static_cast<BYTE>(~kActInuseMark);
  // The first decomposition of each activity and the first context diagram.
  std::vector<int> decomp(static_cast<std::size_t>(m->actslots), -1);
  int context = -1;
  for (int d = 0; m->dgrs && d < m->dgrslots; ++d) {
    const sDiagr& dg = m->dgrs[d];
    if (!DiagSlotInUse(dg) || dg.sub != 0) continue;
    if (dg.kind == kDiagContext && context < 0) context = d;
    if (dg.kind == kDiagDecomposition && dg.actid >= 0 && dg.actid < m->actslots &&
        decomp[static_cast<std::size_t>(dg.actid)] < 0)
      decomp[static_cast<std::size_t>(dg.actid)] = d;
  }
  // Depth first without recursion: each frame is a diagram, its next box and
  // the level of its boxes.
  struct Frame {
    int dgrid, box, level;
  };
  std::vector<Frame> stack;
  if (context >= 0) stack.push_back({context, 0, 1});
  while (!stack.empty()) {
    // The reference is valid only until the push_back below, which may move the frames. The box
    // index is advanced before that, so the parent resumes at its next box when the child diagram
    // is done.
    Frame& f = stack.back();
    if (f.box >= HierarchyBoxCount(m, f.dgrid)) {
      stack.pop_back();
      continue;
    }
    const int id = HierarchyBoxActid(m, f.dgrid, f.box++);
    const int level = f.level;
    // The range test must come before decomp is indexed with the id. The mark lets each activity
    // open its decomposition only once, which ends cycles. If the context shows 0, 0 decomposes
    // into 1 and 2, and 1 into 3, the pairs are (1,0), (2,1), (3,3), (2,2).
    if (!ActInUse(m, id) || (m->acts[id].inuse & kActInuseMark)) continue;
    m->acts[id].inuse |= kActInuseMark;
    pairs.emplace_back(level, id);
    if (const int child = decomp[static_cast<std::size_t>(id)]; child >= 0)
      stack.push_back({child, 0, level + 1});
  }
  // What is in use but unmarked was not reached and follows in slot order; the mark is tested
  // before it is cleared.
  for (int i = 0; i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    if (!(a.inuse & kActInuseMark)) pairs.emplace_back(-1, i);
    a.inuse &= static_cast<BYTE>(~kActInuseMark);
  }
  return pairs;
}

// The id must be a valid slot, as it is not checked. Activity 7 on level 2 with only the name
// Paint gives 7, 2 and Paint, each with its TAB, then five more TABs and the line end.
std::string ActivityHierarchyLine(const sModel* m, int level, int actid) {
  const sActiv& a = m->acts[actid];
  std::string line = std::to_string(actid) + '\t' + std::to_string(level) + '\t';
  AppendField(
      line, a.name && *a.name ? a.name : LoadMsgStr1d(pm::uiresources::kStrUntitledObject, actid));
  AppendField(line, a.defn);
  AppendField(line, a.notes ? a.notes->note : nullptr);
  AppendField(line, a.status);
  AppendField(line, a.author);
  AppendField(line, a.source);
  line += "\r\n";
  return line;
}

int ReadActivityDictionary(sModel* m, const char* text_path) {
  HANDLE file = CreateFile(text_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrOpenFile, text_path));
    return 0;
  }
  FileCloser closer{file};
  dirty_mod(m);
  // Built once before the loop, so each new activity must be added to it; otherwise a second line
  // with the same name would create another activity.
  CsActivIndex index(m);
  TextReader in(file);
  std::string name;
  std::string field;
  for (;;) {
    const Field got = ReadField(in, name);
    if (got == Field::kEnd) return 1;
    if (got == Field::kTooLong || name.empty()) return 0;
    LONG position = 0;
    // Box type 0 matches any activity. On a miss, position is the insertion point that AddIdx uses
    // below; nothing may change the index in between.
    LONG id = index.FindID(name.c_str(), 0, position);
    if (id < 0) {
      id = new_activ(m);
      if (!ActInUse(m, id)) return 0;
      m->acts[id].name = DupText(name.c_str());
      index.AddIdx(position, id);
    }
    sActiv& a = m->acts[id];
    // Once a name is read, all five fields must follow with their TABs; a text that ends within
    // them fails. An empty field is skipped, so an import cannot erase a text.
    for (int f = 0; f < 5; ++f) {
      if (ReadField(in, field) != Field::kRead) return 0;
      if (field.empty()) continue;
      switch (f) {
        case 0:
          Replace(a.defn, field);
          break;
        case 1:
          if (!a.notes) a.notes = new_notes();
          if (!a.notes) return 0;
          Replace(a.notes->note, field);
          break;
        case 2:
          // Status does not go through Replace: the old value is released with free_status and the
          // new text is resolved before it is stored.
          free_status(a.status);
          a.status = qn_resolve_status(DupText(field.c_str()));
          break;
        case 3:
          Replace(a.author, field);
          break;
        default:
          Replace(a.source, field);
          break;
      }
    }
    // The last line may end right after its fifth TAB, without CR LF; a CR alone at the end fails.
    const int cr = in.Get();
    if (cr < 0) return 1;
    if (cr != '\r' || in.Get() != '\n') return 0;
  }
}

}  // namespace pm::procdata

using namespace pm::procdata;

int ExportActivityHeirarchyFromXV1(const char* model_path, const char* output_path) {
  return WithLoadedModel(model_path, output_path, [output_path](sModel* m) {
    // Leaves before the output is created, so a model without activities does not truncate an
    // existing file.
    if (m->nacts == 0) return 0;
    const auto pairs = ActivityHierarchyPairs(m);
    HANDLE out = CreateFile(output_path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      pm::platform::WarningBox(LoadMsgStr1(pm::uiresources::kStrUnableOpen, output_path));
      return 0;
    }
    FileCloser closer{out};
    for (const auto& [level, id] : pairs) {
      if (!WriteStringNoByteCountToFile(out, ActivityHierarchyLine(m, level, id).c_str())) {
        pm::platform::WarningBox(
            LoadMsgStr1(pm::uiresources::kStrUnableWriteExportAborted, output_path));
        return 0;
      }
    }
    return 1;
  });
}

int ImportActivityDictionaryToXV1(const char* text_path, const char* model_path) {
  return WithLoadedModel(model_path, text_path, [&](sModel* m) {
    if (!ReadActivityDictionary(m, text_path)) return 0;
    return xvpp_write_model(m, model_path, kSaveOrdinary);
  });
}
