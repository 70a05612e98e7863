#pragma once
// A small XML document object model over libxml2: parse a file or bytes,
// walk nodes (elements with their prefixed names, attributes, text), build
// elements and text, and save.
//
// Texts cross this interface as 1252 bytes, the program's own encoding; the
// document holds UTF-8. Parsing never reaches the network, substitutes no
// entities, loads no DTD and runs no XInclude; a document with a DOCTYPE is
// refused. Saving writes UTF-8 without an XML declaration into a temporary
// file beside the target and renames it over the target, so that a failed
// save leaves the old file as it was.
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
  // The qualified name of an element ("ZQ:ZQActivity" or "ZQActivity");
  // "#text" for text, "#comment" for comments and so on.
  std::string Name() const;
  Node FirstChild() const;
  Node Next() const;
  Node Parent() const;  // null above the document element
  bool HasAttributes() const;
  // The attribute's value; false when the element has none of that name.
  bool Attribute(std::string_view name, std::string& value) const;
  // The text of all text nodes below (the node's own for a text node).
  std::string Text() const;
  // The line of the document the node starts on (from 1); 0 when unknown.
  long Line() const;

  // Building (elements only): a new last child element, an attribute set
  // or replaced, a text node appended.
  Node AppendElement(std::string_view name) const;
  void SetAttribute(std::string_view name, std::string_view value) const;
  void AppendText(std::string_view text) const;

  bool operator==(const Node& o) const { return node_ == o.node_; }

 private:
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
  // the bytes are not a well-formed document or carry a DOCTYPE. White
  // space between elements is kept as text nodes.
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
