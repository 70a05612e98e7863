/*
 * Turns template text into a KWMParsedMacro using a lexer and a parser driven by tables from the
 * module's resources. KWMacro::Initialize loads both tables into static members, Parse needs them,
 * and Terminate frees them. During a parse, the parser calls reduce for each grammar rule it
 * completes; reduce builds items bottom-up in the stack elements, until production 1 moves the
 * finished items into the parsed macro. Syntax errors end as a false result with position and text
 * recorded, while KWM_EXUnexpected and std::bad_alloc pass through to the caller.
 */
#include "framework/macrolang/kwmacro.h"

#include <cstdio>
#include <span>

#include "platform/core/module.h"
#include "platform/core/resources.h"

// 0 means no tables are loaded and 1 means both are; there is no state for only one.
int KWMacro::m_seState = 0;
SSLexTable* KWMacroLex::m_pxMacroLexTable = nullptr;
SSYaccTable* KWMacroYacc::m_pxMacroYaccTable = nullptr;
KWMItemFactory KWMacroYacc::m_xItemFactory;

namespace {

constexpr std::size_t kMaxNesting = 1000;

// Stands in as the lexer's consumer between parses, because the real one is a local variable of
// Parse.
SSLexStringConsumer g_xDummyConsumer("");

std::span<const BYTE> TableResource(const char* type) {
  HINSTANCE module = pm::platform::FindModule("macrolang");
  if (module == nullptr) return {};
  return pm::platform::FindResourceBytes(module, "KWMacro", type);
}

// Quoted-string conversion: character classes 0 other printable, 1
// backslash, 2 the escape letters, 3 double quote, 4 below the space
// (the terminating zero too); states 0 start, 1 after the opening quote,
// 2 after a character, 3 after a backslash, 4 after an escape letter,
// 5 end, 6 error.
KWTString ConvertQuotedString(const char* text) {
  // Rows are states, columns are character classes. The text "a\n" with its quotes goes 0, 1, 2 (a
  // is kept), 3 (backslash held back), 4 (newline appended), 5. An escaped character outside the
  // escape letters goes from 3 to 2, so \" gives a plain quote and the backslash is dropped.
  static const int next[5][5] = {
      {6, 6, 6, 1, 6}, {2, 3, 2, 5, 6}, {2, 3, 2, 5, 6}, {2, 2, 4, 2, 6}, {2, 3, 2, 5, 6}};
  KWTString out;
  int state = 0;
  for (const char* p = text;; ++p) {
    // Unsigned, so that bytes above 127 count as printable; as negative values they would fall
    // below the space and be refused.
    const auto c = static_cast<unsigned char>(*p);
    int cls = 0;
    if (c == '\\')
      cls = 1;
    else if (c == 'n' || c == 'N' || c == 'r' || c == 'R' || c == 't' || c == 'T')
      cls = 2;
    else if (c == '"')
      cls = 3;
    else if (c < ' ')
      cls = 4;
    state = next[state][cls];
    if (state == 2) {
      out.Append(static_cast<char>(c));
    } else if (state == 4) {
      out.Append(c == 'n' || c == 'N' ? '\n' : c == 'r' || c == 'R' ? '\r' : '\t');
    } else if (state == 5 || state == 6) {
      break;
    }
    if (c == 0) break;
  }
  // Only a closing quote ends in state 5. A missing opening or closing quote, or a control
  // character inside the string, ends in 6.
  if (state != 5) throw KWM_EXUnexpected();
  return out;
}

// Skips the first character without checking it and converts the second: \t gives a tab and \{
// gives {. A text shorter than two characters gives the zero character.
char EscapedCharacter(const std::string& text) {
  const char c = text.size() > 1 ? text[1] : '\0';
  switch (c) {
    case 'n':
    case 'N':
      return '\n';
    case 'r':
    case 'R':
      return '\r';
    case 't':
    case 'T':
      return '\t';
    default:
      return c;
  }
}

}  // namespace

