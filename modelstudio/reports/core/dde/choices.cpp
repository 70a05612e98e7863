/*
 * Places the controls of the choices dialog from measured text sizes and turns a list selection
 * back into the number attached to the entry. Nothing here draws or creates a window: measuring
 * goes through the callback in the metrics, and running the dialog goes through an installed
 * function pointer. While no pointer is installed, a request is answered with its own cancel
 * value.
 */
#include "modelstudio/reports/core/dde/choices.h"

#include <algorithm>

namespace {

constexpr int kMargin = 15;
ChoicesDialog g_dialog = nullptr;

SIZE Measure(const ChoicesMetrics& m, const std::string& line) {
  return m.measure ? m.measure(line, m.context) : SIZE{0, 0};
}

}  // namespace

void measure_multiline_text(const std::string& text, const ChoicesMetrics& m, int* width,
                            int* height) {
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    // An empty line is measured as "X" to get a height and then loses its width, so "a\n" counts
    // as two lines high.
    SIZE s = Measure(m, line.empty() ? std::string("X") : line);
    if (line.empty()) s.cx = 0;
    if (width) *width = std::max<int>(*width, s.cx);
    if (height) *height += s.cy;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

ChoicesLayout layout_choices(const sChoices& r, const ChoicesMetrics& m, SIZE listTemplate,
                             SIZE button) {
  ChoicesLayout l;
  int widest = 0;
  for (const sChoiceEntry& e : r.entries) widest = std::max<int>(widest, Measure(m, e.text).cx);
  int top = kMargin;
  int promptWidth = 0;
  l.hasPrompt = r.hasPrompt;
  if (r.hasPrompt) {
    int w = 0;
    int h = 0;
    measure_multiline_text(r.prompt, m, &w, &h);
    l.prompt = RECT{kMargin, kMargin, kMargin + w, kMargin + h};
    promptWidth = w;
    top = l.prompt.bottom;
  }
  int lw = 0;
  int lh = 0;
  measure_multiline_text(r.label, m, &lw, &lh);
  l.label = RECT{kMargin, top, kMargin + lw, top + lh};
  const int listWidth = std::max<int>(listTemplate.cx, widest + m.scrollArrowWidth);
  l.list = RECT{kMargin, l.label.bottom, kMargin + listWidth, l.label.bottom + listTemplate.cy};
  l.dialogWidth = std::max(listWidth, promptWidth) + 2 * m.frameWidth + 2 * kMargin;
  l.dialogHeight = l.list.bottom + 2 * m.frameWidth + button.cy + 2 * kMargin + m.captionHeight;
  const int clientWidth = l.dialogWidth - 2 * m.frameWidth;
  // Centres the button pair with one margin between: a client width of 215 and buttons 50 wide
  // leave (215 - 115) / 2 = 50 on the left.
  const int buttonsLeft = (clientWidth - (2 * button.cx + kMargin)) / 2;
  // With the height computed above, this comes to one margin below the list.
  const int buttonTop = l.dialogHeight - kMargin - button.cy - m.captionHeight - 2 * m.frameWidth;
  l.ok = RECT{buttonsLeft, buttonTop, buttonsLeft + button.cx, buttonTop + button.cy};
  l.cancel = RECT{l.ok.right + kMargin, buttonTop, l.ok.right + kMargin + button.cx,
                  buttonTop + button.cy};
  return l;
}

LONG choices_result(const sChoices& r, int selection) {
  if (selection < 0 || selection >= static_cast<int>(r.entries.size())) return r.cancel;
  return r.entries[static_cast<size_t>(selection)].value;
}

ChoicesDialog SetChoicesDialog(ChoicesDialog dialog) {
  const ChoicesDialog old = g_dialog;
  g_dialog = dialog;
  return old;
}

LONG run_choices_dialog(HWND parent, const sChoices& r) {
  return g_dialog ? g_dialog(parent, r) : r.cancel;
}
