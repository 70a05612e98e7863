/*
 * Packs bits into 32-bit words and keeps sorted pointers in a multiset, with an iterator that
 * walks a copy of them. The bit vector rests on one rule: the bits of the last word past length_
 * are 0. The constructor, resize and FromWords mask that word, so sum, equality and both images
 * can use whole words unchecked.
 */
#include "platform/core/rwadapters.h"

#include <bit>
#include <memory>

RWBoundsErr::RWBoundsErr(const std::string& what) : std::out_of_range(what) {}
RWBoundsErr::~RWBoundsErr() = default;

namespace pm::platform {
void ThrowBoundsError(std::size_t index, std::size_t length) {
  throw RWBoundsErr("Index (" + std::to_string(index) + ") out of range [0->" +
                    std::to_string(length) + ")");
}
}  // namespace pm::platform

RWBitVec::RWBitVec(std::size_t length, bool initial)
    : length_(length), words_(WordCount(length), initial ? 0xFFFFFFFFu : 0u) {
  // Length 40 gives the mask (1u << 8) - 1 = 0xFF, keeping bits 32 to 39. A multiple of 32 must
  // skip this, since its mask would be 0 and wipe a full word.
  if (initial && length % 32 != 0) words_.back() &= (1u << (length % 32)) - 1;
}

bool RWBitVec::testBit(std::size_t i) const {
  return i < length_ && ((words_[i >> 5] >> (i & 31)) & 1u) != 0;
}

void RWBitVec::setBit(std::size_t i) {
  if (i < length_) words_[i >> 5] |= 1u << (i & 31);
}

void RWBitVec::clearBit(std::size_t i) {
  if (i < length_) words_[i >> 5] &= ~(1u << (i & 31));
}

bool RWBitVec::operator[](std::size_t i) const {
  if (i >= length_) pm::platform::ThrowBoundsError(i, length_);
  return testBit(i);
}

std::size_t RWBitVec::sum() const {
  std::size_t n = 0;
  for (std::uint32_t w : words_) n += static_cast<std::size_t>(std::popcount(w));
  return n;
}

void RWBitVec::resize(std::size_t n) {
  words_.resize(WordCount(n), 0u);
  // Clears the bits cut off by shrinking, so that they do not come back when the vector grows
  // again.
  if (n % 32 != 0 && !words_.empty()) words_.back() &= (1u << (n % 32)) - 1;
  length_ = n;
}

std::size_t RWBitVec::WordCount(std::size_t length) {
  // Length 0 needs its own case because length - 1 would wrap; 32 gives 1 word, 33 gives 2.
  return length == 0 ? 0 : ((length - 1) >> 5) + 1;
}

std::vector<std::uint32_t> RWBitVec::ToWords() const { return words_; }

RWBitVec RWBitVec::FromWords(const std::uint32_t* words, std::size_t count, std::size_t length) {
  RWBitVec v(length);
  if (words == nullptr) count = 0;
  for (std::size_t w = 0; w < v.words_.size() && w < count; ++w) v.words_[w] = words[w];
  if (length % 32 != 0 && !v.words_.empty()) v.words_.back() &= (1u << (length % 32)) - 1;
  return v;
}

std::vector<std::uint8_t> RWBitVec::ToImage() const {
  std::vector<std::uint8_t> out;
  out.reserve(words_.size() * 4);
  for (std::uint32_t w : words_) {
    for (int shift = 0; shift < 32; shift += 8)
      out.push_back(static_cast<std::uint8_t>(w >> shift));
  }
  return out;
}

std::optional<RWBitVec> RWBitVec::FromImage(const std::uint8_t* bytes, std::size_t size,
                                            std::size_t length) {
  std::size_t words = WordCount(length);
  // Dividing size, not multiplying words, keeps a huge length from overflowing the test.
  if (words > size / 4 || (words > 0 && bytes == nullptr)) return std::nullopt;
  std::vector<std::uint32_t> image(words);
  for (std::size_t w = 0; w < words; ++w) {
    const std::uint8_t* p = bytes + 4 * w;
    image[w] = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  return FromWords(image.data(), image.size(), length);
}

RWCollectable::~RWCollectable() = default;

int RWCollectable::compareTo(const RWCollectable* other) const {
  // std::less gives a total order even for unrelated pointers, which the built-in < does not
  // promise.
  std::less<const RWCollectable*> less;
  if (less(this, other)) return -1;
  return less(other, this) ? 1 : 0;
}

RWCollectable* RWBinaryTree::insert(RWCollectable* item) {
  // Order calls compareTo through the stored pointers, so a null must not get in.
  if (item == nullptr) return nullptr;
  items_.insert(item);  // after the items that compare equal
  return item;
}

void RWBinaryTree::clearAndDestroy() {
  // The tree is emptied before the first delete, so no destructor can meet a dangling pointer in
  // it. An item must have been inserted just once, as the multiset keeps duplicates.
  std::vector<RWCollectable*> items(items_.begin(), items_.end());
  items_.clear();
  for (RWCollectable* item : items) std::default_delete<RWCollectable>()(item);
}

RWCollectable* RWBinaryTreeIterator::operator()() {
  if (!started_) {
    items_.assign(tree_.items_.begin(), tree_.items_.end());
    next_ = 0;
    started_ = true;
  }
  return next_ < items_.size() ? items_[next_++] : nullptr;
}

void RWBinaryTreeIterator::reset() {
  started_ = false;
  items_.clear();
  next_ = 0;
}
