#pragma once
// CQNUser: a repository user, an object of the user class that links a
// repository identity to a login of the DBMS, with the three rights the
// server computes for it (database owner, administrator, navigator).
#include <ctime>

#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/text_prop_handler.h"

class CQNUpdateScript;

class REPOOBJECTS_API CQNUser : public CQNBaseObject {
 public:
  // The owner defaults to the current repository; the class is the
  // repository's user class.
  CQNUser(const char* name, CQNObject* owner, DWORD id);
  ~CQNUser() override;

  // Fills the user from the repository's users table, then asks the server
  // for its rights ("qn_User_GetType"): 0 when the name is not in the
  // table, 45 without a table, 2 when the ids differ.
  TVRRC PostAllocate() override;
  // Copies the server name, id, owner and administrator flags (not the
  // navigator flag) when no script is given.
  TVRRC TransformTo(CQNObject* target, const char* name, CQNUpdateScript* script) override;
  unsigned Use() override;
  // Modified against another user: other server names, or two known
  // server ids that differ.
  int IsModified(CQNObject* other) override;
  using CQNObject::IsModified;
  // "Server Id", "Server Name", "Is DBO", "Is Administrator", "Is
  // Navigator"; other names are not properties of this class (27).
  TVRRC GetProperty(const char* name, TVR_DATATYPE type, WORD size, void* value) override;
  // "Server Id" (type 1) and "Server Name" (type 2); others are not
  // properties of this class (27).
  TVRRC SetProperty(const char* name, TVR_DATATYPE type, WORD size, const void* value) override;
  // "qn_User_New" (session, login id, name): the id is the server's, the
  // version 1, the user open with mode 2; while a display script is
  // collected, a create record instead of the call.
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override;
  TVRRC ServerSetProperty(const char* propertyName) override;
  // Users are not deleted through this layer: nothing is sent, 5.
  TVRRC ServerDelete() override { return kTvrNotSupported; }
  // Reloads the users table and opens the user afresh.
  TVRRC Refresh(HWND window, QNUpdateCallbackProc callback, int flags) override;

  int IsDBO() const { return m_bDbo; }
  int IsAdmin() const { return m_bAdmin; }
  int IsNavigator() const { return m_bNavigator; }
  const CString& GetServerName() const { return m_strServerName; }
  LONG GetServerId() const { return m_nServerId; }

 private:
  CPtrArray m_Array;
  CString m_strServerName;
  LONG m_nServerId = -1;
  int m_bDbo = 0;
  int m_bAdmin = 0;
  int m_bNavigator = 0;
};
