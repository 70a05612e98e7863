#pragma once
// The permission service of the narrow interface: a permission set answers
// for one user whether an action on an object of a class is permitted,
// from three tables it loads once (the objects' container contexts, the
// permission types and all the user's permissions), without loading any
// object. QNOQuillon hands sets out and keeps the class metadata.
#include <memory>

#include "repoobjects_export.h"
#include "repository/repocore/qn_types.h"
#include "repository/repocore/reference_counted.h"

class CQNRepository;

class REPOOBJECTS_API QNOPermissionSetI : public QNReferenceCountedI {
 public:
  // An action id of the repository's action list.
  enum Action : unsigned short {};
  virtual bool IsPermissible(Action action, unsigned long objectId,
                             unsigned short classId) const = 0;
  virtual void Refresh() = 0;
  virtual unsigned long User() const = 0;
};

class REPOOBJECTS_API QNOPermissionSet : public QNOPermissionSetI {
 public:
  // Reference count 1; the tables are loaded at once.
  explicit QNOPermissionSet(unsigned long user);
  // A set over the three tables given (taken over; one without rows or
  // with fewer columns than are read is freed at once), loading nothing.
  QNOPermissionSet(unsigned long user, HRTM containerContexts, HRTM permissionTypes,
                   HRTM permissions);
  ~QNOPermissionSet() override;
  QNOPermissionSet(const QNOPermissionSet&) = delete;
  QNOPermissionSet& operator=(const QNOPermissionSet&) = delete;

  void AddReference() override { ++m_nReferences; }
  // The set deletes itself with its last reference.
  void RemoveReference() override;
  // The object's own rows for the class decide (the first with the action;
  // rows without it refuse); an object without rows for the class asks
  // its container context, and so on up; outside every chain, refused. A
  // class that is no permission target is decided as its nearest target
  // ancestor class with action 5. Any table missing: refused.
  bool IsPermissible(Action action, unsigned long objectId, unsigned short classId) const override;
  // Reloads the three tables ("Object Get Container Contexts", "Permission
  // Get Type List", "Object Get All Permissions" for the user); a failed
  // or empty query, or one with fewer columns than are read, leaves its
  // table absent.
  void Refresh() override;
  unsigned long User() const override { return m_nUser; }

  int GetReferenceCount() const { return m_nReferences; }

 private:
  bool IsPermissionTarget(unsigned short classId) const;
  void Free();
  // Keeps the table when it has rows and the columns read (else frees
  // it); its row count.
  static DWORD Keep(HRTM& field, HRTM table, int columns);

  unsigned long m_nUser;
  HRTM m_hContainerContexts = 0;
  HRTM m_hPermissionTypes = 0;
  HRTM m_hPermissions = 0;
  long m_nReferences = 1;
  DWORD m_nContainerContextRows = 0;
  DWORD m_nPermissionTypeRows = 0;
  DWORD m_nPermissionRows = 0;
};

// The repository's class metadata as the narrow interface sees it.
class REPOOBJECTS_API QNOMetadataI : public QNReferenceCountedI {
 public:
  // The parent class of a class (0 when it is not listed).
  virtual unsigned short ParentClassId(unsigned short classId) const = 0;
};

class REPOOBJECTS_API QNOQuillon {
 public:
  // A new set for the user, reference count 1 (the caller releases it).
  static QNOPermissionSetI* Permissions(unsigned long user);
  // The metadata of the repository ("Get Metadata": class id, parent class
  // id), loaded on first use and kept while the repository lives; the
  // current repository's for null. Null without a repository.
  static QNOMetadataI* Metadata(CQNRepository* repository);
  // Forgets the kept metadata (the next call loads it again).
  static void ForgetMetadata();
};
