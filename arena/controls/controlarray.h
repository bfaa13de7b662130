#pragma once

#include <QPointer>

#include <cstdint>
#include <map>

// Controls of one name told apart by a 16-bit index. An index that names no element gives
// nullptr: there is nothing to do with a control that does not exist.
template <class T>
class ControlArray {
public:
    T* Item(int32_t index) const {
        if (index < INT16_MIN || index > INT16_MAX) return nullptr;
        const auto it = items.find(static_cast<int16_t>(index));
        return it == items.end() ? nullptr : it->second.data();
    }
    T* operator()(int32_t index) const { return Item(index); }
    void Add(int16_t index, T* control) { items[index] = control; }
    // Removes and destroys an element.
    void Unload(int16_t index) {
        const auto it = items.find(index);
        if (it == items.end()) return;
        delete it->second.data();
        items.erase(it);
    }
    bool Exists(int32_t index) const { return Item(index) != nullptr; }
    int Size() const { return static_cast<int>(items.size()); }
    template <class F>
    void ForEach(F f) const {
        for (const auto& [index, control] : items)
            if (control) f(index, control.data());
    }

private:
    std::map<int16_t, QPointer<T>> items;
};
