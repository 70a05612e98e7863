#pragma once
// The virtual streams of the Rogue Wave Tools.h++ class library: typed
// insertion and extraction of the scalar types and strings, each formatter
// over a std::streambuf it does not own.
//
//  - RWpistream / RWpostream: the portable kind, one decimal text per value;
//  - RWbistream / RWbostream: the binary kind, little-endian fixed widths
//    with the sizes of the 32-bit machine the stored files come from.
//
// The encodings are written down in docs/stream_encoding.md; files written
// by either kind depend on them, so they never change.
//
// Each formatter keeps its own state (the std::ios_base iostate bits as an
// int). A failed read sets fail (and eof when the data ended) and leaves the
// value alone; once failed, later reads and writes do nothing until clear().
// A long or unsigned long that does not fit 32 bits is not written: the
// stream fails instead. A stored string whose count is larger than the bytes
// that follow fails and gives the empty string; nothing larger than what
// arrives is ever allocated.
#include <cstddef>
#include <cstdint>
#include <ios>
#include <streambuf>
#include <string>

#include "platform_core_export.h"

class PLATFORM_CORE_API RWvios {
 public:
  virtual ~RWvios();
  virtual int eof() const = 0;
  virtual int fail() const = 0;
  virtual int bad() const = 0;
  virtual int good() const = 0;
  virtual int rdstate() const = 0;
  virtual void clear(int state = 0) = 0;
};

class PLATFORM_CORE_API RWvistream : public RWvios {
 public:
  virtual RWvistream& operator>>(char& v) = 0;
  virtual RWvistream& operator>>(unsigned char& v) = 0;
  virtual RWvistream& operator>>(short& v) = 0;
  virtual RWvistream& operator>>(unsigned short& v) = 0;
  virtual RWvistream& operator>>(int& v) = 0;
  virtual RWvistream& operator>>(unsigned int& v) = 0;
  virtual RWvistream& operator>>(long& v) = 0;
  virtual RWvistream& operator>>(unsigned long& v) = 0;
  virtual RWvistream& operator>>(float& v) = 0;
  virtual RWvistream& operator>>(double& v) = 0;
  // A stored string (count and bytes) into out; on failure out is empty.
  virtual RWvistream& getString(std::string& out) = 0;
};

class PLATFORM_CORE_API RWvostream : public RWvios {
 public:
  virtual RWvostream& operator<<(char v) = 0;
  virtual RWvostream& operator<<(unsigned char v) = 0;
  virtual RWvostream& operator<<(short v) = 0;
  virtual RWvostream& operator<<(unsigned short v) = 0;
  virtual RWvostream& operator<<(int v) = 0;
  virtual RWvostream& operator<<(unsigned int v) = 0;
  virtual RWvostream& operator<<(long v) = 0;
  virtual RWvostream& operator<<(unsigned long v) = 0;
  virtual RWvostream& operator<<(float v) = 0;
  virtual RWvostream& operator<<(double v) = 0;
  // A zero-terminated text is stored as a string of its length (a null
  // pointer as the empty string), so it reads back with getString.
  virtual RWvostream& operator<<(const char* text) = 0;
  virtual RWvostream& putString(const char* bytes, std::size_t n) = 0;
  virtual RWvostream& flush() = 0;
};

namespace pm::platform {

// The state every formatter keeps.
class PLATFORM_CORE_API StreamFormatterState {
 public:
  explicit StreamFormatterState(std::streambuf* buffer) : buffer_(buffer) {}
  int State() const { return state_; }
  void SetState(int state) { state_ = state; }
  void AddState(std::ios_base::iostate bits) { state_ |= static_cast<int>(bits); }
  bool Ok() const { return state_ == 0 && buffer_ != nullptr; }
  std::streambuf* Buffer() const { return buffer_; }

 private:
  std::streambuf* buffer_;
  int state_ = 0;
};

}  // namespace pm::platform

// Shared state queries of the four formatters.
#define PM_RW_FORMATTER_STATE                                                     \
  int eof() const override { return (st_.State() & std::ios_base::eofbit) != 0; } \
  int fail() const override {                                                     \
    return (st_.State() & (std::ios_base::failbit | std::ios_base::badbit)) != 0; \
  }                                                                               \
  int bad() const override { return (st_.State() & std::ios_base::badbit) != 0; } \
  int good() const override { return st_.State() == 0; }                          \
  int rdstate() const override { return st_.State(); }                            \
  void clear(int state = 0) override { st_.SetState(state); }

