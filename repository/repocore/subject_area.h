#pragma once
// CQNSubjectArea: a named group of objects of one model (its context). It
// keeps the membership in memory, compares and transforms it when two
// versions of a model meet, and writes creation, deletion and membership
// changes to the server, or, while a script describes itself, records them
// as display updates. Subject areas are not walked through GetIterator (it
// answers null). CQNEditSubjectArea is the editable variant a client makes
// for a subject area it works on.
#include <ctime>
#include <unordered_set>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

class REPOOBJECTS_API CQNSubjectArea : public CQNBaseObject {
 public:
  // Class CQNRepository::m_nSubjectAreaClass.
  CQNSubjectArea(const char* name, CQNObject* context, DWORD id);
  CQNSubjectArea(const CQNSubjectArea&) = delete;
  CQNSubjectArea& operator=(const CQNSubjectArea&) = delete;
  ~CQNSubjectArea() override;

  // Makes the membership equal to the target's: with a script only
  // records are added (remove, then add), without one the members change
  // (2, shown, when a member to add is not in the diagram); then the
  // properties.
  TVRRC TransformTo(CQNObject* target, const char* propertyName, CQNUpdateScript* script) override;
  // The base verdict; when it cannot decide, the names (case-sensitive).
  TVRCOMP CompareIdentity(CQNObject* other) override;
  using CQNObject::CompareIdentity;
  // 1 when the base finds a difference, the member counts differ, or a
  // member has no match in the other subject area.
  int IsModified(CQNObject* other) override;
  using CQNObject::IsModified;
  // 1 when the server knows another subject area of the name in the
  // context ("tvr_subject_area_is_duplicate").
  TVRRC CheckForDuplicateName() override;
  CQNIterator* GetIterator(unsigned short, long) override { return nullptr; }
  // Only in describing mode: the create record, the members with images,
  // the properties. Outside it the operation is not offered (throws 666).
  TVRRC ServerCreate() override;
  using CQNObject::ServerCreate;
  TVRRC ServerDelete() override;
  int IsOmitted() override { return 1; }
  // "Add %s" / "Remove %s" of a member record; 0 for other records.
  int DescribeAction(CQNUpdate* update, char* buffer, int size) override;
  // 32 (shown) before the subject area or the member exists on the server.
  TVRRC ServerAddMember(CQNObject* member) override;
  TVRRC ServerRemoveMember(CQNObject* member) override;
  // Whether a member enrols with the list flag set.
  virtual int EnrolsAsListMember() { return 0; }

  // --- Members (not owned; each object once, in the order added) ---
  void AddMember(CQNObject* member);
  void RemoveMemberAt(int index);
  void RemoveMember(CQNObject* member);
  void ClearMembers();
  bool ContainsObject(const CQNObject* member) const;
  int GetMemberCount() const { return static_cast<int>(m_Members.size()); }
  CQNObject* GetMember(int index) const { return m_Members[static_cast<std::size_t>(index)]; }
  // The member at the position; the last one past the end; null for a
  // negative index or no members.
  CQNObject* GetMemberByNumber(int index) const;

  // Times of creation and of the last update (0: not set).
  void SetCreated(const std::tm* time);
  void SetUpdated(const std::tm* time);
  std::time_t GetCreated() const { return m_tCreated; }
  std::time_t GetUpdated() const { return m_tUpdated; }

  // Writes the subject areas among the iterator's objects ("qnSubjectArea")
  // and their members ("tvr_Subject_Area_Member") inside the caller's bulk
  // copy: 39 when a copy cannot start, 40 when a column cannot be bound,
  // else the code of the sends and flushes. On SQLite and PostgreSQL
  // outside a caller's transaction a failure leaves nothing written.
  static TVRRC ServerPopulate(CQNIterator* iterator);

 protected:
  // 0 for a subject area, 1 for an edit subject area.
  virtual LONG DeleteKind() { return 0; }

 private:
  std::vector<CQNObject*> m_Members;
  std::unordered_set<const CQNObject*> m_MemberSet;
  std::time_t m_tCreated = 0;
  std::time_t m_tUpdated = 0;
};

class REPOOBJECTS_API CQNEditSubjectArea : public CQNSubjectArea {
 public:
  CQNEditSubjectArea(const char* name, CQNObject* context, DWORD id);
  ~CQNEditSubjectArea() override;

  void CopyAccessInfo(CQNObject*) override {}
  // Its own permissions when it has any, else the current repository's.
  int HasPermission(unsigned short action, CQNUpdate* update) override;
  using CQNObject::HasPermission;
  // "Object Has Permissions", then "Object Get Permissions" into the table.
  TVRRC LoadPermissions() override;
  // The subject area's creation without its context.
  TVRRC ServerCreate() override;
  using CQNObject::ServerCreate;
  TVRRC ServerDelete() override;
  int IsBuiltin() override { return 0; }

 protected:
  LONG DeleteKind() override { return 1; }
};
