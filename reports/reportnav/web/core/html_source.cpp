/*
 * Feeds page text through a movable window and cuts it into the tokens a page is parsed from.
 * File, resource and string sources share the buffer, position and end-of-data fields, so
 * ReadHtmlSource serves them alike, handing out pointers into the buffer. ReadHtmlToken lets
 * ReadKwTag try for a component first, then reads a text run, comment, DOCTYPE or tag; both split
 * tags with NextHtmlWord and ParseHtmlAttribute. An EXPORT_STYLE attribute starts a nested parse
 * of a style page through the same reader. Text pointers hold only until the next refill, so
 * tokens copy their bytes before reading on.
 */
#include "reports/reportnav/web/core/html_source.h"
#include "reports/reportnav/web/core/web_files.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/web_calls.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {

// ---- sources ----

CHtmlFile::~CHtmlFile() {
  if (file_ != nullptr) std::fclose(file_);
  // Only a window made by GetBuffer belongs to the object; resource and string sources borrow
  // their bytes and leave ownsBuffer_ false.
  if (ownsBuffer_) delete[] buffer;
}

// Makes a relative path absolute against the current directory, so path_ stays usable after a
// directory change. The previous file is closed only once the new one is open; a failed call
// leaves it and its path in place.
bool CHtmlFile::Open(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  std::string made = path;
  if (path[0] != '/') {
    char current[4096];
    const DWORD n = GetCurrentDirectory(sizeof current, current);
    if (n > 0 && n < sizeof current) made = std::string(current) + "/" + path;
  }
  if (made.size() > 4096 || !IsFile(made)) return false;
  std::FILE* f = std::fopen(pm::platform::ResolvePath(made).c_str(), "rb");
  if (f == nullptr) return false;
  if (file_ != nullptr) std::fclose(file_);
  file_ = f;
  path_ = made;
  sourceOpen = true;
  endOfData = false;
  return true;
}

// Cuts at the last slash: "/a/b.htm" gives "/a", while "/b.htm" succeeds with an empty folder.
bool CHtmlFile::GetFolder(std::string& out) const {
  out.clear();
  const size_t slash = path_.rfind('/');
  if (path_.empty() || slash == std::string::npos) return false;
  out = path_.substr(0, slash);
  return true;
}

// Drops only the last extension, so "/a/b.c.htm" gives "b.c". A name whose only dot comes first,
// such as ".htm", is kept whole rather than becoming empty.
bool CHtmlFile::GetTitle(std::string& out) const {
  const size_t slash = path_.rfind('/');
  out = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const size_t dot = out.rfind('.');
  if (dot != std::string::npos && dot != 0) out.resize(dot);
  return !out.empty();
}

bool CHtmlFile::GetExtension(std::string& out) const {
  out.clear();
  const size_t dot = path_.rfind('.');
  const size_t slash = path_.rfind('/');
  // A dot before the last slash belongs to a folder: "/a.b/c" has no extension. A name ending in a
  // dot succeeds with an empty one.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  out = path_.substr(dot + 1);
  return true;
}

std::time_t CHtmlFile::GetModifiedTime() const {
  std::time_t modified = 0;
  return FileStatus(path_, &modified, nullptr) ? modified : 0;
}

char* CHtmlFile::GetBuffer() {
  if (buffer == nullptr) {
    buffer = new char[kHtmlWindowSize];
    capacity = kHtmlWindowSize;
    length = 0;
    position = 0;
    ownsBuffer_ = true;
  }
  return buffer;
}

// Moves the unread bytes to the front of the window and reads as much as fits behind them. With
// length 10 and position 7, the last 3 bytes go to offset 0 and reading continues at offset 3.
// Consumed bytes are gone afterwards, so no step back can reach past a refill.
bool CHtmlFile::FillBuffer() {
  if (file_ == nullptr || !sourceOpen || endOfData) return false;
  GetBuffer();
  if (position > 0) {
    std::memmove(buffer, buffer + position, static_cast<size_t>(length - position));
    length -= position;
    position = 0;
  }
  const int room = capacity - length;
  // Unread text already fills the window, which happens when a single token is longer than the
  // window.
  if (room <= 0) return false;
  const size_t got = std::fread(buffer + length, 1, static_cast<size_t>(room), file_);
  length += static_cast<int>(got);
  totalRead += static_cast<int>(got);
  // A short read is taken as the end of the file. The flag makes later calls return early and
  // tells ReadHtmlSource that the window holds the whole rest.
  if (static_cast<int>(got) < room) endOfData = true;
  return true;
}

