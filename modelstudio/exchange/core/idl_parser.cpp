// The IDL parser's grammar (header, statement loop, first and context
// dispatch, the error exit), the model header statements, and the diagram,
// box and note sections.
#include "modelstudio/exchange/core/idl_parser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/arrows/core/model_edits.h"
#include "modelstudio/arrows/core/workspace.h"
#include "modelstudio/exchange/core/exchange_calls.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "modelstudio/exchange/core/idl_writer.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "procdata/geometry/segwalk.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

namespace {

NoStatusPane g_noStatusPane;
// Points at the do-nothing pane until a host is set, so Status can call through it without a null
// test.
IdlParseHost* g_parseHost = &g_noStatusPane;

constexpr const char* kNonStandard = "NON-STANDARD IDL, More than 9 Boxes per diagram.";
constexpr UINT kWarn = MB_OK | MB_ICONEXCLAMATION;

IdlReaderState& S() { return IdlReader(); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool EndsInF(const std::string& s) { return !s.empty() && (s.back() == 'F' || s.back() == 'f'); }

}  // namespace

// Null puts the default pane back instead of leaving no host. The pointer is not owned, so a host
// must stay alive while it is set.
void SetIdlParseHost(IdlParseHost* host) { g_parseHost = host ? host : &g_noStatusPane; }
IdlParseHost& CurrentIdlParseHost() { return *g_parseHost; }

// The member initializer leaves zeros, and 0 is a real box slot; -1 is what marks a box number as
// not yet given.
IdlParser::IdlParser(HANDLE file, sModel* model) : file_(file), m_(model) { box_map_.fill(-1); }

// The tunnel text hangs on the shared reader state, not on this object, so it is released here and
// cleared for the next parse.
IdlParser::~IdlParser() {
  IdlReaderState& st = S();
  st.tunnel.text = static_cast<char*>(farzfree(st.tunnel.text));
  st.tunnel.flag = 0;
}

// A reader installed in the state takes precedence over the scanner's own. Either way the heap
// text ends in a string and is freed, so callers may ignore the result just to move past a name.
std::string IdlParser::ReadName() {
  IdlReaderState& st = S();
  return IdlTake(st.read_name ? st.read_name(file_) : idl_read_name(file_));
}

std::string IdlParser::ReadText() {
  IdlReaderState& st = S();
  return IdlTake(st.read_text ? st.read_text(file_) : idl_read_text(file_));
}

void IdlParser::Status(const std::string& text) { g_parseHost->statusText(text); }

void IdlParser::TurnCursor() { cursor_ = toggle_cursor(cursor_); }

// With append the new points go after those already stored, otherwise they start at index 0. The
// remembered point is the first new one: with three points stored and two appended, it is the one
// at index 3. If nothing was read, the earlier point stays.
void IdlParser::ReadPoints(int clamp, bool append) {
  IdlReaderState& st = S();
  if (!append) st.npoints = 0;
  const int before = st.npoints;
  idl_read_coordinates(file_, clamp);
  if (st.npoints > before) {
    last_x_ = st.xs[before];
    last_y_ = st.ys[before];
  }
}

// Looks the diagram up afresh on every call, because the table may move when a diagram is added.
// Null means that no diagram with a page is open; statement handlers then still read their
// operands, so that the input stays in step, and drop the values.
sDiagr* IdlParser::CurrentDiagram() {
  if (diagram_ < 0 || !m_->dgrs || diagram_ >= m_->dgrslots) return nullptr;
  sDiagr& d = m_->dgrs[diagram_];
  return d.page ? &d : nullptr;
}

sPage* IdlParser::CurrentPage() {
  sDiagr* d = CurrentDiagram();
  return d ? d->page : nullptr;
}

// emplace keeps the first diagram of a number: a later one with the same number does not displace
// it.
void IdlParser::RememberDiagrams() {
  for (int i = 0; m_->dgrs && i < m_->dgrslots; ++i)
    if (DiagSlotInUse(m_->dgrs[i]) && m_->dgrs[i].dgrno) numbers_.emplace(m_->dgrs[i].dgrno, i);
}

// Sets up the indexes and a fresh reader state, then runs header, statements and completion in
// that order. Completion works on the whole model, so it is reached only when the statements ended
// without an error.
int IdlParser::Run() {
  acts_ = std::make_unique<CsActivIndex>(m_);
  icoms_ = std::make_unique<CsIcomIndex>(m_);
  ents_ = std::make_unique<CsEntityIndex>(m_);
  ResetIdlReader();
  idl_read_byte(file_, 1);
  segment_map_.assign(kIdlSegmentMap, -1);
  RememberDiagrams();
  if (!Header()) return ErrorExit();
  m_->meth = kMethIdef0;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));
  Statements();
  if (S().error || !Complete()) return ErrorExit();
  // A model without a project of its own is written with its name as the
  // project name: that gives it no project.
  if (project_from_text_ && m_->project && !model_statement_name_.empty() &&
      model_statement_name_ == m_->project)
    m_->project = static_cast<char*>(farzfree(m_->project));
  Status(LoadMsgStr(kStrReady));
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  return 0;
}

// Reports the error code and line held in the reader state and returns 1. The partly built model
// is left alone here; the caller that made it frees it.
int IdlParser::ErrorExit() {
  const std::string m =
      LoadMsgStrlulu(kStrSyntaxErrorEncounteredLine, static_cast<ULONG>(S().error), S().line);
  idl_message_box(m.c_str(), kWarn);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  ClearCww();
  return 1;
}

// Accepts the fixed opening KIT ; IDL VERSION, the version and a semicolon. Any mismatch returns
// false, and Run goes to the error exit before a statement is read.
bool IdlParser::Header() {
  if (!Expect(kKwKit)) return false;
  Semicolon();
  if (S().error || !Expect(kKwIdl) || !Expect(kKwVersion)) return false;
  idl_check_version(file_, "1.2.8");
  if (S().error) return false;
  Semicolon();
  return S().error == 0;
}

