// Query parameters: the keyword table, what every object and the repository
// supply for each parameter, and the substitution of a query's keywords.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"

// Turns a query text holding %keywords into the finished SQL. SubstituteKeywords walks the text
// once, looks each keyword up in this table and has the row's parameter evaluated by Eval; a
// keyword that gets no value there is offered to the call-back. The third column picks the route:
// 1 asks the object the query is about, if one is given, and 0 asks the repository, which receives
// the same number as an argument. Whether that argument is read as an id or as the address of a
// text, name or array depends on the parameter. The walk also tracks whether it stands inside an
// apostrophe literal, which decides how a value is inserted.
const CQNObject::QUERY_KEYWORD CQNObject::m_KeywordTable[] = {
    {ObjectId, "%ObjectId", 1},
    {Version, "%Version", 1},
    {RepositoryObjectId, "%RepositoryObjectId", 0},
    {SessionId, "%SessionId", 0},
    {UserId, "%UserId", 0},
    {LibraryId, "%LibraryId", 1},
    {AccessId, "%AccessId", 1},
    {LibraryClass, "%LibraryClass", 0},
    {DiagramClass, "%DiagramClass", 0},
    {PermProfileClass, "%PermProfileClass", 0},
    {UserClass, "%UserClass", 0},
    {Independent, "%Independent", 0},
    {Snapshot, "%Snapshot", 0},
    {ClassId, "%ClassId", 1},
    {FullSubjectName, "%FullSubjectName", 0},
    {SubjectAreaId, "%SubjectAreaId", 1},
    {RepositorySubjectAreaId, "%RepositorySubjectAreaId", 0},
    {RepositoryClassId, "%RepositoryClassId", 0},
    {ParentObjectId, "%ParentObjectId", 1},
    {ReportDefClass, "%ReportDefClass", 0},
    {ReportDefName, "%ReportDefName", 0},
    {SubModelIds, "%SubModelIds", 1},
    {SubModelIdList, "%SubModelIdList", 0},
    {PersistenceUnitClasses, "%PersistenceUnitClasses", 0},
    {SubjectAreaClass, "%SubjectAreaClass", 0},
    {AttributeClass, "%AttributeClass", 0},
    {ApplicationName, "%ApplicationName", 0},
    {EntityClass, "%EntityClass", 0},
    {KeyGroupClass, "%KeyGroupClass", 0},
    {KeyMemberClass, "%KeyMemberClass", 0},
    {RelationshipClass, "%RelationshipClass", 0},
    {DiagramClass, "%DiagramClass", 0},
    {StoredDisplayClass, "%StoredDisplayClass", 0},
    {DomainClass, "%DomainClass", 0},
    {ModelSourceClass, "%ModelSourceClass", 0},
    {UDPClass, "%UDPClass", 0},
    {UserName, "%UserName", 0},
    {ClientId, "%ClientId", 0},
    {ContainerClasses, "%ContainerClasses", 0},
    {ArrayValue0, "%ArrayValue0", 0},
    {ArrayValue1, "%ArrayValue1", 0},
    {ArrayValue2, "%ArrayValue2", 0},
    {ArrayValue3, "%ArrayValue3", 0},
    {ArrayValue4, "%ArrayValue4", 0},
    {ArrayValue5, "%ArrayValue5", 0},
};
// Derived from the table's size, so FindKeyword reaches a newly added row without a second edit.
const unsigned short CQNObject::m_nKeywordCount =
    static_cast<unsigned short>(sizeof m_KeywordTable / sizeof m_KeywordTable[0]);

