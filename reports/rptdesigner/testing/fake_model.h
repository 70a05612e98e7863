#pragma once
// A fake model-object interface for headless tests of the designer and of
// the bridge: categories, objects, property trees (leaves, tables, special
// and exclusive nodes) and record sets with nested sets, all built from
// plain descriptions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "reports/rptdesigner/core/jxr_interface.h"

namespace pm::rptdesigner::testing {

// An implementation's id: the 32-bit value plus a name and a kind of its
// own, as the bridge's id class carries them.
class FakeId : public ID_OBJECTLong {
 public:
  using ID_OBJECTLong::operator=;
  FakeId() = default;
  explicit FakeId(std::int32_t value, std::string name = {}, int kind = 0)
      : ID_OBJECTLong(value), name_(std::move(name)), kind_(kind) {}
  ID_OBJECT* Clone() const override { return new FakeId(*this); }
  // The bridge's record form: value, name text, kind. Reading an id of a
  // nonzero kind takes the current value of the user-defined property of
  // that name and kind in FakeModel::current, or the invalid id when the
  // model has no such property.
  CArchive& Serialize(CArchive& ar) override;
  const std::string& name() const { return name_; }
  int kind() const { return kind_; }

 private:
  std::string name_;
  int kind_ = 0;
};

// One node of a property tree as a test describes it.
struct NodeSpec {
  enum Kind { kLeaf, kTable, kSpecial };
  std::string name;
  std::int32_t id = 0;
  Kind kind = kLeaf;
  bool selected = false;
  bool exclusive = false;
  std::vector<NodeSpec> children;
};
NodeSpec Leaf(std::string name, std::int32_t id, bool selected = false);
NodeSpec Table(std::string name, std::int32_t id, bool selected, std::vector<NodeSpec> children);
NodeSpec Special(std::string name, std::int32_t id, bool selected, std::vector<NodeSpec> children);

class FakeProperty : public CJXRModelObjectProperty {
 public:
  explicit FakeProperty(const NodeSpec& spec, int* releases = nullptr);
  CJXRModelObjectProperty* GetFirstChild() override;
  CJXRModelObjectProperty* GetNextChild() override;
  HICON GetIcon() override { return nullptr; }
  HICON GetSelectedIcon() override { return nullptr; }
  CString GetName() override { return name_; }
  ID_OBJECT* GetId() override { return &id_; }
  void Select() override { selected_ = true; }
  void Deselect() override { selected_ = false; }
  BOOL IsLeaf() override { return kind_ == NodeSpec::kLeaf; }
  BOOL IsSpecialNode() override { return kind_ == NodeSpec::kSpecial; }
  BOOL IsExclusiveOption() override { return exclusive_; }
  BOOL IsSelected() override { return selected_; }
  void Release() override;

  // The child of that name (tests), null when there is none.
  FakeProperty* Child(const std::string& name);
  // The node's name and those of its selected descendants, depth first.
  std::vector<std::string> SelectedNames();

 private:
  std::string name_;
  FakeId id_;
  NodeSpec::Kind kind_;
  bool selected_;
  bool exclusive_;
  std::vector<std::unique_ptr<FakeProperty>> children_;
  std::size_t cursor_ = 0;
  int* releases_;
};

// One value of a fake row.
struct FakeValue {
  int type = JXR_COLUMN_INT;
  std::int32_t number = 0;
  std::string text;
  bool null = false;
  std::shared_ptr<class FakeRecordSet> nested;
};

class FakeRecord : public CJXRRecord {
 public:
  FakeRecord(const std::vector<FakeId>* ids, std::vector<FakeValue> values)
      : ids_(ids), values_(std::move(values)) {}
  CString GetValueAsString(int column) override;
  JXRValue GetValue(int column) override;
  BOOL IsNull(int column) override;
  int GetColumnCount() override { return static_cast<int>(values_.size()); }
  int GetColumnType(int column) override;
  ID_OBJECT* GetColumnId(int column) override;

 private:
  const FakeValue* At(int column) const;
  const std::vector<FakeId>* ids_;
  std::vector<FakeValue> values_;
};

class FakeRecordSet : public CJXRRecordSet {
 public:
  // Column types and ids; rows of values in column order.
  FakeRecordSet(std::vector<int> types, std::vector<FakeId> ids);
  void AddRow(std::vector<FakeValue> values);
  int GetColumnCount() override { return static_cast<int>(types_.size()); }
  int GetColumnType(int column) override;
  ID_OBJECT* GetColumnId(int column) override;
  CJXRRecord* GetFirstRecord() override;
  CJXRRecord* GetNextRecord() override;

