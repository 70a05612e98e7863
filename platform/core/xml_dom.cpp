/*
 * Reads, changes and writes XML documents on top of libxml2's tree, which holds UTF-8 while
 * callers pass and receive code page 1252. A Document owns the tree; a Node only points into it,
 * so nodes die when their Document is loaded again, gets a new root or is destroyed. LoadFile
 * reads the bytes and hands them to LoadBytes, which parses them, turns the first fatal fault into
 * a message and keeps the tree only if it passes all checks. SaveFile writes the text of
 * SaveToString to a temporary file and then puts that in the target's place.
 */
#include "platform/core/xml_dom.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/core/codepage.h"
#include "platform/core/file_replace.h"

namespace pm::xml {
namespace {

xmlNodePtr N(void* p) { return static_cast<xmlNodePtr>(p); }
xmlDocPtr D(void* p) { return static_cast<xmlDocPtr>(p); }
// The result points into s and lives no longer than it does. X(U8(name)) works as a call argument
// because the temporary string lasts until the full expression ends; stored in a variable, the
// pointer would dangle.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
std::string U8(std::string_view bytes) { return cp1252::ToUtf8(bytes); }
// A null string gives an empty one and leaves lossy untouched.
std::string From(const xmlChar* s, bool* lossy = nullptr) {
  return s ? cp1252::FromUtf8(reinterpret_cast<const char*>(s), lossy) : std::string();
}

// Parsing of outside files: no network, no entity substitution, no DTD
// loading or validation; errors are collected, not printed.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;

// Safe to call from several threads: call_once lets one of them initialise the parser while the
// others wait. The Document constructor calls it, ahead of any parsing.
void StartLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// The first fault the parser met: its code, its line, and the element it
// lies in (the innermost one open then) with the line that element began on.
struct ParseFault {
  bool seen = false;
  int code = 0;
  long line = 0;
  std::string message;  // the parser's own, to tell its internal faults apart
  std::string element;
  std::string other;      // the parser's first name argument (an end tag's name)
  // Not set by the parser's callback but by LoadBytes, once the parse has failed.
  bool has_text = false;  // the document holds more than blanks
};

// libxml2 calls this during the parse with the parser context as data; LoadBytes has put its
// ParseFault in _private. Warnings and recoverable errors are passed over, and so is everything
// after the first fatal fault, as later ones are often mere consequences of it.
void CollectFault(void* data, xmlErrorPtr e) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
  auto* fault = ctxt ? static_cast<ParseFault*>(ctxt->_private) : nullptr;
  if (!fault || fault->seen || !e || e->level != XML_ERR_FATAL) return;
  fault->seen = true;
  fault->code = e->code;
  // When the error carries no line, the parser's current position in its input stands in.
  fault->line = e->line > 0 ? e->line : (ctxt->input ? ctxt->input->line : 0);
  if (e->message) fault->message = e->message;
  if (ctxt->name) fault->element = From(ctxt->name);
  if (e->str1) fault->other = cp1252::FromUtf8(e->str1);
}

// What is wrong with a document the parser refused, in this program's words.
std::string FaultText(const ParseFault& f) {
  std::string what;
  switch (f.code) {
    case XML_ERR_DOCUMENT_EMPTY:
      // The parser says "empty" also of a file of text without any tag.
      what = f.has_text ? "the file holds no XML element: it begins with text, not with a tag"
                        : "the file is empty: it holds no element";
      break;
    case XML_ERR_DOCUMENT_END:
      what = "more follows the end of the document element";
      break;
    case XML_ERR_TAG_NAME_MISMATCH:
      what = "an end tag does not match the element it closes";
      break;
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_LTSLASH_REQUIRED:
      what = "the document ends, or a tag breaks off, before the element is closed";
      break;
    case XML_ERR_INVALID_CHAR:
      // A byte of another code page where the document declares none (it is
      // then UTF-8): no control character, but text in the wrong encoding.
      if (f.message.find("not proper UTF-8") != std::string::npos) {
        what =
            "bytes that are no UTF-8 text, and the document declares no encoding (text in "
            "another code page, such as Latin-1, needs its encoding declared in the first line)";
        break;
      }
      // Any other forbidden character shares the wording of the bad character references below.
      [[fallthrough]];
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_CHARREF:
      what =
          "a character that a document may not hold (a control character, or one written as "
          "a reference to no character)";
      break;
    case XML_ERR_INVALID_ENCODING:
      what = "bytes that are no text in the document's encoding";
      break;
    case XML_ERR_UNSUPPORTED_ENCODING:
    case XML_ERR_UNKNOWN_ENCODING:
      what = "the document declares an encoding this program cannot read";
      break;
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_NAME_REQUIRED:
      what = "an \"&\" that begins no character reference (write it as &amp;)";
      break;
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_ERR_LITERAL_NOT_STARTED:
    case XML_ERR_LITERAL_NOT_FINISHED:
    case XML_ERR_SPACE_REQUIRED:
      what = "an attribute is not written name=\"value\" once in its tag";
      break;
    case XML_ERR_COMMENT_NOT_FINISHED:
      what = "a comment is not closed";
      break;
    case XML_ERR_PI_NOT_FINISHED:
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_RESERVED_XML_NAME:
      what = "a processing instruction or declaration is malformed";
      break;
    case XML_ERR_CDATA_NOT_FINISHED:
      what = "a CDATA section is not closed";
      break;
    case XML_ERR_STANDALONE_VALUE:
    case XML_ERR_VERSION_MISSING:
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
      what = "the XML declaration is malformed";
      break;
    default:
      // The parser also says this of nesting deeper than its limit.
      if (f.message.rfind("Excessive depth", 0) == 0)
        what = "the elements nest deeper than " + std::to_string(xmlParserMaxDepth) + " levels";
      else
        what = "the text is no well-formed XML here";
      break;
  }
  if (f.code == XML_ERR_TAG_NAME_MISMATCH && !f.other.empty())
    what = "the element <" + f.other + "> is closed by an end tag of another name";
  if (!f.element.empty() && f.code != XML_ERR_DOCUMENT_EMPTY)
    what += ", inside <" + f.element + ">";
  return what + " (line " + std::to_string(f.line > 0 ? f.line : 1) + ")";
}

// Looks at the subset pointers first and then through the document's top-level nodes, where a DTD
// node would stand beside the root element.
bool HasDoctype(xmlDocPtr doc) {
  if (doc->intSubset || doc->extSubset) return true;
  for (xmlNodePtr n = doc->children; n; n = n->next)
    if (n->type == XML_DTD_NODE || n->type == XML_DOCUMENT_TYPE_NODE) return true;
  return false;
}

}  // namespace

