#pragma once
// What the main program hands the library and the shell of its drawing at
// start-up (the shell does not link drawing, so the program installs it
// through StartupSeams::fillDrawingHooks): the text hooks drawtxt and
// drawlinetxt, the shape drawer of the picture lists, and the palette
// realiser of the library's colour lookup, and the layers of the paint
// cycle built so far (lane bands, boxes, text blocks).
namespace pm::drawing {

void InstallDrawingHooks();

}  // namespace pm::drawing
