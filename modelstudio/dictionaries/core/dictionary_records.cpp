/*
 * Holds the coded choice values of a row as code and text, and the record that carries one row's
 * values as texts. A choice gets its list, code and text from Reset; SetFromCode and SetFromText
 * then look new values up in that list. The row record builds on this: its assignment resets
 * everything first and then copies field by field.
 */
#include "modelstudio/dictionaries/core/dictionary_records.h"

#include "modelstudio/shell/core/choice_labels.h"
#include "platform/core/trim.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CDictionaryRecord::~CDictionaryRecord() = default;

// --- choice values ---

void CCustomStrings::SetDefault(int listId, long code, pm::uiresources::StringId textId) {
  m_nListId = listId;
  m_nCode = code;
  // A missing message gives an empty text, because a std::string must not be assigned from a null
  // pointer.
  const char* text = LoadMsgStr(textId);
  m_strText = text ? text : "";
}

CCustomStrings& CCustomStrings::SetFromCode(const long& code) {
  std::string label;
  // When the code has no label both members keep their old values, and the caller gets no sign of
  // it except through GetCode.
  if (CodeToLabel(m_nListId, code, label)) {
    m_nCode = code;
    m_strText = label;
  }
  return *this;
}

CCustomStrings& CCustomStrings::SetFromText(const std::string& text) {
  long code = m_nCode;
  std::string label;
  // Going from text to code and back to label stores the list's own spelling, not the typed one.
  // The local code keeps m_nCode untouched if the second lookup fails.
  if (LabelToCode(m_nListId, code, text) && CodeToLabel(m_nListId, code, label)) {
    m_nCode = code;
    m_strText = label;
  }
  return *this;
}

void CCustomStrings::CopyValue(const CCustomStrings& other) {
  // The list goes along too, so later lookups on this object use the other's list until Reset.
  m_nListId = other.m_nListId;
  m_nCode = other.m_nCode;
  m_strText = other.m_strText;
}

void CJunctionString::Reset() { SetDefault(kChoiceJunctionType, 5, kStrAsynchronous4); }
void CArdelOnlyString::Reset() { SetDefault(kChoiceYesNo, 0, kStrNo); }
void CImportanceString::Reset() { SetDefault(kChoiceImportance, 0, kStrLow); }
void CStatusString::Reset() { SetDefault(kChoiceStatus, 4, kStrUNKNOWN); }

CCustomStrings& CStatusString::SetFromText(const std::string& text) {
  if (text.empty()) return *this;
  const std::string trimmed = pm::platform::Trim(text, pm::platform::kLineSpace);
  if (trimmed.empty()) {
    m_nCode = 4;
    m_strText = text;
    return *this;
  }
  long code = 4;
  // The result is not tested: a text that matches no label keeps the 4 set above. "draft" gives
  // code 1 and stays "draft", since the text stored is the trimmed input and not the label.
  LabelToCode(kChoiceStatus, code, trimmed);
  m_nCode = code;
  m_strText = trimmed;
  return *this;
}

// --- the row of texts ---

CAllInOneData::CAllInOneData() {
  m_Values.reserve(10);
  m_SecondList.reserve(10);
  Reset();
}

CAllInOneData::CAllInOneData(const CAllInOneData& other) : CAllInOneData() { *this = other; }

CAllInOneData& CAllInOneData::operator=(const CAllInOneData& other) {
  // Without this test Reset would empty the source before it is copied.
  if (this == &other) return *this;
  Reset();
  // Fields are copied by hand, so a new member must be added both here and in Reset.
  m_strName = other.m_strName;
  m_strDefinition = other.m_strDefinition;
  m_strAuthor = other.m_strAuthor;
  m_strSource = other.m_strSource;
  m_strUowObjects = other.m_strUowObjects;
  m_strUowFacts = other.m_strUowFacts;
  m_strUowDescription = other.m_strUowDescription;
  m_strUowConstraints = other.m_strUowConstraints;
  m_strNote = other.m_strNote;
  m_strUdpDataType = other.m_strUdpDataType;
  m_strSettings = other.m_strSettings;
  m_strEntity = other.m_strEntity;
  m_strRoleGroup = other.m_strRoleGroup;
  m_strAssociations = other.m_strAssociations;
  m_strKind12 = other.m_strKind12;
  m_strKeyword = other.m_strKeyword;
  m_nUpdateExisting = other.m_nUpdateExisting;
  m_Status.CopyValue(other.m_Status);
  m_JunctionType.CopyValue(other.m_JunctionType);
  m_ExchangeFlag.CopyValue(other.m_ExchangeFlag);
  m_Importance.CopyValue(other.m_Importance);
  // Appending gives an exact copy only because Reset emptied the containers; likewise insert below
  // would not replace an existing name's value.
  for (const auto& v : other.m_Values) m_Values.push_back(v);
  for (const auto& v : other.m_SecondList) m_SecondList.push_back(v);
  for (const auto& [name, value] : other.m_UdpValues) m_UdpValues.insert({name, value});
  return *this;
}

CAllInOneData::~CAllInOneData() = default;

void CAllInOneData::Reset() {
  for (std::string* s :
       {&m_strName, &m_strDefinition, &m_strAuthor, &m_strSource, &m_strUowObjects, &m_strUowFacts,
        &m_strUowDescription, &m_strUowConstraints, &m_strNote, &m_strUdpDataType, &m_strSettings,
        &m_strEntity, &m_strRoleGroup, &m_strAssociations, &m_strKind12, &m_strKeyword})
    s->clear();
  m_nUpdateExisting = 0;
  m_Values.clear();
  m_SecondList.clear();
  m_UdpValues.clear();
  // The choices return to their defaults, not to blank, and regain their own list in case
  // CopyValue had changed it.
  m_Status.Reset();
  m_JunctionType.Reset();
  m_ExchangeFlag.Reset();
  m_Importance.Reset();
}