void IdlParser::Statements() {
  while (true) {
    // The input ends with ENDKIT: a file that ends before it was cut
    // short, and what it lost (arrows, the glossary's definitions) would go
    // without a word. A word that is no keyword is a syntax error of its
    // line, not the silent end of the file.
    if (InputEnded()) return EndedEarly();
    // The keyword is offered first to the handler of section openers and closers, then to the
    // handler of the current context. The loop ends on an error or when leave_ is set, by ENDKIT
    // or by a second model.
    const int kw = idl_read_keyword(file_, 0);
    if (kw == 0) {
      // An error the scanner has already recorded is more exact and is kept.
      if (S().error == 0) SetIdlError(kIdlErrSyntax);
      return;
    }
    if (!FirstDispatch(kw)) ContextDispatch(kw);
    if (S().error || leave_) return;
  }
}

// Takes the keywords that open or close sections. False hands the word to the context's own
// handler, which matters where one word has two uses: BOX opens a box in a diagram but begins BOX
// COORDINATES inside a box, and NOTE and MODEL differ by context in the same way.
bool IdlParser::FirstDispatch(int kw) {
  switch (kw) {
    case kKwArrowseg:
      if (context_ == IdlContext::ArrowSeg) {
        idl_message_id(pm::uiresources::kStrStartingSectionWithoutEnding, kWarn);
        SetIdlError(kIdlErrSection);
      } else {
        OpenSegment();
      }
      return true;
    case kKwBox:
      if (context_ != IdlContext::Diagram) return false;
      OpenBox();
      return true;
    case kKwDiagram: {
      // A diagram inside a diagram means that ENDDIAGRAM is absent, so the parse stops instead of
      // mixing two diagrams.
      if (context_ == IdlContext::Diagram) {
        idl_message_id(pm::uiresources::kStrStartingSectionWithoutEnding, kWarn);
        SetIdlError(kIdlErrSection);
        return true;
      }
      // GRAPHIC and FEO stay open, and their statements come back through the main loop. The other
      // kinds are read by one call that works through to the section's end, so the context returns
      // to Model at once.
      const std::string kind = IdlTake(idl_read_word(file_));
      if (kind == "GRAPHIC" || kind == "FEO") {
        Diagram(kind == "FEO" ? 1 : 0);
      } else if (kind == "GLOSSARY" || kind == "TEXT") {
        if (kind == "GLOSSARY")
          GlossarySection();
        else
          TextSection();
        context_ = IdlContext::Model;
      } else {
        SkipSection();
        context_ = IdlContext::Model;
      }
      return true;
    }
    case kKwEndkit:
      Semicolon();
      leave_ = true;
      return true;
    case kKwEndmodel:
      Semicolon();
      context_ = IdlContext::Kit;
      // Remembered because the context alone cannot tell a finished model from one not yet begun:
      // both are Kit.
      model_ended_ = true;
      return true;
    case kKwMessage:
      if (context_ != IdlContext::Diagram) return false;
      Semicolon();
      // The message is dropped, but it has to be read as text so that its words are not taken for
      // keywords.
      ReadText();
      Semicolon();
      if (Expect(kKwEndmessage)) Semicolon();
      return true;
    case kKwModel:
      if (context_ != IdlContext::Kit) return false;
      // A second model ends the parse with a notice, not an error: Run still completes the first
      // one and returns 0. The line is lowered by one only when it is above zero, since it is
      // unsigned.
      if (model_ended_) {
        const DWORD line = S().line > 0 ? S().line - 1 : 0;
        idl_message_box(LoadMsgStr1d(kStrIDLFileContainsMore, static_cast<int>(line)), kWarn);
        leave_ = true;
      } else {
        ModelHeader();
      }
      return true;
    case kKwNote:
      if (context_ != IdlContext::Diagram) return false;
      OpenNote();
      return true;
    case kKwWarning:
      Warning();
      return true;
    default:
      return false;
  }
}

void IdlParser::ContextDispatch(int kw) {
  switch (context_) {
    case IdlContext::Kit:
      return KitStatement(kw);
    case IdlContext::Reviewer:
      return ReviewerStatement(kw);
    case IdlContext::Model:
      return ModelStatement(kw);
    case IdlContext::Diagram:
      return DiagramStatement(kw);
    case IdlContext::Box:
      return BoxStatement(kw);
    case IdlContext::Note:
      return NoteStatement(kw);
    case IdlContext::ArrowSeg:
      return ArrowStatement(kw);
  }
}

