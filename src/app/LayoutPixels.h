#pragma once

// The window is one fixed form laid out in screen pixels. At a scaling of 125 % or 150 % its
// boxes stay at those pixels, and so must its texts and the style's boxes and marks, which
// would otherwise follow the system's resolution and outgrow their boxes. To call before the
// application object is made.
void keepLayoutPixels();
