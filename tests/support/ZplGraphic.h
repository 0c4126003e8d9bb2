#pragma once

#include <QByteArray>
#include <QImage>

// The first graphic a ZPL job downloads with ~DG<name>,<bytes>,<bytes a row>,<data>, as a
// picture of its rows from the top, dark where a bit is 1: what a label printer prints of a
// page that CUPS's ZPL driver sends as one graphic. The data is Zebra's compressed hex: a hex
// digit gives four dots; G..Y repeat the next digit 1..19 times and g..z 20..400 times, counts
// adding up; ',' fills the rest of the row with 0, '!' with 1; ':' repeats the row before.
// A null picture when the job has no such graphic or its data is malformed or short.
QImage zplGraphic(const QByteArray& job);
