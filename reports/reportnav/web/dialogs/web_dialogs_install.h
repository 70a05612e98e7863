#pragma once
// The web page dialogs handed to web publishing: the Web Page edit dialog,
// Links and Find become the pages' dialog host.
namespace pm::reportnav::web {

void InstallWebDialogs();

}  // namespace pm::reportnav::web