void IdlParser::KitStatement(int kw) {
  // Receives dates that must be read past but have no place in the model.
  uDate dropped{};
  switch (kw) {
    case kKwAuthor: {
      char* name = IdlCopy(ReadName());
      // The kit's author only fills an empty field, while an AUTHOR statement in the model section
      // replaces whatever is there. The field takes the heap text over; when it is refused, the
      // text is freed here.
      if (!m_->author || !*m_->author)
        IdlSetText(m_->author, name);
      else
        farzfree(name);
      return Semicolon();
    }
    case kKwCNumber:
    case kKwDocument:
    case kKwSupersedes:
      farzfree(idl_read_word(file_));
      return Skip();
    case kKwComments:
      ReadText();
      return Semicolon();
    case kKwCreation:
      if (!Expect(kKwDate)) return;
      idl_read_date(file_, &m_->created);
      return Semicolon();
    case kKwCycle:
      if (!Expect(kKwComplete)) return;
      idl_read_date(file_, &dropped);
      return Semicolon();
    case kKwKit:
      if (!Expect(kKwTo) || !Expect(kKwLibrary)) return;
      idl_read_date(file_, &dropped);
      return Semicolon();
    case kKwLife:
      if (!Expect(kKwCycle) || !Expect(kKwStep)) return;
      ReadText();
      return Semicolon();
    case kKwProject:
      return ProjectName();
    case kKwRespond:
      idl_read_keyword(file_, 0);
      return Semicolon();
    case kKwResponses: {
      if (!Expect(kKwTo)) return;
      const int k = idl_read_keyword(file_, 0);
      // A scanner error is left as it is; a valid keyword other than LIBRARY or COMMENTER is
      // reported as a syntax error of this statement.
      if (S().error) return;
      if (k != kKwLibrary && k != kKwCommenter) return idl_syntax_error(kKwResponses);
      idl_read_date(file_, &dropped);
      return Semicolon();
    }
    case kKwReviewer:
      idl_read_keyword(file_, -1);
      ReadName();
      Semicolon();
      context_ = IdlContext::Reviewer;
      return;
    case kKwSystem:
    case kKwTitle:
      ReadName();
      return Semicolon();
    default:
      // A keyword without a handler in this context costs only its own statement; it does not end
      // the parse.
      return Skip();
  }
}

// Nothing a reviewer section says is kept. Its statements are read only to stay in step until
// ENDREVIEWER gives the context back to Kit.
void IdlParser::ReviewerStatement(int kw) {
  uDate dropped{};
  switch (kw) {
    case kKwComments:
    case kKwResponses:
      if (!Expect(kKwTo)) return;
      idl_read_keyword(file_, 0);
      idl_read_date(file_, &dropped);
      return Semicolon();
    case kKwEndreviewer:
      context_ = IdlContext::Kit;
      return Semicolon();
    case kKwKit:
      if (!Expect(kKwTo) || !Expect(kKwReviewers)) return;
      idl_read_date(file_, &dropped);
      return Semicolon();
    default:
      return Skip();
  }
}

void IdlParser::ModelStatement(int kw) {
  switch (kw) {
    case kKwAuthor:
      IdlSetText(m_->author, IdlCopy(ReadName()));
      return Semicolon();
    case kKwProject:
      ProjectName();
      // Back in Kit context a DIAGRAM statement still opens a section, because FirstDispatch
      // refuses it only inside another diagram.
      context_ = IdlContext::Kit;
      return;
    default:
      return Skip();
  }
}

void IdlParser::ModelHeader() {
  char* name = idl_read_model_name(file_);
  if (name) {
    // A copy for Run, which compares it with the project name at the end; the heap text itself
    // goes to the model. name_taken_ stays false, so a later NAME statement may still replace this
    // name.
    model_statement_name_ = name;
    IdlSetText(m_->name, name);
  }
  if (S().error) return;
  idl_read_tool_block(file_, m_, acts_.get(), icoms_.get(), ents_.get());
  // The block may have made activities.
  acts_ = std::make_unique<CsActivIndex>(m_);
  if (S().error) return;
  Semicolon();
  context_ = IdlContext::Model;
}

void IdlParser::ProjectName() {
  if (!Expect(kKwName)) return;
  const std::string name = ReadName();
  // The first non-empty project name is kept. It also names the model unless a name was already
  // taken, and it is flagged so that Run may clear a project that merely repeats the MODEL
  // statement's name.
  if ((!m_->project || !*m_->project) && !name.empty()) {
    IdlSetText(m_->project, IdlCopy(name));
    project_from_text_ = true;
    if (!name_taken_) {
      IdlSetText(m_->name, IdlCopy(name));
      name_taken_ = true;
    }
  }
  Semicolon();
}

void IdlParser::ModelName() {
  if (!Expect(kKwName)) return;
  const std::string name = ReadName();
  // name_taken_ is shared with ProjectName: once either has named the model, later names are read
  // and ignored.
  if (!name_taken_ && !name.empty()) {
    IdlSetText(m_->name, IdlCopy(name));
    name_taken_ = true;
  }
  Semicolon();
}

void IdlParser::Warning() {
  // The whole text must match exactly. It changes how NumberText splits the diagram numbers that
  // follow, so the warning has to come before those diagrams.
  if (ReadName() == kNonStandard) multi_digit_ = true;
  Semicolon();
}

// Skips statements up to and including "ENDDIAGRAM ;"; the end of input
// there is a syntax error.
void IdlParser::SkipSection() {
  IdlReaderState& st = S();
  Skip();  // the rest of the section's head
  while (!st.error) {
    // Noted before the blanks are read, so that an early end is reported at the last statement's
    // line and not at the end of the file.
    ended_line_ = st.line;
    int c = idl_get_char(file_);
    while (c == ' ' || c == '\t') c = idl_get_char(file_);
    if (c == 0) break;
    // None of these can start a keyword. Skipping them as a statement also keeps an ENDDIAGRAM
    // inside a quoted text from closing the section.
    if (c == '\'' || c == '(' || c == ';') {
      idl_unget_char(c);
      Skip();
      continue;
    }
    idl_unget_char(c);
    const std::string word = IdlTake(idl_read_word(file_));
    if (word == "ENDDIAGRAM") return Semicolon();
    Skip();
  }
  // Out of input inside the section: the file was cut short.
  EndedEarly();
}

// --- diagrams ---