KWTBoolean KWMacroLex::InitializeClass() {
  std::span<const BYTE> bytes = TableResource("lex");
  if (bytes.empty()) return KWTFalse;
  try {
    // If the constructor throws, the assignment never happens and the pointer stays null, which is
    // what Parse tests for.
    m_pxMacroLexTable = new SSLexTable(bytes.data(), bytes.size());
  } catch (const SSException&) {
    std::fprintf(stderr, "macrolang: the lexer table resource is malformed\n");
    return KWTFalse;
  }
  return KWTTrue;
}

void KWMacroLex::TerminateClass() {
  delete m_pxMacroLexTable;
  m_pxMacroLexTable = nullptr;
}

KWTBoolean KWMacroYacc::InitializeClass() {
  std::span<const BYTE> bytes = TableResource("yacc");
  if (bytes.empty()) return KWTFalse;
  try {
    m_pxMacroYaccTable = new SSYaccTable(bytes.data(), bytes.size());
  } catch (const SSException&) {
    std::fprintf(stderr, "macrolang: the parser table resource is malformed\n");
    return KWTFalse;
  }
  return KWTTrue;
}

void KWMacroYacc::TerminateClass() {
  delete m_pxMacroYaccTable;
  m_pxMacroYaccTable = nullptr;
}

void KWMacro::Initialize() {
  if (m_seState != 0) return;
  // Without both tables the language stays uninitialised and Parse fails.
  if (!KWMacroLex::InitializeClass()) return;
  if (!KWMacroYacc::InitializeClass()) {
    // Undoes the first load, so a failed start leaves no table behind and Initialize can be called
    // again.
    KWMacroLex::TerminateClass();
    return;
  }
  m_seState = 1;
}

// Must not run during a Parse, which hands these table pointers to its lexer and parser.
void KWMacro::Terminate() {
  if (m_seState != 1) return;
  KWMacroLex::TerminateClass();
  KWMacroYacc::TerminateClass();
  m_seState = 0;
}

// The numbers have to agree with the tokens in the lexer table resource. Tokens 2 to 5 have no
// name here and get the fallback text.
const char* KWMacroLex::tokenToConstChar(long token) {
  switch (token) {
    case 1:
      return "CHARACTERLITERAL";
    case 6:
      return "MACRONAME";
    case 7:
      return "INTEGER";
    case 8:
      return ",";
    case 9:
      return "(";
    case 10:
      return ")";
    case 11:
      return "{";
    case 12:
      return "}";
    case 13:
      return "[";
    case 14:
      return "]";
    case 15:
      return "<";
    case 16:
      return ">";
    case -1:
      return "eof";
    case -2:
      return "%error";
    default:
      return "SSLexTokenNotFound";
  }
}

// The base class is constructed before m_xLex exists, so it is given no lexer at first and setLex
// supplies it in the body.
KWMacroYacc::KWMacroYacc() : SSYacc(m_pxMacroYaccTable, nullptr), m_xLex(&g_xDummyConsumer) {
  setLex(&m_xLex);
  // Items nest as deep as the parser stack, and running and deleting them
  // recurses as deep: a template nested deeper than this is refused.
  setMaxDepth(kMaxNesting);
}

KWMacroYacc::~KWMacroYacc() = default;

void KWMacroYacc::ReportError(const char* text) {
  // There is a consumer only while Parse runs; without one the recorded position stays as it was.
  if (m_pxConsumer != nullptr) {
    m_lErrorLine = m_pxConsumer->line();
    m_lErrorOffset = m_pxConsumer->offset();
  }
  if (text != nullptr) m_xErrorToken = text;
}

void KWMacroYacc::error(long, SSLexLexeme& lexeme) { ReportError(lexeme.asChar()); }

