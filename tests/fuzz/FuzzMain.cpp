// A seeded mutation fuzzer over the shipped assets: each case damages one file of a copy of
// the assets folder (a scene, a template or other resource, a settings module, the build list)
// or a real save file, runs the game headless on it, and checks that the run neither crashes,
// hangs nor trips a sanitizer, and that a run that refuses to start names the damaged file.
// Cases follow from the seed and the case number, so any failure can be replayed alone.
//
//   nightwire_fuzz --binary PATH --assets DIR [--script FILE] [--seed N] [--seconds S]
//                  [--cases N] [--case I] [--timeout S] [--keep DIR]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/AssetMutator.h"
#include "tests/fuzz/ChildProcess.h"

namespace fs = std::filesystem;
using nw::fuzz::AssetMutator;
using nw::fuzz::ChildResult;
using nw::fuzz::RunChild;

namespace {

struct Options {
    std::string binary;
    std::string assets;
    std::string script;
    std::uint64_t seed = 1;
    double seconds = 0;
    long cases = 0;
    long onlyCase = -1;
    double timeout = 10;
    std::string keep;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--binary")
            o.binary = value;
        else if (key == "--assets")
            o.assets = value;
        else if (key == "--script")
            o.script = value;
        else if (key == "--seed")
            o.seed = std::strtoull(value, nullptr, 10);
        else if (key == "--seconds")
            o.seconds = std::atof(value);
        else if (key == "--cases")
            o.cases = std::atol(value);
        else if (key == "--case")
            o.onlyCase = std::atol(value);
        else if (key == "--timeout")
            o.timeout = std::atof(value);
        else if (key == "--keep")
            o.keep = value;
        else {
            std::fprintf(stderr, "nightwire_fuzz: unknown option %s\n", key.c_str());
            return false;
        }
    }
    if (o.binary.empty() || o.assets.empty()) {
        std::fputs("nightwire_fuzz: --binary and --assets are needed\n", stderr);
        return false;
    }
    if (o.seconds <= 0 && o.cases <= 0 && o.onlyCase < 0) o.cases = 100;
    return true;
}

// The kinds of file a case may damage; each kind is picked as often as the others, so the few
// settings modules and the one save are damaged as often as the many templates.
enum Kind { kScene, kTemplate, kSettings, kSave, kOther, kKindCount };
const char* const kKindNames[kKindCount] = {"scene", "template", "settings", "save", "other"};

Kind KindOf(const std::string& rel) {
    if (rel == "save") return kSave;
    if (rel.rfind("scenes/", 0) == 0) return kScene;
    if (rel.rfind("resources/templates/", 0) == 0) return kTemplate;
    if (rel.find("Settings/") != std::string::npos) return kSettings;
    return kOther;
}

// The files a case may damage, relative to the assets folder, by kind; "save" is the save file.
std::vector<std::vector<std::string>> ListTargets(const fs::path& assets) {
    std::vector<std::string> all = {"build.json", "save"};
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            std::string rel = fs::relative(entry.path(), assets).generic_string();
            if (rel != "build.json") all.push_back(rel);
        }
    }
    std::sort(all.begin(), all.end());
    std::vector<std::vector<std::string>> byKind(kKindCount);
    for (const std::string& rel : all) byKind[KindOf(rel)].push_back(rel);
    return byKind;
}

// A template's own path as level data names it ("templates/Guard"); empty for other files.
std::string TemplatePath(const std::string& rel) {
    if (KindOf(rel) != kTemplate) return "";
    std::string path = rel.substr(std::string("resources/").size());
    return path.substr(0, path.size() - std::string(".json").size());
}

// Whether the run's output, all of it, holds a sanitizer's report: one that comes after a long
// log would be missed by looking at the start only.
bool HasSanitizerReport(const fs::path& output) {
    std::ifstream in(output, std::ios::binary);
    std::string chunk(1 << 20, '\0');
    std::string carry;
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::string window = carry + chunk.substr(0, static_cast<std::size_t>(in.gcount()));
        if (window.find("Sanitizer") != std::string::npos ||
            window.find("runtime error:") != std::string::npos)
            return true;
        carry = window.substr(window.size() > 16 ? window.size() - 16 : 0);
    }
    return false;
}

// The level a case plays: the damaged scene's own, otherwise one from the seed.
int LevelFor(const std::string& target, AssetMutator& mutator) {
    const std::string prefix = "scenes/Level";
    if (target.rfind(prefix, 0) == 0) {
        int n = std::atoi(target.c_str() + prefix.size());
        if (n > 0) return n;
    }
    return 1 + static_cast<int>(mutator.Pick(10));
}

struct Outcome {
    Kind kind = kOther;
    bool failed = false;
    bool refused = false;
    double seconds = 0;
};

class Fuzzer {
public:
    Fuzzer(const Options& options, fs::path work) : o_(options), work_(std::move(work)) {}

    bool Prepare() {
        assets_ = work_ / "assets";
        fs::copy(o_.assets, assets_, fs::copy_options::recursive);
        targets_ = ListTargets(assets_);
        // A real save: one run of the first level (won, when a script is given).
        const fs::path data = work_ / "seed-save";
        std::vector<std::string> args = {o_.binary,  "--headless",     "--level",    "1",
                                         "--assets", assets_.string(), "--data-dir", data.string()};
        if (!o_.script.empty()) {
            args.insert(args.end(), {"--input", o_.script, "--seconds", "10"});
        } else {
            args.insert(args.end(), {"--frames", "60"});
        }
        ChildResult r = RunChild(args, (work_ / "seed.log").string(), 120);
        save_ = ReadFile(data / "prefs.db");
        if (r.exitCode != 0 || save_.empty()) {
            std::fprintf(stderr, "nightwire_fuzz: the undamaged run failed (exit %d):\n%s\n",
                         r.exitCode, r.output.c_str());
            return false;
        }
        return true;
    }

