// mission.h -- the framework's half of every mission class: the four registered blocks and the
// shared operations, written once and instantiated for each mission class.
#pragma once

#include <algorithm>
#include <new>

#include "blocks.h"
#include "dllbase.h"
#include "text.h"

// How a mission shows a message: the plain message box, or the coloured one.
struct MessageStyle {
    bool coloured;
    unsigned colour;
};
void ShowMessage(const MessageStyle& style, const char* text);

// Where a mission's sandworm goes in transit and which families it never takes.
struct WormRules {
    MessageStyle sign;         // how "Burrowmark" is shown
    const char* transitPath;   // the path the worm heads for; null: the sandstorm object
    const char* arrivalPath;   // arrival is measured to point 0 of this path; null: to the sandstorm
    bool spareHarvestCarriers; // "vhcar" families may be taken
    bool spareMcv;             // "vmcv" families may be taken
};

// Shared by the mission clock and the spawn-kill message; lives until the next message.
constexpr int kMessageTextSize = 1024;
extern char g_messageText[kMessageTextSize];

// Ground position of each worm slot's last strike; not saved.
constexpr int kWormSlots = 4;
extern Vector g_wormStrikePos[kWormSlots];

// The scratch position of the player-unit operations; not saved.
extern Vector g_spawnPoint;

// M is the mission class. It supplies the hooks SetupMission, SpawnPlayerUnit,
// RespawnPlayerUnit and IsExposedToWorm, and the constants kObjectiveFile, kMessages and
// kWormRules. Its blocks name the fields the framework uses: ints tick, killLimit, scoreAiKills,
// countAiKills, spawnTick[16], wormState[4], wormMisses[4]; bools setupDone, wormInTransit[4];
// handles worm[4], wormVictim[4], wormStrike[4], wormTargetsA[30], wormTargetsB[30] and, when
// its worm travels to the sandstorm, sandstorm.
template <class M, class IntBlock, class BoolBlock, class FloatBlock, class HandleBlock>
class SharedMission : public MissionBase {
public:
    using Ints = IntBlock;
    using Bools = BoolBlock;
    using Floats = FloatBlock;
    using Handles = HandleBlock;

    static MissionBase* CreateMission() { return new (std::nothrow) M(); }

    bool SaveState(bool noState) override;
    bool LoadState(bool noState) override;
    bool RelinkHandles(bool noState) override;
    bool OnPlayerJoined(int id, int team, bool giveVehicle) override;
    void OnHostNotice(int) override {}
    const char* PickPlayerVehicle(int team) override;
    void OnObjectRemoved(Handle h) override;
    KillReply OnSelfLoss(Handle h) override;
    KillReply OnObjectKilled(Handle victim, Handle killer) override;

    KillReply ScoreKill(Handle victim, Handle killer, bool isPerson, bool notPlayer);
    void UpdateMissionClock();
    void UpdateWorm(int w);
    bool IsWormPrey(Handle h);
    // After a load, takes each pending strike position back from its standing strike effect.
    void RecoverWormStrikes();

    // Zeroes the four blocks through their descriptors: ints, floats, handles, then bools.
    void ClearBlocks();
    // Calls visit with each block's descriptor in save-stream order: bools, floats, handles, ints.
    template <class Visit>
    void ForEachSavedBlock(Visit visit)
    {
        visit(boolBlock);
        visit(floatBlock);
        visit(handleBlock);
        visit(intBlock);
    }

    // The four registered blocks, each between its markers, then their descriptors.
    int intsBegin = 0;
    Ints ints{};
    int intsEnd = 0;
    bool boolsBegin = false;
    Bools bools{};
    bool boolsEnd = false;
    float floatsBegin = 0.0f;
    Floats floats{};
    float floatsEnd = 0.0f;
    Handle handlesBegin = 0;
    Handles handles{};
    Handle handlesEnd = 0;
    SavedBlock<bool> boolBlock{reinterpret_cast<bool*>(&bools), BlockCount<Bools>()};
    SavedBlock<float> floatBlock{reinterpret_cast<float*>(&floats), BlockCount<Floats>()};
    SavedBlock<Handle> handleBlock{reinterpret_cast<Handle*>(&handles), BlockCount<Handles>()};
    SavedBlock<int> intBlock{reinterpret_cast<int*>(&ints), BlockCount<Ints>()};

protected:
    SharedMission() = default;

private:
    M& self() { return static_cast<M&>(*this); }
};

template <class T>
void ZeroBlock(const SavedBlock<T>& block)
{
    if (block.first != nullptr && block.count > 0) std::fill_n(block.first, block.count, T{});
}

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::ClearBlocks()
{
    ZeroBlock(intBlock);
    ZeroBlock(floatBlock);
    ZeroBlock(handleBlock);
    ZeroBlock(boolBlock);
}

template <class M, class I, class B, class F, class H>
bool SharedMission<M, I, B, F, H>::OnPlayerJoined(int, int team, bool giveVehicle)
{
    if (!bools.setupDone) self().SetupMission();
    if (giveVehicle) {
        const Handle unit = self().SpawnPlayerUnit(team);
        SetAsUser(unit, team);
        AddPilotByHandle(unit);
    }
    return true;
}

template <class M, class I, class B, class F, class H>
const char* SharedMission<M, I, B, F, H>::PickPlayerVehicle(int team)
{
    return GetPlayerODF(team, static_cast<RandomizeType>(0));
}

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::OnObjectRemoved(Handle h)
{
    // The name is read and nothing is done with it.
    OdfName name;
    ReadOdfName(h, name);
}

#include "savestate.h"
#include "scoring.h"
#include "worm.h"
