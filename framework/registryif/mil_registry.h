#pragma once
// Registry access: the product's key path under one of the four roots, key
// accessors that open (and create) keys below an open key, and value
// visitors that read or write the values of an open key. Every operation
// answers its success as a KWTBoolean; none shows a message or throws.
//
// Keys are opened with read and write access, falling back to read access
// alone where writing is not allowed, so getters work on a tree the user
// may only read and setters where the user may write.
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "platform/core/wintypes.h"
#include "registryif_export.h"

class MILProductIdent;

// One open key handle. Deleting the holder does not close the handle;
// Close does.
class REGISTRYIF_API MILRegKeyImp {
 public:
  explicit MILRegKeyImp(HKEY key) : m_hKey(key) {}
  MILRegKeyImp(const MILRegKeyImp&) = delete;
  MILRegKeyImp& operator=(const MILRegKeyImp&) = delete;

  // The path below this key, every missing key on the way created; null
  // when it cannot be opened. The caller closes and deletes the result.
  MILRegKeyImp* OpenSubKey(const KWTString& path) const;
  KWTBoolean Close();
  // The value's type, its data (size + 1 zeroed bytes, the caller owns
  // them) and its size in bytes.
  KWTBoolean QueryValue(const KWTString& name, DWORD& type, std::unique_ptr<BYTE[]>& data,
                        DWORD& size) const;
  KWTBoolean SetValue(const KWTString& name, DWORD type, const BYTE* data, DWORD size) const;
  // The number of values, the longest value name (characters) and the
  // longest value data (bytes), and the number of sub-keys.
  KWTBoolean QueryInfo(DWORD& values, DWORD& longestName, DWORD& longestData, DWORD& subKeys) const;
  // True with atEnd set when there are no more values; false on any other
  // failure.
  KWTBoolean EnumValue(DWORD index, char* name, DWORD nameSize, DWORD& type, BYTE* data,
                       DWORD dataSize, KWTBoolean& atEnd) const;
  KWTBoolean Flush() const;
  HKEY GetHandle() const { return m_hKey; }

 private:
  HKEY m_hKey;
};

class REGISTRYIF_API MILRegKeyVisitorBase {
 public:
  virtual KWTBoolean AcceptKey(MILRegKeyImp& key) = 0;
  virtual ~MILRegKeyVisitorBase();
};

// An open key; closing and freeing it when it goes.
class REGISTRYIF_API MILRegistryKey {
 public:
  explicit MILRegistryKey(MILRegKeyImp* key) : m_pxKey(key) {}
  MILRegistryKey(const MILRegistryKey&) = delete;
  MILRegistryKey& operator=(const MILRegistryKey&) = delete;
  ~MILRegistryKey();
  KWTBoolean AcceptVisitor(MILRegKeyVisitorBase& visitor);

 private:
  MILRegKeyImp* m_pxKey;
};

// Opens its key name below the key it is given and holds the result until
// TakeRegistryKey hands it on.
class REGISTRYIF_API MILRegKeyAccessor : public MILRegKeyVisitorBase {
 public:
  explicit MILRegKeyAccessor(const KWTString& keyName) : m_xKeyName(keyName) {}
  MILRegKeyAccessor(const MILRegKeyAccessor&) = delete;
  MILRegKeyAccessor& operator=(const MILRegKeyAccessor&) = delete;
  ~MILRegKeyAccessor() override;
  const KWTString& GetKeyName() const { return m_xKeyName; }
  KWTBoolean AcceptKey(MILRegKeyImp& parent) override;
  // Null when no key is held; the caller deletes the result.
  MILRegistryKey* TakeRegistryKey();

 protected:
  friend class MILRegistry;
  // Replaces the held key (closing and freeing the one held before).
  void TakeKeyImp(MILRegKeyImp* key);

 private:
  KWTString m_xKeyName;
  MILRegKeyImp* m_pxKey = nullptr;
};

// The product's own key path, Software\<company>\<product>\<version>.
class REGISTRYIF_API MILRegistry {
 public:
  explicit MILRegistry(const MILProductIdent& identity);
  ~MILRegistry();
  // The accessor's name must be one of the four root names (exactly); the
  // product path below that root is opened and handed to the accessor.
  KWTBoolean AcceptKeyAccessor(MILRegKeyAccessor& accessor) const;
  const KWTString& GetProductPath() const { return m_xProductPath; }

  static const KWTString ms_zLocalMachine;
  static const KWTString ms_zCurrentUser;
  static const KWTString ms_zClassesRoot;
  static const KWTString ms_zUsers;

 private:
  KWTString m_xProductPath;
};