bool CHtmlResource::Open(const char* resourceName) {
  const auto bytes = pm::platform::FindResourceBytes(BrowserModule(), resourceName, RT_RCDATA);
  if (bytes.empty()) return false;
  if (ownsBuffer_) delete[] buffer;
  ownsBuffer_ = false;
  // The buffer points straight at the resource bytes and must not be written through. Setting
  // endOfData below keeps FillBuffer from moving bytes inside it.
  buffer = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
  // The text ends at the first NUL, if there is one, so padding behind it is not read as page
  // text.
  const void* nul = std::memchr(buffer, '\0', bytes.size());
  length = nul != nullptr ? static_cast<int>(static_cast<const char*>(nul) - buffer)
                          : static_cast<int>(bytes.size());
  capacity = length;
  position = 0;
  sourceOpen = false;
  endOfData = true;
  return true;
}

bool CHtmlResource::GetFolder(std::string& out) const {
  out.clear();
  return false;
}
bool CHtmlResource::GetTitle(std::string& out) const {
  out.clear();
  return false;
}
bool CHtmlResource::GetExtension(std::string& out) const {
  out.clear();
  return false;
}

CHtmlString::CHtmlString(std::string text) : text_(std::move(text)) {
  ownsBuffer_ = false;
  // The buffer points into text_, so text_ must stay unchanged while the source is read. The whole
  // text counts as already loaded: sourceOpen is false and endOfData true, and no refill takes
  // place.
  buffer = text_.data();
  length = static_cast<int>(std::min<size_t>(text_.size(), INT_MAX));
  capacity = length;
  position = 0;
  sourceOpen = false;
  endOfData = true;
}

bool CHtmlString::GetFolder(std::string& out) const {
  out.clear();
  return false;
}
bool CHtmlString::GetTitle(std::string& out) const {
  out.clear();
  return false;
}
bool CHtmlString::GetExtension(std::string& out) const {
  out.clear();
  return false;
}

// ---- reader ----

BOOL ReadHtmlSource(void* source, const char** text, int count, char stop, int* length) {
  *text = nullptr;
  *length = 0;
  auto* src = static_cast<CHtmlFile*>(source);
  if (src == nullptr) return FALSE;
  if (src->buffer == nullptr) src->GetBuffer();
  // A negative count steps back over bytes already read. It returns no text, only the negative
  // count as length, so a caller that still needs its text pointer must pass another variable.
  if (count < 0) {
    // Stepping back is limited to what the window still holds in front of the position.
    if (src->position < -count) {
      ShowBrowserMessage(kStrHtmlBufferUnderflow, kMessageWarning);
      return FALSE;
    }
    src->position += count;
    *length = count;
    return TRUE;
  }
  // Reads up to and including the stop character. When it is not in the window, one refill is
  // tried; if it is still missing, the call fails and consumes nothing, so the caller can read the
  // same text in another way.
  if (count == 0 && stop != '\0') {
    auto scan = [&]() -> int {
      const void* at = std::memchr(src->buffer + src->position, stop,
                                   static_cast<size_t>(src->length - src->position));
      return at == nullptr ? -1 : static_cast<int>(static_cast<const char*>(at) - src->buffer);
    };
    int at = scan();
    if (at < 0) {
      if (src->endOfData) return FALSE;
      src->FillBuffer();
      at = scan();
      if (at < 0) return FALSE;
    }
    *text = src->buffer + src->position;
    *length = at + 1 - src->position;
    src->position = at + 1;
    return TRUE;
  }
  // No count and no stop character ask for the whole rest. This succeeds only when the end of the
  // data lies inside the window, and an empty rest is a success with length 0.
  if (count == 0) {
    if (!src->endOfData) src->FillBuffer();
    if (!src->endOfData) return FALSE;
    *text = src->buffer + src->position;
    *length = src->length - src->position;
    src->position = src->length;
    return TRUE;
  }
  // A fixed count is delivered whole or not at all; a failure leaves the unread text where it was.
  if (src->length - src->position < count) {
    src->FillBuffer();
    if (src->length - src->position < count) return FALSE;
  }
  *text = src->buffer + src->position;
  *length = count;
  src->position += count;
  return TRUE;
}

