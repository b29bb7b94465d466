// registration.cpp -- mission 1's filing of new objects into their roles, the Tulvashi reserve,
// the engineer panel on removal, and the scoring of killed occupants.
#include "mission1.h"

#include "arith.h"
#include "registration.h"
#include "safeguards.h"

namespace {
// Refineries take slots 1 to 3; the squad tanks of team 6 refill squads 3 and 4.
constexpr int kFirstRefinerySlot = 1;
constexpr int kLastRefinerySlot = 3;
constexpr int kFirstRefilledSquad = 3;
constexpr int kLastRefilledSquad = 4;
}  // namespace

void Mission1::OnObjectCreated(Handle h)
{
    OdfName name;
    ReadOdfName(h, name);

    if (NameStartsWith(name, "bref", NameFrom::Second)) {
        const int slot = FileIntoFirstFree(handles.refinery, h, kFirstRefinerySlot, kLastRefinerySlot);
        if (slot >= 0) {
            handles.harvestUnit[slot] = 0;
            PrintRefineryFiled(name, slot);
        }
    }

    RegisterWormTarget(*this, h, name);

    if (NameStartsWith(name, "hvtrike") && GetTeamNum(h) == 11 && !IsAround(handles.spareTrike)) {
        handles.spareTrike = h;
    }

    // Every new Tulvashi engineer or soldier is spent from the reserve, even an empty one.
    const auto spendOnArrival = [this] {
        SpendReserveUnit();
        if (ints.tulvashiReserve < 1) {
            AnnounceReserveUsedUp();
            ReplaceExhaustedFactory();
        }
    };
    if (NameStartsWith(name, "sveng")) {
        IFace_Activate("Engineer");
        handles.engineer = h;
        spendOnArrival();
    }
    if (NameStartsWith(name, "svsold")) spendOnArrival();

    if (NameStartsWith(name, "ovstank") && GetTeamNum(h) == 6) {
        FileIntoFirstFree(handles.squadTank, h, kFirstRefilledSquad, kLastRefilledSquad);
    }

    // The first two soldiers of the kind, of whatever team, guard the enemy ConYard.
    if (NameStartsWith(name, "ovgrunt")) FileIntoFirstFree(handles.yardGuard, h);

    RegisterMiniTurret(*this, h, name);
    RegisterThumper(*this, h, name);

    if (NameStartsWith(name, "hbrep2")) SetObjectiveOn(h);

    SetSkill(h, 3);
}

// Takes one unit from the reserve, with no floor: it may go below 0 (a saved count stops at the
// bottom of the int range).
void Mission1::SpendReserveUnit()
{
    ints.tulvashiReserve = SubSat(ints.tulvashiReserve, 1);
    IFace_SetInteger("Tlv.count", ints.tulvashiReserve);
    AddToMessagesBox2("Built one more Tulvashi", kReserveColour);
}

void Mission1::AnnounceReserveUsedUp()
{
    AddToMessagesBox2("You have used up all your Tulvashi", kReserveColour);
}

// The used-up factory makes way for its exhausted form at the same place.
void Mission1::ReplaceExhaustedFactory()
{
    if (!IsOdf(handles.tulvashiFactory, "sbfac")) return;
    RemoveObject(handles.tulvashiFactory);
    handles.tulvashiFactory = BuildObject("sbfac2", 1, "bar5");
}

void Mission1::OnObjectRemoved(Handle h)
{
    OdfName name;
    ReadOdfName(h, name);
    if (NameStartsWith(name, "sveng")) IFace_Deactivate("Engineer");
}

KillReply Mission1::OnOccupantKilled(Handle victim, Handle killer)
{
    return ScoreKilledOccupant(*this, victim, killer);
}