// A REG_SZ value: the text up to its first zero byte.
class REGISTRYIF_API MILRegStringGetter : public MILRegKeyVisitorBase {
 public:
  explicit MILRegStringGetter(const KWTString& name) : m_xName(name) {}
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  const KWTString& GetName() const { return m_xName; }
  const KWTString& GetValue() const { return m_xValue; }

 private:
  KWTString m_xName;
  KWTString m_xValue;
};

// Writes a REG_SZ value of the string's characters, without a zero.
class REGISTRYIF_API MILRegStringSetter : public MILRegKeyVisitorBase {
 public:
  MILRegStringSetter(const KWTString& name, const KWTString& value)
      : m_xName(name), m_xValue(value) {}
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  const KWTString& GetName() const { return m_xName; }
  const KWTString& GetValue() const { return m_xValue; }

 private:
  KWTString m_xName;
  KWTString m_xValue;
};

// Walks the REG_SZ values of a key, one per AcceptKey, in the key's
// enumeration order. States: 1 fresh, 2 positioned, 3 at end, 4 error.
class REGISTRYIF_API MILRegIndexedStringGetter : public MILRegKeyVisitorBase {
 public:
  MILRegIndexedStringGetter();
  ~MILRegIndexedStringGetter() override;
  MILRegIndexedStringGetter(const MILRegIndexedStringGetter&) = delete;
  MILRegIndexedStringGetter& operator=(const MILRegIndexedStringGetter&) = delete;
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  void Reset();
  KWTBoolean IsAtEnd() const { return ToKWTBoolean(m_lState == 3); }
  KWTBoolean IsValid() const { return ToKWTBoolean(m_lState != 4); }
  const KWTString& GetName() const { return m_xName; }
  const KWTString& GetValue() const { return m_xValue; }

 private:
  void DeleteAllBuffers();
  KWTBoolean AllocateAllBuffers(MILRegKeyImp& key);
  KWTBoolean FetchNameAndValue(MILRegKeyImp& key);

  long m_lState = 1;
  long m_lIndex = 0;
  KWTString m_xName;
  KWTString m_xValue;
  std::unique_ptr<char[]> m_pcNameBuffer;
  std::unique_ptr<BYTE[]> m_pcDataBuffer;
  unsigned long m_ulNameBufferSize = 0;
  unsigned long m_ulDataBufferSize = 0;
};

class REGISTRYIF_API MILRegValueCountGetter : public MILRegKeyVisitorBase {
 public:
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  long GetValueCount() const { return m_lValueCount; }

 private:
  long m_lValueCount = 0;
};

// A REG_MULTI_SZ value as a list of its non-empty strings.
class REGISTRYIF_API MILRegMultiStringGetter : public MILRegKeyVisitorBase {
 public:
  explicit MILRegMultiStringGetter(const KWTString& name) : m_xName(name) {}
  MILRegMultiStringGetter(const MILRegMultiStringGetter&) = delete;
  MILRegMultiStringGetter& operator=(const MILRegMultiStringGetter&) = delete;
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  const KWTString& GetName() const { return m_xName; }
  // The strings of the data last read; valid until the next AcceptKey,
  // GetStringList or the getter's end.
  const KWTSList<KWTString>* GetStringList() const;

 private:
  KWTString m_xName;
  std::unique_ptr<BYTE[]> m_pcRawData;
  std::unique_ptr<KWTSList<KWTString>> m_pxStringList = std::make_unique<KWTSList<KWTString>>();
  unsigned long m_ulRawDataSize = 0;
};

// Writes a caller's list as REG_MULTI_SZ: each string and a zero, then one
// more zero (an empty list is the single zero byte).
class REGISTRYIF_API MILRegMultiStringSetter : public MILRegKeyVisitorBase {
 public:
  explicit MILRegMultiStringSetter(const KWTString& name) : m_xName(name) {}
  KWTBoolean AcceptKey(MILRegKeyImp& key) override;
  const KWTString& GetName() const { return m_xName; }
  void SetStringList(KWTSList<KWTString>& list) { m_pxStringList = &list; }

 private:
  KWTString m_xName;
  KWTSList<KWTString>* m_pxStringList = nullptr;
};

namespace pm::registryif {

// The non-empty strings of REG_MULTI_SZ data, each ended by a zero byte
// (a last string without its zero counts as well).
REGISTRYIF_API void SplitMultiString(const BYTE* data, std::size_t size, KWTSList<KWTString>& list);

// Opens root\<product path>\<key name> (created when missing) for the
// registered identity; null when there is none or a key cannot be opened.
// Used by the settings, the component registry and the target registry.
REGISTRYIF_API std::unique_ptr<MILRegistryKey> OpenProductSection(const MILProductIdent* identity,
                                                                  const KWTString& root,
                                                                  const KWTString& keyName);

}  // namespace pm::registryif
