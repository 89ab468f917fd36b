// How the program keeps the C library's heap small. Loading (the sheets, the scene, the first
// frame's fonts and shapes) leaves many freed blocks behind, and the renderer's caches free and
// make large pixel buffers all the time; without care both stay resident for the whole run.
#pragma once

// Call first thing: large blocks (over 128 KiB, such as pixel buffers) get pages of their own
// that go back to the system when freed, instead of glibc's default of moving that threshold up
// after the first such free and keeping later ones in the heap. Nothing elsewhere.
void TuneHeap();
// Returns free heap pages to the system where the C library can (glibc's malloc_trim); does
// nothing elsewhere. Called once loading is over.
void TrimHeap();
