#pragma once
// Room for an entity's first components inside the entity itself. Every entity has a few
// (most have one or two, none of the game's kinds more than four), so its component list
// lives next to its fields, and making a shot or a wall asks the heap for no list storage.
// A list that outgrows the room moves to the heap like any vector.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace gv {

class ModelComponent;

class ComponentSlots {
public:
    static constexpr std::size_t Count = 4;
    using Slot = std::shared_ptr<ModelComponent>;

    ComponentSlots() = default;
    ComponentSlots(const ComponentSlots&) = delete;
    ComponentSlots& operator=(const ComponentSlots&) = delete;

    // The room, when it is free and large enough for `bytes`; null otherwise.
    void* TryTake(std::size_t bytes) noexcept {
        if (_taken || bytes > sizeof(_storage)) return nullptr;
        _taken = true;
        return _storage;
    }
    bool Owns(const void* p) const noexcept { return p == static_cast<const void*>(_storage); }
    void Give() noexcept { _taken = false; }

private:
    alignas(Slot) unsigned char _storage[Count * sizeof(Slot)];
    bool _taken = false;
};

// The allocator of one entity's component list: its slots first, the heap after.
template <class T>
struct ComponentSlotAllocator {
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;
    using is_always_equal = std::false_type;

    explicit ComponentSlotAllocator(ComponentSlots* slots) noexcept : Slots(slots) {}
    template <class U>
    ComponentSlotAllocator(const ComponentSlotAllocator<U>& other) noexcept : Slots(other.Slots) {}

    // A copy of a list is a list of its own, on the heap: it may outlive the entity.
    ComponentSlotAllocator select_on_container_copy_construction() const noexcept {
        return ComponentSlotAllocator(nullptr);
    }

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(ComponentSlots::Slot), "the slots are aligned for component pointers");
        if (Slots && n <= ComponentSlots::Count * sizeof(ComponentSlots::Slot) / sizeof(T))
            if (void* p = Slots->TryTake(n * sizeof(T))) return static_cast<T*>(p);
        return std::allocator<T>{}.allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (Slots && Slots->Owns(p))
            Slots->Give();
        else
            std::allocator<T>{}.deallocate(p, n);
    }
    template <class U>
    bool operator==(const ComponentSlotAllocator<U>& other) const noexcept {
        return Slots == other.Slots;
    }

    ComponentSlots* Slots;  // null: the heap only
};

}  // namespace gv