bool IdlParser::NumberText(const std::string& number, int* feo, std::string* text, int* kind) {
  if (number == "A-0") {
    *text = "0";
    *kind = kDiagContext;
    return true;
  }
  // With "-" after the first letter, anything but "A-0" can only be an FEO page: "A-1" becomes
  // "A-1F", and the caller's flag is raised, with a message, if the section did not say FEO.
  if (number.size() >= 2 && number[1] == '-') {
    if (!*feo) {
      *feo = 1;
      idl_message_box(LoadMsgStr1(kStrBadDiagramNumberConverted, number.c_str()), kWarn);
    }
    *text = EndsInF(number) ? number : number + "F";
    *kind = kDiagContext;
    return true;
  }
  if (number.size() < 2 || !Digit(number[1])) return false;
  std::string t = number[1] == '0' ? "0" : "0.0";
  std::size_t i = 1;
  while (i < number.size()) {
    if (!Digit(number[i])) {
      t += number.substr(i);
      break;
    }
    t += '.';
    t += number[i++];
    if (multi_digit_) {
      while (i < number.size() && Digit(number[i])) t += number[i++];
      if (i < number.size() && number[i] == '.') ++i;
    }
  }
  *text = t;
  *kind = kDiagDecomposition;
  return true;
}

// Creates the diagram and its workspace, then makes them the target of the statements up to
// ENDDIAGRAM. The number is checked before anything is allocated, and the per-diagram maps start
// empty, because box and segment numbers count within one diagram.
void IdlParser::Diagram(int feo) {
  context_ = IdlContext::Diagram;
  ResetDialect2();
  TurnCursor();
  box_map_.fill(-1);
  const std::string number = IdlTake(idl_read_word(file_));
  Status(LoadMsgStrsd(kStrProcessingIDLDiagramNumber, number.c_str(), created_));
  std::string text;
  int kind = kDiagContext;
  // A number that continues with neither "-" nor a digit has no diagram to
  // build into; it is refused like one without "A".
  if (number.empty() || number[0] != 'A' || !NumberText(number, &feo, &text, &kind)) {
    idl_message_box(LoadMsgStrslu(kStrInvalidDiagramNumberLine, number.c_str(), S().line), kWarn);
    SetIdlError(kIdlErrDiagramNumber);
    return;
  }
  // A new workspace is current while the diagram is made.
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  // The number reaches new_app_diagram through this global, which is freed again right after the
  // call. The name is cleared too, so that one left from an earlier diagram is not picked up.
  gs_newdiagno = IdlCopy(text);
  gs_newdiagname = static_cast<char*>(farzfree(gs_newdiagname));
  auto* ww = static_cast<_sCww*>(farzmalloc(sizeof(_sCww)));
  if (!ww) {
    SetIdlError(kIdlErrDiagramNumber);
    return;
  }
  ww->model = m_;
  ww->dgrs = m_->dgrs;
  set_scl(ww, g_sclk);
  // The new workspace is current only for the creation; the former one is put back whether or not
  // the call succeeds.
  _sCww* const kept = gp_cww;
  gp_cww = ww;
  g_parentid = -1;
  g_parentdiagid = -1;
  const int d = new_app_diagram(m_, kind, feo, kMethIdef0);
  gp_cww = kept;
  gs_newdiagno = static_cast<char*>(farzfree(gs_newdiagno));
  // The workspace belongs to no diagram yet, so it is freed here, and g_cww must not go on
  // pointing at it.
  if (d < 0) {
    farzfree(ww);
    g_cww = nullptr;
    SetIdlError(kIdlErrDiagramNumber);
    return;
  }
  // The diagram table may have moved: every workspace follows it.
  for (int i = 0; i < m_->dgrslots; ++i)
    if (m_->dgrs[i].ww) m_->dgrs[i].ww->dgrs = m_->dgrs;
  // The reference is taken only now, since one taken before the creation could point into the old
  // table.
  sDiagr& dg = m_->dgrs[d];
  ww->dgrs = m_->dgrs;
  ww->dgrid = d;
  ww->page = dg.page;
  dg.ww = ww;
  dg.meth = kMethIdef0;
  if (dg.page) {
    dg.page->zoom = g_sclk;
    // Starts the count at zero; OpenBox adds one for each slot it brings into use.
    dg.page->ndabs = 0;
  }
  ActivateCww(ww);
  set_border_extents(&dg);
  diagram_ = d;
  created_ = d;
  // extras_ runs parallel to the diagram table. The entry is reset so that the completion passes
  // see only what this section gives.
  if (static_cast<int>(extras_.size()) <= d) extras_.resize(static_cast<std::size_t>(d) + 1);
  extras_[static_cast<std::size_t>(d)] = IdlDiagramExtras{};
  if (kind == kDiagDecomposition && text.size() > 2) {
    auto it = numbers_.find(text.substr(0, text.size() - 2));
    if (it != numbers_.end() && it->second != d) dg.parent = it->second;
  }
  if (!feo) {
    // Text pages read before their graphic diagram.
    for (auto it = pending_.begin(); it != pending_.end();) {
      if (it->number != text) {
        ++it;
        continue;
      }
      // Several text pages of one number are joined in the order they were read, after any text
      // already there; the fonts of the last one stay. Each entry is erased once used.
      std::string joined = (dg.text ? dg.text : "") + it->text;
      IdlSetText(dg.text, IdlCopy(joined));
      if (dg.page) {
        dg.page->dgrn_fnt = it->title_font;
        dg.page->dgrt_fnt = it->text_font;
      }
      it = pending_.erase(it);
    }
  } else {
    // An FEO page keeps the number as written, with a closing F: "A1" becomes "A1F", not the
    // dotted form.
    IdlSetText(dg.dgrno, IdlCopy(EndsInF(number) ? number : number + "F"));
  }
  // The first diagram of a number keeps the entry, so later lookups do not shift to a duplicate.
  if (dg.dgrno) numbers_.emplace(dg.dgrno, d);
  Skip();
  segment_map_.assign(kIdlSegmentMap, -1);
  link_numbers_.clear();
}

