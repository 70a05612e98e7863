#pragma once
// The choices dialog (template 15020): the user picks one entry of a list
// of texts and the dialog answers the number attached to it. The layout
// follows the texts: the prompt (optional) and the label take the size of
// their lines, the list the width of its widest entry.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"

struct sChoiceEntry {
  std::string text;
  LONG value = 0;
};

struct sChoices {
  std::string caption;
  bool hasPrompt = false;
  std::string prompt;  // lines separated by line feeds
  std::string label;   // above the list; may span lines
  LONG cancel = 0;     // the answer when cancelled
  std::vector<sChoiceEntry> entries;
};

// Measures one line of text in pixels.
struct ChoicesMetrics {
  SIZE (*measure)(const std::string& line, void* context) = nullptr;
  void* context = nullptr;
  int scrollArrowWidth = 0;  // SM_CXHSCROLL
  int frameWidth = 0;        // SM_CXDLGFRAME
  int captionHeight = 0;     // SM_CYCAPTION
};

// Raises width to the widest line and adds the height of every line (an
// empty line counts with the height of one character).
void measure_multiline_text(const std::string& text, const ChoicesMetrics& metrics, int* width,
                            int* height);

// Where the controls of the dialog go (pixels, client co-ordinates; the
// dialog's size is of the whole window).
struct ChoicesLayout {
  bool hasPrompt = false;
  RECT prompt{};
  RECT label{};
  RECT list{};
  RECT ok{};
  RECT cancel{};
  int dialogWidth = 0;
  int dialogHeight = 0;
};
// listTemplate: the list box's width and height in the template; button:
// the size of OK (Cancel has the same).
ChoicesLayout layout_choices(const sChoices& request, const ChoicesMetrics& metrics,
                             SIZE listTemplate, SIZE button);

// The answer of OK with a list selection (-1: none).
LONG choices_result(const sChoices& request, int selection);

// Runs the dialog owned by parent; the window part installs it. Without
// one the request is cancelled.
using ChoicesDialog = LONG (*)(HWND parent, const sChoices& request);
ChoicesDialog SetChoicesDialog(ChoicesDialog dialog);
LONG run_choices_dialog(HWND parent, const sChoices& request);
