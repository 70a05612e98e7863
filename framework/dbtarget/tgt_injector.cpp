#include "framework/dbtarget/tgt_injector.h"

#include <cstdint>
#include <map>

int tgt_injector::m_nInstantiated = 0;

namespace {

using pm::dbtarget::kCapabilities;
using pm::dbtarget::kCapabilityCount;
using pm::dbtarget::kOperationCount;
using pm::dbtarget::kOperations;
using pm::dbtarget::kTokenCount;
using pm::dbtarget::kTokens;

// The three dictionaries of supported names, keyed by the lower-cased name;
// empty until Instantiate.
struct Dictionaries {
  std::map<KWTString, const tgt_capability_data*> capabilities;
  std::map<KWTString, const tgt_token_data*> tokens;
  std::map<KWTString, const tgt_opcode_data*> operations;
};

Dictionaries& Supported() {
  static Dictionaries dictionaries;
  return dictionaries;
}

KWTString Lower(const KWTString& text) {
  KWTString lower = text;
  lower.ToLower();
  return lower;
}

template <class Row>
const Row* Find(const std::map<KWTString, const Row*>& dict, const KWTString& key) {
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : it->second;
}

// Unsigned 32-bit decimal; false when it does not fit (or does not count as a number).
bool ParseUnsigned32(const KWTString& text, unsigned long& value) {
  uint64_t v = 0;
  const char* p = text.data();
  if (*p == '\0') return false;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return false;
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    if (v > 0xffffffffULL) return false;
  }
  value = static_cast<unsigned long>(v);
  return true;
}

}  // namespace

const char* tgt_opcode::GetName() const {
  if (m_lId < 0 || static_cast<std::size_t>(m_lId) >= pm::dbtarget::kOperationNameCount)
    return nullptr;
  return pm::dbtarget::kOperationNames[m_lId];
}

void tgt_injector::Instantiate() {
  Dictionaries& d = Supported();
  for (std::size_t i = 0; i < kCapabilityCount; ++i)
    d.capabilities[Lower(kCapabilities[i].name)] = &kCapabilities[i];
  for (std::size_t i = 0; i < kTokenCount; ++i) d.tokens[Lower(kTokens[i].name)] = &kTokens[i];
  for (std::size_t i = 0; i < kOperationCount; ++i)
    d.operations[Lower(kOperations[i].name)] = &kOperations[i];
  m_nInstantiated = 1;
}

void pm::dbtarget::ResetDbTarget() {
  Supported() = Dictionaries();
  tgt_injector::m_nInstantiated = 0;
}

const tgt_capability_data* tgt_injector::SupportedCapability(const KWTString& lowerName) {
  return Find(Supported().capabilities, lowerName);
}

std::size_t tgt_injector::SupportedCapabilityCount() { return Supported().capabilities.size(); }

tgt_injector::tgt_injector(std::ostream& errors) : m_xErrors(errors) {
  (void)m_nCompilerState;
  if (m_nInstantiated == 0) {
    m_xErrors << "Internal error: target injector class not instantiated.\n"
              << "Kindly report this error to Kalvoro.\n";
    TGT_THROW("tgt_injector class uninstantiated.", "tgt_injector :: tgt_injector()");
  }
}

KWTBoolean tgt_injector::NewTarget() {
  m_pxTarget = std::make_unique<tgt_target>();
  return KWTTrue;
}

const tgt_capability_data* tgt_injector::FindCapability(const tgt_stack_element& e) {
  const tgt_capability_data* row = Find(Supported().capabilities, Lower(e.GetIdentifier()));
  if (row == nullptr) ++m_nErrors;
  return row;
}

const tgt_opcode_data* tgt_injector::FindOpcode(const tgt_stack_element& e) {
  const tgt_opcode_data* row = Find(Supported().operations, Lower(e.GetIdentifier()));
  if (row == nullptr) {
    m_xErrors << "Error: unrecognized operation " << e.GetIdentifier().data() << "\n";
    ++m_nErrors;
  }
  return row;
}

const tgt_token_data* tgt_injector::FindToken(const tgt_stack_element& e) {
  const tgt_token_data* row = Find(Supported().tokens, Lower(e.GetIdentifier()));
  if (row == nullptr) {
    m_xErrors << "Error: undefined token type " << e.GetIdentifier().data() << "\n";
    ++m_nErrors;
  }
  return row;
}

