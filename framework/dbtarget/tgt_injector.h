#pragma once
// The semantic layer of a target compiler: the parser stack element that
// gathers identifiers, numbers, strings, value lists and resource lists,
// and the builder that turns finished elements into a tgt_target, writing
// source errors as text lines to its error stream and counting them.
#include <cstddef>
#include <memory>
#include <ostream>

#include "dbtarget_export.h"
#include "framework/coretools/kwt_list.h"
#include "framework/dbtarget/tgt_target.h"
#include "platform/parserrt/ss_yacc.h"

namespace pm::dbtarget {
DBTARGET_API void ResetDbTarget();
}

struct tgt_capability_data {
  long id;
  const char* name;
  tgt_capability::format format;
};
struct tgt_token_data {
  unsigned long token;
  const char* name;
};
struct tgt_opcode_data {
  long id;
  const char* name;
};

class DBTARGET_API tgt_opcode {
 public:
  using tgt_opcode_id = long;
  tgt_opcode() = default;
  explicit tgt_opcode(tgt_opcode_id id) : m_lId(id) {}
  void SetOpcode(tgt_opcode_id id) { m_lId = id; }
  KWTBoolean IsOpcode(tgt_opcode_id id) const { return ToKWTBoolean(m_lId == id); }
  tgt_opcode_id GetOpcodeId() const { return m_lId; }
  bool operator==(const tgt_opcode& other) const { return m_lId == other.m_lId; }
  // The operation's name, or null for an id outside 0 to 355.
  const char* GetName() const;

 private:
  tgt_opcode_id m_lId = 0;
};

using tgt_integer_list = KWTDList<long>;

class DBTARGET_API tgt_stack_element : public SSYaccStackElement {
 public:
  tgt_stack_element() = default;
  // Copies share the resource list through a counted holder: it is freed
  // once, with the last element that holds it.
  tgt_stack_element(const tgt_stack_element& other);
  tgt_stack_element& operator=(const tgt_stack_element& other);

  const KWTString& GetIdentifier() const { return m_xIdentifier; }
  void SetIdentifierFromLexeme() { m_xIdentifier = GetLexemeWithCheck(); }
  void SetIdentifierFromLexeme(const tgt_stack_element& other) {
    m_xIdentifier = other.GetLexemeWithCheck();
  }
  void CopyIdentifier(const tgt_stack_element& other) { m_xIdentifier = other.m_xIdentifier; }
  long GetIntValue() const { return m_lInt; }
  void NegateIntValue() { m_lInt = -m_lInt; }
  void CopyInt(const tgt_stack_element& other) { m_lInt = other.m_lInt; }
  void SetTrue() { m_lInt = 1; }
  void SetFalse() { m_lInt = 0; }
  // Unsigned 32-bit decimal; throws SSException "Integer overflow".
  void SetIntFromLexeme();
  const KWTString& GetStringValue() const { return m_xString; }
  void SetStringFromLexeme() { m_xString = Unquote(GetLexemeWithCheck()); }
  void SetStringFromLexeme(const tgt_stack_element& other) {
    m_xString = Unquote(other.GetLexemeWithCheck());
  }
  void CopyString(const tgt_stack_element& other) { m_xString = other.m_xString; }
  void AppendStringValue(const tgt_stack_element& other);
  long GetXDimension() const { return m_lX; }
  void SetXDimensionFromInt(const tgt_stack_element& other) { m_lX = other.m_lInt; }
  long GetYDimension() const { return m_lY; }
  void SetYDimensionFromInt(const tgt_stack_element& other) { m_lY = other.m_lInt; }
  void CopyDimensions(const tgt_stack_element& other) {
    m_lX = other.m_lX;
    m_lY = other.m_lY;
  }
  tgt_integer_list& GetValList() { return m_xValues; }
  long GetValListLen() const { return static_cast<long>(m_xValues.entries()); }
  long GetValListAt(long index) { return m_xValues.at(static_cast<std::size_t>(index)); }
  void AppendIntToList(const tgt_stack_element& other) { m_xValues.append(other.m_lInt); }
  // Starts a new row: its start goes to the index list, its values follow.
  void AppendValueList(const tgt_stack_element& other);
  tgt_integer_list& GetIndexList() { return m_xIndexes; }
  KWTDList<KWTString>& GetStringList() { return m_xStrings; }
  void AppendStringToList(const tgt_stack_element& other) { m_xStrings.append(other.m_xString); }
  KWTBoolean ValidateTable() const;
  KWTBoolean ValidateStringTable() const;
  tgt_resource_string_list* GetResourceStringList() const { return m_pxResourceHolder->get(); }
  // Hands the list over; this element (and copies sharing it) forget it.
  std::unique_ptr<tgt_resource_string_list> TakeResourceStringList();
  void InsertResourceString(const KWTString& key, const KWTString& value);
  void InsertResourceStringList(const KWTString& key, const tgt_string_list& values);
  void SetTokenNumber(unsigned long token) { m_ulToken = token; }
  unsigned long GetTokenNumber() const { return m_ulToken; }
  // True when the number did not fit 32 bits.
  KWTBoolean SetTokenNumberFromLexeme();
  KWTBoolean SetTokenNumberFromLexeme(const tgt_stack_element& other);
  KWTString GetLexemeString() const;