// ---- words and attributes ----

namespace {
bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
// The cast matters: passing a negative char to isalnum is undefined, and bytes above 127 are
// negative where char is signed.
bool IsAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Created on first use and never destroyed, so it does not depend on the order of static
// construction and destruction.
std::string& ExportStyleFolder() {
  static std::string* folder = new std::string();
  return *folder;
}

// A style file name is taken inside the style folder; absolute names and
// names that climb out of it are refused.
bool ResolveStyleFile(const std::string& name, std::string& path) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  for (size_t i = 0; i + 1 < name.size(); ++i)
    if (name[i] == '.' && name[i + 1] == '.') return false;
  if (name.find(':') != std::string::npos) return false;
  std::string folder = ExportStyleFolder();
  // Without a folder set through SetExportStyleFolder, the application's data folder is used.
  if (folder.empty()) folder = BrowserApp().GetDataFolder();
  if (folder.empty()) return false;
  std::string relative;
  for (char c : name) relative += c == '\\' ? '/' : c;
  path = folder;
  if (path.back() != '/') path += '/';
  path += relative;
  // A file in the style folder wins over a shipped one of the same name. When neither exists the
  // result is still true, with the path in the style folder; LoadStyle finds out when opening it
  // fails.
  if (IsFile(path)) return true;
  // A style the data folder lacks may come with the library's defaults.
  std::string shipped = DataDefaultsFolder();
  if (shipped.empty()) return true;
  if (shipped.back() != '/') shipped += '/';
  shipped += relative;
  if (IsFile(shipped)) path = shipped;
  return true;
}
}  // namespace

void SetExportStyleFolder(const std::string& folder) { ExportStyleFolder() = folder; }

// Takes the next word and advances text and length past it. Quotes are stripped and may enclose
// anything, even nothing. Unquoted, "12px" gives "12" and then "px", "http-equiv" is one word, and
// other characters such as "=" or "/" stand alone. False means only blanks were left or a quote is
// not closed.
bool NextHtmlWord(const char*& text, int& length, std::string& word) {
  word.clear();
  if (length <= 0) return false;
  while (length > 0 && IsSpace(*text)) {
    ++text;
    --length;
  }
  if (length <= 0) return false;
  const char first = *text;
  if (first == '"' || first == '\'') {
    const char* end =
        static_cast<const char*>(std::memchr(text + 1, first, static_cast<size_t>(length - 1)));
    if (end == nullptr) return false;
    word.assign(text + 1, end);
    length -= static_cast<int>(end + 1 - text);
    text = end + 1;
    return true;
  }
  int n = 1;
  if (first == '+' || first == '-' || std::isdigit(static_cast<unsigned char>(first))) {
    while (n < length && std::isdigit(static_cast<unsigned char>(text[n]))) ++n;
  } else if (first == '#') {
    while (n < length && std::isxdigit(static_cast<unsigned char>(text[n]))) ++n;
  } else if (IsAlnum(first) || first == '_') {
    while (n < length && (IsAlnum(text[n]) || text[n] == '_' || text[n] == '-' || text[n] == '.'))
      ++n;
  }
  word.assign(text, static_cast<size_t>(n));
  text += n;
  length -= n;
  return true;
}

