/*
 * Holds the records of the role dictionary and moves them to and from the model file. Items are
 * filled by constructors, setters or RestoreFrom, which turns the layouts of older revisions into
 * the present members; SaveTo takes no revision and writes a single layout. Links between items
 * are plain list positions that are not checked here, so reordering a list would silently redirect
 * them. Identifiers are deep-copied through RDQuillonIdHolder, so copied items share no storage.
 * File functions return 1 for success and 0 for failure, and a failed restore can leave an item
 * half filled.
 */
#pragma once
// The plain items of the role dictionary (role, role type, resource,
// association), the built-in shapes and the creation contexts that the list
// factories receive. Items are identified by their position in their list;
// each may carry an owned repository identifier and a one-byte in-use mark
// that assignment leaves alone and that is never written to the file.
#include <memory>
#include <string>
#include <vector>

#include "base/keylists/keylists.h"
#include "platform/core/wintypes.h"
#include "procdata/core/ucid.h"
#include "procdata_export.h"

namespace RoleImportance {
// The numbers go into role and role type records as they are, High as 2, so changing them would
// alter the meaning of stored models.
enum Importance : int { Low = 0, Medium = 1, High = 2 };
}
namespace RDShapeTypes {
using RDShapeType = int;  // 0-44, names in strings 30000 + type
// Sizes the shape list and bounds its fill loop. Records store shape numbers, so existing types
// must keep theirs.
inline constexpr int kShapeCount = 45;
}  // namespace RDShapeTypes
namespace AssociationListIter {
enum IterCriteria : int { ByRole = 0, ByRoleGroup = 1, ByResource = 2, All = 3 };
}

// The optional repository identifier every item (but a shape) owns.
class PROCDATA_API RDQuillonIdHolder {
 public:
  // Starts empty, and Get then answers null.
  RDQuillonIdHolder() = default;
  RDQuillonIdHolder(const RDQuillonIdHolder& other);
  RDQuillonIdHolder& operator=(const RDQuillonIdHolder& other);

  // The holder keeps ownership. The pointer stays good across Set, but not after Delete, Adopt, an
  // assignment to the holder or its destruction.
  PtUCObjectId* Get() const { return id_.get(); }
  // Copies the value of id (never null) into an own identifier.
  void Set(const PtUCObjectId* id);
  // Needed to clear an identifier, because Set ignores null.
  void Delete() { id_.reset(); }
  // Takes over id without copying and frees the previous object. The argument must come from new
  // and have no other owner; null empties the holder.
  void Adopt(PtUCObjectId* id) { id_.reset(id); }

 private:
  std::unique_ptr<PtUCObjectId> id_;
};

// A role with its display data. The accessors are virtual but SaveTo and RestoreFrom are not,
// unlike those of CRDRoleType, so a derived class cannot change the record through a CRDRole
// pointer.
class PROCDATA_API CRDRole {
 public:
  CRDRole() = default;
  CRDRole(const std::string& name, const std::string& description);
  CRDRole(const CRDRole& other);
  CRDRole& operator=(const CRDRole& other);
  virtual ~CRDRole();

