#pragma once

// Whether what the program writes on standard error reaches the user who started it. Not on
// Windows, where a windowed program has no console: what it must tell there needs a box.
bool standardErrorReachesTheUser();
