#include "framework/dbtarget/tgt_target.h"

#include <algorithm>

#include "framework/dbtarget/tgt_injector.h"

const KWTString tgt_target::m_szEmptyString;

namespace {
const KWTString& Empty() { return tgt_target::m_szEmptyString; }
}  // namespace

std::ostream& operator<<(std::ostream& out, const tgt_exception& e) {
  out << "Target exception thrown in " << e.m_xFunction.data() << ", "
      << " file " << e.m_xFile.data() << ", line " << e.m_nLine << "\n"
      << "Error condition: " << e.m_xMessage.data() << "\n";
  return out;
}

const KWTString& tgt_capability::GetString() const { return Empty(); }
const KWTString& tgt_capability::GetStringFromTable(long) const { return Empty(); }

std::unique_ptr<tgt_capability> tgt_capability::MakeOne(long format) {
  switch (format) {
    case integer_format:
      return std::make_unique<tgt_int_capability>();
    case string_format:
      return std::make_unique<tgt_string_capability>();
    case datatype_format:
      return std::make_unique<tgt_type_capability>();
    case table_format:
      return std::make_unique<tgt_table_capability>();
    case string_table_format:
      return std::make_unique<tgt_table_string_capability>();
    default:
      TGT_THROW("Invalid format", "MakeOne()");
  }
}

KWTBoolean tgt_base_int_capability::SameAs(const tgt_capability& other) const {
  return ToKWTBoolean(SameKind(other) && GetInteger() == other.GetInteger());
}

KWTBoolean tgt_string_capability::SameAs(const tgt_capability& other) const {
  return ToKWTBoolean(SameKind(other) && m_xText == other.GetString());
}

KWTBoolean tgt_type_capability::SameAs(const tgt_capability& other) const {
  return ToKWTBoolean(
      SameKind(other) && GetInteger() == other.GetInteger() &&
      GetMaxWidth() == other.GetMaxWidth() && GetDefaultWidth() == other.GetDefaultWidth() &&
      GetMaxScale() == other.GetMaxScale() && GetDefaultScale() == other.GetDefaultScale());
}

tgt_table_capability::tgt_table_capability(capability id, long x, long y)
    : tgt_capability(table_format, id), m_lX(x), m_lY(y) {
  if (x > 0 && y > 0)
    m_xValues.assign(static_cast<std::size_t>(x) * static_cast<std::size_t>(y), 0);
}

long tgt_table_capability::GetTableValue(long x, long y) const {
  // Outside the dimensions is outside the contract; answer 0 rather than
  // read beyond the values.
  if (!HasTableValue(x, y)) return 0;
  return m_xValues[static_cast<std::size_t>(x * m_lY + y)];
}

void tgt_table_capability::SetTableValue(long x, long y, long value) {
  if (HasTableValue(x, y)) m_xValues[static_cast<std::size_t>(x * m_lY + y)] = value;
}

KWTBoolean tgt_table_capability::SameAs(const tgt_capability& other) const {
  auto* t = dynamic_cast<const tgt_table_capability*>(&other);
  return ToKWTBoolean(SameKind(other) && t != nullptr && m_lX == t->m_lX && m_lY == t->m_lY &&
                      m_xValues == t->m_xValues);
}

tgt_table_string_capability::tgt_table_string_capability(capability id, long count)
    : tgt_capability(string_table_format, id) {
  if (count > 0) m_xStrings.resize(static_cast<std::size_t>(count));
}

const KWTString& tgt_table_string_capability::GetStringFromTable(long index) const {
  return HasStringIndex(index) ? m_xStrings[static_cast<std::size_t>(index)] : Empty();
}

void tgt_table_string_capability::SetStringInTable(long index, const KWTString& text) {
  if (HasStringIndex(index)) m_xStrings[static_cast<std::size_t>(index)] = text;
}

KWTBoolean tgt_table_string_capability::SameAs(const tgt_capability& other) const {
  auto* t = dynamic_cast<const tgt_table_string_capability*>(&other);
  return ToKWTBoolean(SameKind(other) && t != nullptr && m_xStrings == t->m_xStrings);
}

tgt_capability* tgt_capability_list::Capability(long id) const {
  auto it = std::lower_bound(m_xItems.begin(), m_xItems.end(), id,
                             [](const auto& c, long v) { return c->GetId() < v; });
  return it != m_xItems.end() && (*it)->GetId() == id ? it->get() : nullptr;
}

tgt_capability* tgt_capability_list::Capability(const KWTString& name) const {
  const tgt_capability_data* row = tgt_injector::SupportedCapability(name);
  return row != nullptr ? Capability(row->id) : nullptr;
}

