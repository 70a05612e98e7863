// Role dictionary items: copying, equality and their file records.
#include "procdata/geometry/role_items.h"

#include "base/basicutil/file_strings.h"
#include "platform/core/codepage.h"
#include "procdata/core/heap.h"
#include "procdata/core/text_output.h"

namespace pm::procdata {

// Assembles the value from four bytes, low byte first, so the result does not depend on the host's
// byte order. When the read fails it returns 0 and leaves value untouched.
int ReadI32(HANDLE file, long& value) {
  BYTE b[4];
  if (!ReadBufferFromFile(file, b, 4)) return 0;
  // The step through std::int32_t keeps the sign where long has 64 bits: FF FF FF FF becomes -1,
  // not 4294967295.
  value = static_cast<long>(static_cast<std::int32_t>(
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24)));
  return 1;
}

// Keeps only the low 32 bits of value, so -1 is stored as FF FF FF FF and 258 as 02 01 00 00.
// ReadI32 is the exact inverse for values in the 32-bit range.
int WriteI32(HANDLE file, long value) {
  const auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  return WriteBufferToFile(file, b, 4) ? 1 : 0;
}

// On failure returns 0; an empty text skips the cleaning step and still counts as success.
int ReadRoleText(HANDLE file, bool clean, std::string& out) {
  if (!ReadCStringFromFile(file, out)) return 0;
  if (clean && !out.empty()) {
    // The cleaned text is a separate heap block, so it has to be copied into out before farzfree
    // releases it. A null result gives an empty text.
    char* stripped = CopyStringStripCRs(out.c_str());
    out = stripped ? stripped : "";
    farzfree(stripped);
  }
  return 1;
}

// The object that was read passes to the holder, which frees it later; nothing may delete it here.
// On failure the holder keeps its previous identifier.
int ReadRoleQuillonId(HANDLE file, RDQuillonIdHolder& id) {
  PtUCObjectId* read = nullptr;
  if (!ReadQNIdObj(file, &read)) return 0;
  id.Adopt(read);
  return 1;
}

namespace {

// The repository id field of role, role type and bitmap records.
int ReadIdField(HANDLE file, short revision, RDQuillonIdHolder& id) {
  // Both branches consume exactly one field, which keeps the fields after it aligned. Below 72 the
  // number is dropped and id stays as it was.
  if (revision >= 72) return ReadRoleQuillonId(file, id);
  long skipped = 0;
  return ReadI32(file, skipped);
}

// Moves past one 4-byte field whose value is no longer kept. The result matters: ignoring a failed
// read would let the caller go on with a truncated record.
int Skip(HANDLE file) {
  long skipped = 0;
  return ReadI32(file, skipped);
}

}  // namespace
}  // namespace pm::procdata

using namespace pm::procdata;

// Deep copy: the two holders never share an identifier object, so each can delete its own.
RDQuillonIdHolder::RDQuillonIdHolder(const RDQuillonIdHolder& other)
    : id_(other.id_ ? std::make_unique<PtUCObjectId>(*other.id_) : nullptr) {}

// Assigning from an empty holder clears this one, unlike Set with null. The copy is made before
// the old object is released, and the object is replaced, so pointers obtained earlier from Get
// become invalid.
RDQuillonIdHolder& RDQuillonIdHolder::operator=(const RDQuillonIdHolder& other) {
  if (this != &other) id_ = other.id_ ? std::make_unique<PtUCObjectId>(*other.id_) : nullptr;
  return *this;
}

// Null leaves the present identifier in place; Delete is the way to clear it. An existing object
// is overwritten rather than replaced, so pointers from Get stay valid.
void RDQuillonIdHolder::Set(const PtUCObjectId* id) {
  if (!id) return;
  if (id_)
    *id_ = *id;
  else
    id_ = std::make_unique<PtUCObjectId>(*id);
}

// ---- CRDRole --------------------------------------------------------------

CRDRole::CRDRole(const std::string& name, const std::string& description)
    : name_(name), description_(description) {}

// legacy_group_ and in_use_ are not copied; the new role starts with -1 and 0 there.
CRDRole::CRDRole(const CRDRole& other)
    : qid_(other.qid_),
      bitmap_id_(other.bitmap_id_),
      resource_id_(other.resource_id_),
      importance_(other.importance_),
      shape_(other.shape_),
      name_(other.name_),
      description_(other.description_) {}

// Besides the in-use mark, the target also keeps its own legacy_group_. A new member that should
// travel with a role must be added here and in the copy constructor.
CRDRole& CRDRole::operator=(const CRDRole& other) {
  if (this == &other) return *this;
  qid_ = other.qid_;
  bitmap_id_ = other.bitmap_id_;
  resource_id_ = other.resource_id_;
  importance_ = other.importance_;
  shape_ = other.shape_;
  name_ = other.name_;
  description_ = other.description_;
  return *this;
}

