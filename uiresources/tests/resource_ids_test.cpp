// The named command, string and help ids of command_ids.h, string_ids.h and
// help_ids.h, read as text and checked against the compiled resources: every
// name is an id the scripts define, with the menu path, key, tooltip, prompt,
// text or dialog caption its comment gives; no id has two names; every
// command of the menus, toolbars and accelerator tables and every string of
// the table has a name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::MenuItem;

struct NamedId {
  std::string name;
  UINT id = 0;
  std::string comment;
  int line = 0;
};

// Every declaration of the header; a line that declares something in
// another form is a failure, so nothing escapes the check.
std::vector<NamedId> ReadHeader(const std::string& file) {
  std::ifstream in(std::string(PM_UIRESOURCES_DIR) + "/" + file);
  EXPECT_TRUE(in.good()) << file;
  static const std::regex decl(
      R"(^inline constexpr (?:UINT|StringId|HelpId|CommandId) (k\w+)(?: = |\{)(\d+)\}?;  // (.*)$)");
  std::vector<NamedId> out;
  std::string text;
  // The ids stand between "// clang-format off" and "on"; the kind's type
  // and its conversions come before them.
  bool ids = false;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (text == "// clang-format off" || text == "// clang-format on") {
      ids = text == "// clang-format off";
    } else if (std::regex_match(text, m, decl)) {
      out.push_back({m[1], static_cast<UINT>(std::stoul(m[2])), m[3], line});
    } else if (ids) {
      EXPECT_EQ(text.find("constexpr"), std::string::npos)
          << file << ":" << line << ": a declaration the check cannot read: " << text;
    }
  }
  return out;
}