void IdlParser::CNumber() {
  sDiagr* d = CurrentDiagram();
  std::string number = IdlTake(idl_read_word(file_));
  IdlReaderState& st = S();
  // Braces are read as ordinary characters only around the tag; the flag goes back to 0 before the
  // rest of the statement.
  st.brace_text = 1;
  int c = idl_get_char(file_);
  while (c == ' ' || c == '\t') c = idl_get_char(file_);
  if (c == '{') {
    bool kwi = true;
    for (const char want : {'K', 'W', 'I'}) {
      const int k = idl_get_char(file_);
      if (k != want) {
        kwi = false;
        if (k != '}') idl_unget_char(k);
        break;
      }
    }
    // The text after KWI continues the number, so the word and the tag together form the stored
    // value.
    if (kwi) number += IdlTake(idl_read_name(file_));
    // The tag to its closing brace.
    for (int k = idl_get_char(file_); k != '}'; k = idl_get_char(file_)) {
      // Without this test a tag that is never closed would keep the loop running at the end of the
      // input.
      if (k == 0) {
        SetIdlError(kIdlErrInputEnd);
        break;
      }
    }
  } else {
    idl_unget_char(c);
  }
  st.brace_text = 0;
  if (d) IdlSetText(d->cnumber, IdlCopy(number));
  if (!st.error) Skip();
}

void IdlParser::ModelText(bool purpose) {
  IdlReaderState& st = S();
  ReadPoints(0, false);
  // The point is copied out of the shared reader state before the text is read.
  const int points = st.npoints;
  const int x = points > 0 ? st.xs[0] : 0, y = points > 0 ? st.ys[0] : 0;
  st.font = -1;
  char* text = IdlCopy(ReadText());
  char*& field = purpose ? m_->purpose : m_->viewpoint;
  // The model keeps its first non-empty purpose or viewpoint. The pointer is cleared once the
  // field owns the text, so the farzfree below releases only a refused one.
  if (!field || !*field) {
    IdlSetText(field, text);
    text = nullptr;
  }
  const char* shown = field;
  sDiagr* d = CurrentDiagram();
  if (points > 0 && d) {
    // ReadText leaves st.font at -1 when the text names no font; the page's note font then
    // applies.
    const int font = st.font >= 0 ? st.font : d->page->note_fnt;
    idl_add_text_block(d, shown, x, y, purpose ? kNotePurpose : kNoteViewpoint, font);
  }
  farzfree(text);
  Semicolon();
}

void IdlParser::DiagramStatement(int kw) {
  sDiagr* d = CurrentDiagram();
  uDate dropped{};
  switch (kw) {
    case kKwAuthor: {
      const std::string name = ReadName();
      // The author belongs to the activity this diagram details, which is not known until the
      // completion passes; it waits in extras_ under the diagram's index.
      if (d && diagram_ < static_cast<int>(extras_.size())) {
        IdlDiagramExtras& x = extras_[static_cast<std::size_t>(diagram_)];
        x.author = name;
        x.has_author = true;
      }
      return Semicolon();
    }
    case kKwCNumber:
      return CNumber();
    case kKwContext:
    case kKwPredecessor:
      farzfree(idl_read_word(file_));
      return Skip();
    case kKwCreation:
    case kKwRevision:
      if (!Expect(kKwDate)) return;
      idl_read_date(file_, d ? (kw == kKwCreation ? &d->created : &d->revised) : &dropped);
      return Semicolon();
    case kKwEnddiagram:
      return EndDiagram();
    case kKwModel:
      return ModelName();
    case kKwNotes: {
      if (!Expect(kKwUsed)) return;
      const int n = idl_read_int(file_);
      // The count is checked but not stored; zero is accepted.
      if (n == kIdlNoNumber || n < 0) return SetIdlError(kIdlErrNotesUsed);
      return Semicolon();
    }
    case kKwPage:
      if (!Expect(kKwNumber)) return;
      if (d)
        IdlSetText(d->pageno, IdlCopy(ReadName()));
      else
        ReadName();
      return Semicolon();
    case kKwProject:
      return ProjectName();
    case kKwPurpose:
    case kKwViewpoint:
      return ModelText(kw == kKwPurpose);
    case kKwReader:
      ReadName();
      if (!Expect(kKwDate)) return;
      idl_read_date(file_, &dropped);
      return Skip();
    case kKwStatus: {
      const std::string word = IdlTake(idl_read_word(file_));
      if (d) {
        qn_free_status(d->status);
        d->status = qn_resolve_status(IdlCopy(word));
        // A context diagram's status always becomes the model's; another diagram's does so only
        // while the model has none. That is why the importer clears the default status of a new
        // model first. The word is copied twice because diagram and model each free their own.
        if (d->kind == kDiagContext || !m_->status || !*m_->status) {
          qn_free_status(m_->status);
          m_->status = qn_resolve_status(IdlCopy(word));
        }
        IdlDiagramExtras& x = extras_[static_cast<std::size_t>(diagram_)];
        x.status = word;
        x.has_status = true;
      }
      return Skip();
    }
    case kKwTitle:
      if (d)
        IdlSetText(d->title, IdlCopy(ReadName()));
      else
        ReadName();
      return Semicolon();
    case kKwUsed:
      if (!Expect(kKwAt)) return;
      if (d)
        IdlSetText(d->usedat, IdlCopy(ReadText()));
      else
        ReadText();
      return Semicolon();
    default:
      return Skip();
  }
}

