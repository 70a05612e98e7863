// Target description files: a typed value stream of the binary kind.
//   "[Target]" 2001 "[configuration section]" capabilities
//   "[keyword section]" case flag, keywords  "[resource section]" list R
//   "[emitter section]" templates  "[general resource section]" sections
// Every count read is checked against the bytes that remain before anything
// is made for it; a count that cannot fit turns the target's status false,
// as a wrong section header does.
#include <istream>
#include <limits>

#include "framework/dbtarget/tgt_target.h"

namespace {

const char* const kTarget = "[Target]";
const char* const kConfiguration = "[configuration section]";
const char* const kKeywords = "[keyword section]";
const char* const kResources = "[resource section]";
const char* const kEmitters = "[emitter section]";
const char* const kGeneral = "[general resource section]";
constexpr long kVersion = 2001;

// The fewest bytes any value takes in either stream kind (a portable
// number is a digit and a line feed); a count of items needs at least
// count times the items' least size.
constexpr long kLeastValue = 2;

// Whether `count` items of `values` values each can still follow. A
// stream whose end cannot be found allows no more than a file could hold.
bool Fits(KWTStream& in, long count, long values) {
  if (count < 0) return false;
  if (count == 0) return true;
  long left = std::numeric_limits<int32_t>::max();
  const long here = in.tellg();
  if (here >= 0) {
    in.seekg(0, std::ios_base::end);
    const long end = in.tellg();
    in.seekg(here);
    if (end >= here) left = end - here;
  }
  return count <= left / (values * kLeastValue);
}

KWTString ReadString(KWTStream& in) {
  KWTString s;
  in >> s;
  return s;
}

long ReadLong(KWTStream& in) {
  long v = 0;
  in >> v;
  return v;
}

}  // namespace

void tgt_capability::SaveHead(KWTStream& out) const {
  out << static_cast<long>(m_eFormat) << m_lId;
}

void tgt_base_int_capability::SaveTo(KWTStream& out) const {
  SaveHead(out);
  out << m_lValue;
}
bool tgt_base_int_capability::RestoreFrom(KWTStream& in) {
  SetId(ReadLong(in));
  m_lValue = ReadLong(in);
  return true;
}

void tgt_string_capability::SaveTo(KWTStream& out) const {
  SaveHead(out);
  out << m_xText;
}
bool tgt_string_capability::RestoreFrom(KWTStream& in) {
  SetId(ReadLong(in));
  m_xText = ReadString(in);
  return true;
}

void tgt_type_capability::SaveTo(KWTStream& out) const {
  SaveHead(out);
  for (long v : m_lValues) out << v;
}
bool tgt_type_capability::RestoreFrom(KWTStream& in) {
  SetId(ReadLong(in));
  for (long& v : m_lValues) v = ReadLong(in);
  return true;
}

void tgt_table_capability::SaveTo(KWTStream& out) const {
  SaveHead(out);
  out << m_lX << m_lY;
  for (long v : m_xValues) out << v;
}
bool tgt_table_capability::RestoreFrom(KWTStream& in) {
  SetId(ReadLong(in));
  m_lX = ReadLong(in);
  m_lY = ReadLong(in);
  m_xValues.clear();
  if (m_lX <= 0 || m_lY <= 0) return true;  // a table without values
  // X times Y without overflow: Y must fit in what is left divided by X.
  if (!Fits(in, m_lX, 1) || !Fits(in, m_lY, m_lX)) return false;
  m_xValues.resize(static_cast<std::size_t>(m_lX) * static_cast<std::size_t>(m_lY));
  for (long& v : m_xValues) v = ReadLong(in);
  return true;
}

void tgt_table_string_capability::SaveTo(KWTStream& out) const {
  SaveHead(out);
  out << static_cast<long>(m_xStrings.size());
  for (const KWTString& s : m_xStrings) out << s;
}
bool tgt_table_string_capability::RestoreFrom(KWTStream& in) {
  SetId(ReadLong(in));
  const long count = ReadLong(in);
  m_xStrings.clear();
  if (count <= 0) return true;
  if (!Fits(in, count, 1)) return false;
  for (long i = 0; i < count; ++i) m_xStrings.push_back(ReadString(in));
  return true;
}

void tgt_capability_list::SaveTo(KWTStream& out) const {
  out << static_cast<long>(m_xItems.size());
  for (const auto& c : m_xItems) c->SaveTo(out);
}

bool tgt_capability_list::RestoreFrom(KWTStream& in) {
  const long count = ReadLong(in);
  if (!Fits(in, count, 3)) return false;  // format, id and one value at least
  for (long i = 0; i < count; ++i) {
    std::unique_ptr<tgt_capability> c = tgt_capability::MakeOne(ReadLong(in));
    if (!c->RestoreFrom(in)) return false;
    Inject(std::move(c));
  }
  return true;
}

void tgt_keyword_table::SaveTo(KWTStream& out) const {
  out << m_eCaseSensitive << static_cast<long>(m_xWords.size());
  for (const auto& [word, token] : m_xWords) out << word << token;
}

