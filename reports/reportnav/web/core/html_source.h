#pragma once
// Sources of HTML text: a file read through one 4096-byte window, a
// resource of the library and a string (both read in place), the reader
// the tokenizer reads them through, and the tokenizer itself.
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/core/wintypes.h"

namespace pm::reportnav::web {

class CHtmlElement;

inline constexpr int kHtmlWindowSize = 4096;

class CHtmlFile {
 public:
  CHtmlFile() = default;
  virtual ~CHtmlFile();
  CHtmlFile(const CHtmlFile&) = delete;
  CHtmlFile& operator=(const CHtmlFile&) = delete;

  virtual bool Open(const char* path);
  virtual bool GetFolder(std::string& out) const;
  virtual bool GetTitle(std::string& out) const;
  virtual bool GetExtension(std::string& out) const;
  virtual std::time_t GetModifiedTime() const;
  virtual bool FillBuffer();
  virtual char* GetBuffer();

  const std::string& Path() const { return path_; }
  std::string name;

  // The window.
  char* buffer = nullptr;
  int capacity = 0;
  int length = 0;
  int position = 0;
  int totalRead = 0;
  bool sourceOpen = false;
  bool endOfData = false;

 protected:
  bool ownsBuffer_ = true;
  std::string path_;
  std::FILE* file_ = nullptr;
};

class CHtmlResource : public CHtmlFile {
 public:
  bool Open(const char* resourceName) override;
  bool GetFolder(std::string& out) const override;
  bool GetTitle(std::string& out) const override;
  bool GetExtension(std::string& out) const override;
  std::time_t GetModifiedTime() const override { return 0; }
};

class CHtmlString : public CHtmlFile {
 public:
  explicit CHtmlString(std::string text);
  bool GetFolder(std::string& out) const override;
  bool GetTitle(std::string& out) const override;
  bool GetExtension(std::string& out) const override;
  std::time_t GetModifiedTime() const override { return 0; }

 private:
  std::string text_;
};

// reader(source, out text, count, stop character, out length).
using HtmlReader = BOOL (*)(void* source, const char** text, int count, char stop, int* length);
BOOL ReadHtmlSource(void* source, const char** text, int count, char stop, int* length);

// Token codes.
inline constexpr WORD kTokenElement = 0;
inline constexpr WORD kTokenEndTag = 1;
inline constexpr WORD kTokenComponent = 2;
inline constexpr WORD kTokenComponentEnd = 3;
inline constexpr WORD kTokenText = 4;
inline constexpr WORD kTokenSyntaxError = 5;
inline constexpr WORD kTokenEnd = 6;

WORD ReadHtmlToken(HtmlReader reader, void* source, WORD& tagId, CHtmlElement*& element);
WORD ReadKwTag(HtmlReader reader, void* source, WORD& tagId, CHtmlElement*& element);
bool NextHtmlWord(const char*& text, int& length, std::string& word);
bool ParseHtmlAttribute(const char*& text, int& length, std::string& name, std::string& value);

// Where export styles named as files are looked for (the browser's data
// folder unless set).
void SetExportStyleFolder(const std::string& folder);

}  // namespace pm::reportnav::web
