#pragma once
// What the benchmark programs share beyond the test-support library: the real pause and medians.

#include "tests/common/arena_harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

inline void RealPause(int ms) { QThread::msleep(static_cast<unsigned long>(ms > 0 ? ms : 0)); }

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The value farthest from zero, with its sign.
inline double Worst(const std::vector<double>& v) {
    double w = 0;
    for (double x : v)
        if (std::abs(x) > std::abs(w)) w = x;
    return w;
}
