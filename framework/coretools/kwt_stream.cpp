/*
 * Moves typed values between callers and a standard stream through a formatter chosen by kind. A
 * constructor settles the underlying stream first and then builds formatters on that stream's
 * buffer, so formatted access and direct positioning work on the same bytes. Insertion prefers the
 * output formatter and falls back to plain text on the iostream; extraction has no fallback and
 * does nothing without an input formatter. An empty m_pxStream marks a stream over a lent istream,
 * and the methods branch on that.
 */
#include "framework/coretools/kwt_stream.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>

#include "platform/core/rwstreams.h"
#include "platform/core/searchpath.h"
#include "platform/core/winpath.h"

KWTStreamError::~KWTStreamError() = default;
const char* KWTStreamError::what() const noexcept {
  return m_nCode == kNotFound ? "stream file not found or not opened"
                              : "stream or formatter could not be made";
}

namespace {

// Opens the file as the classic iostream library does: output creates a
// missing file unless nocreate, noreplace refuses an existing one, output
// alone (without in, app or ate) truncates. False when it is not open.
bool OpenClassic(std::fstream& file, const std::string& host, int mode) {
  // The error_code form answers false where the file system reports an error, with no exception. A
  // directory also counts as not existing here.
  std::error_code ec;
  bool exists = std::filesystem::is_regular_file(host, ec);
  bool in = (mode & kwt_ios::in) != 0;
  bool out = (mode & (kwt_ios::out | kwt_ios::app)) != 0;
  if (!in && !out) return false;
  if ((mode & kwt_ios::nocreate) != 0 && !exists) return false;
  if ((mode & kwt_ios::noreplace) != 0 && out && exists) return false;
  std::ios_base::openmode m = std::ios_base::binary;
  if (in) m |= std::ios_base::in;
  if (out) m |= std::ios_base::out;
  if ((mode & kwt_ios::app) != 0) m |= std::ios_base::app;
  // For example, out alone (0x02) empties an existing file, while in with out (0x03) keeps its
  // contents.
  bool truncate =
      (mode & kwt_ios::trunc) != 0 || (out && !in && (mode & (kwt_ios::app | kwt_ios::ate)) == 0);
  // The standard library refuses to open with app and trunc together, so app wins and the contents
  // stay.
  if (truncate && (m & std::ios_base::app) == 0) m |= std::ios_base::trunc;
  // Reading and writing without truncation needs the file to be there.
  if (out && !exists && (m & (std::ios_base::trunc | std::ios_base::app)) == 0) {
    // Reached for in with out (0x03) on a missing file, which the standard open would refuse. The
    // empty file is closed again at the end of this block, before the real open.
    std::ofstream create(host, std::ios_base::binary);
    if (!create.is_open()) return false;
  }
  file.open(host, m);
  if (!file.is_open()) return false;
  // A file buffer has one position for reading and writing, so seekg places the first write as
  // well.
  if ((mode & kwt_ios::ate) != 0) file.seekg(0, std::ios_base::end);
  return true;
}

// A stream made here; running out of memory is the stream error 0.
template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args) {
  // Only bad_alloc becomes a stream error; whatever else the constructor of T throws passes
  // through.
  try {
    return std::make_shared<T>(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    throw KWTStreamError(KWTStreamError::kNoStream);
  }
}

// A lent stream: shared by the copies, never deleted.
template <class T>
std::shared_ptr<T> Lent(T& object) {
  // The deleter does nothing, so the caller's object must outlive every KWTStream copy that holds
  // this pointer.
  return std::shared_ptr<T>(&object, [](T*) {});
}

}  // namespace

