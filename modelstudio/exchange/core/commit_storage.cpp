/*
 * Copies objects between the current model and flat text records, one property code at a time, and
 * checks texts meant for UDP values and keywords. Prepare must run first: it binds a wrapper, an
 * iterator and a name index to one kind and caches the wrapper's interfaces as pointers, where
 * null means the kind lacks that property. Export steps the iterator, points the wrapper at the
 * object and fills the record; import creates an object, lets the name decide whether it stays or
 * gives way to an existing one, then writes the rest. Both directions take their codes from the
 * same metadata list, so its order matters. The role dictionary and the entity table are reached
 * through the global gp_cm.
 */
#include "modelstudio/exchange/core/commit_storage.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/metaregistry/metadata.h"
#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/dictionaries/core/choice_lists.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/gridcells/core/object_udp_iter.h"
#include "modelstudio/gridcells/core/udp_value_iter.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "platform/core/trim.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/string_ids.h"

namespace {

// Empty text gives no parts, while a trailing line feed gives an extra empty part: "a\n" yields
// "a" and "". Callers that count or match parts depend on this difference.
std::vector<std::string> SplitAtLineFeeds(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('\n', start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

bool Among(const std::vector<std::string>& parts, const std::string& text) {
  return std::find(parts.begin(), parts.end(), text) != parts.end();
}

// The separator is written only once out has text, so joining "A" and then "B" gives "A\nB", with
// no line feed at either end.
void JoinLine(std::string& out, const std::string& line) {
  if (!out.empty()) out += '\n';
  out += line;
}

// Takes its argument by value because the conversion edits the string in place and the record's
// own text has to stay as it was read.
std::string Converted(std::string text) {
  ConvertNewLinesToCRLF(text);
  return text;
}

// Code 53 is left out on purpose: it also carries a name, but one looked up within an entity, so
// CommitProperty sends it to CommitAttributeName.
bool IsNameCode(int code) { return (code >= 20 && code <= 22) || code == 54; }

// Keeps the order in which the metadata lists the properties. CommitRecord relies on it: a name
// code has to lead the list, and the UDP data type has to precede the values and settings that are
// read according to it.
std::vector<int> ExportableProperties(int kind) {
  std::vector<CXVMetaProperty> props;
  CXVMetaData::GetPropsForObject(static_cast<XVMetaTypes::MetaType>(kind), props);
  std::vector<int> codes;
  for (const CXVMetaProperty& p : props)
    if (p.IsExportable()) codes.push_back(static_cast<int>(p.GetMetaType()));
  return codes;
}

CRDRoleDictionary* RoleDictionary() { return gp_cm ? gp_cm->role_dict : nullptr; }

// The value kind of a list UDP's sorted value list by display code; 0 none.
int SortKindOf(int code) {
  // Tested before the folding below, which would turn 16 into 10 and give it kSortCommand. The
  // other codes from 14 to 19 share the kind of their single-choice partner, so 17 becomes 11 and
  // sorts as a date.
  if (code == 16) return 0;
  if (code >= 14 && code <= 19) code -= 6;
  switch (code) {
    case 8:
      return kSortText;
    case 9:
      return kSortInteger;
    case 10:
      return kSortCommand;
    case 11:
      return kSortDate;
    case 12:
      return kSortReal;
    case 13:
      return kSortCharacter;
    default:
      return 0;
  }
}

// Three codes stand for one data type here and in IsRealCode: the plain value, the single-choice
// list and the multiple-choice list, which is the list code plus 6 (11 and 17).
bool IsDateCode(int code) { return code == 6 || code == 11 || code == 17; }
bool IsRealCode(int code) { return code == 7 || code == 12 || code == 18; }

}  // namespace

// Only the number is stored. The interface pointers stay null until Prepare, so reading or
// committing a record before that returns FALSE.
CCommitStorage::CCommitStorage(int kind) : m_nKind(kind) {}

CCommitStorage::~CCommitStorage() = default;

void CCommitStorage::Prepare(int kind) {
  m_wrapper.SetKind(kind);
  m_iterator.SetKind(kind);
  m_indexes.SetKind(kind);
  // Has to follow SetKind on the wrapper, since the cached pointers are views into the object that
  // m_wrapper holds.
  CacheInterfaces();
  m_nKind = kind;
}

// Each dynamic_cast asks whether the kind's wrapper also implements that interface, and gives null
// if it does not or if there is no wrapper. The pointers own nothing, and the null tests elsewhere
// are how one code path copes with kinds that have different properties.
void CCommitStorage::CacheInterfaces() {
  // Without a wrapper the old pointers would point into the wrapper just
  // freed, so they are cleared rather than kept.
  XVBaseWrapper* w = m_wrapper.Get();
  m_pName = dynamic_cast<XVBaseNameProp*>(w);
  m_pUow = dynamic_cast<XVBaseUOWProp*>(w);
  m_pNote = dynamic_cast<XVBaseNoteProp*>(w);
  m_pDefinition = dynamic_cast<XVBaseDefinitionProp*>(w);
  m_pAuthor = dynamic_cast<XVBaseAuthorProp*>(w);
  m_pStatus = dynamic_cast<XVBaseStatusProp*>(w);
  m_pJunctionType = dynamic_cast<XVBaseJunctionTypeProp*>(w);
  m_pSource = dynamic_cast<XVBaseSourceProp*>(w);
  m_pModify = dynamic_cast<XVBaseModifyObjectProp*>(w);
  m_pObjectId = dynamic_cast<XVBaseObjectIdProp*>(w);
  m_pAttEntity = dynamic_cast<XVBaseAttEntityListProp*>(w);
  m_pUdpTypes = dynamic_cast<XVBaseUDPTypesProp*>(w);
  m_pUdpList = dynamic_cast<XVBaseUdpListProp*>(w);
  m_pRoleType = dynamic_cast<XVBaseRoleTypeProp*>(w);
  m_pResource = dynamic_cast<XVBaseResourceProp*>(w);
  m_pFlag = dynamic_cast<XVBaseTorFFlagProp*>(w);
  m_pImportance = dynamic_cast<XVBaseImportanceProp*>(w);
}

void CCommitStorage::Reset() {
  if (XVBaseNameListIter* iter = m_iterator.Get()) iter->Reset();
}

// Appends to names without clearing it, so columns the caller has already put there stay in front.
void CCommitStorage::GetUdpColumnNames(std::vector<std::string>& names) {
  if (!m_pUdpList) return;
  XVBaseObjectUdpIter* udps = m_pUdpList->GetUdpIter();
  if (!udps) return;
  const char* prefix = LoadMsgStr(pm::uiresources::kStrUDP);
  udps->Reset();
  std::string name;
  while (udps->Next()) {
    udps->GetName(name);
    names.push_back(std::string(prefix ? prefix : "") + name);
  }
}

// Both locals start at 0, so a value the wrapper does not fill in counts as 0. Type 11 with
// multiple selection on gives 17; case 32 of CommitProperty undoes this by taking 6 off again.
int CCommitStorage::DisplayTypeCode() {
  if (!m_pUdpTypes) return 0;
  BYTE type = 0;
  int changeable = 0;
  m_pUdpTypes->GetType(type, changeable);
  int multiple = 0;
  m_pUdpTypes->GetSettingC(multiple);
  return type + (multiple ? 6 : 0);
}

// ---- export -------------------------------------------------------------------

BOOL CCommitStorage::GetNextRecord(CAllInOneData& record) {
  XVBaseNameListIter* iter = m_iterator.Get();
  // The iterator is advanced before it is read, so the first call after a Reset takes the first
  // object, and running off the end is what finishes the export.
  if (!iter || !++(*iter)) return FALSE;
  const int id = static_cast<int>(iter->GetTag());
  // Points the shared wrapper at this object. All the cached interfaces then read from it, so this
  // must come before any property is exported.
  if (!m_pObjectId || !m_pObjectId->SetObjectId(id)) return FALSE;
  if (m_pUdpList) {
    if (XVBaseObjectUdpIter* udps = m_pUdpList->GetUdpIter()) {
      udps->ResetForObject(id);
      // ExportValue adds to the collection, so values left from the previous object have to go
      // first.
      record.m_UdpValues.clear();
      while (udps->Next()) udps->ExportValue(record.m_UdpValues);
    }
  }
  for (int code : ExportableProperties(m_nKind)) ExportProperty(code, record);
  return TRUE;
}

// A property whose interface is missing leaves its record field untouched. Code 53 reads its name
// like the others here; only the import needs to treat it separately.
void CCommitStorage::ExportProperty(int code, CAllInOneData& record) {
  switch (code) {
    case 20:
    case 21:
    case 22:
    case 53:
    case 54:
      if (m_pName) m_pName->GetName(record.m_strName);
      break;
    case 23:
      if (m_pDefinition) m_pDefinition->GetDefinition(record.m_strDefinition);
      break;
    case 24:
      if (m_pAuthor) m_pAuthor->GetAuthor(record.m_strAuthor);
      break;
    case 25:
      if (m_pSource) m_pSource->GetSource(record.m_strSource);
      break;
    case 31:
      if (m_pNote) m_pNote->GetNote(record.m_strNote);
      break;
    case 26:
      if (m_pUow) m_pUow->GetObjects(record.m_strUowObjects);
      break;
    case 27:
      if (m_pUow) m_pUow->GetFacts(record.m_strUowFacts);
      break;
    case 28:
      if (m_pUow) m_pUow->GetDescription(record.m_strUowDescription);
      break;
    case 29:
      if (m_pUow) m_pUow->GetConstraints(record.m_strUowConstraints);
      break;
    case 30:
      if (m_pStatus) {
        std::string text;
        m_pStatus->GetStatusText(text);
        // An object without a status of its own or of its model shows the
        // first status in the dictionary, and is written so.
        if (text.empty()) text = MsgText(pm::uiresources::kStrWORKING);
        record.m_Status.SetFromText(text);
      }
      break;
    case 32:
      if (m_pUdpTypes) {
        // The type is written as the display name whose tag equals the combined code, and the
        // import finds it again by comparing that same name.
        const long code32 = DisplayTypeCode();
        XVUDPTypeIter types;
        types.Reset();
        while (++types)
          if (static_cast<long>(types.GetTag()) == code32) {
            record.m_strUdpDataType = types.GetCurrent();
            break;
          }
      }
      break;
    case 33:
      if (m_pJunctionType) {
        int type = 0;
        m_pJunctionType->GetJunctionType(type);
        record.m_JunctionType.SetFromCode(type);
      }
      break;
    case 39:
      // "Yes" (1) under "Exchange with Tevro" for an object with the
      // exchange mark.
      if (m_pFlag) record.m_ExchangeFlag.SetFromCode(m_pFlag->GetFlag() ? 1 : 0);
      break;
    case 40:
      if (m_pAttEntity) m_pAttEntity->GetEntityDisplayName(record.m_strEntity);
      break;
    case 43:
      if (m_pImportance) record.m_Importance.SetFromCode(m_pImportance->GetImportance());
      break;
    case 46:
      if (m_pUdpTypes) {
        CEditCtrlDataList list;
        m_pUdpTypes->LoadValueList(list);
        std::string joined;
        list.GetText(joined);
        for (std::string& part : SplitAtLineFeeds(joined)) record.m_Values.push_back(part);
      }
      break;
    case 47:
      if (m_pUdpTypes) {
        const int type = DisplayTypeCode();
        // Stays -1 unless a setting is read, so data types other than date and real, and a failed
        // read, leave the settings text as it was.
        int value = -1;
        bool read = false;
        if (IsDateCode(type))
          read = m_pUdpTypes->GetSettingB(value);
        else if (IsRealCode(type))
          read = m_pUdpTypes->GetSettingA(value);
        if (read && value >= 0) {
          char text[16];
          std::snprintf(text, sizeof text, "%d", value);
          record.m_strSettings = text;
        }
      }
      break;
    case 48:
      if (m_pUdpTypes) {
        std::vector<std::string> keywords;
        m_pUdpTypes->GetKeywords(keywords);
        const RWBitVec bits = m_pUdpTypes->GetCategories();
        std::string joined;
        // Bit i belongs to keyword i. The two lengths may differ, so the loop stops at the shorter
        // one, and unnamed keyword slots are skipped even if their bit is set.
        for (std::size_t i = 0; i < keywords.size() && i < bits.length(); ++i)
          if (bits.testBit(i) && !keywords[i].empty()) JoinLine(joined, keywords[i]);
        record.m_strKeyword = joined;
      }
      break;
    case 49:
      if (m_pRoleType && m_pObjectId && RoleDictionary()) {
        std::vector<int> groups;
        m_pRoleType->GetRoleTypeList(m_pObjectId->GetObjectId(), groups);
        const CRDRoleTypeList* list = RoleDictionary()->GetRoleTypeList();
        std::string joined;
        // Walks the dictionary rather than the object's own list, so the groups come out in id
        // order and ids that are no longer valid drop out.
        for (long id = 0; id < list->GetCount(); ++id) {
          if (!list->IsValidIndex(id) ||
              std::find(groups.begin(), groups.end(), static_cast<int>(id)) == groups.end())
            continue;
          std::string name;
          list->GetNameFromId(id, name);
          JoinLine(joined, name);
        }
        record.m_strRoleGroup = joined;
      }
      break;
    case 52:
      if (m_pResource && m_pObjectId && RoleDictionary()) {
        std::vector<CRDAssociation> associations;
        m_pResource->GetRoleAssociations(m_pObjectId->GetObjectId(), associations);
        CRDRoleDictionary* dict = RoleDictionary();
        std::string joined;
        for (const CRDAssociation& a : associations) {
          std::string group;
          std::string role;
          dict->GetRoleTypeList()->GetNameFromId(a.GetRoleGroupID(), group);
          dict->GetRoleList()->GetNameFromId(a.GetRoleID(), role);
          // CommitAssociations compares whole lines with the text of the association table, so the
          // spacing around the slash is part of the format.
          JoinLine(joined, group + " / " + role);
        }
        record.m_strAssociations = joined;
      }
      break;
    default:
      break;
  }
}

const sModel* CCommitStorage::TargetModel() const { return gp_cm; }

// ---- import -------------------------------------------------------------------

namespace {

// The name of the dictionary's kind of object, as the wizard lists it.
std::string KindName(int kind) {
  std::vector<CXVMetaObject> objects;
  CXVMetaData::GetObjectList(objects);
  for (const CXVMetaObject& o : objects)
    if (static_cast<int>(o.GetMetaType()) == kind) return o.GetName();
  // A kind the metadata does not list gives an empty name, which then goes into the refusal
  // message as it is.
  return {};
}

}  // namespace

BOOL CCommitStorage::CommitRecord(CAllInOneData& record) {
  // The three results describe the latest record only, so they are cleared before the first early
  // return; otherwise a caller could read the outcome of the record before.
  m_refusal.clear();
  m_updated = false;
  m_committed = -1;
  if (!m_pModify || !m_pObjectId) return FALSE;
  const std::vector<int> codes = ExportableProperties(m_nKind);
  // Checked before CreateObject, so that a kind without an index leaves the model unchanged.
  if (!m_indexes.Get()) return FALSE;
  if (!m_pModify->CreateObject()) return FALSE;
  bool committed = false;
  // The flag starts false and only the name rules can raise it, so the first code must be a name
  // code: any other would leave it false and have the new object deleted at once. Once the name is
  // accepted, the remaining properties are written to whichever object the wrapper is then bound
  // to.
  for (int code : codes) {
    CommitProperty(code, record, committed);
    if (!committed) {
      m_pModify->DeleteObject();
      return FALSE;
    }
  }
  // Runs after the name has settled which object is meant. The id is asked for again here because
  // an update has moved the wrapper from the new object to the existing one.
  if (committed && m_pUdpList) {
    if (XVBaseObjectUdpIter* udps = m_pUdpList->GetUdpIter()) {
      udps->ResetForObject(m_pObjectId->GetObjectId());
      while (udps->Next()) udps->ImportValue(record.m_UdpValues);
      // Emptied once used, so that values of this row cannot reach the next object if the record
      // is filled again.
      record.m_UdpValues.clear();
    }
  }
  if (committed) m_committed = m_pObjectId->GetObjectId();
  // What came in is the model's until it is saved: the close asks.
  if (committed && gp_cm) gp_cm->mflags |= kModelChanged;
  return committed ? TRUE : FALSE;
}

void CCommitStorage::CommitName(CAllInOneData& record, bool& committed) {
  if (!m_pName || record.m_strName.empty()) {
    if (m_pName) m_refusal = LoadMsgStr(pm::uiresources::kStrPleaseSpecifyValidName);
    committed = false;
    return;
  }
  // Converted before the search, so the name looked up has the same line ends as the name stored.
  const std::string name = Converted(record.m_strName);
  CsBaseIndex* index = m_indexes.Get();
  LONG position = 0;
  // A negative result means the name is free, and position then holds the place where AddIdx
  // inserts it.
  const LONG found = index->FindID(name.c_str(), position);
  if (found < 0) {
    const int id = m_pObjectId->GetObjectId();
    if (id < 0) {
      committed = false;
      return;
    }
    m_pName->SetName(name);
    // Keeps the index in step with the model during the run. Without it, a second row with the
    // same name would not be found and would make a duplicate object.
    index->AddIdx(position, id);
    committed = true;
  } else if (!record.m_nUpdateExisting) {
    m_refusal = LoadMsgStr1(pm::uiresources::kStrAnotherSameNameAlready, KindName(m_nKind).c_str());
    committed = false;
  } else {
    // DeleteObject takes no id and acts on the bound object, so the newly created one must be
    // removed before SetObjectId switches to the existing one. In the other order the existing
    // object would be lost.
    m_pModify->DeleteObject();
    m_pObjectId->SetObjectId(static_cast<int>(found));
    committed = true;
    m_updated = true;
  }
}

// Attribute names need to be unique only within their entity, so the entity is resolved first and
// becomes part of the search. Several exits leave the flag alone and count on CommitRecord passing
// it in as false, which makes them refusals.
void CCommitStorage::CommitAttributeName(CAllInOneData& record, bool& committed) {
  const std::string name = Converted(record.m_strName);
  const std::string entityName = Converted(record.m_strEntity);
  if (m_pName && name.empty() && m_nKind == 10)
    m_refusal = LoadMsgStr(pm::uiresources::kStrPleaseSpecifyValidName);
  if (!m_pName || name.empty() || m_nKind != 10) return;
  sModel* m = gp_cm;
  int entity = -1;
  // Slots whose 0x10 flag is clear or that have no name are passed over. The comparison is exact,
  // including case, and the first match wins.
  for (int e = 0; m && m->ents && e < m->entslots; ++e) {
    const sEnt& r = m->ents[e];
    if ((r.eflags & 0x10) && r.name && entityName == r.name) {
      entity = e;
      break;
    }
  }
  if (entity < 0) {
    m_refusal = LoadMsgStr1(pm::uiresources::kStrNoEntityForAttribute, entityName.c_str());
    committed = false;
    return;
  }
  // Only this index type offers a search limited to one entity, so any other index ends in a
  // refusal.
  auto* index = dynamic_cast<CsEAIndex*>(m_indexes.Get());
  if (!index) {
    committed = false;
    return;
  }
  LONG position = 0;
  const LONG found = index->FindID(name.c_str(), entity, position);
  if (found < 0) {
    const int id = m_pObjectId->GetObjectId();
    if (id >= 0 && m_pAttEntity) {
      m_pName->SetName(name);
      index->AddIdx(position, id);
      m_pAttEntity->SetEntityIndex(entity);
      committed = true;
    }
  } else if (record.m_nUpdateExisting) {
    m_pModify->DeleteObject();
    m_pObjectId->SetObjectId(static_cast<int>(found));
    committed = true;
    m_updated = true;
  } else {
    m_refusal = LoadMsgStr1(pm::uiresources::kStrAnotherSameNameAlready, KindName(m_nKind).c_str());
  }
}

void CCommitStorage::CommitProperty(int code, CAllInOneData& record, bool& committed) {
  if (IsNameCode(code)) return CommitName(record, committed);
  switch (code) {
    case 53:
      CommitAttributeName(record, committed);
      break;
    case 23:
      if (m_pDefinition) m_pDefinition->SetDefinition(Converted(record.m_strDefinition));
      break;
    case 24:
      if (m_pAuthor) m_pAuthor->SetAuthor(record.m_strAuthor);
      break;
    case 25:
      if (m_pSource) m_pSource->SetSource(Converted(record.m_strSource));
      break;
    case 31:
      if (m_pNote) m_pNote->SetNote(Converted(record.m_strNote));
      break;
    case 26:
      if (m_pUow) m_pUow->SetObjects(Converted(record.m_strUowObjects));
      break;
    case 27:
      if (m_pUow) m_pUow->SetFacts(Converted(record.m_strUowFacts));
      break;
    case 28:
      if (m_pUow) m_pUow->SetDescription(Converted(record.m_strUowDescription));
      break;
    case 29:
      if (m_pUow) m_pUow->SetConstraints(Converted(record.m_strUowConstraints));
      break;
    case 30:
      if (m_pStatus) {
        const int status = static_cast<int>(record.m_Status.GetCode());
        m_pStatus->SetStatus(status == 4 ? 2 : 1, status, record.m_Status.GetText());
      }
      break;
    case 32:
      if (m_pUdpTypes) {
        XVUDPTypeIter types;
        types.Reset();
        while (++types) {
          if (record.m_strUdpDataType != types.GetCurrent()) continue;
          int type = static_cast<int>(types.GetTag());
          int multiple = 0;
          // Splits the combined code again: 17 becomes type 11 with multiple selection on, while
          // 12 stays 12 with it off. The multiple setting is written only if the type was
          // accepted. Cases 46 and 47 read the type back from the wrapper, so they depend on this
          // having run.
          if (type >= 14) {
            type -= 6;
            multiple = 1;
          }
          if (m_pUdpTypes->SetType(type)) m_pUdpTypes->SetSettingC(multiple);
          break;
        }
      }
      break;
    case 33:
      if (m_pJunctionType)
        m_pJunctionType->SetJunctionType(static_cast<int>(record.m_JunctionType.GetCode()));
      break;
    case 39:
      if (m_pFlag) m_pFlag->SetFlag(record.m_ExchangeFlag.GetCode() == 1 ? TRUE : FALSE);
      break;
    case 43:
      if (m_pImportance)
        m_pImportance->SetImportance(static_cast<int>(record.m_Importance.GetCode()));
      break;
    case 46:
      CommitValues(record);
      break;
    case 47:
      if (m_pUdpTypes) {
        const int type = DisplayTypeCode();
        // Empty or non-numeric text reads as 0, so a blank setting stores 0 for a date or real
        // type. Other types ignore it.
        const int value = static_cast<int>(std::strtol(record.m_strSettings.c_str(), nullptr, 10));
        if (IsDateCode(type))
          m_pUdpTypes->SetSettingB(value);
        else if (IsRealCode(type) && value >= 0)
          m_pUdpTypes->SetSettingA(static_cast<BYTE>(value));
      }
      break;
    case 48:
      CommitKeywords(record);
      break;
    case 49:
      CommitRoleGroups(record);
      break;
    case 52:
      CommitAssociations(record);
      break;
    default:
      break;
  }
}

void CCommitStorage::CommitValues(const CAllInOneData& record) {
  if (!m_pUdpTypes) return;
  const int type = DisplayTypeCode();
  // Codes 8 to 19 are the lists, single choice up to 13 and multiple choice from 14. A record
  // without values leaves the stored list as it is instead of emptying it.
  if (type < 8 || type > 19 || record.m_Values.empty()) return;
  CEditCtrlDataList list;
  if (const int kind = SortKindOf(type)) {
    // The sort kind, and for reals the precision, are set before the first AddValue so that they
    // are in force while the list is filled.
    SetCurrentSortType(kind);
    if (kind == kSortReal) {
      int precision = 0;
      if (m_pUdpTypes->GetSettingA(precision)) list.SetPrecision(precision);
    }
  }
  for (const std::string& value : record.m_Values)
    list.AddValue(CListEditCtrlData(value, 1, -1, 0));
  m_pUdpTypes->StoreValueList(list);
}

void CCommitStorage::CommitKeywords(const CAllInOneData& record) {
  if (!m_pUdpTypes) return;
  // Starts from the categories already set and only turns bits on, so updating an existing
  // definition adds keywords and removes none. Lines that match no keyword are ignored here;
  // IsKeywordText is the test that reports them.
  RWBitVec bits = m_pUdpTypes->GetCategories();
  if (bits.length() == 0) return;
  std::vector<std::string> keywords;
  m_pUdpTypes->GetKeywords(keywords);
  const std::vector<std::string> parts = SplitAtLineFeeds(record.m_strKeyword);
  for (std::size_t i = 0; i < keywords.size() && i < bits.length(); ++i)
    if (!keywords[i].empty() && Among(parts, keywords[i])) bits.setBit(i);
  m_pUdpTypes->SetCategories(bits);
}

void CCommitStorage::CommitRoleGroups(const CAllInOneData& record) {
  // Empty text means no change. Otherwise SetRoleTypes gets just the groups named in the text, and
  // names the dictionary does not know are passed over.
  if (record.m_strRoleGroup.empty() || !m_pRoleType || !RoleDictionary()) return;
  const std::vector<std::string> parts = SplitAtLineFeeds(record.m_strRoleGroup);
  const CRDRoleTypeList* list = RoleDictionary()->GetRoleTypeList();
  std::vector<int> groups;
  for (long id = 0; id < list->GetCount(); ++id) {
    std::string name;
    if (!list->GetNameFromId(id, name) || name.empty()) continue;
    if (Among(parts, name)) groups.push_back(static_cast<int>(id));
  }
  const int role = m_pObjectId->GetObjectId();
  m_pRoleType->SetRoleTypes(role, groups);
}

void CCommitStorage::CommitAssociations(const CAllInOneData& record) {
  CRDRoleDictionary* dict = RoleDictionary();
  if (!m_pResource || !dict) return;
  const std::vector<std::string> parts = SplitAtLineFeeds(record.m_strAssociations);
  // The table of plain memberships; the resource wrapper frees it when it
  // is made, so it is built here on first use over the current model.
  if (!GetRoleAssociationTable()) BuildRoleAssociationTable();
  const sRoleAssocEntry* table = GetRoleAssociationTable();
  const int count = table ? GetRoleAssociationCount() : 0;
  CRDAssociationList* all = dict->GetAssociationList();
  const int resource = m_pObjectId->GetObjectId();
  std::vector<CRDAssociation> associations;
  // The present associations are loaded first because the whole list is handed back below; new
  // ones are added to it, and an empty text adds nothing.
  m_pResource->GetRoleAssociations(resource, associations);
  for (int i = 0; i < count; ++i) {
    const CRDAssociation* a =
        all->IsValidIndex(table[i].id) ? all->GetItemAt(table[i].id) : nullptr;
    if (!a || a->GetRoleID() < 0 || a->GetRoleGroupID() < 0 || !Among(parts, table[i].text))
      continue;
    // Skips a role and group pair this resource already has, so importing the same row twice does
    // not double it.
    if (all->FindAssociation(a->GetRoleID(), a->GetRoleGroupID(), resource) >= 0) continue;
    // The table's entry is shared, so a copy gets the resource id and the original keeps its own.
    CRDAssociation copy(*a);
    copy.SetResourceID(resource);
    associations.push_back(copy);
  }
  m_pResource->SetRoleAssociations(resource, associations);
}

namespace pm::exchange {
namespace {

// Digits with the thousands separator only between groups of three.
bool IsGroupedDigits(const std::string& s, char thousand) {
  if (s.empty()) return false;
  std::size_t group = 0;
  bool separated = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (thousand && s[i] == thousand) {
      if (group == 0 || (separated && group != 3) || (!separated && group > 3)) return false;
      separated = true;
      group = 0;
    } else if (s[i] >= '0' && s[i] <= '9') {
      ++group;
    } else {
      return false;
    }
  }
  return !separated || group == 3;
}

}  // namespace

bool IsUdpValueText(const sModel* model, const std::string& name, const std::string& text) {
  if (!model || !model->udfs) return true;
  const sUdf* udf = nullptr;
  for (int i = 0; i < model->udfslots && !udf; ++i)
    if (model->udfs[i].type && model->udfs[i].name && name == model->udfs[i].name)
      udf = &model->udfs[i];
  if (!udf) return true;
  const std::string t = pm::platform::Trim(text, pm::platform::kLineSpace);
  switch (udf->type) {
    case XVUdpDataType::kInteger: {
      // Steps over one sign. Empty text and a lone sign both leave no digits from i on and are
      // refused.
      std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
      if (i >= t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return false;
      // strtoll reports overflow only through errno and does not clear it on success, so an old
      // error would otherwise be taken for this one. The wider type lets 2147483648 be read and
      // then refused by the range test.
      errno = 0;
      const long long v = std::strtoll(t.c_str(), nullptr, 10);
      return errno == 0 && v >= -2147483647LL - 1 && v <= 2147483647LL;
    }
    case XVUdpDataType::kReal: {
      const char decimal = g_intl.sdecimal && *g_intl.sdecimal ? *g_intl.sdecimal : '.';
      const char thousand = g_intl.sthousand ? *g_intl.sthousand : ',';
      std::size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
      const std::size_t end = t.find_first_of("eE", i);
      // With a point as decimal and a comma as separator, "-1,234.5e3" splits into whole "1,234",
      // places "5" and exponent "3". Either side of the decimal point may be empty, but not both:
      // ".5" and "5." get past these tests, "." does not.
      const std::string mantissa = t.substr(i, end == std::string::npos ? end : end - i);
      const std::size_t point = mantissa.find(decimal);
      const std::string whole = mantissa.substr(0, point);
      const std::string places = point == std::string::npos ? "" : mantissa.substr(point + 1);
      if (whole.empty() && places.empty()) return false;
      if (!whole.empty() && !IsGroupedDigits(whole, thousand)) return false;
      if (places.find_first_not_of("0123456789") != std::string::npos) return false;
      if (end != std::string::npos) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '-' || t[e] == '+')) ++e;
        if (e >= t.size() || t.find_first_not_of("0123456789", e) != std::string::npos)
          return false;
      }
      double v = 0;
      // The shape was checked above; this catches what only the conversion can show, such as an
      // exponent too large for a finite double.
      return scan_double(t.c_str(), &v) && std::isfinite(v);
    }
    case XVUdpDataType::kCharacter:
      // Uses the text before trimming, so a single blank is a valid character.
      return text.size() == 1;
    case XVUdpDataType::kDate:
      return parse_date_str(t.c_str()) != 0;
    default:
      break;
  }
  if (!pm::procdata::IsListType(udf->type)) return true;
  // A list value: each line one of the members as the list shows them, and
  // one line only where one member is chosen.
  std::vector<std::string> members;
  XVUdpValueIter it(udf, udf->list);
  it.Reset();
  // The format byte holds two things: the low seven bits are the decimal places, and 0x80, tested
  // below, allows several members.
  const BYTE places = static_cast<BYTE>(udf->fmt & 0x7F);
  // The formatting functions return a string that has to be freed, so it is copied and released in
  // one step.
  auto owned = [](char* s) {
    std::string out = s ? s : "";
    farzfree(s);
    return out;
  };
  while (it.Next()) {
    std::string member;
    switch (udf->type) {
      case XVUdpDataType::kTextList:
      case XVUdpDataType::kCommandList:
        it.GetText(member, udf->type);
        break;
      case XVUdpDataType::kIntegerList:
        member = owned(double_to_str(places, 15, it.GetInteger()));
        break;
      case XVUdpDataType::kRealList:
        member = owned(double_to_str(places, 15, it.GetReal()));
        break;
      case XVUdpDataType::kDateList: {
        uDate date{};
        it.GetDate(date);
        member = owned(sht_date_str(static_cast<short>(date.year), date.month, date.day, 0));
        break;
      }
      default:
        member.assign(1, static_cast<char>(it.GetCharacter()));
        break;
    }
    members.push_back(pm::platform::Trim(member, pm::platform::kLineSpace));
  }
  const std::vector<std::string> lines = SplitAtLineFeeds(text);
  // A trailing line feed counts as a second line, so "A\n" is refused for a single choice. Empty
  // text has no lines and passes for any list.
  if (lines.size() > 1 && !(udf->fmt & 0x80)) return false;
  for (const std::string& line : lines)
    if (!Among(members, pm::platform::Trim(line, pm::platform::kLineSpace))) return false;
  return true;
}

bool IsKeywordText(const sModel* model, const std::string& text) {
  if (!model) return true;
  for (const std::string& line : SplitAtLineFeeds(text)) {
    const std::string keyword = pm::platform::Trim(line, pm::platform::kLineSpace);
    // Blank lines are allowed here, unlike in list values, where each line has to be a member. A
    // model with no keyword table refuses any line that is not blank.
    if (keyword.empty()) continue;
    bool known = false;
    for (int k = 0; model->udpcat_names && k < model->udpcatslots && !known; ++k)
      known = model->udpcat_names[k] && keyword == model->udpcat_names[k];
    if (!known) return false;
  }
  return true;
}

}  // namespace pm::exchange
