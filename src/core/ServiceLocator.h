#pragma once
// Process-wide registry from an interface or catalog type to one object.
// The locator does not own what it holds: the bootstrap does. Main thread only.
#include <typeindex>
#include <unordered_map>

#include "core/Errors.h"
#include "core/TypeName.h"

namespace gv {

class ServiceLocator {
public:
    // Replaces any earlier entry of T; a null service is misuse.
    template <class T>
    static void Register(T* service) {
        if (service == nullptr) throw ArgumentNullError("service");
        Map()[std::type_index(typeid(T))] = static_cast<void*>(service);
    }

    // Strict lookup: an unregistered type is misuse. The game uses TryGet.
    template <class T>
    static T& Get() {
        T* found = TryGet<T>();
        if (found == nullptr) {
            throw InvalidOperationError("Service of type " + ShortTypeName<T>() + " is not registered in ServiceLocator.");
        }
        return *found;
    }

    template <class T>
    static bool TryGet(T*& service) {
        service = TryGet<T>();
        return service != nullptr;
    }

    template <class T>
    static T* TryGet() {
        auto& map = Map();
        auto it = map.find(std::type_index(typeid(T)));
        return it == map.end() ? nullptr : static_cast<T*>(it->second);
    }

    template <class T>
    static bool Has() {
        return Map().count(std::type_index(typeid(T))) != 0;
    }

    template <class T>
    static void Unregister() {
        Map().erase(std::type_index(typeid(T)));
    }

    static void Clear() { Map().clear(); }

private:
    static std::unordered_map<std::type_index, void*>& Map() {
        static std::unordered_map<std::type_index, void*> map(32);
        return map;
    }
};

}  // namespace gv
