// File > Open of an XML document inside the running program, by the menu's
// keys, with the program's own XML exchange server: the model open before
// keeps its windows and its file and nobody is asked about it; a document
// that cannot be imported leaves no new model open; Save As of the
// imported model proposes the document's own name as a model file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/startup_args.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/dgr_numbering.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "samples/sample_model.h"
#include "uiresources/command_ids.h"

namespace pm::test {
namespace {

class ProgramXmlOpenTest : public ProgramTest {
 protected:
  ~ProgramXmlOpenTest() override {
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      if (!boxes_) boxes_.emplace();
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
  }

  // The File menu opened from the menu bar and the item's key pressed.
  bool ChooseFromFileMenu(int key) {
    auto* main = qobject_cast<QMainWindow*>(frame_->GetWidget());
    if (main == nullptr) return false;
    for (QAction* a : main->menuBar()->actions()) {
      if (a->menu() == nullptr || a->text().remove('&') != "File") continue;
      QMenu* menu = a->menu();
      menu->popup(main->mapToGlobal(QPoint(20, 20)));
      QApplication::processEvents();
      if (!menu->isVisible()) return false;
      PressKey(menu, key, QString(QChar(key)).toLower());
      QApplication::processEvents();
      return !menu->isVisible();
    }
    return false;
  }

  // The file dialog chooses path; any other dialog is cancelled.
  static void ChooseInFileDialogs(const std::string& path) {
    pm::platform::ui::SetDialogDriver([path](QDialog& d) {
      auto* f = dynamic_cast<QFileDialog*>(&d);
      if (f == nullptr) {
        d.reject();
        return;
      }
      f->selectFile(QString::fromStdString(path));
      d.accept();
    });
  }

  static std::vector<sModel*> Models() {
    std::vector<sModel*> out;
    for (sModel* m = gp_modelhead; m; m = m->next) out.push_back(m);
    return out;
  }
  static std::vector<HWND> Windows(const sModel* m) {
    std::vector<HWND> out;
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].hwnd) out.push_back(m->dgrs[i].hwnd);
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& call : (*boxes_)->Calls()) out.push_back(call.text);
    return out;
  }
};