  virtual void GetName(std::string& out) const { out = name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual void GetDescription(std::string& out) const { out = description_; }
  // Accepts any text and reports 1; an override may answer otherwise.
  virtual int SetDescription(const std::string& d) {
    description_ = d;
    return 1;
  }
  // Null when the role has no identifier; otherwise the object still belongs to the role.
  virtual PtUCObjectId* GetQuillonId() const { return qid_.Get(); }
  virtual void SetQuillonId(const PtUCObjectId* id) { qid_.Set(id); }
  virtual void DeleteQuillonId() { qid_.Delete(); }
  virtual long GetBitmapId() const { return bitmap_id_; }
  virtual void SetBitmapId(long id) { bitmap_id_ = id; }
  // Not part of the record that SaveTo writes. In files, the link from a role to a resource is
  // carried by CRDAssociation.
  virtual long GetResourceId() const { return resource_id_; }
  virtual void SetResourceId(long id) { resource_id_ = id; }
  virtual RoleImportance::Importance GetImportance() const { return importance_; }
  virtual void SetImportance(RoleImportance::Importance i) { importance_ = i; }
  virtual RDShapeTypes::RDShapeType GetShapeType() const { return shape_; }
  virtual void SetShapeType(RDShapeTypes::RDShapeType s) { shape_ = s; }

  // Gives a reference instead of the copy that GetName makes; it is valid only as long as the role
  // lives and follows later SetName calls.
  const std::string& Name() const { return name_; }
  // Stays -1 unless SetLegacyRoleGroup is called or a record below revision 65 supplies it. Later
  // revisions express the group through associations.
  long GetLegacyRoleGroup() const { return legacy_group_; }
  void SetLegacyRoleGroup(long g) { legacy_group_ = g; }

  // A flag, not a counter: after two SetInUse calls a single ResetInUse clears it.
  void SetInUse() { in_use_ = 1; }
  void ResetInUse() { in_use_ = 0; }
  BYTE GetInUse() const { return in_use_; }

  int SaveTo(HANDLE file) const;
  int RestoreFrom(HANDLE file, short revision);
  bool operator==(const CRDRole& other) const;

 private:
  long legacy_group_ = -1;
  RDQuillonIdHolder qid_;
  // Zero stands for the default bitmap, whereas "no resource" below is -1, since 0 is a valid
  // resource position.
  long bitmap_id_ = 0;
  long resource_id_ = -1;
  RoleImportance::Importance importance_ = RoleImportance::Low;
  RDShapeTypes::RDShapeType shape_ = 0;
  std::string name_;
  std::string description_;
  // Copy construction does not take the mark over, so a copied role starts unmarked.
  BYTE in_use_ = 0;
};

// A role group.
class PROCDATA_API CRDRoleType {
 public:
  // Starts with empty texts, the default bitmap, Low importance, shape 0 and no identifier.
  CRDRoleType() = default;
  CRDRoleType(const std::string& name, const std::string& description);
  CRDRoleType(const CRDRoleType& other);
  CRDRoleType& operator=(const CRDRoleType& other);
  virtual ~CRDRoleType();

  virtual void GetName(std::string& out) const { out = name_; }
  virtual void SetName(const std::string& name) { name_ = name; }
  virtual void GetDescription(std::string& out) const { out = description_; }
  virtual int SetDescription(const std::string& d) {
    description_ = d;
    return 1;
  }
  virtual PtUCObjectId* GetQuillonId() const { return qid_.Get(); }
  // A null id changes nothing; DeleteQuillonId removes the identifier.
  virtual void SetQuillonId(const PtUCObjectId* id) { qid_.Set(id); }
  virtual void DeleteQuillonId() { qid_.Delete(); }
  virtual long GetBitmapId() const { return bitmap_id_; }
  virtual void SetBitmapId(long id) { bitmap_id_ = id; }
  virtual RoleImportance::Importance GetImportance() const { return importance_; }
  virtual void SetImportance(RoleImportance::Importance i) { importance_ = i; }
  virtual RDShapeTypes::RDShapeType GetShapeType() const { return shape_; }
  virtual void SetShapeType(RDShapeTypes::RDShapeType s) { shape_ = s; }
  // Virtual, so saving through a CRDRoleType pointer reaches an override. An override must keep
  // SaveTo and RestoreFrom in step, as records have no length to resynchronise on.
  virtual int SaveTo(HANDLE file) const;
  virtual int RestoreFrom(HANDLE file, short revision);

  const std::string& Name() const { return name_; }
  void SetInUse() { in_use_ = 1; }
  void ResetInUse() { in_use_ = 0; }
  BYTE GetInUse() const { return in_use_; }
  // Compares names only, ignoring case, so two groups with different bitmaps can be equal.
  bool operator==(const CRDRoleType& other) const;

 private:
  RDQuillonIdHolder qid_;
  long bitmap_id_ = 0;
  RoleImportance::Importance importance_ = RoleImportance::Low;
  RDShapeTypes::RDShapeType shape_ = 0;
  std::string name_;
  std::string description_;
  BYTE in_use_ = 0;
};

// A named resource that associations refer to by position. Only the destructor is virtual:
// deleting through a base pointer works, but the accessors cannot be overridden.
class PROCDATA_API CRDResource {
 public:
  CRDResource() = default;
  // Null texts give empty ones.
  CRDResource(const char* name, const char* description);
  CRDResource(const CRDResource& other);
  CRDResource& operator=(const CRDResource& other);
  virtual ~CRDResource();

  void GetName(std::string& out) const { out = name_; }
  void SetName(const std::string& name) { name_ = name; }
  void GetDescription(std::string& out) const { out = description_; }
  void SetDescription(const std::string& d) { description_ = d; }
  PtUCObjectId* GetQuillonId() const { return qid_.Get(); }
  void SetQuillonId(const PtUCObjectId* id) { qid_.Set(id); }
  void DeleteQuillonId() { qid_.Delete(); }

