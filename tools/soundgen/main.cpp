// nw_soundgen <output-folder>: writes every sound effect, music loop and stinger of the game as
// 16-bit mono WAV files. The output is the same on every run.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/soundgen/MonoWavFile.h"
#include "tools/soundgen/SoundRecipes.h"
#include "tools/soundgen/SoundSynthesizer.h"

int main(int argc, char** argv) {
    // The count is tested first, so argv[1] is read only when it exists. Help exits with 0, a
    // wrong argument count with 2, and later failures with 1.
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: nw_soundgen <output-folder>\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is not an error for create_directories, so running again into the same
    // place works.
    if (ec || !std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "nw_soundgen: %s: cannot create output folder (%s)\n",
                     folder.string().c_str(), ec ? ec.message().c_str() : "not a folder");
        return 1;
    }

    std::vector<nw::soundgen::SoundRecipe> recipes;
    std::string tableError;
    // The table is checked before any sound is written, so a malformed one produces no WAV files.
    if (!nw::soundgen::GetSoundRecipes(&recipes, &tableError)) {
        std::fprintf(stderr, "nw_soundgen: %s\n", tableError.c_str());
        return 1;
    }
    for (const nw::soundgen::SoundRecipe& recipe : recipes) {
        std::vector<std::int16_t> samples = nw::soundgen::Synthesize(recipe);
        std::string path = (folder / recipe.file).string();
        std::string error;
        // The first failed write ends the run; files already written stay in the folder.
        if (!nw::soundgen::WriteMonoWav(path, recipe.sampleRate, samples, &error)) {
            std::fprintf(stderr, "nw_soundgen: %s\n", error.c_str());
            return 1;
        }
        // The size is computed, not read back: a 44-byte header plus two bytes per sample, so one
        // second at 44100 Hz shows 88244.
        std::printf("%-20s %6.2f s  %5d Hz  %7zu bytes\n", recipe.file.c_str(),
                    static_cast<double>(samples.size()) / recipe.sampleRate, recipe.sampleRate,
                    44 + samples.size() * 2);
    }
    return 0;
}