CRDRole::~CRDRole() = default;

// Only names count, without regard to case: "Clerk" equals "CLERK" even when bitmap, shape or
// description differ.
bool CRDRole::operator==(const CRDRole& other) const {
  return pm::cp1252::EqualsNoCase(name_, other.name_);
}

// Writes the layout that RestoreFrom expects from revision 75 on, in the same field order. The
// chain stops at the first failed write, so a result of 0 can leave part of a record in the file.
int CRDRole::SaveTo(HANDLE file) const {
  return WriteUCObj(file, qid_.Get()) && WriteI32(file, bitmap_id_) &&
                 WriteI32(file, importance_) && WriteI32(file, shape_) &&
                 WriteCStringToFile(file, name_) && WriteCStringToFile(file, description_)
             ? 1
             : 0;
}

// Records carry no tags or lengths, so each revision test must consume exactly what that revision
// stored. At revision 64 seven 4-byte fields precede the texts; at 70 there are six. After a 0
// result the fields already read keep their new values.
int CRDRole::RestoreFrom(HANDLE file, short revision) {
  long v = 0;
  if (revision < 65) {
    if (!ReadI32(file, v)) return 0;
    legacy_group_ = v;
  }
  if (revision < 75 && !Skip(file)) return 0;
  if (!ReadIdField(file, revision, qid_)) return 0;
  if (!ReadI32(file, v)) return 0;
  bitmap_id_ = v;
  if (revision < 66 && !Skip(file)) return 0;
  // Together with the skip above, every revision below 75 has one 4-byte field here; only from 66
  // is it taken as a resource position.
  if (revision >= 66 && revision < 75) {
    if (!ReadI32(file, v)) return 0;
    resource_id_ = v;
  }
  if (!ReadI32(file, v)) return 0;
  importance_ = static_cast<RoleImportance::Importance>(v);
  if (!ReadI32(file, v)) return 0;
  shape_ = v;
  // Only the name is cleaned for old revisions; the description is taken as stored.
  if (!ReadRoleText(file, revision < 71, name_)) return 0;
  return ReadCStringFromFile(file, description_) ? 1 : 0;
}

// ---- CRDRoleType ----------------------------------------------------------

CRDRoleType::CRDRoleType(const std::string& name, const std::string& description)
    : name_(name), description_(description) {}

CRDRoleType::CRDRoleType(const CRDRoleType& other)
    : qid_(other.qid_),
      bitmap_id_(other.bitmap_id_),
      importance_(other.importance_),
      shape_(other.shape_),
      name_(other.name_),
      description_(other.description_) {}

CRDRoleType& CRDRoleType::operator=(const CRDRoleType& other) {
  if (this == &other) return *this;
  qid_ = other.qid_;
  bitmap_id_ = other.bitmap_id_;
  importance_ = other.importance_;
  shape_ = other.shape_;
  name_ = other.name_;
  description_ = other.description_;
  return *this;
}

CRDRoleType::~CRDRoleType() = default;

bool CRDRoleType::operator==(const CRDRoleType& other) const {
  return pm::cp1252::EqualsNoCase(name_, other.name_);
}

int CRDRoleType::SaveTo(HANDLE file) const {
  return WriteUCObj(file, qid_.Get()) && WriteI32(file, bitmap_id_) &&
                 WriteI32(file, importance_) && WriteI32(file, shape_) &&
                 WriteCStringToFile(file, name_) && WriteCStringToFile(file, description_)
             ? 1
             : 0;
}

// Differs from the role record in having no group, no extra field before the identifier and no
// resource. Only revisions below 66 have a field to skip after the bitmap.
int CRDRoleType::RestoreFrom(HANDLE file, short revision) {
  long v = 0;
  if (!ReadIdField(file, revision, qid_)) return 0;
  if (!ReadI32(file, v)) return 0;
  bitmap_id_ = v;
  if (revision < 66 && !Skip(file)) return 0;
  if (!ReadI32(file, v)) return 0;
  importance_ = static_cast<RoleImportance::Importance>(v);
  if (!ReadI32(file, v)) return 0;
  shape_ = v;
  if (!ReadRoleText(file, revision < 71, name_)) return 0;
  return ReadCStringFromFile(file, description_) ? 1 : 0;
}

// ---- CRDResource ----------------------------------------------------------

CRDResource::CRDResource(const char* name, const char* description)
    : name_(name ? name : ""), description_(description ? description : "") {}

CRDResource::CRDResource(const CRDResource& other)
    : qid_(other.qid_), name_(other.name_), description_(other.description_) {}

