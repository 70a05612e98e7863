// Path tables of any rows (object flags, information kinds, item ids and
// codes, nulls, columns of other kinds) built into steps and driven from an
// object whose information table, object lists, property lists and lists
// of lists come from the input too (handles of live and unknown objects).
// No crash, no endless walk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/search_path.h"

namespace {

using Input = pm::fuzz::ByteReader;

// Input bytes first decide how many objects and path rows are built, then, while RunSearchPath
// walks from the first object, what GetInfoList answers. All objects share one reader and one list
// of each other, so tables are made as the walk asks for them and can lead back to an object
// already visited. Once the reader is used up its bytes are 0 and GetInfoList adds no rows of its
// own. The callback counts the values delivered, and that count is checked against the walk's own
// answer.
const char* const kKinds[] = {"object info", "object list", "prop list", "list list", "other"};

// An object whose information table the input gives.
class FuzzObject : public CQNBaseObject {
 public:
  FuzzObject(DWORD id, Input* in, std::vector<FuzzObject*>* all)
      : CQNBaseObject(5, "o", nullptr, id), in_(in), all_(all) {}
  // Rows come from the bytes not yet read, so two calls on one object can answer different tables.
  HRTM GetInfoList(int withObject) override {
    HRTM t = CQNObject::GetInfoList(withObject);
    const int rows = in_->Byte() % 5;
    for (int r = 0; r < rows; ++r) {
      const HRTMROW row = rtm_row_add(t);
      // Ids 0 to 3 and codes 0 to 2 are also the ranges the path steps draw from, so steps and
      // rows can match.
      rtm_row_set(t, row, rtm_col_index(t, "Item ID"), RtmValue::Number(in_->Byte() % 4));
      if (in_->Byte() % 2)
        rtm_row_set(t, row, rtm_col_index(t, "Item Code"), RtmValue::Number(in_->Byte() % 3));
      switch (in_->Byte() % 5) {
        case 0:
          rtm_row_set(t, row, rtm_col_index(t, "String Value"), RtmValue::Text("s"));
          break;
        case 1:
          rtm_row_set(t, row, rtm_col_index(t, "Text Value"), RtmValue::Text("t"));
          break;
        case 2:
          rtm_row_set(t, row, rtm_col_index(t, "Object Value"), RtmValue::Number(Handle()));
          break;
        case 3:
          rtm_row_set(t, row, rtm_col_index(t, "List Value"), RtmValue::Table(List()));
          break;
        default:
          break;
      }
    }
    return t;
  }

 private:
  // With three objects, byte 7 gives 7 % 4 = 3, then index 7 % 3 = 1, the second object; byte 8
  // comes back as the plain number 8.
  LONG Handle() {
    const std::uint8_t b = in_->Byte();
    if (b % 4 == 0 || all_->empty()) return b;  // no object or an unknown handle
    return static_cast<LONG>((*all_)[b % all_->size()]->GetHandle());
  }
  // A fresh table of a kind the input picks, owned by the cell it goes to.
  HRTM List() {
    const std::uint8_t kind = in_->Byte() % 3;
    HRTM t = 0;
    if (kind == 0) {
      t = CQNObject::GetObjectList();
      for (int r = in_->Byte() % 4; r > 0; --r)
        rtm_row_set(t, rtm_row_add(t), 2, RtmValue::Number(Handle()));
    } else if (kind == 1) {
      t = CQNObject::GetInfoList(0);
      for (int r = in_->Byte() % 4; r > 0; --r) {
        const HRTMROW row = rtm_row_add(t);
        rtm_row_set(t, row, rtm_col_index(t, "Item Code"), RtmValue::Number(in_->Byte() % 3));
        rtm_row_set(t, row, rtm_col_index(t, "String Value"), RtmValue::Text("p"));
      }
    } else {
      t = rtm_create("list list", 0, 1);
      rtm_col_add(t, RTM_COL_RTM, "List");
      // At depth 3 a list of lists gets no rows, so tables nest at most four deep and the
      // recursion ends on any input.
      for (int r = in_->Byte() % 3; r > 0 && depth_ < 3; --r) {
        ++depth_;
        rtm_row_set(t, rtm_row_add(t), 0, RtmValue::Table(List()));
        --depth_;
      }
    }
    return t;
  }

  Input* in_;
  std::vector<FuzzObject*>* all_;
  int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  std::vector<FuzzObject*> objects;
  // At least one object is made because the walk starts from objects[0].
  for (int i = in.Byte() % 4 + 1; i > 0; --i)
    objects.push_back(new FuzzObject(static_cast<DWORD>(objects.size() + 1), &in, &objects));
  const HRTM path = rtm_create("search path", 0, 6);
  // A byte divisible by 8 makes Item ID a text column, so the row loop checks the column's kind
  // before it writes a number.
  const int id = rtm_col_add(path, in.Byte() % 8 ? RTM_COL_LONG : RTM_COL_STRING, "Item ID");
  const int code = rtm_col_add(path, RTM_COL_LONG, "Item Code");
  rtm_col_add(path, RTM_COL_LONG, "Level");
  const int isObject = rtm_col_add(path, RTM_COL_SHORT, "Is Object");
  const int name = rtm_col_add(path, in.Byte() % 8 ? RTM_COL_STRING : RTM_COL_LONG, "RTM Name");
  rtm_col_add(path, RTM_COL_LONG, "Results Col");
  for (int c : {id, code, isObject, name}) rtm_col_init_null(path, c);
  for (int steps = in.Byte() % 6; steps > 0; --steps) {
    const HRTMROW row = rtm_row_add(path);
    // Bit 0 sets the object flag, bit 1 asks for a name and the higher bits choose it: 10 is
    // binary 1010, so no flag, and 10 >> 2 = 2 picks "prop list".
    const std::uint8_t b = in.Byte();
    if (b & 1) rtm_row_set(path, row, isObject, RtmValue::Number(1));
    if (b & 2) {
      if (rtm_col_type(path, name) == RTM_COL_STRING) {
        rtm_row_set(path, row, name, RtmValue::Text(kKinds[(b >> 2) % 5]));
      } else {
        rtm_row_set(path, row, name, RtmValue::Number(b));
      }
    }
    if (rtm_col_type(path, id) == RTM_COL_LONG)
      rtm_row_set(path, row, id, RtmValue::Number(in.Byte() % 4));
    if (in.Byte() % 2) rtm_row_set(path, row, code, RtmValue::Number(in.Byte() % 3));
  }
  long found = 0;
  const long values = pm::repocore::RunSearchPath(
      path, objects[0],
      [&](CSearchPathNode& last) {
        ++found;
        unsigned long v = 0;
        if (last.GetValue(v)) last.SetResult(v);
      },
      2000);
  // A negative answer is accepted without comparing the count.
  if (values >= 0 && values != found) std::abort();
  rtm_delete(path);
  for (FuzzObject* o : objects) o->Drop();
  return 0;
}
