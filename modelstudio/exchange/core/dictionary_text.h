#pragma once
// The activity and arrow dictionaries as tab-delimited text: a header line,
// then one line per object with its name, definition, note, status and
// author (activities also their source), CR LF each. The export writes the
// objects in name order; the import creates the objects it does not find
// and replaces the texts of every non-empty field.
//
// A CR inside a text is dropped and a LF or tab is written as a blank, so
// that every object stays one line of fields when it is read back.
#include <string>

#include "platform/core/help_id.h"
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::exchange {

// Kind 0 activities, 1 arrows; `title` is the command's help context, whose
// number also names the file dialog's title string where there is one.
// Answers 1 when the file was written.
int export_dictionary_text(HWND parent, int kind, pm::platform::HelpId title);
void import_dictionary_text(HWND parent, int kind, pm::platform::HelpId title);

// Appends a tab and, when given, the field text as the export writes it.
void append_field(std::string& text, const char* field);

}  // namespace pm::exchange
