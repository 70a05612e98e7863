#pragma once
// Argument conventions of the automation API: omitted optional arguments,
// conversions of VARIANT arguments, and object identifiers as text
// ("{GUID}+" and eight upper-case hexadecimal digits).
#include <string>

#include "autoapi_export.h"
#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "procdata/core/ucid.h"

namespace Ulmec {

// VT_EMPTY, or VT_ERROR holding DISP_E_PARAMNOTFOUND (VT_NULL is given).
AUTOAPI_API bool IsMissing(const VARIANT& v);

// Converts a copy to VT_I4 or VT_BOOL; false when that fails.
AUTOAPI_API bool VariantToLong(const VARIANT& v, LONG& out);
AUTOAPI_API bool VariantToBool(const VARIANT& v, bool& out);
// A string from a VARIANT: VT_BSTR as it is, VT_EMPTY as a null string,
// anything else (by-reference values too) converted to VT_BSTR; the text is
// kept up to its first zero character. False (out unchanged) when the
// conversion fails.
AUTOAPI_API bool VariantToBSTR(const VARIANT& v, pm::com::Bstr& out);
// The same as narrow (1252) text, except that a text (also by reference)
// is taken whole, zero characters included.
AUTOAPI_API bool VariantToText(const VARIANT& v, std::string& out);
// An object from a VARIANT: VT_DISPATCH or VT_UNKNOWN as they are (a null
// pointer too), VT_EMPTY as a null object, anything else (by-reference
// values too) converted to VT_DISPATCH or, wanting that interface, to
// VT_UNKNOWN; the object comes as IUnknown with one added reference. False
// (out unchanged) when no conversion succeeds.
AUTOAPI_API bool VariantToUnknown(const VARIANT& v, pm::com::ComPtr<IUnknown>& out);
// What scripts pass for an omitted optional argument: VT_ERROR holding
// DISP_E_PARAMNOTFOUND.
inline pm::com::Variant MissingArgument() { return pm::com::MissingArgument(); }
// The VARIANT holds an array, whatever its element type.
inline bool IsArrayVariant(const VARIANT& v) { return (v.vt & VT_ARRAY) != 0; }

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}+0000002A"; null when out of memory.
AUTOAPI_API BSTR ObjectIdToText(const PtUCId& id);
// Reads the text form into id (which starts as the null identifier): S_OK;
// E_INVALIDARG for a text that is empty, does not begin with "{", has no
// "}", or whose rest after the "}" is not "+" and hexadecimal digits of a
// value up to 0xFFFFFFFF; the GUID parser's own code for a bad GUID. "{G}"
// and "{G}+" give the number 0.
AUTOAPI_API HRESULT ObjectIdFromText(BSTR text, PtUCObjectId& id);

}  // namespace Ulmec
