#pragma once

#include <cstdio>
#include <cstdlib>

// A property every input must keep. The first input that breaks one stops the fuzzer with the
// line "<subject> property failed: <property>", which run-fuzzers.sh reports with the input.
struct PropertyCheck {
    const char* Subject;

    void operator()(bool ok, const char* property) const {
        if (ok) return;
        std::fprintf(stderr, "%s property failed: %s\n", Subject, property);
        std::abort();
    }
};