void tgt_capability_list::Inject(std::unique_ptr<tgt_capability> capability) {
  auto it = std::lower_bound(m_xItems.begin(), m_xItems.end(), capability->GetId(),
                             [](const auto& c, long v) { return c->GetId() < v; });
  if (it != m_xItems.end() && (*it)->GetId() == capability->GetId())
    *it = std::move(capability);  // the replaced one is freed
  else
    m_xItems.insert(it, std::move(capability));
}

KWTBoolean tgt_capability_list::SameAs(const tgt_capability_list& other) const {
  if (m_xItems.size() != other.m_xItems.size()) return KWTFalse;
  for (std::size_t i = 0; i < m_xItems.size(); ++i)
    if (!m_xItems[i]->SameAs(*other.m_xItems[i])) return KWTFalse;
  return KWTTrue;
}

KWTString tgt_keyword_table::Fold(const KWTString& keyword) const {
  KWTString folded = keyword;
  if (!m_eCaseSensitive) folded.ToLower();
  return folded;
}

KWTBoolean tgt_keyword_table::SetCaseSensitivity(KWTBoolean flag) {
  if (!m_xWords.empty()) return KWTFalse;
  m_eCaseSensitive = flag;
  return KWTTrue;
}

KWTBoolean tgt_keyword_table::AddKeyword(const KWTString& keyword, unsigned long token) {
  auto [it, added] = m_xWords.insert_or_assign(Fold(keyword), token);
  (void)it;
  return ToKWTBoolean(added);
}

KWTBoolean tgt_keyword_table::GetTokenNumber(const KWTString& keyword, unsigned long& token) const {
  auto it = m_xWords.find(Fold(keyword));
  if (it == m_xWords.end()) return KWTFalse;
  token = it->second;
  return KWTTrue;
}

tgt_resource_string_list::tgt_resource_string_list() : m_pxDict(std::make_unique<Dict>()) {}

KWTBoolean tgt_resource_string_list::ContainsResource(const KWTString& key) const {
  return ToKWTBoolean(m_pxDict && m_pxDict->count(key) != 0);
}

const KWTString& tgt_resource_string_list::GetResourceValue(const KWTString& key,
                                                            long index) const {
  if (!m_pxDict) return Empty();
  auto it = m_pxDict->find(key);
  if (it == m_pxDict->end() || index < 0 || index >= static_cast<long>(it->second.size()))
    return Empty();
  return it->second[static_cast<std::size_t>(index)];
}

long tgt_resource_string_list::GetResourceCompCount(const KWTString& key) const {
  if (!m_pxDict) return 0;
  auto it = m_pxDict->find(key);
  return it == m_pxDict->end() ? 0 : static_cast<long>(it->second.size());
}

void tgt_resource_string_list::Insert(const KWTString& key, const KWTString& value) {
  Insert(key, tgt_string_list{value});
}

void tgt_resource_string_list::Insert(const KWTString& key, const tgt_string_list& values) {
  if (!m_pxDict) m_pxDict = std::make_unique<Dict>();
  (*m_pxDict)[key] = values;
}

KWTBoolean tgt_resource_string_list::Remove(const KWTString& key) {
  return ToKWTBoolean(m_pxDict && m_pxDict->erase(key) != 0);
}

void tgt_resource_string_list::TakeDictionaryFrom(tgt_resource_string_list& other) {
  if (&other == this) return;
  m_pxDict = std::move(other.m_pxDict);
}

KWTBoolean tgt_resource_string_list::Apply(tgt_target& target, const KWTString& section,
                                           tgt_general_resource_acceptor& acceptor) const {
  if (!m_pxDict) return KWTFalse;
  // Keys are copied first: an acceptor may change the target it is given.
  std::vector<KWTString> keys;
  for (const auto& [key, values] : *m_pxDict) keys.push_back(key);
  for (const KWTString& key : keys) acceptor.Accept(target, section, key);
  return KWTTrue;
}

const KWTString& tgt_id_string_list::GetString(long id) const {
  for (const auto& e : m_xItems)
    if (e.id == id) return e.text;
  return Empty();
}

KWTBoolean tgt_id_string_list::Contains(long id) const {
  return ToKWTBoolean(
      std::any_of(m_xItems.begin(), m_xItems.end(), [id](const auto& e) { return e.id == id; }));
}

void tgt_id_string_list::Inject(const tgt_string_with_id& element) {
  auto it = std::lower_bound(m_xItems.begin(), m_xItems.end(), element.id,
                             [](const auto& e, long v) { return e.id < v; });
  if (it != m_xItems.end() && it->id == element.id)
    *it = element;
  else
    m_xItems.insert(it, element);
}