CRDResource& CRDResource::operator=(const CRDResource& other) {
  if (this == &other) return *this;
  qid_ = other.qid_;
  name_ = other.name_;
  description_ = other.description_;
  return *this;
}

CRDResource::~CRDResource() = default;

bool CRDResource::operator==(const CRDResource& other) const {
  return pm::cp1252::EqualsNoCase(name_, other.name_);
}

// The texts come first and the identifier last, the reverse of roles and role types; RestoreFrom
// relies on that order.
int CRDResource::SaveTo(HANDLE file) const {
  return WriteCStringToFile(file, name_) && WriteCStringToFile(file, description_) &&
                 WriteUCObj(file, qid_.Get())
             ? 1
             : 0;
}

int CRDResource::RestoreFrom(HANDLE file, short revision) {
  if (!ReadRoleText(file, revision < 71, name_)) return 0;
  // Such records end after the name, so reading on would eat into the next record. Description and
  // identifier keep their prior values.
  if (revision < 67) return 1;
  if (!ReadCStringFromFile(file, description_)) return 0;
  if (!ReadIdField(file, revision, qid_)) return 0;
  // Two trailing numbers exist only in revisions 67 to 74 and are dropped.
  if (revision < 75) return Skip(file) && Skip(file) ? 1 : 0;
  return 1;
}

// ---- CRDAssociation -------------------------------------------------------

CRDAssociation::CRDAssociation(const CRDAssociation& other)
    : qid_(other.qid_), role_(other.role_), group_(other.group_), resource_(other.resource_) {}

CRDAssociation& CRDAssociation::operator=(const CRDAssociation& other) {
  if (this == &other) return *this;
  qid_ = other.qid_;
  role_ = other.role_;
  group_ = other.group_;
  resource_ = other.resource_;
  return *this;
}

CRDAssociation::~CRDAssociation() = default;

int CRDAssociation::SaveTo(HANDLE file) const {
  return WriteI32(file, role_) && WriteI32(file, group_) && WriteI32(file, resource_) &&
                 WriteUCObj(file, qid_.Get())
             ? 1
             : 0;
}

// Reads straight into the members, so a stored -1 gets through although the setters would ignore
// it. Below 67 resource_ is not touched and stays -1 in a new item.
int CRDAssociation::RestoreFrom(HANDLE file, short revision) {
  if (!ReadI32(file, role_) || !ReadI32(file, group_)) return 0;
  if (revision >= 67 && !ReadI32(file, resource_)) return 0;
  // Identifiers start at 73 here, not 72, and older records hold no placeholder to skip;
  // ReadIdField would therefore misread them.
  if (revision >= 73) return ReadRoleQuillonId(file, qid_);
  return 1;
}

// ---- Shapes ---------------------------------------------------------------

CRDBaseShape::~CRDBaseShape() = default;

// The resize creates empty slots that RegisterShapes then fills by index, so it must come first.
CRDShapeList::CRDShapeList() {
  shapes_.resize(RDShapeTypes::kShapeCount);
  RegisterShapes();
}

CRDShapeList::~CRDShapeList() = default;

void CRDShapeList::RegisterShapes() {
  for (int t = 0; t < RDShapeTypes::kShapeCount; ++t)
    shapes_[static_cast<std::size_t>(t)] = std::make_unique<CRDBaseShape>(t);
}

// Valid indexes are 0 to 44; -1 and 45 give null. The list keeps ownership of the shape.
CRDBaseShape* CRDShapeList::GetShape(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return shapes_[static_cast<std::size_t>(index)].get();
}

CRDShapeListIter::~CRDShapeListIter() = default;

// Goes back to before the first shape but leaves the current item as it was until the next
// Advance.
int CRDShapeListIter::Reset() {
  if (!list_) return 0;
  position_ = 0;
  return 1;
}

// Returns 0 without a list, before Reset, and at the end. After Reset, 45 calls succeed and the
// 46th returns 0 with the last shape still current, so loops must test the result, not the item.
int CRDShapeListIter::Advance() {
  if (!list_ || position_ < 0 || position_ >= list_->GetSize()) return 0;
  current_ = list_->GetShape(position_);
  ++position_;
  return 1;
}

long CRDShapeListIter::GetCurrentIndex() const { return list_ ? position_ : -1; }

// ---- Contexts -------------------------------------------------------------

CRDRoleContext::~CRDRoleContext() = default;
CRDRoleTypeContext::~CRDRoleTypeContext() = default;
CRDBitmapContext::~CRDBitmapContext() = default;
CRDAssociationContext::~CRDAssociationContext() = default;
CRDResourceContext::~CRDResourceContext() = default;
