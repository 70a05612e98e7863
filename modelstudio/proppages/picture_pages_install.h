#pragma once
// Hands the box shapes (565), draw style (567) and box style (459) pages
// to the sheets' page factory and the Bitmaps command to the main frame.
namespace pm::proppages {

// Any other page request goes to the factory installed before.
void InstallPicturePages();

}  // namespace pm::proppages