bool Node::IsElement() const { return node_ && N(node_)->type == XML_ELEMENT_NODE; }
// CDATA sections count as text too; Name still tells the two apart.
bool Node::IsText() const {
  return node_ && (N(node_)->type == XML_TEXT_NODE || N(node_)->type == XML_CDATA_SECTION_NODE);
}
bool Node::IsComment() const { return node_ && N(node_)->type == XML_COMMENT_NODE; }
bool Node::IsInstruction() const { return node_ && N(node_)->type == XML_PI_NODE; }

// 0 stands for an unknown line, and also for an empty node.
long Node::Line() const {
  if (!node_) return 0;
  const long line = xmlGetLineNo(N(node_));
  return line > 0 ? line : 0;
}

// Elements give their name as written, prefix included, such as "p:item". Nodes without a name of
// their own give a fixed word starting with '#', which no element name can equal.
std::string Node::Name() const {
  if (!node_) return {};
  xmlNodePtr n = N(node_);
  switch (n->type) {
    case XML_ELEMENT_NODE: {
      std::string name = From(n->name);
      if (n->ns && n->ns->prefix) return From(n->ns->prefix) + ":" + name;
      return name;
    }
    case XML_TEXT_NODE:
      return "#text";
    case XML_CDATA_SECTION_NODE:
      return "#cdata-section";
    case XML_COMMENT_NODE:
      return "#comment";
    case XML_PI_NODE:
      return From(n->name);
    default:
      return "#node";
  }
}

// An empty Node comes back when there is no child, and Next does the same at the last sibling, so
// a loop over children ends on the empty node.
Node Node::FirstChild() const { return Node(node_ ? N(node_)->children : nullptr); }
Node Node::Next() const { return Node(node_ ? N(node_)->next : nullptr); }
// The root element's parent in the tree is the document itself, which is no element, so the root
// answers an empty Node.
Node Node::Parent() const {
  if (!node_ || !N(node_)->parent || N(node_)->parent->type != XML_ELEMENT_NODE) return Node();
  return Node(N(node_)->parent);
}

bool Node::HasAttributes() const { return IsElement() && N(node_)->properties != nullptr; }

// Compares whole names in UTF-8, prefix included: "p:id" does not match a plain "id". When nothing
// matches, value keeps what it held.
bool Node::Attribute(std::string_view name, std::string& value, bool* lossy) const {
  if (!IsElement()) return false;
  const std::string wanted = U8(name);
  for (xmlAttrPtr a = N(node_)->properties; a; a = a->next) {
    std::string qualified = reinterpret_cast<const char*>(a->name);
    if (a->ns && a->ns->prefix)
      qualified = std::string(reinterpret_cast<const char*>(a->ns->prefix)) + ":" + qualified;
    if (qualified != wanted) continue;
    // The library allocates this string, so it has to be released with xmlFree once copied. An
    // attribute with an empty value still answers true.
    xmlChar* v = xmlNodeListGetString(N(node_)->doc, a->children, 1);
    value = From(v, lossy);
    xmlFree(v);
    return true;
  }
  return false;
}

