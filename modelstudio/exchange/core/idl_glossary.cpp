// The IDL parser's glossary and text diagram sections: the activity
// glossary of the tool's own tag, the term list that completes arrows (and
// the definitions of activities another tool lists there), and the text
// pages that wait for their graphic diagram.
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/exchange/core/idl_parse_state.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

namespace {

constexpr int kKwEndgloss = 28;
constexpr int kKwGlossary = 41;
constexpr int kKwTerm = 85;
constexpr std::size_t kMaxPendingTexts = 50;
constexpr UINT kWarn = MB_OK | MB_ICONEXCLAMATION;

IdlReaderState& S() { return IdlReader(); }
bool Has(const char* s) { return s && *s; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

int NextNonBlank(HANDLE file) {
  int c = idl_get_char(file);
  while (c == ' ' || c == '\t') c = idl_get_char(file);
  return c;
}

// Reads to and including the closing brace of a tag (or the end of input).
void SkipToBrace(HANDLE file) {
  for (int c = idl_get_char(file); c != '}' && c != 0;) c = idl_get_char(file);
}

}  // namespace

bool IdlParser::InputEnded() {
  ended_line_ = S().line;
  const int c = NextNonBlank(file_);
  if (c == 0) return true;
  idl_unget_char(c);
  return false;
}

int IdlParser::GlossaryKeyword() {
  IdlReaderState& st = S();
  const int before = st.error;
  const int kw = idl_read_keyword(file_, 0);
  // A word that is no keyword is passed over.
  if (kw == 0 && before == 0 && st.error == kIdlErrKeyword) st.error = 0;
  return kw;
}

bool IdlParser::KwiTagFollows() {
  const int c = NextNonBlank(file_);
  if (c != '{') {
    idl_unget_char(c);
    return false;
  }
  static constexpr char kTag[] = "KWI";
  for (int n = 0; n < 3; ++n) {
    const int k = idl_get_char(file_);
    if (k == kTag[n]) continue;
    // Everything read goes back, last first.
    idl_unget_char(k);
    while (n > 0) idl_unget_char(kTag[--n]);
    idl_unget_char('{');
    return false;
  }
  return true;
}

void IdlParser::SetStatus(char*& field, const std::string& word) {
  qn_free_status(field);
  field = qn_resolve_status(IdlCopy(word));
}

void IdlParser::SetNote(sNotes*& notes, char* text) {
  if (!notes) notes = new_notes();
  if (notes && !Has(notes->note)) {
    IdlSetText(notes->note, text);
    return;
  }
  farzfree(text);
}

// DIAGRAM GLOSSARY: the header (with the activity glossary in its tag),
// then the body up to ENDDIAGRAM. Errors inside do not end the parse.
void IdlParser::GlossarySection() {
  IdlReaderState& st = S();
  const int c = NextNonBlank(file_);
  if (c != ';') {
    idl_unget_char(c);
    farzfree(idl_read_word(file_));  // the glossary's number
    st.brace_text = 1;
    Status(LoadMsgStr(kStrProcessingIDLGlossary));
    if (KwiTagFollows()) {
      ActivityTerms();
      SkipToBrace(file_);
    }
    st.brace_text = 0;
    Skip();
  }
  while (!InputEnded()) {
    const int kw = GlossaryKeyword();
    if (kw == kKwEnddiagram) {
      Semicolon();
      st.error = 0;
      return;
    }
    if (kw == kKwGlossary) {
      Semicolon();
      ArrowTerms();
      Semicolon();
    } else {
      Skip();
    }
  }
  // Out of input inside the section: the file was cut short.
  EndedEarly();
}

void IdlParser::EndedEarly() {
  IdlReaderState& st = S();
  st.line = ended_line_;
  st.error = 0;
  SetIdlError(kIdlErrInputEnd);
}

void IdlParser::ActivityTerms() {
  IdlReaderState& st = S();
  activity_glossary_ = true;
  int keywords = 0;
  while (!InputEnded()) {
    const int kw = GlossaryKeyword();
    if (kw == kKwEndgloss) break;
    if (++keywords % 5 == 0) TurnCursor();
    if (kw != kKwTerm) continue;
    char* name = idl_trim_line_breaks(IdlCopy(ReadText()));
    LONG at = 0;
    int act = Has(name) ? static_cast<int>(acts_->FindID(name, 0, at)) : -1;
    if (act >= 0 && m_->acts[act].kind != 0) act = -1;
    if (act < 0 && (act = new_activ(m_)) >= 0) {
      IdlSetText(m_->acts[act].name, Has(name) ? IdlCopy(name) : nullptr);
      acts_->AddIdx(-1, act);
    }
    farzfree(name);
    char* defn = IdlCopy(ReadText());
    if (act < 0) {
      farzfree(defn);
      continue;
    }
    if (!Has(m_->acts[act].defn))
      IdlSetText(m_->acts[act].defn, defn);
    else
      farzfree(defn);
    while (true) {
      sActiv& a = m_->acts[act];
      const int letter = NextNonBlank(file_);
      if (letter == 'A') {
        char* author = IdlCopy(ReadName());
        if (!Has(a.author))
          IdlSetText(a.author, author);
        else
          farzfree(author);
      } else if (letter == 'C') {
        for (BYTE& colour : a.clr) {
          const int v = idl_read_int(file_);
          if (v != kIdlNoNumber) colour = static_cast<BYTE>(v);
        }
      } else if (letter == 'D') {
        a.aval0 = idl_read_real(file_);
      } else if (letter == 'F') {
        a.aval1 = idl_read_real(file_);
      } else if (letter == 'N') {
        SetNote(a.notes, IdlCopy(ReadText()));
      } else if (letter == 'S') {
        SetStatus(a.status, ReadName());
      } else if (letter == 'U') {
        char* source = IdlCopy(ReadText());
        if (!Has(a.source))
          IdlSetText(a.source, source);
        else
          farzfree(source);
      } else {
        idl_unget_char(letter);
        break;
      }
    }
  }
  st.brace_text = 0;
}

// The term list after GLOSSARY ;, up to ENDGLOSS.
void IdlParser::ArrowTerms() {
  IdlReaderState& st = S();
  int keywords = 0;
  while (!InputEnded()) {
    const int kw = GlossaryKeyword();
    if (kw == kKwEndgloss) return;
    if (++keywords % 11 == 0) TurnCursor();
    if (kw != kKwTerm) continue;
    char* name = idl_trim_line_breaks(IdlCopy(ReadText()));
    LONG at = 0;
    int act = Has(name) ? static_cast<int>(acts_->FindID(name, 0, at)) : -1;
    if (act >= 0 && m_->acts[act].kind != 0) act = -1;
    int icom = -1;
    if (act < 0 || activity_glossary_) {
      act = -1;
      char* converted = st.convert ? st.convert(name ? name : "") : IdlCopy(name ? name : "");
      idl_trim_trailing_blanks(converted);
      if (Has(converted)) {
        icom = static_cast<int>(icoms_->FindID(converted, at));
        if (icom < 0 && (icom = new_icom(m_)) >= 0) {
          m_->icoms[icom].name = IdlCopy(converted);
          icoms_->AddIdx(at, icom);
        }
      }
      farzfree(converted);
    }
    farzfree(name);
    char* defn = IdlCopy(ReadText());
    char** field = icom >= 0 ? &m_->icoms[icom].defn : act >= 0 ? &m_->acts[act].defn : nullptr;
    if (field && !Has(*field))
      IdlSetText(*field, defn);
    else
      farzfree(defn);
    st.brace_text = 1;
    if (KwiTagFollows()) ArrowTermTag(icom >= 0 ? &m_->icoms[icom] : nullptr);
    st.brace_text = 0;
    Semicolon();
  }
}

// The letters of a term's {KWI ...} tag. A term that named an activity has
// no arrow: its letters are read and dropped.
void IdlParser::ArrowTermTag(sIcom* arrow) {
  sIcom dropped{};
  sIcom& c = arrow ? *arrow : dropped;
  while (true) {
    const int letter = NextNonBlank(file_);
    if (letter == 'A') {
      char* author = IdlCopy(ReadName());
      if (!Has(c.author))
        IdlSetText(c.author, author);
      else
        farzfree(author);
    } else if (letter == 'C') {
      for (BYTE& colour : c.clr) {
        const int v = idl_read_int(file_);
        if (v != kIdlNoNumber) colour = static_cast<BYTE>(v);
      }
    } else if (letter == 'N') {
      SetNote(c.notes, IdlCopy(ReadText()));
    } else if (letter == 'S') {
      SetStatus(c.status, ReadName());
    } else {
      if (letter != '}') SkipToBrace(file_);
      break;
    }
  }
  if (!arrow) {
    farzfree(dropped.author);
    qn_free_status(dropped.status);
    free_notes(dropped.notes);
  }
}

// DIAGRAM TEXT: the narrative of a graphic diagram, attached at once or
// kept in the pending list until that diagram is made.
void IdlParser::TextSection() {
  IdlReaderState& st = S();
  st.error = 0;
  const std::string number = IdlTake(idl_read_word(file_));
  if (number.empty() || number[0] != 'A') {
    idl_message_box(LoadMsgStrslu(kStrInvalidTextDiagramNumber, number.c_str(), st.line), kWarn);
    return SetIdlError(kIdlErrDiagramNumber);
  }
  std::string converted;
  int target = -1;
  if (number == "A-0" || number == "A-0T" || number == "A-0t") {
    converted = "0";
    for (int i = 0; m_->dgrs && i < m_->dgrslots && target < 0; ++i)
      if (DiagSlotInUse(m_->dgrs[i]) && m_->dgrs[i].kind == kDiagContext && m_->dgrs[i].page)
        target = i;
  } else if (number.size() >= 2 && Digit(number[1])) {
    converted = number[1] == '0' ? "0" : "0.0";
    bool feo = false;
    for (std::size_t i = 1; i < number.size();) {
      const char ch = number[i];
      if (ch == 'T' || ch == 't') break;
      if (!feo && Digit(ch)) {
        converted += '.';
        converted += number[i++];
        if (multi_digit_) {
          while (i < number.size() && Digit(number[i])) converted += number[i++];
          if (i < number.size() && number[i] == '.') ++i;
        }
        continue;
      }
      if (ch == 'F' || ch == 'f') feo = true;
      converted += ch;
      ++i;
    }
    for (int i = m_->dgrs ? m_->dgrslots - 1 : -1; i >= 0 && target < 0; --i) {
      const sDiagr& d = m_->dgrs[i];
      if (DiagSlotInUse(d) && d.page && d.kind == kDiagDecomposition && (d.sub != 0) == feo &&
          d.dgrno && converted == d.dgrno)
        target = i;
    }
  } else {
    // "A-" with anything but 0, or "A" and neither "-" nor a digit: no
    // diagram can take the text; the section is passed over.
    SkipSection();
    st.error = 0;
    return;
  }
  IdlPendingText entry;
  if (target < 0) {
    if (pending_.size() >= kMaxPendingTexts) {
      idl_message_id(pm::uiresources::kStrTooManyTextDiagrams, kWarn);
      SkipSection();
      st.error = 0;
      return;
    }
    entry.number = converted;
    entry.title_font = m_->dgrn_fnt;
    entry.text_font = m_->dgrt_fnt;
  }
  sPage* page = target >= 0 ? m_->dgrs[target].page : nullptr;
  st.brace_text = 1;
  st.font = -1;
  const int c = NextNonBlank(file_);
  if (c == '{')
    idl_read_inline_tag(file_);
  else
    idl_unget_char(c);
  st.brace_text = 0;
  if (st.font >= 0) (page ? page->dgrn_fnt : entry.title_font) = st.font;
  // Statements up to MESSAGE, each keyword right after a semicolon.
  for (int kw = 0; kw != kKwMessage && !st.error;) {
    Semicolon();
    if (!st.error) kw = idl_read_keyword(file_, 0);
  }
  if (!st.error) {
    Semicolon();
    st.font = -1;
    const std::string text = ReadText();
    if (st.font >= 0) (page ? page->dgrt_fnt : entry.text_font) = st.font;
    if (page) {
      sDiagr& d = m_->dgrs[target];
      IdlSetText(d.text, IdlCopy((d.text ? d.text : "") + text));
    } else {
      entry.text = text;
      pending_.push_back(entry);
    }
    Semicolon();
    Expect(kKwEndmessage);
  }
  SkipToEndDiagram();
}

// Statements up to and including ENDDIAGRAM ;; the end of input there is a
// syntax error, else the error state is clear afterwards.
void IdlParser::SkipToEndDiagram() {
  IdlReaderState& st = S();
  while (true) {
    st.error = 0;
    ended_line_ = st.line;
    const int c = NextNonBlank(file_);
    if (c == 0) {
      EndedEarly();
      break;
    }
    idl_unget_char(c);
    if (c == '\'' || c == '(' || c == ';') {
      Skip();
      continue;
    }
    const std::string word = IdlTake(idl_read_word(file_));
    if (word == "ENDDIAGRAM") {
      Semicolon();
      break;
    }
    Skip();
  }
  st.error = 0;
}

}  // namespace pm::exchange
