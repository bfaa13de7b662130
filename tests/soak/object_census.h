#pragma once

// Counts the QObjects that are alive in the process, through the construction and destruction
// hooks that QtCore offers to debugging tools. Only one census may be installed at a time.
#include <QObject>
#include <QThread>
#include <QtGlobal>

#include <mutex>
#include <unordered_set>

extern Q_CORE_EXPORT quintptr qtHookData[];

class ObjectCensus {
public:
    ObjectCensus() {
        // The layout of the hook table: version, size, Qt version, add-object, remove-object.
        valid = qtHookData[1] > RemoveHook && qtHookData[2] == QT_VERSION;
        if (!valid) return;
        Current() = this;
        prevAdd = reinterpret_cast<Callback>(qtHookData[AddHook]);
        prevRemove = reinterpret_cast<Callback>(qtHookData[RemoveHook]);
        qtHookData[AddHook] = reinterpret_cast<quintptr>(&Added);
        qtHookData[RemoveHook] = reinterpret_cast<quintptr>(&Removed);
    }
    ~ObjectCensus() {
        if (!valid) return;
        qtHookData[AddHook] = reinterpret_cast<quintptr>(prevAdd);
        qtHookData[RemoveHook] = reinterpret_cast<quintptr>(prevRemove);
        Current() = nullptr;
    }
    ObjectCensus(const ObjectCensus&) = delete;
    ObjectCensus& operator=(const ObjectCensus&) = delete;

    // False when this Qt's hook table is not the one this census knows; it then counts nothing.
    bool Valid() const { return valid; }
    // Live objects of the calling thread, the window's, other than threads: Qt's own thread pool
    // starts and retires its threads when it sees fit. Call it between events on the window's
    // thread, when no object of that thread is half made or half destroyed.
    size_t Objects() const { return CountOf(nullptr); }
    // Live objects of the calling thread that are timers.
    size_t Timers() const { return CountOf("QTimer"); }

private:
    using Callback = void (*)(QObject*);
    static constexpr int AddHook = 3;
    static constexpr int RemoveHook = 4;

    size_t CountOf(const char* className) const {
        std::lock_guard lock(mutex);
        size_t n = 0;
        for (QObject* o : live) {
            if (o->thread() != QThread::currentThread() || o->inherits("QThread")) continue;
            if (!className || o->inherits(className)) ++n;
        }
        return n;
    }

    static ObjectCensus*& Current() {
        static ObjectCensus* current = nullptr;
        return current;
    }
    static void Added(QObject* o) {
        if (ObjectCensus* c = Current()) {
            {
                std::lock_guard lock(c->mutex);
                c->live.insert(o);
            }
            if (c->prevAdd) c->prevAdd(o);
        }
    }
    static void Removed(QObject* o) {
        if (ObjectCensus* c = Current()) {
            {
                std::lock_guard lock(c->mutex);
                c->live.erase(o);
            }
            if (c->prevRemove) c->prevRemove(o);
        }
    }

    bool valid = false;
    Callback prevAdd = nullptr;
    Callback prevRemove = nullptr;
    mutable std::mutex mutex;
    std::unordered_set<QObject*> live;
};
