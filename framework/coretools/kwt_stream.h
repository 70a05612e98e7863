#pragma once
// KWTStream: the typed value stream of the framework's persistent data (the
// framework persistence stream derives from it, target description files use
// it). It sits on a file, a stream buffer, an iostream or an istream and puts
// a formatter between its typed operators and that stream: the portable
// formatter for kind 0, the binary one for kind 1 (platform/core/rwstreams.h;
// the byte encodings are in docs/stream_encoding.md). Any other kind gets no
// formatter.
//
// Read and write failures are never thrown: they show in eof, fail, bad and
// good, which callers test. With both formatters a state query is the OR of
// the two formatters' answers.
//
// Copies share the formatters and the underlying stream; whatever the
// stream owns is freed once, when the last copy goes.
#include <ios>
#include <iosfwd>
#include <memory>

#include "coretools_export.h"
#include "framework/coretools/kwt_exception.h"
#include "framework/coretools/kwt_string.h"

class RWvistream;
class RWvostream;

class CORETOOLS_API KWTStreamError : public KWTException {
 public:
  // 0: the stream or a formatter could not be made, or an output position
  // was asked of a stream that has no output side.
  static constexpr int kNoStream = 0;
  // 1: the file was not found along the search path or could not be opened.
  static constexpr int kNotFound = 1;

  explicit KWTStreamError(int code) : m_nCode(code) {}
  ~KWTStreamError() override;
  int GetCode() const { return m_nCode; }
  const char* what() const noexcept override;

 private:
  int m_nCode;
};

// The open modes of the classic iostream library, as the file constructor
// takes them.
namespace kwt_ios {
inline constexpr int in = 0x01;
inline constexpr int out = 0x02;
inline constexpr int ate = 0x04;
inline constexpr int app = 0x08;
inline constexpr int trunc = 0x10;
inline constexpr int nocreate = 0x20;
inline constexpr int noreplace = 0x40;
inline constexpr int binary = 0x80;
}  // namespace kwt_ios

class CORETOOLS_API KWTStream {
 public:
  enum stream_type : int { portable = 0, binary = 1 };

  // Opens the file (always untranslated). With searchPath the name is
  // looked up along the search path for files first (platform SearchPath);
  // not found, or not opened, throws KWTStreamError 1. A formatter the mode
  // asks for that cannot be made is only flagged inside (test good()); a
  // file opened for writing with a kind other than 0 or 1 writes values as
  // plain text. The protection (sharing) argument is accepted and not used:
  // files are not locked against other openers here.
  KWTStream(const char* path, stream_type kind, int mode, int protection, KWTBoolean searchPath);
  // Over a buffer (owns the iostream it makes over it) or a lent iostream:
  // both formatters; a kind without formatters throws KWTStreamError 0.
  KWTStream(std::streambuf& buffer, stream_type kind);
  KWTStream(std::iostream& stream, stream_type kind);
  // Over a lent istream: the input formatter only.
  KWTStream(std::istream& stream, stream_type kind);
  KWTStream(const KWTStream& other);
  KWTStream& operator=(const KWTStream& other);
  virtual ~KWTStream();

  virtual int eof() const;
  virtual int fail() const;
  virtual int bad() const;
  virtual int good() const;
  virtual void clear(int state = 0);
  virtual void flush();

  virtual KWTStream& operator<<(KWTBoolean v);
  virtual KWTStream& operator<<(const RWCString& v);
  virtual KWTStream& operator<<(const KWTString& v);
  virtual KWTStream& operator<<(const char* v);
  virtual KWTStream& operator<<(double v);
  virtual KWTStream& operator<<(float v);
  virtual KWTStream& operator<<(unsigned long v);
  virtual KWTStream& operator<<(long v);
  virtual KWTStream& operator<<(unsigned short v);
  virtual KWTStream& operator<<(short v);
  virtual KWTStream& operator<<(unsigned int v);
  virtual KWTStream& operator<<(int v);
  virtual KWTStream& operator<<(unsigned char v);
  virtual KWTStream& operator<<(char v);

  virtual KWTStream& operator>>(KWTBoolean& v);
  virtual KWTStream& operator>>(RWCString& v);
  virtual KWTStream& operator>>(KWTString& v);
  virtual KWTStream& operator>>(double& v);
  virtual KWTStream& operator>>(float& v);
  virtual KWTStream& operator>>(unsigned long& v);
  virtual KWTStream& operator>>(long& v);
  virtual KWTStream& operator>>(unsigned short& v);
  virtual KWTStream& operator>>(short& v);
  virtual KWTStream& operator>>(unsigned int& v);
  virtual KWTStream& operator>>(int& v);
  virtual KWTStream& operator>>(unsigned char& v);
  virtual KWTStream& operator>>(char& v);

  // Read position of the iostream, or of the istream when there is none.
  void seekg(long position);
  void seekg(long offset, std::ios_base::seekdir direction);
  long tellg();
  // Write position of the iostream. seekp does nothing on a stream without
  // an output side (an istream, or a file opened for input only, whose one
  // file position it would otherwise move); tellp throws KWTStreamError 0
  // on an istream.
  void seekp(long position);
  void seekp(long offset, std::ios_base::seekdir direction);
  long tellp();
  // Back into the iostream's input side; nothing without an iostream.
  void putback(char c);

 protected:
  // A new formatter of the kind over the buffer, or null for another kind.
  static std::unique_ptr<RWvistream> AllocInputFormatter(stream_type kind, std::streambuf* buffer);
  static std::unique_ptr<RWvostream> AllocOutputFormatter(stream_type kind, std::streambuf* buffer);

 private:
  template <class T>
  KWTStream& Insert(T v);
  template <class T>
  KWTStream& Extract(T& v);
  template <class Query>
  int State(Query query) const;
  void MakeBothFormatters();

  std::shared_ptr<RWvistream> m_pxInputFormatter;
  std::shared_ptr<RWvostream> m_pxOutputFormatter;
  std::shared_ptr<std::iostream> m_pxStream;
  std::streambuf* m_pxBuffer = nullptr;
  KWTBoolean m_bOwns = KWTFalse;
  stream_type m_eType = portable;
  // Bit 0: a formatter the file's open mode asked for could not be made.
  int m_nErrorFlags = 0;
  std::istream* m_pxInputStream = nullptr;
  bool m_bHasOutputSide = false;
};