namespace {
// True when the word, written as it is, reads back as that one word: a word
// taken from quotes may hold what would read as a quote, an "=", a number
// and a name, or nothing at all.
bool ReadsBackAsItself(const std::string& word) {
  const char* text = word.c_str();
  int length = static_cast<int>(word.size());
  std::string again;
  return NextHtmlWord(text, length, again) && length == 0 && again == word && again != "=";
}
}  // namespace

// Reads a name with an optional "=" and value. False means either the end of the tag or a syntax
// error already reported, so a caller's loop stops the same way for both.
bool ParseHtmlAttribute(const char*& text, int& length, std::string& name, std::string& value) {
  name.clear();
  value.clear();
  const char* start = text;
  const int startLength = length;
  if (!NextHtmlWord(text, length, name)) return false;
  // An "=" where a name belongs would be written back as a name that
  // reads as the "=" of its neighbour, a quoted name that does not read
  // back as itself as other words: the tag's syntax is wrong.
  if (!ReadsBackAsItself(name)) {
    std::string shown(start, static_cast<size_t>(startLength));
    while (!shown.empty() && IsSpace(shown.front())) shown.erase(shown.begin());
    ShowBrowserMessage(kStrInvalidTagSyntax, kMessageWarning, shown.c_str());
    name.clear();
    return false;
  }
  const char* mark = text;
  const int markLength = length;
  std::string word;
  if (!NextHtmlWord(text, length, word)) return true;
  if (word != "=") {
    // The word belongs to the next attribute, so it is put back: in "NOWRAP ALIGN=left", NOWRAP
    // gets an empty value and the next call starts at ALIGN.
    text = mark;
    length = markLength;
    return true;
  }
  if (!NextHtmlWord(text, length, value)) {
    // The tag text from the attribute's start, trimmed of its blanks.
    std::string shown(start, static_cast<size_t>(startLength));
    while (!shown.empty() && IsSpace(shown.front())) shown.erase(shown.begin());
    ShowBrowserMessage(kStrInvalidTagSyntax, kMessageWarning, shown.c_str());
    return false;
  }
  return true;
}

// ---- tokenizer ----

namespace {
constexpr UINT kStrStyleFileMissing = 6379;

void LoadStyle(CKwElement& component, const std::string& value) {
  std::string text;
  CWebPage* style = nullptr;
  // A style known to ExportStyles by this name comes first; otherwise the value must look like a
  // file name, with a dot that is not its first character. Either way the nested parse reads from
  // its own source object, leaving the position in the outer page untouched.
  if (ExportStyles().exportStyleText(value, text)) {
    CHtmlString source(text);
    style = CWebPage::Parse(value.c_str(), ReadHtmlSource, &source, false);
  } else {
    const size_t dot = value.find('.');
    std::string path;
    if (dot != std::string::npos && dot > 0 && ResolveStyleFile(value, path)) {
      CHtmlFile source;
      if (source.Open(path.c_str()))
        style = CWebPage::Parse(value.c_str(), ReadHtmlSource, &source, true);
    }
  }
  component.SetStylePage(style);
  if (style == nullptr) {
    // Without its style the component exports nothing: the user is told
    // which file is missing rather than finding an empty table.
    ShowBrowserMessage(kStrStyleFileMissing, kMessageWarning, value.c_str());
    return;
  }
  // The style page may name the export events its component handles; without a readable
  // EXPORT_ITEM the component keeps the events it had.
  CHtmlElement* info = style->FindElement(kTagKwStyleTemplate, 0);
  std::string item;
  if (info != nullptr && info->GetAttribute("EXPORT_ITEM", item)) {
    int s = 0, e = 0;
    if (ParseExportItem(item.c_str(), s, e)) {
      component.startEvent = s;
      component.endEvent = e;
    }
  }
}
}  // namespace

