#pragma once

#include <cstddef>
#include <new>

namespace Engine {

// A stateless allocator that keeps freed single objects of each type on a per-thread free list, so
// objects made and dropped again and again (with std::allocate_shared: a tween, a callback's targets)
// cost no heap allocation once the list holds as many as were ever alive at once. Arrays go to the
// heap as usual. A list is as long as the largest number that were alive at once.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;

    PoolAllocator() = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        Block*& head = free_.head;
        if (n == 1 && head != nullptr) {
            Block* block = head;
            head = block->next;
            return reinterpret_cast<T*>(block);
        }
        return static_cast<T*>(Allocate(n * kSize));
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            Free(p);
            return;
        }
        auto* block = reinterpret_cast<Block*>(p);
        block->next = free_.head;
        free_.head = block;
    }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }

private:
    struct Block {
        Block* next;
    };
    // Each block is big and aligned enough for a T and for the link that holds it on the list.
    static constexpr std::size_t kSize = sizeof(T) > sizeof(Block) ? sizeof(T) : sizeof(Block);
    static constexpr std::size_t kAlign = alignof(T) > alignof(Block) ? alignof(T) : alignof(Block);

    // The plain operator new where its alignment does, so that allocation counters see every block.
    static void* Allocate(std::size_t bytes) {
        if constexpr (kAlign > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator new(bytes, std::align_val_t{kAlign});
        else
            return ::operator new(bytes);
    }
    static void Free(void* p) noexcept {
        if constexpr (kAlign > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            ::operator delete(p, std::align_val_t{kAlign});
        else
            ::operator delete(p);
    }

    // A thread's list is freed when the thread ends.
    struct FreeList {
        Block* head = nullptr;
        ~FreeList() {
            while (Block* block = head) {
                head = block->next;
                Free(block);
            }
        }
    };
    static inline thread_local FreeList free_;
};

}  // namespace Engine
