#pragma once

// The memory figures of this process from /proc/self/status ("VmRSS", "VmHWM", …), in megabytes;
// 0 when the field is missing.
double memoryMB(const char *field);

// Starts the peak resident size ("VmHWM") over from the present one, so that it holds the peak
// of what follows alone.
void resetPeakMemory();

// The CPU time the calling thread has used, in milliseconds.
double threadCpuMs();