// Tries to read a component tag at the current position. When it returns kTokenText or
// kTokenElement, the position stands where ReadHtmlToken can read the same token as plain HTML. A
// component is allocated here and passes to the caller; an end tag yields only its tagId.
WORD ReadKwTag(HtmlReader reader, void* source, WORD& tagId, CHtmlElement*& element) {
  element = nullptr;
  const char* text = nullptr;
  int len = 0;
  if (!reader(source, &text, 0, '<', &len) || len <= 0) return kTokenText;
  // Only blanks and control characters may precede the "<". Anything else is a text run, so the
  // reader goes back to its start.
  for (int i = 0; i < len - 1; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!(IsSpace(static_cast<char>(c)) || c < 0x20 || c == 0x7F)) {
      reader(source, &text, -len, '\0', &len);
      return kTokenText;
    }
  }
  if (!reader(source, &text, -1, '\0', &len)) return kTokenSyntaxError;
  if (!reader(source, &text, 8, '\0', &len)) return kTokenElement;  // too short for a component
  const bool start = StartsNoCase(text, "<!--KW_");
  const bool end = StartsNoCase(text, "<!--/KW_");
  if (!start && !end) {
    if (!reader(source, &text, -8, '\0', &len)) return kTokenSyntaxError;
    return kTokenElement;
  }
  // The end prefix has 8 characters but the start prefix only 7, so the eighth is the first letter
  // of the name and is put back. For "<!--KW_X A=1-->" the next read then gives "X A=1-->".
  if (start && !end && !reader(source, &text, -1, '\0', &len)) return kTokenSyntaxError;
  if (!reader(source, &text, 0, '>', &len) || len <= 0) return kTokenSyntaxError;
  if (len < 4 || std::strncmp(text + len - 3, "-->", 3) != 0) return kTokenSyntaxError;
  // The closing "-->" is cut off before splitting, because a word may contain hyphens: "X-->"
  // would otherwise give the name "X--".
  std::string tagText(text, static_cast<size_t>(len - 3));
  if (tagText.find('\0') != std::string::npos) return kTokenSyntaxError;
  const char* p = tagText.c_str();
  int left = static_cast<int>(tagText.size());
  std::string word;
  if (!NextHtmlWord(p, left, word)) return kTokenSyntaxError;
  const std::string name = "KW_" + Upper(word);
  const ComponentKind* kind = FindComponentKindByName(name.c_str());
  const HtmlTagInfo* row = kind != nullptr ? FindTagById(kind->tag) : nullptr;
  if (row == nullptr) {
    ShowBrowserMessage(kStrInvalidHalvaneTag, kMessageWarning, name.c_str());
    return kTokenSyntaxError;
  }
  tagId = row->id;
  if (end) return kTokenComponentEnd;
  auto* component = new CKwElement(row->id);
  component->SetKind(kind);
  std::string attrName, attrValue;
  while (ParseHtmlAttribute(p, left, attrName, attrValue)) {
    const std::string upper = Upper(attrName);
    component->SetAttribute(upper.c_str(), attrValue.c_str());
    // The style is loaded while the tag is still being read, so its events are set before the
    // component is handed over.
    if (upper == "EXPORT_STYLE") LoadStyle(*component, attrValue);
  }
  element = component;
  return kTokenComponent;
}