KWTBoolean KWMacroYacc::Parse(const char* text) {
  m_pxParsedMacro.reset();
  m_lErrorLine = 0;
  m_lErrorOffset = 0;
  m_xErrorToken = "";
  if (m_pxMacroYaccTable == nullptr || KWMacroLex::m_pxMacroLexTable == nullptr) {
    std::fprintf(stderr, "macrolang: Parse before KWMacro::Initialize\n");
    return KWTFalse;
  }
  SSLexStringConsumer consumer(text);
  // Set on each call, so a parser built before Initialize, or kept across a Terminate and a new
  // Initialize, uses the current tables.
  m_xLex.setTable(KWMacroLex::m_pxMacroLexTable);
  m_xLex.reset();
  m_xLex.setConsumer(&consumer);
  setTable(m_pxMacroYaccTable);
  reset();
  m_pxConsumer = &consumer;
  // Detaches the local consumer on every way out, including exceptions not caught below. Being
  // declared after the consumer, it is destroyed first, so the lexer never keeps a pointer to a
  // dead object.
  struct Restore {
    KWMacroYacc& parser;
    ~Restore() {
      parser.m_xLex.setConsumer(&g_xDummyConsumer);
      parser.m_pxConsumer = nullptr;
    }
  } restore{*this};
  bool accepted = false;
  try {
    accepted = parse();
  } catch (const SSException&) {
    const std::string_view data = consumer.data();
    // Reports the lexeme read so far: with its start at 3 and the position at 5, that is two
    // characters. Otherwise up to ten characters from the start are shown, fewer at the end of the
    // text.
    if (consumer.hasPartialLexeme()) {
      const std::string part(
          data.substr(consumer.lexemeStart(), consumer.position() - consumer.lexemeStart()));
      ReportError(part.c_str());
    } else {
      const std::string part(data.substr(consumer.lexemeStart(), 10));
      ReportError(part.c_str());
    }
    accepted = false;
  }
  if (!accepted) m_pxParsedMacro.reset();
  return ToKWTBoolean(accepted && m_pxParsedMacro != nullptr);
}

// Index counts the symbols on the right side of the production from 0. The cast is unchecked and
// relies on the parser stack holding only KWMStackElement objects.
KWMStackElement* KWMacroYacc::Element(long index) const {
  auto* element = static_cast<KWMStackElement*>(elementFromProduction(index));
  if (element == nullptr) throw KWM_EXUnexpected();
  return element;
}

// Ownership passes to the caller, which has to give the item to an owner at once. The element is
// left empty, so taking it twice throws.
KWMBaseItem* KWMacroYacc::Take(long index) const {
  KWMBaseItem* item = Element(index)->m_pxItem.release();
  if (item == nullptr) throw KWM_EXUnexpected();
  return item;
}

KWMStackElement* KWMacroYacc::NewElement(int kind) const {
  auto* element = new KWMStackElement;
  element->m_pxItem.reset(m_xItemFactory.MakeItem(kind));
  if (!element->m_pxItem) {
    delete element;
    throw std::bad_alloc();
  }
  return element;
}

// Element `index` gets a new item of the kind (replacing what it held).
KWMStackElement* KWMacroYacc::Give(long index, int kind) const {
  KWMStackElement* element = Element(index);
  element->m_pxItem.reset(m_xItemFactory.MakeItem(kind));
  // The element belongs to the parser's stack, so it is not deleted here as NewElement does with
  // its own.
  if (!element->m_pxItem) throw std::bad_alloc();
  return element;
}

// A checked view only: the item stays with its present owner, even when the type is wrong.
template <class T>
static T& As(KWMBaseItem* item) {
  auto* typed = dynamic_cast<T*>(item);
  if (typed == nullptr) throw KWM_EXUnexpected();
  return *typed;
}

// For items already released by Take: nobody else owns them, so a wrong type has to be deleted
// before throwing.
template <class T>
static T* AsOwned(KWMBaseItem* item) {
  auto* typed = dynamic_cast<T*>(item);
  if (typed == nullptr) {
    delete item;
    throw KWM_EXUnexpected();
  }
  return typed;
}