// Closes the section. Links of unlabelled nets are moved to a labelled net they touch, then links
// and nets are put in the order of their numbers. Both steps need the current workspace, diagram_
// and link_numbers_, so these are cleared last.
void IdlParser::EndDiagram() {
  sPage* p = CurrentPage();
  _sCww* ww = g_cww;
  // Unlabelled nets join the labelled net they meet.
  auto empty = [](const sNet& n) {
    return n.lab_rect[0] == 0 && n.lab_rect[1] == 0 && n.lab_rect[2] == 0 && n.lab_rect[3] == 0;
  };
  // Repeats until a pass changes nothing, because one move can enable another: if C touches only
  // B, and B touches the labelled A, C can follow once B has taken A's net. It ends because links
  // move only from unlabelled to labelled nets.
  for (bool changed = p && ww; changed;) {
    changed = false;
    for (int l = 0; l < p->linkslots; ++l) {
      const sNlink& link = p->links[l];
      if (!link.inuse || link.net < 0 || link.net >= p->netslots) continue;
      const int net = link.net;
      if (!empty(p->nets[net])) continue;
      const int group = p->nets[net].pnet;
      const int icom = p->nets[net].icom;
      int found = -1;
      // Accepts the first segment of another link whose net is a different one, carries the same
      // icom and has a label. Later candidates are ignored once one is found.
      auto try_seg = [&](int lnk) {
        if (found >= 0 || lnk < 0 || lnk >= p->linkslots || lnk == l) return;
        const sNlink& o = p->links[lnk];
        if (!o.inuse || o.net < 0 || o.net >= p->netslots || o.net == net) return;
        const sNet& on = p->nets[o.net];
        if (on.icom == icom && !empty(on)) found = o.net;
      };
      int kind = 0, seg = -1, code = 0;
      w_getsourceseg(ww, l, &kind, &seg, &code);
      if (kind == kSegH || kind == kSegV) {
        const int x = kind == kSegH ? p->hsegs[seg].x1 : p->vsegs[seg].x;
        const int y = kind == kSegH ? p->hsegs[seg].y : p->vsegs[seg].y1;
        // Walks the segments that meet the link's starting point, horizontal ones first. The
        // search resumes after the last index and stops unless the next is higher, so it cannot
        // circle.
        for (int s = get_hfrontconn(x, y, -1, group); s >= 0 && found < 0;) {
          try_seg(p->hsegs[s].lnk);
          const int next = get_hfrontconn(x, y, s, group);
          s = next > s ? next : -1;
        }
        for (int s = get_vfrontconn(x, y, -1, group); s >= 0 && found < 0;) {
          try_seg(p->vsegs[s].lnk);
          const int next = get_vfrontconn(x, y, s, group);
          s = next > s ? next : -1;
        }
      }
      // The link's far end is tried only when its start met no labelled net, so a match at the
      // source wins.
      if (found < 0) {
        w_getsinkseg(ww, l, &kind, &seg, &code);
        if (kind == kSegH || kind == kSegV) {
          const int x = kind == kSegH ? p->hsegs[seg].x2 : p->vsegs[seg].x;
          const int y = kind == kSegH ? p->hsegs[seg].y : p->vsegs[seg].y2;
          for (int s = get_hconn(p, x, y, -1, group); s >= 0 && found < 0;) {
            try_seg(p->hsegs[s].lnk);
            const int next = get_hconn(p, x, y, s, group);
            s = next > s ? next : -1;
          }
          for (int s = get_vconn(p, x, y, -1, group); s >= 0 && found < 0;) {
            try_seg(p->vsegs[s].lnk);
            const int next = get_vconn(p, x, y, s, group);
            s = next > s ? next : -1;
          }
        }
      }
      if (found < 0) continue;
      p->links[l].net = found;
      if (p->nets[net].inuse) {
        p->nets[net].inuse = 0;
        --p->nnets;
      }
      changed = true;
    }
  }
  if (p) OrderLinksByNumber(p);
  context_ = IdlContext::Model;
  ClearCww();
  diagram_ = -1;
  link_numbers_.clear();
  Semicolon();
}