// Null stands for two cases, a kind without a formatter and exhausted memory. The file constructor
// records it, while MakeBothFormatters and the istream constructor throw.
std::unique_ptr<RWvistream> KWTStream::AllocInputFormatter(stream_type kind,
                                                           std::streambuf* buffer) {
  try {
    if (kind == portable) return std::make_unique<RWpistream>(buffer);
    if (kind == binary) return std::make_unique<RWbistream>(buffer);
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

std::unique_ptr<RWvostream> KWTStream::AllocOutputFormatter(stream_type kind,
                                                            std::streambuf* buffer) {
  try {
    if (kind == portable) return std::make_unique<RWpostream>(buffer);
    if (kind == binary) return std::make_unique<RWbostream>(buffer);
  } catch (const std::bad_alloc&) {
  }
  return nullptr;
}

KWTStream::KWTStream(const char* path, stream_type kind, int mode, int /*protection*/,
                     KWTBoolean searchPath)
    : m_bOwns(KWTTrue), m_eType(kind) {
  if (path == nullptr) throw KWTStreamError(KWTStreamError::kNotFound);
  std::string name = path;
  if (searchPath) {
    char found[MAX_PATH + 1];
    // SearchPathA answers 0 when nothing is found, the length without the terminator when the path
    // fits, and the size it needs when the buffer is too small. An n of sizeof found or more
    // therefore means that found holds no usable path.
    DWORD n = SearchPathA(nullptr, path, nullptr, sizeof found, found, nullptr);
    if (n == 0 || n >= sizeof found) throw KWTStreamError(KWTStreamError::kNotFound);
    name.assign(found, n);
  }
  mode |= kwt_ios::binary;
  auto file = Make<std::fstream>();
  if (!OpenClassic(*file, pm::platform::ResolvePath(name), mode))
    throw KWTStreamError(KWTStreamError::kNotFound);
  m_pxStream = file;
  m_pxBuffer = file->rdbuf();
  m_bHasOutputSide = (mode & (kwt_ios::out | kwt_ios::app)) != 0;
  if ((mode & kwt_ios::in) != 0) {
    m_pxInputFormatter = AllocInputFormatter(kind, m_pxBuffer);
    if (!m_pxInputFormatter) m_nErrorFlags |= 1;
  }
  // Kind 2 gets no output formatter and no flag for it; Insert then writes its values to the
  // iostream as text.
  if (m_bHasOutputSide && kind != 2) {
    m_pxOutputFormatter = AllocOutputFormatter(kind, m_pxBuffer);
    if (!m_pxOutputFormatter) m_nErrorFlags |= 1;
  }
}

// Needs m_pxStream to be set. If this throws out of a constructor, the members already filled
// release what they hold, and a lent stream survives through its empty deleter.
void KWTStream::MakeBothFormatters() {
  m_pxBuffer = m_pxStream->rdbuf();
  m_bHasOutputSide = true;
  m_pxInputFormatter = AllocInputFormatter(m_eType, m_pxBuffer);
  m_pxOutputFormatter = AllocOutputFormatter(m_eType, m_pxBuffer);
  if (!m_pxInputFormatter || !m_pxOutputFormatter) throw KWTStreamError(KWTStreamError::kNoStream);
}

// The iostream made here does not delete the buffer, which stays the caller's and must outlive all
// copies.
KWTStream::KWTStream(std::streambuf& buffer, stream_type kind) : m_bOwns(KWTTrue), m_eType(kind) {
  m_pxStream = Make<std::iostream>(&buffer);
  MakeBothFormatters();
}

KWTStream::KWTStream(std::iostream& stream, stream_type kind) : m_eType(kind) {
  m_pxStream = Lent(stream);
  MakeBothFormatters();
}

// m_pxStream stays empty, and the istream is kept as a plain pointer, so it must outlive this
// object and its copies.
KWTStream::KWTStream(std::istream& stream, stream_type kind)
    : m_eType(kind), m_pxInputStream(&stream) {
  m_pxBuffer = stream.rdbuf();
  m_pxInputFormatter = AllocInputFormatter(kind, m_pxBuffer);
  if (!m_pxInputFormatter) throw KWTStreamError(KWTStreamError::kNoStream);
}

// Copying member by member duplicates pointers only, so a read, seek or clear through one copy
// shows in the others.
KWTStream::KWTStream(const KWTStream& other) = default;
KWTStream& KWTStream::operator=(const KWTStream& other) = default;
KWTStream::~KWTStream() = default;

// With an iostream the answers are merged to 0 or 1. If the input formatter has failed and the
// output formatter is still good, fail() and good() both give 1. With neither formatter every
// query gives 0, good() included.
template <class Query>
int KWTStream::State(Query query) const {
  if (!m_pxStream) return m_pxInputFormatter ? query(*m_pxInputFormatter) : 0;
  int state = 0;
  if (m_pxInputFormatter) state |= query(*m_pxInputFormatter);
  if (m_pxOutputFormatter) state |= query(*m_pxOutputFormatter);
  return state != 0 ? 1 : 0;
}

int KWTStream::eof() const {
  return State([](const RWvios& f) { return f.eof(); });
}
int KWTStream::fail() const {
  return State([](const RWvios& f) { return f.fail(); });
}
int KWTStream::bad() const {
  return State([](const RWvios& f) { return f.bad(); });
}
int KWTStream::good() const {
  return State([](const RWvios& f) { return f.good(); });
}

// A formatter is given only the stream buffer, so its state is separate from the stream's. Both
// are reset, because a standard stream left in a failed state ignores seekg and seekp.
void KWTStream::clear(int state) {
  if (m_pxOutputFormatter) m_pxOutputFormatter->clear(state);
  if (m_pxInputFormatter) m_pxInputFormatter->clear(state);
  if (m_pxStream) m_pxStream->clear(static_cast<std::ios_base::iostate>(state));
  if (m_pxInputStream != nullptr)
    m_pxInputStream->clear(static_cast<std::ios_base::iostate>(state));
}

void KWTStream::flush() {
  if (m_pxOutputFormatter)
    m_pxOutputFormatter->flush();
  else if (m_pxStream)
    m_pxStream->flush();
}

// Over an istream neither branch applies, and the value is dropped without an error.
template <class T>
KWTStream& KWTStream::Insert(T v) {
  if (m_pxOutputFormatter)
    *m_pxOutputFormatter << v;
  else if (m_pxStream)
    *m_pxStream << v;
  return *this;
}

// Without an input formatter v keeps its old value, so callers should give it one beforehand.
template <class T>
KWTStream& KWTStream::Extract(T& v) {
  if (m_pxInputFormatter) *m_pxInputFormatter >> v;
  return *this;
}

// Written as a long because the matching operator>> reads a long; the two must change together.
KWTStream& KWTStream::operator<<(KWTBoolean v) { return Insert(static_cast<long>(v)); }

// The plain branch writes by length, so bytes after an embedded zero are kept.
KWTStream& KWTStream::operator<<(const RWCString& v) {
  if (m_pxOutputFormatter)
    v.saveOn(*m_pxOutputFormatter);
  else if (m_pxStream)
    m_pxStream->write(v.data(), static_cast<std::streamsize>(v.length()));
  return *this;
}

// The cast selects the RWCString overload; without it this operator would call itself.
KWTStream& KWTStream::operator<<(const KWTString& v) {
  return *this << static_cast<const RWCString&>(v);
}

// Inserting a null char pointer into a standard stream is undefined, hence the test on that
// branch.
KWTStream& KWTStream::operator<<(const char* v) {
  if (m_pxOutputFormatter)
    *m_pxOutputFormatter << v;
  else if (m_pxStream && v != nullptr)
    *m_pxStream << v;
  return *this;
}

KWTStream& KWTStream::operator<<(double v) { return Insert(v); }
KWTStream& KWTStream::operator<<(float v) { return Insert(v); }
KWTStream& KWTStream::operator<<(unsigned long v) { return Insert(v); }
KWTStream& KWTStream::operator<<(long v) { return Insert(v); }
KWTStream& KWTStream::operator<<(unsigned short v) { return Insert(v); }
KWTStream& KWTStream::operator<<(short v) { return Insert(v); }
KWTStream& KWTStream::operator<<(unsigned int v) { return Insert(v); }
KWTStream& KWTStream::operator<<(int v) { return Insert(v); }
// Without a formatter, character types go out as characters: 65 is written as A, where the int
// overload writes the digits 65.
KWTStream& KWTStream::operator<<(unsigned char v) { return Insert(v); }
KWTStream& KWTStream::operator<<(char v) { return Insert(v); }

// Read into a local first, so that a failed read leaves v untouched.
KWTStream& KWTStream::operator>>(KWTBoolean& v) {
  long stored = 0;
  if (m_pxInputFormatter) {
    *m_pxInputFormatter >> stored;
    if (!m_pxInputFormatter->fail()) v = static_cast<KWTBoolean>(stored);
  }
  return *this;
}

KWTStream& KWTStream::operator>>(RWCString& v) {
  if (m_pxInputFormatter) v.restoreFrom(*m_pxInputFormatter);
  return *this;
}

KWTStream& KWTStream::operator>>(KWTString& v) { return *this >> static_cast<RWCString&>(v); }
KWTStream& KWTStream::operator>>(double& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(float& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(unsigned long& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(long& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(unsigned short& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(short& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(unsigned int& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(int& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(unsigned char& v) { return Extract(v); }
KWTStream& KWTStream::operator>>(char& v) { return Extract(v); }

// The formatter's state is not touched here, so after a read has hit the end, call clear() as
// well.
void KWTStream::seekg(long position) {
  if (m_pxStream)
    m_pxStream->seekg(position);
  else if (m_pxInputStream != nullptr)
    m_pxInputStream->seekg(position);
}

void KWTStream::seekg(long offset, std::ios_base::seekdir direction) {
  if (m_pxStream)
    m_pxStream->seekg(offset, direction);
  else if (m_pxInputStream != nullptr)
    m_pxInputStream->seekg(offset, direction);
}

long KWTStream::tellg() {
  if (m_pxStream) return static_cast<long>(m_pxStream->tellg());
  if (m_pxInputStream != nullptr) return static_cast<long>(m_pxInputStream->tellg());
  return -1;
}

// On a file opened with app, each write still goes to the end, whatever position is set here.
void KWTStream::seekp(long position) {
  if (m_pxStream && m_bHasOutputSide) m_pxStream->seekp(position);
}

void KWTStream::seekp(long offset, std::ios_base::seekdir direction) {
  if (m_pxStream && m_bHasOutputSide) m_pxStream->seekp(offset, direction);
}

// Only the iostream is tested for, so a file opened for input alone answers with its single file
// position.
long KWTStream::tellp() {
  if (!m_pxStream) throw KWTStreamError(KWTStreamError::kNoStream);
  return static_cast<long>(m_pxStream->tellp());
}

// The character goes back beneath the formatter as a raw byte, and the next extraction takes it as
// part of its input.
void KWTStream::putback(char c) {
  if (m_pxStream) m_pxStream->putback(c);
}