// The table's Windows-1252 bytes as the header's UTF-8 comments spell them.
std::string Utf8(const std::string& text) {
  static const char16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                   0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  std::string out;
  for (unsigned char c : text) {
    const unsigned u = c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return out;
}

std::string Load(UINT id) {
  char buffer[4096];
  const int n = LoadString(GetRC_Handle(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// A caption as a menu path shows it: no mnemonic marks, no shortcut text.
std::string Caption(const std::string& text) {
  std::string out;
  for (char c : text.substr(0, text.find('\t'))) {
    if (c != '&') out += c;
  }
  return out;
}

void CollectPaths(const std::vector<MenuItem>& items, const std::string& prefix,
                  std::multimap<UINT, std::string>& paths) {
  for (const MenuItem& item : items) {
    const std::string path =
        prefix.empty() ? Caption(item.text) : prefix + " > " + Caption(item.text);
    if ((item.flags & MF_POPUP) != 0) {
      CollectPaths(item.items, path, paths);
    } else if ((item.flags & MF_SEPARATOR) == 0 && item.id != 0) {
      paths.emplace(item.id, path);
    }
  }
}

std::string KeyName(const pm::platform::AccelEntry& a) {
  static const std::map<WORD, std::string> names = {{0x1B, "Esc"},  {0x23, "End"}, {0x24, "Home"},
                                                    {0x25, "Left"}, {0x26, "Up"},  {0x27, "Right"},
                                                    {0x28, "Down"}};
  std::string key;
  if ((a.fVirt & FCONTROL) != 0) key += "Ctrl+";
  if ((a.fVirt & FSHIFT) != 0) key += "Shift+";
  if ((a.fVirt & FALT) != 0) key += "Alt+";
  if (auto it = names.find(a.key); it != names.end()) return key + it->second;
  if (a.key >= 0x70 && a.key <= 0x7B) return key + "F" + std::to_string(a.key - 0x6F);
  return key + static_cast<char>(a.key);
}

// The resources' own view of every command: menu paths, keys, toolbar buttons.
struct Commands {
  std::multimap<UINT, std::string> paths;
  std::multimap<UINT, std::string> keys;
  std::set<UINT> buttons;
};

const Commands& ScriptCommands() {
  static const Commands commands = [] {
    Commands c;
    for (WORD id = 25100; id <= 25199; ++id) {
      if (auto menu = pm::platform::LoadMenuTemplate(GetRC_Handle(), MAKEINTRESOURCE(id))) {
        CollectPaths(menu->items, "", c.paths);
      }
      if (auto table = pm::platform::LoadAcceleratorTable(GetRC_Handle(), MAKEINTRESOURCE(id))) {
        for (const auto& a : *table) c.keys.emplace(a.cmd, KeyName(a));
      }
      if (auto bar = pm::platform::LoadToolbarTemplate(GetRC_Handle(), MAKEINTRESOURCE(id))) {
        for (WORD b : bar->items) {
          if (b != 0) c.buttons.insert(b);
        }
      }
    }
    return c;
  }();
  return commands;
}

bool HasPair(const std::multimap<UINT, std::string>& map, UINT id, const std::string& text) {
  auto [from, to] = map.equal_range(id);
  for (auto it = from; it != to; ++it) {
    if (it->second == text) return true;
  }
  return false;
}

// The comment's quoted text, with the header's escapes undone.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

void ExpectOneNamePerIdAndValue(const std::vector<NamedId>& ids, const char* file) {
  std::map<UINT, std::string> byId;
  std::set<std::string> names;
  for (const NamedId& n : ids) {
    EXPECT_TRUE(names.insert(n.name).second) << file << ":" << n.line << ": " << n.name << " twice";
    auto [it, fresh] = byId.emplace(n.id, n.name);
    EXPECT_TRUE(fresh) << file << ":" << n.line << ": " << n.id << " is named " << it->second
                       << " and " << n.name;
  }
}

TEST(ResourceIds, EveryCommandNameIsAScriptCommandWithItsCaptionKeyOrPrompt) {
  const auto ids = ReadHeader("command_ids.h");
  ASSERT_GT(ids.size(), 250u);
  ExpectOneNamePerIdAndValue(ids, "command_ids.h");
  const Commands& c = ScriptCommands();
  for (const NamedId& n : ids) {
    SCOPED_TRACE("command_ids.h:" + std::to_string(n.line) + ": " + n.name);
    EXPECT_EQ(n.name.rfind("kCmd", 0), 0u);
    const std::string& comment = n.comment;
    if (comment.rfind("menu: ", 0) == 0) {
      EXPECT_TRUE(HasPair(c.paths, n.id, comment.substr(6)))
          << "no menu item " << n.id << " at " << comment.substr(6);
    } else if (comment.rfind("key: ", 0) == 0) {
      const std::string key = comment.substr(5, comment.find(" (") - 5);
      EXPECT_TRUE(HasPair(c.keys, n.id, key)) << "no key " << key << " for " << n.id;
      EXPECT_EQ(Load(n.id), "") << "a keyboard command has no prompt";
    } else if (comment.rfind("tip: ", 0) == 0) {
      const std::string prompt = Load(n.id);
      const size_t nl = prompt.find('\n');
      ASSERT_NE(nl, std::string::npos) << "no tooltip for " << n.id;
      EXPECT_EQ(prompt.substr(nl + 1, prompt.find('\n', nl + 1) - nl - 1), comment.substr(5));
    } else if (comment.rfind("prompt: ", 0) == 0) {
      EXPECT_EQ(Load(n.id), comment.substr(8));
    } else if (comment.rfind("request: ", 0) == 0) {
      // Sent by the program itself: no menu item, key, button or prompt.
      EXPECT_EQ(c.paths.count(n.id) + c.keys.count(n.id) + c.buttons.count(n.id), 0u);
      EXPECT_EQ(Load(n.id), "") << "a request has no prompt";
    } else if (comment == "range") {
      // A run-time range: its ends come in pairs and hold no script command.
      const bool first = n.name.ends_with("First");
      ASSERT_TRUE(first || n.name.ends_with("Last"));
      if (first) {
        const std::string last = n.name.substr(0, n.name.size() - 5) + "Last";
        const auto it =
            std::find_if(ids.begin(), ids.end(), [&](const NamedId& x) { return x.name == last; });
        ASSERT_NE(it, ids.end()) << "no " << last;
        for (UINT id = n.id; id <= it->id; ++id) {
          EXPECT_EQ(c.paths.count(id) + c.keys.count(id) + c.buttons.count(id), 0u) << id;
        }
      }
    } else {
      ADD_FAILURE() << "a comment that names no menu item, key, tooltip or prompt: " << comment;
    }
  }
}

TEST(ResourceIds, EveryCommandOfTheScriptsHasAName) {
  std::set<UINT> named;
  for (const NamedId& n : ReadHeader("command_ids.h")) named.insert(n.id);
  const Commands& c = ScriptCommands();
  std::set<UINT> all(c.buttons);
  for (const auto& [id, path] : c.paths) all.insert(id);
  for (const auto& [id, key] : c.keys) all.insert(id);
  for (UINT id = 25200; id < 26000; ++id) {
    if (!Load(id).empty()) all.insert(id);
  }
  for (UINT id : all) EXPECT_TRUE(named.count(id) != 0) << "command " << id << " has no name";
  // The compiled constants are the ones read from the text.
  EXPECT_EQ(NumberOf(pm::uiresources::kCmdFileSave), 25203u);
  EXPECT_EQ(NumberOf(pm::uiresources::kCmdPointerTool), 25900u);
  EXPECT_EQ(NumberOf(pm::uiresources::kCmdScrollHome), 25720u);
}

// A help context is what its comment says: the dialog template of its
// number with that caption, the string of its number with that text, the
// named command of its number, or a topic of its own that no template has.
TEST(ResourceIds, EveryHelpContextNameIsTheDialogStringOrCommandItsCommentNames) {
  const auto ids = ReadHeader("help_ids.h");
  ASSERT_GT(ids.size(), 50u);
  ExpectOneNamePerIdAndValue(ids, "help_ids.h");
  std::map<std::string, UINT> commands;
  for (const NamedId& n : ReadHeader("command_ids.h")) commands.emplace(n.name, n.id);
  static const std::regex quoted(R"re(^(dialog|text): "((?:[^"\\]|\\.)*)"(, .+)?$)re");
  static const std::regex other(R"re(^(command|context|offset): (.+)$)re");
  for (const NamedId& n : ids) {
    SCOPED_TRACE("help_ids.h:" + std::to_string(n.line) + ": " + n.name);
    EXPECT_EQ(n.name.rfind("kHelp", 0), 0u);
    const auto dialog = pm::platform::LoadDialogTemplate(GetRC_Handle(), MAKEINTRESOURCE(n.id));
    std::smatch m;
    if (std::regex_match(n.comment, m, quoted)) {
      const std::string shown = Unescape(m[2]);
      if (m[1] == "dialog") {
        ASSERT_TRUE(dialog.has_value()) << "no dialog " << n.id;
        EXPECT_EQ(Utf8(dialog->caption), shown);
      } else {
        EXPECT_EQ(Utf8(Load(n.id)), shown) << "string " << n.id;
      }
    } else if (std::regex_match(n.comment, m, other)) {
      if (m[1] == "command") {
        const auto it = commands.find(m[2]);
        ASSERT_NE(it, commands.end()) << "no command " << m[2];
        EXPECT_EQ(it->second, n.id);
      } else if (m[1] == "context") {
        EXPECT_FALSE(dialog.has_value()) << "dialog " << n.id << " has this number: name it";
      }
    } else {
      ADD_FAILURE() << "a comment that names no dialog, text, command or context: " << n.comment;
    }
  }
  // The compiled constants are the ones read from the text.
  EXPECT_EQ(NumberOf(pm::uiresources::kHelpNone), 1u);
  EXPECT_EQ(NumberOf(pm::uiresources::kHelpPurge), 412u);
  EXPECT_EQ(NumberOf(pm::uiresources::kHelpReportPrinterSetup),
            NumberOf(pm::uiresources::kCmdToolsReportsReportPrinterSetup));
}

TEST(ResourceIds, EveryStringNameIsAStringOfTheTableWithTheTextItShows) {
  const auto ids = ReadHeader("string_ids.h");
  ASSERT_GT(ids.size(), 1000u);
  ExpectOneNamePerIdAndValue(ids, "string_ids.h");
  std::set<UINT> commands;
  for (const NamedId& n : ReadHeader("command_ids.h")) commands.insert(n.id);
  static const std::regex quoted(R"re(^"(.*)"(\.\.\.)?$)re");
  for (const NamedId& n : ids) {
    SCOPED_TRACE("string_ids.h:" + std::to_string(n.line) + ": " + n.name);
    EXPECT_EQ(n.name.rfind("kStr", 0), 0u);
    EXPECT_EQ(commands.count(n.id), 0u) << "a command's prompt is named in command_ids.h";
    std::smatch m;
    ASSERT_TRUE(std::regex_match(n.comment, m, quoted)) << n.comment;
    const std::string shown = Unescape(m[1]);
    const std::string text = Utf8(Load(n.id));
    ASSERT_FALSE(text.empty()) << "no string " << n.id;
    if (m[2].matched) {
      EXPECT_EQ(text.substr(0, shown.size()), shown);
      EXPECT_GT(text.size(), shown.size());
    } else {
      EXPECT_EQ(text, shown);
    }
  }
  EXPECT_EQ(pm::uiresources::NumberOf(pm::uiresources::kStrCouldntPrintPage), 10044u);
}

TEST(ResourceIds, EveryStringOfTheTableHasAName) {
  std::set<UINT> named;
  for (const NamedId& n : ReadHeader("string_ids.h")) named.insert(n.id);
  for (const NamedId& n : ReadHeader("command_ids.h")) named.insert(n.id);
  for (UINT id = 1; id < 65536; ++id) {
    if (Load(id).empty()) continue;
    EXPECT_TRUE(named.count(id) != 0) << "string " << id << " has no name";
  }
}

}  // namespace

namespace {

// The string ids the program's code loads from this table: the first
// argument of a LoadMsgStr... call or of AfxMessageBox, written as a number
// or as a constant of the file or of string_ids.h. Test folders are not
// read; an argument that is a variable is left to the code's own tests.
struct LoadedId {
  UINT id;
  std::string where;
};

bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The file's integer constants named k...: `kName = 123;` in any
// declaration form, and the enumerators `kName = 123,`.
std::map<std::string, UINT> Constants(const std::string& text) {
  std::map<std::string, UINT> out;
  for (size_t at = text.find('k'); at != std::string::npos; at = text.find('k', at + 1)) {
    if (at > 0 && IdentChar(text[at - 1])) continue;
    size_t end = at;
    while (end < text.size() && IdentChar(text[end])) ++end;
    size_t p = end;
    while (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != '=' || (p + 1 < text.size() && text[p + 1] == '=')) continue;
    ++p;
    while (p < text.size() && text[p] == ' ') ++p;
    size_t digits = p;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == p || digits - p > 9 || digits >= text.size() ||
        (text[digits] != ';' && text[digits] != ','))
      continue;
    out.emplace(text.substr(at, end - at),
                static_cast<UINT>(std::stoul(text.substr(p, digits - p))));
  }
  return out;
}

std::vector<LoadedId> IdsTheCodeLoads() {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(PM_UIRESOURCES_DIR).parent_path();
  std::map<std::string, UINT> named;
  for (const char* header : {"string_ids.h", "command_ids.h"})
    for (const NamedId& n : ReadHeader(header)) named.emplace(n.name, n.id);
  std::vector<LoadedId> out;
  for (const char* top : {"base", "procdata", "uikits", "modelstudio", "framework", "reports",
                          "automation", "tools", "repository"}) {
    for (auto it = fs::recursive_directory_iterator(root / top);
         it != fs::recursive_directory_iterator(); ++it) {
      const fs::path& file = it->path();
      const std::string name = file.filename().string();
      if (it->is_directory() && (name == "tests" || name == "testing")) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
        continue;
      std::ifstream in(file, std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      if (text.find("LoadMsgStr") == std::string::npos &&
          text.find("AfxMessageBox") == std::string::npos)
        continue;
      const std::map<std::string, UINT> local = Constants(text);
      for (const char* call : {"LoadMsgStr", "AfxMessageBox"}) {
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
          if (at > 0 && IdentChar(text[at - 1])) continue;
          size_t p = at + std::strlen(call);
          while (p < text.size() && IdentChar(text[p])) ++p;  // LoadMsgStr1, LoadMsgStr2d...
          if (p >= text.size() || text[p] != '(') continue;
          ++p;
          while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
          // A number, or a name, qualified or not.
          size_t end = p;
          while (end < text.size() && (IdentChar(text[end]) || text[end] == ':')) ++end;
          if (end == p || (end < text.size() && text[end] != ')' && text[end] != ',' &&
                           !std::isspace(static_cast<unsigned char>(text[end]))))
            continue;
          std::string token = text.substr(p, end - p);
          if (const size_t colon = token.rfind(':'); colon != std::string::npos)
            token = token.substr(colon + 1);
          const std::string where =
              fs::relative(file, root).string() + ":" +
              std::to_string(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n') +
                             1);
          if (token.empty()) continue;  // a qualifier alone ("::name" read in two parts)
          if (std::all_of(token.begin(), token.end(), [](char c) { return std::isdigit(c); })) {
            if (token.size() > 9) continue;  // no id of the table
            out.push_back({static_cast<UINT>(std::stoul(token)), where});
          } else if (auto l = local.find(token); l != local.end()) {
            out.push_back({l->second, where});
          } else if (auto n = named.find(token); n != named.end()) {
            out.push_back({n->second, where});
          }
        }
      }
    }
  }
  return out;
}

}  // namespace

// Every id the code loads from the string table has a text there: an id
// without one shows an empty message box or an empty label.
TEST(ResourceIds, EveryStringIdTheCodeLoadsHasAText) {
  const std::vector<LoadedId> ids = IdsTheCodeLoads();
  ASSERT_GT(ids.size(), 500u) << "the scan found the code's loads";
  for (const LoadedId& l : ids) {
    EXPECT_NE(Load(l.id), "") << l.where << ": string " << l.id << " has no text";
  }
}
