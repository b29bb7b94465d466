// registration.cpp -- mission 4's filing of new objects into their roles, the command objects
// that steer the allied teams, the freighter and the players' teams, and the scoring of killed
// occupants.
#include "mission4.h"

#include <algorithm>
#include <iterator>

#include "arith.h"
#include "registration.h"
#include "safeguards.h"

namespace {

// The command objects of an allied team t, each named "<prefix><t>", tested in this order.
struct AlliedOrder {
    const char* prefix;
    int order;
    const char* state;       // the text of "State.<t>"; null: left as it is
    const char* planSuffix;  // the plan "QV_m4<n><suffix>"; null: no plan
    bool planForTeam;        // n is the team; otherwise 0
};

constexpr AlliedOrder kAlliedOrders[] = {
    {"mcv", 1, "MCV(d)", nullptr, false},
    {"buildb", 2, "Build Base", ".aip", true},
    {"attck", 3, "Attack", "a.aip", true},
    {"human", 9, "Human", ".aip", false},
    {"killm", 7, "purge", nullptr, false},
    {"killc", 6, nullptr, nullptr, false},
};

constexpr int kAttackOrder = 3;
constexpr int kFreighterJobs = 4;

// A pair takes h in its first free entry; a surplus unit passes to the players' team 1.
template <std::size_t N>
void FileEscort(Handle (&pair)[N], Handle h, const char* weapon)
{
    if (FileIntoFirstFree(pair, h) < 0) SetTeamNum(h, 1);
    if (weapon != nullptr) GiveWeapon(h, weapon);
}

bool IsOfTeam(Handle h, int team) { return GetTeamNum(h) == team; }

}  // namespace

void Mission4::OnObjectCreated(Handle h)
{
    OdfName name;
    ReadOdfName(h, name);

    FileRefinery(h, name);
    RegisterWormTarget(*this, h, name);
    if (NameStartsWith(name, "hvmcv4")) newMcv() = h;
    FileSpiceFreighter(h, name);
    ReadFreighterJob(h, name);
    ReadAlliedOrder(h, name);
    FileAlliedEscorts(h, name);
    FileEnemyRoles(h, name);
    RegisterMiniTurret(*this, h, name);
    if (NameStartsWith(name, "coms")) SetTeamNum(GetPlayerHandle(GetTeamNum(h)), 1);
    if (NameStartsWith(name, "teamc")) SwitchPlayerTeam(h);
    FileMaul(h, name);

    SetSkill(h, 3);
}

// A team's newest refinery takes its entry and starts the cycle again; the team's harvest unit
// follows the refinery's team. A refinery of a team beyond the tables is not filed.
void Mission4::FileRefinery(Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "bref", NameFrom::Second)) return;
    const int team = GetTeamNum(h);
    if (team < 0 || team >= int(std::size(handles.refinery))) return;
    handles.refinery[team] = h;
    ints.harvestState[team] = 0;
    if (IsAround(handles.harvestUnit[team])) {
        SetTeamNum(handles.harvestUnit[team], GetTeamNum(handles.refinery[team]));
    }
    PrintRefineryFiled(name, team);
}

// A new freighter starts idle and empty, whatever the old one carried.
void Mission4::FileSpiceFreighter(Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "hvdrav")) return;
    handles.spiceFreighter = h;
    ints.freighterLoad = 0;
    ints.freighterLeg = 0;
    ints.freighterJob = 0;
    IFace_SetString("state.5", "Ready");
    IFace_SetInteger("Spice.5", 0);
}

// "carry<n>" gives the idle freighter job n; job 1 fetches from team 3 first, the others from
// the palace. A running job is not redirected.
void Mission4::ReadFreighterJob(Handle h, const OdfName& name)
{
    if (ints.freighterJob != 0) return;
    for (int n = 1; n <= kFreighterJobs; ++n) {
        char job[16] = {};
        FormatText(job, "carry%i", n);
        if (!NameStartsWith(name, job)) continue;
        handles.commandObject = h;
        ints.freighterJob = n;
        ints.freighterLeg = n == 1 ? 3 : 1;
        return;
    }
}

// The first command object of an allied team that matches gives that team its order.
void Mission4::ReadAlliedOrder(Handle h, const OdfName& name)
{
    for (int team = kFirstAlly; team <= kLastAlly; ++team) {
        for (const AlliedOrder& row : kAlliedOrders) {
            char command[16] = {};
            FormatText(command, "%s%i", row.prefix, team);
            if (!NameStartsWith(name, command)) continue;
            handles.commandObject = h;
            ints.allyOrder[team] = row.order;
            if (row.state != nullptr) {
                char variable[24] = {};
                FormatText(variable, "State.%i", team);
                IFace_SetString(variable, row.state);
            }
            if (row.planSuffix != nullptr) {
                char plan[16] = {};
                FormatText(plan, "QV_m4%i%s", row.planForTeam ? team : 0, row.planSuffix);
                SetPlan(plan, team);
            }
            return;
        }
    }
}

