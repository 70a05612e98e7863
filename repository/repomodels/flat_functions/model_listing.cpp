// The objects of a stored model for other programs, found by the model's
// repository path, with a change stamp that lets the caller skip a model
// that has not changed since it last asked.
#include <cctype>
#include <string>

#include "repository/repomodels/flat_functions/flat_support.h"
#include "repository/repomodels/qn_path.h"

using namespace pm::repomodels::flat;

namespace {

const char* const kNoStamp = "--------------";

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

std::string CellText(HRTM table, int col, HRTMROW row) {
  if (col < 0 || rtm_is_null(col, row)) return std::string();
  if (rtm_col_type(table, col) == RTM_COL_STRING) {
    const char* t = rtm_row_val(col, row).AsText();
    return t != nullptr ? t : "";
  }
  return std::to_string(rtm_row_val(col, row).AsLong());
}

LONG CellNumber(HRTM table, int col, HRTMROW row) {
  if (col < 0 || rtm_is_null(col, row)) return 0;
  const int type = rtm_col_type(table, col);
  if (type == RTM_COL_SHORT) return static_cast<SHORT>(rtm_row_val(col, row).low & 0xFFFF);
  if (type == RTM_COL_STRING) return std::atol(CellText(table, col, row).c_str());
  return rtm_row_val(col, row).AsLong();
}

// The model's id and stamp; 0 to go on, else the code to
// answer (the stamp set as the rules say).
TVRRC FindModel(DWORD first, const CString& path, CString& stamp, CArray<CString>& parameters) {
  parameters.clear();
  parameters.push_back(std::to_string(first));
  const QNOPath parsed(path);
  if (!parsed.IsQuillonService()) return kTvrNotApplicable;
  const CString library = parsed.Library();
  const CString model = parsed.Model();
  if (!QNIsConnected()) {
    stamp = kNoStamp;
    return kTvrNoCurrentRepository;
  }
  const DWORD repository = QNGetCurrentRepository();
  HRTM table = QNQueryExecute(repository, "Client Based Models Map", &parameters, nullptr, 20);
  if (table == 0) {
    stamp = kNoStamp;
    return kTvrModelNotFound;
  }
  const int id = rtm_col_exists(table, "Object Id") ? rtm_col_index(table, "Object Id") : -1;
  const int name = rtm_col_exists(table, "Object Name") ? rtm_col_index(table, "Object Name") : -1;
  const int cls = rtm_col_exists(table, "Class Id") ? rtm_col_index(table, "Class Id") : -1;
  const int container =
      rtm_col_exists(table, "Container Id") ? rtm_col_index(table, "Container Id") : -1;
  const int created = rtm_col_exists(table, "Created") ? rtm_col_index(table, "Created") : -1;
  const int updated = rtm_col_exists(table, "Updated") ? rtm_col_index(table, "Updated") : -1;
  bool haveLibrary = false;
  LONG libraryId = 0;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    if (CellNumber(table, cls, row) == 2 && CellText(table, name, row) == library) {
      libraryId = CellNumber(table, id, row);
      haveLibrary = true;
      break;
    }
  }
  bool haveModel = false;
  LONG modelId = 0;
  std::string modelStamp;
  if (haveLibrary) {
    for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
      if (CellNumber(table, cls, row) != 2 && CellNumber(table, container, row) == libraryId &&
          CellText(table, name, row) == model) {
        modelId = CellNumber(table, id, row);
        modelStamp = CellText(table, updated, row);
        if (modelStamp.empty()) modelStamp = CellText(table, created, row);
        haveModel = true;
        break;
      }
    }
  }
  rtm_delete(table);
  if (!haveModel) {
    stamp = kNoStamp;
    return kTvrModelNotFound;
  }
  if (SameNoCase(stamp, modelStamp)) return kTvrNothingToDo;
  stamp = modelStamp;
  parameters.push_back(std::to_string(modelId));
  return 0;
}

}  // namespace

extern "C" {

HRTM QNCllbckGetModelObjects(DWORD first, CString path, CString& stamp) {
  return Guard("QNCllbckGetModelObjects", HRTM{0}, [&]() -> HRTM {
    CArray<CString> parameters;
    if (FindModel(first, path, stamp, parameters) != 0) return 0;
    return QNQueryExecute(QNGetCurrentRepository(), "Model Based Object Property Map", &parameters,
                          nullptr, 50);
  });
}

TVRRC QNCllbckGetModelObjectsFiltered(DWORD first, CString path, CString& stamp,
                                      CKWAbstractQueryCallback* filter, void* data) {
  return Guard("QNCllbckGetModelObjectsFiltered", kTvrFailure, [&]() -> TVRRC {
    CArray<CString> parameters;
    const TVRRC found = FindModel(first, path, stamp, parameters);
    if (found != 0) return found;
    return CQNObject::ServerExecuteQuery("Model Based Object Property Map", nullptr, nullptr, 1,
                                         reinterpret_cast<unsigned long>(&parameters),
                                         CQNObject::GetCurrentRepository(), nullptr, filter, data,
                                         0);
  });
}

}  // extern "C"
