#pragma once
// Display lines of a script review: one line per action that carrying out
// the script would do, with fourteen 32-bit cells, the line's texts, a
// popup table of details and the editing of a new value; and the registry
// of description emitters through which client programs word the lines of
// their own classes.
//
// Cells 0, 2, 8 and 10 hold handles of the layer's handle table (the
// object, the record, the paired line, the describing record); the typed
// accessors turn them back.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/ptr_list.h"
#include "repoobjects_export.h"
#include "repository/repomodels/update_script.h"

// Strings of the layer's tables the display lines are worded with.
inline constexpr UINT kIdsCreateObject = 21006;
inline constexpr UINT kIdsDeleteObject = 21007;
inline constexpr UINT kIdsSetPropertyPlain = 21019;
inline constexpr UINT kIdsClearProperty = 21020;
inline constexpr UINT kIdsFactObject = 21597;
inline constexpr UINT kIdsFactNoObject = 21598;
inline constexpr UINT kIdsFactPropertyPlain = 21602;
inline constexpr UINT kIdsFactNoPropertyPlain = 21603;
inline constexpr UINT kIdsEllipsis = 21777;
inline constexpr UINT kIdsBoldOn = 21778;
inline constexpr UINT kIdsBoldOff = 21779;
inline constexpr UINT kIdsPid = 21780;

class REPOOBJECTS_API QNOChangeRecordDisplayI {
 public:
  virtual QNOChangeRecordDisplayI* Converse() = 0;
  virtual bool IsTopLevel() = 0;
  virtual QNOChangeRecordI* Record() = 0;
  virtual ~QNOChangeRecordDisplayI();
};

class REPOOBJECTS_API CQNUpdateDisplay : public QNOChangeRecordDisplayI {
 public:
  // With an internal (describing) record the line is a nested line under
  // the line of its record found in the list.
  CQNUpdateDisplay(CPtrList* list, DWORD key, WORD operation, CQNUpdate* record,
                   TVR_UPDATE_STATUS status, WORD flags, CQNUpdate* internal);
  CQNUpdateDisplay(const CQNUpdateDisplay&) = delete;
  CQNUpdateDisplay& operator=(const CQNUpdateDisplay&) = delete;
  // Deletes the describing record; the record forgets this line.
  ~CQNUpdateDisplay() override;

  QNOChangeRecordDisplayI* Converse() override { return GetConverseDisplay(); }
  bool IsTopLevel() override { return m_aCells[kColTopLevel] != 0; }
  QNOChangeRecordI* Record() override { return GetUpdate(); }

  // Plain cell access. Cell 13 is the modified value: GetPropA answers 1
  // while a text is stored, SetPropA with 0 removes it (the text itself
  // goes through Get/SetModifiedValue).
  DWORD GetPropA(TVR_UPDATE_COLUMN column) const;
  void SetPropA(TVR_UPDATE_COLUMN column, DWORD value);
  const char* GetModifiedValue() const { return m_pModified ? m_pModified->c_str() : nullptr; }
  // Null removes the stored text.
  void SetModifiedValue(const char* text);

  int GetDescription(char* buffer, int size);
  // A line's own words in place of the record's description (empty: the
  // record's): a window that knows what the record means to its user says it.
  void SetDescription(const CString& text) { m_sDescription = text; }
  int GetObjectProperty(char* buffer, int size);
  int GetObjectAction(char* buffer, int size);
  // The popup table (the caller owns it), 0 when there is nothing to show.
  HRTM GetPopupInfo();
  int ModifyProperty(RtmValue value);
  // Lines as handles (0: none). A bookkeeping record (`IsBookkeeping`)
  // holds no line under it: what it is linked to is shown at its level, under
  // the lines it is shown under itself.
  DWORD GetParent(CPtrList* list, int i);
  DWORD GetChild(CPtrList* list, int i);
  static CQNUpdateDisplay* Find(CPtrList* list, CQNUpdate* record);

  CQNUpdate* GetUpdate() const;
  CQNUpdate* GetInternalUpdate() const { return m_pInternal; }
  // The describing record when there is one, else the record.
  CQNUpdate* EffectiveUpdate() const;
  void SetConverseDisplay(CQNUpdateDisplay* display);
  CQNUpdateDisplay* GetConverseDisplay() const;
  // The handles of the nested lines in the order they were attached.
  const std::vector<DWORD>& NestedLines() const { return m_aNested; }
  DWORD GetHandle() const { return m_nHandle; }
  static CQNUpdateDisplay* FromHandle(DWORD handle);