class PLATFORM_CORE_API RWpistream : public RWvistream {
 public:
  explicit RWpistream(std::streambuf* buffer);
  explicit RWpistream(std::streambuf& buffer) : RWpistream(&buffer) {}
  PM_RW_FORMATTER_STATE
  RWvistream& operator>>(char& v) override;
  RWvistream& operator>>(unsigned char& v) override;
  RWvistream& operator>>(short& v) override;
  RWvistream& operator>>(unsigned short& v) override;
  RWvistream& operator>>(int& v) override;
  RWvistream& operator>>(unsigned int& v) override;
  RWvistream& operator>>(long& v) override;
  RWvistream& operator>>(unsigned long& v) override;
  RWvistream& operator>>(float& v) override;
  RWvistream& operator>>(double& v) override;
  RWvistream& getString(std::string& out) override;

 private:
  template <class T>
  RWvistream& ReadInteger(T& v);
  template <class T>
  RWvistream& ReadFloating(T& v);
  // The text of one value up to its line feed (consumed); false when none.
  bool ReadToken(std::string& token, char end);
  pm::platform::StreamFormatterState st_;
};

class PLATFORM_CORE_API RWpostream : public RWvostream {
 public:
  explicit RWpostream(std::streambuf* buffer);
  explicit RWpostream(std::streambuf& buffer) : RWpostream(&buffer) {}
  PM_RW_FORMATTER_STATE
  RWvostream& operator<<(char v) override;
  RWvostream& operator<<(unsigned char v) override;
  RWvostream& operator<<(short v) override;
  RWvostream& operator<<(unsigned short v) override;
  RWvostream& operator<<(int v) override;
  RWvostream& operator<<(unsigned int v) override;
  RWvostream& operator<<(long v) override;
  RWvostream& operator<<(unsigned long v) override;
  RWvostream& operator<<(float v) override;
  RWvostream& operator<<(double v) override;
  RWvostream& operator<<(const char* text) override;
  RWvostream& putString(const char* bytes, std::size_t n) override;
  RWvostream& flush() override;

 private:
  RWvostream& WriteSigned(std::int64_t v);
  RWvostream& WriteUnsigned(std::uint64_t v);
  RWvostream& WriteText(const char* text, std::size_t n);
  pm::platform::StreamFormatterState st_;
};

class PLATFORM_CORE_API RWbistream : public RWvistream {
 public:
  explicit RWbistream(std::streambuf* buffer);
  explicit RWbistream(std::streambuf& buffer) : RWbistream(&buffer) {}
  PM_RW_FORMATTER_STATE
  RWvistream& operator>>(char& v) override;
  RWvistream& operator>>(unsigned char& v) override;
  RWvistream& operator>>(short& v) override;
  RWvistream& operator>>(unsigned short& v) override;
  RWvistream& operator>>(int& v) override;
  RWvistream& operator>>(unsigned int& v) override;
  RWvistream& operator>>(long& v) override;
  RWvistream& operator>>(unsigned long& v) override;
  RWvistream& operator>>(float& v) override;
  RWvistream& operator>>(double& v) override;
  RWvistream& getString(std::string& out) override;

 private:
  // n little-endian bytes into the low bytes of v; false on a short read.
  bool ReadLittle(std::uint64_t& v, int n);
  pm::platform::StreamFormatterState st_;
};

class PLATFORM_CORE_API RWbostream : public RWvostream {
 public:
  explicit RWbostream(std::streambuf* buffer);
  explicit RWbostream(std::streambuf& buffer) : RWbostream(&buffer) {}
  PM_RW_FORMATTER_STATE
  RWvostream& operator<<(char v) override;
  RWvostream& operator<<(unsigned char v) override;
  RWvostream& operator<<(short v) override;
  RWvostream& operator<<(unsigned short v) override;
  RWvostream& operator<<(int v) override;
  RWvostream& operator<<(unsigned int v) override;
  RWvostream& operator<<(long v) override;
  RWvostream& operator<<(unsigned long v) override;
  RWvostream& operator<<(float v) override;
  RWvostream& operator<<(double v) override;
  RWvostream& operator<<(const char* text) override;
  RWvostream& putString(const char* bytes, std::size_t n) override;
  RWvostream& flush() override;

 private:
  RWvostream& WriteLittle(std::uint64_t v, int n);
  RWvostream& WriteBytes(const char* bytes, std::size_t n);
  pm::platform::StreamFormatterState st_;
};

#undef PM_RW_FORMATTER_STATE
