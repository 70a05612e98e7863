#pragma once
// The error codes of the automation API: those its objects raise themselves
// (errorUlmec) and those its provider raises (errorTevro). The text of a code
// is the string of the module's string table whose id is the low word of the
// code. All are failure codes of FACILITY_ITF except ULMEC_TEVRO_PROPERTY_RETIRED,
// a success code.
// Header-only: constants, read by the XML exchange server, which reaches the
// automation objects through their interfaces alone.
#include "platform/com/hresult.h"

namespace Ulmec {

// errorUlmec
inline constexpr HRESULT ULMEC_E_POINTER = static_cast<HRESULT>(0x800403EBu);
inline constexpr HRESULT ULMEC_E_CREATEFAILED = static_cast<HRESULT>(0x800403ECu);
inline constexpr HRESULT ULMEC_E_QIFAILED = static_cast<HRESULT>(0x800403EDu);
inline constexpr HRESULT ULMEC_E_INVALIDARG = static_cast<HRESULT>(0x800403EEu);
inline constexpr HRESULT ULMEC_E_MISSINGARG = static_cast<HRESULT>(0x800403EFu);
inline constexpr HRESULT ULMEC_E_POINTERARG = static_cast<HRESULT>(0x800403F0u);
inline constexpr HRESULT ULMEC_E_OUTOFMEMORY = static_cast<HRESULT>(0x800403F1u);
inline constexpr HRESULT ULMEC_E_INDEXARG = static_cast<HRESULT>(0x800403F2u);
inline constexpr HRESULT ULMEC_E_CALLFAILED = static_cast<HRESULT>(0x800403F3u);
inline constexpr HRESULT ULMEC_E_APPLICATION = static_cast<HRESULT>(0x800403F4u);
inline constexpr HRESULT ULMEC_E_ARGRANGE = static_cast<HRESULT>(0x800403F5u);
inline constexpr HRESULT ULMEC_E_UC_SESSION = static_cast<HRESULT>(0x8004041Au);
inline constexpr HRESULT ULMEC_E_UC_CLEAR_SESSION = static_cast<HRESULT>(0x8004041Bu);
inline constexpr HRESULT ULMEC_E_UC_CLEAR = static_cast<HRESULT>(0x8004041Cu);
inline constexpr HRESULT ULMEC_E_UC_NOTINCOLLECTION = static_cast<HRESULT>(0x8004041Du);
inline constexpr HRESULT ULMEC_E_UC_ADDPERSISTENCEUNIT = static_cast<HRESULT>(0x8004041Eu);
inline constexpr HRESULT ULMEC_E_UC_CREATEPERSISTENCEUNIT = static_cast<HRESULT>(0x8004041Fu);
inline constexpr HRESULT ULMEC_E_UL_SESSIONOBJ = static_cast<HRESULT>(0x80040424u);
inline constexpr HRESULT ULMEC_E_SS_NOTINCOLLECTION = static_cast<HRESULT>(0x80040425u);
inline constexpr HRESULT ULMEC_E_SS_OPEN = static_cast<HRESULT>(0x80040426u);
inline constexpr HRESULT ULMEC_E_SS_NOTOPEN = static_cast<HRESULT>(0x80040427u);
inline constexpr HRESULT ULMEC_E_SS_TRANSACTION = static_cast<HRESULT>(0x80040428u);
inline constexpr HRESULT ULMEC_E_UL_ADDSESSION = static_cast<HRESULT>(0x80040429u);
inline constexpr HRESULT ULMEC_E_MOC_OBJECT = static_cast<HRESULT>(0x8004044Cu);
inline constexpr HRESULT ULMEC_E_MOC_ID = static_cast<HRESULT>(0x8004044Du);
inline constexpr HRESULT ULMEC_E_MOC_CLASS = static_cast<HRESULT>(0x8004044Eu);
inline constexpr HRESULT ULMEC_E_MOC_CLASSNAME = static_cast<HRESULT>(0x8004044Fu);
inline constexpr HRESULT ULMEC_E_MOC_PROPERTY = static_cast<HRESULT>(0x800404B0u);
inline constexpr HRESULT ULMEC_E_MOC_PROPERTY1 = static_cast<HRESULT>(0x800404B1u);
inline constexpr HRESULT ULMEC_E_MOC_CLASSNAME1 = static_cast<HRESULT>(0x800404B3u);
inline constexpr HRESULT ULMEC_E_MDC_ADDDIRECTORY = static_cast<HRESULT>(0x80040514u);
inline constexpr HRESULT ULMEC_E_MDC_DIRECTORYOBJ = static_cast<HRESULT>(0x80040515u);
// errorTevro
inline constexpr HRESULT ULMEC_TEVRO_NOMODEL = static_cast<HRESULT>(0x800407D1u);
inline constexpr HRESULT ULMEC_TEVRO_NOOBJECT = static_cast<HRESULT>(0x800407D2u);
inline constexpr HRESULT ULMEC_TEVRO_NOPROPERTY = static_cast<HRESULT>(0x800407D3u);
inline constexpr HRESULT ULMEC_TEVRO_NOCONVERSION = static_cast<HRESULT>(0x800407D4u);
inline constexpr HRESULT ULMEC_TEVRO_NOPROVIDER = static_cast<HRESULT>(0x800407D5u);
inline constexpr HRESULT ULMEC_TEVRO_NOLOCATOR = static_cast<HRESULT>(0x800407D6u);
inline constexpr HRESULT ULMEC_TEVRO_NODISPOSITION = static_cast<HRESULT>(0x800407D7u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_EXT = static_cast<HRESULT>(0x800407D9u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_OPEN = static_cast<HRESULT>(0x800407DAu);
inline constexpr HRESULT ULMEC_TEVRO_FILE_EXISTS = static_cast<HRESULT>(0x800407DBu);
inline constexpr HRESULT ULMEC_TEVRO_FILE_READONLY = static_cast<HRESULT>(0x800407DCu);
inline constexpr HRESULT ULMEC_TEVRO_FILE_NOTEXISTS = static_cast<HRESULT>(0x800407DDu);
inline constexpr HRESULT ULMEC_TEVRO_FILE_READ = static_cast<HRESULT>(0x800407DEu);
inline constexpr HRESULT ULMEC_TEVRO_CLASS = static_cast<HRESULT>(0x800407E0u);
inline constexpr HRESULT ULMEC_TEVRO_CLASSNAME = static_cast<HRESULT>(0x800407E1u);
inline constexpr HRESULT ULMEC_TEVRO_LEVEL = static_cast<HRESULT>(0x800407E2u);
inline constexpr HRESULT ULMEC_TEVRO_TRANSACTION_FATAL = static_cast<HRESULT>(0x800407E3u);
inline constexpr HRESULT ULMEC_TEVRO_TRANSACTION_ERROR = static_cast<HRESULT>(0x800407E4u);
inline constexpr HRESULT ULMEC_TEVRO_TRANSACTION_WARNING = static_cast<HRESULT>(0x800407E5u);
inline constexpr HRESULT ULMEC_TEVRO_SESSION_EXCLUSIVE = static_cast<HRESULT>(0x800407E6u);
inline constexpr HRESULT ULMEC_TEVRO_LEVEL_TRANSACTION = static_cast<HRESULT>(0x800407E7u);
inline constexpr HRESULT ULMEC_TEVRO_ROLLBACK_FATAL = static_cast<HRESULT>(0x800407E8u);
inline constexpr HRESULT ULMEC_TEVRO_ROLLBACK_ERROR = static_cast<HRESULT>(0x800407E9u);
inline constexpr HRESULT ULMEC_TEVRO_ROLLBACK_WARNING = static_cast<HRESULT>(0x800407EAu);
inline constexpr HRESULT ULMEC_TEVRO_ACTIVE_TRANSACTION = static_cast<HRESULT>(0x800407EBu);
inline constexpr HRESULT ULMEC_TEVRO_ID_TAKEN = static_cast<HRESULT>(0x800407ECu);
inline constexpr HRESULT ULMEC_TEVRO_CLASS1 = static_cast<HRESULT>(0x800407EDu);
inline constexpr HRESULT ULMEC_TEVRO_REMOVE_TYPE = static_cast<HRESULT>(0x800407EEu);
inline constexpr HRESULT ULMEC_TEVRO_ADD_PROPERTY = static_cast<HRESULT>(0x800407EFu);
inline constexpr HRESULT ULMEC_TEVRO_BAG_KEY = static_cast<HRESULT>(0x800407FAu);
inline constexpr HRESULT ULMEC_TEVRO_BAG_VALUE = static_cast<HRESULT>(0x800407FBu);
inline constexpr HRESULT ULMEC_TEVRO_UNIT_REMOVE = static_cast<HRESULT>(0x80040800u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE = static_cast<HRESULT>(0x80040801u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_REMOVE = static_cast<HRESULT>(0x80040802u);
inline constexpr HRESULT ULMEC_TEVRO_MISPLACED_KEY = static_cast<HRESULT>(0x80040803u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_NEW = static_cast<HRESULT>(0x80040804u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_READONLY = static_cast<HRESULT>(0x80040805u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_EXT = static_cast<HRESULT>(0x80040806u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_ACCESS = static_cast<HRESULT>(0x80040807u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_EXISTS = static_cast<HRESULT>(0x80040808u);
inline constexpr HRESULT ULMEC_TEVRO_MODEL_ID = static_cast<HRESULT>(0x80040809u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SAVE_FORMAT = static_cast<HRESULT>(0x8004080Au);
inline constexpr HRESULT ULMEC_TEVRO_FILE_OPEN_EXISTS = static_cast<HRESULT>(0x8004080Bu);
inline constexpr HRESULT ULMEC_TEVRO_POPULATE_COLLECTION = static_cast<HRESULT>(0x8004080Cu);
inline constexpr HRESULT ULMEC_TEVRO_POPULATE_VARIANT = static_cast<HRESULT>(0x8004080Du);
inline constexpr HRESULT ULMEC_TEVRO_POPULATE_SCALAR = static_cast<HRESULT>(0x8004080Eu);
inline constexpr HRESULT ULMEC_TEVRO_UNCOMM_TRANSACTION = static_cast<HRESULT>(0x8004080Fu);
inline constexpr HRESULT ULMEC_TEVRO_VALUEID_NOCONVERSION = static_cast<HRESULT>(0x80040810u);
inline constexpr HRESULT ULMEC_TEVRO_SESSION_NOTOPEN = static_cast<HRESULT>(0x80040811u);
inline constexpr HRESULT ULMEC_TEVRO_BAG_SASD = static_cast<HRESULT>(0x80040812u);
inline constexpr HRESULT ULMEC_TEVRO_PROPERTY_CLASSNAME = static_cast<HRESULT>(0x80040813u);
inline constexpr HRESULT ULMEC_TEVRO_PROPERTY_CLASS = static_cast<HRESULT>(0x80040814u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_SEARCH_ERROR = static_cast<HRESULT>(0x80040815u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_VERSION = static_cast<HRESULT>(0x80040816u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_VERSION1 = static_cast<HRESULT>(0x80040817u);
inline constexpr HRESULT ULMEC_TEVRO_FILE_VERSION2 = static_cast<HRESULT>(0x80040817u);
inline constexpr HRESULT ULMEC_TEVRO_BAG_CATEGORY = static_cast<HRESULT>(0x80040819u);
inline constexpr HRESULT ULMEC_TEVRO_BAG_CATEGORY_PROPERTY = static_cast<HRESULT>(0x8004081Au);
inline constexpr HRESULT ULMEC_TEVRO_PROPERTY_RETIRED = static_cast<HRESULT>(0x0004081Bu);
inline constexpr HRESULT ULMEC_TEVRO_SAFEARRAY = static_cast<HRESULT>(0x8004081Cu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SERVER_TYPE = static_cast<HRESULT>(0x80040834u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_DATABASE = static_cast<HRESULT>(0x80040835u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SERVER_ATTR = static_cast<HRESULT>(0x80040836u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SERVER_CONN = static_cast<HRESULT>(0x80040837u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_REPOSITORY_CRT = static_cast<HRESULT>(0x80040838u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SESSION_LOCK = static_cast<HRESULT>(0x80040839u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SESSION_OPEN = static_cast<HRESULT>(0x8004083Au);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_MODEL_OPEN = static_cast<HRESULT>(0x8004083Bu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_UI = static_cast<HRESULT>(0x8004083Cu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_DISP = static_cast<HRESULT>(0x8004083Du);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_NEW = static_cast<HRESULT>(0x8004083Eu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_EXISTS = static_cast<HRESULT>(0x8004083Fu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_EXISTS1 = static_cast<HRESULT>(0x80040840u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_ACCESS = static_cast<HRESULT>(0x80040841u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_LIBRARY = static_cast<HRESULT>(0x80040842u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_ERROR = static_cast<HRESULT>(0x80040843u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_CONNECTION = static_cast<HRESULT>(0x80040844u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_SUBMODEL = static_cast<HRESULT>(0x80040845u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_VERSION = static_cast<HRESULT>(0x80040846u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_READONLY = static_cast<HRESULT>(0x80040847u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SAVE_SERVERCHANGE = static_cast<HRESULT>(0x80040848u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_CONNECTION = static_cast<HRESULT>(0x80040849u);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_VERSION = static_cast<HRESULT>(0x8004084Au);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_TERMINATE = static_cast<HRESULT>(0x8004084Bu);
inline constexpr HRESULT ULMEC_TEVRO_QUILLON_SERVER_DCONN = static_cast<HRESULT>(0x8004084Du);

}  // namespace Ulmec
