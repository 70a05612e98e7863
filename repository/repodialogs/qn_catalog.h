#pragma once
// The catalogue through which the label-version dialog asks whether a name
// is already used: an interface, and its form over a tree control (the
// version manager builds one on its tree).
#include <string>

#include "repodialogs_export.h"

class CKWTree;

class REPODIALOGS_API QNRCatalogI {
 public:
  // True when the catalogue holds an item of that name.
  virtual bool Contains(const char* name) = 0;
  // The name of the item shown at the list index.
  virtual std::string ItemName(int index) = 0;
};

class REPODIALOGS_API QNRCatalog : public QNRCatalogI {
 public:
  // The tree stays the caller's; the catalogue only reads it.
  explicit QNRCatalog(CKWTree* tree) : m_pTree(tree) {}
  // A node of that name anywhere in the tree.
  bool Contains(const char* name) override;
  // The name of the node on that line; empty without one.
  std::string ItemName(int index) override;
  virtual ~QNRCatalog() = default;

 private:
  CKWTree* m_pTree;
};
