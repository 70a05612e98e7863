#pragma once
// CGVRepository: the plug-in repository the bridge's class factory hands
// the repository layer. It declares the client (id 2) to the repository:
// every framework object type as a class (the root type first, the only
// container, persistence-unit and lockable one), every framework property
// type as a list property of client 2, the three model permissions on
// "Library" / "XVModel" with their grants to the three initial profiles,
// and the client's application-data folder.
//
// CGVPermissionVisitor: whether every wrapped object a reference property
// points at grants the user a permission; the walk over a list stops at
// the first that does not.
#include "repobridge_export.h"
#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repomodels/plugin_repository.h"

class CGVClassFactory;

class REPOBRIDGE_API CGVRepository : public CQNPluginRepository {
 public:
  CGVRepository(const char* name, CQNObject* parent, CGVClassFactory* factory);
  ~CGVRepository() override;

  bool PopulatePermissionTypes() override;
  bool PopulatePermissions() override;
  void PopulateClientPropertyTypes(HRTM table) override;
  void PopulateClientObjectTypes(HRTM table) override;
  // Nothing to add: the framework's properties need no usages of their own.
  void PopulateClientPropertyUsages() override {}
  CString GetClientInfoText() override { return CString(); }
  // Made when missing; empty when it cannot be made.
  CString GetAppDataDirectory() override;

  CGVClassFactory* GetFactory() const { return m_pxFactory; }

  // The rows the two permission hooks send, as texts.
  static const CQNPluginRepository::PermissionRows& BridgePermissionTypeRows();
  static const CQNPluginRepository::PermissionRows& BridgePermissionRows();

 private:
  bool Insert(const CQNPluginRepository::PermissionRows& rows, bool types);

  CGVClassFactory* m_pxFactory;
};

class REPOBRIDGE_API CGVPermissionVisitor : public CGVBaseRefPropogateVisitor {
 public:
  explicit CGVPermissionVisitor(unsigned short permission) : m_nPermission(permission) {}
  ~CGVPermissionVisitor() override;
  // 1 when the wrapper grants the permission, else 0 (which ends a list).
  int VisitReferencedObject(CQNObject* wrapper, int position) override;
  // Nonzero when every object asked held the permission.
  int GetGoOn() const { return m_nGoOn; }

 private:
  unsigned short m_nPermission;
};
