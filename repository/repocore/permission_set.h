#pragma once
// The permission service of the narrow interface: a permission set answers
// for one user whether an action on an object of a class is permitted,
// from three tables it loads once (the objects' container contexts, the
// permission types and all the user's permissions), without loading any
// object. QNOQuillon (repository/repomodels/quillon.h) hands sets out and
// keeps the class metadata they climb. Copies of a set share its tables;
// the last holder frees them.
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
  // The user, the (shared) tables, the reference count, the counts and the
  // flag as they are.
  QNOPermissionSet(const QNOPermissionSet& other);
  QNOPermissionSet& operator=(const QNOPermissionSet& other);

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
  // One loaded table, freed with its last holder.
  struct Table {
    explicit Table(HRTM table) : handle(table) {}
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    HRTM handle;
  };
  using SharedTable = std::shared_ptr<const Table>;
  static HRTM Handle(const SharedTable& table) { return table != nullptr ? table->handle : 0; }
  // Keeps the table when it has rows and the columns read (else frees
  // it); its row count.
  static DWORD Keep(SharedTable& field, HRTM table, int columns);
  // Runs a query of the current repository into the field.
  static DWORD Load(const char* name, SharedTable& field, unsigned long argument, int columns);

  unsigned long m_nUser;
  SharedTable m_hContainerContexts;
  SharedTable m_hPermissionTypes;
  SharedTable m_hPermissions;
  long m_nReferences = 1;
  DWORD m_nContainerContextRows = 0;
  DWORD m_nPermissionTypeRows = 0;
  DWORD m_nPermissionRows = 0;
  BYTE m_nFlag = 0;
};
