/*
 * Answers questions about one database system from five stores held by a tgt_target: capabilities,
 * keywords, a resource list, emitter templates and named general sections. A capability query goes
 * from the target to tgt_capability_list, which finds the object by id or name, and then through a
 * virtual getter to the class for its format. Virtual getters that a format does not support fall
 * back to the base class's defaults, while the matching setters throw, so a reader need not know
 * the class. The injection methods are private to tgt_injector; they or RestoreFrom have to fill a
 * target before its answers mean anything.
 */
#pragma once
// Target descriptions: what a target database system offers (capabilities,
// SQL keywords, resource strings, emitter templates and general resource
// sections), built by tgt_injector (tgt_injector.h) and kept in target
// description files (SaveTo / RestoreFrom, layout in tgt_file.cpp).
// Copies of targets and their lists are refused: they own what they hold.
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "dbtarget_export.h"
#include "framework/coretools/kwt_stream.h"
#include "framework/coretools/kwt_string.h"

// Declared early because resource lists and acceptors take the target by reference before its
// class is complete.
class tgt_target;

// It has no base class, so a handler for std::exception does not catch it; callers have to name
// tgt_exception or catch everything.
class DBTARGET_API tgt_exception {
 public:
  tgt_exception(const char* message, const char* function, const char* file, int line)
      : m_xMessage(message), m_xFunction(function), m_xFile(file), m_nLine(line) {}
  const KWTString& GetMessage() const { return m_xMessage; }
  const KWTString& GetFunction() const { return m_xFunction; }
  // Two lines: where it was thrown, then the error condition.
  friend DBTARGET_API std::ostream& operator<<(std::ostream& out, const tgt_exception& e);

 private:
  KWTString m_xMessage, m_xFunction, m_xFile;
  int m_nLine;
};

// This is a macro so that __FILE__ and __LINE__ expand at the throwing line. The function name is
// passed by hand and has to follow when a method is renamed.
#define TGT_THROW(message, function) throw tgt_exception(message, function, __FILE__, __LINE__)

using tgt_string_list = std::vector<KWTString>;

// Width, scale, integer and table getters return 0 here, and a derived class overrides those its
// format supports. A caller therefore cannot tell an unsupported value from a stored 0 by the
// number alone; GetFormat settles it.
class DBTARGET_API tgt_capability {
 public:
  // MakeOne picks the class from these numbers and SaveTo writes the format first, so renumbering
  // them would make existing description files restore as the wrong classes.
  enum format {
    integer_format = 0,
    string_format = 1,
    datatype_format = 2,
    table_format = 3,
    string_table_format = 4
  };
  using capability = long;
  // Default id of a capability built without one, and the id MakeOne gives. It is a placeholder
  // until SetId or RestoreFrom supplies the real id.
  static constexpr capability no_capability = 1;

  tgt_capability(format f, capability id) : m_eFormat(f), m_lId(id) {}
  tgt_capability(const tgt_capability&) = delete;
  tgt_capability& operator=(const tgt_capability&) = delete;
  // Virtual because the list deletes derived capabilities through unique_ptr<tgt_capability>;
  // without it that deletion would be undefined behaviour.
  virtual ~tgt_capability() = default;

  format GetFormat() const { return m_eFormat; }
  capability GetId() const { return m_lId; }
  // Set the id before handing the capability to a list. The list is ordered by id and is not told
  // of a change, so altering the id of a stored capability can leave it out of order or duplicate
  // another entry.
  void SetId(capability id) { m_lId = id; }