long tgt_injector::ValidateFormat(const tgt_stack_element& e, tgt_capability::format format) {
  const tgt_capability_data* row = FindCapability(e);
  if (row == nullptr) {
    m_xErrors << "Error: undefined capability " << e.GetIdentifier().data() << "\n";
    return tgt_capability::no_capability;
  }
  if (row->format != format) {
    m_xErrors << "Error: invalid data format for capability " << e.GetIdentifier().data() << "\n";
    ++m_nErrors;
    return tgt_capability::no_capability;
  }
  return row->id;
}

void tgt_injector::Inject(std::unique_ptr<tgt_capability> capability) {
  if (!m_pxTarget) NewTarget();
  m_pxTarget->Inject(std::move(capability));
}

void tgt_injector::NewIntegerCapability(const tgt_stack_element& e) {
  long id = ValidateFormat(e, tgt_capability::integer_format);
  if (id != tgt_capability::no_capability)
    Inject(std::make_unique<tgt_int_capability>(id, e.GetIntValue()));
}

void tgt_injector::NewStringCapability(const tgt_stack_element& e) {
  long id = ValidateFormat(e, tgt_capability::string_format);
  if (id != tgt_capability::no_capability)
    Inject(std::make_unique<tgt_string_capability>(id, e.GetStringValue()));
}

void tgt_injector::NewDatatypeCapability(tgt_stack_element& e) {
  long id = ValidateFormat(e, tgt_capability::datatype_format);
  if (id == tgt_capability::no_capability) return;
  long v[5] = {0, 0, 0, 0, 0};
  for (long i = 0; i < 5 && i < e.GetValListLen(); ++i) v[i] = e.GetValListAt(i);
  Inject(std::make_unique<tgt_type_capability>(id, v[0], v[1], v[2], v[3], v[4]));
}

void tgt_injector::NewTableCapability(tgt_stack_element& e) {
  long id = ValidateFormat(e, tgt_capability::table_format);
  if (id == tgt_capability::no_capability) {
    ++m_nErrors;
    return;
  }
  if (!e.ValidateTable()) {
    ++m_nErrors;
    return;
  }
  auto table = std::make_unique<tgt_table_capability>(id, e.GetXDimension(), e.GetYDimension());
  long i = 0;
  for (long value : e.GetValList().items()) {
    table->SetTableValue(i / e.GetYDimension(), i % e.GetYDimension(), value);
    ++i;
  }
  Inject(std::move(table));
}

void tgt_injector::NewStringTableCapability(tgt_stack_element& e) {
  long id = ValidateFormat(e, tgt_capability::string_table_format);
  if (id == tgt_capability::no_capability) {
    ++m_nErrors;
    return;
  }
  if (!e.ValidateStringTable()) {
    ++m_nErrors;
    return;
  }
  auto table = std::make_unique<tgt_table_string_capability>(id, e.GetXDimension());
  long i = 0;
  for (const KWTString& s : e.GetStringList().items()) table->SetStringInTable(i++, s);
  Inject(std::move(table));
}

KWTBoolean tgt_injector::NewKeyword(const tgt_stack_element& e) {
  if (!m_pxTarget) NewTarget();
  return m_pxTarget->InjectKeyword(e.GetStringValue(), e.GetTokenNumber());
}

void tgt_injector::NewResource(tgt_stack_element& e) {
  if (!m_pxTarget) NewTarget();
  std::unique_ptr<tgt_resource_string_list> list = e.TakeResourceStringList();
  if (list) m_pxTarget->InjectResourceList(*list);
}

void tgt_injector::NewEmitterTemplate(const tgt_stack_element& e) {
  const tgt_opcode_data* row = FindOpcode(e);
  if (row == nullptr) return;
  if (!m_pxTarget) NewTarget();
  m_pxTarget->InjectEmitterTemplate(tgt_string_with_id{row->id, e.GetStringValue()});
}

void tgt_injector::NewGeneralResSection(const tgt_stack_element& name, tgt_stack_element& list) {
  if (!m_pxTarget) NewTarget();
  std::unique_ptr<tgt_resource_string_list> taken = list.TakeResourceStringList();
  if (!taken) taken = std::make_unique<tgt_resource_string_list>();
  m_pxTarget->InjectGeneralSection(name.GetIdentifier(), std::move(taken));
}

tgt_stack_element::tgt_stack_element(const tgt_stack_element& other)
    : SSYaccStackElement(other),
      m_xIdentifier(other.m_xIdentifier),
      m_lInt(other.m_lInt),
      m_lX(other.m_lX),
      m_lY(other.m_lY),
      m_xString(other.m_xString),
      m_xValues(other.m_xValues),
      m_xIndexes(other.m_xIndexes),
      m_xStrings(other.m_xStrings),
      m_pxResourceHolder(other.m_pxResourceHolder),
      m_ulToken(other.m_ulToken) {}

