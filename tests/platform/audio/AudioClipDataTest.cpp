/*
 * Builds WAV files byte by byte and checks how AudioClipData turns them into samples, and which
 * error text comes back for malformed ones. The helpers nest: small writers append little-endian
 * fields, chunk bodies are made from those, and the bodies are wrapped first in chunk headers and
 * then in a RIFF header. The resulting bytes go straight to ParseWav, or through a scratch folder
 * to LoadWav, which reads the layout at load and the samples at first use. The error string is
 * printed when a load that should succeed fails, and searched for the path and problem when it
 * should fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClipData.h"
#include "tests/platform/audio/AudioTestFiles.h"
#include "tests/support/TestEngine.h"

namespace nw {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, as RIFF fields are little-endian: 0xFFFE becomes FE FF. Bits above the
// low 16 are dropped.
void PutU16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so the four bytes are little-endian as a whole: 44100 (0xAC44) becomes
// 44 AC 00 00.
void PutU32(Bytes& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}
// Copies exactly four characters and no terminator, so an id must have four: short ones are filled
// with a space, as in "fmt ".
void PutId(Bytes& out, const char* id) {
    out.insert(out.end(), id, id + 4);
}

// The size field counts the body alone, not the header or the pad byte. A 3-byte body says 3 but
// takes 12 bytes: 8 of header, 3 of body and 1 of padding, which keeps the next chunk on an even
// offset.
Bytes Chunk(const char* id, const Bytes& body, bool pad = true) {
    Bytes out;
    PutId(out, id);
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) out.push_back(0);
    return out;
}

// Makes the 16-byte body of a PCM "fmt " chunk. Byte rate and block align are derived from the
// other values, so they agree by default: 2 channels of 16 bits at 44100 give 176400 bytes a
// second and 4 bytes a frame.
Bytes FormatBody(int tag, int channels, int rate, int bits) {
    Bytes body;
    PutU16(body, tag);
    PutU16(body, channels);
    PutU32(body, rate);
    PutU32(body, rate * channels * bits / 8);
    PutU16(body, channels * bits / 8);
    PutU16(body, bits);
    return body;
}

// The RIFF size covers the form type and the chunks, but not the 8 bytes holding "RIFF" and the
// size itself. A file is thus 8 bytes longer than its size field says.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body;
    PutId(body, form);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes out;
    PutId(out, "RIFF");
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The cast to unsigned keeps the two's complement bits, so negative samples survive: -12345 is
// 0xCFC7 and is stored as C7 CF.
Bytes Samples16(const std::vector<std::int16_t>& samples) {
    Bytes out;
    for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
    return out;
}

class AudioClipDataTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so files written by one test are not seen
    // through another's folder object.
    test::ScratchFolder folder;
};

TEST_F(AudioClipDataTest, LoadsEachPcmLayout) {
    struct Case {
        int channels;
        int rate;
        int bits;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    // An 8-bit value v is expected as (v - 128) * 256: 255 gives 32512 and 64 gives -16384. The
    // positive end therefore stops short of 32767. Stereo samples stay interleaved, in file order.
    const Case cases[] = {
        // 8-bit is unsigned around 128.
        {1, 8000, 8, {0, 128, 255, 64}, {-32768, 0, 32512, -16384}},
        {2, 11025, 8, {128, 0, 255, 128}, {0, -32768, 32512, 0}},
        {1, 44100, 16, Samples16({-12345, 0, 32767, -32768}), {-12345, 0, 32767, -32768}},
        {2, 48000, 16, Samples16({100, -100, 2000, -2000, 7, 8}), {100, -100, 2000, -2000, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " ch, " + std::to_string(c.bits) + " bit");
        std::string path =
            folder.Write("clip.wav", Riff({Chunk("fmt ", FormatBody(1, c.channels, c.rate, c.bits)),
                                           Chunk("data", c.data)}));
        std::string error;
        auto clip = AudioClipData::LoadWav(path, &error);
        // Must be an ASSERT, since the lines below dereference the clip.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->GetChannels(), c.channels);
        EXPECT_EQ(clip->GetSampleRate(), c.rate);
        EXPECT_EQ(clip->GetSamples(), c.expected);
        // A frame holds one sample per channel, so the six stereo samples make 3 frames, lasting 3
        // / 48000 s.
        EXPECT_EQ(clip->GetFrameCount(), c.expected.size() / c.channels);
        EXPECT_FLOAT_EQ(clip->GetLength(),
                        static_cast<float>(c.expected.size() / c.channels) / c.rate);
        EXPECT_EQ(clip->GetName(), path);
    }
}

TEST_F(AudioClipDataTest, ALoadedClipReadsItsSamplesAtFirstUse) {
    // The file is changed between the load and the first GetSamples: what the clip then
    // holds shows that only the layout was read at load.
    const Bytes first = Samples16({1, 2, 3, 4});
    // Has as many bytes as first, so the file size does not reveal the change and the new values
    // are what the clip returns.
    const Bytes same = Samples16({9, 8, 7, 6});
    // Four more bytes than first. The headers take 44 bytes (12 for RIFF, 24 for fmt, 8 for the
    // data header), so the file grows from 52 to 56 bytes, the two numbers expected in the log.
    const Bytes longer = Samples16({9, 8, 7, 6, 5, 4});
    struct Case {
        const char* name;
        int bits;
        Bytes data;
        Bytes later;  // written over the file after the load; empty: the file is removed
        std::vector<std::int16_t> samples;
        const char* logged;  // empty: nothing is logged
    };
    const Case cases[] = {
        {"unchanged", 16, first, first, {1, 2, 3, 4}, ""},
        {"same size", 16, first, same, {9, 8, 7, 6}, ""},
        {"8-bit", 8, {128, 0}, {255, 128}, {32512, 0}, ""},
        {"grown", 16, first, longer, {}, "changed since it was loaded (56 bytes, was 52)"},
        {"removed", 16, first, {}, {}, "cannot open file to read its samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so lines logged by an earlier case do not count here.
        test::LogCapture log;
        const auto wav = [&c](const Bytes& data) {
            return Riff({Chunk("fmt ", FormatBody(1, 1, 8000, c.bits)), Chunk("data", data)});
        };
        const std::string path = folder.Write("lazy.wav", wav(c.data));
        std::string error;
        auto clip = AudioClipData::LoadWav(path, &error);
        ASSERT_TRUE(clip) << error;
        if (c.later.empty()) {
            std::filesystem::remove(path);
        } else {
            folder.Write("lazy.wav", wav(c.later));
        }
        // The length comes from the layout read at load.
        EXPECT_EQ(clip->GetFrameCount(), c.data.size() * 8 / c.bits);
        EXPECT_EQ(clip->GetSamples(), c.samples);
        // Tests the first character, which is the terminator when no log line is expected.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(path + ": " + c.logged))
                << (log.GetLines().empty() ? "nothing logged" : log.GetLines().front());
        } else {
            EXPECT_TRUE(log.GetLines().empty());
        }
        // The samples are read once: a second call logs nothing more.
        const std::size_t lines = log.GetLines().size();
        EXPECT_EQ(clip->GetSamples(), c.samples);
        EXPECT_EQ(log.GetLines().size(), lines);
    }
}

TEST_F(AudioClipDataTest, SkipsOtherChunksInAnyOrder) {
    // An odd-sized chunk with its pad byte, data before fmt, and a trailing chunk.
    Bytes wav = Riff({Chunk("LIST", Bytes{1, 2, 3}), Chunk("data", Samples16({5, -5, 9})),
                      Chunk("fmt ", FormatBody(1, 1, 22050, 16)), Chunk("cue ", Bytes(4, 0))});
    std::string error;
    auto clip = AudioClipData::ParseWav(wav.data(), wav.size(), "mem.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->GetSamples(), (std::vector<std::int16_t>{5, -5, 9}));
    // Read from a file, the samples are taken out of the middle of the file's bytes.
    auto loaded = AudioClipData::LoadWav(folder.Write("chunks.wav", wav), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->GetSamples(), (std::vector<std::int16_t>{5, -5, 9}));
    EXPECT_EQ(loaded->GetFrameCount(), 3u);
}

TEST_F(AudioClipDataTest, AcceptsExtensiblePcm) {
    // 0xFFFE marks the extensible format, where the real sample format is given by a sub-format
    // GUID after the basic 16 bytes.
    Bytes fmt = FormatBody(0xFFFE, 1, 44100, 16);
    PutU16(fmt, 22);  // extension size
    PutU16(fmt, 16);  // valid bits
    PutU32(fmt, 4);   // channel mask
    PutU16(fmt, 1);   // sub-format GUID starts with the PCM tag
    // The GUID has 16 bytes and its first two are the tag written above. The other 14 bring the
    // body to 40 bytes, and the extension to the 22 it declares.
    fmt.resize(fmt.size() + 14, 0);
    Bytes wav = Riff({Chunk("fmt ", fmt), Chunk("data", Samples16({42}))});
    std::string error;
    auto clip = AudioClipData::ParseWav(wav.data(), wav.size(), "ext.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->GetSamples(), (std::vector<std::int16_t>{42}));
}

TEST_F(AudioClipDataTest, BadFilesGiveErrorsNamingFileAndProblem) {
    Bytes good = Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 16)), Chunk("data", Bytes(8, 0))});
    // Drops 3 of the 8 sample bytes while the headers keep their sizes, so the data chunk claims
    // more than the file holds.
    Bytes truncated(good.begin(), good.end() - 3);
    Bytes shortFmt = Riff({Chunk("fmt ", Bytes(10, 0)), Chunk("data", Bytes(2, 0))});
    Bytes badAlign = FormatBody(1, 2, 44100, 16);
    // Byte 12 is the low byte of the block align. Two 16-bit channels need 4, so 3 contradicts the
    // other fields.
    badAlign[12] = 3;
    struct Case {
        const char* file;
        Bytes bytes;
        const char* problem;
    };
    // Each entry breaks one thing, so the message can be tied to its check. The text file has 13
    // bytes, enough for the 12-byte RIFF header, and so fails on its id rather than its length. In
    // the last entry, 6 bytes make one and a half 4-byte frames.
    const Case cases[] = {
        {"empty.wav", {}, "too short for a RIFF header"},
        {"text.wav", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a RIFF file"},
        {"avi.wav", Riff({Chunk("data", Bytes(2, 0))}, "AVI "), "not WAVE (form type 'AVI ')"},
        {"float.wav", Riff({Chunk("fmt ", FormatBody(3, 1, 44100, 32)), Chunk("data", {})}),
         "unsupported sample format 3"},
        {"deep.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 24)), Chunk("data", {})}),
         "unsupported bit depth 24"},
        {"surround.wav", Riff({Chunk("fmt ", FormatBody(1, 6, 44100, 16)), Chunk("data", {})}),
         "unsupported channel count 6"},
        {"norate.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 0, 16)), Chunk("data", {})}),
         "invalid sample rate 0"},
        {"align.wav", Riff({Chunk("fmt ", badAlign), Chunk("data", {})}), "block align 3"},
        {"shortfmt.wav", shortFmt, "'fmt ' chunk is 10 bytes"},
        {"cut.wav", truncated, "truncated 'data' chunk"},
        {"nofmt.wav", Riff({Chunk("data", Bytes(2, 0))}), "no 'fmt ' chunk"},
        {"nodata.wav", Riff({Chunk("fmt ", FormatBody(1, 1, 44100, 16))}), "no 'data' chunk"},
        {"partial.wav",
         Riff({Chunk("fmt ", FormatBody(1, 2, 44100, 16)), Chunk("data", Bytes(6, 0))}),
         "not a whole number of 4-byte frames"},
    };
    for (const Case& c : cases) {
        std::string path = folder.Write(c.file, c.bytes);
        std::string error;
        EXPECT_FALSE(AudioClipData::LoadWav(path, &error)) << c.file;
        EXPECT_NE(error.find(path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(AudioClipDataTest, MissingFileIsAnError) {
    // Only names a path in the folder; nothing is written there.
    std::string path = folder.File("absent.wav");
    std::string error;
    EXPECT_FALSE(AudioClipData::LoadWav(path, &error));
    EXPECT_NE(error.find(path + ": cannot open file"), std::string::npos) << error;
    // Without an error string the failure is still reported as no clip.
    EXPECT_FALSE(AudioClipData::LoadWav(path, nullptr));
}

// Three channels or a zero rate give no clip. Three samples in stereo are accepted, but count as
// one whole frame, which at 100 Hz lasts 0.01 s.
TEST_F(AudioClipDataTest, FromSamplesChecksFormat) {
    EXPECT_FALSE(AudioClipData::FromSamples({1, 2}, 3, 44100));
    EXPECT_FALSE(AudioClipData::FromSamples({1, 2}, 1, 0));
    auto stereo = AudioClipData::FromSamples({1, 2, 3}, 2, 100);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->GetFrameCount(), 1u);
    EXPECT_FLOAT_EQ(stereo->GetLength(), 0.01f);
}

}  // namespace
}  // namespace nw
