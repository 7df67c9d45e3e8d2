// How the program's memory is taken from the system. Every page of memory
// that is new to the process costs about as much as reading a few kilobytes
// of a GEDCOM file: the system has to find, clear and account for it, and
// take it back when it is freed; a large page (2 MB) costs about as much as
// a few small ones. The large tables of a GEDCOM import are written in large
// pages, and freed just before the chart allocates its own, so that what one
// frees the other can have; and a thread with nothing else to do can get
// pages ready that another thread is about to write.
#pragma once

#include <cstddef>

// Keeps freed memory in the process for the next allocation, large blocks
// included, instead of handing it back to the system at once. Memory that
// was never used is not taken. Called once, at the start.
void KeepFreedMemory();

// Gets the whole pages from `begin` to `end` of memory allocated (and not
// given up meanwhile) ready to be written, in one call, leaving what they
// hold as it is: a thread that writes them then finds them ready. Where the
// system cannot, they are got ready when first written, as always.
void GetPagesReady(const void* begin, const void* end);

// Gives the system `advice` (an madvise advice) for the whole pages from
// `begin` to `end`, where there are any; what it answers is no error.
void AdviseWholePages(const void* begin, const void* end, int advice);

// Asks for large pages (2 MB) for the memory from `begin` to `end`, where
// the system gives them: a large page costs about as much to get as a few
// small ones. Every byte of such a page is taken once one is written, so
// only for memory that will be written whole.
void PreferLargePages(const void* begin, const void* end);

// Grows the heap by `bytes` at once (31 MB at most: larger blocks are mapped
// on their own), asking for large pages over it: the blocks allocated next
// are taken from it as long as it lasts, and are written in large pages.
// Only before tables that will be written almost whole: a large page is
// taken whole however little of it is written. After KeepFreedMemory;
// nothing when the heap has room (it does not grow then) or where the
// system has no large pages.
void GrowHeapInLargePages(size_t bytes);