  const std::string& Name() const { return name_; }
  void SetInUse() { in_use_ = 1; }
  void ResetInUse() { in_use_ = 0; }
  BYTE GetInUse() const { return in_use_; }
  int SaveTo(HANDLE file) const;
  int RestoreFrom(HANDLE file, short revision);
  // Same rule as for roles: the name decides, case is ignored, and description and identifier play
  // no part.
  bool operator==(const CRDResource& other) const;

 private:
  RDQuillonIdHolder qid_;
  std::string name_;
  std::string description_;
  BYTE in_use_ = 0;
};

// Binds a role to a role group and optionally (resource not -1) to a resource.
class PROCDATA_API CRDAssociation {
 public:
  CRDAssociation() = default;
  // Stores the numbers as given, negatives included, unlike the setters: (3, 1, -1) binds role 3
  // to group 1 without a resource.
  CRDAssociation(long role, long group, long resource)
      : role_(role), group_(group), resource_(resource) {}
  CRDAssociation(const CRDAssociation& other);
  CRDAssociation& operator=(const CRDAssociation& other);
  virtual ~CRDAssociation();

  virtual PtUCObjectId* GetQuillonId() const { return qid_.Get(); }
  virtual void SetQuillonId(const PtUCObjectId* id) { qid_.Set(id); }
  virtual void DeleteQuillonId() { qid_.Delete(); }

  long GetRoleID() const { return role_; }
  long GetRoleGroupID() const { return group_; }
  long GetResourceID() const { return resource_; }
  // Negative arguments are ignored.
  void SetRoleID(long id) {
    // With role 3 set, SetRoleID(-1) leaves 3 in place; a role once set cannot be unset this way.
    if (id >= 0) role_ = id;
  }
  void SetRoleGroupID(long id) {
    if (id >= 0) group_ = id;
  }
  void SetResourceID(long id) {
    // Since -1 is ignored here, ClearResourceID is needed to drop a resource.
    if (id >= 0) resource_ = id;
  }
  // Binds the association to no resource.
  void ClearResourceID() { resource_ = -1; }
  void SetInUse() { in_use_ = 1; }
  void ResetInUse() { in_use_ = 0; }
  BYTE GetInUse() const { return in_use_; }
  int SaveTo(HANDLE file) const;
  int RestoreFrom(HANDLE file, short revision);
  // All three positions must match; identifier and in-use mark are ignored. (3, 1, -1) and (3, 1,
  // 0) differ, because 0 names a resource.
  bool operator==(const CRDAssociation& other) const {
    return role_ == other.role_ && group_ == other.group_ && resource_ == other.resource_;
  }

 private:
  RDQuillonIdHolder qid_;
  // -1 marks a position that has not been set; valid positions start at 0.
  long role_ = -1;
  long group_ = -1;
  long resource_ = -1;
  BYTE in_use_ = 0;
};

// ---- Built-in shapes ------------------------------------------------------

class PROCDATA_API CRDBaseShape {
 public:
  CRDBaseShape() = default;
  explicit CRDBaseShape(RDShapeTypes::RDShapeType type) : type_(type) {}
  CRDBaseShape(const CRDBaseShape&) = default;
  CRDBaseShape& operator=(const CRDBaseShape&) = default;
  virtual ~CRDBaseShape();
  RDShapeTypes::RDShapeType GetShapeType() const { return type_; }
  // Shapes are equal when their types are, so a copy equals the shape in the list.
  bool operator==(const CRDBaseShape& other) const { return type_ == other.type_; }

 private:
  RDShapeTypes::RDShapeType type_ = 0;
};

// The 45 shapes, type t at position t.
class PROCDATA_API CRDShapeList {
 public:
  // Builds all shapes at once, so the list is complete as soon as it exists.
  CRDShapeList();
  CRDShapeList(const CRDShapeList&) = delete;
  CRDShapeList& operator=(const CRDShapeList&) = delete;
  ~CRDShapeList();
  CRDBaseShape* GetShape(int index) const;
  int GetSize() const { return static_cast<int>(shapes_.size()); }

