/*
 * Carries a report definition between memory and the server. SetProperty only stores the text;
 * ServerCreate registers the name, adopts the id that comes back and then sends the text under
 * that id as numbered pieces. Renaming and deleting start with ServerGetReportId, which overwrites
 * the object's id with the one found on the server, so they do not depend on the id it had before.
 */
#include "repository/repocore/report_def.h"

#include <cstring>
#include <vector>

#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr int kText = 0x2;
constexpr int kNumber = 0x1;
constexpr int kLongId = 0x40;
constexpr int kInOutNumber = static_cast<int>(0xFFFF8001u);

}  // namespace

CQNReportDef::CQNReportDef(const char* name, CQNObject* owner, DWORD id)
    : CQNBaseObject(static_cast<unsigned short>(CQNRepository::m_nReportDefClass), name, owner,
                    id) {
  AddObject(this, sizeof(CQNReportDef));
}

CQNReportDef::~CQNReportDef() {
  Clear();
  // Undoes the constructor's AddObject with the same size; the two calls must stay a pair.
  DeleteObject(this, sizeof(CQNReportDef));
}

// "ab  cd" with a longest piece of 4 gives "ab" and "  cd": the blanks at a cut move to the front
// of the next piece, so joining the pieces restores the text. The last piece is not trimmed. An
// empty text gives one empty piece.
std::vector<std::string> CQNReportDef::SplitDefinition(const std::string& text,
                                                       std::size_t longest) {
  std::vector<std::string> pieces;
  // With 0 the cut would stay 0 and the loop would never advance.
  if (longest == 0) longest = 1;
  std::size_t at = 0;
  while (text.size() - at > longest) {
    // After the last non-blank character of the window; an all-blank
    // window is cut at its end.
    std::size_t cut = longest;
    while (cut > 0 && text[at + cut - 1] == ' ') --cut;
    if (cut == 0) cut = longest;
    pieces.push_back(text.substr(at, cut));
    at += cut;
  }
  pieces.push_back(text.substr(at));
  return pieces;
}

TVRRC CQNReportDef::ServerCreate() {
  PreServerCreate();
  QNOLongId origin(true);
  BYTE value[QNOLongId::kBufferBytes];
  origin.GetBuffer(value);
  const char* name = GetName() != nullptr ? GetName() : "";
  LONG id = static_cast<LONG>(GetId());
  TVRRC rc = ServerCall("qn_ReportDef_New", nullptr, 3, kText, const_cast<char*>(name),
                        static_cast<int>(std::strlen(name)), kLongId, static_cast<void*>(value),
                        QNOLongId::kBufferBytes, kInOutNumber, static_cast<void*>(&id), 4);
  // The id must be set before the definition is sent, since the pieces are stored under GetId.
  SetId(static_cast<DWORD>(id));
  if (rc == 0) {
    std::memcpy(GetOriginIdPtr(), value, 20);
    // A version that is already set is kept.
    if (GetVersion() == 0) SetVersion(1);
    rc = ServerCreateDefinition();
  }
  // Runs after a failure as well, so that it matches PreServerCreate on each path.
  PostServerCreate();
  return rc;
}

TVRRC CQNReportDef::ServerCreateDefinition() {
  const std::vector<std::string> pieces = SplitDefinition(m_strDefinition, GetMaxStringArg());
  LONG id = static_cast<LONG>(GetId());
  LONG zero = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Pieces are numbered from 0 in text order. The first one that fails ends the loop, and its
    // code becomes the result of ServerCreate.
    SHORT number = static_cast<SHORT>(i);
    std::string piece = pieces[i];
    const TVRRC rc =
        ServerCall("qn_ReportProp_New", nullptr, 4, kNumber, static_cast<void*>(&id), 4, kNumber,
                   static_cast<void*>(&zero), 4, kNumber, static_cast<void*>(&number), 2, kText,
                   static_cast<void*>(piece.data()), static_cast<int>(piece.size()));
    if (rc != 0) return rc;
  }
  return 0;
}

bool CQNReportDef::ServerGetReportId() {
  HRTM table = 0;
  CArray<CString> parameters;
  // The name travels as the only element of an array whose address is the query's argument, the
  // form in which CQNObject::Eval reads ArrayValue0.
  parameters.push_back(GetName() != nullptr ? GetName() : "");
  const TVRRC rc = ServerExecuteQuery("Report Definition Get Id", nullptr, &table, 1,
                                      reinterpret_cast<unsigned long>(&parameters),
                                      GetCurrentRepository(), nullptr, nullptr, nullptr, 0);
  bool found = false;
  if (rc == 0 && table != 0 && rtm_get_nrows(table) > 0) {
    const int col = rtm_col_index(table, "Object Id");
    // Only the first row is used. If there is no row or no such column, the object's id stays as
    // it was.
    if (col >= 0) {
      SetId(static_cast<DWORD>(rtm_row_val(col, rtm_nth_row(table, 0)).AsLong()));
      found = true;
    }
  }
  // The table is released even when the query reported an error but still handed one out.
  if (table != 0) rtm_delete(table);
  return found;
}

TVRRC CQNReportDef::ServerRename(const char* name) {
  if (!ServerGetReportId()) return 0;
  const char* text = name != nullptr ? name : "";
  LONG id = static_cast<LONG>(GetId());
  return ServerCall("qn_ReportDef_Rename", nullptr, 2, kText, const_cast<char*>(text),
                    static_cast<int>(std::strlen(text)), kNumber, static_cast<void*>(&id), 4);
}

TVRRC CQNReportDef::ServerDelete() {
  if (!ServerGetReportId()) return 0;
  LONG id = static_cast<LONG>(GetId());
  return ServerCall("qn_ReportDef_Delete", nullptr, 1, kNumber, static_cast<void*>(&id), 4);
}

TVRRC CQNReportDef::SetProperty(const char* name, int type, WORD length, const void* value) {
  if (name != nullptr &&
      (std::strcmp(name, "MiscDefinition") == 0 || std::strcmp(name, "MiscName") == 0)) {
    if (type != 2) return 28;
    const char* text = static_cast<const char*>(value);
    // The length is an upper bound: "abc" with length 10 takes 3 characters, and a text without a
    // terminator is cut at the length. Null counts as empty.
    std::string taken = text != nullptr ? std::string(text, strnlen(text, length)) : std::string();
    if (std::strcmp(name, "MiscDefinition") == 0) {
      m_strDefinition = std::move(taken);
      m_bHasDefinition = true;
    } else {
      SetName(taken.c_str());
    }
    return 0;
  }
  return CQNBaseObject::SetProperty(name, type, length, value);
}

TVRRC CQNReportDef::GetProperty(const char* name, int type, WORD length, void* buffer) {
  if (name != nullptr &&
      (std::strcmp(name, "MiscDefinition") == 0 || std::strcmp(name, "MiscName") == 0)) {
    if (type != 2) return 28;
    const std::string text = std::strcmp(name, "MiscName") == 0
                                 ? std::string(GetName() != nullptr ? GetName() : "")
                                 : m_strDefinition;
    if (buffer == nullptr || length == 0) return kTvrFailure;
    // The terminator needs room too, so a text of 5 characters requires a length of 6. When it
    // does not fit, the buffer holds an empty text instead of a cut one.
    if (text.size() + 1 > length) {
      static_cast<char*>(buffer)[0] = '\0';
      return 29;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
  }
  return CQNBaseObject::GetProperty(name, type, length, buffer);
}
