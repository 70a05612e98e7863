#pragma once
// The IDL parser: reads one interchange text file into the current model in
// one pass. The model tool block after the model name restores the fonts,
// model texts and object tables; statements are dispatched by keyword and
// context; diagram sections become diagram pages with their boxes,
// activities, notes and arrow pieces. The parse state lives in one object
// for one call; the scanner's reader state is reset at its start.
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class CsActivIndex;
class CsIcomIndex;
class CsEntityIndex;

// 0 when the model was built, 1 after an error (message 10387 shown). Works
// on gp_cm, which the caller has made; the file stays open. What was built
// before an error stays in the model.
int parse_idl_file(HANDLE file);

// Reads the {KWI ...} block after the model name into the model (fonts,
// default fonts, texts, status, revision, time frame and the tables of the
// export options). A refused row leaves its code in the reader state.
void idl_read_tool_block(HANDLE file, sModel* model, CsActivIndex* acts, CsIcomIndex* icoms,
                         CsEntityIndex* ents);

namespace pm::exchange {

// What the parser asks of the window part: the main frame's status pane.
// The window part hands its host over at start-up; until then no texts are
// shown.
class IdlParseHost {
 public:
  virtual ~IdlParseHost() = default;
  // CMainFrame::SetStatusText.
  virtual void statusText(const std::string& text) = 0;
};

class NoStatusPane : public IdlParseHost {
 public:
  void statusText(const std::string&) override {}
};

// The host is not owned; null puts NoStatusPane back.
void SetIdlParseHost(IdlParseHost* host);
IdlParseHost& CurrentIdlParseHost();

}  // namespace pm::exchange