  virtual long GetMaxWidth() const { return 0; }
  virtual long GetDefaultWidth() const { return 0; }
  virtual long GetMaxScale() const { return 0; }
  virtual long GetDefaultScale() const { return 0; }
  // Throws rather than dropping the value, so using the wrong format shows at once:
  // SetMaxWidth(10) on a tgt_string_capability ends here, because that class overrides only the
  // string accessors.
  virtual void SetMaxWidth(long) { TGT_THROW("Not Supported", "SetMaxWidth()"); }
  virtual void SetDefaultWidth(long) { TGT_THROW("Not Supported", "SetDefaultWidth()"); }
  virtual void SetMaxScale(long) { TGT_THROW("Not Supported", "SetMaxScale()"); }
  virtual void SetDefaultScale(long) { TGT_THROW("Not Supported", "SetDefaultScale()"); }
  virtual long GetInteger() const { return 0; }
  virtual const KWTString& GetString() const;
  virtual void SetInteger(long) { TGT_THROW("Not supported", "SetInteger()"); }
  virtual void SetString(const KWTString&) { TGT_THROW("Not supported", "SetString()"); }
  virtual long GetTableValue(long, long) const { return 0; }
  virtual const KWTString& GetStringFromTable(long) const;
  virtual KWTBoolean HasTableValue(long, long) const { return KWTFalse; }
  virtual long GetMaxXDim() const { return 0; }
  virtual long GetMaxYDim() const { return 0; }
  // Format, id and values / id and values (the list reads the format).
  virtual void SaveTo(KWTStream& out) const = 0;
  // False when a count in the stream is more than the bytes left can hold.
  virtual bool RestoreFrom(KWTStream& in) = 0;
  virtual KWTBoolean SameAs(const tgt_capability& other) const = 0;

  // A new empty capability of the format's class (id 1); throws
  // tgt_exception "Invalid format" for any other format.
  static std::unique_ptr<tgt_capability> MakeOne(long format);

 protected:
  // Both parts have to match: an integer capability with id 7 and a string capability with id 7
  // are of different kinds. Values are not looked at here.
  bool SameKind(const tgt_capability& other) const {
    return m_eFormat == other.m_eFormat && m_lId == other.m_lId;
  }
  void SaveHead(KWTStream& out) const;

 private:
  format m_eFormat;
  capability m_lId;
};

class DBTARGET_API tgt_base_int_capability : public tgt_capability {
 public:
  tgt_base_int_capability(capability id, long value)
      : tgt_capability(integer_format, id), m_lValue(value) {}
  long GetInteger() const override { return m_lValue; }
  void SetInteger(long value) override { m_lValue = value; }
  void SaveTo(KWTStream& out) const override;
  bool RestoreFrom(KWTStream& in) override;
  KWTBoolean SameAs(const tgt_capability& other) const override;

 private:
  long m_lValue;
};
class DBTARGET_API tgt_int_capability : public tgt_base_int_capability {
 public:
  explicit tgt_int_capability(capability id = no_capability, long value = 0)
      : tgt_base_int_capability(id, value) {}
};

class DBTARGET_API tgt_string_capability : public tgt_capability {
 public:
  explicit tgt_string_capability(capability id = no_capability, const KWTString& text = "")
      : tgt_capability(string_format, id), m_xText(text) {}
  const KWTString& GetString() const override { return m_xText; }
  void SetString(const KWTString& text) override { m_xText = text; }
  void SaveTo(KWTStream& out) const override;
  bool RestoreFrom(KWTStream& in) override;
  KWTBoolean SameAs(const tgt_capability& other) const override;

 private:
  KWTString m_xText;
};

class DBTARGET_API tgt_type_capability : public tgt_capability {
 public:
  explicit tgt_type_capability(capability id = no_capability, long integer = 0, long maxWidth = 0,
                               long defaultWidth = 0, long maxScale = 0, long defaultScale = 0)
      : tgt_capability(datatype_format, id),
        m_lValues{integer, maxWidth, defaultWidth, maxScale, defaultScale} {}
  long GetMaxWidth() const override { return m_lValues[1]; }
  long GetDefaultWidth() const override { return m_lValues[2]; }
  long GetMaxScale() const override { return m_lValues[3]; }
  long GetDefaultScale() const override { return m_lValues[4]; }
  void SetMaxWidth(long v) override { m_lValues[1] = v; }
  void SetDefaultWidth(long v) override { m_lValues[2] = v; }
  void SetMaxScale(long v) override { m_lValues[3] = v; }
  void SetDefaultScale(long v) override { m_lValues[4] = v; }
  long GetInteger() const override { return m_lValues[0]; }
  void SetInteger(long v) override { m_lValues[0] = v; }
  void SaveTo(KWTStream& out) const override;
  bool RestoreFrom(KWTStream& in) override;
  KWTBoolean SameAs(const tgt_capability& other) const override;

