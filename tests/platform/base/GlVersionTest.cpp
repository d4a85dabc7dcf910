/*
 * Runs ParseGlVersion over a table of strings and checks the version, packed as major times ten
 * plus minor (4.6 is 46), and the embedded flag; unreadable text and null must give 0 and false.
 */
#include <gtest/gtest.h>

#include "platform/base/GlVersion.h"

namespace nw {
namespace {

TEST(GlVersion, ReadsDesktopAndEmbeddedVersionStringsAndRefusesOthers) {
    struct Case {
        const char* text;
        int number;
        bool embedded;
    };
    const Case cases[] = {
        {"4.6 (Core Profile) Mesa 22.3.6", 46, false},
        {"3.3.0 NVIDIA 535.54", 33, false},
        {"2.1 Mesa 22.3.6", 21, false},
        {"OpenGL ES 3.2 Mesa 22.3.6", 32, true},
        {"OpenGL ES-CM 1.1 Mesa", 11, true},
        {nullptr, 0, false},
        {"", 0, false},
        {"Mesa 22.3.6", 0, false},
        {"4.", 0, false},
        {"4 6", 0, false},
        {"OpenGL ES", 0, false},
    };
    for (const Case& c : cases) {
        const GlVersion version = ParseGlVersion(c.text);
        // Streaming a null char pointer is undefined, so null gets a printable name.
        const char* shown = c.text ? c.text : "(null)";
        EXPECT_EQ(version.GetNumber(), c.number) << shown;
        EXPECT_EQ(version.embedded, c.embedded) << shown;
    }
}

}  // namespace
}  // namespace nw