// The writer numbers each ARROWSEG by its link's place in the page's link
// table and writes the sections in the order of its walk: the links take
// back the places their numbers give, and the nets the order of the first
// link of each. Only when every link in use has a number of its own.
void IdlParser::OrderLinksByNumber(sPage* p) {
  std::vector<int> slots;
  std::set<int> numbers;
  for (int l = 0; p->links && l < p->linkslots; ++l) {
    if (!p->links[l].inuse) continue;
    const auto it = link_numbers_.find(l);
    // Nothing has been changed yet at this point: one link without a number, or a number used
    // twice, leaves the page in the order it was read.
    if (it == link_numbers_.end() || !numbers.insert(it->second).second) return;
    slots.push_back(l);
  }
  // Slots in use are sorted by number and dealt back into the same slots. With slots 0, 2 and 5
  // numbered 7, 3 and 5, link 2 moves to 0, link 5 to 2 and link 0 to 5.
  std::vector<int> byNumber = slots;
  std::sort(byNumber.begin(), byNumber.end(),
            [&](int a, int b) { return link_numbers_.at(a) < link_numbers_.at(b); });
  // Link byNumber[k] moves to slots[k].
  std::vector<int> linkTo(static_cast<std::size_t>(p->linkslots));
  // Slots not in use map to themselves, so the table is a full permutation and no link overwrites
  // another.
  for (int l = 0; l < p->linkslots; ++l) linkTo[static_cast<std::size_t>(l)] = l;
  for (std::size_t k = 0; k < slots.size(); ++k)
    linkTo[static_cast<std::size_t>(byNumber[k])] = slots[k];
  const auto moveLink = [&](int& lnk) {
    if (lnk >= 0 && lnk < p->linkslots) lnk = linkTo[static_cast<std::size_t>(lnk)];
  };
  // Live segments refer to links by slot and must follow the move, or they would belong to a
  // different arrow.
  for (int i = 0; p->hsegs && i < p->hsegslots; ++i)
    if (p->hsegs[i].live) moveLink(p->hsegs[i].lnk);
  for (int i = 0; p->vsegs && i < p->vsegslots; ++i)
    if (p->vsegs[i].live) moveLink(p->vsegs[i].lnk);
  // The moves read from a copy, since writing in place would destroy links still to be moved.
  std::vector<sNlink> links(p->links, p->links + p->linkslots);
  for (int l = 0; l < p->linkslots; ++l)
    p->links[linkTo[static_cast<std::size_t>(l)]] = links[static_cast<std::size_t>(l)];
  // The nets the links refer to, in the order of their first link, take
  // the slots those nets held, in ascending order.
  std::vector<int> netOrder;
  // The set serves twice: it filters repeats and yields the slots in ascending order. If the links
  // name nets 4, 1, 4, 2, the order is 4, 1, 2 and the slots are 1, 2, 4, so net 4 goes to 1, net
  // 1 to 2 and net 2 to 4.
  std::set<int> seen;
  for (const int l : slots) {
    const int n = p->links[l].net;
    if (n >= 0 && n < p->netslots && seen.insert(n).second) netOrder.push_back(n);
  }
  std::vector<int> netSlots(seen.begin(), seen.end());
  std::vector<int> netTo(static_cast<std::size_t>(p->netslots));
  for (int n = 0; n < p->netslots; ++n) netTo[static_cast<std::size_t>(n)] = n;
  for (std::size_t k = 0; k < netOrder.size(); ++k)
    netTo[static_cast<std::size_t>(netOrder[k])] = netSlots[k];
  const auto moveNet = [&](int& n) {
    if (n >= 0 && n < p->netslots) n = netTo[static_cast<std::size_t>(n)];
  };
  for (int l = 0; l < p->linkslots; ++l) moveNet(p->links[l].net);
  std::vector<sNet> nets(p->nets, p->nets + p->netslots);
  for (int n = 0; n < p->netslots; ++n) {
    sNet& to = p->nets[netTo[static_cast<std::size_t>(n)]];
    to = nets[static_cast<std::size_t>(n)];
    // pnet is itself a net index, so it is translated along with the net that holds it.
    moveNet(to.pnet);
  }
  // Rebuilt because elements of a set cannot be changed in place. Only the pairs of this diagram
  // are renumbered.
  std::set<std::pair<int, int>> squiggles;
  for (auto [d, n] : text_squiggles_) {
    if (d == diagram_) moveNet(n);
    squiggles.emplace(d, n);
  }
  text_squiggles_ = std::move(squiggles);
}

// --- boxes ---

void IdlParser::OpenBox() {
  // Opens a box and makes its slot the target of the box statements. The number is checked against
  // its range, the diagram's kind and the boxes already read before the page is touched.
  const int n = idl_read_int(file_);
  sDiagr* d = CurrentDiagram();
  if (n == kIdlNoNumber || n < 0) return SetIdlError(kIdlErrBoxNumber);
  if (n == 0 && d && d->kind == kDiagDecomposition) {
    idl_message_id(pm::uiresources::kStrBoxNumber0Valid, kWarn);
    return SetIdlError(kIdlErrBoxNumber);
  }
  // The range is checked before the box table grows.
  if (n > kIdlMaxBoxNumber) return SetIdlError(kIdlErrBoxRange);
  if (!d) return Skip();
  sPage* p = d->page;
  // Box n uses slot n - 1; box 0 shares slot 0 with box 1, which is why those two exclude each
  // other below.
  const int slot = n == 0 ? 0 : n - 1;
  // A second box of one slot (one number, or boxes 0 and 1) would take the
  // first one's place: the first box and the arrows that end at it would be
  // lost.
  if (box_map_[static_cast<std::size_t>(n)] >= 0 || (n <= 1 && box_map_[n == 0 ? 1 : 0] >= 0))
    return SetIdlError(kIdlErrBoxTwice);
  if (slot >= p->dabslots) {
    void* grown = farzrecalloc(p->dabs, static_cast<DWORD>(p->dabs ? p->dabslots : 0),
                               static_cast<DWORD>(slot + 1), sizeof(sDab));
    if (!grown) return SetIdlError(kIdlErrBoxRange);
    p->dabs = static_cast<sDab*>(grown);
    // Skipped slots need -1 as well: 0 would refer to the first activity. Reading box 4 first, for
    // example, adds slots 0 to 3 in one step.
    for (int i = p->dabslots; i <= slot; ++i) p->dabs[i].actid = -1;
    p->dabslots = slot + 1;
  }
  sDab& b = p->dabs[slot];
  if (!b.inuse) ++p->ndabs;
  b.inuse = 1;
  b.actid = -1;
  b.txtclr = b.bkclr = b.titleclr = 255;
  // The box's identity within the page comes from the page's own counter and is independent of the
  // number in the text.
  b.boxnum = p->pgword++;
  box_map_[static_cast<std::size_t>(n)] = slot;
  box_ = slot;
  box_placed_ = false;
  context_ = IdlContext::Box;
  Semicolon();
}

void IdlParser::BoxStatement(int kw) {
  sPage* p = CurrentPage();
  sDab* b = p && box_ >= 0 && box_ < p->dabslots ? &p->dabs[box_] : nullptr;
  switch (kw) {
    case kKwBox: {
      if (!Expect(kKwCoordinates)) return;
      IdlReaderState& st = S();
      ReadPoints(1, false);
      if (st.error) return;
      // The corners are fractions of the page, the first one up and left of
      // the second (y grows upwards); others would give an inverted box.
      if (st.npoints >= 2 && (st.outside_unit || st.xs[0] >= st.xs[1] || st.ys[0] <= st.ys[1]))
        return SetIdlError(kIdlErrBoxCoordinates);
      // The rectangle is stored as left, lower, right, upper, while the text gives the upper left
      // corner first; hence the crossed indexes. With fewer than two points the box stays
      // unplaced, and EndBox gives it a position.
      if (b && st.npoints >= 2) {
        b->rect[0] = st.xs[0];
        b->rect[3] = st.ys[0];
        b->rect[2] = st.xs[1];
        b->rect[1] = st.ys[1];
        box_placed_ = true;
      }
      return Semicolon();
    }
    case kKwDetail:
      if (!Expect(kKwReference)) return;
      // The reference is read to keep the input in step and is not kept.
      farzfree(idl_read_reference(file_));
      return Semicolon();
    case kKwName:
      BoxName();
      return Semicolon();
    case kKwEndbox:
      EndBox();
      return Semicolon();
    default:
      return Skip();
  }
}

