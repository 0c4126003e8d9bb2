#pragma once

// On a desktop system without X or Wayland, Qt's windowing platforms cannot start. Selects the
// offscreen platform then, so the program still starts and runs its cycles; true when it did.
// A platform the user chose through QT_QPA_PLATFORM is left alone.
bool selectOffscreenWithoutDisplay();
