#pragma once
// What the main program hands the library and the shell of its drawing at
// start-up (the shell does not link drawing, so the program installs it
// through StartupSeams::fillDrawingHooks): the text hooks drawtxt and
// drawlinetxt, the shape drawer of the picture lists, and the palette
// realiser of the library's colour lookup, the node tree hit test
// get_ntree_hit, and the layers of the paint cycle (lane bands, frame,
// labels, boxes, segments, text blocks, node trees).
namespace pm::drawing {

void InstallDrawingHooks();

}  // namespace pm::drawing