 private:
  // The order is fixed by the constructor and the accessors: integer, maximum width, default
  // width, maximum scale, default scale. For example, the arguments (id, 3, 255, 10, 0, 0) make
  // GetInteger return 3, GetMaxWidth 255 and GetDefaultWidth 10.
  long m_lValues[5];
};

class DBTARGET_API tgt_table_capability : public tgt_capability {
 public:
  // X rows of Y values, zeroed; no values when X times Y is 0 or less.
  explicit tgt_table_capability(capability id = no_capability, long x = 0, long y = 0);
  long GetTableValue(long x, long y) const override;
  // Not virtual and not in the base class, so a caller holding the tgt_capability pointer that a
  // list returns has to convert it to this class before writing a cell.
  void SetTableValue(long x, long y, long value);
  // Indexes start at 0 and both upper bounds are excluded. In a 2 by 3 table (1, 2) is the last
  // cell, while (2, 0), (0, 3) and any negative index answer false.
  KWTBoolean HasTableValue(long x, long y) const override {
    return ToKWTBoolean(x >= 0 && x < m_lX && y >= 0 && y < m_lY);
  }
  long GetMaxXDim() const override { return m_lX; }
  long GetMaxYDim() const override { return m_lY; }
  void SaveTo(KWTStream& out) const override;
  bool RestoreFrom(KWTStream& in) override;
  KWTBoolean SameAs(const tgt_capability& other) const override;

 private:
  long m_lX, m_lY;
  // One vector holds the whole grid, so the two dimensions have to be kept beside it: six values
  // alone could be 2 by 3 or 3 by 2.
  std::vector<long> m_xValues;
};

class DBTARGET_API tgt_table_string_capability : public tgt_capability {
 public:
  explicit tgt_table_string_capability(capability id = no_capability, long count = 0);
  const KWTString& GetStringFromTable(long index) const override;
  void SetStringInTable(long index, const KWTString& text);
  // The check for this format. HasTableValue is not overridden here, so it answers false for a
  // string table even when the table has strings.
  KWTBoolean HasStringIndex(long index) const {
    return ToKWTBoolean(index >= 0 && index < static_cast<long>(m_xStrings.size()));
  }
  // A string table counts as one row, with its strings along Y. X stays 1 even when the table is
  // empty, so test GetMaxYDim to see whether there is anything to read.
  long GetMaxXDim() const override { return 1; }
  long GetMaxYDim() const override { return static_cast<long>(m_xStrings.size()); }
  void SaveTo(KWTStream& out) const override;
  bool RestoreFrom(KWTStream& in) override;
  KWTBoolean SameAs(const tgt_capability& other) const override;

 private:
  std::vector<KWTString> m_xStrings;
};

// Capabilities kept sorted by id, one per id.
class DBTARGET_API tgt_capability_list {
 public:
  tgt_capability_list() = default;
  tgt_capability_list(const tgt_capability_list&) = delete;
  tgt_capability_list& operator=(const tgt_capability_list&) = delete;

