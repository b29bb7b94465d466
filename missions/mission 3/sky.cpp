// sky.cpp -- mission 3's day-to-night sky: the falling phase turned into sky, fog, sun, dome and
// sky-sprite console commands, or a sky frozen at dusk when the host's weather is on.
#include "mission3.h"

#include <cstdarg>

#include "safeguards.h"

namespace {

constexpr int kCommandSize = 256;
constexpr float kDawnPhase = 20.0f;
constexpr float kFrozenPhase = 2.0f;
// Phase lost per call, not per tick. OnTick calls every 59 ticks, and each player unit built adds
// a call, so spawns hasten dusk; from 20 down to 0 takes about 667 calls.
constexpr double kPhaseStep = 0.03;
constexpr int kRestartBeforeTick = 140;

void SendCommand(const char* text) { IFace_ConsoleCmd(text, true); }

// The attribute has the compiler check the arguments against the format string, which a variadic
// function otherwise leaves unchecked.
__attribute__((format(printf, 1, 2))) void SendFormatted(const char* format, ...)
{
    char command[kCommandSize];
    std::va_list args;
    va_start(args, format);
    FormatBufferV(command, sizeof command, format, args);
    va_end(args);
    SendCommand(command);
}

void SendColour(const char* setting, const int (&colour)[3])
{
    char command[kCommandSize];
    FormatText(command, "%s %i %i %i", setting, colour[0], colour[1], colour[2]);
    SendCommand(command);
}

void SetColour(int (&colour)[3], double red, double green, double blue)
{
    colour[0] = TruncateToInt(red);
    colour[1] = TruncateToInt(green);
    colour[2] = TruncateToInt(blue);
}

// The sprite and fog colours follow the same formulas frozen or cycling.
template <class M>
void SetSpriteAndFogColours(M& mission, double p)
{
    // Both colours dim as the phase falls: at phase 2 the sprite is 170, 58, 48 and the fog 110,
    // 49, 26.
    SetColour(mission.ints.spriteColor, 10.0 * p + 150.0, 24.0 * p + 10.0, 19.0 * p + 10.0);
    SetColour(mission.ints.fogColor, 10.0 * p + 90.0, 12.0 * p + 25.0, 8.0 * p + 10.0);
}

}  // namespace

// Sends the sprites' place for the current phase, lowers the phase by one step, then derives the
// colours from the lowered value. Sprite size and alpha computed after the step are only sent by
// the next call.
void Mission3::UpdateSky()
{
    float& phase = floats.skyPhase;
    // Early calls don't add up: ticks 0, 59 and 118 each restart at 20 and leave 19.97, and the
    // fall carries on from tick 177.
    if (ints.tick < kRestartBeforeTick) {
        phase = kDawnPhase;
        ints.spriteSize = 5;
    }

    if (IFace_GetInteger("weather.enable") == 1) {
        // Stops OnTick's periodic calls; a player unit built later still gets here and sets the
        // phase back to 2, so it can't creep towards night.
        bools.skyFrozen = true;
        phase = kFrozenPhase;
        const double p = phase;
        SetColour(ints.skyAmbient, 12.0 * p + 40.0, 10.0 * p + 30.0, 8.0 * p + 20.0);
        SetSpriteAndFogColours(*this, p);
        SetColour(ints.sunColor, 25.0 * p + 100.0, 18.0 * p + 35.0, 14.0 * p + 15.0);
        ints.spriteSize = TruncateToInt(10.0 - 0.5 * p);
        ints.spriteAlpha = TruncateToInt(4.0 * p);
        SendColour("sky.fogColor", ints.fogColor);
        SendColour("sun.color", ints.sunColor);
        SendColour("sky.ambientColor", ints.skyAmbient);
    }

    if (phase > -3.0f) {
        // The colour formulas below apply only under phase 10, so high daylight uses fixed sprite
        // values.
        if (phase > 10.0f) {
            ints.spriteSize = 5;
            ints.spriteAlpha = 50;
            SetColour(ints.spriteColor, 255.0, 200.0, 200.0);
        }
        const double elevation = phase;
        // Phase doubles as elevation in degrees: 20 gives angle 110, 0 gives 90.
        const int sunAngle = TruncateToInt(elevation + 90.0);
        // The size, elevation and colour commands name no sprite, so the select must come first.
        SendCommand("sprites.select 0");
        SendFormatted("sprites.size %i", ints.spriteSize);
        SendFormatted("sprites.elev %f", elevation);
        SendFormatted("sprites.color %i %i %i 250", ints.spriteColor[0], ints.spriteColor[1],
                      ints.spriteColor[2]);
        SendCommand("sprites.select 1");
        // Alpha is no longer recomputed once the phase reaches 0, so without this the last
        // positive value would persist.
        if (phase < 0.0f) ints.spriteAlpha = 0;
        SendFormatted("sprites.color 250 200 120 %i", ints.spriteAlpha);
        SendFormatted("sprites.elev %f", elevation);
        SendFormatted("sun.angle %i", sunAngle);

        phase = static_cast<float>(elevation - kPhaseStep);
        // Read back from the stored float, so the tests and colours use the value the next call
        // starts from.
        const double p = phase;
        if (p > 0.15 && p < 0.17) {
            SendCommand("stars.color 250 250 250 200");
            AddToMessagesBox2("stars are on", 0xFF00FFFFu);
        }
        if (p > 0.0 && p < 10.0) {
            // No constant term here, unlike the other colours, so the dome fades to black: 95, 80,
            // 45 at phase 5 and 0 at phase 0.
            SetColour(ints.domeAmbient, 19.0 * p, 16.0 * p, 9.0 * p);
            SetColour(ints.skyAmbient, 12.0 * p + 4.0, 10.0 * p + 3.0, 8.0 * p + 2.0);
            SetSpriteAndFogColours(*this, p);
            SetColour(ints.sunColor, 25.0 * p + 70.0, 18.0 * p + 22.0, 14.0 * p + 10.0);
            ints.spriteSize = 6;
            ints.spriteAlpha = TruncateToInt(4.0 * p);
            SendColour("sky.fogColor", ints.fogColor);
            SendColour("sun.color", ints.sunColor);
            SendColour("dome.ambient", ints.domeAmbient);
            SendColour("sky.ambientColor", ints.skyAmbient);
        }
        // Overrides the 6 set above; with the next line, the sprite grows from 6 to 7 to 8 as it
        // sinks.
        if (p > 0.0 && p < 5.0) ints.spriteSize = 7;
        if (p > 0.0 && p < 1.0) ints.spriteSize = 8;
    }

    // Night is final: the call that crosses -3 already sends it, and every later one again.
    if (phase < -3.0f) {
        static constexpr const char* kNight[] = {
            "sprites.select 0", "sprites.color 0 0 0 0", "sprites.select 1", "sprites.color 0 0 0 0",
            "sky.fogColor 60 16 6", "sun.color 70 22 10", "sky.visibilityRange 300",
            "sky.fogRange 200 300",
        };
        for (const char* command : kNight) SendCommand(command);
    }
}