namespace {

// Parameters without a keyword that the layer supplies.
constexpr int kParamArgument20 = 20;
constexpr int kParamArgument30 = 30;

CString Unsigned(unsigned long value) { return std::to_string(value); }

// A text between apostrophes, its own apostrophes doubled so that the
// literal stays one literal.
CString Quoted(const char* text) {
  // O'Brien becomes 'O''Brien'. A null or empty text gives '', an empty literal rather than
  // nothing, so the SQL around it keeps its shape.
  CString out = "'";
  for (const char* p = text; p != nullptr && *p != '\0'; ++p) {
    if (*p == '\'') out += '\'';
    out += *p;
  }
  out += '\'';
  return out;
}

// The parameters whose text the caller gives as it stands.
bool IsCallerText(int parameter) {
  // The range test needs ArrayValue0 to ArrayValue5 to stay consecutive, as does the index
  // computed in CQNObject::Eval.
  return parameter == CQNObject::SubModelIdList ||
         (parameter >= CQNObject::ArrayValue0 && parameter <= CQNObject::ArrayValue5);
}

bool IsNumberList(const CString& text) {
  // "3, -7,12" passes and "12a" does not. An empty text passes too, because the loop meets no
  // character to reject.
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '-')) return false;
  }
  return true;
}

bool IsKeywordChar(unsigned char c) {
  // Bytes from 0x80 up belong to the keyword, so it cannot end in the middle of a UTF-8 character.
  // The parameter is unsigned because a signed char would be negative for those bytes.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c >= 0x80;
}

const CQNObject::QUERY_KEYWORD* FindKeyword(const std::string& keyword) {
  // Whole keywords are compared, case included: %UserId2 does not match the row %UserId, and
  // neither does %userid.
  for (unsigned short i = 0; i < CQNObject::m_nKeywordCount; ++i) {
    if (keyword == CQNObject::m_KeywordTable[i].keyword) return &CQNObject::m_KeywordTable[i];
  }
  return nullptr;
}

}  // namespace

// --- What every object supplies ------------------------------------------------------

int CQNObject::Eval(int parameter, CString& text, unsigned long argument) {
  // A result of 1 promises that the text has been set; 0 lets SubstituteKeywords turn to the
  // call-back. A new case must keep to this, or an empty value would be inserted as if it were
  // supplied.
  switch (parameter) {
    case ObjectId:
      text = Unsigned(m_nId);
      return 1;
    case Version:
      text = Unsigned(m_nVersion);
      return 1;
    case RepositoryObjectId:
    case kParamArgument30:
      // The id is the argument itself, not this object's m_nId.
      text = Unsigned(static_cast<DWORD>(argument));
      return 1;
    case ClassId:
      text = std::to_string(static_cast<int>(m_nClass));
      return 1;
    case ParentObjectId:
      text = Unsigned(m_nParentId);
      return 1;
    case SubModelIdList:
      // The argument carries the address of a zero-terminated text here, and 0 means that no list
      // was given.
      if (argument == 0) return 0;
      text = reinterpret_cast<const char*>(argument);
      return 1;
    case ArrayValue0:
    case ArrayValue1:
    case ArrayValue2:
    case ArrayValue3:
    case ArrayValue4:
    case ArrayValue5: {
      // An element past the end of a shorter array is not supplied.
      const auto* values = reinterpret_cast<const CArray<CString>*>(argument);
      // ArrayValue2 reads element 2, so an array of two elements gives 0 for it.
      const std::size_t index = static_cast<std::size_t>(parameter - ArrayValue0);
      if (values == nullptr || index >= values->size()) return 0;
      text = (*values)[index];
      return 1;
    }
    default:
      return 0;
  }
}

// --- What the repository supplies ------------------------------------------------------

