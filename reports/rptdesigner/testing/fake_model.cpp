#include "reports/rptdesigner/testing/fake_model.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pm::rptdesigner::testing {

FakeModel* FakeModel::current = nullptr;

NodeSpec Leaf(std::string name, std::int32_t id, bool selected) {
  NodeSpec s;
  s.name = std::move(name);
  s.id = id;
  s.selected = selected;
  return s;
}

NodeSpec Table(std::string name, std::int32_t id, bool selected, std::vector<NodeSpec> children) {
  NodeSpec s = Leaf(std::move(name), id, selected);
  s.kind = NodeSpec::kTable;
  s.children = std::move(children);
  return s;
}

NodeSpec Special(std::string name, std::int32_t id, bool selected, std::vector<NodeSpec> children) {
  NodeSpec s = Table(std::move(name), id, selected, std::move(children));
  s.kind = NodeSpec::kSpecial;
  return s;
}

FakeProperty::FakeProperty(const NodeSpec& spec, int* releases)
    : name_(spec.name),
      id_(spec.id, spec.name),
      kind_(spec.kind),
      selected_(spec.selected),
      exclusive_(spec.exclusive),
      releases_(releases) {
  // Children get no counter, because their parent owns them and destroys them with itself. A whole
  // tree thus adds one to the count, when its root is released; Release is not for children.
  for (const auto& child : spec.children) {
    children_.push_back(std::make_unique<FakeProperty>(child, nullptr));
  }
}

CJXRModelObjectProperty* FakeProperty::GetFirstChild() {
  cursor_ = 0;
  return GetNextChild();
}

// The cursor moves on with each call, so two children come out as 0, 1, then null until
// GetFirstChild rewinds. The parent keeps ownership of what it returns.
CJXRModelObjectProperty* FakeProperty::GetNextChild() {
  if (cursor_ >= children_.size()) return nullptr;
  return children_[cursor_++].get();
}

void FakeProperty::Release() {
  // Counted before the delete, since the counter's address is a member of the object that goes.
  if (releases_ != nullptr) ++*releases_;
  delete this;
}

FakeProperty* FakeProperty::Child(const std::string& name) {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

// An unselected node adds nothing itself but is still searched: an unselected table with one
// selected leaf gives just that leaf's name.
std::vector<std::string> FakeProperty::SelectedNames() {
  std::vector<std::string> out;
  if (selected_) out.push_back(name_);
  for (auto& c : children_) {
    for (auto& n : c->SelectedNames()) out.push_back(n);
  }
  return out;
}

// --- Records ----------------------------------------------------------------

const FakeValue* FakeRecord::At(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= values_.size()) return nullptr;
  return &values_[static_cast<std::size_t>(column)];
}

CString FakeRecord::GetValueAsString(int column) {
  const FakeValue* v = At(column);
  if (v == nullptr || v->null) return {};
  if (v->type == JXR_COLUMN_TEXT) return v->text;
  if (v->type == JXR_COLUMN_INT || v->type == JXR_COLUMN_INT2) return std::to_string(v->number);
  return {};
}

// The null flag is not consulted here: a null value still hands out its number, so callers ask
// IsNull first. The nested set remains owned by the row's value.
JXRValue FakeRecord::GetValue(int column) {
  JXRValue out;
  const FakeValue* v = At(column);
  if (v == nullptr) return out;
  out.nValue = v->number;
  if (v->type == JXR_COLUMN_TEXT) out.pszText = v->text.c_str();
  if (v->type == JXR_COLUMN_RECORDSET) out.pRecordSet = v->nested.get();
  return out;
}

BOOL FakeRecord::IsNull(int column) {
  const FakeValue* v = At(column);
  return v == nullptr || v->null;
}

int FakeRecord::GetColumnType(int column) {
  const FakeValue* v = At(column);
  return v == nullptr ? JXR_COLUMN_NONE : v->type;
}

ID_OBJECT* FakeRecord::GetColumnId(int column) {
  if (ids_ == nullptr || column < 0 || static_cast<std::size_t>(column) >= ids_->size()) {
    return nullptr;
  }
  // Points into the id list of the owning set, shared by its rows: a write through it changes the
  // column's id for all of them, and a record must not outlive its set.
  return const_cast<FakeId*>(&(*ids_)[static_cast<std::size_t>(column)]);
}

FakeRecordSet::FakeRecordSet(std::vector<int> types, std::vector<FakeId> ids)
    : types_(std::move(types)), ids_(std::move(ids)) {}

void FakeRecordSet::AddRow(std::vector<FakeValue> values) {
  rows_.push_back(std::make_unique<FakeRecord>(&ids_, std::move(values)));
}

int FakeRecordSet::GetColumnType(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= types_.size()) return JXR_COLUMN_NONE;
  return types_[static_cast<std::size_t>(column)];
}

