#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The one entry of a fuzz target. libFuzzer calls it with each input it makes; in ordinary builds
// ReplayCorpus.cpp calls it with each file of the target's seed corpus.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// The input as bytes. The first call makes what every target needs: an application object and
// settings kept in memory.
QByteArray fuzzInput(const uint8_t *data, size_t size);

// Ends the run as a crash that libFuzzer reports with its input, when a parser's promise fails.
void fuzzCheck(bool promise, const char *what);