// Reads one token. Elements and texts are allocated and pass to the caller; end tags and the end
// of the page leave element null. Names without a table row keep kTagForeign.
WORD ReadHtmlToken(HtmlReader reader, void* source, WORD& tagId, CHtmlElement*& element) {
  LookupTagName("A");  // fills the name map
  HasValueText();
  IsDefinedText();
  tagId = kTagForeign;
  element = nullptr;
  const WORD kw = ReadKwTag(reader, source, tagId, element);
  if (kw == kTokenComponent || kw == kTokenComponentEnd || kw == kTokenSyntaxError) return kw;
  tagId = kTagForeign;
  const char* text = nullptr;
  int len = 0;
  bool skipped = false;
  for (;;) {
    if (!reader(source, &text, 0, '<', &len)) {
      // Without a further "<" the rest is text; a rest that does not fit
      // the window cannot be read, and the page must not end short.
      if (!reader(source, &text, 0, '\0', &len)) return kTokenSyntaxError;
      if (len == 0) return kTokenEnd;
    }
    while (len > 0 && IsSpace(*text)) {
      ++text;
      --len;
      skipped = true;
    }
    if (len > 0) break;
  }
  if (*text != '<') {
    // The "<" that ended the run opens the next tag, so it goes back to the reader and is not part
    // of the text.
    if (text[len - 1] == '<') {
      int back = 0;
      const char* unused = nullptr;
      // The text stays valid: stepping back only moves the position.
      const char* kept = text;
      if (!reader(source, &unused, -1, '\0', &back)) return kTokenSyntaxError;
      text = kept;
      --len;
    }
    bool dropped = false;
    while (len > 0 && IsSpace(text[len - 1])) {
      --len;
      dropped = true;
    }
    std::string run(text, static_cast<size_t>(len));
    ConvertToCrLf(run);
    std::string value;
    // Blanks at either edge shrink to one space instead of vanishing, so that words on both sides
    // of a tag do not run together: "  Hello  <b>" gives " Hello ".
    if (skipped) value += ' ';
    value += run;
    if (dropped) value += ' ';
    element = new CHtmlTextElement(kTagText, std::move(value));
    return kTokenElement;
  }
  if (!reader(source, &text, 0, '>', &len) || len <= 0) return kTokenSyntaxError;
  std::string tag(text, static_cast<size_t>(len));  // with its '>'
  // A NUL byte in a tag makes no name or attribute that could be written
  // and read again: such a source is not HTML.
  if (tag.find('\0') != std::string::npos) return kTokenSyntaxError;
  bool endTag = false;
  if (tag[0] == '/') {
    endTag = true;
    tag.erase(0, 1);
  } else if (tag[0] == '!') {
    // Six characters are the least for "!--" and "-->" without sharing hyphens; "<!---->" is an
    // empty comment, "<!-->" is none.
    if (tag.size() >= 6 && tag.compare(0, 3, "!--") == 0 &&
        tag.compare(tag.size() - 3, 3, "-->") == 0) {
      std::string body = tag.substr(3, tag.size() - 6);
      const WORD id = !body.empty() && body[0] == '#' ? kTagHashComment : kTagComment;
      element = new CHtmlTextElement(id, std::move(body));
      return kTokenElement;
    }
    if (tag.size() >= 9 && tag.compare(0, 8, "!DOCTYPE") == 0) {
      std::string body = tag.substr(8, tag.size() - 9);
      size_t b = 0;
      while (b < body.size() && body[b] == ' ') ++b;
      element = new CHtmlTextElement(kTagDoctype, body.substr(b));
      return kTokenElement;
    }
    return kTokenSyntaxError;
  }
  const char* p = tag.c_str();
  // The closing ">" is left out of the count. For "</>" nothing remains, which is a syntax error.
  int left = static_cast<int>(tag.size()) - 1;
  std::string word;
  if (!NextHtmlWord(p, left, word)) return kTokenSyntaxError;
  // A name that is empty or begins with "!" or "/" (after a blank, or in
  // quotes) would be written as no start tag at all, and one that holds a
  // blank or an angle bracket (in quotes) as another tag; one that does not
  // read back as itself (a quote, a number before a name) as other words.
  if (!endTag &&
      (word.empty() || word[0] == '!' || word[0] == '/' ||
       word.find_first_of(" \t\r\n\f\v<>") != std::string::npos || !ReadsBackAsItself(word)))
    return kTokenSyntaxError;
  const std::string name = Upper(word);
  if (const HtmlTagInfo* row = LookupTagName(name)) tagId = row->id;
  // Whatever follows the name in an end tag is ignored.
  if (endTag) return kTokenEndTag;
  auto* made = new CHtmlElement(name.c_str());
  std::string attrName, attrValue;
  // Attributes are appended in source order, repeated names included. In "<br/>" the slash becomes
  // an attribute named "/" with an empty value.
  while (ParseHtmlAttribute(p, left, attrName, attrValue))
    made->AppendAttribute(attrName, attrValue);
  element = made;
  return kTokenElement;
}

}  // namespace pm::reportnav::web
