// Developer dumps of the object interface: the object tree of a model, the
// class tree of the vocabulary and the meta model, as CR LF text files in
// the dump folder.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/private_file.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_connection.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_vocabulary.h"

namespace {

constexpr const char* kOpenFailed = "WARNING -- Can't OPEN DUMP FILE";
constexpr const char* kMetaWriteFailed = "WARNING -- ZQAPI Meta-dump WRITE ERROR";

void Warn(const char* text) { MessageBox(nullptr, text, "", MB_OK | MB_ICONEXCLAMATION); }

// The buffer holds 1023 characters and the terminator; vsnprintf cuts longer output without
// reporting it. Text of open length is therefore appended to the result by callers, as
// APIDumpObject does with property values, or capped in the format, as with the model name.
std::string Format(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// One line (CR LF added) after the indentation; false when it failed.
bool Line(std::FILE* f, int blanks, const std::string& text) {
  // A negative count would turn into a huge size in the cast, so depths must start at 0 or above.
  // Empty text still writes the blanks and the line end, which callers use as a spacer.
  const std::string line = std::string(static_cast<std::size_t>(blanks), ' ') + text + "\r\n";
  return std::fwrite(line.data(), 1, line.size(), f) == line.size();
}

// Adds neither blanks nor a line end, so the text must bring its own CR LF.
bool Put(std::FILE* f, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

// The identifier line (empty indentation text).
std::string IdLine(const PtUCId* id) {
  // A null identifier gets a marker in place of the GUID, so callers can pass pointers unchecked.
  if (!id) return "  ------------{ NULL PTR }------------";
  const GUID& g = id->GetGuid();
  // The number after the plus sign is eight hexadecimal digits: 26 prints as 0000001A. The casts
  // match the unsigned argument that %X expects.
  return Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X} + %08X",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                static_cast<unsigned>(id->GetNumber()));
}

// Replaces an earlier dump of the same name. Binary mode keeps the CR LF of Line as written on
// platforms that translate line ends. On failure the user has already been warned and the result
// is null; otherwise the caller must close the file.
std::FILE* CreateDump(const char* name) {
  const std::string path = ZQDumpFolder() + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Warn(kOpenFailed);
  return f;
}

// Passing null to %s or to a std::string constructor is undefined, so names from lookups go
// through here first.
const char* Text(const char* s) { return s ? s : ""; }

}  // namespace

// The profile setting wins over the user's temporary folder. A missing final slash is added
// because callers append the bare file name: "/tmp" becomes "/tmp/". If both sources are empty the
// result stays empty, and the file name is then relative to the current directory.
std::string ZQDumpFolder() {
  std::string path = GetDefaultSectProfileString("DiagnosticDumpPath", "");
  if (path.empty()) path = pm::platform::UserTempFolder();
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

void ZQAPIConnection::APIDump(ZQModel* zq) {
  if (!zq) return;
  std::FILE* f = CreateDump("ZQAPIdump.txt");
  if (!f) {
    Warn("Couldn't open file");
    return;
  }
  const std::string path = ZQDumpFolder() + "ZQAPIdump.txt";
  MessageBox(nullptr, path.c_str(), "Creating Diagnostic Dump At:", MB_OK);
  sModel* m = zq->GetXVModel();
  bool ok = true;
  // A model without a record gets the one-line header of the else branch; its object tree is
  // dumped in the same way.
  if (m) {
    VARIANT scratch;
    VariantInit(&scratch);
    zq->GetZQID(scratch);
    VariantClear(&scratch);
    // The && chain stops at the first failed write. The version packs two numbers: 0x00050003
    // prints as Build # 5 and Data Rev. 3.
    ok = Put(f, Format("Model: %.160s\r\n", Text(m->name))) &&
         Put(f, Format("Created at: Build # %d   Data Rev. %d\r\n\r\n",
                       static_cast<int>(m->ver >> 16), static_cast<int>(m->ver & 0xFFFF))) &&
         Line(f, 0, "Model preqn:  " + IdLine(m->qnid2)) &&
         Line(f, 0, "Model qn:  " + IdLine(zq->GetOriginId()));
  } else {
    ok = Line(f, 0, "Model: New Model created in API");
  }
  if (!ok) {
    Warn("WARNING -- DDUMP WRITE ERROR");
    std::fclose(f);
    return;
  }
  if (APIDumpObject(f, zq, 0) == -1) Warn("WARNING -- ZQAPI DUMP WRITE ERROR");
  std::fclose(f);
}

// Writes the object's heading, then its properties with the objects they refer to, then its
// children, depth first. Returns -1 only for a failed write, which every level passes up at once;
// a null file or object counts as success, so null entries need no check by the caller.
int ZQAPIConnection::APIDumpObject(std::FILE* f, ZQBase* object, int depth) {
  if (!f || !object) return 0;
  const int pad = 3 * depth;
  if (!Line(f, pad, "") ||
      !Line(f, pad,
            Format("%s Object Ardel ID = %d",
                   Text(ZQBase::GetObjectClassName(object->GetObjectType())),
                   static_cast<int>(object->GetKey()))) ||
      !Line(f, pad, "OriginId:  " + IdLine(object->GetOriginId())))
    return -1;
  const LONG* ids = object->GetValidPropertyTypes();
  const LONG count = object->GetValidPropertyCount();
  for (LONG i = 0; ids && i < count; ++i) {
    const LONG id = ids[i];
    std::string text;
    // A property that gives no text is left out entirely, including the objects it may refer to.
    if (!object->GetPropertyAsText(id, text)) continue;
    if (!Line(
            f, pad,
            Format("    Prop %4d %s (%s) = ", static_cast<int>(id),
                   Text(ZQBase::GetPropertyName(id)), Text(ZQBase::GetPropertyDataTypeAsText(id))) +
                text))
      return -1;
    const DataType::DataType_e type = ZQBase::GetPropertyDataType(id);
    // Only a single reference or the reference set property is followed; for other properties the
    // text line is all.
    if (type != DataType::DT_ref && id != ZQProperty::kValueOfRefSet) continue;
    uProp value;
    DWORD flags = 0;
    if (!object->GetProperty(id, value, flags)) continue;
    std::vector<ZQBase*> refs;
    if (type == DataType::DT_ref) {
      if (value.pRef) refs.push_back(value.pRef);
    } else if (type == DataType::DT_sRefArray) {
      for (LONG k = 0; value.refs.items && k < value.refs.count; ++k)
        if (value.refs.items[k]) refs.push_back(value.refs.items[k]);
      // The array from GetProperty is released here, after its non-null pointers were copied to
      // refs. The objects themselves are not released.
      farzfree(value.refs.items);
    }
    if (refs.empty()) continue;
    if (!Line(f, pad + 6, ">>>> Start Reference Dump")) return -1;
    for (ZQBase* ref : refs) {
      // The parent lists this object among its children, so following this reference would come
      // back here without end.
      if (id == ZQProperty::kParentDiagramRef) {
        if (!Line(f, pad, "    Can't step into parent or we'll loop infinitely")) return -1;
      } else if (APIDumpObject(f, ref, depth + 2) == -1) {
        return -1;
      }
    }
    if (!Line(f, pad + 6, "<<<< End Reference Dump")) return -1;
  }
  // Objects that do not also derive from ZQChildren fail the cast and end the branch.
  if (auto* children = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : children->GetChildArray())
      if (APIDumpObject(f, child, depth + 1) == -1) return -1;
  return 0;
}

void ZQAPIConnection::APIDumpMetaData() {
  std::FILE* f = CreateDump("ZQAPIMetaDump.txt");
  if (!f) return;
  // The first pass writes a plain outline of the classes, the second the same tree with
  // properties. The second runs even if the first failed.
  if (APIDumpMetaDataObj(f, ZQModel::kClassId, 0, 0) == -1) Warn(kMetaWriteFailed);
  if (APIDumpMetaDataObj(f, ZQModel::kClassId, 0, 1) == -1) Warn(kMetaWriteFailed);
  std::fclose(f);
}

// Walks the static class tables from classId downwards, needing no model object. Returns -1 on a
// failed write, else 0.
int ZQAPIConnection::APIDumpMetaDataObj(std::FILE* f, ZQClassId classId, int depth,
                                        int withProperties) {
  const int pad = 3 * depth;
  const char* object = Text(ZQBase::GetObjectName(classId));
  const char* cls = Text(ZQBase::GetObjectClassName(classId));
  if (withProperties) {
    if (!Line(f, pad, "") || !Line(f, pad,
                                   Format("Object:  %s  (%d)  Class: %s", object,
                                          static_cast<int>(NumberOf(classId)), cls)))
      return -1;
    const LONG* props = ZQBase::GetValidPropertyTypes(classId);
    const LONG n = ZQBase::GetValidPropertyCount(classId);
    for (LONG i = 0; props && i < n; ++i)
      if (!Line(f, pad,
                Format("      Property %4d %s (%s)", static_cast<int>(props[i]),
                       Text(ZQBase::GetPropertyName(props[i])),
                       Text(ZQBase::GetPropertyDataTypeAsText(props[i])))))
        return -1;
  } else if (!Line(
                 f, pad,
                 Format("%s  (%d)  Class: %s", object, static_cast<int>(NumberOf(classId)), cls))) {
    return -1;
  }
  LONG count = 0;
  const ZQClassId* children = ZQBase::GetValidObjectTypes(classId, count);
  for (LONG i = 0; children && i < count; ++i)
    if (APIDumpMetaDataObj(f, children[i], depth + 1, withProperties) == -1) return -1;
  // Written after the children at the indentation of the opening line, so the pair brackets the
  // whole subtree.
  if (withProperties && !Line(f, pad,
                              Format("End Object:  %s  (%d)  Class: %s", object,
                                     static_cast<int>(NumberOf(classId)), cls)))
    return -1;
  return 0;
}

void ZQAPIConnection::DumpMetaObjects() {
  std::FILE* f = CreateDump("ZQAPIMetaObjDump2.txt");
  if (!f) return;
  bool failed = false;
  // The outer loop fixes the order: types of "Model" come before those of "Model Object", wherever
  // their classes stand in the list. Without a meta model the file stays empty and no warning
  // appears.
  for (const char* wanted : {"Model", "Model Object"}) {
    for (LONG c = 0; m_pMetaModel && c < m_pMetaModel->GetNumMetaClass() && !failed; ++c) {
      CMetaClass* meta = m_pMetaModel->GetMetaClassList()[c];
      if (!meta || meta->GetClassNameA() != wanted) continue;
      for (LONG t = 0; t < meta->GetNumObjectTypes() && !failed; ++t)
        failed = APIDumpMetaObject(f, meta->GetObjectTypes()[t], 0, 1) == -1;
    }
  }
  if (failed) Warn(kMetaWriteFailed);
  std::fclose(f);
}

// Writes one type, its properties and its child types recursively, 6 blanks per level. A null type
// is skipped as success; -1 means a failed write.
int ZQAPIConnection::APIDumpMetaObject(std::FILE* f, CObjectType* type, int depth,
                                       int withDetails) {
  if (!type) return 0;
  const int pad = 6 * depth;
  CMetaClass* meta = type->GetMetaClass();
  const std::string metaName = meta ? meta->GetClassNameA() : std::string();
  if (withDetails && !Line(f, pad, "")) return -1;
  if (!Line(f, pad,
            Format("%s:  %s  (%d) - ", metaName.c_str(), type->GetObjectTypeName().c_str(),
                   static_cast<int>(type->GetId())) +
                IdLine(meta ? &meta->GetClassId() : nullptr)))
    return -1;
  if (withDetails) {
    if (!Line(f, pad, "  Meta-Properties:")) return -1;
    for (LONG i = 0; i < type->GetNumMetaProperties(); ++i) {
      CMetaProperty* p = type->GetMetaProperties()[i];
      if (!p) continue;
      uProp value;
      // The returned kind tells which member of value may be read; other kinds get a fixed text.
      const DataType::DataType_e kind = p->GetPropertyValue(value);
      const std::string name = p->GetPropertyName();
      std::string text;
      if (kind == DataType::DT_long)
        text = name == "Data Type" ? Text(ZQBase::GetDataTypeAsText(value.lVal))
                                   : std::to_string(value.lVal);
      else if (kind == DataType::DT_LPSTR || kind == DataType::DT_LPNewStr)
        text = Text(value.pszVal);
      else
        text = "unknown value data type";
      if (!Line(f, pad, Format("      %s - %s", name.c_str(), text.c_str()))) return -1;
    }
  }
  // Ends the recursion for property types: they show their heading and meta-properties, but no
  // property or child lists.
  if (metaName == "Model Property") return 0;
  if (type->GetNumProperties() == 0) {
    if (!Line(f, pad, "  No Properties")) return -1;
  } else {
    if (!Line(f, pad,
              Format("  Properties (count = %d):", static_cast<int>(type->GetNumProperties()))))
      return -1;
    for (LONG i = 0; i < type->GetNumProperties(); ++i)
      if (APIDumpMetaObject(f, type->GetPropertyList()[i], 1, withDetails) == -1) return -1;
  }
  if (type->GetNumChildren() == 0) return Line(f, pad, "  No child objects") ? 0 : -1;
  if (!Line(f, pad,
            Format("  Child objects (count = %d):", static_cast<int>(type->GetNumChildren()))))
    return -1;
  for (LONG i = 0; i < type->GetNumChildren(); ++i)
    if (APIDumpMetaObject(f, type->GetChildObjects()[i], depth + 1, withDetails) == -1) return -1;
  return 0;
}

// Without a current model in gp_cm only the two meta dumps are made.
void APITest() {
  auto* connection = new ZQAPIConnection();
  connection->ZQMemoryInit();
  connection->APIDumpMetaData();
  connection->DumpMetaObjects();
  if (gp_cm) {
    ZQModel* zq = connection->OpenZQModelModelInApp(gp_cm);
    // The commit may hand back a different pointer, so the dump and the close use its result. The
    // dump shows the model after the commit.
    zq = CommitZQModel(zq);
    connection->APIDump(zq);
    connection->CloseZQModelInApp(zq);
  }
  connection->ZQMemoryExit();
  delete connection;
}