// Ties the box to an activity by name. Boxes with the same name share one activity; a box with an
// empty name always gets a new one.
void IdlParser::BoxName() {
  IdlReaderState& st = S();
  st.font = -1;
  char* text = IdlCopy(ReadText());
  text = idl_trim_line_breaks(text);
  sDiagr* d = CurrentDiagram();
  if (!d || box_ < 0 || box_ >= d->page->dabslots) return (void)farzfree(text);
  LONG at = 0;
  int act = text && *text ? static_cast<int>(acts_->FindID(text, 0, at)) : -1;
  // An activity of another kind does not count as a match, even under the same name.
  if (act >= 0 && m_->acts[act].kind != 0) act = -1;
  if (act < 0) {
    act = new_activ(m_);
    if (act < 0) return (void)farzfree(text);
    SetBoxType(d, &m_->acts[act], 0);
    // A non-empty text now belongs to the activity; an empty one is freed on the next line. The
    // index entry follows only after the name is set, so a later box of this name can find it.
    IdlSetText(m_->acts[act].name, text && *text ? text : nullptr);
    if (!(text && *text)) farzfree(text);
    acts_->AddIdx(-1, act);
  } else {
    sActiv& a = m_->acts[act];
    SetBoxType(d, &a, 0);
    if (a.name && text && *text)
      IdlSetText(a.name, text);
    else
      farzfree(text);
  }
  sDab& b = d->page->dabs[box_];
  b.actid = act;
  // A font in the name's text brings its three colours with it. Without one the box takes the
  // page's box font and 255 for each colour.
  if (st.font >= 0) {
    b.fnt = st.font;
    b.txtclr = st.colour_a;
    b.bkclr = st.colour_b;
    b.titleclr = st.colour_c;
  } else {
    b.fnt = d->page->box_fnt;
    b.txtclr = b.bkclr = b.titleclr = 255;
  }
}

void IdlParser::EndBox() {
  context_ = IdlContext::Diagram;
  sDiagr* d = CurrentDiagram();
  if (!d || box_ < 0 || box_ >= d->page->dabslots) return;
  sDab& b = d->page->dabs[box_];
  // A box that had no NAME statement gets an unnamed activity, so that a finished box does not
  // keep -1.
  if (b.actid < 0) {
    const int act = new_activ(m_);
    if (act < 0) return;
    SetBoxType(d, &m_->acts[act], 0);
    acts_->AddIdx(-1, act);
    d->page->dabs[box_].actid = act;
  }
  sDab& box = d->page->dabs[box_];
  // Boxes without coordinates are set out as a staircase by slot, 50 wide and 40 high before
  // snapping: slot 0 gives 45, 30, 95, 70 and slot 2 gives 195, 130, 245, 170.
  if (!box_placed_) {
    const int s = box_;
    box.rect[0] = 75 * s + 45;
    box.rect[1] = 50 * s + 30;
    box.rect[2] = 75 * s + 95;
    box.rect[3] = 50 * s + 70;
    snapgrid(d->ww, &box.rect[0], &box.rect[1]);
    snapgrid(d->ww, &box.rect[2], &box.rect[3]);
  }
  // The box wraps the name where it draws it: the activity keeps the name
  // as the file gives it, which every reference to it carries.
}

// --- notes ---

void IdlParser::OpenNote() {
  // Position and text come in separate statements, so they are gathered here and the block is made
  // only at ENDNOTE. Text and font are reset so that nothing carries over from the previous note.
  context_ = IdlContext::Note;
  S().colour_a = 255;
  farzfree(idl_read_word(file_));
  idl_read_int(file_);
  note_text_.clear();
  note_font_ = -1;
  Semicolon();
}

void IdlParser::NoteStatement(int kw) {
  switch (kw) {
    case kKwNote: {
      // Inside a note the word NOTE is a prefix: COORDINATES or TEXT after it tells what follows,
      // and anything else is skipped.
      const int next = idl_read_keyword(file_, 0);
      if (next == kKwCoordinates) {
        ReadPoints(0, false);
      } else if (next == kKwText) {
        S().font = -1;
        note_text_ = ReadText();
        note_font_ = S().font;
      } else {
        return Skip();
      }
      return Semicolon();
    }
    case kKwEndnote:
      EndNote();
      return Semicolon();
    default:
      return Skip();
  }
}

// Makes the text block from what was gathered. A note without text adds nothing, and one without a
// font of its own uses the page's note font.
void IdlParser::EndNote() {
  context_ = IdlContext::Diagram;
  sDiagr* d = CurrentDiagram();
  if (!d || note_text_.empty()) return;
  const int font = note_font_ >= 0 ? note_font_ : d->page->note_fnt;
  idl_add_text_block(d, note_text_.c_str(), last_x_, last_y_, nullptr, font);
  note_text_.clear();
}

}  // namespace pm::exchange

// Fills the current model, which must exist already. The handle stays open and remains the
// caller's to close on either result.
int parse_idl_file(HANDLE file) {
  if (!gp_cm) return 1;
  pm::exchange::IdlParser parser(file, gp_cm);
  return parser.Run();
}
