/*
 * Each operation is forwarded to the container C, whose tail is the top of the stack: push appends
 * there, and pop and top read from there. A container given as C must offer append, removeLast,
 * last, entries and clear.
 */
#pragma once
// Last-in, first-out stacks over a doubly linked value list. pop and top of
// an empty stack throw KWTStackTNoItems.
#include <cstddef>

#include "coretools_export.h"
#include "framework/coretools/kwt_exception.h"
#include "framework/coretools/kwt_list.h"

class CORETOOLS_API KWTStackTNoItems : public KWTException {
 public:
  ~KWTStackTNoItems() override;
  const char* what() const noexcept override;
};

template <class T, class C>
class KWTStackT {
 public:
  KWTStackT() = default;
  virtual ~KWTStackT() = default;
  virtual void clear() { list_.clear(); }
  virtual std::size_t entries() const { return list_.entries(); }
  virtual KWTBoolean isEmpty() const { return ToKWTBoolean(list_.entries() == 0); }
  virtual T pop() {
    // Tested first, so that the list is not asked for an item while it is empty.
    if (list_.entries() == 0) throw KWTStackTNoItems();
    return list_.removeLast();
  }
  virtual void push(const T& value) { list_.append(value); }
  virtual T top() const {
    if (list_.entries() == 0) throw KWTStackTNoItems();
    return list_.last();
  }

 private:
  C list_;
};

template <class T>
class KWTListStackT : public KWTStackT<T, KWTDList<T>> {};
