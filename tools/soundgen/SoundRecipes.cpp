/*
 * Supplies the built-in sounds as recipes; no audio is rendered here. The effects are kept as a
 * text table that ParseSoundRecipes reads, while the two music loops are assembled in code, one
 * layer per note or drum hit. Both loops place a layer at the start of its bar plus a number of
 * beat fractions, so pitch, rhythm and length all follow from a few constants. GetSoundRecipes
 * joins the two sources, with the music after the effects.
 */
#include "tools/soundgen/SoundRecipes.h"

#include <cmath>

#include "tools/soundgen/SoundRecipeTable.h"

namespace nw::soundgen {

namespace {

// Sound effects; the format is described in SoundRecipeTable.h. Times are seconds.
constexpr const char* kEffects = R"(
# Gun shot: a filtered noise burst and a crack over a short low thump.
sound shot.wav length=0.32 peak=0.95
  noise dur=0.3  freq=white gain=1 attack=0.001 release=0.05 decay=0.045 lowpass=7000 highpass=200
  noise dur=0.03 freq=white gain=0.8 attack=0.0005 decay=0.008 highpass=2000
  sine  dur=0.14 freq=160>45 gain=0.9 attack=0.001 release=0.03 decay=0.05

# Hacking in progress: two blips every half second, looped while the hack runs.
sound hack_progress.wav length=0.5 loop=wrap overlap=0.05 peak=0.6
  square          dur=0.06 freq=C6 gain=0.6 attack=0.002 release=0.02 duty=0.25 lowpass=5000
  triangle        dur=0.06 freq=C5 gain=0.3 attack=0.002 release=0.02
  square   at=0.25 dur=0.06 freq=E6 gain=0.6 attack=0.002 release=0.02 duty=0.25 lowpass=5000
  triangle at=0.25 dur=0.06 freq=E5 gain=0.3 attack=0.002 release=0.02

# Hack succeeded: a rising C major arpeggio ending on a held, shimmering top note.
sound hack_success.wav length=0.7 peak=0.85
  square   at=0    dur=0.09 freq=C5 gain=0.45 release=0.02 lowpass=6000
  triangle at=0    dur=0.09 freq=C4 gain=0.35 release=0.02
  square   at=0.07 dur=0.09 freq=E5 gain=0.45 release=0.02 lowpass=6000
  triangle at=0.07 dur=0.09 freq=E4 gain=0.35 release=0.02
  square   at=0.14 dur=0.09 freq=G5 gain=0.45 release=0.02 lowpass=6000
  triangle at=0.14 dur=0.09 freq=G4 gain=0.35 release=0.02
  square   at=0.21 dur=0.45 freq=C6 gain=0.45 release=0.15 decay=0.2 vibrato=6:0.01 lowpass=6000
  triangle at=0.21 dur=0.45 freq=C5 gain=0.35 release=0.15 decay=0.2

# Hack failed: two falling, buzzing notes.
sound hack_fail.wav length=0.6 peak=0.85
  saw    at=0    dur=0.16 freq=A3      gain=0.6 release=0.03 tremolo=18:0.5 lowpass=1800
  square at=0    dur=0.16 freq=A2      gain=0.3 release=0.03 lowpass=1200
  saw    at=0.18 dur=0.4  freq=D#3>C3  gain=0.6 release=0.12 tremolo=18:0.5 lowpass=1800
  square at=0.18 dur=0.4  freq=D#2>C2  gain=0.3 release=0.12 lowpass=1200

# Sliding door opening: latch click, rising servo whir and a pneumatic hiss.
sound door_open.wav length=0.65 peak=0.8
  noise         dur=0.03 freq=white   gain=0.6  attack=0.0005 decay=0.01 lowpass=3000
  saw   at=0.03 dur=0.55 freq=110>220 gain=0.5  attack=0.05 release=0.1 vibrato=30:0.02 lowpass=900
  noise at=0.03 dur=0.5  freq=white   gain=0.35 attack=0.05 release=0.2 lowpass=4000 highpass=1500

# Sliding door closing: falling whir and hiss, then the thud of the door meeting its frame.
sound door_close.wav length=0.7 peak=0.85
  saw          dur=0.4  freq=220>110 gain=0.5 attack=0.03 release=0.08 vibrato=30:0.02 lowpass=900
  noise        dur=0.38 freq=white   gain=0.3 attack=0.05 release=0.15 lowpass=4000 highpass=1500
  sine  at=0.4 dur=0.25 freq=110>40  gain=1   attack=0.001 release=0.05 decay=0.07
  noise at=0.4 dur=0.08 freq=white   gain=0.7 attack=0.001 release=0.02 decay=0.02 lowpass=900

# Motor of a small remote-controlled car, one second looped: an electric motor's buzz at
# 140 Hz with its octave, the whine of the spinning armature and gear grit rattling at 35 Hz.
# The layers run past the end to feed the crossfade.
sound engine_loop.wav length=1 loop=crossfade overlap=0.15 peak=0.7
  saw    dur=1.15 freq=140  gain=0.6  attack=0 release=0 vibrato=7:0.01 tremolo=35:0.25 lowpass=1800
  square dur=1.15 freq=280  gain=0.25 attack=0 release=0 duty=0.3 lowpass=2500
  sine   dur=1.15 freq=1120 gain=0.15 attack=0 release=0 vibrato=5:0.004
  noise  dur=1.15 freq=white gain=0.2 attack=0 release=0 tremolo=35:0.4 lowpass=2500 highpass=600

# The little motor starting: a switch click, then buzz, whine and grit spinning up to the
# pitch of engine_loop, which follows it.
sound engine_start.wav length=0.6 peak=0.7
  noise         dur=0.012 freq=white gain=0.5 attack=0.0005 decay=0.004 highpass=2500
  saw   at=0.02 dur=0.58 freq=60>140   gain=0.6  attack=0.05 release=0.01 tremolo=35:0.25 lowpass=1800
  square at=0.02 dur=0.58 freq=120>280 gain=0.25 attack=0.05 release=0.01 duty=0.3 lowpass=2500
  sine  at=0.02 dur=0.58 freq=480>1120 gain=0.15 attack=0.1 release=0.01
  noise at=0.02 dur=0.58 freq=white gain=0.2 attack=0.3 release=0.01 tremolo=35:0.4 lowpass=2500 highpass=600

# The little motor stopping: buzz, whine and grit spinning down from engine_loop's pitch and
# fading, ending in a soft click.
sound engine_stop.wav length=0.75 peak=0.7
  saw    dur=0.7 freq=140>40   gain=0.6  attack=0.005 release=0.2 decay=0.35 tremolo=35:0.25 lowpass=1800
  square dur=0.7 freq=280>80   gain=0.25 attack=0.005 release=0.2 decay=0.35 duty=0.3 lowpass=2500
  sine   dur=0.6 freq=1120>300 gain=0.15 attack=0.005 release=0.2 decay=0.25
  noise  dur=0.5 freq=white    gain=0.2  attack=0.005 release=0.2 decay=0.2 lowpass=2500 highpass=600
  noise at=0.7 dur=0.01 freq=white gain=0.2 attack=0.0005 decay=0.003 highpass=2500

# Explosion: a crack, a noise roar falling in pitch, a deep boom and a rumbling tail.
sound explosion.wav length=1.3 peak=0.95
  noise        dur=1.3  freq=6000>300 gain=1   attack=0.002 release=0.3 decay=0.35 lowpass=5000
  sine         dur=0.9  freq=70>28    gain=1   attack=0.002 release=0.2 decay=0.3
  noise        dur=0.05 freq=white    gain=0.7 attack=0.0005 decay=0.015 highpass=1500
  noise at=0.1 dur=1.1  freq=800      gain=0.5 attack=0.1 release=0.3 decay=0.5 lowpass=300

# Alarm siren, two seconds looped: a square and a saw sweeping 600..1100 Hz and back.
sound siren.wav length=2 loop=crossfade overlap=0.1 peak=0.8
  square dur=2.1 freq=850 gain=0.6 attack=0 release=0 vibrato=0.5:0.3 lowpass=2500
  saw    dur=2.1 freq=854 gain=0.3 attack=0 release=0 vibrato=0.5:0.3 lowpass=2000

# Coin pick-up: the classic two-note chime, B5 then a ringing E6.
sound coin.wav length=0.45 peak=0.7
  square         dur=0.08 freq=B5 gain=0.5 attack=0.001 release=0.005 lowpass=6000
  square at=0.08 dur=0.37 freq=E6 gain=0.5 attack=0.001 release=0.05 decay=0.12 lowpass=6000

# UI click: a very short falling tick with a touch of noise.
sound click.wav length=0.05 peak=0.7
  sine  dur=0.02  freq=2400>900 gain=1   attack=0.0005 release=0.005 decay=0.006
  noise dur=0.012 freq=white    gain=0.4 attack=0.0005 release=0.003 decay=0.003 highpass=3000

# Footstep: a dull low-passed thump with a little scuff.
sound footstep.wav length=0.18 peak=0.7
  noise dur=0.1 freq=white gain=1 attack=0.001 release=0.03 decay=0.025 lowpass=900 highpass=80
  noise at=0.01 dur=0.06 freq=3000   gain=0.3 attack=0.002 release=0.02 decay=0.015 lowpass=2500
  sine          dur=0.07 freq=90>55  gain=0.6 attack=0.001 release=0.02 decay=0.02

# A panel appearing: a rising tone with a soft airy whoosh.
sound ui_show.wav length=0.25 peak=0.7
  sine              dur=0.16 freq=500>1100  gain=0.7  attack=0.01 release=0.06
  triangle at=0.02  dur=0.12 freq=1000>2200 gain=0.25 attack=0.01 release=0.05
  noise            dur=0.2  freq=white gain=0.15 attack=0.08 release=0.1 lowpass=9000 highpass=3000

# Win stinger, played over the music when a level is won: a quick rising C major arpeggio
# landing on a bright held chord with a little shimmer.
sound sting_win.wav length=1.6 peak=0.8
  square   at=0    dur=0.12 freq=C5 gain=0.4 release=0.03 duty=0.25 lowpass=6000
  square   at=0.1  dur=0.12 freq=E5 gain=0.4 release=0.03 duty=0.25 lowpass=6000
  square   at=0.2  dur=0.12 freq=G5 gain=0.4 release=0.03 duty=0.25 lowpass=6000
  square   at=0.3  dur=1.2  freq=C6 gain=0.4 release=0.5 decay=0.6 duty=0.25 vibrato=6:0.008 lowpass=6000
  triangle at=0.3  dur=1.2  freq=E5 gain=0.35 release=0.5 decay=0.7
  triangle at=0.3  dur=1.2  freq=G4 gain=0.35 release=0.5 decay=0.7
  saw      at=0.3  dur=1.0  freq=C3 gain=0.4 release=0.4 decay=0.5 lowpass=900

# Lose stinger, played over the music when the player is caught: three falling notes, the
# last one sagging in pitch, over a low buzz.
sound sting_lose.wav length=1.6 peak=0.8
  saw      at=0    dur=0.22 freq=G4     gain=0.45 release=0.04 lowpass=2200
  saw      at=0.25 dur=0.22 freq=F#4    gain=0.45 release=0.04 lowpass=2200
  saw      at=0.5  dur=1.05 freq=F4>D4  gain=0.45 release=0.4 decay=0.6 vibrato=5:0.02 lowpass=2000
  square   at=0    dur=1.5  freq=G2>D2  gain=0.3 release=0.4 decay=0.8 lowpass=600
)";

// Equal temperament: 69 is A4 at 440 Hz, and 12 steps up double the pitch, so 57 gives 220 Hz and
// 81 gives 880 Hz. NoteFrequency uses the same formula, so a note number here and a note name in
// the table agree in pitch.
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// 8 seconds at 120 beats a minute: four bars of A minor, F, C and G with a plucked bass on
// eighths, a sixteenth-note arpeggio, a kick on beats 1 and 3 and off-beat hats. Built in
// code because it is a sequence of some two hundred notes.
SoundRecipe MusicLoop() {
    SoundRecipe r;
    r.file = "music_loop.wav";
    // Half the default rate, which halves the file: 8 s make 176400 samples. Nothing above 11025
    // Hz can be represented at this rate.
    r.sampleRate = 22050;
    // Must equal 4 bars * 4 beats * 0.5 s. If the tempo or the number of bars changes, this has to
    // change with it or the loop loses its beat at the seam.
    r.length = 8.0f;
    // As the notes stand, the last bass note ends at 7.98 s and the last arpeggio note at 7.995 s,
    // both within the loop. A longer duration near the end would ring past 8 s, and Wrap adds that
    // tail to the start.
    r.loop = SoundRecipe::Loop::Wrap;
    r.loopOverlap = 0.5f;
    r.peak = 0.8f;

    struct Chord {
        // Bass and tones are MIDI note numbers, with the tones listed from low to high so that the
        // arpeggio's indices climb in pitch.
        int bass;
        int tones[4];
    };
    // One chord per bar; the loop over bars indexes this array directly, so the two must have the
    // same count.
    const Chord chords[] = {
        {45, {57, 60, 64, 69}},  // A minor
        {41, {53, 57, 60, 65}},  // F
        {48, {55, 60, 64, 67}},  // C
        {43, {55, 59, 62, 67}},  // G
    };
    // Indices into Chord::tones, so each must stay within 0 to 3. Over A minor, with the octave
    // added below, the pattern plays A4 C5 E5 A5 E5 C5 E5 A5.
    const int arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    // Seconds per beat, 60 / 120.
    const float beat = 0.5f;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = chords[bar];
        // Four beats to the bar, so bars start at 0, 2, 4 and 6 s.
        float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Eighths are counted from 0, so the odd ones fall halfway between beats.
            bool offBeat = eighth % 2 == 1;
            SoundLayer bass;
            bass.wave = Waveform::Saw;
            // Half a beat per eighth: in the second bar, eighth 3 starts at 2 + 3 * 0.25 = 2.75 s.
            bass.start = barStart + static_cast<float>(eighth) * beat / 2.0f;
            // Slightly shorter than the 0.25 s eighth, which leaves a 20 ms gap so that
            // neighbouring notes stay separate.
            bass.duration = 0.23f;
            // Root on the beat, the octave above on the off-beat.
            bass.frequency = Midi(chord.bass + (offBeat ? 12 : 0));
            // Gains only set the balance between layers, since the finished sum is scaled to the
            // recipe's peak.
            bass.gain = 0.55f;
            bass.attack = 0.004f;
            bass.release = 0.04f;
            // A time constant shorter than the note gives the plucked sound: by the end of the
            // note the level has fallen to roughly 15 percent of its peak.
            bass.decay = 0.12f;
            bass.lowpass = 700.0f;
            r.layers.push_back(bass);
            if (offBeat) {
                SoundLayer hat;
                hat.wave = Waveform::Noise;
                hat.start = bass.start;
                hat.duration = 0.04f;
                // Far above the 22050 Hz output rate, so each sample draws a new random value, the
                // same as freq=white in the table.
                hat.frequency = 1.0e6f;
                hat.gain = 0.12f;
                hat.attack = 0.001f;
                hat.decay = 0.012f;
                // Removes the low part of the noise; with the output ending at 11025 Hz, mainly a
                // thin top band is left.
                hat.highpass = 6000.0f;
                r.layers.push_back(hat);
            }
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            SoundLayer arp;
            arp.wave = Waveform::Square;
            // A quarter of a beat per sixteenth, 0.125 s, so the 0.12 s notes just fail to touch.
            arp.start = barStart + static_cast<float>(sixteenth) * beat / 4.0f;
            arp.duration = 0.12f;
            // The eight-step pattern runs twice in each bar. Adding 12 lifts the chord by an
            // octave, clear of the bass: the first note is 57 + 12 = 69, 440 Hz.
            arp.frequency = Midi(chord.tones[arpeggio[sixteenth % 8]] + 12);
            arp.gain = 0.16f;
            arp.release = 0.03f;
            arp.decay = 0.06f;
            arp.duty = 0.25f;
            arp.lowpass = 3500.0f;
            r.layers.push_back(arp);
        }
        // Beats count from 0 here, so 0 and 2 are the first and third beats of the bar.
        for (int kickBeat : {0, 2}) {
            // No waveform is set, so the kick keeps SoundLayer's default sine; its thump comes
            // from the fast drop from 130 to 42 Hz.
            SoundLayer kick;
            kick.start = barStart + static_cast<float>(kickBeat) * beat;
            kick.duration = 0.22f;
            kick.frequency = 130.0f;
            kick.frequencyEnd = 42.0f;
            kick.gain = 0.8f;
            kick.attack = 0.001f;
            kick.release = 0.03f;
            kick.decay = 0.09f;
            r.layers.push_back(kick);
        }
    }
    // Each bar has added 8 bass notes, 4 hats, 16 arpeggio notes and 2 kicks, which makes 120
    // layers over the four bars.
    return r;
}