ID_OBJECT* FakeRecordSet::GetColumnId(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= ids_.size()) return nullptr;
  return &ids_[static_cast<std::size_t>(column)];
}

CJXRRecord* FakeRecordSet::GetFirstRecord() {
  cursor_ = 0;
  return GetNextRecord();
}

CJXRRecord* FakeRecordSet::GetNextRecord() {
  if (cursor_ >= rows_.size()) return nullptr;
  return rows_[cursor_++].get();
}

// --- The model ----------------------------------------------------------------

FakeModel::FakeModel() : invalid_(JXR_INVALID_ID), null_(JXR_NULL_ID) {}

namespace {
// An id of a foreign class counts as the invalid id, so lookups with it normally miss instead of
// failing.
std::int32_t ValueOf(const ID_OBJECT& id) {
  const auto* v = dynamic_cast<const ID_OBJECTLong*>(&id);
  return v != nullptr ? v->GetValue() : JXR_INVALID_ID;
}
}  // namespace

CJXRModelCategories* FakeModel::CreateModelCategories() {
  return new FakeIterator<CJXRModelCategories>(categories, &releases);
}

CJXRModelObjects* FakeModel::CreateModelObjects(const ID_OBJECT& category) {
  // An unknown category gives an empty iterator, not null, so the caller can walk and release it
  // as usual. The entries are copied, and later changes to the map don't reach it.
  auto it = objects.find(ValueOf(category));
  return new FakeIterator<CJXRModelObjects>(it != objects.end() ? it->second : std::vector<Entry>{},
                                            &releases);
}

CJXRModelObjectProperty* FakeModel::CreateModelObjectProperty(const ID_OBJECT& object) {
  auto it = propertyTrees.find(ValueOf(object));
  // An object without a tree becomes a nameless, unselected leaf that still carries the id asked
  // for.
  const NodeSpec spec = it != propertyTrees.end() ? it->second : Leaf("", ValueOf(object));
  return new FakeProperty(spec, &releases);
}

CJXRRecordSet* FakeModel::CreateRecordSet(CJXRModelObjectProperty* sectionRoot, int outputType) {
  if (onRecordSet) onRecordSet(outputType);
  // Recorded before the throw, so a failing run still shows which section it had reached. A null
  // root leaves no entry and ends in the empty set below.
  if (sectionRoot != nullptr) dataRequests.push_back(ValueOf(*sectionRoot->GetId()));
  if (throwOnRecordSet) throw std::runtime_error("the client failed");
  auto it =
      sectionRoot != nullptr ? recordSets.find(ValueOf(*sectionRoot->GetId())) : recordSets.end();
  if (it != recordSets.end()) return it->second();
  return new FakeRecordSet({}, {});
}

SPictureList* FakeModel::BuildPictures(CJXRModelObjectProperty* pictureRoot, int pictureKind,
                                       CString&) {
  // The kind is noted even for a null root, so this list can hold more entries than there were
  // picture requests in dataRequests.
  pictureKinds.push_back(pictureKind);
  if (pictureRoot == nullptr) return nullptr;
  const std::int32_t id = ValueOf(*pictureRoot->GetId());
  dataRequests.push_back(id);
  auto it = pictures.find(id);
  return it != pictures.end() ? it->second() : nullptr;
}

BOOL FakeModel::IsPicturePath(CArray<ID_OBJECT*>* path) {
  if (path == nullptr || path->empty() || path->back() == nullptr) return FALSE;
  // The extra picture ids count for one-entry paths alone: with 7 among them, {7} is a picture
  // path but {1, 7} is not, whatever pictureNodes says.
  if (path->size() != 1) return pictureNodes && ValueOf(*path->back()) == JXR_PICTURE_ID;
  const std::int32_t v = ValueOf(*path->back());
  return v == JXR_PICTURE_ID ||
         std::find(pictureIds.begin(), pictureIds.end(), v) != pictureIds.end();
}

CArchive& FakeId::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt(GetValue());
    ar.WriteString(name_);
    ar.WriteInt(kind_);
    return ar;
  }
  std::int32_t value = 0;
  std::int32_t kind = 0;
  CString name;
  // Everything is read into locals first, so a record that breaks off leaves this id unchanged.
  if (!ar.ReadInt(value) || !ar.ReadString(name) || !ar.ReadInt(kind)) return ar;
  name_ = name;
  kind_ = kind;
  // The stored number is dropped for a nonzero kind: a record of 7, "x", 1 reads as 42 if the
  // model now maps {"x", 1} to 42.
  if (kind != 0) {
    value = JXR_INVALID_ID;
    if (FakeModel::current != nullptr) {
      auto it = FakeModel::current->userProperties.find({name, kind});
      if (it != FakeModel::current->userProperties.end()) value = it->second;
    }
  }
  SetValue(value);
  return ar;
}

}  // namespace pm::rptdesigner::testing
