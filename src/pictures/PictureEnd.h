#pragma once

class QIODevice;

// Whether a JPEG or PNG read from where `device` stands runs on to the end its format marks: a
// JPEG's end-of-image marker, a PNG's end chunk. What follows that end (a phone's motion photo
// appends its video) does not count. A picture cut short decodes all the same, with grey where
// its end is missing, so it is refused before decoding. Data in any other format passes. Any thread.
bool reachesItsEnd(QIODevice &device);
