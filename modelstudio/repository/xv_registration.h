#pragma once
// The repository side's start-up and shut-down: the registration that
// fills the bridge's class factory with the process meta-model's root
// type, name visitor factory, unit name, partial-update callback, link
// semantics and identity comparisons; the shut-down of the bridge and the
// conversion library; and the walks over the open models that the
// repository user interface asks the application for.
#include <cstdint>
#include <string>
#include <vector>

#include "modelstudio/repository/xv_arrow_semantics.h"
#include "modelstudio/repository/xv_diagram_semantics.h"
#include "modelstudio/repository/xv_link_ends.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/startup_calls.h"
#include "repository/repobridge/identity.h"

class CGVNameVisitorFactory;
class CGVPartialUpdateCallback;
class tgt_target;
struct sModel;

// One row of the registration table.
struct XVRegistrationRow {
  enum Operation {
    kPropUpdateLink,
    kCreateLink,
    kDeleteLink,
    kAllPropUpdateLink,
    kIdentityComparison,
    kPreferredProperty
  };
  Operation operation;
  std::int16_t type;      // 0 where the operation takes none
  std::int16_t property;  // 0 where the operation takes none
  CGVLinkRelUpdateSem* semantic = nullptr;
  CGVAbstractCompareIdent* comparison = nullptr;
  XVSubDimensionSem* subDimension = nullptr;  // kPreferredProperty only
};

// The 81 rows in registration order; a later row for the same key
// replaces an earlier one in the factory. The objects live until exit.
const std::vector<XVRegistrationRow>& RegistrationTable();

// The static objects of the table, by role (tests compare entries with
// them); built on first use, before the registration, and kept until exit.
struct XVRegisteredObjects {
  XVArrowLinkUpdateSem arrowLinkUpdate;
  XVArrowLinkCreateSem arrowLinkCreate;
  XVArrowLinkDeleteSem arrowLinkDelete;
  XVArrowLinkDrawingStyleSem arrowLinkDrawingStyle;
  XVIntraObjectRelUpdateSem intraTextBox{ZQProperty::kTextBoundingBox};
  XVIntraObjectRelUpdateSem intraVertices{ZQProperty::kVertices};
  XVIntraObjectRelUpdateSem intraValueType{ZQProperty::kValueType};
  XVArrowNameScopeCreateSem scopeCreate;
  XVArrowNameScopeDeleteSem scopeDelete;
  XVArrowNameScopeDiagramSem scopeDiagram;
  XVArrowNameScopeTextBoxSem scopeTextBox;
  XVArrowNameScopeConnectSem scopeConnect;
  XVSubDimensionSem subDimensionA;
  XVSubDimensionSem subDimensionB;
  XVDimensionSem dimension;
  XVNameIntraObjectRelUpdateSem diagramName{ZQProperty::kVersion};
  XVCrudLinkCreateSem crudCreate;
  XVDiagramCreateDeleteLinkSem diagramCreateDelete;
  XVAssociationCreateDeleteLinkSem associationCreateDelete;
  XVRRGAssociationCreateDeleteLinkSem rrgAssociationCreateDelete;
  XVLinkUnderContextUpdate underValueType{ZQProperty::kValueType};
  XVLinkUnderContextUpdate underVersion{ZQProperty::kVersion};
  XVUDPLinkUnderMultiSelectFlagSm udpMultiSelect;
  XVTunnelArrowUpdateLinkSem tunnel;
  XVNameLinkUpdateSem name;
  AncestorPropertySem lineWidth{xvcodes::kDiagram, ZQProperty::kVersion};
  XVDiagramNumberSem diagramNumber;
  XVBoxCreateDeleteSem boxCreateDelete;
  CGVInheritRefIdentity boxIdentity{ZQProperty::kActivityRef};
  CGVContextAndNameIdentity attributeIdentity;
  CGVNameIdentity nameIdentity;
  CGVIntPropIdentity udpCategoryIdentity{ZQProperty::kSequenceNumber};
};
XVRegisteredObjects& RegisteredObjects();

// What the start-up registration calls, in its order; the default is the
// repository bridge and the conversion library.
class XVRegistrationCalls {
 public:
  virtual ~XVRegistrationCalls();
  // The conversion library, then the bridge.
  virtual void InitializeLibraries();
  virtual void AddRootType(std::int16_t type);
  // The class factory takes the visitor factory over (null allowed).
  virtual void RegisterNameVisitorFactory(CGVNameVisitorFactory* factory);
  virtual void SetPersistenceUnitName(const char* name);
  virtual void SetPartialUpdateCallback(CGVPartialUpdateCallback* callback);
  virtual void AddDiagramGeometryProperty(std::int16_t code);
  // The properties the program keeps up itself on every save, by their
  // repository names: the review shows what they are linked to beside them.
  virtual void SetBookkeepingProperties(const std::vector<std::string>& names);
  // One row of the table.
  virtual void Register(const XVRegistrationRow& row);
  virtual void RegisterProduct(const char* company, const char* product, const char* version,
                               const char* repositoryProduct);
  virtual tgt_target* GetTargetFromId(const char* id);
  virtual void InitPropogationMaps(tgt_target* target);
};

// The registration through the calls: 1 when the target description
// "Ardel" was found (the propagation maps then built), else 0; nothing
// registered before is undone.
int RegisterRepositorySemantics(const char* persistenceUnitName, XVRegistrationCalls& calls);
// The same on the bridge and conversion library.
int register_repository_semantics(const char* persistenceUnitName);

// The folder of the program's own target descriptions: "targets" beside
// the program.
std::string ProgramTargetFolder();
// Names that folder as the product's target folder in the machine's
// settings, unless a folder is named there already: a first start does
// what an installation would.
void UseProgramTargetFolder();

// The bridge, then the conversion library; each does nothing when it is
// not initialised.
void terminate_repository_side();
// The conversion library alone (the main frame's close).
void terminate_conversion();

// Closes every open model whose block holds a library and a unit through
// the main program's close (which asks how to dispose of it): 0 at the
// first cancelled close, the rest left open; else 1.
int close_repository_models(sModel* first);
// Adds 1 for every open model whose block holds a library and a unit.
void count_repository_models(sModel* first, int* count);
// Whether an open model's unit has that object id (by master id: that
// master id).
bool IsPersistenceUnitOpen(sModel* first, unsigned long id, bool byMaster);

// The application start-up's repository steps: the semantics registration
// (with the common update rules), the exit's shut-down of the bridge and
// the conversion library after the application object's, and the model
// block hooks after the drawing hooks; the other steps are the host's below
// it.
class RepositoryStartup : public pm::shell::ChainedStartup {
 public:
  bool registerRepositorySemantics() override;
  void repositoryExit() override;
  void fillDrawingHooks() override;
};

// The application object's repository base with the open models' walks:
// the count, the closes and the open test over the program's model list.
class RepositoryIntegrationBase : public pm::shell::ApplicationRepositoryBase {
 public:
  int countRepositoryModels() override;
  bool closeRepositoryModels() override;
  bool isRepositoryModelOpen(long id, int flag) override;
  int repositoryModelAccess(long id) override;
};

// The main program's start-up: hands RepositoryStartup (over the start-up
// host installed before it) and RepositoryIntegrationBase over (the
// application object's own base then stays out).
void InstallRepositoryIntegration();
