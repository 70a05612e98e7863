/*
 * Connects the program to the repository bridge and answers questions about the repository models
 * that are open. At start-up the target folder is settled first, then RegisterRepositorySemantics
 * starts the libraries and feeds the bridge's class factory from RegistrationTable, with
 * XVRegistrationCalls as the single way through to the bridge. The table's rows point into the one
 * RegisteredObjects instance, which therefore has to outlive the registration. The later functions
 * walk the linked list of models, normally from gp_modelhead, and reach each repository object
 * through the model's block and unit. At exit the bridge is closed before the conversion library.
 */
#include "modelstudio/repository/xv_registration.h"

#include <memory>
#include <new>
#include <string>

#include "framework/procconvert/xv_data_extractor.h"
#include "modelstudio/repository/xv_identity.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_name_visitor.h"
#include "modelstudio/repository/xv_update_filters.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_side.h"
#include "platform/core/process.h"
#include "platform/core/registry.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/update_records.h"
#include "repository/reposemantics/common_semantics.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using namespace xvcodes;

// Built on the first call and kept until the program ends, at one fixed address. The table stores
// plain pointers to its members, so a copy or a shorter-lived instance would leave the registered
// rows dangling.
XVRegisteredObjects& RegisteredObjects() {
  static XVRegisteredObjects objects;
  return objects;
}