// Two bars at 150 beats a minute (3.2 s), the tense track played while the alarm sounds: a bass
// pulsing on eighths between D and E flat, a kick on every beat with a snare on 2 and 4,
// sixteenth hats and a high stab of a minor second at the start of each bar.
SoundRecipe AlarmLoop() {
    SoundRecipe r;
    r.file = "music_alarm.wav";
    r.sampleRate = 22050;
    // Must equal bars * 4 * beat, 2 * 4 * 0.4 s, for the loop to repeat in time.
    r.length = 3.2f;
    // The latest layer to end is the last bass note, at 3.0 + 0.18 = 3.18 s, so any lengthening
    // beyond 0.02 s would carry over into the start of the loop.
    r.loop = SoundRecipe::Loop::Wrap;
    r.loopOverlap = 0.4f;
    r.peak = 0.8f;

    // Seconds per beat, 60 / 150. An eighth is therefore 0.2 s and a sixteenth 0.1 s.
    const float beat = 0.4f;
    const int bars = 2;
    for (int bar = 0; bar < bars; ++bar) {
        const float barStart = static_cast<float>(bar) * 4.0f * beat;
        for (int eighth = 0; eighth < 8; ++eighth) {
            SoundLayer bass;
            bass.wave = Waveform::Saw;
            bass.start = barStart + static_cast<float>(eighth) * beat / 2.0f;
            // Again 20 ms short of the eighth, so the repeated notes pulse instead of merging into
            // a drone.
            bass.duration = 0.18f;
            // D for six eighths, then E flat for two: the half-step that keeps it uneasy.
            bass.frequency = Midi(eighth < 6 ? 38 : 39);
            bass.gain = 0.6f;
            bass.attack = 0.003f;
            bass.release = 0.03f;
            bass.decay = 0.1f;
            bass.lowpass = 800.0f;
            r.layers.push_back(bass);
        }
        // Counted from 0, so the odd values that add a snare are the second and fourth beats, at
        // 0.4 and 1.2 s into the bar.
        for (int b = 0; b < 4; ++b) {
            SoundLayer kick;
            kick.start = barStart + static_cast<float>(b) * beat;
            kick.duration = 0.2f;
            kick.frequency = 140.0f;
            kick.frequencyEnd = 45.0f;
            kick.gain = 0.8f;
            kick.attack = 0.001f;
            kick.release = 0.03f;
            kick.decay = 0.08f;
            r.layers.push_back(kick);
            if (b % 2 == 1) {
                SoundLayer snare;
                snare.wave = Waveform::Noise;
                // Taken from the kick so that the two hits stay together if the kick's timing is
                // changed.
                snare.start = kick.start;
                snare.duration = 0.15f;
                snare.frequency = 1.0e6f;
                snare.gain = 0.35f;
                snare.attack = 0.001f;
                snare.decay = 0.05f;
                // Low-pass and high-pass together keep mainly the band between 900 and 6000 Hz,
                // which sets the snare between the kick and the hats.
                snare.lowpass = 6000.0f;
                snare.highpass = 900.0f;
                r.layers.push_back(snare);
            }
        }
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            SoundLayer hat;
            hat.wave = Waveform::Noise;
            hat.start = barStart + static_cast<float>(sixteenth) * beat / 4.0f;
            hat.duration = 0.03f;
            hat.frequency = 1.0e6f;
            // Even sixteenths, which fall on the eighths, are louder than those between them, so
            // the steady run of hats has an accent.
            hat.gain = sixteenth % 2 == 0 ? 0.1f : 0.06f;
            hat.attack = 0.001f;
            hat.decay = 0.01f;
            hat.highpass = 7000.0f;
            r.layers.push_back(hat);
        }
        // 74 and 75 are D5 and E flat 5, three octaves above the two bass notes 38 and 39. Both
        // start together, so their half-step clash sounds at once.
        for (int note : {74, 75}) {
            SoundLayer stab;
            stab.wave = Waveform::Square;
            stab.start = barStart;
            // Longer than a beat, so the stab rings over the second kick and the first snare of
            // the bar.
            stab.duration = 0.5f;
            stab.frequency = Midi(note);
            stab.gain = 0.16f;
            stab.attack = 0.005f;
            stab.release = 0.1f;
            stab.decay = 0.25f;
            stab.duty = 0.3f;
            stab.lowpass = 4000.0f;
            r.layers.push_back(stab);
        }
    }
    // Each bar has added 8 bass notes, 4 kicks, 2 snares, 16 hats and 2 stab notes, 64 layers in
    // all.
    return r;
}

}  // namespace

// Appends to recipes without clearing it. When the table fails to parse, neither music loop is
// added.
bool GetSoundRecipes(std::vector<SoundRecipe>* recipes, std::string* error) {
    if (!ParseSoundRecipes(kEffects, recipes, error)) {
        if (error) *error = "built-in recipe table, " + *error;
        return false;
    }
    recipes->push_back(MusicLoop());
    recipes->push_back(AlarmLoop());
    return true;
}

}  // namespace nw::soundgen
