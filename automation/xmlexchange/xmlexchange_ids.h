/*
 * Fixes the identities by which COM clients reach the exporter and the importer, and the numbers
 * by which texts and dialog controls are looked up. Both interfaces derive from IDispatch and add
 * their own methods after the inherited ones, so callers can go through Invoke or straight through
 * the vtable. For the second kind of caller the order and signatures of the virtual methods are a
 * binary contract.
 */
#pragma once
// The XML exchange server's type library, its two classes and their dual
// interfaces, and the numbers of its string table and dialog.
#include "platform/com/dispatch.h"
#include "platform/com/guid_type.h"

namespace xmlexchange {

// {CF1BE476-A41B-4C62-83F6-B3B6CCEB0ACC}
inline constexpr GUID LIBID_xmlexchangeLib{
    0xCF1BE476, 0xA41B, 0x4C62, {0x83, 0xF6, 0xB3, 0x3B, 0x6C, 0xCE, 0xB0, 0xAC}};
// {1D2A9732-0B36-413A-9A93-F7671C69EEA3}
inline constexpr CLSID CLSID_Exportxmlexchange{
    0x1D2A9732, 0x0B36, 0x413A, {0x9A, 0x93, 0xF7, 0x67, 0x1C, 0x69, 0xEE, 0xA3}};
// {AEA2C9F8-104D-4F86-BFB8-3A339B512548}
inline constexpr IID IID_IExportxmlexchange{
    0xAEA2C9F8, 0x104D, 0x4F86, {0xBF, 0xB8, 0x3A, 0x33, 0x9B, 0x51, 0x25, 0x48}};
// {CD5D7A2F-4F51-4347-9060-98CFC55B781F}
inline constexpr CLSID CLSID_Importxmlexchange{
    0xCD5D7A2F, 0x4F51, 0x4347, {0x90, 0x60, 0x98, 0xCF, 0xC5, 0x5B, 0x78, 0x1F}};
// {B455F30B-485D-454A-A087-1C6D854986A0}
inline constexpr IID IID_IImportxmlexchange{
    0xB455F30B, 0x485D, 0x454A, {0xA0, 0x87, 0x1C, 0x6D, 0x85, 0x49, 0x86, 0xA0}};

struct IExportxmlexchange : IDispatch {
  using Base = IDispatch;
  // Static, so the interface id can be had from the type alone, without an object.
  static const IID& Iid() { return IID_IExportxmlexchange; }
  // The return value is taken by the HRESULT of the call, so the outcome of the export itself
  // travels through result. The parameters keep to Automation types, which a dual interface needs.
  virtual HRESULT ExportCurrentProject(BSTR xmlFileName, LONG bUsePrefix, LONG bSupressEmptyProps,
                                       LONG* result) = 0;
  virtual HRESULT ExportProjectFile(BSTR projectFilePath, BSTR xmlFilePath, LONG bUsePrefix,
                                    LONG bSupressEmptyProps, LONG* result) = 0;

 protected:
  // Protected and not virtual: nobody can delete an object through this interface, whose lifetime
  // is governed by AddRef and Release, and the destructor takes no vtable slot.
  ~IExportxmlexchange() = default;
};

struct IImportxmlexchange : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_IImportxmlexchange; }
  virtual HRESULT ImportXMLFile(BSTR XML, LONG bPreserveID, BSTR modelName, BSTR projectFilePath,
                                LONG modelType, LONG* retVal) = 0;

 protected:
  ~IImportxmlexchange() = default;
};

// The string table of the module.
enum StringId : unsigned {
  // Each value is written out, so adding or removing an entry never shifts the others away from
  // the numbers in the string table.
  IDS_PREFIX = 104,
  IDS_ROOT_ATTRIBUTES = 105,
  IDS_ROOT_NAME = 106,
  IDS_GROUPS = 107,
  IDS_PROPS = 108,
  IDS_CHARACTERS_LEFT_OUT = 109,
  IDS_MODEL_FILTER = 110,
  IDS_MODEL_PATTERN = 111,
  IDS_IMPORT_FAILED = 112,
  IDS_XML_FILTER = 113,
  IDS_XML_PATTERN = 114,
  IDS_ID = 115,
  IDS_NAME = 116,
  IDS_INDEX = 117,
  IDS_MEMBER_NAME = 118,
  IDS_UDP_VALUE = 119,
  IDS_DEFINED_BY_REF = 120,
  IDS_VALUE_TYPE = 121,
  IDS_STRING_UDP_VALUE = 122,
  IDS_INT_UDP_VALUE = 123,
  IDS_DATE_UDP_VALUE = 124,
  IDS_FLOAT_UDP_VALUE = 125,
  IDS_UDP_INSTANCE = 126,
  IDS_UDP_DEFINITION = 127,
  IDS_TEXT_AMONG_ELEMENTS = 128,
  IDS_ELEMENT_WITHOUT_ID = 129,
  IDS_ELEMENT_AT_LINE = 130,
  IDS_UNKNOWN_PROPERTY = 131,
  // The numbering jumps here from 131 to 140, and later from 145 to 150 and from 164 to 170; code
  // must not walk the ids as one unbroken range.
  IDS_DANGLING_REFERENCE = 140,
  IDS_NO_OWNER = 141,
  IDS_NOT_A_MODEL_DOCUMENT = 142,
  IDS_CANNOT_WRITE = 143,
  IDS_NOT_READABLE_FILE = 144,
  IDS_NOT_READABLE_DOCUMENT = 145,
  IDS_NO_CONTEXT_DIAGRAM = 150,
  IDS_OUTSIDE_CODE_PAGE = 151,
  IDS_REPEATED_ID = 152,
  IDS_NO_VALUE_OF_PROPERTY = 153,
  IDS_UNKNOWN_FILE_VERSION = 154,
  IDS_OBJECT_OUTSIDE_GROUP = 155,
  IDS_COMMIT_REFUSED = 156,
  IDS_COMMIT_REFUSED_AT = 157,
  IDS_NOT_AN_OBJECT_ID = 158,
  IDS_REPEATED_PROPERTY = 159,
  IDS_REPEATED_PROPS = 160,
  IDS_MISSING_FILE = 161,
  IDS_VALUE_OF_ANOTHER_KIND = 162,
  IDS_MEMBER_NOT_WHOLE = 163,
  IDS_ID_IS_ELEMENT = 164,
  IDS_IMPORT_NO_TARGET = 170,
  IDS_IMPORT_TARGET_EXISTS = 171,
};

// The "File Exists" dialog and its controls.
inline constexpr int IDD_FILE_EXISTS = 201;
// Control numbers are looked up within their dialog, so this 201 does not clash with the dialog's
// own 201.
inline constexpr int IDC_FILE_EXISTS_RENAME = 201;
inline constexpr int IDC_FILE_EXISTS_NAME = 202;
inline constexpr int IDC_FILE_EXISTS_TEXT = 203;

}  // namespace xmlexchange