// Walks the list from the front on each call and answers false past the last attribute, so a
// caller can count index up from 0 until that happens.
bool Node::AttributeAt(std::size_t index, std::string& name, std::string& value,
                       bool* lossy) const {
  if (!IsElement()) return false;
  xmlAttrPtr a = N(node_)->properties;
  for (; a && index > 0; --index) a = a->next;
  if (!a) return false;
  name = From(a->name, lossy);
  if (a->ns && a->ns->prefix) name = From(a->ns->prefix, lossy) + ":" + name;
  xmlChar* v = xmlNodeListGetString(N(node_)->doc, a->children, 1);
  value = From(v, lossy);
  xmlFree(v);
  return true;
}

// For an element this joins the text of all its descendants: <a>x<b>y</b></a> gives "xy".
std::string Node::Text(bool* lossy) const {
  if (!node_) return {};
  xmlChar* v = xmlNodeGetContent(N(node_));
  std::string out = From(v, lossy);
  xmlFree(v);
  return out;
}

Node Node::AppendElement(std::string_view name) const {
  if (!IsElement()) return Node();
  const std::string utf8 = U8(name);
  xmlNsPtr ns = nullptr;
  std::string local = utf8;
  // A prefixed name takes the namespace declared for its prefix.
  if (std::size_t colon = utf8.find(':'); colon != std::string::npos) {
    const std::string prefix = utf8.substr(0, colon);
    // The search starts at this element and goes up through its ancestors. If the prefix is
    // declared nowhere, the child gets no namespace and keeps the full name, colon included.
    ns = xmlSearchNs(N(node_)->doc, N(node_), X(prefix));
    if (ns) local = utf8.substr(colon + 1);
  }
  xmlNodePtr child = xmlNewDocNode(N(node_)->doc, ns, X(local), nullptr);
  if (!child) return Node();
  // From here on the tree owns the child and frees it with the document; the Node returned merely
  // points to it.
  xmlAddChild(N(node_), child);
  return Node(child);
}

// An attribute of the same name gets the new value instead of a second entry. The value is plain
// text, not markup: escaping is left to the writer.
void Node::SetAttribute(std::string_view name, std::string_view value) const {
  if (!IsElement()) return;
  xmlSetProp(N(node_), X(U8(name)), X(U8(value)));
}

void Node::AppendText(std::string_view text) const {
  if (!IsElement()) return;
  const std::string utf8 = U8(text);
  xmlNodePtr t = xmlNewDocTextLen(N(node_)->doc, X(utf8), static_cast<int>(utf8.size()));
  // libxml2 may merge the new text into a text node that is already last and free t, so t must not
  // be used after this call.
  if (t) xmlAddChild(N(node_), t);
}

Document::Document() { StartLibrary(); }
Document::~Document() {
  if (doc_) xmlFreeDoc(D(doc_));
}
// The source is emptied so that just one Document frees the tree. Nodes taken from it stay valid,
// as the tree itself does not move.
Document::Document(Document&& o) noexcept : doc_(o.doc_) { o.doc_ = nullptr; }
Document& Document::operator=(Document&& o) noexcept {
  // Without this check a self-move would free the tree and then keep the pointer to it.
  if (this != &o) {
    if (doc_) xmlFreeDoc(D(doc_));
    doc_ = o.doc_;
    o.doc_ = nullptr;
  }
  return *this;
}

// The old tree goes first, so after a failed load the Document is empty rather than holding its
// former content.
bool Document::LoadBytes(std::string_view bytes, std::string* error) {
  if (doc_) xmlFreeDoc(D(doc_));
  doc_ = nullptr;
  // The parser takes the length as an int; a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    if (error) *error = "the document is too large";
    return false;
  }
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    if (error) *error = "out of memory";
    return false;
  }
  // The first fault is taken as the parser meets it, while the element it
  // lies in is still known.
  ParseFault fault;
  ctxt->_private = &fault;
  // Both the fault's address and the handler must be in place before the read, since the handler
  // runs during it.
  if (ctxt->sax) ctxt->sax->serror = CollectFault;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                                    nullptr, kParseOptions);
  if (!doc || !ctxt->wellFormed) {
    // No fatal fault reached the handler, so the parser's last error is used; without one the
    // document is reported as empty.
    if (!fault.seen) {
      const xmlError* e = xmlCtxtGetLastError(ctxt);
      fault.code = e ? e->code : XML_ERR_DOCUMENT_EMPTY;
      fault.line = e ? e->line : 1;
      if (e && e->message) fault.message = e->message;
    }
    // Tells a blank file from one with text but no tag: "hello" sets this, a file of line feeds
    // does not.
    fault.has_text = std::any_of(bytes.begin(), bytes.end(), [](char c) {
      return c != ' ' && c != '\t' && c != '\r' && c != '\n';
    });
    if (error) *error = FaultText(fault);
    // The parser can leave a partial tree even when it refuses the text.
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return false;
  }
  // The tree does not belong to the context and outlives it.
  xmlFreeParserCtxt(ctxt);
  if (HasDoctype(doc)) {
    if (error) *error = "the document has a DOCTYPE";
    xmlFreeDoc(doc);
    return false;
  }
  if (!xmlDocGetRootElement(doc)) {
    if (error) *error = "the document has no element";
    xmlFreeDoc(doc);
    return false;
  }
  // Set only after all checks, so a tree held by a load has a root element and no DOCTYPE.
  doc_ = doc;
  return true;
}

