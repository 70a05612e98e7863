#pragma once
// A small XML document object model over libxml2: parse a file or bytes,
// walk nodes (elements with their prefixed names, attributes, text), build
// elements and text, and save.
//
// Texts cross this interface as 1252 bytes, the program's own encoding; the
// document holds UTF-8, whatever encoding the file declared (UTF-16,
// ISO-8859-2...) and however a character was written (itself or as a
// character reference). A character 1252 has no byte for reads as "?", and
// the readers that take a loss flag set it. Parsing never reaches the network, substitutes no
// entities, loads no DTD and runs no XInclude; a document with a DOCTYPE is
// refused. Saving writes UTF-8 without an XML declaration into a temporary
// file beside the target and renames it over the target, so that a failed
// save leaves the old file as it was.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform_core_export.h"

namespace pm::xml {

class Document;

// A node of a document; a null node answers empty results. Valid while its
// document lives.
class PLATFORM_CORE_API Node {
 public:
  Node() = default;
  explicit operator bool() const { return node_ != nullptr; }
  bool IsElement() const;
  bool IsText() const;  // text or CDATA
  bool IsComment() const;
  bool IsInstruction() const;  // a processing instruction
  // The qualified name of an element ("ZQ:ZQActivity" or "ZQActivity");
  // "#text" for text, "#comment" for comments and so on.
  std::string Name() const;
  Node FirstChild() const;
  Node Next() const;
  Node Parent() const;  // null above the document element
  bool HasAttributes() const;
  // The attribute's value; false when the element has none of that name.
  // *lossy (when given) is set when the value holds a character 1252 cannot
  // hold, and left as it was otherwise.
  bool Attribute(std::string_view name, std::string& value, bool* lossy = nullptr) const;
  // Every attribute of an element as name and value, in order; *lossy as
  // for Attribute.
  template <typename F>
  void ForEachAttribute(F&& f, bool* lossy = nullptr) const {
    for (std::size_t i = 0;; ++i) {
      std::string name, value;
      if (!AttributeAt(i, name, value, lossy)) return;
      f(name, value);
    }
  }
  // The text of all text nodes below (the node's own for a text node);
  // comments and processing instructions inside hold none. *lossy as for
  // Attribute.
  std::string Text(bool* lossy = nullptr) const;
  // The line of the document the node starts on (from 1); 0 when unknown.
  long Line() const;

  // Building (elements only): a new last child element, an attribute set
  // or replaced, a text node appended.
  Node AppendElement(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value) const;
  void AppendText(std::string_view text) const;

  bool operator==(const Node& o) const { return node_ == o.node_; }

 private:
  bool AttributeAt(std::size_t index, std::string& name, std::string& value, bool* lossy) const;
  friend class Document;
  explicit Node(void* n) : node_(n) {}
  void* node_ = nullptr;
};

class PLATFORM_CORE_API Document {
 public:
  Document();
  ~Document();
  Document(Document&&) noexcept;
  Document& operator=(Document&&) noexcept;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Parse with the safe options; false (and *error says why, in 1252) when
  // the bytes are not a well-formed document or carry a DOCTYPE. The reason
  // is this program's own text, naming the element the fault lies in when
  // there is one, and ends with "(line N)". White space between elements is
  // kept as text nodes.
  bool LoadFile(const std::string& path, std::string* error = nullptr);
  bool LoadBytes(std::string_view bytes, std::string* error = nullptr);
  bool Loaded() const { return doc_ != nullptr; }

  // The document element (comments and processing instructions before it
  // are passed over); null when there is no document.
  Node Root() const;
  // A new document whose element is named name.
  void CreateRoot(std::string_view name);

  // UTF-8, no declaration, no added white space.
  std::string SaveToString() const;
  bool SaveFile(const std::string& path, std::string* error = nullptr) const;

 private:
  void* doc_ = nullptr;
};

}  // namespace pm::xml