    Outcome RunCase(long index) {
        AssetMutator mutator(o_.seed * 1000003ull + static_cast<std::uint64_t>(index));
        const std::vector<std::string>* files = nullptr;
        while (!files || files->empty()) files = &targets_[mutator.Pick(kKindCount)];
        const std::string target = (*files)[mutator.Pick(files->size())];
        const int level = LevelFor(target, mutator);
        const fs::path data = work_ / "data";
        fs::remove_all(data);
        fs::create_directories(data);

        std::string what;
        fs::path damaged;
        std::string original;
        if (target == "save") {
            damaged = data / "prefs.db";
            WriteFile(damaged, mutator.MutateBytes(save_, what));
        } else {
            damaged = assets_ / target;
            original = ReadFile(damaged);
            WriteFile(damaged, mutator.MutateJson(original, TemplatePath(target), what));
        }

        const auto start = std::chrono::steady_clock::now();
        const fs::path log = work_ / "case.log";
        ChildResult r =
            RunChild({o_.binary, "--headless", "--level", std::to_string(level), "--frames", "90",
                      "--seed", "1", "--assets", assets_.string(), "--data-dir", data.string()},
                     log.string(), o_.timeout);
        Outcome out;
        out.kind = KindOf(target);
        out.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // Messages name a resource by its path with or without the extension.
        std::string named = target;
        if (named.size() > 5 && named.ends_with(".json")) named.resize(named.size() - 5);
        if (named.rfind("resources/", 0) == 0) named = named.substr(10);
        std::string problem;
        if (r.timedOut) {
            problem = "ran longer than " + std::to_string(o_.timeout) + " s";
        } else if (r.signal != 0) {
            problem = "killed by signal " + std::to_string(r.signal);
        } else if (HasSanitizerReport(log)) {
            problem = "sanitizer report";
        } else if (r.outputBytes > 4u * 1024 * 1024) {
            problem = "wrote " + std::to_string(r.outputBytes) + " bytes of output";
        } else if (r.exitCode != 0 && target == "save") {
            problem = "a damaged save stopped the game (exit " + std::to_string(r.exitCode) + ")";
        } else if (r.exitCode != 0 && r.output.find(named) == std::string::npos) {
            problem = "refused (exit " + std::to_string(r.exitCode) + ") without naming " + named;
        }
        out.refused = r.exitCode != 0;
        out.failed = !problem.empty();
        if (out.failed) {
            std::printf("case %ld (seed %llu): %s: %s: %s\n", index,
                        static_cast<unsigned long long>(o_.seed), target.c_str(), what.c_str(),
                        problem.c_str());
            std::printf("%s\n", r.output.substr(0, 4000).c_str());
            if (!o_.keep.empty()) {
                fs::create_directories(o_.keep);
                fs::copy_file(damaged,
                              fs::path(o_.keep) / ("case-" + std::to_string(index) + "-" +
                                                   damaged.filename().string()),
                              fs::copy_options::overwrite_existing);
            }
        }
        if (target != "save") WriteFile(damaged, original);
        return out;
    }

private:
    const Options& o_;
    fs::path work_;
    fs::path assets_;
    std::vector<std::vector<std::string>> targets_;
    std::string save_;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    char pattern[] = "/tmp/nightwire-fuzz-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) {
        std::perror("nightwire_fuzz: mkdtemp");
        return 2;
    }
    int status = 0;
    {
        Fuzzer fuzzer(o, dir);
        if (!fuzzer.Prepare()) {
            status = 2;
        } else {
            const auto start = std::chrono::steady_clock::now();
            auto elapsed = [&] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                    .count();
            };
            long done = 0, refused = 0, failed = 0;
            long kindCases[kKindCount] = {}, kindRefused[kKindCount] = {};
            double longest = 0;
            for (long i = o.onlyCase >= 0 ? o.onlyCase : 0;; ++i) {
                if (o.onlyCase >= 0 && i > o.onlyCase) break;
                if (o.onlyCase < 0 && o.cases > 0 && done >= o.cases) break;
                if (o.onlyCase < 0 && o.cases <= 0 && done > 0 && elapsed() >= o.seconds) break;
                Outcome out = fuzzer.RunCase(i);
                ++done;
                refused += out.refused ? 1 : 0;
                failed += out.failed ? 1 : 0;
                ++kindCases[out.kind];
                kindRefused[out.kind] += out.refused ? 1 : 0;
                longest = std::max(longest, out.seconds);
            }
            std::printf(
                "nightwire_fuzz: %ld cases in %.1f s (seed %llu): %ld refused to start, %ld ran, "
                "%ld failed; the longest run took %.2f s\n",
                done, elapsed(), static_cast<unsigned long long>(o.seed), refused, done - refused,
                failed, longest);
            for (int k = 0; k < kKindCount; ++k) {
                std::printf("  %-8s %ld cases, %ld refused to start\n", kKindNames[k], kindCases[k],
                            kindRefused[k]);
            }
            status = failed > 0 ? 1 : 0;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}
