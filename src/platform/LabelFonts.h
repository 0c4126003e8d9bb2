#pragma once

// Makes "Tahoma", regular and bold, known to the application where the system lacks it
// (Wine's copies on Linux). Safe to call more than once.
void registerLabelFonts();
