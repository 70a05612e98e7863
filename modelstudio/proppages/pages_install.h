#pragma once
// Hands the pages built here to the sheets' page factory.
namespace pm::proppages {

// The factory makes the text, diagram, node tree, junction, arrow style,
// font and colour pages; any other request goes to the factory that was
// installed before.
void InstallPages();

}  // namespace pm::proppages