TEST_F(ProgramXmlOpenTest, AnXmlOpenLeavesTheOpenModelAloneAndAFailedOneLeavesNothingOpen) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  const std::string model = dir + "/widget.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + model));
  QApplication::processEvents();
  sModel* first = gp_cm;
  ASSERT_NE(first, nullptr);
  // The document: the same model written as XML by the program's Save As.
  const std::string xml = dir + "/exported.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(first, xml), 1) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(std::filesystem::exists(xml));
  const std::string bytes = ReadFile(model);
  const std::vector<HWND> windows = Windows(first);
  ASSERT_FALSE(windows.empty());
  const std::size_t asked = (*boxes_)->Calls().size();

  ChooseInFileDialogs(xml);
  ASSERT_TRUE(ChooseFromFileMenu('O'));
  QApplication::processEvents();
  const std::vector<sModel*> open = Models();
  ASSERT_EQ(open.size(), 2u);
  sModel* imported = gp_cm;
  ASSERT_NE(imported, first);
  EXPECT_EQ(Windows(first), windows) << "the model open before keeps its windows";
  for (HWND w : windows) EXPECT_TRUE(::IsWindow(w));
  EXPECT_FALSE(Windows(imported).empty());
  // The imported context window shows its page where the page says, as
  // the window of the model it came from does.
  const auto context = [](const sModel* m) -> const sDiagr* {
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagContext && m->dgrs[i].ww)
        return &m->dgrs[i];
    return nullptr;
  };
  const sDiagr* from = context(first);
  const sDiagr* to = context(imported);
  ASSERT_TRUE(from && to);
  EXPECT_EQ(to->ww->dispoff[0], from->ww->dispoff[0]);
  EXPECT_EQ(to->ww->dispoff[1], from->ww->dispoff[1]);
  EXPECT_EQ(to->ww->zoom, from->ww->zoom);
  // The zoom box shows the zoom the page is drawn at.
  ASSERT_EQ(g_cww, to->ww);
  if (CComboBox* combo = frame_->ZoomCombo()) {
    QApplication::processEvents();
    EXPECT_EQ(combo->GetText(), std::to_string(to->ww->zoom) + "%") << "the zoom box";
  }
  {
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string shot =
        (dir != nullptr ? std::string(dir) : TempDir().string()) + "/xml_open.png";
    QApplication::processEvents();
    frame_->GetWidget()->grab().save(QString::fromStdString(shot));
  }
  EXPECT_EQ(ReadFile(model), bytes) << "and its file";
  EXPECT_EQ(std::vector<std::string>(Texts().begin() + static_cast<long>(asked), Texts().end()),
            std::vector<std::string>{})
      << "nobody is asked anything";

  // Save As proposes the document's own name as a model file, in its folder.
  std::string proposed, folder;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    if (auto* f = dynamic_cast<QFileDialog*>(&d)) {
      folder = f->directory().absolutePath().toStdString();
      if (!f->selectedFiles().isEmpty())
        proposed =
            std::filesystem::path(f->selectedFiles().front().toStdString()).filename().string();
    }
    d.reject();
  });
  ASSERT_TRUE(ChooseFromFileMenu('A'));
  EXPECT_EQ(proposed, "exported.xv1");
  EXPECT_EQ(std::filesystem::path(folder).lexically_normal(),
            std::filesystem::path(dir).lexically_normal());
  EXPECT_FALSE(std::filesystem::exists(dir + "/exported.xv1")) << "nothing written by a cancel";

  // A document that cannot be imported: a message, and no new model.
  const std::string bad = dir + "/broken.xml";
  WriteTempFile("broken.xml", ReadFile(xml).substr(0, 200));
  ChooseInFileDialogs(bad);
  const std::size_t before = (*boxes_)->Calls().size();
  (*boxes_)->Answer(IDOK);
  ASSERT_TRUE(ChooseFromFileMenu('O'));
  QApplication::processEvents();
  EXPECT_EQ(Models(), open);
  EXPECT_EQ(Windows(first), windows);
  ASSERT_GT((*boxes_)->Calls().size(), before);
  // The file and why it is no document, with the parser's line.
  EXPECT_EQ(Texts().back().rfind("The file " + bad + " cannot be read as an XML document: ", 0), 0u)
      << Texts().back();
  EXPECT_NE(Texts().back().find("(line 1)"), std::string::npos) << Texts().back();
}

// A message box that runs the program while it is up, as the real box's
// event loop does: the frame takes the pointer tool (a click on the palette
// or a key ends the edit), the frame and every window paint, queued events
// run; then its default button.
class LiveMessageBox : public pm::platform::MessageBoxService {
 public:
  explicit LiveMessageBox(CMainFrame* frame) : frame_(frame) {}
  int Show(const pm::platform::MessageBoxCall& call) override {
    texts.push_back(call.text);
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdPointerTool), 0);
    QApplication::processEvents();
    frame_->GetWidget()->grab();
    QApplication::processEvents();
    return pm::platform::DefaultButton(call.type);
  }
  void Beep(UINT) override {}
  std::vector<std::string> texts;

 private:
  CMainFrame* frame_;
};

int MdiWindows(CMainFrame* frame) {
  auto* area = frame->GetWidget()->findChild<QMdiArea*>();
  return area ? static_cast<int>(area->subWindowList().size()) : -1;
}