 private:
  KWTString GetLexemeWithCheck() const;
  static KWTString Unquote(const KWTString& text);
  tgt_resource_string_list& Resources();

  KWTString m_xIdentifier;
  long m_lInt = 0;
  long m_lX = 0;
  long m_lY = 0;
  KWTString m_xString;
  tgt_integer_list m_xValues;
  tgt_integer_list m_xIndexes;
  KWTDList<KWTString> m_xStrings;
  // The holder is shared by copies; the list inside is taken out once.
  std::shared_ptr<std::unique_ptr<tgt_resource_string_list>> m_pxResourceHolder =
      std::make_shared<std::unique_ptr<tgt_resource_string_list>>();
  unsigned long m_ulToken = 0;
};

class DBTARGET_API tgt_injector {
 public:
  static void Instantiate();
  static int IsInstantiated() { return m_nInstantiated; }
  static unsigned Hash(const KWTString& text) { return KWTString::Hash(text); }
  // The capability row of a lower-case name, or null.
  static const tgt_capability_data* SupportedCapability(const KWTString& lowerName);
  static std::size_t SupportedCapabilityCount();

  // Throws tgt_exception after writing two lines when Instantiate has not run.
  explicit tgt_injector(std::ostream& errors);
  tgt_injector(const tgt_injector&) = delete;
  tgt_injector& operator=(const tgt_injector&) = delete;
  ~tgt_injector() = default;

  KWTBoolean NewTarget();
  std::unique_ptr<tgt_target> GetTarget() { return std::move(m_pxTarget); }
  int GetErrorCount() const { return m_nErrors; }

  void NewIntegerCapability(const tgt_stack_element& e);
  void NewStringCapability(const tgt_stack_element& e);
  void NewDatatypeCapability(tgt_stack_element& e);
  void NewTableCapability(tgt_stack_element& e);
  void NewStringTableCapability(tgt_stack_element& e);
  KWTBoolean NewKeyword(const tgt_stack_element& e);
  void NewResource(tgt_stack_element& e);
  void NewEmitterTemplate(const tgt_stack_element& e);
  void NewGeneralResSection(const tgt_stack_element& name, tgt_stack_element& list);
  // The token row of an element's identifier, or null (an error line).
  const tgt_token_data* FindToken(const tgt_stack_element& e);

 private:
  long ValidateFormat(const tgt_stack_element& e, tgt_capability::format format);
  const tgt_capability_data* FindCapability(const tgt_stack_element& e);
  const tgt_opcode_data* FindOpcode(const tgt_stack_element& e);
  void Inject(std::unique_ptr<tgt_capability> capability);

  std::unique_ptr<tgt_target> m_pxTarget;
  int m_nErrors = 0;
  int m_nCompilerState[4] = {0, 0, 0, 0};  // the compiler's own use
  std::ostream& m_xErrors;
  static int m_nInstantiated;
  friend void pm::dbtarget::ResetDbTarget();
};

namespace pm::dbtarget {
// Tests: the supported-name dictionaries emptied, as before Instantiate.
DBTARGET_API void ResetDbTarget();
extern const tgt_capability_data kCapabilities[];
extern const std::size_t kCapabilityCount;
extern const tgt_token_data kTokens[];
extern const std::size_t kTokenCount;
extern const char* const kOperationNames[];
extern const std::size_t kOperationNameCount;
extern const tgt_opcode_data kOperations[];
extern const std::size_t kOperationCount;
}  // namespace pm::dbtarget