int CQNRepository::Eval(int parameter, CString& text, unsigned long argument) {
  auto classId = [&text](SHORT id) {
    // The cast drops the sign: a class id of -1 is written as 65535.
    text = Unsigned(static_cast<unsigned short>(id));
    return 1;
  };
  pm::repocore::QueryPartnerHost& calls = pm::repocore::CurrentQueryPartnerHost();
  switch (parameter) {
    case CQNObject::ObjectId:
    case kParamArgument20:
      // SubstituteKeywords comes here for %ObjectId only when it was given no object, so the text
      // is then 0.
      text = Unsigned(static_cast<DWORD>(argument));
      return 1;
    case CQNObject::SessionId:
      // A session passed as the argument takes precedence over the repository's own.
      text = Unsigned(argument != 0 ? static_cast<DWORD>(argument) : m_nSessionId);
      return 1;
    case CQNObject::LibraryClass:
      return classId(m_nLibraryClass);
    case CQNObject::DiagramClass:
      return classId(m_nDiagram_Class);
    case CQNObject::SubjectAreaClass:
      return classId(m_nSubjectAreaClass);
    case CQNObject::StoredDisplayClass:
      return classId(m_nStored_Display_Class);
    case CQNObject::PermProfileClass:
      return classId(m_nPermProfileClass);
    case CQNObject::UserClass:
      return classId(m_nUserClass);
    case CQNObject::EntityClass:
      return classId(m_nEntity_Class);
    case CQNObject::AttributeClass:
      return classId(m_nAttribute_Class);
    case CQNObject::KeyGroupClass:
      return classId(m_nKey_Group_Class);
    case CQNObject::KeyMemberClass:
      return classId(m_nKey_Member_Class);
    case CQNObject::RelationshipClass:
      return classId(m_nRelationship_Class);
    case CQNObject::DomainClass:
      return classId(m_nDomain_Class);
    case CQNObject::ModelSourceClass:
      return classId(m_nModel_source_Class);
    case CQNObject::UDPClass:
      return classId(m_nUDP_Class);
    case CQNObject::ReportDefClass:
      return classId(m_nReportDefClass);
    case CQNObject::UserId: {
      CQNObject* user = m_pLoggedInUser != nullptr ? calls.userObject(m_pLoggedInUser) : nullptr;
      // Without a logged-in user, or without an object for that user, the id is 0. It still counts
      // as supplied, so the call-back is not asked.
      text = Unsigned(user != nullptr ? user->GetId() : 0);
      return 1;
    }
    case CQNObject::UserName: {
      CQNObject* user = m_pLoggedInUser != nullptr ? calls.userObject(m_pLoggedInUser) : nullptr;
      // The server user name stands in when no user object can be had.
      text = user != nullptr ? CString(user->GetName()) : m_strServerUserName;
      return 1;
    }
    case CQNObject::Independent:
      text = Unsigned(calls.macroRelationshipId(this, "Independent"));
      return 1;
    case CQNObject::Snapshot:
      text = Unsigned(calls.macroRelationshipId(this, "Snapshot"));
      return 1;
    case CQNObject::FullSubjectName: {
      // Zero-filled, so that the name reads as empty if the call writes nothing into it.
      char name[256] = {};
      GetFullSubjectName(name, sizeof name);
      text = Quoted(name);
      return 1;
    }
    case CQNObject::RepositoryClassId:
      text = Unsigned(m_nQueryClassId);
      return 1;
    case CQNObject::ReportDefName: {
      const auto* name = reinterpret_cast<const CQNName*>(argument);
      // The argument is the address of a CQNName; without one the parameter is left to the
      // call-back.
      if (name == nullptr) return 0;
      text = Quoted(name->c_str());
      return 1;
    }
    case CQNObject::ApplicationName:
      text = GetApplicationName();
      return 1;
    case CQNObject::ClientId:
      // Passing through LONG extends the sign first, so a client id of -1 is written as
      // 4294967295.
      text = Unsigned(static_cast<DWORD>(static_cast<LONG>(m_nClientId)));
      return 1;
    default:
      return CQNBaseObject::Eval(parameter, text, argument);
  }
}

// --- Substitution ---------------------------------------------------------------------------

