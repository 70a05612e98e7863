#pragma once
// CPtrList: the class library's doubly linked list of untyped pointers as
// the ported code uses it. A POSITION names one node and stays valid until
// that node is removed, whatever else is inserted or removed.
#include <cstddef>

// An opaque list position (null: before the head or past the tail).
using POSITION = struct PositionTag*;

class CPtrList {
 public:
  // The block size of the class library only tuned its allocation.
  explicit CPtrList(int blockSize = 10) { (void)blockSize; }
  CPtrList(const CPtrList&) = delete;
  CPtrList& operator=(const CPtrList&) = delete;
  ~CPtrList() { RemoveAll(); }

  POSITION GetHeadPosition() const { return Pos(head_); }
  POSITION GetTailPosition() const { return Pos(tail_); }
  // The element at pos; pos moves to the next (previous) node.
  void*& GetNext(POSITION& pos) const {
    Node* n = NodeOf(pos);
    pos = Pos(n->next);
    return n->data;
  }
  void*& GetPrev(POSITION& pos) const {
    Node* n = NodeOf(pos);
    pos = Pos(n->prev);
    return n->data;
  }
  void*& GetAt(POSITION pos) const { return NodeOf(pos)->data; }
  void SetAt(POSITION pos, void* data) { NodeOf(pos)->data = data; }
  void* GetHead() const { return head_->data; }
  void* GetTail() const { return tail_->data; }
  int GetCount() const { return static_cast<int>(count_); }
  bool IsEmpty() const { return count_ == 0; }

  POSITION AddTail(void* data) { return InsertAfter(Pos(tail_), data); }
  POSITION AddHead(void* data) { return InsertBefore(Pos(head_), data); }
  // Null pos: at the head (InsertBefore) or the tail (InsertAfter).
  POSITION InsertBefore(POSITION pos, void* data) {
    Node* at = NodeOf(pos);
    if (at == nullptr) at = head_;
    Node* n = new Node{data, at != nullptr ? at->prev : tail_, at};
    Link(n);
    return Pos(n);
  }
  POSITION InsertAfter(POSITION pos, void* data) {
    Node* at = NodeOf(pos);
    if (at == nullptr) at = tail_;
    Node* n = new Node{data, at, at != nullptr ? at->next : nullptr};
    Link(n);
    return Pos(n);
  }
  void RemoveAt(POSITION pos) {
    Node* n = NodeOf(pos);
    (n->prev != nullptr ? n->prev->next : head_) = n->next;
    (n->next != nullptr ? n->next->prev : tail_) = n->prev;
    --count_;
    delete n;
  }
  void* RemoveHead() {
    void* data = head_->data;
    RemoveAt(Pos(head_));
    return data;
  }
  void RemoveAll() {
    while (head_ != nullptr) {
      Node* next = head_->next;
      delete head_;
      head_ = next;
    }
    tail_ = nullptr;
    count_ = 0;
  }
  // The first position holding data (searching after `after` when given).
  POSITION Find(void* data, POSITION after = nullptr) const {
    for (Node* n = after != nullptr ? NodeOf(after)->next : head_; n != nullptr; n = n->next)
      if (n->data == data) return Pos(n);
    return nullptr;
  }

 private:
  struct Node {
    void* data;
    Node* prev;
    Node* next;
  };
  static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
  static Node* NodeOf(POSITION pos) { return reinterpret_cast<Node*>(pos); }
  void Link(Node* n) {
    (n->prev != nullptr ? n->prev->next : head_) = n;
    (n->next != nullptr ? n->next->prev : tail_) = n;
    ++count_;
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  std::size_t count_ = 0;
};
