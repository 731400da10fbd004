// The allocator of the values: every Alo (cells, properties, objects, texts, decimals,
// dates ...) is made in pages of 64 KiB that hold blocks of one size, and a freed block goes
// back to its own page. Making and freeing a value is then a few instructions whatever the
// state of the heap, and a read that follows much earlier work takes its blocks one page at
// a time rather than from all over memory.
//
// Values belong to the main thread (as the interning tables do): the pool takes no lock.
// The free blocks of a page are kept as a bit map, so that a page hands out its blocks in
// the order of their addresses, however they were freed.
// Pages are never given back; a page whose blocks are all free serves the next values of
// its size. Blocks larger than the biggest size class go to the global operator new.
//
// Under AddressSanitizer a freed block is poisoned until it is made again, so that a value
// used after it was freed is still reported.
#pragma once

#include <cstddef>

namespace valdore::pool_valeurs {

// A block of at least `taille` bytes, aligned for any value class; raises std::bad_alloc
// when the memory is exhausted.
void* allouer(std::size_t taille);
// Gives back a block made by allouer with the same size.
void rendre(void* bloc, std::size_t taille) noexcept;

// For measurement and tests: the pages made so far and the blocks in use.
struct Statistiques {
  std::size_t pages = 0;
  std::size_t blocs_utilises = 0;
};
Statistiques statistiques();

}  // namespace valdore::pool_valeurs