 private:
  DWORD m_aCells[kUpdateColumnCount] = {};
  std::unique_ptr<CString> m_pModified;
  CString m_sDescription;
  std::vector<DWORD> m_aNested;
  // The records this line is shown under and the records shown under it:
  // the record's parents and children, with a bookkeeping record passed
  // through (its links go to the lines around it).
  // (Gathered only when a bookkeeping record is among the record's links;
  // otherwise the record's own links are the line's.)
  std::vector<CQNUpdate*> m_aShownParents;
  std::vector<CQNUpdate*> m_aShownChildren;
  bool m_bOwnParents = true;
  bool m_bOwnChildren = true;
  std::size_t ShownChildCount() const;
  CQNUpdate* m_pInternal = nullptr;
  DWORD m_nHandle = 0;
};

class REPOOBJECTS_API QNOUpdateDescriptionEmitterI {
 public:
  virtual bool Emit(CQNUpdateDisplay* display, CString& text) = 0;
  virtual ~QNOUpdateDescriptionEmitterI();
};

class REPOOBJECTS_API QNOUpdateDescriptionEmitterRegistry {
 public:
  enum StringIds_e : int {
    kEllipsis = 1,
    kFactCreate = 2,
    kCreate = 3,
    kFactDelete = 4,
    kDelete = 5,
    kFactPhysValue = 6,
    kSetPhys = 7,
    kFactNoPhysValue = 8,
    kClearPhys = 9,
    kBoldOn = 10,
    kBoldOff = 11,
    kPid = 12,
  };

  // Made on first use, never destroyed.
  static QNOUpdateDescriptionEmitterRegistry* Instance();

  // False for a null emitter; else sets or replaces the emitter of the key.
  bool Register(short clientId, short classId, QNOUpdateDescriptionEmitterI* emitter);
  // Registers at the next Emit, under the id the name has then.
  bool Register(short clientId, const CString& className, QNOUpdateDescriptionEmitterI* emitter);
  bool Emit(CQNUpdateDisplay* display, CString& text);
  void GetPropertyClassName(unsigned short propertyId, CString& text, CQNUpdate* record);
  bool PropertyValue(CQNObject* object, unsigned short propertyId, CString& text);
  // Longer than 150 characters: 150 and "..."; true when cut.
  bool TruncatePropertyValue(CString& text);
  const CString& String(StringIds_e id);

  // Tests: forgets every emitter and waiting registration.
  void Clear();

 private:
  QNOUpdateDescriptionEmitterRegistry();
  struct DelayedRegistration {
    short clientId;
    CString className;
    QNOUpdateDescriptionEmitterI* emitter;
  };
  std::vector<DelayedRegistration> m_delayed;
  std::map<LONG, QNOUpdateDescriptionEmitterI*> m_emitters;
  CString m_texts[13];
};

namespace pm::repomodels {

// The name of a property id and a non-text property of an object shown as
// text, for the descriptions.
class REPOOBJECTS_API DescriptionHost {
 public:
  virtual ~DescriptionHost() = default;
  // "" when the id has no name.
  virtual CString propertyName(unsigned short propertyId) = 0;
  // False when the object shows nothing for the property.
  virtual bool propertyText(CQNObject* object, const char* propertyName, CString& text) = 0;
};

// The catalogue's name (the current repository's GetPhysicalPropName) and
// the object's DisplayProperty.
class REPOOBJECTS_API BuiltDescriptions : public DescriptionHost {
 public:
  CString propertyName(unsigned short propertyId) override;
  bool propertyText(CQNObject* object, const char* propertyName, CString& text) override;
};

// The host is not owned; null puts BuiltDescriptions back. Answers the host
// set before (null when it was BuiltDescriptions).
REPOOBJECTS_API DescriptionHost* SetDescriptionHost(DescriptionHost* host);

// The text of a physical property's values (all values, joined).
REPOOBJECTS_API CString PhysicalValueText(CQNPhysicalProperty* property);

}  // namespace pm::repomodels

namespace pm::repomodels {
// Whether the review shows the record at its top level: it has no parent
// but bookkeeping records that have none.
REPOOBJECTS_API bool ShownAtTopLevel(CQNUpdate* record);
}  // namespace pm::repomodels