// Documents File Open refuses: each is refused with one message, while the
// box is up the program runs on (tool change, repaint) over the page the
// refused import made and freed, and afterwards the models open before are
// as they were; then another open, a dictionary and a repaint work. The
// sanitizer build tells any read of what the refusal freed.
TEST_F(ProgramXmlOpenTest, DamagedDocumentsAreRefusedWithOneMessageAndTheOpenModelStaysAsItWas) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  const std::string model = dir + "/widget.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + model));
  QApplication::processEvents();
  sModel* first = gp_cm;
  ASSERT_NE(first, nullptr);
  const std::string xml = dir + "/exported.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(first, xml), 1) << ::testing::PrintToString(Texts());
  const std::string good = ReadFile(xml);
  const std::string bytes = ReadFile(model);
  const std::vector<HWND> windows = Windows(first);
  const std::vector<sModel*> open = Models();
  ASSERT_EQ(open.size(), 1u);
  ASSERT_NE(g_cww, nullptr);
  _sCww* const shown = g_cww;
  const int zoom = shown->zoom, x = shown->dispoff[0], y = shown->dispoff[1];
  const DWORD changed = first->mflags & kModelChanged;

  struct Case {
    std::string what, bytes;
  };
  std::vector<Case> cases = {{"empty", ""}, {"half of an export", good.substr(0, good.size() / 2)}};
  {
    std::mt19937 random(237);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    cases.push_back({"random bytes", noise});
  }
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    return at == std::string::npos ? std::string() : s.replace(at, from.size(), to);
  };
  cases.push_back({"a value the page refuses", replaced("<ZQArcRadius>6<", "<ZQArcRadius>-1<")});
  cases.push_back({"a zoom out of range", replaced("<ZQZoomScale>", "<ZQZoomScale>9")});
  cases.push_back(
      {"text among the elements", replaced("<ZQActivity_Groups>", "stray<ZQActivity_Groups>")});
  for (const auto& entry : std::filesystem::directory_iterator(
           DataFile("") / ".." / ".." / ".." / ".." / "fuzz" / "corpus" / "fuzz_xml_import"))
    cases.push_back({"fuzz seed " + entry.path().filename().string(), ReadFile(entry.path())});
  ASSERT_GT(cases.size(), 7u);

  boxes_.reset();
  auto box = std::make_shared<LiveMessageBox>(frame_);
  {
    pm::platform::ScopedService<LiveMessageBox> live(box);
    int n = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ASSERT_FALSE(c.what.empty());
      const std::string path =
          WriteTempFile("damaged" + std::to_string(n++) + ".xml", c.bytes).string();
      box->texts.clear();
      ChooseInFileDialogs(path);
      ASSERT_TRUE(ChooseFromFileMenu('O'));
      QApplication::processEvents();
      // A seed of the fuzz corpus that is a sound document without a
      // context page shows no window: nothing of it stays open.
      if (c.what.rfind("fuzz", 0) == 0 && box->texts.empty()) {
        EXPECT_EQ(Models(), open) << "no window, no model";
        continue;
      }
      EXPECT_EQ(box->texts.size(), 1u) << ::testing::PrintToString(box->texts);
      EXPECT_EQ(Models(), open) << "no model of the refused document stays";
      EXPECT_EQ(Windows(first), windows);
      for (HWND w : windows) EXPECT_TRUE(::IsWindow(w));
      EXPECT_EQ(g_cww, shown) << "the window shown before is the current one again";
      EXPECT_EQ(gp_cww, shown);
      if (CComboBox* combo = frame_->ZoomCombo(); combo && shown->page) {
        EXPECT_EQ(combo->GetText(), std::to_string(shown->page->zoom) + "%") << "the zoom box";
      }
      EXPECT_EQ(ReadFile(model), bytes);
      EXPECT_EQ(shown->zoom, zoom);
      EXPECT_EQ(shown->dispoff[0], x);
      EXPECT_EQ(shown->dispoff[1], y);
      EXPECT_EQ(first->mflags & kModelChanged, changed) << "the open model is not marked changed";
      frame_->GetWidget()->grab();
    }

    // Afterwards: a repaint, a dictionary and another open.
    box->texts.clear();
    frame_->GetWidget()->grab();
    const int before = MdiWindows(frame_);
    frame_->SendMessage(WM_COMMAND, NumberOf(pm::uiresources::kCmdDictionaryActivity), 0);
    QApplication::processEvents();
    EXPECT_EQ(MdiWindows(frame_), before + 1) << "the activity dictionary opened";
    if (auto* area = frame_->GetWidget()->findChild<QMdiArea*>(); area && area->activeSubWindow()) {
      area->activeSubWindow()->close();
      QApplication::processEvents();
    }
    ChooseInFileDialogs(xml);
    ASSERT_TRUE(ChooseFromFileMenu('O'));
    QApplication::processEvents();
    EXPECT_EQ(Models().size(), 2u) << "the good document opens";
    EXPECT_TRUE(box->texts.empty()) << ::testing::PrintToString(box->texts);
    {
      const char* shots = std::getenv("PM_SCREENSHOT_DIR");
      const std::string shot =
          (shots != nullptr ? std::string(shots) : dir) + "/xml_open_after_refusals.png";
      frame_->GetWidget()->grab().save(QString::fromStdString(shot));
    }
  }
  boxes_.emplace();
}

