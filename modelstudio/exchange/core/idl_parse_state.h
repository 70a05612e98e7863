#pragma once
// The state of one IDL parse and the statement handlers that share it
// (grammar, diagrams, boxes and notes in idl_parser.cpp, arrow segments in
// idl_arrows.cpp). Internal to the exchange subsystem.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/exchange/core/idl_scanner.h"
#include "procdata/core/activity_index.h"
#include "procdata/core/diagram.h"

namespace pm::exchange {

// Keyword numbers (their places in the sorted keyword table).
enum IdlKw : int {
  kKwArrowseg = 2,
  kKwAt = 3,
  kKwAuthor = 4,
  kKwBorder = 6,
  kKwBox = 7,
  kKwBranch = 8,
  kKwCNumber = 10,
  kKwCall = 11,
  kKwCommenter = 13,
  kKwComments = 15,
  kKwComplete = 16,
  kKwContext = 17,
  kKwCoordinates = 18,
  kKwCreation = 19,
  kKwCycle = 20,
  kKwDate = 21,
  kKwDetail = 22,
  kKwDiagram = 23,
  kKwDocument = 24,
  kKwEndbox = 26,
  kKwEnddiagram = 27,
  kKwEndkit = 29,
  kKwEndmessage = 30,
  kKwEndmodel = 31,
  kKwEndnote = 32,
  kKwEndreviewer = 34,
  kKwEndseg = 35,
  kKwIdl = 43,
  kKwJoin = 44,
  kKwKit = 45,
  kKwLabel = 47,
  kKwLibrary = 48,
  kKwLife = 49,
  kKwMessage = 50,
  kKwModel = 51,
  kKwName = 53,
  kKwNote = 56,
  kKwNotes = 57,
  kKwNumber = 58,
  kKwPage = 60,
  kKwPath = 61,
  kKwPredecessor = 63,
  kKwProject = 64,
  kKwPurpose = 66,
  kKwReader = 68,
  kKwReference = 70,
  kKwRespond = 71,
  kKwResponses = 72,
  kKwReviewer = 73,
  kKwReviewers = 74,
  kKwRevision = 75,
  kKwSink = 76,
  kKwSource = 78,
  kKwSquiggle = 79,
  kKwStatus = 80,
  kKwStep = 81,
  kKwSupersedes = 82,
  kKwSystem = 83,
  kKwText = 86,
  kKwTitle = 87,
  kKwTo = 88,
  kKwTunnel = 89,
  kKwUsed = 92,
  kKwVersion = 93,
  kKwViewpoint = 94,
  kKwWarning = 95,
};

// Error codes of the parser's own statements.
inline constexpr int kIdlErrDiagramNumber = 1;
inline constexpr int kIdlErrBoxNumber = 2;
inline constexpr int kIdlErrSegmentNumber = 3;
inline constexpr int kIdlErrNotesUsed = 4;
inline constexpr int kIdlErrSourceBox = 5;
inline constexpr int kIdlErrSourcePosition = 6;
inline constexpr int kIdlErrSinkBox = 7;
inline constexpr int kIdlErrSinkPosition = 8;
inline constexpr int kIdlErrSection = 108;
inline constexpr int kIdlErrBoxRange = 115;
// A box number given twice in one diagram.
inline constexpr int kIdlErrBoxTwice = 9;
// Box coordinates outside 0..1 or with the corners swapped.
inline constexpr int kIdlErrBoxCoordinates = 10;
// A cost that is no finite number.
inline constexpr int kIdlErrCost = 11;

inline constexpr int kIdlMaxBoxNumber = 49;
inline constexpr int kIdlSegmentMap = 20000;
inline constexpr int kIdlMaxReferences = 29;
// Connection mark of an end attached to a box side.
inline constexpr int kConnBoxSide = 2000;

enum class IdlContext { Kit, Model, Diagram, Box, ArrowSeg, Note, Reviewer };

// One end of the arrow segment being read.
enum class IdlEndKind { None, Border, Box, Branch, Join, Call };
struct IdlEnd {
  IdlEndKind kind = IdlEndKind::None;
  int box = -1;   // box slot
  char side = 0;  // sink side letter (I, C, other)
  std::vector<int> refs;
  bool tunnel = false;  // the TUNNEL keyword
  bool tagged = false;  // a {KWI Q...} tag
  int tag_kind = 0;
  char tag_style = 0;
  std::string tag_text;
};

// What AUTHOR and STATUS of a diagram section give the activity the diagram
// details, which the completion passes establish.
struct IdlDiagramExtras {
  std::string author;
  std::string status;
  bool has_author = false;
  bool has_status = false;
};

// A text diagram waiting for its graphic diagram.
struct IdlPendingText {
  std::string number;
  std::string text;
  int title_font = 0;
  int text_font = 0;
};

class IdlParser {
 public:
  IdlParser(HANDLE file, sModel* model);
  ~IdlParser();
  IdlParser(const IdlParser&) = delete;
  IdlParser& operator=(const IdlParser&) = delete;

  int Run();

  // Read-only views for tests and the completion passes.
  const std::vector<IdlDiagramExtras>& Extras() const { return extras_; }

 private:
  // Grammar.
  bool Header();
  void Statements();
  bool FirstDispatch(int kw);
  void ContextDispatch(int kw);
  void KitStatement(int kw);
  void ReviewerStatement(int kw);
  void ModelStatement(int kw);
  void DiagramStatement(int kw);
  void BoxStatement(int kw);
  void NoteStatement(int kw);
  void ArrowStatement(int kw);
  int ErrorExit();

  // Model header.
  void ModelHeader();
  void ProjectName();
  void ModelName();
  void Warning();
  void SkipSection();