 private:
  void RegisterShapes();
  // Each shape is a separate object owned by the list; pointers from GetShape last until the list
  // is destroyed.
  std::vector<std::unique_ptr<CRDBaseShape>> shapes_;
};

// Walks a shape list in type order. Call Reset first, then Advance before each GetCurrentItem, and
// stop when Advance returns 0. A null list is allowed and makes both Reset and Advance return 0.
class PROCDATA_API CRDShapeListIter {
 public:
  explicit CRDShapeListIter(const CRDShapeList* list) : list_(list) {}
  virtual ~CRDShapeListIter();
  virtual int Reset();
  virtual long GetCurrentIndex() const;
  int Advance();
  CRDBaseShape* GetCurrentItem() const { return current_; }

 private:
  // The index that the next Advance will fetch: -1 before Reset, 45 once the last shape has been
  // fetched.
  int position_ = -1;
  // Null until the first successful Advance; points into the list, which owns the shape.
  CRDBaseShape* current_ = nullptr;
  // Borrowed, so the list must outlive the iterator.
  const CRDShapeList* list_;
};

// ---- Creation contexts ----------------------------------------------------

class PROCDATA_API CRDRoleContext : public XVFactoryContext {
 public:
  // Texts are held by value and the getters return copies, so a context does not depend on the
  // caller's strings.
  CRDRoleContext() = default;
  CRDRoleContext(const std::string& name, const std::string& description)
      : name_(name), description_(description) {}
  ~CRDRoleContext() override;
  std::string GetNameFromContext() const { return name_; }
  std::string GetDescriptionFromContext() const { return description_; }
  void SetContextName(const std::string& s) { name_ = s; }
  void SetContextDescription(const std::string& s) { description_ = s; }

 private:
  std::string name_;
  std::string description_;
};

// Carries a name only; a description for a role type has to be set on the item itself.
class PROCDATA_API CRDRoleTypeContext : public XVFactoryContext {
 public:
  CRDRoleTypeContext() = default;
  explicit CRDRoleTypeContext(const std::string& name) : name_(name) {}
  ~CRDRoleTypeContext() override;
  std::string GetNameFromContext() const { return name_; }
  void SetContextName(const std::string& s) { name_ = s; }

 private:
  std::string name_;
};

class PROCDATA_API CRDBitmapContext : public XVFactoryContext {
 public:
  CRDBitmapContext() = default;
  explicit CRDBitmapContext(const std::string& name) : name_(name) {}
  ~CRDBitmapContext() override;
  std::string GetNameFromContext() const { return name_; }
  void SetContextName(const std::string& s) { name_ = s; }

 private:
  std::string name_;
};

// Carries the three positions for a new association. Its setters store negatives, unlike those of
// CRDAssociation, so SetContextResourceID(-1) does remove the resource.
class PROCDATA_API CRDAssociationContext : public XVFactoryContext {
 public:
  CRDAssociationContext() = default;
  CRDAssociationContext(long role, long group, long resource)
      : role_(role), group_(group), resource_(resource) {}
  ~CRDAssociationContext() override;
  long GetRoleIDFromContext() const { return role_; }
  long GetRoleGroupIDFromContext() const { return group_; }
  long GetResourceIDFromContext() const { return resource_; }
  void SetContextRoleID(long v) { role_ = v; }
  void SetContextRoleGroupID(long v) { group_ = v; }
  void SetContextResourceID(long v) { resource_ = v; }

 private:
  long role_ = -1;
  long group_ = -1;
  long resource_ = -1;
};

class PROCDATA_API CRDResourceContext : public XVFactoryContext {
 public:
  CRDResourceContext() = default;
  // A null name becomes an empty text; the description is a std::string and needs no such check.
  CRDResourceContext(const char* name, const std::string& description)
      : name_(name ? name : ""), description_(description) {}
  ~CRDResourceContext() override;
  std::string GetNameFromContext() const { return name_; }
  std::string GetDescriptionFromContext() const { return description_; }
  void SetContextName(const std::string& s) { name_ = s; }
  void SetContextDescription(const std::string& s) { description_ = s; }

 private:
  std::string name_;
  std::string description_;
};

namespace pm::procdata {
// File primitives shared by the dictionary records.
PROCDATA_API int ReadI32(HANDLE file, long& value);
// Writes four bytes, low byte first; a value outside the 32-bit range loses its upper bits.
PROCDATA_API int WriteI32(HANDLE file, long value);
// A counted text; for revisions below 71 a non-empty text loses its carriage
// returns and its line feeds become blanks.
PROCDATA_API int ReadRoleText(HANDLE file, bool clean, std::string& out);
// A repository id record, or for revisions below 72 an i32 that is skipped.
PROCDATA_API int ReadRoleQuillonId(HANDLE file, RDQuillonIdHolder& id);
}  // namespace pm::procdata