// Production numbers have to match the parser table resource. The returned element stands for the
// left side of the rule, and a bare macro name passes through 22 (temporary macro), 24
// (substitution macro), 2 (item block) and 1 (parsed macro).
SSYaccStackElement* KWMacroYacc::reduce(long production, long) {
  using F = KWMItemFactory;
  auto lexemeText = [&](long index) -> std::string {
    SSLexLexeme* lexeme = Element(index)->lexeme();
    if (lexeme == nullptr) throw KWM_EXUnexpected();
    return lexeme->text();
  };
  switch (production) {
    case 1: {  // macro -> items
      auto macro = std::make_unique<KWMParsedMacro>();
      // Passes the block without releasing it: its items move into the macro, and the emptied
      // block stays with element 0.
      macro->SetItemList(Element(0)->m_pxItem.get());
      m_pxParsedMacro = std::move(macro);
      return Element(0);
    }
    case 2: {  // items -> item
      KWMStackElement* e = NewElement(F::ItemBlock);
      As<KWMBaseBlock>(e->m_pxItem.get()).Append(Take(0));
      return e;
    }
    case 3:  // items -> items item
      // Extends the same block, so items stay in the order of the text.
      As<KWMItemBlock>(Element(0)->m_pxItem.get()).Append(Take(1));
      return Element(0);
    case 4:
      return NewElement(F::IterationBlock);
    case 5: {  // iteration block -> BEGIN items END
      KWMStackElement* e = Give(0, F::IterationBlock);
      e->m_pxItem->Supercede(As<KWMItemBlock>(Element(1)->m_pxItem.get()));
      return e;
    }
    case 6:
      return NewElement(F::ParameterBlock);
    case 7: {
      KWMStackElement* e = NewElement(F::ParameterBlock);
      As<KWMBaseBlock>(e->m_pxItem.get()).Append(Take(1));
      return e;
    }
    case 8:
      As<KWMParameterBlock>(Element(1)->m_pxItem.get());
      return Element(1);
    case 9: {  // arguments -> item , item
      // The separator's element becomes the block, which leaves the arguments at 0 and 2 untouched
      // until they are taken in order.
      KWMStackElement* e = Give(1, F::ParameterBlock);
      auto& block = As<KWMBaseBlock>(e->m_pxItem.get());
      block.Append(Take(0));
      block.Append(Take(2));
      return e;
    }
    case 10:
      As<KWMParameterBlock>(Element(0)->m_pxItem.get()).Append(Take(2));
      return Element(0);
    case 11:
      return NewElement(F::ConditionalBlock);
    case 12:
    case 17: {
      KWMStackElement* e = NewElement(production == 12 ? F::ConditionalBlock : F::PropagatingBlock);
      e->m_pxItem->Supercede(As<KWMItemBlock>(Element(1)->m_pxItem.get()));
      return e;
    }
    case 22:
    case 23: {  // macro head -> name [parameter block]
      const std::string name = lexemeText(0);
      // A temporary macro holds name and parameters, because whether an iteration block follows is
      // known only at production 24 or 25.
      KWMStackElement* e = Give(0, F::TempMacro);
      e->m_pxItem->SetSymbol(name.c_str());
      if (production == 23)
        As<KWMTempMacro>(e->m_pxItem.get()).SetParameterBlock(AsOwned<KWMParameterBlock>(Take(1)));
      return e;
    }
    case 24:
    case 25: {  // macro use -> macro head [iteration block]
      // Needs a new element: Give on element 0 would destroy the temporary macro before Supercede
      // could copy its name and move its parameters.
      KWMStackElement* e = NewElement(production == 24 ? F::SubstitutionMacro : F::IterationMacro);
      e->m_pxItem->Supercede(As<KWMTempMacro>(Element(0)->m_pxItem.get()));
      if (production == 25)
        As<KWMIterationMacro>(e->m_pxItem.get())
            .SetIterationBlock(AsOwned<KWMIterationBlock>(Take(1)));
      return e;
    }
    case 26:
    case 27:
    case 28:
    case 29: {
      const std::string text = lexemeText(0);
      // Integers keep their digits as text, so 42 is stored as the symbol "42"; only productions
      // 28 and 29 convert what was read.
      KWMStackElement* e = Give(0, production == 26 ? F::IntegerLiteral : F::StringLiteral);
      if (production == 28)
        e->m_pxItem->SetSymbol(KWTString().Append(EscapedCharacter(text)));
      else if (production == 29)
        e->m_pxItem->SetSymbol(ConvertQuotedString(text.c_str()));
      else
        e->m_pxItem->SetSymbol(text.c_str());
      return e;
    }
    default:  // 13 to 16, 18 to 21, 30 to 32 pass element 0 on
      return Element(0);
  }
}