  // The result is null when nothing matches, and otherwise still belongs to the list. Do not keep
  // it across an Inject of the same id, which frees the object it points to.
  tgt_capability* Capability(long id) const;
  // By name: through the builder's dictionary of lower-case names.
  tgt_capability* Capability(const KWTString& name) const;
  KWTBoolean Contains(long id) const { return ToKWTBoolean(Capability(id) != nullptr); }
  // Replaces a capability of the same id (freeing it) or inserts in id order.
  void Inject(std::unique_ptr<tgt_capability> capability);
  std::size_t entries() const { return m_xItems.size(); }
  KWTBoolean SameAs(const tgt_capability_list& other) const;
  void SaveTo(KWTStream& out) const;
  bool RestoreFrom(KWTStream& in);

 private:
  // The list owns its capabilities through pointers, so an insertion that shifts or reallocates
  // the vector moves only the pointers and leaves the other capabilities at their addresses.
  std::vector<std::unique_ptr<tgt_capability>> m_xItems;
};

class DBTARGET_API tgt_keyword_table {
 public:
  explicit tgt_keyword_table(KWTBoolean caseSensitive = KWTFalse)
      : m_eCaseSensitive(caseSensitive) {}
  // Refused once the table holds keywords.
  KWTBoolean SetCaseSensitivity(KWTBoolean flag);
  KWTBoolean IsCaseSensitive() const { return m_eCaseSensitive; }
  // True when the keyword was new, false when it replaced an entry.
  KWTBoolean AddKeyword(const KWTString& keyword, unsigned long token);
  KWTBoolean GetTokenNumber(const KWTString& keyword, unsigned long& token) const;
  std::size_t entries() const { return m_xWords.size(); }
  void SaveTo(KWTStream& out) const;
  bool RestoreFrom(KWTStream& in);

 private:
  KWTString Fold(const KWTString& keyword) const;
  // Frozen once m_xWords has entries, because keywords stored under one setting could not be
  // relied on to match lookups made under the other.
  KWTBoolean m_eCaseSensitive;
  std::map<KWTString, unsigned long> m_xWords;
};

class tgt_general_resource_acceptor;

class DBTARGET_API tgt_resource_string_list {
 public:
  tgt_resource_string_list();
  tgt_resource_string_list(const tgt_resource_string_list&) = delete;
  tgt_resource_string_list& operator=(const tgt_resource_string_list&) = delete;

  KWTBoolean ContainsResource(const KWTString& key) const;
  // The empty string for a missing dictionary, key or index.
  const KWTString& GetResourceValue(const KWTString& key, long index) const;
  long GetResourceCompCount(const KWTString& key) const;
  // Counts keys, not the values under them; GetResourceCompCount is for one key's values. A list
  // whose dictionary was taken away counts as empty.
  long GetCount() const { return m_pxDict ? static_cast<long>(m_pxDict->size()) : 0; }
  void Insert(const KWTString& key, const KWTString& value);
  void Insert(const KWTString& key, const tgt_string_list& values);
  KWTBoolean Remove(const KWTString& key);
  // Takes the other's dictionary; the other is left without one.
  void TakeDictionaryFrom(tgt_resource_string_list& other);
  KWTBoolean Apply(tgt_target& target, const KWTString& section,
                   tgt_general_resource_acceptor& acceptor) const;
  int GetStatus() const { return m_nStatus; }
  void SaveTo(KWTStream& out) const;
  bool RestoreFrom(KWTStream& in);

 private:
  using Dict = std::map<KWTString, std::vector<KWTString>>;
  // Can be null: TakeDictionaryFrom leaves the source list in that state, so code that uses the
  // dictionary has to test it first, as GetCount does.
  std::unique_ptr<Dict> m_pxDict;
  int m_nStatus = 1;
};

struct tgt_string_with_id {
  long id = 0;
  KWTString text;
};

// Emitter templates by operation id, sorted by id, one per id.
class DBTARGET_API tgt_id_string_list {
 public:
  // Capacity only reserves room and the list still starts empty; it may grow past that number. It
  // must not be negative, since the cast would turn it into a huge size that reserve rejects with
  // an exception.
  explicit tgt_id_string_list(long capacity = 20) {
    m_xItems.reserve(static_cast<std::size_t>(capacity));
  }
  const KWTString& GetString(long id) const;
  KWTBoolean Contains(long id) const;
  void Inject(const tgt_string_with_id& element);
  int GetStatus() const { return m_nStatus; }
  void SaveTo(KWTStream& out) const;
  bool RestoreFrom(KWTStream& in);