// The subwindow of the MDI area that holds a model's window.
QMdiSubWindow* SubWindowOf(CMainFrame* frame, HWND window) {
  auto* area = frame->GetWidget()->findChild<QMdiArea*>();
  CWnd* w = CWnd::FromHandle(window);
  if (area == nullptr || w == nullptr || w->GetWidget() == nullptr) return nullptr;
  for (QMdiSubWindow* sub : area->subWindowList())
    if (sub->isAncestorOf(w->GetWidget()) || sub->widget() == w->GetWidget()) return sub;
  return nullptr;
}

// Ctrl+S as the user types it on the model's window.
void PressCtrlS(HWND window) {
  CWnd* w = CWnd::FromHandle(window);
  ASSERT_NE(w, nullptr);
  QWidget* target = w->GetWidget();
  ASSERT_NE(target, nullptr);
  target->setFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
  QApplication::sendEvent(target, &release);
  QApplication::processEvents();
}

// A model opened from an XML document has no file of its own: Ctrl+S asks
// where it goes (Save As, proposing the document's name as a model file),
// and the model file of that name beside the document is replaced only
// when the user confirms it.
TEST_F(ProgramXmlOpenTest, SaveOfAnXmlModelAsksAndReplacesAFileOnlyOnConfirmation) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  const std::string model = dir + "/widget.xv1";
  // Another model's file under the document's name.
  const std::string victim = dir + "/victim.xv1";
  ASSERT_TRUE(pm::samples::WriteSampleModel(victim));
  const std::string victimBytes = ReadFile(victim);
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + model));
  QApplication::processEvents();
  sModel* first = gp_cm;
  ASSERT_NE(first, nullptr);
  const std::string xml = dir + "/victim.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(first, xml), 1) << ::testing::PrintToString(Texts());
  ASSERT_NE(victimBytes, ReadFile(model));

  ChooseInFileDialogs(xml);
  ASSERT_TRUE(ChooseFromFileMenu('O'));
  QApplication::processEvents();
  sModel* imported = gp_cm;
  ASSERT_NE(imported, first);
  ASSERT_EQ(Models().size(), 2u);
  EXPECT_TRUE(imported->filename == nullptr || imported->filename[0] == '\0')
      << "no file of its own: " << imported->filename;
  ASSERT_FALSE(Windows(imported).empty());
  const HWND window = Windows(imported).front();

  enum class Answer { kCancel, kChooseVictim } answer = Answer::kCancel;
  std::vector<std::string> proposed;
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    auto* f = dynamic_cast<QFileDialog*>(&d);
    if (f == nullptr) {
      d.reject();
      return;
    }
    proposed.push_back(
        f->selectedFiles().isEmpty()
            ? std::string()
            : std::filesystem::path(f->selectedFiles().front().toStdString()).filename().string());
    if (answer == Answer::kCancel) {
      d.reject();
      return;
    }
    f->selectFile(QString::fromStdString(victim));
    d.accept();
    // A "No" to the replace question keeps the dialog up; the user then
    // cancels it.
    if (d.isVisible()) d.reject();
  });
  const std::size_t asked = (*boxes_)->Calls().size();
  // Ctrl+S, and the Save As dialog cancelled.
  PressCtrlS(window);
  EXPECT_EQ(proposed, std::vector<std::string>{"victim.xv1"}) << "Save asks, as Save As does";
  EXPECT_EQ(ReadFile(victim), victimBytes);
  EXPECT_EQ((*boxes_)->Calls().size(), asked);
  // The victim chosen, and "No" to the replace question.
  answer = Answer::kChooseVictim;
  (*boxes_)->Answer(IDNO);
  PressCtrlS(window);
  ASSERT_EQ(proposed.size(), 2u);
  ASSERT_EQ((*boxes_)->Calls().size(), asked + 1);
  EXPECT_EQ(Texts().back(), victim + " already exists.\nDo you want to replace it?");
  EXPECT_EQ(ReadFile(victim), victimBytes) << "the existing file is unchanged";
  EXPECT_TRUE(imported->filename == nullptr || imported->filename[0] == '\0');
  // "Yes": now the model goes there, and is that file's model from then on.
  (*boxes_)->Answer(IDYES);
  PressCtrlS(window);
  ASSERT_EQ(proposed.size(), 3u);
  EXPECT_NE(ReadFile(victim), victimBytes);
  ASSERT_NE(imported->filename, nullptr);
  EXPECT_EQ(std::string(imported->filename), victim);
  {
    std::string path = victim;
    sModel* back = pm::procdata::LoadModelFile(path.data(), kOpenByProgram);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, imported->name);
    pm::procdata::UnlinkModel(back);
    free_model(back);
    gp_cm = imported;
  }
  // The next Ctrl+S saves there without a question.
  PressCtrlS(window);
  EXPECT_EQ(proposed.size(), 3u);
  EXPECT_EQ(ReadFile(model).empty(), false);
}

