// Runs programs alternately, each N times, and reports for each the median and worst time from
// exec to exit and the median and worst peak resident memory of the child. Words of the form
// VAR=VALUE between a name and its program are set in that program's environment only.
//   bench_launch N NAME [VAR=VALUE...] PROGRAM [ARGS...] -- NAME [VAR=VALUE...] PROGRAM [ARGS...] ...
// One line per program: NAME median_ms=... worst_ms=... median_rss_mb=... worst_rss_mb=...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Arm {
    std::string Name;
    std::vector<std::string> Env;   // VAR=VALUE set for this program
    std::vector<char*> Envp;
    std::vector<char*> Argv;
    std::vector<double> Ms;
    std::vector<double> RssMb;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

bool RunOnce(Arm& arm) {
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, arm.Argv[0], nullptr, nullptr, arm.Argv.data(), arm.Envp.data()) != 0) return false;
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) return false;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_launch: %s ended with status %d\n", arm.Name.c_str(), status);
        return false;
    }
    arm.Ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    arm.RssMb.push_back(static_cast<double>(use.ru_maxrss) / 1024.0);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_launch N NAME PROGRAM [ARGS...] [-- NAME PROGRAM ...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Arm> arms(1);
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            arms.emplace_back();
            continue;
        }
        Arm& arm = arms.back();
        if (arm.Name.empty())
            arm.Name = argv[i];
        else if (arm.Argv.empty() && std::strchr(argv[i], '=') && argv[i][0] != '/')
            arm.Env.push_back(argv[i]);
        else
            arm.Argv.push_back(argv[i]);
    }
    // The environment of this program, with each arm's own variables in place of any inherited ones.
    for (Arm& a : arms) {
        a.Argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('=') + 1);
            bool replaced = false;
            for (const std::string& own : a.Env) replaced = replaced || own.compare(0, key.size(), key) == 0;
            if (!replaced) a.Envp.push_back(*e);
        }
        for (std::string& own : a.Env) a.Envp.push_back(own.data());
        a.Envp.push_back(nullptr);
    }
    // One warm-up run of each, so that the first measured run does not pay for a cold file cache.
    for (Arm& a : arms) {
        if (!RunOnce(a)) return 1;
        a.Ms.clear();
        a.RssMb.clear();
    }
    for (int r = 0; r < runs; ++r)
        for (Arm& a : arms)
            if (!RunOnce(a)) return 1;
    for (const Arm& a : arms)
        std::printf("%s median_ms=%.1f worst_ms=%.1f median_rss_mb=%.1f worst_rss_mb=%.1f\n", a.Name.c_str(),
                    Median(a.Ms), *std::max_element(a.Ms.begin(), a.Ms.end()), Median(a.RssMb),
                    *std::max_element(a.RssMb.begin(), a.RssMb.end()));
    return 0;
}