bool Document::LoadFile(const std::string& path, std::string* error) {
  if (doc_) xmlFreeDoc(D(doc_));
  doc_ = nullptr;
  // Never blocking: a pipe or a device in the file's place does not count as a document.
  const int fd = open(U8(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Worked out before close, which could change errno.
    const bool missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (fd >= 0) close(fd);
    if (error) *error = missing ? "the file does not exist" : "the file cannot be read";
    return false;
  }
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    // A signal interrupted the read before any data came, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      if (error) *error = "the file cannot be read";
      return false;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  return LoadBytes(bytes, error);
}

// An empty Node when nothing is loaded or created.
Node Document::Root() const { return Node(doc_ ? xmlDocGetRootElement(D(doc_)) : nullptr); }

void Document::CreateRoot(std::string_view name) {
  if (doc_) xmlFreeDoc(D(doc_));
  xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNodePtr root = xmlNewDocNode(doc, nullptr, X(U8(name)), nullptr);
  // Links the root to the document, so that freeing the document later frees the root too.
  xmlDocSetRootElement(doc, root);
  doc_ = doc;
}

std::string Document::SaveToString() const {
  if (!doc_) return {};
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return {};
  std::string out;
  // The text carries no XML declaration; a reader then takes it as UTF-8, which is what is written
  // here.
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  if (save) {
    xmlSaveDoc(save, D(doc_));
    // Closing flushes the writer, so the buffer is complete only after this and must not be read
    // earlier.
    xmlSaveClose(save);
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
               static_cast<std::size_t>(xmlBufferLength(buffer)));
  }
  xmlBufferFree(buffer);
  // The writer ends the document with a line feed, which is no part of it.
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// The new content is finished under a temporary name before the target is touched, so a failed
// write leaves the old file as it was. The order matters: write, flush, owner, mode, replace.
bool Document::SaveFile(const std::string& path, std::string* error) const {
  if (!doc_) {
    if (error) *error = "no document";
    return false;
  }
  const std::string bytes = SaveToString();
  const std::string target = U8(path);
  // A file this user may not write is not replaced; one that is keeps its
  // mode (and its owner where this process may give it).
  struct stat old {};
  // old is filled only when this is true; the later uses of its owner and mode depend on it.
  const bool existed = stat(target.c_str(), &old) == 0;
  if (existed && (!S_ISREG(old.st_mode) || !MayReplaceHostFile(target))) {
    if (error) *error = "the file may not be written: " + path;
    return false;
  }
  // The temporary file lies beside the target, in the same directory, and mkstemp overwrites the
  // X's in place, so temp then holds the real name.
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    if (error) *error = "the file cannot be written: " + path;
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped.
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // Forces the data out before the replacement, so that the target's name does not come to stand
  // for content not yet on disk.
  if (fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  // Giving a file to another owner usually needs privileges; if that is refused, at least the
  // group is tried, and a failure there is accepted.
  if (ok && existed && chown(temp.c_str(), old.st_uid, old.st_gid) != 0)
    (void)chown(temp.c_str(), static_cast<uid_t>(-1), old.st_gid);
  // mkstemp creates the file for its owner alone, so the mode has to be set. It comes after chown,
  // which can clear the set-user-ID and set-group-ID bits: an old mode of 0640 is carried over, a
  // new file gets 0644.
  if (ok && chmod(temp.c_str(), existed ? (old.st_mode & 07777) : 0644) != 0) ok = false;
  if (ok && ReplaceHostFileKeepingOwner(temp, target) != 0) ok = false;
  // Every failure after mkstemp ends here, so no temporary file is meant to stay behind.
  if (!ok) {
    std::remove(temp.c_str());
    if (error) *error = "the file cannot be written: " + path;
  }
  return ok;
}

}  // namespace pm::xml
