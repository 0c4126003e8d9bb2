#pragma once

#include <QString>

// A source tree of a year's handled files: every kind of new name the stages give, spread over
// nested month and day folders. Made once per size and kept for later runs.
QString handledTree(const QString& parent, int files);