const KWTString& tgt_target::GetString(long id) const {
  const tgt_capability* c = m_xCapabilities.Capability(id);
  return c != nullptr ? c->GetString() : Empty();
}
const KWTString& tgt_target::GetString(const KWTString& name) const {
  const tgt_capability* c = m_xCapabilities.Capability(name);
  return c != nullptr ? c->GetString() : Empty();
}
const KWTString& tgt_target::GetStringFromTable(long id, long index) const {
  const tgt_capability* c = m_xCapabilities.Capability(id);
  return c != nullptr ? c->GetStringFromTable(index) : Empty();
}
const KWTString& tgt_target::GetStringFromTable(const KWTString& name, long index) const {
  const tgt_capability* c = m_xCapabilities.Capability(name);
  return c != nullptr ? c->GetStringFromTable(index) : Empty();
}
long tgt_target::GetTableValue(long id, long x, long y) const {
  const tgt_capability* c = m_xCapabilities.Capability(id);
  return c != nullptr ? c->GetTableValue(x, y) : 0;
}
long tgt_target::GetTableValue(const KWTString& name, long x, long y) const {
  const tgt_capability* c = m_xCapabilities.Capability(name);
  return c != nullptr ? c->GetTableValue(x, y) : 0;
}
KWTBoolean tgt_target::HasTableValue(long id, long x, long y) const {
  const tgt_capability* c = m_xCapabilities.Capability(id);
  return c != nullptr ? c->HasTableValue(x, y) : KWTFalse;
}

long tgt_target::GetIdFromKeyWord(const KWTString& name) const {
  const tgt_capability* c = m_xCapabilities.Capability(name);
  return c != nullptr ? c->GetId() : tgt_capability::no_capability;
}

long tgt_target::GetGenResourceCount(const KWTString& section) const {
  auto it = m_xSections.find(section);
  return it == m_xSections.end() ? 0 : it->second->GetCount();
}

KWTBoolean tgt_target::ContainsGenResource(const KWTString& section, const KWTString& key) const {
  auto it = m_xSections.find(section);
  return it == m_xSections.end() ? KWTFalse : it->second->ContainsResource(key);
}

const KWTString& tgt_target::GetGenResource(const KWTString& section, const KWTString& key,
                                            long index) const {
  auto it = m_xSections.find(section);
  return it == m_xSections.end() ? m_szEmptyString : it->second->GetResourceValue(key, index);
}

long tgt_target::GetGenResourceValueDim(const KWTString& section, const KWTString& key) const {
  auto it = m_xSections.find(section);
  return it == m_xSections.end() ? 0 : it->second->GetResourceCompCount(key);
}

KWTBoolean tgt_target::ApplyToGenResources(const KWTString& section,
                                           tgt_general_resource_acceptor& acceptor) {
  auto it = m_xSections.find(section);
  return it == m_xSections.end() ? KWTFalse : it->second->Apply(*this, section, acceptor);
}

void tgt_target::InjectGeneralSection(const KWTString& name,
                                      std::unique_ptr<tgt_resource_string_list> list) {
  m_xSections[name] = std::move(list);
}

// The first row of the table capability whose leading columns match gives
// the string of the string table at the index in the row's last column.
static KWTBoolean LookUpRow(const tgt_capability_list& caps, long table, long strings,
                            const long* match, int columns, KWTString& text) {
  const tgt_capability* rows = caps.Capability(table);
  const tgt_capability* names = caps.Capability(strings);
  if (rows == nullptr || names == nullptr) return KWTFalse;
  for (long x = 0; x < rows->GetMaxXDim(); ++x) {
    bool same = true;
    for (int c = 0; c < columns && same; ++c) same = rows->GetTableValue(x, c) == match[c];
    if (same) {
      text = names->GetStringFromTable(rows->GetTableValue(x, columns));
      return KWTTrue;
    }
  }
  return KWTFalse;
}

KWTBoolean tgt_target::GetTypeCodeName(long code, KWTString& name) const {
  const long match[] = {code};
  return LookUpRow(m_xCapabilities, 261, 262, match, 1, name);
}

KWTBoolean tgt_target::TranslatePropertyValue(long property, long value, KWTString& text) const {
  const long match[] = {property, value};
  return LookUpRow(m_xCapabilities, 263, 264, match, 2, text);
}

KWTBoolean tgt_target::GetConnectionDLL(KWTString& name) const {
  const tgt_capability* c = m_xCapabilities.Capability(7L);
  if (c == nullptr) return KWTFalse;
  name = c->GetString();
  return KWTTrue;
}
