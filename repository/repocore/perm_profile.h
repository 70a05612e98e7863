#pragma once
// CQNPermProfile: a permission profile, a named set of permissions that is
// assigned to users on objects. Its permission table holds what it grants
// and denies; comparing two images of a profile compares the permissions it
// grants, and transforming one into the other revokes before it grants.
// Its permissions are read and written as properties of the profile.
#include "repoobjects_export.h"
#include "repository/repocore/base_object.h"

struct CRtmIterator;
class CQNUpdateScript;

class REPOOBJECTS_API CQNPermProfile : public CQNBaseObject {
 public:
  // In the context given, else in the current repository; the class is the
  // repository's permission-profile class.
  CQNPermProfile(const char* name, CQNObject* context, DWORD id);
  CQNPermProfile(const CQNPermProfile&) = delete;
  CQNPermProfile& operator=(const CQNPermProfile&) = delete;
  // Closes the profile first.
  ~CQNPermProfile() override;

  // Revokes what only this profile grants, then grants what only the other
  // does (records with a script, at once without), then the base object's
  // transformation.
  TVRRC TransformTo(CQNObject* other, const char* propertyName, CQNUpdateScript* script) override;
  // The base object's verdict when it is 1, else 3 for equal names
  // (exact, case-sensitive) and 1 for different ones.
  TVRCOMP CompareIdentity(CQNObject* other) override;
  using CQNObject::CompareIdentity;
  // 1 when either grants a permission the other does not grant, else the
  // base object's answer.
  int IsModified(CQNObject* other) override;
  using CQNObject::IsModified;
  int CopyPermissionsOnUpdate() override { return 0; }
  // "qn_Profile_New" (session, name, description, parent profile), then
  // the permissions; while a display script is collected, a create record
  // instead of the call.
  using CQNBaseObject::ServerCreate;
  TVRRC ServerCreate() override;
  // "qn_Profile_Delete" (id, name); a delete record while a display script
  // is collected.
  TVRRC ServerDelete() override;
  TVRRC ServerSetProperty(const char* propertyName) override;
  int IsBuiltin() override { return 0; }
  // Sets the named permission to an integer value (28, shown, for another
  // type).
  TVRRC SetProperty(const char* name, int type, WORD length, const void* value) override;
  // Stores 0 in the requested type and size, whatever the name; 0.
  TVRRC GetProperty(const char* name, int type, WORD length, void* buffer) override;
  // Reloads the repository's profiles, then closes and reopens the profile
  // with access mode 2; always 0.
  TVRRC Refresh(HWND window, QNUpdateCallbackProc callback, int flags) override;

  // The name of the next permission this profile grants that the other
  // does not; null when none. With no iterator the whole table is scanned;
  // with one over this profile's table the scan continues from it.
  const char* CompareGrantedPermissions(CQNPermProfile* other, CRtmIterator* iterator);

  const CString& GetDescription() const { return m_strDescription; }
  void SetDescription(const char* text) { m_strDescription = text != nullptr ? text : ""; }
  DWORD GetParentProfileId() const { return m_nParentProfileId; }
  void SetParentProfileId(DWORD id) { m_nParentProfileId = id; }

 private:
  CString m_strDescription;
  DWORD m_nParentProfileId = 0;
};