// The rows are built once, on the first call, and the same vector is returned from then on.
// RegisteredObjects is called while the rows are being built, so its static is complete before
// this one and is destroyed after it; the pointers in the rows stay good for as long as the rows
// exist.
const std::vector<XVRegistrationRow>& RegistrationTable() {
  using R = XVRegistrationRow;
  static const std::vector<R> rows = [] {
    XVRegisteredObjects& o = RegisteredObjects();
    // Fills the fields the link operations share and leaves the comparison and sub-dimension
    // pointers null. Register picks the fields to read by the operation, so each helper below only
    // has to set those its own operation uses.
    const auto link = [](R::Operation operation, std::int16_t type, std::int16_t property,
                         CGVLinkRelUpdateSem* semantic) {
      return R{operation, type, property, semantic, nullptr, nullptr};
    };
    const auto prop = [&](std::int16_t type, std::int16_t property, CGVLinkRelUpdateSem* s) {
      return link(R::kPropUpdateLink, type, property, s);
    };
    // Create and delete rows concern a whole object type, so the property is set to 0 and Register
    // does not pass it on.
    const auto create = [&](std::int16_t type, CGVLinkRelUpdateSem* s) {
      return link(R::kCreateLink, type, 0, s);
    };
    const auto remove = [&](std::int16_t type, CGVLinkRelUpdateSem* s) {
      return link(R::kDeleteLink, type, 0, s);
    };
    // This row changes the semantic object itself instead of the class factory: the pointer goes
    // into the last field, and type 0 is merely a filler that Register does not read.
    const auto preferred = [](XVSubDimensionSem* s, std::int16_t property) {
      return R{R::kPreferredProperty, 0, property, nullptr, nullptr, s};
    };
    // The factory keeps comparisons as plain pointers and only asks them
    // (a const operation).
    const auto identity = [](std::int16_t type, const CGVAbstractCompareIdent* c) {
      return R{R::kIdentityComparison,
               type,
               0,
               nullptr,
               const_cast<CGVAbstractCompareIdent*>(c),
               nullptr};
    };
    // Type and property together are not a unique key. The labeled segment of an arrow link, for
    // example, is bound to arrowLinkUpdate in row 5 and to intraVertices in row 11, and its
    // drawing style to two semantics in rows 2 and 66. Do not fold such rows into a map or drop
    // one as a repeat. One semantic object may likewise serve many rows, as underVersion does for
    // boxes, chart rows and nodes. Rows are registered from top to bottom, so a new row's place
    // decides when the bridge receives it.
    return std::vector<R>{
        prop(kArrowLink, ZQProperty::kVertices, &o.arrowLinkUpdate),                     // 1
        prop(kArrowLink, ZQProperty::kArrowDrawingStyleFlag, &o.arrowLinkUpdate),        // 2
        prop(kArrowLink, ZQProperty::kSourceTunnelStyleFlag, &o.arrowLinkUpdate),        // 3
        prop(kArrowLink, ZQProperty::kSinkTunnelStyleFlag, &o.arrowLinkUpdate),          // 4
        prop(kArrowLink, ZQProperty::kLabeledSegment, &o.arrowLinkUpdate),               // 5
        prop(kArrowLink, ZQProperty::kSourceConnectionRef, &o.arrowLinkUpdate),          // 6
        prop(kArrowLink, ZQProperty::kSinkConnectionRef, &o.arrowLinkUpdate),            // 7
        create(kArrowLink, &o.arrowLinkCreate),                                          // 8
        remove(kArrowLink, &o.arrowLinkDelete),                                          // 9
        prop(kArrowNameScope, ZQProperty::kLabelConnectPoint, &o.intraTextBox),          // 10
        prop(kArrowLink, ZQProperty::kLabeledSegment, &o.intraVertices),                 // 11
        create(kArrowNameScope, &o.scopeCreate),                                         // 12
        remove(kArrowNameScope, &o.scopeDelete),                                         // 13
        prop(kArrowNameScope, ZQProperty::kLabelConnectPoint, &o.scopeDiagram),          // 14
        prop(kArrowNameScope, ZQProperty::kDrawSquiggleFlag, &o.scopeDiagram),           // 15
        prop(kArrowNameScope, ZQProperty::kArrowRef, &o.scopeDiagram),                   // 16
        prop(kArrowNameScope, ZQProperty::kTextBoundingBox, &o.scopeTextBox),            // 17
        prop(kArrowNameScope, ZQProperty::kSegmentConnectPoint, &o.scopeConnect),        // 18
        prop(kArrowNameScope, ZQProperty::kTextFontRef, &o.scopeTextBox),                // 19
        prop(kArrowNameScope, ZQProperty::kSegmentConnectPoint, &o.scopeConnect),        // 20
        preferred(&o.subDimensionA, ZQProperty::kDimension),                             // 21
        preferred(&o.subDimensionB, ZQProperty::kDimension),                             // 22
        preferred(&o.subDimensionB, ZQProperty::kOriginOffset),                          // 23
        prop(kDiagram, ZQProperty::kDimension, &o.dimension),                            // 24
        prop(kDiagram, ZQProperty::kOriginOffset, &o.subDimensionA),                     // 25
        prop(kDiagram, ZQProperty::kActiveAreaDimension, &o.subDimensionB),              // 26
        prop(kDiagram, ZQProperty::kName, &o.diagramName),                               // 27
        create(kCrud, &o.crudCreate),                                                    // 28
        create(kDiagram, &o.diagramCreateDelete),                                        // 29
        remove(kDiagram, &o.diagramCreateDelete),                                        // 30
        create(kAssociation, &o.associationCreateDelete),                                // 31
        remove(kAssociation, &o.associationCreateDelete),                                // 32
        create(kRRGAssociation, &o.rrgAssociationCreateDelete),                          // 33
        remove(kRRGAssociation, &o.rrgAssociationCreateDelete),                          // 34
        create(kNodeTree, &o.diagramCreateDelete),                                       // 35
        remove(kNodeTree, &o.diagramCreateDelete),                                       // 36
        prop(kNodeTree, ZQProperty::kDimension, &o.dimension),                           // 37
        prop(kNodeTree, ZQProperty::kOriginOffset, &o.subDimensionA),                    // 38
        prop(kNodeTree, ZQProperty::kActiveAreaDimension, &o.subDimensionB),             // 39
        prop(kUDPDefinition, ZQProperty::kPrecision, &o.intraValueType),                 // 40
        prop(kUDPDefinition, ZQProperty::kDateStyleFlag, &o.intraValueType),             // 41
        create(kUDPValue, &o.underValueType),                                            // 42
        remove(kUDPValue, &o.underValueType),                                            // 43
        prop(kUDPInstance, ZQProperty::kValueOfRef, &o.udpMultiSelect),                  // 44
        prop(kUDPInstance, ZQProperty::kValueOfRefSet, &o.udpMultiSelect),               // 45
        create(kBox, &o.boxCreateDelete),                                                // 46
        remove(kBox, &o.boxCreateDelete),                                                // 47
        prop(kBox, ZQProperty::kBoxCoordinates, &o.underVersion),                        // 48
        create(kOrgChartBox, &o.underVersion),                                           // 49
        remove(kOrgChartBox, &o.underVersion),                                           // 50
        prop(kOrgChartBox, ZQProperty::kBoxCoordinates, &o.underVersion),                // 51
        prop(kOrgChartBox, ZQProperty::kOrgBoxHasParent, &o.underVersion),               // 52
        prop(kOrgChartBox, ZQProperty::kOrgBoxParentId, &o.underVersion),                // 53
        prop(kOrgChartBox, ZQProperty::kOrgBoxId, &o.underVersion),                      // 54
        prop(kOrgChartRow, ZQProperty::kFirstBoxInRow, &o.underVersion),                 // 55
        prop(kOrgChartRow, ZQProperty::kRowBoxCount, &o.underVersion),                   // 56
        prop(kOrgChartRow, ZQProperty::kMaxRowBoxCount, &o.underVersion),                // 57
        create(kOrgChartRow, &o.underVersion),                                           // 58
        remove(kOrgChartRow, &o.underVersion),                                           // 59
        create(kNode, &o.underVersion),                                                  // 60
        remove(kNode, &o.underVersion),                                                  // 61
        create(kTunnel, &o.tunnel),                                                      // 62
        remove(kTunnel, &o.tunnel),                                                      // 63
        link(R::kAllPropUpdateLink, 0, ZQProperty::kName, &o.name),                      // 64
        prop(kArrowLink, ZQProperty::kLineWidth, &o.lineWidth),                          // 65
        prop(kArrowLink, ZQProperty::kArrowDrawingStyleFlag, &o.arrowLinkDrawingStyle),  // 66
        identity(kBox, &o.boxIdentity),                                                  // 67
        identity(kBorder, &XVBorderIdent::Instance()),                                   // 68
        identity(kDiagram, &XVDiagramIdent::Instance()),                                 // 69
        identity(kFont, &XVFontIdent::Instance()),                                       // 70
        identity(kArrowLink, &XVArrowLinkIdent::Instance()),                             // 71
        identity(kArrowNameScope, &XVArrowNameScopeIdent::Instance()),                   // 72
        identity(kTevroAttribute, &o.attributeIdentity),                                 // 73
        identity(kTevroEntity, &o.nameIdentity),                                         // 74
        identity(kActivity, &o.nameIdentity),                                            // 75
        identity(kExternal, &o.nameIdentity),                                            // 76
        identity(kDatastore, &o.nameIdentity),                                           // 77
        identity(kArrow, &o.nameIdentity),                                               // 78
        identity(kCostCenter, &o.nameIdentity),                                          // 79
        identity(kUDPDefinition, &o.nameIdentity),                                       // 80
        identity(kUDPCategory, &o.udpCategoryIdentity),                                  // 81
        prop(kDiagram, ZQProperty::kDiagramNumber, &o.diagramNumber),                    // 82
    };
  }();
  return rows;
}

