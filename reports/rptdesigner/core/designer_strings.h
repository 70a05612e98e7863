#pragma once
// The designer's string table numbers and their lookup in the designer's
// own resources (module "rptdesigner").
#include "platform/core/collections.h"
#include "platform/core/wintypes.h"
#include "rptdesigner_core_export.h"

namespace pm::rptdesigner {

inline constexpr UINT IDS_SECTION_WORD = 32831;
inline constexpr UINT IDS_TABLE_WORD = 32832;
inline constexpr UINT IDS_COLUMN_WORD = 32833;
inline constexpr UINT IDS_YOUR_NAME = 32856;
inline constexpr UINT IDS_YOUR_ORGANIZATION = 32857;
inline constexpr UINT IDS_LOGO_INTERNAL = 32887;
// The fields of the default font (the about box's): numbers, then its face.
inline constexpr UINT IDS_FONT_WIDTH = 32913;             // "0"
inline constexpr UINT IDS_FONT_ESCAPEMENT = 32914;        // "0"
inline constexpr UINT IDS_FONT_ORIENTATION = 32915;       // "0"
inline constexpr UINT IDS_FONT_ITALIC = 32916;            // "0"
inline constexpr UINT IDS_FONT_UNDERLINE = 32917;         // "0"
inline constexpr UINT IDS_FONT_STRIKE_OUT = 32918;        // "0"
inline constexpr UINT IDS_FONT_CHAR_SET = 32919;          // "1"
inline constexpr UINT IDS_FONT_OUT_PRECISION = 32920;     // "2"
inline constexpr UINT IDS_FONT_CLIP_PRECISION = 32921;    // "0"
inline constexpr UINT IDS_FONT_QUALITY = 32922;           // "0"
inline constexpr UINT IDS_FONT_PITCH_AND_FAMILY = 32923;  // "0"
inline constexpr UINT IDS_FONT_FACE = 32924;              // "Times New Roman"
inline constexpr UINT IDS_PREF_CANNOT_OPEN = 32927;
inline constexpr UINT IDS_PREF_NOT_LOADED = 32928;
inline constexpr UINT IDS_PREF_NOT_SAVED = 32929;
inline constexpr UINT IDS_DOC_PROPERTIES = 32930;
inline constexpr UINT IDS_TABLE_OF_CONTENTS = 32931;
inline constexpr UINT IDS_EXPORT_AS = 32932;
inline constexpr UINT IDS_HTML = 32933;
inline constexpr UINT IDS_RTF = 32934;
inline constexpr UINT IDS_TEXT = 32935;
inline constexpr UINT IDS_ERRORS_QUESTION = 32830;
inline constexpr UINT IDS_NO_SELECTION = 32848;
// 32940 to 32954: the display texts of the 15 text macros, in list order.
inline constexpr UINT IDS_MACRO_FIRST = 32940;

// Icons of the document property tree.
inline constexpr UINT IDI_DOC_PROPERTIES = 214;
inline constexpr UINT IDI_EXPORT_AS = 215;

// The designer's resource module.
RPTDESIGNER_CORE_API HINSTANCE DesignerModule();
// A string of the designer's table; empty when it has none.
RPTDESIGNER_CORE_API CString LoadDesignerString(UINT id);
// Shows a string of the designer's table in a message box.
RPTDESIGNER_CORE_API void ShowDesignerMessage(UINT id);

// An icon of the designer's resources, loaded by the window part
// (DesignerWindows()); null until it is installed.
RPTDESIGNER_CORE_API HICON LoadDesignerIcon(UINT id);

}  // namespace pm::rptdesigner