tgt_stack_element& tgt_stack_element::operator=(const tgt_stack_element& other) {
  if (this == &other) return *this;
  SSYaccStackElement::operator=(other);
  m_xIdentifier = other.m_xIdentifier;
  m_lInt = other.m_lInt;
  m_lX = other.m_lX;
  m_lY = other.m_lY;
  m_xString = other.m_xString;
  m_xValues = other.m_xValues;
  m_xIndexes = other.m_xIndexes;
  m_xStrings = other.m_xStrings;
  m_pxResourceHolder = other.m_pxResourceHolder;
  m_ulToken = other.m_ulToken;
  return *this;
}

KWTString tgt_stack_element::GetLexemeWithCheck() const {
  if (lexeme() == nullptr) throw SSException("Missing lexeme in GetLexemeWithCheck()");
  return lexeme()->asChar();
}

KWTString tgt_stack_element::GetLexemeString() const {
  return lexeme() != nullptr ? KWTString(lexeme()->asChar()) : KWTString();
}

void tgt_stack_element::SetIntFromLexeme() {
  unsigned long v = 0;
  if (!ParseUnsigned32(GetLexemeWithCheck(), v)) throw SSException("Integer overflow");
  m_lInt = static_cast<long>(v);
}

KWTBoolean tgt_stack_element::SetTokenNumberFromLexeme() {
  unsigned long v = 0;
  const bool fits = ParseUnsigned32(GetLexemeWithCheck(), v);
  if (fits) m_ulToken = v;
  return ToKWTBoolean(!fits);
}

KWTBoolean tgt_stack_element::SetTokenNumberFromLexeme(const tgt_stack_element& other) {
  unsigned long v = 0;
  const bool fits = ParseUnsigned32(other.GetLexemeWithCheck(), v);
  if (fits) m_ulToken = v;
  return ToKWTBoolean(!fits);
}

// States 0 before the opening quote, 1 after a quote, 2 inside, 3 after a
// quote inside; a character is kept whenever state 2 is entered, so a
// doubled quote gives one.
KWTString tgt_stack_element::Unquote(const KWTString& text) {
  static const int next[4][2] = {{1, 0}, {3, 2}, {3, 2}, {2, 2}};
  KWTString out;
  int state = 0;
  for (const char* p = text.data(); *p != '\0'; ++p) {
    state = next[state][*p == '\'' ? 0 : 1];
    if (state == 2) out.Append(*p);
  }
  return out;
}

void tgt_stack_element::AppendStringValue(const tgt_stack_element& other) {
  if (m_xString.Length() > 0 && m_xString.data()[m_xString.Length() - 1] == '\'')
    m_xString.Remove(m_xString.Length() - 1, 1);
  m_xString.append(other.m_xString);
}

void tgt_stack_element::AppendValueList(const tgt_stack_element& other) {
  m_xIndexes.append(static_cast<long>(m_xValues.entries()));
  for (long v : other.m_xValues.items()) m_xValues.append(v);
}

KWTBoolean tgt_stack_element::ValidateTable() const {
  if (m_lX < 1 || m_lY < 1 || static_cast<long>(m_xIndexes.entries()) != m_lX) return KWTFalse;
  const auto& starts = m_xIndexes.items();
  auto it = starts.begin();
  for (long row = 0; row < m_lX; ++row, ++it) {
    auto next = std::next(it);
    const long end = next == starts.end() ? static_cast<long>(m_xValues.entries()) : *next;
    if (end - *it != m_lY) return KWTFalse;
  }
  return KWTTrue;
}

KWTBoolean tgt_stack_element::ValidateStringTable() const {
  return ToKWTBoolean(m_lX >= 1 && static_cast<long>(m_xStrings.entries()) == m_lX);
}

tgt_resource_string_list& tgt_stack_element::Resources() {
  if (!*m_pxResourceHolder) *m_pxResourceHolder = std::make_unique<tgt_resource_string_list>();
  return **m_pxResourceHolder;
}

std::unique_ptr<tgt_resource_string_list> tgt_stack_element::TakeResourceStringList() {
  return std::move(*m_pxResourceHolder);
}

void tgt_stack_element::InsertResourceString(const KWTString& key, const KWTString& value) {
  Resources().Insert(key, value);
}

void tgt_stack_element::InsertResourceStringList(const KWTString& key,
                                                 const tgt_string_list& values) {
  Resources().Insert(key, values);
}