// --- The calls on the bridge ---

XVRegistrationCalls::~XVRegistrationCalls() = default;

// The conversion library is started before the bridge; terminate_repository_side takes them down
// in the opposite order, and the two functions should be changed together.
void XVRegistrationCalls::InitializeLibraries() {
  KWprocconvert::Initialize();
  repobridge::Initialize();
}
void XVRegistrationCalls::AddRootType(std::int16_t type) {
  CGVClassFactory::GetInstance()->AddRootType(type);
}
void XVRegistrationCalls::RegisterNameVisitorFactory(CGVNameVisitorFactory* factory) {
  CGVClassFactory::GetInstance()->RegisterNameVisitorFactory(factory);
}
void XVRegistrationCalls::SetPersistenceUnitName(const char* name) {
  CGVClassFactory::GetInstance()->SetPersistenceUnitName(name);
}
void XVRegistrationCalls::SetPartialUpdateCallback(CGVPartialUpdateCallback* callback) {
  CGVClassFactory::GetInstance()->SetPartialUpdateCallback(callback);
}
// The body needs the leading :: to reach the global function. Without it the name would find this
// member first and the call would recurse without end.
void XVRegistrationCalls::AddDiagramGeometryProperty(std::int16_t code) {
  ::AddDiagramGeometryProperty(code);
}
void XVRegistrationCalls::SetBookkeepingProperties(const std::vector<std::string>& names) {
  pm::repomodels::SetBookkeepingProperties(names);
}
// Turns one table row into one call. The operation decides which of the row's fields are read, so
// a new operation needs a case here as well as a helper in RegistrationTable; with no default
// branch, a value without a case registers nothing.
void XVRegistrationCalls::Register(const XVRegistrationRow& row) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  switch (row.operation) {
    case XVRegistrationRow::kPropUpdateLink:
      f->AddPropUpdateLink(row.type, row.property, row.semantic);
      break;
    case XVRegistrationRow::kCreateLink:
      f->AddCreateLink(row.type, row.semantic);
      break;
    case XVRegistrationRow::kDeleteLink:
      f->AddDeleteLink(row.type, row.semantic);
      break;
    case XVRegistrationRow::kAllPropUpdateLink:
      // Takes no type: the row for kName applies through the property alone, and the 0 in its type
      // field is left unread.
      f->AddAllPropUpdateLink(row.property, row.semantic);
      break;
    case XVRegistrationRow::kIdentityComparison:
      f->RegisterIdentityComparison(row.type, row.comparison);
      break;
    case XVRegistrationRow::kPreferredProperty:
      // The only case that tests its pointer, because here the row's object is called directly and
      // not handed to the class factory.
      if (row.subDimension != nullptr) row.subDimension->AddPreferredProperty(row.property);
      break;
  }
}
void XVRegistrationCalls::RegisterProduct(const char* company, const char* product,
                                          const char* version, const char* repositoryProduct) {
  repobridge::RegisterProduct(company, product, version, repositoryProduct);
}
tgt_target* XVRegistrationCalls::GetTargetFromId(const char* id) {
  return repobridge::GetTargetFromId(id);
}
void XVRegistrationCalls::InitPropogationMaps(tgt_target* target) {
  CGVClassFactory::GetInstance()->InitPropogationMaps(target);
}

