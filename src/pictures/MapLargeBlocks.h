#pragma once

// Pictures and bands are allocated and freed on worker threads, whose memory pools would keep
// large blocks for later: blocks of a megabyte and more get pages of their own instead, which go
// back as they are freed, and a pool gives back what is free at its end beyond a megabyte. Once
// per process, before the first picture is decoded; calling it again does nothing.
void mapLargeBlocksOnTheirOwn();
