#pragma once
// A generic rooted, ordered tree (the report designer's documents, the
// model's report trees). A node holds its payload by value and owns its
// children; the tree owns the root.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class CMTreeNode {
 public:
  explicit CMTreeNode(const T& payload) : m_data(payload) {}
  virtual ~CMTreeNode() = default;
  CMTreeNode(const CMTreeNode&) = delete;
  CMTreeNode& operator=(const CMTreeNode&) = delete;

  T& GetData() { return m_data; }
  const T& GetData() const { return m_data; }
  CMTreeNode* GetParent() const { return m_pParent; }
  std::size_t GetChildCount() const { return m_children.size(); }
  CMTreeNode* GetChild(std::size_t i) const { return m_children[i].get(); }

  // Appends the child and makes this node its parent.
  CMTreeNode* AddChild(std::unique_ptr<CMTreeNode> child) {
    child->m_pParent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
  }
  // Inserts the child at the position among the children.
  CMTreeNode* InsertChild(std::size_t position, std::unique_ptr<CMTreeNode> child) {
    child->m_pParent = this;
    auto it = m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(position),
                                std::move(child));
    return it->get();
  }
  // Takes a child out of the list; null when it is not one of ours.
  std::unique_ptr<CMTreeNode> DetachChild(CMTreeNode* child) {
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
      if (it->get() == child) {
        std::unique_ptr<CMTreeNode> out = std::move(*it);
        m_children.erase(it);
        out->m_pParent = nullptr;
        return out;
      }
    }
    return nullptr;
  }

 private:
  T m_data;
  CMTreeNode* m_pParent = nullptr;
  // Declared last: the children go before the payload.
  std::vector<std::unique_ptr<CMTreeNode>> m_children;
};

template <typename T>
class CMTree {
 public:
  using Node = CMTreeNode<T>;
  CMTree() = default;
  virtual ~CMTree() = default;
  CMTree(const CMTree&) = delete;
  CMTree& operator=(const CMTree&) = delete;

  Node* GetRoot() const { return m_pRoot.get(); }
  Node* GetLastAdded() const { return m_pLast; }

  // A node with a copy of the payload under the parent (the last added node
  // when none is given; the root when the tree is empty), now the last added.
  Node* AddNode(const T& payload, Node* parent = nullptr) {
    auto node = std::make_unique<Node>(payload);
    if (parent == nullptr) parent = m_pLast;
    if (parent == nullptr) {
      m_pRoot = std::move(node);
      m_pLast = m_pRoot.get();
    } else {
      m_pLast = parent->AddChild(std::move(node));
    }
    return m_pLast;
  }
  // Appends a detached node with its subtree under the parent; it becomes
  // the last added node.
  Node* AddSubtree(std::unique_ptr<Node> node, Node* parent) {
    m_pLast = parent->AddChild(std::move(node));
    return m_pLast;
  }
  // Hands the root and its subtree to the caller; the tree is then empty.
  std::unique_ptr<Node> DetachRoot() {
    m_pLast = nullptr;
    return std::move(m_pRoot);
  }
  // Deletes a node and its subtree, taking it out of its parent's children.
  void DeleteSubtree(Node* node) {
    if (node == nullptr) return;
    if (node == m_pRoot.get()) {
      m_pRoot.reset();
      m_pLast = nullptr;
      return;
    }
    for (Node* p = m_pLast; p != nullptr; p = p->GetParent()) {
      if (p == node) {
        m_pLast = node->GetParent();
        break;
      }
    }
    if (Node* parent = node->GetParent()) parent->DetachChild(node);
  }

 private:
  std::unique_ptr<Node> m_pRoot;
  Node* m_pLast = nullptr;
};