// --- Start-up and shut-down ---

int RegisterRepositorySemantics(const char* persistenceUnitName, XVRegistrationCalls& calls) {
  calls.InitializeLibraries();
  calls.AddRootType(kModel);
  // The class factory owns the visitor factory; a failed allocation
  // registers none.
  calls.RegisterNameVisitorFactory(new (std::nothrow) CArdelNameVisitorFactory);
  calls.SetPersistenceUnitName(persistenceUnitName);
  calls.SetPartialUpdateCallback(&XVPartialUpdateCallback::Instance());
  // These codes hold positions, outlines and sizes in the drawing. The list is separate from
  // RegistrationTable: a code added here gets no update semantic, and a row added there does not
  // mark its property as diagram geometry.
  for (std::int16_t code :
       {ZQProperty::kArcRadius, ZQProperty::kBoxCoordinates, ZQProperty::kLabeledSegment,
        ZQProperty::kPointLocation, ZQProperty::kTextBoundingBox, ZQProperty::kVertices})
    calls.AddDiagramGeometryProperty(code);
  // A diagram's revision and its current-diagram mark, and the diagram
  // numbers and box types the program gives anew after an edit: their rows
  // stay in the review, the edits linked to them are shown beside them.
  calls.SetBookkeepingProperties({"XVVersion", "XVCurrentDiagram", "XVDiagramNumber", "XVBoxType"});
  for (const XVRegistrationRow& row : RegistrationTable()) calls.Register(row);
  calls.RegisterProduct("Halvane", "Norvex Quorba", "4.1", "Quillon");
  // The target is looked up only after the product has been registered. A null result ends the
  // start-up with 0, but nothing is undone: the libraries stay initialized and the rows
  // registered, so the closing calls at exit are still due.
  tgt_target* target = calls.GetTargetFromId("Ardel");
  if (target == nullptr) return 0;
  // Needs the target and therefore comes last, with the whole table already in the class factory.
  calls.InitPropogationMaps(target);
  return 1;
}