 private:
  std::vector<int> types_;
  std::vector<FakeId> ids_;
  std::vector<std::unique_ptr<FakeRecord>> rows_;
  std::size_t cursor_ = 0;
};

struct Entry {
  std::string name;
  std::int32_t id;
  HICON icon = nullptr;  // what GetIcon answers for the entry
};

// Iterator over categories or over the objects of one category.
template <typename Base>
class FakeIterator : public Base {
 public:
  FakeIterator(std::vector<Entry> entries, int* releases)
      : entries_(std::move(entries)), releases_(releases) {}
  BOOL GetFirst(CString& name, ID_OBJECT& id) override {
    cursor_ = 0;
    return GetNext(name, id);
  }
  BOOL GetNext(CString& name, ID_OBJECT& id) override {
    if (cursor_ >= entries_.size()) return FALSE;
    name = entries_[cursor_].name;
    id = FakeId(entries_[cursor_].id);
    ++cursor_;
    return TRUE;
  }
  HICON GetIcon(const ID_OBJECT& id) override {
    for (const Entry& e : entries_) {
      if (id == FakeId(e.id)) return e.icon;
    }
    return nullptr;
  }
  HICON GetSelectedIcon(const ID_OBJECT& id) override { return GetIcon(id); }
  void Release() override {
    if (releases_ != nullptr) ++*releases_;
    delete this;
  }

 private:
  std::vector<Entry> entries_;
  std::size_t cursor_ = 0;
  int* releases_;
};

class FakeModel : public CJXRModelObjectInterface {
 public:
  FakeModel();

  // What the model offers.
  std::vector<Entry> categories;
  std::map<std::int32_t, std::vector<Entry>> objects;  // by category id
  std::map<std::int32_t, NodeSpec> propertyTrees;      // by object id
  // Makers of the record set of a section, by the id of its root.
  std::map<std::int32_t, std::function<CJXRRecordSet*()>> recordSets;
  std::string modelName = "Model";
  std::vector<std::string> reportHistory;
  std::string folderHistory;
  int releases = 0;  // Release calls of iterators and property trees
  // User-defined properties by name and kind: their current id values.
  std::map<std::pair<std::string, int>, std::int32_t> userProperties;
  // Foreign report extensions and their conversion libraries (null: none).
  CMapStringToString* alienReports = nullptr;
  // Ids, one-entry paths of which are pictures (besides the picture id).
  std::vector<std::int32_t> pictureIds;
  // Longer paths ending in the picture id are picture paths too (the nodes
  // of a picture section), as the process-model implementation judges them.
  bool pictureNodes = false;
  // Makers of the picture list of a picture section, by the id of its root
  // (none: a null list); the picture kind asked goes to pictureKinds.
  std::map<std::int32_t, std::function<SPictureList*()>> pictures;
  std::vector<int> pictureKinds;
  // The root ids of the record sets and picture lists asked for, in order.
  std::vector<std::int32_t> dataRequests;
  // Thrown by CreateRecordSet when set (a failing client).
  bool throwOnRecordSet = false;
  // Called by CreateRecordSet first with the output type asked (a host
  // that asks the designer about the running template from there).
  std::function<void(int outputType)> onRecordSet;

  CJXRModelCategories* CreateModelCategories() override;
  CJXRModelObjects* CreateModelObjects(const ID_OBJECT& category) override;
  CJXRModelObjectProperty* CreateModelObjectProperty(const ID_OBJECT& object) override;
  CJXRRecordSet* CreateRecordSet(CJXRModelObjectProperty* sectionRoot, int outputType) override;
  ID_OBJECT* GetInvalidId() override { return &invalid_; }
  ID_OBJECT* GetNullId() override { return &null_; }
  ID_OBJECT* CreateId() override { return new FakeId(); }
  BOOL IsPicturePath(CArray<ID_OBJECT*>* path) override;
  SPictureList* BuildPictures(CJXRModelObjectProperty* pictureRoot, int pictureKind,
                              CString& outputFolder) override;
  CMapStringToString* GetAlienReportMap() override { return alienReports; }
  CString GetModelName() override { return modelName; }
  void AddReportToHistory(const CString& path) override { reportHistory.push_back(path); }
  void ChangeFolderHistory(const CString& folder) override { folderHistory = folder; }
  CString GetFolderHistory() override { return folderHistory; }

  // The model the interface function below answers (null: none).
  static FakeModel* current;
  static CJXRModelObjectInterface* GetMOInterface() { return current; }

 private:
  FakeId invalid_;
  FakeId null_;
};

}  // namespace pm::rptdesigner::testing