// While team 2 attacks, team 3's tanks and escorts join it; while team 4 attacks, the mechs do.
void Mission4::FileAlliedEscorts(Handle h, const OdfName& name)
{
    if (ints.allyOrder[2] == kAttackOrder) {
        if (NameStartsWith(name, "hvstank") && IsOfTeam(h, 3)) {
            FileEscort(handles.allyTankPair, h, "gmort_d");
        }
        if (NameStartsWith(name, "hvctank") && IsOfTeam(h, 3)) {
            FileEscort(handles.allyEscortPair, h, nullptr);
        }
    }
    if (ints.allyOrder[4] == kAttackOrder && NameStartsWith(name, "hvmech")) {
        FileEscort(handles.mechPair, h, nullptr);
    }
}

// The named Corvane units of the defence, the escorts and the waves. A filled role leaves the
// newcomer unfiled, except for the palace guards, which always take the newest.
void Mission4::FileEnemyRoles(Handle h, const OdfName& name)
{
    if (NameStartsWith(name, "avstank") && IsOfTeam(h, 6)) {
        if (FileIntoFirstFree(handles.enemyStankPair, h) == 0) GiveWeapon(h, "gmort_d");
    }
    if (NameStartsWith(name, "avt1")) {
        handles.palaceGuard1 = h;
        GiveWeapon(handles.palaceGuard1, "g16mm");
    }
    if (NameStartsWith(name, "avq1")) handles.palaceGuard2 = h;
    if (NameStartsWith(name, "avso2") && IsOfTeam(h, 6)) FileIntoFirstFree(handles.enemySonicPair, h);
    if (NameStartsWith(name, "avctank") && IsOfTeam(h, 6) && !IsAround(handles.enemyEscortTank)) {
        handles.enemyEscortTank = h;
    }
    if (NameStartsWith(name, "avtrike") && IsOfTeam(h, 6) && !IsAround(handles.enemyTrike)) {
        handles.enemyTrike = h;
        if (GetRandomFloat(2.0f) > 1.0f) GiveWeapon(h, "g16mm");
    }
    if (NameStartsWith(name, "avmaul2") && IsOfTeam(h, 7)) {
        SetAnimation(h, "pellicort", 0);
        StartAnimation(h);
        FileIntoFirstFree(handles.enemyMaulPair, h);
    }
    if (NameStartsWith(name, "avapc") && IsOfTeam(h, 7) && !IsAround(handles.raidApc)) {
        handles.raidApc = h;
        SetObjectiveOn(handles.raidApc);
    }
    if (NameStartsWith(name, "avspice") && IsOfTeam(h, 7) && !IsAround(handles.enemySpiceCarrier)) {
        handles.enemySpiceCarrier = h;
        bools.carrierOutbound = true;
    }
}

// The builder's player moves to the first human team after its own that has no player, then to
// the first such team before it; each team is tried once.
void Mission4::SwitchPlayerTeam(Handle h)
{
    const int from = GetTeamNum(h);
    const Handle player = GetPlayerHandle(from);
    const auto tryTeam = [&](int k) {
        if (IsAround(GetPlayerHandle(k))) return false;
        SetTeamNum(player, k);
        char text[64] = {};
        FormatText(text, "player team %i switched to team %i", from, k);
        AddToMessagesBox2(text, kTeamMessageColour);
        return true;
    };
    // The candidates are teams: a team the host names below 0 tries them from 0 as team -1
    // does, one above 15 tries 2 to 4 as team 16 does.
    const int own = ClampInt(from, -1, kTeamCount);
    for (int k = own + 1; k <= kLastAlly; ++k) {
        if (tryTeam(k)) return;
    }
    if (own != 1) {
        for (int k = kFirstAlly; k <= std::min(own - 1, kLastAlly); ++k) {
            if (tryTeam(k)) return;
        }
    }
    AddToMessagesBox2("no other human team available", kTeamMessageColour);
}

// A new maul takes the first free of the four places and plays its parked animation.
void Mission4::FileMaul(Handle h, const OdfName& name)
{
    for (int k = 1; k <= kMauls; ++k) {
        if (handles.maul[k] == h) return;
    }
    if (!NameStartsWith(name, "hvmaul")) return;
    const int k = FileIntoFirstFree(handles.maul, h, 1, kMauls);
    if (k < 0) return;
    char line[24] = {};
    FormatText(line, "Orni_%i", k);
    PrintConsoleMessage(line);
    SetAnimation(handles.maul[k], "deploy", 1);
    StartAnimation(handles.maul[k]);
    bools.maulParked[k] = true;
}

KillReply Mission4::OnOccupantKilled(Handle victim, Handle killer)
{
    return ScoreKilledOccupant(*this, victim, killer);
}
