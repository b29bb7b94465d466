// blocks.h -- the four registered state blocks of a mission object and the compile-time checks
// that pin every field to its block index.
#pragma once

#include <cstddef>
#include <type_traits>

#include "host.h"

// One registered block as the save stream sees it: its first element and its element count.
template <class T>
struct SavedBlock {
    T* first;
    int count;
};

// A block is a plain struct of one element type, declared field by field in index order.
// QV_BLOCK pins its element type and size; QV_FIELD pins a field (or an array's first element)
// to its index, so a field slipped out of place fails to compile instead of shifting every later
// field of a saved game.
#define QV_BLOCK(Block, Type, size)                                                           \
    static_assert(std::is_standard_layout_v<Block> && std::is_trivially_copyable_v<Block>,    \
                  #Block " must be a plain block");                                           \
    static_assert(std::is_same_v<Block::Element, Type>, #Block " holds " #Type "s");          \
    static_assert(sizeof(Block) == (size) * sizeof(Type), #Block " must hold " #size " elements")

#define QV_FIELD(Block, field, index)                                                         \
    static_assert(std::is_same_v<std::remove_all_extents_t<decltype(Block::field)>,           \
                                 Block::Element>,                                             \
                  #Block "::" #field " is not of the block's type");                          \
    static_assert(offsetof(Block, field) == (index) * sizeof(Block::Element),                 \
                  #Block "::" #field " must sit at index " #index)

template <class Block>
constexpr int BlockCount()
{
    return static_cast<int>(sizeof(Block) / sizeof(typename Block::Element));
}
