#pragma once
// The macro language's lexer and parser: KWMacroYacc::Parse turns a template
// text into a KWMParsedMacro of items (kwm_items.h). The lexer and parser
// tables are resources "KWMACRO" of the types "LEX" and "YACC" of this
// library, built from kwmacro.lex and kwmacro.y; KWMacro::Initialize loads
// them once.
#include <memory>

#include "framework/coretools/kwt_string.h"
#include "framework/macrolang/kwm_items.h"
#include "macrolang_export.h"
#include "platform/parserrt/ss_yacc.h"

class MACROLANG_API KWMacro {
 public:
  static void Initialize();
  static void Terminate();
  static double GetVersion() { return 1.0; }
  static int m_seState;  // 0 not initialised, 1 initialised
};

class MACROLANG_API KWMacroLex : public SSLex {
 public:
  explicit KWMacroLex(SSLexConsumer* consumer) : SSLex(consumer, m_pxMacroLexTable) {}
  const char* tokenToConstChar(long token) override;
  static KWTBoolean InitializeClass();
  static void TerminateClass();
  static SSLexTable* m_pxMacroLexTable;
};

// Carries the item a symbol stands for while the parser holds it; the
// element owns the item until a reduce action moves it on.
class MACROLANG_API KWMStackElement : public SSYaccStackElement {
 public:
  std::unique_ptr<KWMBaseItem> m_pxItem;
};

class MACROLANG_API KWMacroYacc : public SSYacc {
 public:
  KWMacroYacc();
  ~KWMacroYacc() override;

  // False on a syntax or lexical error (see GetErrorLine, GetErrorOffset,
  // GetErrorToken). A quoted string that cannot be converted throws
  // KWM_EXUnexpected.
  KWTBoolean Parse(const char* text);
  // The result of the last successful parse, handed to the caller; null
  // when there is none.
  KWMParsedMacro* GetParsedMacro() { return m_pxParsedMacro.release(); }
  long GetErrorLine() const { return m_lErrorLine; }
  long GetErrorOffset() const { return m_lErrorOffset; }
  KWTString GetErrorToken() const { return m_xErrorToken; }

  static KWTBoolean InitializeClass();
  static void TerminateClass();
  static SSYaccTable* m_pxMacroYaccTable;
  static KWMItemFactory m_xItemFactory;

 protected:
  SSYaccStackElement* stackElement() override { return new KWMStackElement; }
  void error(long state, SSLexLexeme& lexeme) override;
  SSYaccStackElement* reduce(long production, long size) override;

 private:
  void ReportError(const char* text);
  KWMStackElement* Element(long index) const;
  KWMBaseItem* Take(long index) const;
  KWMStackElement* NewElement(int kind) const;
  KWMStackElement* Give(long index, int kind) const;

  SSLexConsumer* m_pxConsumer = nullptr;
  long m_lErrorLine = 0;
  long m_lErrorOffset = 0;
  KWTString m_xErrorToken;
  std::unique_ptr<KWMParsedMacro> m_pxParsedMacro;
  KWMacroLex m_xLex;
};