// Documents each with one reference to an object they do not hold (a
// user's edit, a partial copy), opened by File > Open and by -m while a
// model is open in a maximized window: one message naming the element and
// its line, no model of the document, the open model's windows as they
// were (maximized, the frame's title), nothing saved.
TEST_F(ProgramXmlOpenTest,
       DanglingReferencesAreRefusedByNameAndLineAndTheOpenWindowsStayAsTheyWere) {
  ASSERT_TRUE(started_);
  const std::string dir = TempDir().string();
  const std::string model = dir + "/widget.xv1";
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + model));
  QApplication::processEvents();
  sModel* first = gp_cm;
  ASSERT_NE(first, nullptr);
  const std::string xml = dir + "/exported.xml";
  ASSERT_EQ(pm::shell::SaveModelAsChosen(first, xml), 1) << ::testing::PrintToString(Texts());
  const std::string good = ReadFile(xml);
  const std::string bytes = ReadFile(model);
  const std::vector<HWND> windows = Windows(first);
  ASSERT_FALSE(windows.empty());
  QMdiSubWindow* sub = SubWindowOf(frame_, windows.front());
  ASSERT_NE(sub, nullptr);
  sub->showMaximized();
  QApplication::processEvents();
  ASSERT_TRUE(sub->isMaximized());
  const std::string title = frame_->GetWindowText();
  const std::vector<sModel*> open = Models();

  // The first reference element of a name given a dead id; the message
  // expected names it at its line.
  constexpr char kDead[] = "{DEADDEAD-0000-0000-0000-000000000000}+00000000";
  struct Case {
    std::string what, bytes, message;
  };
  const auto dangling = [&](const std::string& what, const std::string& element) -> Case {
    const std::string open = "<" + element + ">";
    std::size_t at = std::string::npos;
    // A reference that names an object (not the null reference "0").
    for (std::size_t from = 0; (from = good.find(open, from)) != std::string::npos; ++from)
      if (good.compare(from + open.size(), 2, "0<") != 0 &&
          good.compare(from + open.size(), 1, "<") != 0) {
        at = from;
        break;
      }
    if (at == std::string::npos) return {what, "", "no " + element + " in the export"};
    const std::size_t end = good.find('<', at + open.size());
    std::string s = good;
    s.replace(at + open.size(), end - at - open.size(), kDead);
    const long line = 1 + std::count(good.begin(), good.begin() + static_cast<long>(at), '\n');
    return {what, s,
            "The element <" + element + "> at line " + std::to_string(line) + " refers to " +
                kDead + ", which the document does not hold."};
  };
  std::vector<Case> cases = {
      dangling("a font", "ZQTextFontRef"),
      dangling("a parent", "ZQParentDiagramRef"),
      dangling("an arrow end", "ZQSourceConnectionRef"),
  };
  {
    // An object whose owner the document does not hold.
    const std::string groups = "<ZQActivity_Groups>";
    const std::size_t at = good.find(groups);
    ASSERT_NE(at, std::string::npos);
    std::string s = good;
    s.insert(at + groups.size(),
             "<ZQActivity_Groups id=\"x\"><ZQActivity_Groups><ZQActivity id=\"" +
                 std::string(kDead) + "\"/></ZQActivity_Groups></ZQActivity_Groups>");
    const long line = 1 + std::count(good.begin(), good.begin() + static_cast<long>(at), '\n');
    cases.push_back({"an owner", s,
                     "The element <ZQActivity> at line " + std::to_string(line) +
                         " belongs to no object of the document."});
  }
  for (const char* other : {"<foo/>", "<?xml version=\"1.0\"?>\n<html><body>x</body></html>"})
    cases.push_back({other, other,
                     std::string("The document element <") + (other[1] == 'f' ? "foo" : "html") +
                         "> at line " + (other[1] == 'f' ? "1" : "2") +
                         " is not <Quorba>: the file holds no model."});

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty()) << c.message;
    const std::string path =
        WriteTempFile("dangling" + std::to_string(n++) + ".xml", c.bytes).string();
    for (const bool byMenu : {true, false}) {
      SCOPED_TRACE(byMenu ? "File > Open" : "-m");
      const std::size_t before = (*boxes_)->Calls().size();
      (*boxes_)->Answer(IDOK);
      if (byMenu) {
        ChooseInFileDialogs(path);
        ASSERT_TRUE(ChooseFromFileMenu('O'));
      } else {
        pm::shell::HandleStartupArgument("-m " + path);
      }
      QApplication::processEvents();
      ASSERT_EQ((*boxes_)->Calls().size(), before + 1) << ::testing::PrintToString(Texts());
      EXPECT_EQ(Texts().back(), c.message);
      EXPECT_EQ(Models(), open) << "no model of the refused document stays";
      EXPECT_EQ(Windows(first), windows);
      EXPECT_TRUE(sub->isMaximized()) << "the open model's window stays maximized";
      EXPECT_EQ(frame_->GetWindowText(), title);
      EXPECT_EQ(ReadFile(model), bytes);
      std::size_t models = 0;
      for (const auto& e : std::filesystem::directory_iterator(dir))
        models += e.path().extension() == ".xv1";
      EXPECT_EQ(models, 1u) << "nothing saved";
    }
  }
  {
    const char* shots = std::getenv("PM_SCREENSHOT_DIR");
    const std::string shot = (shots != nullptr ? std::string(shots) : dir) + "/xml_refused.png";
    frame_->GetWidget()->grab().save(QString::fromStdString(shot));
  }
}

}  // namespace
}  // namespace pm::test

