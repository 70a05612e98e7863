#pragma once
// CQNList: a repository object (class -1, "List") that holds on its context
// chain the objects the server lists for it: repository databases ("Quillon"),
// users ("User") or permission profiles ("Permission Profile"); the user
// interface opens such lists to fill its choosers. A list also builds an
// object tree from a table a caller read, can be copied into another
// container or appended to another list, and is walked with a list iterator
// from the class factory. CQNSubjectAreaList is a list of subject areas.
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/base_object.h"

// The class id of every list.
inline constexpr SHORT kListClass = -1;
class REPOOBJECTS_API CQNList : public CQNBaseObject {
 public:
  CQNList(const char* kind, CQNObject* parent);
  CQNList(const char* kind, const char* name, CQNObject* parent);
  CQNList(const CQNList&) = delete;
  CQNList& operator=(const CQNList&) = delete;
  // The members are not closed here (Close does that).
  ~CQNList() override;

  const char* GetClassName() override { return "List"; }
  // Fills the list by its kind (exact, case-sensitive): "Quillon" the
  // repository databases, "User" the users (all of them when the list is
  // named "Users", else the current one), "Permission Profile" the
  // profiles with their permissions; any other kind lists nothing (0). On
  // success the list is marked open.
  TVRRC Open(WORD flags) override;
  // Empties the list (open members are closed) and marks it closed; 0.
  TVRRC Close(WORD flags) override;
  // A new list of the kind and name under the target with copies of the
  // members; null (and nothing left behind) when a member fails to copy
  // or the kind is empty.
  CQNObject* Copy(CQNObject* target, DWORD flags) override;
  // The members' chain, whatever the class. The chain may change through
  // the field handed out, so the remembered position is given up.
  CQNObject** GetContextChainAnchor(SHORT) override;
  // A list iterator over this list from the class factory (null without
  // one).
  CQNIterator* GetIterator(unsigned short order, long depth) override;
  // The number of members.
  int GetSize() override;
  // The member at the index (from 0) in chain order; null outside the list.
  // Walking the indexes upwards costs one step each.
  CQNObject* GetAt(int index) override;
  // A list does not count as an object of the server.
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override { return kTvrNotSupported; }
  // Saves the list through a one-list script built against the target
  // object (handle): reviewed when a callback is given (non-zero: 1,
  // nothing sent), then executed when it holds records.
  TVRRC Update(HWND window, DWORD target, QNUpdateCallbackProc callback, int, int, int, int,
               DWORD) override;
  TVRRC ServerDelete() override { return kTvrNotSupported; }
  TVRRC IncrementVersion(CQNObject*) override { return 0; }
  int IsServerObject() override { return 0; }

  // Closes the open members and takes every member off the chain.
  virtual void SetEmpty();
  virtual int EnforcePermissions() { return 0; }
  // A repository object of that name in this list (class factory).
  virtual CQNRepository* CreateRepository(const char* name);

  // Copies the other list's members into this list (list order); 2 for
  // no list, 60 when a member fails to copy.
  TVRRC Append(CQNList* other);
  // Builds the list as the object tree of a table the caller read
  // ("ClassId", "ObjectId", "ContainerId", "ObjectName", "AccessMode"): the
  // repository first, then every object below its container; with the
  // flag, the members' profile assignments too.
  TVRRC ListObjects(HRTM table, int withAssignments);

  const std::string& GetKind() const { return m_strKind; }
  CQNObject* GetContainerObject() const { return m_pContainerObject; }
  void SetContainerObject(CQNObject* object) { m_pContainerObject = object; }

 private:
  // One ListObjects run.
  struct Walk {
    HRTM table = 0;
    DWORD rows = 0;
    int classCol = -1, objectCol = -1, containerCol = -1, nameCol = -1, accessCol = -1;
    int depth = 0;
    DWORD attachId = 0;
    WORD relationId = 0;
    CQNObject* library = nullptr;
    std::vector<DWORD> path;  // ids of the objects being filled
  };

  TVRRC ListRepositories(WORD flags);
  TVRRC ListUsers(int all);
  TVRRC ListPermProfiles();
  TVRRC BuildObjectList(HRTM table);
  TVRRC AddObjectChildren(Walk& walk, CQNObject* parent);
  // Copies the members into the target: in chain order (flag 0x1), else
  // grouped by ascending create order; 60 when a copy fails.
  TVRRC CopyTo(CQNObject* target, DWORD flags);

  void ForgetPosition() {
    m_pAtMember = nullptr;
    m_nAtIndex = -1;
    m_nSize = -1;
  }

  CQNObject* m_pMembers = nullptr;
  std::string m_strKind;
  CQNObject* m_pContainerObject = nullptr;
  // The last member reached by GetAt and its index, and the counted size;
  // given up whenever the chain may change.
  CQNObject* m_pAtMember = nullptr;
  int m_nAtIndex = -1;
  int m_nSize = -1;
};

class REPOOBJECTS_API CQNSubjectAreaList : public CQNList {
 public:
  using CQNList::CQNList;
};