  // Diagrams, boxes and notes.
  void Diagram(int feo);
  bool NumberText(const std::string& number, int* feo, std::string* text, int* kind);
  void CNumber();
  void ModelText(bool purpose);
  void EndDiagram();
  void OrderLinksByNumber(sPage* p);
  void OpenBox();
  void BoxName();
  void EndBox();
  void OpenNote();
  void EndNote();
  sDiagr* CurrentDiagram();
  sPage* CurrentPage();
  void RememberDiagrams();

  // Arrow segments.
  void OpenSegment();
  void End(bool sink);
  void Path();
  void Label();
  void Squiggle();
  void EndSegment();
  void Dialect2Border(bool sink);
  void Dialect2Stub();
  void ResetDialect2();
  int MappedNet(int ref) const;
  void BuildSegments(int link, int net, bool label_pending);
  bool BuildPiece(int link, int net, int x1, int y1, int x2, int y2, bool first, bool last,
                  bool first_of_split, bool* label_pending);
  void ApplyTag(const IdlEnd& end, int link);
  int ReferentFor(int style, const std::string& name);

  // Small helpers.
  void Semicolon() { idl_expect_semicolon(file_); }
  void Skip() { idl_skip_statement(file_); }
  bool Expect(int kw) { return idl_read_keyword(file_, kw) == kw; }
  std::string ReadName();
  std::string ReadText();
  void Status(const std::string& text);
  void TurnCursor();
  // The first point of the coordinates read last.
  void ReadPoints(int clamp, bool append);

  HANDLE file_;
  sModel* m_;
  IdlContext context_ = IdlContext::Kit;
  bool model_ended_ = false;
  bool name_taken_ = false;
  // The MODEL statement's name and whether a PROJECT NAME gave the project:
  // a project equal to that name is the writer's stand-in for none.
  std::string model_statement_name_;
  bool project_from_text_ = false;
  bool multi_digit_ = false;
  bool leave_ = false;
  // The line the input stood at when InputEnded last looked past blanks:
  // the line of the last statement read when the input ended.
  DWORD ended_line_ = 1;
  int cursor_ = 0;

  std::unique_ptr<CsActivIndex> acts_;
  std::unique_ptr<CsIcomIndex> icoms_;
  std::unique_ptr<CsEntityIndex> ents_;

  // Diagrams.
  int diagram_ = -1;
  int created_ = 0;  // model index of the diagram made last (0 at first)
  std::unordered_map<std::string, int> numbers_;  // number text -> first diagram
  std::vector<IdlDiagramExtras> extras_;
  std::vector<IdlPendingText> pending_;
  std::array<int, kIdlMaxBoxNumber + 1> box_map_{};
  int box_ = -1;
  bool box_placed_ = false;
  int last_x_ = 0, last_y_ = 0;  // first point of the coordinates read last
  std::string note_text_;
  int note_font_ = -1;

  // The arrow segment being read.
  std::vector<int> segment_map_;
  int segment_ = -1;
  IdlEnd source_, sink_;
  std::string label_;
  bool has_label_ = false;
  int label_font_ = -1;
  BYTE label_a_ = 255, label_b_ = 255;
  int label_x_ = -1, label_y_ = -1;
  bool label_next_is_text_ = true;
  int squiggle_x1_ = -1, squiggle_y1_ = -1, squiggle_x2_ = 0, squiggle_y2_ = 0;
  bool squiggle_ = false;
  // The nets (diagram, net) whose squiggle start the text gave: it stays
  // where the text put it instead of being snapped onto the measured label.
  std::set<std::pair<int, int>> text_squiggles_;
  // The ARROWSEG number of each link of the current diagram, by link slot.
  std::unordered_map<int, int> link_numbers_;
  int path_first_ = -1;
  int path_count_ = 0;
  // Dialect 2 border codes: per letter I, C, M (sources) and O (sinks) the
  // pseudo segment number of a code and its junction point.
  struct BorderCode {
    int pseudo = -1;
    int x = 0, y = 0;
  };
  std::array<std::array<BorderCode, 200>, 4> codes_{};
  int next_pseudo_ = kIdlSegmentMap - 1;
  int d2_state_ = 0;  // 1 new source code, 2 known one, 3 new sink code, 4 known one
  char d2_letter_ = 0;
  int d2_table_ = -1, d2_code_ = -1, d2_pseudo_ = -1, d2_link_ = -1;
  // Label placement while the pieces are built.
  int squiggle_end_x_ = 0, squiggle_end_y_ = 0;

  // Glossary and text diagram sections (idl_glossary.cpp).
  void GlossarySection();
  void ActivityTerms();
  void ArrowTerms();
  void ArrowTermTag(sIcom* arrow);
  void TextSection();
  void SkipToEndDiagram();
  int GlossaryKeyword();
  bool InputEnded();
  // The input ended before ENDKIT (inside a section, or after the last
  // statement): a syntax error of the last statement's line.
  void EndedEarly();
  bool KwiTagFollows();
  void SetStatus(char*& field, const std::string& word);
  void SetNote(sNotes*& notes, char* text);
  bool activity_glossary_ = false;

  // The completion passes after the statements (idl_completion.cpp).
  bool Complete();
  bool Hierarchy();
  void ResolveArrows();
  void JoinUnlabelledNets(sDiagr& d);
  void BorderArrows();
  void HealContextDiagrams();
};

// Replaces an owned text field.
void IdlSetText(char*& field, char* text);
// A new heap copy (null for an empty text).
char* IdlCopy(const std::string& s);
// Takes a heap text over into a string and frees it.
std::string IdlTake(char* text);

}  // namespace pm::exchange