namespace pm::test {
namespace {

// The program as main() starts it with a command line, its boxes
// scripted; `body` runs once it has started; nothing may be asked or said.
void RunProgram(const std::string& line, const std::function<void(CMainFrame*)>& body) {
  pm::procdata::ResetProcData();
  ResetProgramState();
  pm::platform::ui::SetKeyModifiers(false, false, false);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  pm::program::InstallProgram();
  CArdel2App app;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> boxes;
  std::optional<pm::platform::ScopedService<pm::platform::ScriptedHelp>> help;
  app.InitApplication();
  pm::program::InstallLibraryDialogs();
  boxes.emplace();
  help.emplace();
  app.m_lpCmdLine = line.c_str();
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  QApplication::processEvents();
  body(frame);
  std::vector<std::string> texts;
  for (const auto& call : (*boxes)->Calls()) texts.push_back(call.text);
  EXPECT_EQ(texts, std::vector<std::string>{}) << "nobody is asked or told anything";
  for (int i = 0; i < 16; ++i) (*boxes)->Answer(IDNO);
  g_cww = nullptr;
  CloseProgram(app, ::IsWindow(frame->m_hWnd) ? frame : nullptr);
  pm::platform::ui::ResetCommonDialogs();
  ResetProgramState();
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  gp_cww = nullptr;
  pm::procdata::ResetProcData();
}

// The program started with "-m" and an XML document, in a process of its
// own whose settings folder has never seen the program (every test starts
// on a new one): the servers the open goes through are registered before
// the argument is handled, the document opens, and its window's title
// names its context activity and the model. The document is the
// program's own export of the rich sample with its pages' arc radius 0, as
// a page upgraded from an early file has it, and fonts of size 0.
TEST(ProgramStartedWithAnXmlDocument, TheDocumentOpensOnAFreshSettingsFolderUnderItsOwnTitle) {
  const std::string dir = TempDir().string();
  const std::string model = dir + "/widget.xv1";
  const std::string xml = dir + "/widget.xml";
  // Written by the model library alone, without a screen to measure its
  // fonts (their sizes are 0), as a program without display writes it.
  ASSERT_TRUE(pm::samples::WriteRichSampleModel(model));
  std::string name;
  RunProgram("-m " + model, [&](CMainFrame*) {
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr);
    name = m->name ? m->name : "";
    for (int i = 0; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].page) m->dgrs[i].page->pgstate = 0;
    ASSERT_EQ(pm::shell::SaveModelAsChosen(m, xml), 1);
  });
  ASSERT_FALSE(name.empty());
  const std::string text = ReadFile(xml);
  ASSERT_NE(text.find("<ZQArcRadius>0</ZQArcRadius>"), std::string::npos);
  ASSERT_EQ(text.find("<ZQArcRadius>6</ZQArcRadius>"), std::string::npos);
  ASSERT_NE(text.find("<ZQFontSize>0</ZQFontSize>"), std::string::npos);
  setenv("PM_TEST_XML_ARGUMENT", xml.c_str(), 1);
  setenv("PM_TEST_XML_MODEL_NAME", name.c_str(), 1);
  std::string out;
  const int status = pm::test::RunTestInChild(
      "ProgramStartedWithAnXmlDocument.DISABLED_StartedWithTheDocumentOfTheEnvironment", 0, &out);
  unsetenv("PM_TEST_XML_ARGUMENT");
  unsetenv("PM_TEST_XML_MODEL_NAME");
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[       OK ]"), std::string::npos) << out;
}