 private:
  std::vector<tgt_string_with_id> m_xItems;
  int m_nStatus = 1;
};

class DBTARGET_API tgt_general_resource_acceptor {
 public:
  // The target arrives as a non-const reference, so an acceptor may change it during the call.
  // Section and key are passed by value and stay the acceptor's own to alter.
  virtual KWTBoolean Accept(tgt_target& target, KWTString section, KWTString key) = 0;
  virtual ~tgt_general_resource_acceptor() = default;
};

class DBTARGET_API tgt_target {
 public:
  tgt_target() = default;
  tgt_target(const tgt_target&) = delete;
  tgt_target& operator=(const tgt_target&) = delete;

  KWTBoolean GetStatus() const { return m_eStatus; }
  KWTString GetTargetName() const { return m_xName; }
  // Hands out a non-const reference, so a caller can also add keywords through it, without going
  // through tgt_injector.
  tgt_keyword_table& GetSymbolTable() { return m_xSymbols; }
  // Compares capabilities only. Two targets that differ in name, keywords, resources, templates or
  // general sections still count as the same.
  KWTBoolean SameAs(const tgt_target& other) const {
    return m_xCapabilities.SameAs(other.m_xCapabilities);
  }
  const tgt_capability_list& GetCapabilities() const { return m_xCapabilities; }

  // The key may be a numeric id or a name: its type selects the matching Capability overload
  // inside Get. The other templated getters below work the same way.
  template <class Key>
  long GetMaxWidth(const Key& key) const {
    return Get(key, &tgt_capability::GetMaxWidth);
  }
  template <class Key>
  long GetDefaultWidth(const Key& key) const {
    return Get(key, &tgt_capability::GetDefaultWidth);
  }
  template <class Key>
  long GetMaxScale(const Key& key) const {
    return Get(key, &tgt_capability::GetMaxScale);
  }
  template <class Key>
  long GetDefaultScale(const Key& key) const {
    return Get(key, &tgt_capability::GetDefaultScale);
  }
  template <class Key>
  long GetInteger(const Key& key) const {
    return Get(key, &tgt_capability::GetInteger);
  }
  template <class Key>
  long GetMaxXDim(const Key& key) const {
    return Get(key, &tgt_capability::GetMaxXDim);
  }
  template <class Key>
  long GetMaxYDim(const Key& key) const {
    return Get(key, &tgt_capability::GetMaxYDim);
  }
  const KWTString& GetString(long id) const;
  const KWTString& GetString(const KWTString& name) const;
  const KWTString& GetStringFromTable(long id, long index) const;
  const KWTString& GetStringFromTable(const KWTString& name, long index) const;
  long GetTableValue(long id, long x, long y) const;
  long GetTableValue(const KWTString& name, long x, long y) const;
  KWTBoolean HasTableValue(long id, long x, long y) const;
  // Tells a missing capability from one whose value is 0, which the numeric getters cannot do
  // because they return 0 in both cases.
  KWTBoolean ContainsCapability(long id) const { return m_xCapabilities.Contains(id); }
  KWTBoolean ContainsCapability(const KWTString& name) const {
    return ToKWTBoolean(m_xCapabilities.Capability(name) != nullptr);
  }
  long GetIdFromKeyWord(const KWTString& name) const;

