#include "framework/registryif/mil_registry.h"

#include <cstring>

#include "framework/registryif/mil_settings.h"
#include "platform/core/registry.h"

const KWTString MILRegistry::ms_zLocalMachine = "LocalMachine";
const KWTString MILRegistry::ms_zCurrentUser = "CurrentUser";
const KWTString MILRegistry::ms_zClassesRoot = "ClassesRoot";
const KWTString MILRegistry::ms_zUsers = "Users";

// --- MILRegKeyImp -------------------------------------------------------------

MILRegKeyImp* MILRegKeyImp::OpenSubKey(const KWTString& path) const {
  HKEY key = nullptr;
  DWORD disposition = 0;
  char noClass[] = "";
  LSTATUS status = RegCreateKeyEx(m_hKey, path.data(), 0, noClass, REG_OPTION_NON_VOLATILE,
                                  KEY_READ | KEY_WRITE, nullptr, &key, &disposition);
  // A tree the user may only read still opens for the getters.
  if (status != ERROR_SUCCESS) status = RegOpenKeyEx(m_hKey, path.data(), 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return nullptr;
  return new MILRegKeyImp(key);
}

KWTBoolean MILRegKeyImp::Close() {
  if (m_hKey == nullptr) return KWTFalse;
  const LSTATUS status = RegCloseKey(m_hKey);
  m_hKey = nullptr;
  return ToKWTBoolean(status == ERROR_SUCCESS);
}

KWTBoolean MILRegKeyImp::QueryValue(const KWTString& name, DWORD& type,
                                    std::unique_ptr<BYTE[]>& data, DWORD& size) const {
  DWORD needed = 0;
  if (RegQueryValueEx(m_hKey, name.data(), nullptr, &type, nullptr, &needed) != ERROR_SUCCESS)
    return KWTFalse;
  auto buffer = std::make_unique<BYTE[]>(static_cast<std::size_t>(needed) + 1);  // zeroed
  DWORD got = needed;
  if (RegQueryValueEx(m_hKey, name.data(), nullptr, &type, buffer.get(), &got) != ERROR_SUCCESS)
    return KWTFalse;
  data = std::move(buffer);
  size = got;
  return KWTTrue;
}

KWTBoolean MILRegKeyImp::SetValue(const KWTString& name, DWORD type, const BYTE* data,
                                  DWORD size) const {
  return ToKWTBoolean(RegSetValueEx(m_hKey, name.data(), 0, type, data, size) == ERROR_SUCCESS);
}

KWTBoolean MILRegKeyImp::QueryInfo(DWORD& values, DWORD& longestName, DWORD& longestData,
                                   DWORD& subKeys) const {
  values = longestName = longestData = subKeys = 0;
  return ToKWTBoolean(RegQueryInfoKey(m_hKey, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                      &values, &longestName, &longestData, nullptr,
                                      nullptr) == ERROR_SUCCESS);
}

KWTBoolean MILRegKeyImp::EnumValue(DWORD index, char* name, DWORD nameSize, DWORD& type, BYTE* data,
                                   DWORD dataSize, KWTBoolean& atEnd) const {
  atEnd = KWTFalse;
  const LSTATUS status =
      RegEnumValue(m_hKey, index, name, &nameSize, nullptr, &type, data, &dataSize);
  if (status == ERROR_NO_MORE_ITEMS) {
    atEnd = KWTTrue;
    return KWTTrue;
  }
  return ToKWTBoolean(status == ERROR_SUCCESS);
}

KWTBoolean MILRegKeyImp::Flush() const {
  return ToKWTBoolean(RegFlushKey(m_hKey) == ERROR_SUCCESS);
}

// --- keys and accessors ---------------------------------------------------------

MILRegKeyVisitorBase::~MILRegKeyVisitorBase() = default;

MILRegistryKey::~MILRegistryKey() {
  if (m_pxKey == nullptr) return;
  m_pxKey->Close();
  delete m_pxKey;
}

KWTBoolean MILRegistryKey::AcceptVisitor(MILRegKeyVisitorBase& visitor) {
  if (m_pxKey == nullptr) return KWTFalse;
  return visitor.AcceptKey(*m_pxKey);
}

MILRegKeyAccessor::~MILRegKeyAccessor() { TakeKeyImp(nullptr); }

void MILRegKeyAccessor::TakeKeyImp(MILRegKeyImp* key) {
  if (m_pxKey != nullptr) {
    m_pxKey->Close();
    delete m_pxKey;
  }
  m_pxKey = key;
}

KWTBoolean MILRegKeyAccessor::AcceptKey(MILRegKeyImp& parent) {
  TakeKeyImp(nullptr);
  TakeKeyImp(parent.OpenSubKey(m_xKeyName));
  return ToKWTBoolean(m_pxKey != nullptr);
}

MILRegistryKey* MILRegKeyAccessor::TakeRegistryKey() {
  if (m_pxKey == nullptr) return nullptr;
  auto* key = new MILRegistryKey(m_pxKey);
  m_pxKey = nullptr;
  return key;
}

MILRegistry::MILRegistry(const MILProductIdent& identity)
    : m_xProductPath(KWTString("Software\\") + identity.GetProductIdString()) {}

MILRegistry::~MILRegistry() = default;

KWTBoolean MILRegistry::AcceptKeyAccessor(MILRegKeyAccessor& accessor) const {
  const KWTString& name = accessor.GetKeyName();
  HKEY root = nullptr;
  if (name == ms_zLocalMachine)
    root = HKEY_LOCAL_MACHINE;
  else if (name == ms_zCurrentUser)
    root = HKEY_CURRENT_USER;
  else if (name == ms_zClassesRoot)
    root = HKEY_CLASSES_ROOT;
  else if (name == ms_zUsers)
    root = HKEY_USERS;
  else
    return KWTFalse;
  MILRegKeyImp rootKey(root);  // a root is never closed
  MILRegKeyImp* product = rootKey.OpenSubKey(m_xProductPath);
  if (product == nullptr) return KWTFalse;
  accessor.TakeKeyImp(product);
  return KWTTrue;
}

// --- value visitors ---------------------------------------------------------------

KWTBoolean MILRegStringGetter::AcceptKey(MILRegKeyImp& key) {
  DWORD type = REG_NONE, size = 0;
  std::unique_ptr<BYTE[]> data;
  if (!key.QueryValue(m_xName, type, data, size) || type != REG_SZ) return KWTFalse;
  // The buffer holds one zero more than the data, so the text always ends.
  m_xValue = reinterpret_cast<const char*>(data.get());
  return KWTTrue;
}

KWTBoolean MILRegStringSetter::AcceptKey(MILRegKeyImp& key) {
  return key.SetValue(m_xName, REG_SZ, reinterpret_cast<const BYTE*>(m_xValue.data()),
                      static_cast<DWORD>(m_xValue.length()));
}

MILRegIndexedStringGetter::MILRegIndexedStringGetter() { Reset(); }
MILRegIndexedStringGetter::~MILRegIndexedStringGetter() { DeleteAllBuffers(); }

void MILRegIndexedStringGetter::Reset() {
  DeleteAllBuffers();
  m_lIndex = 0;
  m_lState = 1;
}

void MILRegIndexedStringGetter::DeleteAllBuffers() {
  m_pcNameBuffer.reset();
  m_pcDataBuffer.reset();
  m_ulNameBufferSize = 0;
  m_ulDataBufferSize = 0;
}

KWTBoolean MILRegIndexedStringGetter::AllocateAllBuffers(MILRegKeyImp& key) {
  DWORD values = 0, longestName = 0, longestData = 0, subKeys = 0;
  if (!key.QueryInfo(values, longestName, longestData, subKeys)) {
    m_lState = 4;
    return KWTFalse;
  }
  DeleteAllBuffers();
  m_ulNameBufferSize = longestName + 1;
  m_ulDataBufferSize = longestData + 1;
  m_pcNameBuffer = std::make_unique<char[]>(m_ulNameBufferSize + 1);
  m_pcDataBuffer = std::make_unique<BYTE[]>(m_ulDataBufferSize + 1);
  m_lState = 2;
  return KWTTrue;
}

KWTBoolean MILRegIndexedStringGetter::FetchNameAndValue(MILRegKeyImp& key) {
  for (;;) {
    std::memset(m_pcNameBuffer.get(), 0, m_ulNameBufferSize + 1);
    std::memset(m_pcDataBuffer.get(), 0, m_ulDataBufferSize + 1);
    DWORD type = REG_NONE;
    KWTBoolean atEnd = KWTFalse;
    const KWTBoolean ok = key.EnumValue(
        static_cast<DWORD>(m_lIndex), m_pcNameBuffer.get(), static_cast<DWORD>(m_ulNameBufferSize),
        type, m_pcDataBuffer.get(), static_cast<DWORD>(m_ulDataBufferSize), atEnd);
    if (ok && atEnd) {
      m_lState = 3;
      return KWTFalse;
    }
    if (!ok) {
      m_lState = 4;
      return KWTFalse;
    }
    if (type == REG_SZ) {
      m_xName = m_pcNameBuffer.get();
      m_xValue = reinterpret_cast<const char*>(m_pcDataBuffer.get());
      return KWTTrue;
    }
    ++m_lIndex;
  }
}

KWTBoolean MILRegIndexedStringGetter::AcceptKey(MILRegKeyImp& key) {
  switch (m_lState) {
    case 1:
      if (!AllocateAllBuffers(key)) return KWTFalse;
      return FetchNameAndValue(key);
    case 2:
      ++m_lIndex;
      return FetchNameAndValue(key);
    default:
      return KWTFalse;
  }
}

KWTBoolean MILRegValueCountGetter::AcceptKey(MILRegKeyImp& key) {
  DWORD values = 0, longestName = 0, longestData = 0, subKeys = 0;
  const KWTBoolean ok = key.QueryInfo(values, longestName, longestData, subKeys);
  m_lValueCount = ok ? static_cast<long>(values) : 0;
  return ok;
}

KWTBoolean MILRegMultiStringGetter::AcceptKey(MILRegKeyImp& key) {
  m_pcRawData.reset();
  m_ulRawDataSize = 0;
  DWORD type = REG_NONE, size = 0;
  std::unique_ptr<BYTE[]> data;
  if (!key.QueryValue(m_xName, type, data, size) || type != REG_MULTI_SZ) return KWTFalse;
  m_pcRawData = std::move(data);
  m_ulRawDataSize = size;
  return KWTTrue;
}

const KWTSList<KWTString>* MILRegMultiStringGetter::GetStringList() const {
  pm::registryif::SplitMultiString(m_pcRawData.get(), m_ulRawDataSize, *m_pxStringList);
  return m_pxStringList.get();
}

KWTBoolean MILRegMultiStringSetter::AcceptKey(MILRegKeyImp& key) {
  if (m_pxStringList == nullptr) return KWTFalse;
  std::size_t total = 0;
  for (const KWTString& s : m_pxStringList->items()) total += s.length() + 1;
  auto bytes = std::make_unique<BYTE[]>(total + 1);  // zeroed
  std::size_t at = 0;
  for (const KWTString& s : m_pxStringList->items()) {
    std::memcpy(bytes.get() + at, s.data(), s.length());
    at += s.length() + 1;
  }
  return key.SetValue(m_xName, REG_MULTI_SZ, bytes.get(), static_cast<DWORD>(total + 1));
}

namespace pm::registryif {

void SplitMultiString(const BYTE* data, std::size_t size, KWTSList<KWTString>& list) {
  list.clear();
  if (data == nullptr) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) continue;
    if (i > start)
      list.append(KWTString(RWCString(reinterpret_cast<const char*>(data) + start, i - start)));
    start = i + 1;
  }
}

std::unique_ptr<MILRegistryKey> OpenProductSection(const MILProductIdent* identity,
                                                   const KWTString& root,
                                                   const KWTString& keyName) {
  if (identity == nullptr) return nullptr;
  MILRegistry registry(*identity);
  MILRegKeyAccessor productAccessor(root);
  if (!registry.AcceptKeyAccessor(productAccessor)) return nullptr;
  std::unique_ptr<MILRegistryKey> product(productAccessor.TakeRegistryKey());
  MILRegKeyAccessor sectionAccessor(keyName);
  if (product == nullptr || !product->AcceptVisitor(sectionAccessor)) return nullptr;
  return std::unique_ptr<MILRegistryKey>(sectionAccessor.TakeRegistryKey());
}

}  // namespace pm::registryif