namespace pm::repocore {

// Returns 0 with the finished text in sql, kTvrCancelled when the call-back returns 0, or
// kTvrQueryFailed when a value is refused. Both failures leave sql empty, while aliases keeps what
// was collected up to that point. The repository must not be null if the text has a keyword that
// is routed to it.
TVRRC SubstituteKeywords(const char* name, const std::string& text, unsigned long object,
                         CQNRepository* repository, QNQueryCallback callback, std::string& sql,
                         std::vector<std::string>& aliases) {
  sql.clear();
  sql.reserve(text.size() + 32);
  aliases.clear();
  bool inLiteral = false;
  auto copy = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      // Only the query's own text switches the state; inserted values do not pass through here. A
      // doubled apostrophe switches it twice and so leaves it as it was.
      if (text[i] == '\'') inLiteral = !inLiteral;
    }
    sql.append(text, from, to - from);
  };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const std::size_t p = text.find('%', i);
    if (p == std::string::npos) {
      copy(i, n);
      break;
    }
    copy(i, p);
    // An alias is written %$number$: "%$5$" becomes "c5" and "5" is added to aliases. Text that is
    // no number yields column 0, but aliases still receives it unchanged.
    if (p + 1 < n && text[p + 1] == '$') {
      const std::size_t close = text.find('$', p + 2);
      if (close == std::string::npos) {
        i = p + 2;  // an unclosed alias is dropped
        continue;
      }
      const std::string alias = text.substr(p + 2, close - p - 2);
      const auto column = static_cast<short>(std::atoi(alias.c_str()));
      sql += "c" + std::to_string(column);
      aliases.push_back(alias);
      i = close + 1;
      continue;
    }
    std::size_t k = p + 1;
    while (k < n && IsKeywordChar(static_cast<unsigned char>(text[k]))) ++k;
    // The keyword keeps its percent sign, as the table rows do. A lone percent sign, as in LIKE
    // 'A%', gives just "%", which matches no row, is not offered to the call-back and is copied
    // through.
    const std::string keyword = text.substr(p, k - p);
    i = k;
    CString value;
    int supplied = 0;
    int parameter = 0;
    bool fromCallback = false;
    if (const CQNObject::QUERY_KEYWORD* row = FindKeyword(keyword)) {
      parameter = row->parameter;
      // A row marked 1 falls to the repository when no object is given. If an object is given but
      // cannot be found, the repository is not tried and the call-back is next.
      if (row->onObject == 1 && object != 0) {
        CQNObject* target = CQNObject::Deref(static_cast<DWORD>(object), kAnyClass);
        if (target != nullptr) supplied = target->Eval(parameter, value, 0);
      } else {
        supplied = repository->Eval(parameter, value, object);
      }
    }
    if (supplied == 0 && keyword.size() > 1 && callback != nullptr) {
      // A call-back value holds at most 127 characters; the last byte is set to zero below in case
      // the call-back filled the whole buffer.
      char buffer[0x80] = {};
      CQNRepository* current = CQNObject::m_pCurrentRepository;
      const DWORD handle = current != nullptr ? current->GetHandle() : 0;
      if (callback(handle, keyword.c_str(), buffer, static_cast<int>(sizeof buffer)) == 0) {
        sql.clear();
        return kTvrCancelled;
      }
      buffer[sizeof buffer - 1] = '\0';
      value = buffer;
      supplied = 1;
      // Resetting the parameter leaves fromCallback alone to decide that the value is checked,
      // whichever row the keyword matched.
      parameter = 0;
      fromCallback = true;
    }
    if (supplied == 0) {
      // A keyword that nobody supplies stays in the text as written.
      sql += keyword;
      continue;
    }
    // A caller's text (a call-back's value or a list the caller gives) may
    // not change what the query does: outside a literal it must be a list
    // of numbers.
    if ((fromCallback || IsCallerText(parameter)) && !inLiteral && !IsNumberList(value)) {
      ReportString(kIdsQueryValueRefused, kTvrQueryFailed, kSeverityError,
                   name != nullptr ? name : "", keyword.c_str());
      sql.clear();
      return kTvrQueryFailed;
    }
    // Inside a literal every value's apostrophes are doubled here, so that
    // the literal stays one literal whoever supplied the value.
    if (inLiteral) {
      CString doubled;
      for (char c : value) {
        if (c == '\'') doubled += '\'';
        doubled += c;
      }
      value.swap(doubled);
    }
    sql += value;
  }
  return 0;
}

}  // namespace pm::repocore
