#pragma once
// A script runs unattended: no box the model library would show while a
// provider call runs is shown. For the length of the call every box is
// recorded instead and answered as the script would least regret: a
// question with No (or Cancel), a notice with its only button. The call
// then reports the first text as its reason, so that nothing is answered
// for the script and nothing it did not ask for is done on its behalf.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/services.h"

namespace QuorbaProxy {

class ScriptBoxes {
 public:
  ScriptBoxes() : m_recorder(std::make_shared<Recorder>()), m_scope(m_recorder) {}
  ScriptBoxes(const ScriptBoxes&) = delete;
  ScriptBoxes& operator=(const ScriptBoxes&) = delete;

  // The text of the first box that asked a question (more than one button).
  const std::string& Question() const { return m_recorder->question; }
  // The text of the first box of any kind.
  const std::string& First() const { return m_recorder->first; }

 private:
  struct Recorder final : pm::platform::MessageBoxService {
    int Show(const pm::platform::MessageBoxCall& call) override {
      const std::string text = call.text.empty() ? call.caption : call.text;
      if (first.empty()) first = text;
      const std::vector<int> buttons = pm::platform::MessageBoxButtons(call.type);
      if (buttons.size() > 1 && question.empty()) question = text;
      for (int answer : {IDNO, IDCANCEL})
        if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) return answer;
      return pm::platform::DefaultButton(call.type);
    }
    void Beep(UINT) override {}
    std::string question, first;
  };
  std::shared_ptr<Recorder> m_recorder;
  pm::platform::ScopedService<pm::platform::MessageBoxService> m_scope;
};

}  // namespace QuorbaProxy