// The child of the test above.
TEST(ProgramStartedWithAnXmlDocument, DISABLED_StartedWithTheDocumentOfTheEnvironment) {
  const char* xml = std::getenv("PM_TEST_XML_ARGUMENT");
  const char* name = std::getenv("PM_TEST_XML_MODEL_NAME");
  if (xml == nullptr || name == nullptr) GTEST_SKIP() << "run by the test above";
  RunProgram(std::string("-m ") + xml, [&](CMainFrame* frame) {
    sModel* m = gp_cm;
    ASSERT_NE(m, nullptr) << "the document opened";
    EXPECT_STREQ(m->name, name);
    ASSERT_NE(g_cww, nullptr);
    ASSERT_EQ(g_cww->model, m);
    const HWND window = m->dgrs[g_cww->dgrid].hwnd;
    ASSERT_NE(window, nullptr);
    CChildFrame* f = CChildFrame::FromDiagramHwnd(window);
    ASSERT_NE(f, nullptr);
    const std::string title = f->GetWindowText();
    EXPECT_EQ(title, pm::procdata::DiagramWindowTitle(m, g_cww->dgrid));
    EXPECT_NE(title.find(std::string(" - ") + name), std::string::npos) << title;
    EXPECT_EQ(title.find("XMLImportedModel"), std::string::npos) << title;
    ASSERT_NE(g_cww->page, nullptr);
    EXPECT_EQ(g_cww->page->pgstate, 0) << "the arc radius of the document";
    const char* shots = std::getenv("PM_SCREENSHOT_DIR");
    frame->GetWidget()->grab().save(QString::fromStdString(
        (shots ? std::string(shots) : TempDir().string()) + "/started_with_xml.png"));
  });
}

}  // namespace
}  // namespace pm::test
