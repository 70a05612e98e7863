#pragma once
// Filters, sorters and the filtered, sorted iterator the framework's
// iterators are built on.
#include <algorithm>
#include <memory>
#include <vector>

#include "framework/coretools/kwt_string.h"

template <class T>
class KWTFilter {
 public:
  virtual ~KWTFilter() = default;
  // True to accept the element.
  virtual KWTBoolean Test(T& element) = 0;
};

template <class T>
class KWTSorter {
 public:
  virtual ~KWTSorter() = default;
  // Orders the n items in place; the base leaves them as they are.
  virtual void Sort(T* items, long n) {
    (void)items;
    (void)n;
  }
  // Negative, 0 or positive as a sorts before, with or after b; the base
  // finds every pair equal.
  virtual long Compare(const T& a, const T& b) {
    (void)a;
    (void)b;
    return 0;
  }
};

// An iterator over a container's values, optionally filtered and sorted.
//
// Subclasses supply the walk over the container (Restart_, Step_,
// GetRawCount_, GetRawValue_). Reset(KWTTrue) prepares the walk: with a
// sorter it copies the accepted values (all of them without a filter) into
// a buffer, sorts it and hands it to SetBuffer_ (null when none is
// accepted); with only a filter it counts the accepted values. The buffer
// hooks may be replaced, for example to keep something else than the values
// in the buffer; they are called only in sorted mode.
template <class T>
class KWTIter {
 public:
  KWTIter(KWTFilter<T>* filter = nullptr, KWTSorter<T>* sorter = nullptr)
      : m_pxFilter(filter), m_pxSorter(sorter) {}
  KWTIter(const KWTIter&) = delete;
  KWTIter& operator=(const KWTIter&) = delete;
  virtual ~KWTIter() = default;

  // Back before the first value; with prepare the count (and, with a
  // sorter, the sorted buffer) is taken again from the container.
  void Reset(KWTBoolean prepare) {
    Restart_();
    m_nPosition = -1;
    if (!prepare) return;
    if (m_pxSorter != nullptr) {
      std::vector<T> accepted;
      while (Step_()) {
        T value = GetRawValue_();
        if (Accepts(value)) accepted.push_back(value);
      }
      Restart_();
      long n = static_cast<long>(accepted.size());
      std::unique_ptr<T[]> buffer;
      if (n > 0) {
        buffer = std::make_unique<T[]>(accepted.size());
        std::copy(accepted.begin(), accepted.end(), buffer.get());
        m_pxSorter->Sort(buffer.get(), n);
      }
      m_nCount = n;
      SetBuffer_(std::move(buffer), n);
    } else if (m_pxFilter != nullptr) {
      long n = 0;
      while (Step_()) {
        T value = GetRawValue_();
        if (Accepts(value)) ++n;
      }
      Restart_();
      m_nCount = n;
    }
  }

  long GetCount() const {
    return m_pxFilter == nullptr && m_pxSorter == nullptr ? GetRawCount_() : m_nCount;
  }

  // To the next accepted value (the next valid buffer entry when sorted).
  KWTBoolean operator++() {
    if (m_pxSorter != nullptr) {
      while (++m_nPosition < m_nCount)
        if (IsValidBufferValue_(m_nPosition)) return KWTTrue;
      m_nPosition = m_nCount;
      return KWTFalse;
    }
    while (Step_()) {
      if (m_pxFilter == nullptr) return KWTTrue;
      T value = GetRawValue_();
      if (Accepts(value)) return KWTTrue;
    }
    return KWTFalse;
  }

  T GetValue() const {
    if (m_pxSorter != nullptr) return GetBufferValue_(m_nPosition);
    return GetRawValue_();
  }

 protected:
  virtual void Restart_() = 0;
  virtual bool Step_() = 0;
  virtual long GetRawCount_() const = 0;
  virtual T GetRawValue_() const = 0;

  // Keeps the sorted buffer of length values (null when none).
  virtual void SetBuffer_(std::unique_ptr<T[]> buffer, long length) {
    (void)length;
    m_pxBuffer = std::move(buffer);
  }
  // The entry at index; a default value outside the buffer.
  virtual T GetBufferValue_(long index) const {
    if (!m_pxBuffer || index < 0 || index >= m_nCount) return T();
    return m_pxBuffer[static_cast<std::size_t>(index)];
  }
  virtual KWTBoolean IsValidBufferValue_(long index) const {
    (void)index;
    return KWTTrue;
  }

  KWTFilter<T>* GetFilter() const { return m_pxFilter; }
  KWTSorter<T>* GetSorter() const { return m_pxSorter; }

 private:
  bool Accepts(T& value) { return m_pxFilter == nullptr || m_pxFilter->Test(value); }

  KWTFilter<T>* m_pxFilter;
  KWTSorter<T>* m_pxSorter;
  long m_nCount = 0;
  long m_nPosition = -1;
  std::unique_ptr<T[]> m_pxBuffer;
};
