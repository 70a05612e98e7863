#include "modelstudio/exchange/core/exchange_install.h"

#include "modelstudio/exchange/core/idl_writer.h"
#include "modelstudio/shell/core/box_records.h"
#include "modelstudio/shell/core/model_files.h"
#include "modelstudio/shell/core/model_utils.h"

namespace pm::exchange {

void InstallExchange() {
  shell::ModelFileWriters writers = shell::CurrentModelFileWriters();
  writers.saveIdl = &save_idl_file;
  shell::SetModelFileWriters(writers);

  shell::ModelWindowCalls window = shell::CurrentModelWindowCalls();
  window.wrapTextCr = [](HFONT font, const RECT* rect, const char* text, int* height) {
    return WrapTextOnFont(font, rect ? rect->right - rect->left : 0, text, height, 1);
  };
  shell::SetModelWindowCalls(window);

  shell::BoxRecordCalls box = shell::CurrentBoxRecordCalls();
  box.wrapTextToBox = [](const char* text, const int rect[4], int font) {
    const RECT r{rect[0], rect[1], rect[2], rect[3]};
    int height = 0;
    return wrap_text_cr(font, &r, text, &height, 1);
  };
  shell::SetBoxRecordCalls(box);
}

}  // namespace pm::exchange