// The form for the running program: it supplies a plain XVRegistrationCalls, which lives only for
// this call.
int register_repository_semantics(const char* persistenceUnitName) {
  XVRegistrationCalls calls;
  return RegisterRepositorySemantics(persistenceUnitName, calls);
}

// Gives the targets folder beside the running executable. For "C:\App\ardel.exe" the last
// separator is at index 6, so the folder is "C:\App" and the result "C:\App/targets"; Windows
// accepts the mixed separators.
std::string ProgramTargetFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileName(nullptr, path, MAX_PATH);
  // GetModuleFileName returns 0 on failure and the full buffer size when the path was cut off.
  // Both leave the string empty, since a truncated path would name a wrong folder; the next lines
  // then fall back to "./targets", relative to the current directory.
  std::string folder(path, n > 0 && n < MAX_PATH ? n : 0);
  const std::size_t cut = folder.find_last_of("/\\");
  folder = cut == std::string::npos ? std::string(".") : folder.substr(0, cut);
  return folder + "/targets";
}

// Supplies a default only: a Directory value that already holds text is left alone, so a folder
// set by hand or by an installation survives each start.
void UseProgramTargetFolder() {
  // The product section the registration's identity names.
  constexpr const char* kTargetKey = "Software\\Halvane\\Norvex Quorba\\4.1\\Target";
  HKEY key = nullptr;
  // Opens the key or creates it if absent. Full access to the machine-wide branch can be refused
  // to an ordinary user; the function then returns quietly and start-up goes on with whatever is
  // stored.
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kTargetKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) != ERROR_SUCCESS)
    return;
  DWORD type = 0, size = 0;
  // With a null data pointer the query reports just the size in bytes. A stored empty string still
  // takes 1 byte for its terminator, so a size of 1 or less counts as unset.
  if (RegQueryValueEx(key, "Directory", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      size <= 1) {
    const std::string folder = ProgramTargetFolder();
    // The size of a REG_SZ value includes the terminating zero, hence the + 1.
    RegSetValueEx(key, "Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                  static_cast<DWORD>(folder.size() + 1));
  }
  RegCloseKey(key);
}

// The reverse of InitializeLibraries: the bridge goes first, while the conversion library is still
// up.
void terminate_repository_side() {
  repobridge::Terminate();
  KWprocconvert::Terminate();
}

// Ends the conversion library alone and leaves the bridge as it is. It is not to be added to a
// path that already runs terminate_repository_side, which makes the same call.
void terminate_conversion() { KWprocconvert::Terminate(); }

// --- Open models ---

namespace {

// The test for a repository model used in closing and counting: the block must exist and hold both
// a library and a unit. A model with only one of them is passed over by both.
bool HoldsLibraryAndUnit(const sModel* model) {
  const XVQNModelBlock* block = XVQNModelBlock::Of(model);
  return block != nullptr && block->GetLibrary() != nullptr && block->GetUnit() != nullptr;
}

}  // namespace

// Returns 1 when every repository model was closed and 0 at the first one that was not. The walk
// is not rolled back: if the second of three refuses, the first is already closed and the second
// and third stay open. Models that are not from the repository are skipped and remain open.
int close_repository_models(sModel* first) {
  for (sModel* model = first; model != nullptr;) {
    // The close frees the model: its successor is read first.
    sModel* next = model->next;
    if (HoldsLibraryAndUnit(model) && !pm::shell::close_model_checked(model)) return 0;
    model = next;
  }
  return 1;
}

// Adds to the caller's count instead of setting it, so the caller must start it at a known value,
// as countRepositoryModels does with 0. A null count makes the call do nothing.
void count_repository_models(sModel* first, int* count) {
  if (count == nullptr) return;
  for (const sModel* model = first; model != nullptr; model = model->next)
    if (HoldsLibraryAndUnit(model)) ++*count;
}

// Asks only for a unit and its object, not for a library, so it can find a model that
// count_repository_models leaves out. With byMaster the master id is compared: an object with id
// 12 and master id 7 matches 7 with the flag set and 12 without it. An empty list gives false.
bool IsPersistenceUnitOpen(sModel* first, unsigned long id, bool byMaster) {
  for (const sModel* model = first; model != nullptr; model = model->next) {
    const XVQNModelBlock* block = XVQNModelBlock::Of(model);
    CQNPersistenceUnit* unit = block != nullptr ? block->GetUnit() : nullptr;
    CQNObject* object = unit != nullptr ? unit->GetObjectA() : nullptr;
    if (object == nullptr) continue;
    const unsigned long have = byMaster ? object->GetMasterId() : object->Id();
    if (have == id) return true;
  }
  return false;
}

// --- The main program's start-up and exit ---

bool RepositoryStartup::registerRepositorySemantics() {
  // Comes before the registration so that the Directory value is in place when the libraries
  // start.
  UseProgramTargetFolder();
  // The message slot is the library's; its text is copied first.
  const std::string name = LoadMsgStr(kStrModel3);
  // The outcome is kept rather than returned at once, because the common rules below are
  // initialized even when the target was not found.
  const bool registered = register_repository_semantics(name.c_str()) != 0;
  // Then, once per start-up, the common rules of every update script: a
  // context's, member's, object's or user's create or delete goes before
  // the records that depend on it (a new library before its new model).
  QNCommonSemantics::Initialize();
  return registered;
}

// The repository user interface's exit, then the bridge and the
// conversion library.
void RepositoryStartup::repositoryExit() {
  // The rest of the chain leaves first, while the bridge and the conversion library it may still
  // call are running.
  next().repositoryExit();
  terminate_repository_side();
}

void RepositoryStartup::fillDrawingHooks() {
  // The next in the chain fills its hooks before the model block hooks are installed; reversing
  // the two would let the chain write after them.
  next().fillDrawingHooks();
  pm::repository::InstallModelBlockHooks();
}

// Counts afresh from the list head on each call; no total is stored that opening or closing a
// model would have to keep up to date.
int RepositoryIntegrationBase::countRepositoryModels() {
  int count = 0;
  count_repository_models(gp_modelhead, &count);
  return count;
}
bool RepositoryIntegrationBase::closeRepositoryModels() {
  return close_repository_models(gp_modelhead) != 0;
}
// A nonzero flag means that id is a master id. The cast only matches the unsigned type of the
// stored ids.
bool RepositoryIntegrationBase::isRepositoryModelOpen(long id, int flag) {
  return IsPersistenceUnitOpen(gp_modelhead, static_cast<unsigned long>(id), flag != 0);
}

// Returns 1 or 2, the access mode of the open model whose object has this id, and 0 for any other
// mode. 0 also stands for an id that is not open, so it cannot be used to tell the two apart.
int RepositoryIntegrationBase::repositoryModelAccess(long id) {
  for (const sModel* model = gp_modelhead; model != nullptr; model = model->next) {
    const XVQNModelBlock* block = XVQNModelBlock::Of(model);
    CQNPersistenceUnit* unit = block != nullptr ? block->GetUnit() : nullptr;
    CQNObject* object = unit != nullptr ? unit->GetObjectA() : nullptr;
    // The window of that very object: a kept version's window has its own
    // access, not the current model's.
    if (object == nullptr || object->Id() != static_cast<unsigned long>(id)) continue;
    // The object's own mode takes precedence, and 0 there means that the unit decides. Object 0
    // with unit 2 gives 2; object 3 with unit 1 gives 0, since the unit is not asked once the
    // object has a mode.
    const WORD access = object->GetAccessMode() != 0 ? object->GetAccessMode() : unit->AccessMode();
    return access == 1 || access == 2 ? access : 0;
  }
  return 0;
}