  KWTBoolean ContainsResource(const KWTString& key) const {
    return m_xResources.ContainsResource(key);
  }
  const KWTString& GetResourceValue(const KWTString& key, long index) const {
    return m_xResources.GetResourceValue(key, index);
  }
  long GetResourceValueDim(const KWTString& key) const {
    return m_xResources.GetResourceCompCount(key);
  }
  const KWTString& GetEmitterTemplate(long operation) const {
    return m_xTemplates.GetString(operation);
  }
  KWTBoolean ContainsEmitterTemplate(long operation) const {
    return m_xTemplates.Contains(operation);
  }

  long GetGenSectionCount() const { return static_cast<long>(m_xSections.size()); }
  long GetGenResourceCount(const KWTString& section) const;
  KWTBoolean ContainsGenResource(const KWTString& section, const KWTString& key) const;
  const KWTString& GetGenResource(const KWTString& section, const KWTString& key, long index) const;
  long GetGenResourceValueDim(const KWTString& section, const KWTString& key) const;
  // Not const, unlike the other resource queries, because the acceptor receives this target in
  // modifiable form.
  KWTBoolean ApplyToGenResources(const KWTString& section, tgt_general_resource_acceptor& acceptor);

  KWTBoolean GetTypeCodeName(long code, KWTString& name) const;
  KWTBoolean TranslatePropertyValue(long property, long value, KWTString& text) const;
  KWTBoolean GetConnectionDLL(KWTString& name) const;

  // Reads only the header and the configuration section of the file.
  static KWTBoolean Characteristics(const char* path, KWTString& identifier, KWTString& remark,
                                    KWTString& version, KWTString& resourceLibrary);
  void SaveTo(KWTStream& out) const;
  void RestoreFrom(KWTStream& in, const KWTString& name);
  void RestoreFrom(KWTStream& in) { RestoreFrom(in, m_szEmptyString); }

  static const KWTString m_szEmptyString;

 private:
  // Gives the builder the private methods below, which keeps capabilities, resources, templates
  // and sections read-only for everyone else once the target is built.
  friend class tgt_injector;
  void Inject(std::unique_ptr<tgt_capability> capability) {
    m_xCapabilities.Inject(std::move(capability));
  }
  KWTBoolean InjectKeyword(const KWTString& keyword, unsigned long token) {
    return m_xSymbols.AddKeyword(keyword, token);
  }
  KWTBoolean InjectKeywordCaseSensitivity(KWTBoolean flag) {
    return m_xSymbols.SetCaseSensitivity(flag);
  }
  // Moves the dictionary instead of copying it, so the injector's list is left without one and
  // cannot be injected a second time with the same content.
  void InjectResourceList(tgt_resource_string_list& list) { m_xResources.TakeDictionaryFrom(list); }
  void InjectEmitterTemplate(const tgt_string_with_id& element) { m_xTemplates.Inject(element); }
  void InjectGeneralSection(const KWTString& name, std::unique_ptr<tgt_resource_string_list> list);
  // Destroys the section lists as well as their names, so references to strings held in them must
  // not be used afterwards.
  void ClearGeneralSections() { m_xSections.clear(); }
  bool ReadHeaderAndCapabilities(KWTStream& in);

  // Shared lookup behind the templated getters. The member pointer names a base class method, but
  // the call is still virtual: with &tgt_capability::GetMaxWidth, a datatype capability whose
  // maximum width is 255 gives 255, an integer capability gives the base's 0, and an unknown key
  // gives 0 without any call.
  template <class Key>
  long Get(const Key& key, long (tgt_capability::*get)() const) const {
    const tgt_capability* c = m_xCapabilities.Capability(key);
    return c != nullptr ? (c->*get)() : 0;
  }

  KWTBoolean m_eStatus = KWTTrue;
  tgt_capability_list m_xCapabilities;
  tgt_keyword_table m_xSymbols;
  tgt_resource_string_list m_xResources;
  tgt_id_string_list m_xTemplates{20};
  // Each section owns its list through the map, so erasing an entry or replacing its pointer frees
  // the list.
  std::map<KWTString, std::unique_ptr<tgt_resource_string_list>> m_xSections;
  KWTString m_xName;
};