bool tgt_keyword_table::RestoreFrom(KWTStream& in) {
  KWTBoolean flag = KWTFalse;
  in >> flag;
  m_eCaseSensitive = flag ? KWTTrue : KWTFalse;
  const long count = ReadLong(in);
  if (!Fits(in, count, 2)) return false;
  for (long i = 0; i < count; ++i) {
    KWTString word = ReadString(in);
    unsigned long token = 0;
    in >> token;
    m_xWords[word] = token;  // as stored: already folded
  }
  return true;
}

void tgt_resource_string_list::SaveTo(KWTStream& out) const {
  out << static_cast<long>(m_pxDict ? m_pxDict->size() : 0);
  if (!m_pxDict) return;
  for (const auto& [key, values] : *m_pxDict) {
    out << key << static_cast<unsigned int>(values.size());
    for (const KWTString& v : values) out << v;
  }
}

bool tgt_resource_string_list::RestoreFrom(KWTStream& in) {
  m_pxDict = std::make_unique<Dict>();
  const long keys = ReadLong(in);
  if (!Fits(in, keys, 2)) {
    m_nStatus = 0;
    return false;
  }
  for (long k = 0; k < keys; ++k) {
    KWTString key = ReadString(in);
    unsigned int count = 0;
    in >> count;
    if (count > static_cast<unsigned int>(std::numeric_limits<int32_t>::max()) ||
        !Fits(in, static_cast<long>(count), 1)) {
      m_nStatus = 0;
      return false;
    }
    std::vector<KWTString> values;
    for (unsigned int i = 0; i < count; ++i) values.push_back(ReadString(in));
    (*m_pxDict)[key] = std::move(values);
  }
  return m_nStatus == 1;
}

void tgt_id_string_list::SaveTo(KWTStream& out) const {
  out << static_cast<long>(m_xItems.size());
  for (const auto& e : m_xItems) out << e.id << e.text;
}

bool tgt_id_string_list::RestoreFrom(KWTStream& in) {
  const long count = ReadLong(in);
  if (!Fits(in, count, 2)) {
    m_nStatus = 0;
    return false;
  }
  for (long i = 0; i < count; ++i) {
    tgt_string_with_id e;
    e.id = ReadLong(in);
    e.text = ReadString(in);
    Inject(e);
  }
  return true;
}

void tgt_target::SaveTo(KWTStream& out) const {
  out << kTarget << kVersion << kConfiguration;
  m_xCapabilities.SaveTo(out);
  out << kKeywords;
  m_xSymbols.SaveTo(out);
  out << kResources;
  m_xResources.SaveTo(out);
  out << kEmitters;
  m_xTemplates.SaveTo(out);
  out << kGeneral << static_cast<long>(m_xSections.size());
  for (const auto& [name, list] : m_xSections) {
    out << name;
    list->SaveTo(out);
  }
}

bool tgt_target::ReadHeaderAndCapabilities(KWTStream& in) {
  if (ReadString(in) != kTarget) return false;
  ReadLong(in);  // the version is read, not checked
  if (ReadString(in) != kConfiguration) return false;
  return m_xCapabilities.RestoreFrom(in);
}

void tgt_target::RestoreFrom(KWTStream& in, const KWTString& name) {
  m_xName = name;
  m_xName.ToLower();
  auto step = [&](bool ok) {
    if (!ok) m_eStatus = KWTFalse;
    return m_eStatus == KWTTrue;
  };
  if (!step(m_eStatus && ReadHeaderAndCapabilities(in))) return;
  if (!step(ReadString(in) == kKeywords && m_xSymbols.RestoreFrom(in))) return;
  if (!step(ReadString(in) == kResources && m_xResources.RestoreFrom(in))) return;
  if (!step(ReadString(in) == kEmitters && m_xTemplates.RestoreFrom(in))) return;
  if (!step(ReadString(in) == kGeneral)) return;
  const long sections = ReadLong(in);
  if (!step(Fits(in, sections, 2))) return;
  for (long i = 0; i < sections; ++i) {
    KWTString section = ReadString(in);
    auto list = std::make_unique<tgt_resource_string_list>();
    if (!step(list->RestoreFrom(in))) return;
    m_xSections[section] = std::move(list);
  }
}

KWTBoolean tgt_target::Characteristics(const char* path, KWTString& identifier, KWTString& remark,
                                       KWTString& version, KWTString& resourceLibrary) {
  tgt_target target;
  KWTStream in(path, KWTStream::binary, kwt_ios::in | kwt_ios::nocreate | kwt_ios::binary, 0,
               KWTFalse);
  identifier = remark = version = resourceLibrary = "";
  if (in.good() && target.m_eStatus) {
    if (!target.ReadHeaderAndCapabilities(in)) target.m_eStatus = KWTFalse;
  }
  if (target.m_eStatus) {
    identifier = target.GetString(2L);
    remark = target.GetString(5L);
    version = target.GetString(4L);
    resourceLibrary = target.GetString(6L);
  }
  return target.m_eStatus;
}
